// A job's results gathered from its state once it has run.
#include "driver/results.h"

#include <algorithm>
#include <memory>

#include "driver/job_driver.h"
#include "engine/routing/special_storage_record.h"
#include "io/format.h"

namespace kova::driver {

namespace {

// Trims the right end through io::trimRight, then drops leading spaces only, so a tab at the start
// stays. A text of blanks alone gives find_first_not_of npos, which the min turns into the whole
// length, so the result is empty.
std::string trimmed(std::string_view text) {
  text = io::trimRight(text);
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return std::string(text);
}

// An unallocated series gives an empty vector. Otherwise the count is n clamped to 0 and to the
// values held: n = 5 over 3 values gives 3 ordinates, and n = -2 gives none.
std::vector<float> ordinates(const state::Series& series, int n) {
  if (!series.allocated) return {};
  const auto count = std::min(series.values.size(), static_cast<std::size_t>(std::max(n, 0)));
  return {series.values.begin(), series.values.begin() + static_cast<std::ptrdiff_t>(count)};
}

// One row per burst, at most state::maxLossBursts rows, each cut to the first nIsas areas (at most
// NISAMAX); `initial` picks genpar.initialLoss over genpar.lossRate.
std::vector<std::vector<float>> lossTable(const state::Job& job, bool initial) {
  const int bursts = std::min(job.kov.nBursts, state::maxLossBursts);
  const int areas = std::min(job.kov.nIsas, state::NISAMAX);
  std::vector<std::vector<float>> table;
  for (int b = 0; b < bursts; ++b) {
    const auto& row = initial ? job.genpar.initialLoss[static_cast<std::size_t>(b)]
                              : job.genpar.lossRate[static_cast<std::size_t>(b)];
    table.emplace_back(row.begin(), row.begin() + areas);
  }
  return table;
}

// The ordinates of a gauging station's recorded column that the storm file gave.
void recordedWindow(const state::Job& job, const state::Site& s, SiteResult& site) {
  // A recorded hydrograph number outside 1..nHyds leaves recordedCount at its default 0. Otherwise
  // the window runs from hydTimes(1, h) to hydTimes(2, h), clamped to hydrograph2: times 3 and 10
  // over 8 ordinates give first 3 and count 5 (3..7). An empty hydrograph2 gives last -1 and so
  // count 0.
  const int h = s.recordedHydrograph;
  if (h < 1 || h > job.kov.nHyds) return;
  const auto k = static_cast<std::size_t>(h);
  const int first = std::max(job.stormTables.hydTimes(1, k), 0);
  const int last = std::min(job.stormTables.hydTimes(2, k), static_cast<int>(site.hydrograph2.size()) - 1);
  site.recordedFirst = first;
  site.recordedCount = std::max(last - first + 1, 0);
}

// Per burst and sub-area, the rainfall of every increment and the excess the loss step kept.
std::vector<BurstRainfall> burstRainfall(const state::Job& job) {
  // The rain table is column-major: sub-area n's increments start at (n - 1) * rows, so increment
  // k of sub-area n sits at (n - 1) * rows + k - 1. The excess is indexed the same way, so it is
  // read only when excessDepths has exactly as many values as the rain table. The burst table's
  // columns 3 and 4 bound the increments, clamped to 1..rows. When last falls below first, each
  // sub-area gets an empty vector. Either table with no rows gives no bursts at all.
  std::vector<BurstRainfall> bursts;
  const state::Mat1<float>& rain = job.runTables.subAreaRain;
  const state::Mat1<int>& burst = job.subAreaTables.burst;
  if (rain.rows == 0 || burst.rows == 0) return bursts;
  const int areas = std::min(job.kov.nSubAreas, static_cast<int>(rain.cols()));
  const bool kept = job.excessDepths.size() == rain.data.size();
  for (int b = 1; b <= job.kov.nBursts; ++b) {
    const auto B = static_cast<std::size_t>(b);
    BurstRainfall r;
    r.burst = b;
    r.start = burst(B, 1);
    const int first = std::max(burst(B, 3), 1), last = std::min(burst(B, 4), static_cast<int>(rain.rows));
    for (int n = 1; n <= areas; ++n) {
      auto& depths = r.rainfall.emplace_back();
      std::vector<float>* excess = kept ? &r.excess.emplace_back() : nullptr;
      for (int k = first; k <= last; ++k) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * rain.rows + static_cast<std::size_t>(k - 1);
        depths.push_back(rain.data[at]);
        if (excess) excess->push_back(job.excessDepths[at]);
      }
    }
    bursts.push_back(std::move(r));
  }
  return bursts;
}

}  // namespace

