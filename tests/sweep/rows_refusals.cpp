// Sweep rows of input refused because no meaningful answer can come of it: a time step of
// no length, counts below zero, exponents that stop storage growing with flow, spans
// beyond the catchment or the run, paths longer than their field.
#include <string>

#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {


// Only the storm's header line changes; the burst and pluviograph lines stay the sweep's own, so
// the refusal comes from the header alone and ends the output file.
Row headerRefused(const std::string& name, const std::string& head, const std::string& message) {
  return {.name = name, .storm = stormOf("DESIGN", head, burstAndPluvio), .message = message};
}

// A refused parameter line stops the job before any output is written: the log holds the refusal
// and then the parameter-file error, and no output file is left.
Row parameterRefused(const std::string& name, const std::string& modelLines, const std::string& message) {
  return {.name = name,
          .modelLines = modelLines,
          .where = Report::log,
          .message = message + "\n Error opening/reading parameter file: job.par",
          .outputLeft = false};
}

std::string modelWith(const std::string& isaLine, const std::string& kcLine) {
  // The same model lines as plainModelLines, with the interstation-area count line and the kc, m
  // line replaced. Each of these is given without its newline, which is added here.
  return "Single    T\nPrint     1\nLoss      1\n" + isaLine + "\n" + kcLine + "\nNumBurst   1\nIL, CL    10 2.5\n";
}

}  // namespace

std::vector<Row> refusalRows() {
  // Each time-increment row appends the value exactly as the engine prints it, so "-0" must print
  // as -0.000E+00 and 1e-30 as 1.000E-30.
  const std::string timeIncrement = " Data error: time increment < 1 s--read as";
  // 301 characters, one more than the 300 the message names, is used as the catchment path in the
  // parameter file.
  const std::string longPath = std::string(301, 'c');
  // The two rows with 1000000000 ask for a spread and a translation far beyond the one reach that
  // follows and the 5 ordinates of the run. The engine must refuse them rather than run.
  return {
      headerRefused("TimeIncrementZero", "0, 4, 1, 1, 0, -99\n", timeIncrement + "  0.000E+00 h"),
      headerRefused("TimeIncrementMinusZero", "-0, 4, 1, 1, 0, -99\n", timeIncrement + " -0.000E+00 h"),
      headerRefused("TimeIncrementNegative", "-1, 4, 1, 1, 0, -99\n", timeIncrement + " -1.000E+00 h"),
      headerRefused("TimeIncrementTiny", "1e-30, 4, 1, 1, 0, -99\n", timeIncrement + "  1.000E-30 h"),
      headerRefused("TimeIncrementsNegative", "1.0, -4, 1, 1, 0, -99\n",
                    " Data error: no. of time increments < 0--read as         -4"),
      headerRefused("BurstsNegative", "1.0, 4, -5, 1, 0, -99\n", " Data error: no. of bursts < 0--read as         -5"),
      headerRefused("PluviographsNegative", "1.0, 4, 1, -1, 0, -99\n",
                    " Data error: no. of pluviographs < 0--read as         -1"),
      parameterRefused("RoutingExponentZero", modelWith("NumISA     1", "kc, m     1.0 0"),
                       " Routing exponent m <= 0 for interstation area  1--read as   0.000"),
      parameterRefused("IsaCountNegative", modelWith("NumISA    -1", "kc, m     1.0 0.8"),
                       " Number of interstation areas with parameters -1 < 0"),
      {.name = "StorageExponentZero",
       .catchment = catchmentOf("1, 2.0, -99\n6\nDam\n0, 0, 1, 0, -99\n0, -99\n0\n"),
       .message = " Data error: storage-discharge exponent ms <= 0--read as   0.000"},
      {.name = "IOSpreadBeyondTheReachesThatFollow",
       .catchment = catchmentOf("9, 1, 1000000000, 1, 0\nLateral IO\n1, 0, 0, 1, -99\n1, 2.0, -99\n0\n"),
       .message = " Data error: I/O at code no.   1 spread over 1000000000 reaches, but only          1 follow"},
      {.name = "TranslationBeyondTheRun",
       .catchment = catchmentOf("1, 2.0, -99\n8, 1000000000, -99\n0\n"),
       .message = " Data error: translation of   1000000000. time incs, code no.   2\n not less than the          5 "
                  "ordinates of the run"},
      {.name = "CatchmentPathLongerThanItsField",
       .parameterFile = parameterText(longPath, "job.stm", plainModelLines),
       .where = Report::log,
       .message = " Path longer than 300 characters: " + longPath + "\n Error opening/reading parameter file: job.par",
       .outputLeft = false},
  };
}

}  // namespace kova::test::sweep
