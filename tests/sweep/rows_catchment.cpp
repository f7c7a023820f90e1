// Sweep rows of the catchment file's control vector and reach records.
#include <string>

#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

// A control vector whose data error is reported in the output file.
Row vectorError(const std::string& name, const std::string& vector, const std::string& message) {
  // Only the catchment is replaced; the other Row defaults stand, so the message must end the
  // output file, the status is 1 and the log is fatalLog.
  return {.name = name, .catchment = catchmentOf(vector), .message = message};
}

// A catchment with its own reach-type flag line.
Row flaggedError(const std::string& name, const std::string& flagAndVector, const std::string& message) {
  // Unlike vectorError, the caller supplies the reach-type flag line before the control vector,
  // and the fixed sub-area block "3.0, -99\n0\n" follows it.
  return {.name = name, .catchment = "Sweep catchment\n" + flagAndVector + "3.0, -99\n0\n", .message = message};
}

}  // namespace

// Each row breaks one rule of the catchment file's control vector or its reach records, against
// the sweep's one-burst DESIGN storm and plain model lines.
std::vector<Row> catchmentRows() {
  // The storage sizes in parentheses are the engine's own limits as its messages print them; the
  // two capacity rows below expect these texts exactly.
  const std::string realLimit = " Limit on total real array storage(5000000) too low for data read-in";
  const std::string integerLimit = " Limit on total integer array storage(200000) too low for data read-in";
  // CatchmentEndsInTheVector leaves out the closing 0, so the file ends inside the vector.
  // UnreadableNumberInVector puts a letter where a length belongs. The last three rows repeat
  // records or size a table until the data overruns the real, integer or character storage named
  // in their messages.
  return {
      flaggedError("ReachTypeFlagOutOfRange", "5\n1, 2.0, -99\n0\n", " Data error: reach type flag not 0,1,2,3,or 4"),
      vectorError("InvalidCodeFraction", "1, 2.0, -99\n6.3\n0\n", " Invalid control vector code:     6.300"),
      vectorError("UnclosedBranch", "3\n1, 2.0, -99\n0\n", " Data error: no. of code 4's <> no. of code 3's"),
      flaggedError("ReachTypeOfRecordOutOfRange", "0\n1, 7, 2.0, -99\n0\n",
                   " Correct data error: reach type code =    7, not 1,2,3,or 4\n  Code no.   1"),
      flaggedError("SlopeNotAboveZero", "0\n1, 3, 1.2, 0.0, -99\n0\n",
                   " Data error: slope<0.0, value read:    0.000 code no.   1"),
      vectorError("MoreCode4sThan3s", "1, 2.0, -99\n4\n0\n", " Correct data error: more  4's than 3's to code no.  2"),
      vectorError("TranslationNotWhole", "1, 2.0, -99\n8, 2.5, -99\n0\n",
                  " Data error: translation not integral--read as    2.50 Code no.   2"),
      vectorError("IOTableFirstValueNotZero", "9, 3, 0, 1, 0\nTable IO\n2, 0, 1, 1, 2, -99\n1, 2.0, -99\n0\n",
                  " Data error : first I/O value in discharge-I/O table\n must be zero.     1.000 read,code no.   1"),
      vectorError("IOTableDischargesNotIncreasing",
                  "9, 3, 0, 1, 0\nTable IO\n2, 5, 0, 5, 2, -99\n1, 2.0, -99\n0\n",
                  " Data error:successive discharge values in discharge I/O\n table must increase   0.500E+01   "
                  "0.500E+01 read,code no.   1"),
      vectorError("EarlierIOIdentifiedByZero", "1, 2.0, -99\n9, 2, 0, 1, 0, -99\n0\n",
                  " Data error: previous I/O may not be identified by zero\n control code no.   2"),
      vectorError("EarlierIONotFound", "1, 2.0, -99\n9, 2, 0, 1, 7, -99\n0\n",
                  " Data error: previous I/O identified by       7 not found\n  control code no.   2"),
      vectorError("EarlierIOOfTheSameKind",
                  "1, 2.0, -99\n9, 0, 0, 1, 3, -99\n9, 2, 0, 1, 3, -99\n9, 2, 0, 1, 3, -99\n0\n",
                  " Data error: previous I/O code no.   3 defining I/O at code no.   4\n may not also be previously "
                  "defined"),
      vectorError("EarlierIODistributed",
                  "9, 1, 1, 1, 4\nFunction IO\n1, 0, 0, 1, -99\n1, 2.0, -99\n9, 2, 0, 1, 4, -99\n0\n",
                  " Data error: calc. I/O nominated as channel I/O\n by control code no.   3 is not concentrated I/O"),
      vectorError("DistributedIOsOverlap",
                  "9, 1, 2, 1, 0\nFirst IO\n1, 0, 0, 1, -99\n1, 2.0, -99\n9, 1, 1, 1, 0\nSecond IO\n1, 0, 0, 1, -99\n"
                  "5, 1.0, -99\n5, 1.0, -99\n0\n",
                  " Data error: lateral I/O h/graph reaches overlap"),
      vectorError("EndCheckNotMinus99", "1, 2.0, -99\n8, 2, -98\n0\n",
                  " Data error:  -98.00 or string read for end check -99, code no.   2( 8.0)"),
      {.name = "CatchmentEndsInTheVector", .catchment = "Sweep catchment\n1\n1, 2.0, -99\n",
       .message = " Data error: end of file reached"},
      vectorError("UnreadableNumberInVector", "1, x, -99\n0\n",
                  " Data error in data for control code no.  1\n possibly character data where number expected or "
                  "illegal number"),
      vectorError("RealCapacityOfTheVectorData", "9, 3, 0, 1, 0\nHuge table\n1000000\n0\n", realLimit),
      vectorError("IntegerCapacityOfBranchLevels", repeated("3\n", 4762) + "0\n", integerLimit),
      vectorError("CharacterCapacityOfTheNameTable", repeated("7\nName\n", 2858) + "0\n",
                  " Limit on total character array storage (20000) too low for data read in"),
  };
}

}  // namespace kova::test::sweep
