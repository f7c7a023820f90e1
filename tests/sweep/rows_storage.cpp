// Sweep rows of the special-storage records.
#include <string>

#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

// A catchment with one storage (code given) below its sub-area, the storage's discharge
// and elevation records as given.
Row storageError(const std::string& name, const std::string& code, const std::string& discharge,
                 const std::string& elevation, const std::string& message) {
  // The catchment text is one node line, then the code, the name "Dam", the discharge record, the
  // elevation record and a closing 0, with where left at the Row default. StorageRecordEndsEarly
  // spells out its catchment because it must stop mid-line, without the newlines and the 0 that
  // this helper appends.
  return {.name = name,
          .catchment = catchmentOf("1, 2.0, -99\n" + code + "\nDam\n" + discharge + "\n" + elevation + "\n0\n"),
          .message = message};
}

// An elevation record of relation type 2, given as its first value; ElevationRelationOutOfRange
// shows that the accepted range is 0 to 2. Rows with spillways, pipes or code 6.1 use it so that
// they pass the type-0 check NoElevationRelationWithSpillways trips on and reach the rule they
// test.
const std::string functionRelation = "2, 1000, 1.5, 95, -99";

}  // namespace

std::vector<Row> storageRows() {
  // A type 1 elevation record is a pair count followed by elevation and storage pairs. "1, 2, 95,
  // 0, 99, 1000" spans 95 to 99, so a spillway at 100 lies above it and one at 90 lies below it,
  // while "1, 0" gives the zero-pair error. TableDischargesNotIncreasing expects a warning text,
  // and UnreadableNumberInStorage reuses the shared unreadableNumber message.
  return {
      storageError("DischargeRelationOutOfRange", "6", "4, 0, -99", "0, -99",
                   " Data error: discharge relation flag not between 0 & 3\n   4 read"),
      storageError("FirstTableDischargeNotZero", "6", "1, 0, 2, 0, 0.001, 100, 1, -99", "0, -99",
                   " Error : first discharge in storage-discharge table must be zero.  0.100E-02 read"),
      storageError("TableStoragesDecrease", "6", "1, 0, 3, 0, 0, 100, 1, 50, 2, -99", "0, -99",
                   " Data error:successive storage values in storage d/charge\n table must not decrease   "
                   "0.100E+03   0.500E+02  read"),
      storageError("TableDischargesNotIncreasing", "6", "1, 0, 2, 0, 0, 100, 0, -99", "0, -99",
                   " Warning: discharge values  0.000E+00   0.000E+00\n in storage/discharge table must increase"),
      storageError("SpillwayBelowTheFirst", "6", "3, 0, 2, 100, 10, 99.5, 10, 1.7, -99", functionRelation,
                   " Error : spillway elev. 2 < spillway elev. 1,  100.00"),
      storageError("PipeInletNotBelowTheSpillway", "6", "2, 0, 1, 100, 10, 1.7, 0.5, 0.5, 1, 100, 1, 20, 1, 0.5, -99",
                   functionRelation, " Elevation error : pipe inlet=  100.00 not less than spillway el.=  100.00"),
      storageError("PipeGroupBelowTheFirst", "6",
                   "2, 0, 1, 100, 10, 1.7, 0.5, 0.5, 2, 98, 1, 20, 1, 0.5, 97, 1, 20, 1, 0.5, -99", functionRelation,
                   " Error : pipe outlet no. 2 lower than outlet no. 1"),
      storageError("DesignStorageWithTable", "6.1", "1, -99", functionRelation,
                   " Data error: discharge relation of type 1\n is illegal with code 6.1"),
      storageError("StorageEndCheckNotMinus99", "6", "0, 0, 1, 0.8, -98", "0, -99",
                   " Error in storage data, code  6.0        -98.00\n or string item read for end check"),
      storageError("ElevationRelationOutOfRange", "6", "0, 0, 1, 0.8, -99", "3, -99",
                   " Data error: elev./storage relation not between 0 & 2   3 read"),
      storageError("DrawdownLevelWithoutRelation", "6", "0, 101.5, 1, 0.8, -99", "0, -99",
                   " Data error: cannot specify drawdown as water elevation\n if no elevation relation supplied"),
      storageError("NoElevationRelationWithSpillways", "6", "3, 0, 1, 100, 10, 1.7, -99", "0, -99",
                   " Data error: elev/storage relation type of 0\n illegal with code=6.1 or discharge/storage type=2 "
                   "or 3\ncode=6.0 and dis. rel. type= 3 were read"),
      storageError("ElevationTableWithoutPairs", "6", "0, 0, 1, 0.8, -99", "1, 0, -99",
                   " Data error: cannot have zero pairs in\n HS table"),
      storageError("SpillwayAboveTheElevationTable", "6", "3, 0, 1, 100, 10, 1.7, -99", "1, 2, 95, 0, 99, 1000, -99",
                   " Elevation error : highest spillway el. outside range of storage table"),
      storageError("ElevationsNotIncreasing", "6", "0, 0, 1, 0.8, -99", "1, 2, 95, 0, 95, 1000, -99",
                   " Error: elevation values  0.950E+02   0.950E+02\n in elevation-storage table don't increase"),
      storageError("ElevationTableStoragesDecrease", "6", "0, 0, 1, 0.8, -99", "1, 2, 95, 1000, 96, 0, -99",
                   " Data error: successive storage values in elevation-storage\n table  cannot decrease 0.100E+04   "
                   "0.000E+00 read"),
      storageError("SpillwayBelowTheRelation", "6", "3, 0, 1, 90, 10, 1.7, -99", "1, 2, 95, 0, 110, 1000, -99",
                   " Data error : spillway el. below min. el. of storage relation "),
      storageError("DrawdownLevelTooLow", "6", "0, 90, 1, 0.8, -99", "1, 2, 95, 0, 100, 1000, -99",
                   " Data error: drawdown elev.  90.00 is lower than minimum of storage-elev reln. 95.00"),
      {.name = "StorageRecordEndsEarly",
       .catchment = "Sweep catchment\n1\n1, 2.0, -99\n6\nDam\n0, 0, 1,",
       .message = " Data error: insufficient data in data files"},
      storageError("UnreadableNumberInStorage", "6", "0, 0, x, 0.8, -99", "0, -99", unreadableNumber),
  };
}

}  // namespace kova::test::sweep
