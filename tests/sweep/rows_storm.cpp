// Sweep rows of the sub-area block and the storm file.
#include <string>

#include "snowmelt/snowmelt_files.h"
#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {


// Varies only the storm: its run type, its header line and the text after the header, over the
// default catchment, with where left at the Row default.
Row stormError(const std::string& name, const std::string& runType, const std::string& head, const std::string& rest,
               const std::string& message) {
  return {.name = name, .storm = stormOf(runType, head, rest), .message = message};
}

// Places the given text as the sub-area block after a single node line and a 0 code, so each row
// tests one sub-area value. Area 0.0 fails the above-zero rule, flag 2 fails the 0-or-1 rule, and
// fraction 1.5 fails the 0-to-1 rule.
Row subAreaError(const std::string& name, const std::string& subAreas, const std::string& message) {
  return {.name = name, .catchment = catchmentOf("1, 2.0, -99\n0\n", subAreas), .message = message};
}

// A snowmelt restriction of the storm, met after a sound snowmelt file: only its line in the log.
Row snowError(const std::string& name, const std::string& head, const std::string& rest, const std::string& message) {
  // The fit-run snowmelt file is used even in a DESIGN run, because the snowmelt rows show that
  // designSnowmeltFile stops a DESIGN run for lacking temperature series. Each row alters one
  // value: 2 bursts in the third header place, 2 pluviographs in the fourth against one sub-area,
  // rainfall flag 0 in the fifth, or burst times "1, 2" that start one increment late.
  return {.name = name,
          .storm = stormOf("DESIGN", head, rest),
          .sideLines = "Snowmelt : snow.txt\n",
          .sideFiles = {{"snow.txt", fitSnowmeltFile}},
          .where = Report::log,
          .message = message};
}

// A TEST run with a gauging station below the sub-area and its recorded hydrograph.
Row gaugedError(const std::string& name, const std::string& times, const std::string& recorded,
                const std::string& message) {
  // The catchment's 7.1 code puts one gauging station below the sub-area, and the times and
  // recorded ordinates follow the burst and pluviograph text. "4, 2" fails because the start is
  // not below the end, and "0, 5000000" reaches the 5000000 real-storage limit that its message
  // names.
  return {.name = name,
          .catchment = catchmentOf("1, 2.0, -99\n7.1\n0\n"),
          .storm = stormOf("TEST", stormHeader, burstAndPluvio + times + recorded),
          .message = message};
}

}  // namespace

