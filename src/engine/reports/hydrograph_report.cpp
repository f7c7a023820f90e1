// The hydrograph report: statistics of a print, the comparison with the recorded
// hydrograph at gauging stations, the hydrograph-store record, and the decimals chooser.
#include "engine/reports/hydrograph_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "io/format.h"
#include "state/limits.h"

namespace kova::engine {

namespace {

// Magnitudes up to this count as zero, which keeps the centroid and percent divisions from
// dividing by zero.
constexpr float nearZero = 1.0E-30F;
// Print titles are cut or padded to 60 characters; record titles taken from the long name are cut
// to 100.
constexpr std::size_t titleWidth = 60;
constexpr std::size_t recordTitleWidth = 100;

// Labels for one print kind: the two 8-character column heads of the print, the two 12-character
// record labels, and the two 8-character store labels.
struct KindLabels {
  const char* print1;
  const char* print2;
  const char* record1;
  const char* record2;
  const char* store1;  // the store's own 8-character set
  const char* store2;
};

// Row k - 1 serves print kind k, in the order of PrintKind; output() clamps the kind so the index
// stays within the nine rows.
constexpr std::array<KindLabels, 9> kindLabels{{
    {"  Calc. ", " Actual ", "Calculated  ", "Actual      ", "  Calc. ", " Actual "},
    {"  Calc. ", "        ", "Calculated  ", "            ", "  Calc. ", "        "},
    {"Upstr'm ", "Subarea ", "Upstream    ", "Rain ex.    ", " Upstrm ", "  RainEx"},
    {"This Br.", "Prev.br.", "This Branch ", "Prev. Branch", "This Br.", "Prev.br."},
    {"Downstr.", "Upstream", "Downstream  ", "Upstream    ", "Downstr.", "Upstream"},
    {"Outflow ", " Inflow ", "Outflow     ", "Inflow      ", "Outflow ", " Inflow "},
    {"  After ", " Before ", "After       ", "Before      ", "  After ", " Before "},
    {"Downstr.", "Outflow ", "Downstream  ", "Outflow     ", "Downstr.", "Outflow "},
    {"Downstr.", " Inflow ", "Downstream  ", "Inflow      ", "Downstr.", " Inflow "},
}};

// Every line starts with a 21-column label; the values follow from column 22.
constexpr std::string_view peakLabel = " Peak discharge,m\xB3/s ";
constexpr std::string_view timeToPeakLabel = " Time to peak,h      ";
constexpr std::string_view volumeLabel = " Volume,m\xB3           ";
constexpr std::string_view centroidLabel = " Time to centroid,h  ";
constexpr std::string_view lagLabel = " Lag (c.m. to c.m.),h";
constexpr std::string_view lagToPeakLabel = " Lag to peak,h       ";
// The static_assert stops the build if any label's byte length drifts from 21, which would shift
// every value column.
constexpr std::size_t labelWidth = 21;
static_assert(peakLabel.size() == labelWidth && timeToPeakLabel.size() == labelWidth &&
              volumeLabel.size() == labelWidth && centroidLabel.size() == labelWidth &&
              lagLabel.size() == labelWidth && lagToPeakLabel.size() == labelWidth);
// Its value is an F8 that ends under the third F9 column.
constexpr std::string_view ordinateErrorLabel = " Av.abs.ord.err,m\xB3/s                    ";
// 40 + 8 = 48 = 21 + 3 * 9, so the F8 value ends exactly under the third F9 column.
static_assert(ordinateErrorLabel.size() == 40);

// Cuts the text to `width` and then blank-pads it: ("abc", 5) gives "abc  ".
std::string padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

// Ordinate j lies at time j * dt. For q = {0, 2, 2}: peak 2 at j = 1, time to peak = dt. Volume =
// 4 * dts, moment = 0 + 2 + 4 = 6. Centroid = moment / sum * dt = 1.5 dt, because the dts in the
// volume cancels.
state::HydStats hydstats(std::span<const float> q, float tx, float dt, float dts) {
  state::HydStats s;
  std::size_t peakAt = 0;
  bool positive = false;
  float sum = 0.0F;
  float moment = 0.0F;
  for (std::size_t j = 0; j < q.size(); ++j) {
    // The strict comparison keeps the earliest of equal peaks. `positive` records whether any
    // ordinate rose above the starting peak.
    if (q[j] > s.peak) {
      s.peak = q[j];
      peakAt = j;
      positive = true;
    }
    sum += q[j];
    moment += static_cast<float>(j) * q[j];
  }
  // When no ordinate rose above the starting peak, the time to peak falls back to tx, which makes
  // lagToPeak 0.
  s.timeToPeak = positive ? static_cast<float>(peakAt) * dt : tx;
  s.volume = sum * dts;
  // A zero volume would divide by zero, so the centroid then falls back to tx and the lag becomes
  // 0.
  s.timeToCentroid = std::fabs(s.volume) < nearZero ? tx : moment * dts / s.volume * dt;
  s.lag = s.timeToCentroid - tx;
  s.lagToPeak = s.timeToPeak - tx;
  return s;
}

// ndecpl returns a digit character, so subtracting '0' turns it into a count of decimals.
int decimalsOf(float x, int w, int s, int d) { return ndecpl(x, w, s, d) - '0'; }

// F6.1 of error as a percent of the recorded value; blank when the recorded value is zero.
std::string percentField(float error, float recorded) {
  // A blank field of the full six columns keeps the text after it in place.
  if (std::fabs(recorded) <= nearZero) return std::string(6, ' ');
  return io::formatF(6, 1, error / recorded * 100.0F);
}

void fixedLine(state::Job& job, std::string_view label, std::initializer_list<float> values, int decimals,
               const std::string& percent = {}) {
  io::Fmt line;
  line.a(label);
  // Every value on the line is an F9 with the same number of decimals, so the columns line up
  // under the header.
  for (float v : values) line.f(9, decimals, v);
  line.a(percent);
  messages::printLine(job, line);
}

// A time line: the decimals follow the largest value shown on it.
void timeLine(state::Job& job, std::string_view label, std::initializer_list<float> values,
              const std::string& percent = {}) {
  // Example: for values {0.5, 12.3}, the decimals come from 12.3 with width 9, 3 significant
  // figures and no minimum, which gives 1, so both values print as F9.1.
  fixedLine(job, label, values, decimalsOf(std::max(values), 9, 3, 0), percent);
}

void volumeLine(state::Job& job, std::initializer_list<float> values, const std::string& percent = {}) {
  io::Fmt line;
  line.a(volumeLabel).p(1);
  for (float v : values) line.e(9, 2, v);
  // The percent is a plain F6.1: the scale factor of the volumes must not carry over.
  line.p(0).a(percent);
  messages::printLine(job, line);
}

void header(state::Job& job, const KindLabels& labels, bool withErrors) {
  // "Hydrograph" sits over the value columns that start at column 22. The error columns add
  // "Error" and "Abs. Percent" over the third value and the percent field.
  std::string first = std::string(27, ' ') + "Hydrograph";
  std::string second = std::string(24, ' ') + labels.print1 + " " + labels.print2;
  if (withErrors) {
    first += std::string(10, ' ') + "Error";
    second += "   Abs. Percent";
  }
  messages::printLine(job, first);
  messages::printLine(job, second);
}

void blankLines(state::Job& job, int count) {
  for (int i = 0; i < count; ++i) messages::printLine(job, "");
}

// The record title and the title lines of the output file.
void writeTitle(state::Job& job, const PrintRequest& request, state::Site& record) {
  const std::string title = padded(request.title, titleWidth);
  const std::string_view longName = io::trimRight(request.longName);
  std::string shown;
  // A calculated print whose title begins "Gaug" is an ungauged interstation site. The title is
  // padded to 60, so characters 21 to 60 always exist for the site name.
  if (request.kind == printCalculated && title.starts_with("Gaug")) {
    record.title = "Calc. hyd. for ungauged interstation site at: " + title.substr(20, 40);
    record.ungaugedFlag = 1;
    shown = " *** " + record.title;
  } else if (!longName.empty()) {
    record.title = std::string(longName.substr(0, std::min(longName.size(), recordTitleWidth)));
    shown = "*** " + record.title;
  } else {
    record.title = title;
    shown = " *** " + title;
  }
  // The stored title is trimmed in every branch, including the padded 60-character one.
  record.title = std::string(io::trimRight(record.title));
  blankLines(job, 3);
  messages::printLine(job, io::trimRight(shown));
  blankLines(job, 1);
}

void storeSeries(state::Series& series, std::span<const float> values) {
  // The record keeps its own values and is marked allocated, which heldOrdinates requires before
  // it reads them.
  series.values.assign(values.begin(), values.end());
  series.allocated = true;
}

// The hyetographs on the hydrograph's time axis. Value k of burst b (from 1) is
// the depth in the increment starting at time start(b) + k - 1, which is ordinate
// start(b) + k; gaps between bursts stay 0, as does everything outside the hydrograph.
void storeHyetographs(const PrintRainfall& rainfall, std::size_t n, state::Site& record) {
  // Both hyetographs are always sized to the hydrograph and zeroed, so even a record without
  // rainfall holds two allocated all-zero series.
  record.nOrdHyet = static_cast<int>(n);
  record.hyet.values.assign(n, 0.0F);
  record.xshyet.values.assign(n, 0.0F);
  record.hyet.allocated = true;
  record.xshyet.allocated = true;
  // With no rainfall above the threshold, the series stay zero and rainfallFlag stays unset.
  if (rainfall.largest <= nearZero) return;
  record.rainfallFlag = 1;
  const auto& burst = rainfall.burst;
  // The burst count is capped at the table's rows, and a table with fewer than four columns places
  // nothing.
  const int bursts = std::min(rainfall.nBursts, static_cast<int>(burst.rows));
  if (burst.cols() < 4) return;
  for (int b = 1; b <= bursts; ++b) {
    const int start = burst(b, 1);
    const int first = burst(b, 3);
    const int last = burst(b, 4);
    // Only positions the series hold, so a faulty table cannot walk far.
    const long long held = static_cast<long long>(std::max(rainfall.rain.size(), rainfall.excess.size()));
    // Positions run from the burst's first to its last, but never below 1 or past the longer of
    // the two series.
    for (long long pos = std::max(first, 1); pos <= std::min<long long>(last, held); ++pos) {
      // With start 5, first 10 and last 12, positions 10, 11 and 12 land on ordinates 6, 7 and 8,
      // which are indexes 5 to 7.
      const long long ordinate = start + (pos - first) + 1;
      // Ordinates outside the hydrograph are skipped; they are not stored anywhere.
      if (ordinate < 1 || ordinate > static_cast<long long>(n)) continue;
      const auto o = static_cast<std::size_t>(ordinate - 1);
      const auto p = static_cast<std::size_t>(pos - 1);
      // Each series is checked on its own, since rain and excess may differ in length.
      if (p < rainfall.rain.size()) record.hyet.values[o] = rainfall.rain[p];
      if (p < rainfall.excess.size()) record.xshyet.values[o] = rainfall.excess[p];
    }
  }
}

void reportSingle(state::Job& job, const KindLabels& labels, const state::HydStats& s) {
  header(job, labels, false);
  fixedLine(job, peakLabel, {s.peak}, decimalsOf(s.peak, 9, 4, 0));
  timeLine(job, timeToPeakLabel, {s.timeToPeak});
  volumeLine(job, {s.volume});
  // With no volume the centroid and both lags are only tx fallbacks, so their three lines are left
  // out.
  if (std::fabs(s.volume) < nearZero) return;
  timeLine(job, centroidLabel, {s.timeToCentroid});
  timeLine(job, lagLabel, {s.lag});
  timeLine(job, lagToPeakLabel, {s.lagToPeak});
}

void reportPair(state::Job& job, const KindLabels& labels, const state::HydStats& a, const state::HydStats& b) {
  header(job, labels, false);
  // Both peaks share the decimals chosen for the larger one, so the two columns stay comparable.
  fixedLine(job, peakLabel, {a.peak, b.peak}, decimalsOf(std::max({a.peak, b.peak}), 9, 4, 0));
  timeLine(job, timeToPeakLabel, {a.timeToPeak, b.timeToPeak});
  volumeLine(job, {a.volume, b.volume});
  timeLine(job, centroidLabel, {a.timeToCentroid, b.timeToCentroid});
  timeLine(job, lagLabel, {a.lag, b.lag});
  timeLine(job, lagToPeakLabel, {a.lagToPeak, b.lagToPeak});
}

// Mean over the calculated ordinates of |recorded - calculated|, the recorded hydrograph
// counting as 0 beyond its last ordinate.
float meanOrdinateError(std::span<const float> calc, std::span<const float> rec) {
  // An empty calculated hydrograph gives 0 rather than dividing by zero.
  if (calc.empty()) return 0.0F;
  float sum = 0.0F;
  for (std::size_t j = 0; j < calc.size(); ++j) {
    // For calc {1, 2, 3} and rec {1, 1}, the terms are 0 + 1 + 3, so the mean is 4 / 3.
    const float r = j < rec.size() ? rec[j] : 0.0F;
    sum += std::fabs(r - calc[j]);
  }
  return sum / static_cast<float>(calc.size());
}

void reportStation(state::Job& job, const KindLabels& labels, const state::HydStats& c, const state::HydStats& r,
                   std::span<const float> calc, std::span<const float> rec) {
  header(job, labels, true);
  const float dts = job.kov.timeIncSec;

  const float peakError = c.peak - r.peak;
  fixedLine(job, peakLabel, {c.peak, r.peak, peakError}, decimalsOf(std::max({c.peak, r.peak}), 9, 4, 0),
            percentField(peakError, r.peak));

  const float tpError = c.timeToPeak - r.timeToPeak;
  timeLine(job, timeToPeakLabel, {c.timeToPeak, r.timeToPeak, tpError}, percentField(tpError, r.timeToPeak));

  const float volumeError = c.volume - r.volume;
  volumeLine(job, {c.volume, r.volume, volumeError}, percentField(volumeError, r.volume));

  const float ordError = meanOrdinateError(calc, rec);
  // The mean recorded flow is volume / ordinates / seconds per increment. For example, 36000 m³
  // over 10 ordinates of 3600 s gives 1 m³/s, which is the base of the ordinate-error percent.
  const float meanRecorded = r.volume / static_cast<float>(rec.size()) / dts;
  io::Fmt line;
  // The width is 8, with 2 significant figures and at least 1 decimal.
  line.a(ordinateErrorLabel).f(8, decimalsOf(ordError, 8, 2, 1), ordError);
  line.a(percentField(ordError, meanRecorded)).a(" over dur. of calcs");
  messages::printLine(job, line);

  const float tcError = c.timeToCentroid - r.timeToCentroid;
  timeLine(job, centroidLabel, {c.timeToCentroid, r.timeToCentroid, tcError},
           percentField(tcError, r.timeToCentroid));
  // Both lags subtract the same tx, so the lag error equals the centroid error. The lag-to-peak
  // error likewise reuses tpError.
  timeLine(job, lagLabel, {c.lag, r.lag, tcError}, percentField(tcError, r.lag));
  timeLine(job, lagToPeakLabel, {c.lagToPeak, r.lagToPeak, tpError}, percentField(tpError, r.lagToPeak));
}

// The record for print number `count`, added when the store laid out for the run is full.
state::Site& recordFor(state::SiteStore& store, int count) {
  // Print numbers count from 1. The store is only grown, never shrunk, so earlier records keep
  // their place.
  const auto index = static_cast<std::size_t>(count - 1);
  if (store.site.size() <= index) store.site.resize(index + 1);
  return store.site[index];
}

}  // namespace

char ndecpl(float x, int w, int s, int d) {
  // `g` is the column a minus sign takes.
  const int g = x < 0.0F ? 1 : 0;
  const float mag = std::fabs(x);
  int n = d;
  // Infinite or NaN values keep d decimals. So does any value below half a unit of the narrowest
  // place the field can show (0.5e-8 for w = 9, g = 0).
  if (std::isfinite(mag) && !(mag < 0.5F * std::pow(10.0F, static_cast<float>(g + 1 - w)))) {
    int previous = 0;
    int p = 0;
    // The choice settles within a few rounds; the bound only guards against a cycle.
    for (int round = 0; round < 20; ++round) {
      // `l` is the number of digits before the point once x is rounded at p decimals. Rounding can
      // add a digit (9.96 at 1 decimal is 10.0), so the loop repeats with p set to the new choice.
      const float digits = std::log10(mag + 0.5F * std::pow(10.0F, static_cast<float>(-p))) + 0.5F;
      const int l = static_cast<int>(std::lround(digits));
      // Example: x = 12.3, w = 9, s = 3, d = 0. Round 1 gives l = 2 and n = 1. Round 2 with p = 1
      // gives l = 2 again, so n = 1 matches and the loop stops with '1'.
      n = std::min(w - g - 1, std::max(d, s - l));
      // When the minimum d decides and is nonzero, it is cut to what fits after the sign, the l
      // digits and the point, but never below 0.
      if (n == d && d != 0) n = std::min(d, std::max(w - (g + 1 + l), 0));
      // `previous` starts at 0, so a first choice of 0 stops the loop at once.
      if (n == previous) break;
      previous = n;
      p = n;
    }
  }
  // Clamped so that the result is always a single digit character.
  return static_cast<char>('0' + std::clamp(n, 0, 9));
}

void output(state::Job& job, const PrintRequest& request) {
  state::Genpar& g = job.genpar;
  // The limit is checked before counting, so the record that would pass NHYDMAX triggers the
  // message.
  if (g.nHydsPrinted >= state::NHYDMAX) {
    messages::errmess(job, "Too many hydrographs to be saved/printed:       Increase parameter NHYDMAX");
    messages::clsfil(job);
    messages::endJob(job);
  }
  ++g.nHydsPrinted;
  state::Site& record = recordFor(job.sites, g.nHydsPrinted);
  // A reused slot is reset, so nothing from an earlier record carries over.
  record = state::Site{};

  PrintRequest req = request;
  // Any kind outside 1..9 is handled as a plain calculated print.
  if (req.kind < printStation || req.kind > printInflow) req.kind = printCalculated;
  const bool single = req.kind == printCalculated;
  if (req.kind == printStation) {
    const auto recorded = static_cast<std::size_t>(std::max(job.kov.nHydOrds, 0));
    // The recorded column is cut to nHydOrds ordinates; a negative count becomes 0.
    req.hyd2 = req.hyd2.first(std::min(req.hyd2.size(), recorded));
  }
  if (single) req.hyd2 = {};

  const KindLabels& labels = kindLabels[static_cast<std::size_t>(req.kind - 1)];
  record.label12a = labels.record1;
  record.label12b = labels.record2;
  record.label8a = labels.store1;
  record.label8b = labels.store2;
  // Kind 1 marks a single series and kind 2 a pair; columnsOf relies on this when it builds the
  // table.
  record.kind = single ? 1 : 2;
  record.printKind = req.kind;
  if (req.kind == printStation) record.recordedHydrograph = req.recordedHydrograph;
  writeTitle(job, req, record);

  const float dt = job.kov.timeInc;
  const float dts = job.kov.timeIncSec;
  const float tx = req.excessCentroid;
  const state::HydStats s1 = hydstats(req.hyd1, tx, dt, dts);
  // For a single print hyd2 is empty here, and its statistics are never reported or stored.
  const state::HydStats s2 = hydstats(req.hyd2, tx, dt, dts);
  record.nOrd1 = static_cast<int>(req.hyd1.size());
  storeSeries(record.hyd1, req.hyd1);
  if (!single) {
    record.nOrd2 = static_cast<int>(req.hyd2.size());
    storeSeries(record.hyd2, req.hyd2);
  }

  bool keepStats = true;
  if (single) {
    reportSingle(job, labels, s1);
  } else if (req.kind == printStation) {
    // A station whose recorded volume is zero prints only its title and keeps default statistics
    // in the record.
    keepStats = s2.volume >= nearZero;
    if (keepStats) reportStation(job, labels, s1, s2, req.hyd1, req.hyd2);
  } else {
    reportPair(job, labels, s1, s2);
  }
  if (keepStats) {
    record.stats1 = s1;
    // The given peak replaces only the stored peak; the printed report shows the computed one.
    if (req.peakGiven) record.stats1.peak = req.givenPeak;
    if (!single) record.stats2 = s2;
  }

  // The hyetographs are laid on hyd1's time axis, so they have as many ordinates as hydrograph 1.
  storeHyetographs(req.rainfall, req.hyd1.size(), record);
}

}  // namespace kova::engine
