// A job's results as plain values, beside its text output file: every reported site with
// its hydrographs and statistics, the loss table the run used, the special storages'
// peaks, and the status with what the job reported.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/parameters.h"
#include "state/gated_series.h"
#include "state/job.h"

namespace kova::driver {

struct SiteResult {
  // What the print was: 1 gauging station (calculated, recorded), 2 calculated only,
  // 3 sub-area inflow, 4 confluence, 5 reach, 6 special storage (outflow, inflow),
  // 7 translation, 8 channel outflow, 9 channel inflow.
  int kind = 0;
  std::string title;   // the report's title (label words and the location's name), trimmed
  std::string label1;  // what each hydrograph is ("Calc.", "Recorded", "Outflow", ...), trimmed
  std::string label2;  // empty for a site of one hydrograph
  // m³/s; ordinate t (from 0) at t time increments after the initial time.
  std::vector<float> hydrograph1;
  std::vector<float> hydrograph2;  // empty for a site of one hydrograph
  state::HydStats stats1;          // peak (m³/s), times (h), volume (m³), lags (h)
  state::HydStats stats2;
  // At a gauging station, the ordinates of hydrograph2 that hold recorded flows:
  // [recordedFirst, recordedFirst + recordedCount); the others are zeros. Count 0 elsewhere.
  int recordedFirst = 0;
  int recordedCount = 0;
  // The catchment-average rainfall and rainfall-excess (mm per increment) of the print's
  // interstation area, on the hydrographs' ordinates; empty when no rainfall goes with it.
  std::vector<float> rainfall;
  std::vector<float> rainfallExcess;
};

// The rainfall and rainfall-excess of every sub-area in one burst, mm per increment.
struct BurstRainfall {
  int burst = 0;  // from 1
  int start = 0;  // the burst's start, increments from the initial time
  // [sub-area - 1][increment of the burst - 1]; excess empty when the run did not keep it
  std::vector<std::vector<float>> rainfall;
  std::vector<std::vector<float>> excess;
};

struct StorageResult {
  std::string name;
  float peakOutflow = 0.0F;  // m³/s
  float peakStorage = 0.0F;  // m³
  std::optional<float> peakElevation;  // m, when the storage has an elevation relation that holds it
};

struct Results {
  int status = 1;  // 0: the job ran to its end
  // Why it failed: the lines of a data error, or else the last line of the log.
  std::vector<std::string> failure;
  std::vector<std::string> log;  // every log line of the job
  float timeIncrement = 0.0F;    // hours
  std::string catchmentName;     // the catchment file's title, trimmed
  std::string stormTitle;        // the storm file's title, trimmed
  std::string runType;           // "FIT", "TEST" or "DESIGN"
  bool runoffCoefficient = false;  // the loss parameter is a runoff coefficient, not a loss rate (mm/h)
  std::vector<BurstRainfall> rainfall;  // per burst; the excess only for a job run with keepExcessDepths
  std::vector<int> subAreaIsa;          // [sub-area - 1]: its interstation area
  std::vector<SiteResult> sites;
  // The loss table the run used (calibrated in FIT and TEST runs): [burst - 1][area - 1].
  std::vector<std::vector<float>> initialLoss;
  std::vector<std::vector<float>> lossRate;
  std::vector<StorageResult> storages;
  // The special storages the catchment file names, in its order, trimmed: known once the
  // catchment was read, even when the job failed later.
  std::vector<std::string> storageNames;
  // Every gated storage's level, gate opening, outflow and transfer per simulation step.
  std::vector<state::GatedSeries> gated;
};

// The results a job left in its state, with the exit status the job returned.
Results collectResults(const state::Job& job, int status);

// Runs the job on a job state of its own and returns its results; the text files are
// written as the program writes them.
Results run(const Parameters& parameters);

}  // namespace kova::driver