std::vector<Row> stormRows() {
  // Suffix that the hydrograph-time rows add to their message; its 1 matches the single station in
  // gaugedError's catchment. The over-capacity row's message does not carry it.
  const std::string expected = "\n   1 hydrograph(s) expected in data";
  // The second to fifth header values are increments, bursts, pluviographs and the rainfall flag,
  // ended by -99, as the snow and limit rows show. So 100000 bursts overflow the 200000-integer
  // limit, and 20001 increments exceed the pluviograph length, reported in the log.
  // DesignStorageInTestRun puts code 6.1 in a TEST run to reach the FIT-or-TEST rule, and
  // RiseVolumesSumToZero gives both bursts losses in its model lines.
  return {
      subAreaError("AreasEndCheckNotMinus99", "3.0, -98\n0\n",
                   " Data error:   -98.00 read instead of end check -99\n    1 values & end check read"),
      subAreaError("AreaNotAboveZero", "0.0, -99\n0\n", " Data error: area of sub-area  1 <= 0.--read as    0.00"),
      subAreaError("ImperviousFlagOutOfRange", "3.0, -99\n2\n",
                   " Correct data error: imperv. area flag not 0 or 1,=     2"),
      subAreaError("FractionImperviousOutOfRange", "3.0, -99\n1, 1.5, -99\n",
                   " Data error: frac.imperv.,s/a  1 <0 or >1--read as    1.50"),
      stormError("RunTypeUnknown", "fit", stormHeader, burstAndPluvio,
                 " Data error: run type not FIT, TEST, or DESIGN:- fit"),
      {.name = "DesignStorageInTestRun",
       .catchment = catchmentOf("1, 2.0, -99\n6.1\nDam\n3, 1.7, -99\n2, 1000, 1.5, 95, -99\n0\n"),
       .storm = stormOf("TEST", stormHeader, burstAndPluvio),
       .message = " Data error: a control code of 6.1 is illegal in FIT or TEST runs"},
      snowError("SnowWithTwoBursts", "1.0, 4, 2, 1, 1, -99\n", "0, 1, 1, 2\n",
                " If modelling snow, no. of bursts must = 1"),
      snowError("SnowWithoutArealRainfall", "1.0, 4, 1, 1, 0, -99\n", burstAndPluvio,
                " If modelling snow, rainfall flag must = 1"),
      snowError("SnowWithFewerPluviographs", "1.0, 4, 1, 2, 1, -99\n", burstAndPluvio,
                " If modelling snow, no. pluvios must = no. of sub-areas"),
      snowError("SnowBurstNotFromTheStart", "1.0, 4, 1, 1, 1, -99\n", "1, 2\n",
                " If modelling snow, no. time incs to start must = 0"),
      stormError("StormHeaderEndCheckNotMinus99", "DESIGN", "1.0, 4, 1, 1, 0, -98\n", burstAndPluvio,
                 " Data error:  -98.00 read instead of -99"),
      stormError("BurstsOverCapacity", "DESIGN", "1.0, 4, 100000, 1, 0, -99\n", burstAndPluvio,
                 "\n Limit on total integer array storage (200000) exceeded"),
      stormError("ArealRainfallFlagOutOfRange", "DESIGN", "1.0, 4, 1, 1, 2, -99\n", burstAndPluvio,
                 " Data error: areal rainfall flag not 0 or 1 --read as   2"),
      stormError("BurstTimesWrong", "DESIGN", stormHeader, "2, 2\nPluvio\n10.0, -99\n", " Data error: burst times  2    2"),
      stormError("StormEndsAfterTheHeader", "DESIGN", stormHeader, "", " Data error: insufficient data in data file"),
      stormError("UnreadableNumberInTheHeader", "DESIGN", "1.0, x, 1, 1, 0, -99\n", burstAndPluvio, unreadableNumber),
      {.name = "PluviographTooLong",
       .storm = stormOf("DESIGN", "1.0, 20001, 1, 1, 0, -99\n", "0, 20001\nPluvio\n" + repeated("1.0 ", 20001) + "-99\n"),
       .where = Report::log,
       .message = " Number of time increments in pluvio exceeded."},
      stormError("PluviographEndCheckNotMinus99", "DESIGN", stormHeader, "0, 2\nPluvio\n10.0, 5.0, -98\n",
                 " Data error:   -98.00 read instead of end check -99\n    2 ordinates & end check read"),
      gaugedError("HydrographTimesEndCheckNotMinus99", "0, 4, -98\n", "",
                  " Data error:   -98.00 read instead of end check -99\n    2 ordinates & end check read" + expected),
      gaugedError("HydrographTimesWrong", "4, 2, -99\n", "",
                  " Data error: hydrograph times in error    4 >/=    2" + expected),
      gaugedError("RecordedOrdinatesOverCapacity", "0, 5000000, -99\n", "",
                  "\n Limit on total real array storage (5000000) exceeded"),
      {.name = "RiseVolumesSumToZero",
       .catchment = catchmentOf("1, 2.0, -99\n7.1\n0\n"),
       .storm = stormOf("TEST", "1.0, 4, 2, 1, 0, -99\n",
                        "0, 1, 1, 2\nPluvio\n10.0, 5.0, -99\n0, 4, -99\nGauge\n0, 1, 2, 1, 0, -99\n0, 0, -99\n"),
       // Losses for both bursts: the job warns of nothing before it stops.
       .modelLines = "Single    T\nPrint     1\nLoss      1\nNumISA     1\nkc, m     1.0 0.8\nNumBurst   2\n"
                     "IL, CL    10 2.5\nIL, CL    10 2.5\n",
       .message = " Data error: sum of proportional rise volumes =0.0"},
      stormError("StormEndsInThePluviographs", "DESIGN", stormHeader, "0, 2\n",
                 " Data error: insufficient data in data file"),
      stormError("UnreadableRainfall", "DESIGN", stormHeader, "0, 2\nPluvio\n10.0, x, -99\n", unreadableNumber),
  };
}

}  // namespace kova::test::sweep
