// Sweep rows of the control-vector analysis, the run loop, routing, special storages,
// losses and the hydrograph store.
#include <string>

#include "sweep/failure_sweep.h"

namespace kova::test::sweep {

namespace {

const std::string gaugeRecord = "0, 4, -99\nGauge\n0, 1, 2, 1, 0, -99\n";

// Reach type 4 (no delay) throughout: the sub-area's excess reaches every code below it
// unchanged. Its only excess is 5 - 2.5 = 2.5 mm in the second increment: 2.5 mm over
// 3 km² in an hour is 2.08 m³/s, 7500 m³.
std::string undelayed(const std::string& vector) { return "Sweep catchment\n4\n" + vector + "3.0, -99\n0\n"; }

// The runoff-coefficient loss model with the initial loss given and a coefficient of 0.5 to
// start the calculation from.
std::string runoffCoefficientModel(const std::string& initialLoss) {
  return "Single    T\nPrint     1\nLoss      2\nNumISA     1\nkc, m     1.0 0.8\nNumBurst   1\nIL, CL    " +
         initialLoss + " 0.5\n";
}

}  // namespace

std::vector<Row> routingRows() {
  return {
      {.name = "InterstationAreasOverTheLimit",
       .catchment = catchmentOf(repeated("1, 1.0, -99\n7.2\nStation\n", 100) + "0\n", repeated("1.0 ", 100) + "-99\n0\n"),
       .where = Report::log,
       .message = " Increase parameter NISAMAX"},
      {.name = "DistributedIOOverReachesOfNoLength",
       .catchment = catchmentOf("1, 2.0, -99\n9, 1, 1, 1, 0\nLateral IO\n1, 0, 0, 1, -99\n5, 0.0, -99\n0\n"),
       .message = " Data error: reaches specified for distributed I/O\n defined by code no.   2 all have zero length"},
      {.name = "AverageFlowDistanceNotAboveZero",
       .catchment = catchmentOf("1, 0.0, -99\n0\n"),
       .message = " Data error: av. flow dist. <= 0.--check areas & dists."},
      {.name = "UnpairedDischargeDependentIOInTestRun",
       .catchment = catchmentOf("1, 2.0, -99\n9, 1, 0, 0, 0\nOutflow\n1, 0, 0, 1, -99\n7.1\n0\n"),
       .storm = stormOf("TEST", stormHeader, burstAndPluvio + gaugeRecord),
       .message = " Data error: channel I/O as function of discharge not\n permissible in area for which loss "
                  "parameter to be calculated,\n interstation area ended by code no.     3",
       .log = "\n"},
      {.name = "DischargeOutsideTheIOTable",
       .catchment = undelayed("1, 2.0, -99\n9, 3, 0, 0, 0\nTable IO\n2, 0, 0, 1, 0.5, -99\n0\n"),
       .message = " Discharge outside range of discharge-I/O table at Table IO                    \n code no.   2   "
                  "discharge (m\xB3/s)=     2.08",
       .log = "\n"},
      {.name = "StorageDischargeTableExceeded",
       .catchment = undelayed("1, 2.0, -99\n6\nDam\n1, 0, 2, 0, 0, 3600, 1, -99\n0, -99\n0\n"),
       // The table's 1 m³/s at 3600 m³ cannot hold the 2.08 m³/s of the hour; the routing gives
       // up on its first estimate above 1 m³/s (about half the inflow).
       .message = " Error: range of stor-disch or stor-elev table exceeded\n discharge=     1.08 m\xB3/s, special "
                  "storage =Dam                         \n relevant table must be extended or outlet works enlarged."},
      {.name = "ComputedElevationBelowTheElevationTable",
       .catchment = catchmentOf("1, 2.0, -99\n6\nDam\n2, 0, 1, 100, 10, 1.7, 0.5, 0.5, 1, 95, 1, 20, 1, 0.5, -99\n"
                                "1, 2, 98, 0, 110, 100000, -99\n0\n"),
       .message = " Elevation in computed elevation-storage-discharge\n table,   95.00 is out of range of given "
                  "elevation-storage table"},
      {.name = "DrawdownNeverFilled",
       .catchment = undelayed("1, 2.0, -99\n6\nDam\n0, -10000, 1, 0.8, -99\n0, -99\n0\n"),
       .where = Report::outputLines,
       .message = ">>> Drawdown of special storage Dam not filled.\n current drawdown=          2500. m\xB3",
       .log = "\n",
       .status = 0},
      {.name = "NoRainfallExcessInCalibration",
       .catchment = catchmentOf("1, 2.0, -99\n7.1\n0\n"),
       .storm = stormOf("TEST", stormHeader, burstAndPluvio + gaugeRecord),
       .modelLines = runoffCoefficientModel("100"),
       .message = " Data error: loss parameter of burst 1 of interstation area 1 could not be calculated with the "
                  "initial loss given",
       .log = "\n No rainfall-excess, try lower initial loss\n Fatal error - see output file\n"},
      // 90 % impervious: 0.9 x 0.9 x 15 mm over 3 km² is 36450 m³ of runoff whatever the
      // coefficient, against 0.02 m³/s for an hour, 72 m³, recorded.
      {.name = "RecordedVolumeBelowImperviousRunoff",
       .catchment = catchmentOf("1, 2.0, -99\n7.1\n0\n", "3.0, -99\n1, 0.9, -99\n"),
       .storm = stormOf("TEST", stormHeader, burstAndPluvio + "0, 4, -99\nGauge\n0, 0.01, 0.01, 0, 0, -99\n"),
       .modelLines = runoffCoefficientModel("0"),
       .message = " Imperv. area r/o + channel inflow - loss to dr/down  0.365E+05 m\xB3 \n > measured outflow  0.720E+02 "
                  "m\xB3 \n reduce fractions impervious, perhaps to zero",
       .log = "\n"},
      {.name = "HydrographStoreFull",
       .catchment = catchmentOf("1, 1.0, -99\n" + repeated("15, 0.1, -99\n", 3001) + "0\n"),
       .where = Report::log,
       .message = " Too many hydrographs to be saved/printed:       Increase parameter NHYDMAX"},
  };
}

}  // namespace kova::test::sweep