// The failure lines are gathered only for a non-zero status: the data error's lines, or when there
// are none, the last log line. A loss model of anything but 1 counts as a runoff coefficient.
Results collectResults(const state::Job& job, int status) {
  Results r;
  r.status = status;
  r.log = job.genwin.loggedLines;
  if (status != 0) {
    for (const std::string& line : job.genwin.dataErrorLines) r.failure.push_back(trimmed(line));
    if (r.failure.empty() && !r.log.empty()) r.failure.push_back(trimmed(r.log.back()));
  }
  r.timeIncrement = job.kov.timeInc;
  r.catchmentName = trimmed(job.carr.catchName);
  r.stormTitle = trimmed(job.carr.stormTitle);
  r.runType = trimmed(job.carr.runTypeText);
  r.runoffCoefficient = job.kov.constantLossModel != 1;
  r.rainfall = burstRainfall(job);
  for (int n = 1; n <= std::min(job.kov.nSubAreas, state::LIMAREA); ++n)
    r.subAreaIsa.push_back(job.genpar.subAreaIsa[static_cast<std::size_t>(n - 1)]);
  // A negative nHydsPrinted counts as 0, and the count is capped at the sites held.
  const auto printed = static_cast<std::size_t>(std::max(job.genpar.nHydsPrinted, 0));
  for (std::size_t i = 0; i < std::min(printed, job.sites.site.size()); ++i) {
    const state::Site& s = job.sites.site[i];
    SiteResult site;
    site.kind = s.printKind;
    site.title = trimmed(s.title);
    site.label1 = trimmed(s.label8a);
    site.hydrograph1 = ordinates(s.hyd1, s.nOrd1);
    site.stats1 = s.stats1;
    // The second label, hydrograph and statistics are taken only when the site's own kind is 2,
    // not its print kind.
    if (s.kind == 2) {
      site.label2 = trimmed(s.label8b);
      site.hydrograph2 = ordinates(s.hyd2, s.nOrd2);
      site.stats2 = s.stats2;
    }
    recordedWindow(job, s, site);
    // Rainfall and excess share nOrdHyet, so both vectors get the same length.
    if (s.rainfallFlag == 1) {
      site.rainfall = ordinates(s.hyet, s.nOrdHyet);
      site.rainfallExcess = ordinates(s.xshyet, s.nOrdHyet);
    }
    r.sites.push_back(std::move(site));
  }
  r.initialLoss = lossTable(job, true);
  r.lossRate = lossTable(job, false);
  for (const state::SpecialStorageResult& s : job.specialStorages.results) {
    StorageResult storage;
    storage.name = engine::specialStorage(job, s.step).name;
    storage.peakOutflow = s.peakOutflow;
    storage.peakStorage = s.peakStorage;
    if (s.elevationKnown) storage.peakElevation = s.peakElevation;
    r.storages.push_back(std::move(storage));
  }
  // Storage names are trimmed on the right only, unlike the other titles.
  for (const std::string& name : job.genpar.storageNames) r.storageNames.emplace_back(io::trimRight(name));
  r.gated = job.gatedSeries;
  for (state::GatedSeries& g : r.gated) g.name = trimmed(g.name);
  return r;
}

// Each call runs on a new job state, so nothing carries over from an earlier run. The status from
// runJob goes to collectResults as it is, so a failed job still returns its log, failure lines and
// whatever it had read.
Results run(const Parameters& parameters) {
  auto job = std::make_unique<state::Job>();
  const int status = runJob(*job, parameters);
  return collectResults(*job, status);
}

}  // namespace kova::driver
