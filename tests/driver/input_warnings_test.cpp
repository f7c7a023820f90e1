// Inputs that change the answer without stopping the job are warned about, through the
// executable: each row a job whose parameter file falls short of its catchment and storm
// or reads other than it looks, with the warnings it must give, and a job that says the
// same thing plainly. The warned job's results are those of the plain one, its output
// the plain one's with the warning lines added; a row without warnings must give none.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/input_warnings.h"
#include "support/job_folder.h"

namespace kova::test {
namespace {

// Wattle Gully in two interstation areas: sub-areas A and B above an ungauged location,
// C below it.
const std::string twoAreas =
    "Two areas\n1\n1, 1.8, -99\n3\n1, 1.2, -99\n4\n7.2\nJunction\n1, 0.8, -99\n7\nBridge\n0\n"
    "2.0, 1.5, 1.0, -99\n0\n";
const std::string oneArea = "One area\n1\n1, 1.8, -99\n7\nBridge\n0\n2.0, -99\n0\n";
// A gauging station between sub-areas A and B: area 2, below it, has no recorded flood.
const std::string gauged = "Gauged\n1\n1, 2.0, -99\n7.1\n1, 1.0, -99\n0\n3.0, 1.0, -99\n0\n";
std::string gaugedStorm(const std::string& runType) {
  return "Gauged storm\n" + runType +
         "\n1.0, 8, 1, 1, 0, -99\n0, 2\nPluvio\n10.0, 5.0, -99\n0, 6, -99\nGauge\n0, 1, 2, 1, 0.5, 0.2, 0, -99\n1, -99\n";
}
const std::string oneBurst = "One burst\nDESIGN\n1.0, 12, 1, 1, 0, -99\n0, 4\nPattern\n10.0, 25.0, 15.0, 5.0, -99\n";
// Bursts over increments 0-4 and 8-10, on one pluviograph.
const std::string twoBursts =
    "Two bursts\nDESIGN\n1.0, 16, 2, 1, 0, -99\n0, 4, 8, 10\nPattern\n10.0, 25.0, 15.0, 5.0, 12.0, 6.0, -99\n";

// The parameter file's lines from "Single" on.
std::string lines(const std::string& single, const std::string& print, const std::string& loss,
                  const std::string& rest) {
  return single + "\n" + print + "\n" + loss + "\n" + rest;
}
const std::string single = "Single    T";
const std::string print1 = "Print     1";
const std::string loss1 = "Loss      1";
const std::string oneSet = "NumISA     1\nkc, m     1.2 0.8\n";
const std::string twoSets = "NumISA     2\nkc, m     1.2 0.8\n";
const std::string oneLoss = "NumBurst   1\nIL, CL    10 2.5\n";
const std::string outputInformation = " Output information: ";
const std::string analysisEnd = " Data check completed";

struct Row {
  std::string name;
  std::string catchment;
  std::string storm;
  std::string modelLines;  // the job that warns
  std::string plainLines;  // the same job said plainly (none when the row warns of nothing)
  std::vector<std::string> warnings;
  // The line the warnings follow: found when the parameter file is read or the storm
  // header, they follow the file lines; found in the analysis, its last line.
  std::string after = outputInformation;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::vector<Row> rows() {
  return {
      {"BurstsWithoutLosses", oneArea, twoBursts, lines(single, print1, loss1, oneSet + oneLoss),
       lines(single, print1, loss1, oneSet + "NumBurst   2\nIL, CL    10 2.5\nIL, CL    0 0\n"),
       {" Warning: the parameter file gives losses for 1 burst, the storm has 2: burst 2 takes zero losses"}},
      {"NoBurstWithLosses", oneArea, oneBurst, lines(single, print1, loss1, oneSet + "NumBurst   0\n"),
       lines(single, print1, loss1, oneSet + "NumBurst   1\nIL, CL    0 0\n"),
       {" Warning: the parameter file gives losses for 0 bursts, the storm has 1: burst 1 takes zero losses"}},
      {"AreasWithoutLosses", twoAreas, oneBurst, lines(single, print1, loss1, oneSet + oneLoss),
       lines(single, print1, loss1, twoSets + "NumBurst   1\nIL, CL    10 2.5\nIL, CL    0 0\n"),
       {" Warning: the parameter file gives parameters for 1 interstation area, the catchment has 2: area 2 "
        "takes zero losses"},
       analysisEnd},
      {"AreasWithoutRoutingParameters", twoAreas, twoBursts,
       lines("Single    F", print1, loss1, oneSet + "NumBurst   2\nIL, CL    10 2.5\nIL, CL    5 2.0\n"),
       lines("Single    F", print1, loss1,
             "NumISA     2\nkc, m     1.2 0.8\nkc, m     0 0.8\nNumBurst   2\n"
             "IL, CL    10 2.5\nIL, CL    0 0\nIL, CL    5 2.0\nIL, CL    0 0\n"),
       {" Warning: the parameter file gives parameters for 1 interstation area, the catchment has 2: area 2 "
        "takes kc 0 and zero losses"},
       analysisEnd},
      {"PrintOptionAbove", oneArea, oneBurst, lines(single, "Print     4", loss1, oneSet + oneLoss),
       lines(single, "Print     2", loss1, oneSet + oneLoss),
       {" Warning: print option 4 is not 1, 2 or 3: the output file holds flows and rainfall, without the input "
        "data"}},
      {"LossOptionOutside", oneArea, oneBurst, lines(single, print1, "Loss      3", oneSet + oneLoss),
       lines(single, print1, loss1, oneSet + oneLoss),
       {" Warning: loss model option 3 is not 1 or 2: the continuing-loss model is used"}},
      {"ValueInTheLabel", oneArea, oneBurst, lines(single, print1, "Loss     2", oneSet + oneLoss),
       lines(single, print1, loss1, oneSet + oneLoss),
       {" Warning: parameter file line 6: a value starts before column 11, in the label, read as 0: Loss     2",
        " Warning: loss model option 0 is not 1 or 2: the continuing-loss model is used"}},
      {"ValueShiftedRight", oneArea, oneBurst, lines(single, "Print      1", loss1, oneSet + oneLoss),
       lines(single, print1, loss1, oneSet + oneLoss),
       {" Warning: parameter file line 5: text after column 11 is not read, read as 0: Print      1",
        " Warning: print option 0 is not 1, 2 or 3: the output file holds flows only"}},
      {"RealsInTheLabel", oneArea, oneBurst, lines(single, print1, loss1, "NumISA     1\nkc, m   1.2 0.8\n" + oneLoss),
       lines(single, print1, loss1, "NumISA     1\nkc, m     2 0.8\n" + oneLoss),
       {" Warning: parameter file line 8: a value starts before column 11, in the label, read as 2 0.8: "
        "kc, m   1.2 0.8"}},
      {"FlagInTheLabel", oneArea, oneBurst, lines("Single   T", print1, loss1, oneSet + oneLoss),
       lines("Single    F", print1, loss1, oneSet + oneLoss),
       {" Warning: parameter file line 4: a value starts before column 11, in the label, read as F: Single   T"}},
      {"AreaBelowTheStationInADesignRun", gauged, gaugedStorm("DESIGN"),
       lines(single, print1, "Loss      2", oneSet + "NumBurst   1\nIL, RC    1 0.5\n"),
       lines(single, print1, "Loss      2", twoSets + "NumBurst   1\nIL, RC    1 0.5\nIL, RC    0 0\n"),
       {" Warning: the parameter file gives parameters for 1 interstation area, the catchment has 2: area 2 "
        "takes zero losses"},
       analysisEnd},
      // Nothing to warn of: in a TEST run the area below the last station takes the losses
      // of the area above it.
      {"AreaBelowTheStationInATestRun", gauged, gaugedStorm("TEST"),
       lines(single, print1, "Loss      2", oneSet + "NumBurst   1\nIL, RC    1 0.5\n"), "", {}},
      {"EverythingGiven", twoAreas, twoBursts,
       lines(single, print1, loss1, twoSets + "NumBurst   2\nIL, CL    10 2.5\nIL, CL    0 0\nIL, CL    5 2\nIL, CL    0 0\n"),
       "", {}},
      {"MoreGivenThanNeeded", oneArea, oneBurst,
       lines(single, "Print     3", "Loss      2", twoSets + "NumBurst   2\nIL, RC    10 0.5\nIL, RC    0 0\nIL, RC    5 0.4\nIL, RC    0 0\n"),
       "", {}},
      {"LabelsWithNumbersAndTrailingBlanks", oneArea, oneBurst,
       lines("Single 1  T  ", "Print 1   1 ", "Loss 2    1", "NumISA 3   1  \nkc,m 4    1.2 0.8\nNumBurst   1\nIL,CL b1  10 2.5\n"),
       "", {}},
  };
}

class InputWarnings : public ::testing::TestWithParam<Row> {};

std::string withoutDate(std::string text) { return text.erase(text.find(" Date run: "), 29); }

// The output with the given lines taken out, and the print option's own line left out.
std::string outputWithout(const std::string& output, const std::vector<std::string>& taken) {
  std::istringstream in(withoutDate(output));
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(outputInformation)) continue;
    if (std::find(taken.begin(), taken.end(), line) == taken.end()) kept += line + "\n";
  }
  return kept;
}

TEST_P(InputWarnings, AreGivenInTheLogTheOutputAndOnTheScreen) {
  const Row& row = GetParam();
  JobFolder job;
  job.write("job.cat", row.catchment);
  job.write("job.stm", row.storm);
  job.write("job.par", parameterText("job.cat", "job.stm", row.modelLines));
  const RunResult r = job.run({"job.par"});
  ASSERT_EQ(r.status, 0) << job.read("job.log");

  std::string warningLines;
  for (const std::string& w : row.warnings) warningLines += w + "\n";
  EXPECT_EQ(job.read("job.log"), "\n" + warningLines);
  EXPECT_EQ(r.stdErr, warningLines);
  const std::string output = job.read("job_job.out");
  if (row.warnings.empty()) {
    EXPECT_EQ(output.find("Warning"), std::string::npos);
    return;
  }
  // The warnings stand together, after the lines the job had written when it found them
  // (with print option 1 or 4 the job echoes nothing of what it reads).
  const std::size_t anchor = output.find("\n" + row.after);
  ASSERT_NE(anchor, std::string::npos);
  const std::size_t after = output.find('\n', anchor + 1) + 1;
  EXPECT_EQ(output.substr(after, warningLines.size()), warningLines);

  // The results are the plain job's.
  job.write("plain.par", parameterText("job.cat", "job.stm", row.plainLines));
  const RunResult plain = job.run({"plain.par"});
  ASSERT_EQ(plain.status, 0) << job.read("plain.log");
  EXPECT_EQ(job.read("plain.log"), "\n");
  EXPECT_EQ(outputWithout(output, row.warnings), outputWithout(job.read("job_job.out"), {}));
}

INSTANTIATE_TEST_SUITE_P(Rows, InputWarnings, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

TEST(InputWarnings, ListNumbersAsAReaderWould) {
  const std::vector<std::pair<std::vector<int>, std::string>> cases = {
      {{2}, "2"},
      {{2, 3}, "2 and 3"},
      {{2, 3, 4}, "2-4"},
      {{2, 4, 5}, "2, 4 and 5"},
      {{1, 2, 3, 4, 7}, "1-4 and 7"},
      {{1, 3, 4, 5, 9, 10}, "1, 3-5, 9 and 10"},
  };
  for (const auto& [numbers, text] : cases) EXPECT_EQ(driver::numberList(numbers), text);
}

}  // namespace
}  // namespace kova::test
