// Goodness-of-fit statistics: each formula is written out in docs/manual.md.
#include "report/fit_statistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kova::report {

namespace {

// A recorded volume or peak at most this large counts as zero, as everywhere in the engine.
constexpr double tiny = 1.0E-30;

// Sums and means are held in double, taken from the float ordinates; the two flags stay true until
// an ordinate differs from its series' first.
struct Moments {
  double meanRecorded = 0.0, meanCalculated = 0.0;
  double sumRecorded = 0.0, sumCalculated = 0.0;
  double recordedSquares = 0.0;    // sum of (O - mean O)^2
  double calculatedSquares = 0.0;  // sum of (S - mean S)^2
  double crossProducts = 0.0;      // sum of (O - mean O)(S - mean S)
  double errorSquares = 0.0;       // sum of (S - O)^2
  bool recordedConstant = true;
  bool calculatedConstant = true;
};

// Works in two passes: the means first, then the deviations from them. o and s must be equally
// long and non-empty (an n of zero would divide by zero), which fitStatistics ensures. E.g. o =
// {1, 3}, s = {2, 2}: means 2 and 2, recordedSquares 2, calculatedSquares 0, crossProducts 0,
// errorSquares 2, calculatedConstant true.
Moments moments(std::span<const float> o, std::span<const float> s) {
  Moments m;
  const auto n = static_cast<double>(o.size());
  for (std::size_t i = 0; i < o.size(); ++i) {
    m.sumRecorded += o[i];
    m.sumCalculated += s[i];
    m.recordedConstant = m.recordedConstant && o[i] == o[0];
    m.calculatedConstant = m.calculatedConstant && s[i] == s[0];
  }
  m.meanRecorded = m.sumRecorded / n;
  m.meanCalculated = m.sumCalculated / n;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const double dO = o[i] - m.meanRecorded, dS = s[i] - m.meanCalculated, e = double{s[i]} - o[i];
    m.recordedSquares += dO * dO;
    m.calculatedSquares += dS * dS;
    m.crossProducts += dO * dS;
    m.errorSquares += e * e;
  }
  return m;
}

// The first of equal maxima.
std::size_t peakAt(std::span<const float> q) {
  return static_cast<std::size_t>(std::distance(q.begin(), std::max_element(q.begin(), q.end())));
}

// Each guard leaves the rest empty: beta needs a nonzero recorded mean, alpha a varying recorded
// series, r a varying calculated one as well, and KGE all three. With o = {1, 3}, s = {2, 2}: beta
// is 1 and alpha 0, then the constant calculated series leaves r and KGE empty.
void kge2009(const Moments& m, FitStatistics& f) {
  if (std::fabs(m.meanRecorded) > tiny) f.kgeBias = m.meanCalculated / m.meanRecorded;
  if (m.recordedConstant) return;
  f.kgeVariability = std::sqrt(m.calculatedSquares / m.recordedSquares);
  if (m.calculatedConstant) return;
  f.kgeCorrelation = m.crossProducts / std::sqrt(m.recordedSquares * m.calculatedSquares);
  if (!f.kgeBias) return;
  const double r = *f.kgeCorrelation - 1.0, a = *f.kgeVariability - 1.0, b = *f.kgeBias - 1.0;
  f.kge = 1.0 - std::sqrt(r * r + a * a + b * b);
}

}  // namespace

// Both series are cut to the shorter one; with none left, only ordinates (0) is set and every
// statistic stays empty.
FitStatistics fitStatistics(std::span<const float> recorded, std::span<const float> calculated,
                            double timeIncrementHours) {
  const std::size_t n = std::min(recorded.size(), calculated.size());
  recorded = recorded.first(n);
  calculated = calculated.first(n);
  FitStatistics f;
  f.ordinates = static_cast<int>(n);
  if (n == 0) return f;
  const Moments m = moments(recorded, calculated);
  if (!m.recordedConstant) {
    // NSE and RSR share the recorded variance as their denominator; for o = {1, 3}, s = {2, 2}
    // they are 1 - 2/2 = 0 and sqrt 2 / sqrt 2 = 1.
    f.nse = 1.0 - m.errorSquares / m.recordedSquares;
    f.rsr = std::sqrt(m.errorSquares) / std::sqrt(m.recordedSquares);
  }
  kge2009(m, f);
  // Summed ordinates stand in for volumes, as both series share the time increment; the two
  // percentages are each other's negative.
  if (std::fabs(m.sumRecorded) > tiny) {
    f.percentBias = 100.0 * (m.sumRecorded - m.sumCalculated) / m.sumRecorded;
    f.volumeErrorPercent = 100.0 * (m.sumCalculated - m.sumRecorded) / m.sumRecorded;
  }
  // peakError is set whenever at least one ordinate is compared; its percent and the timing only
  // for a positive recorded peak. The timing counts increments, e.g. a recorded peak at index 3
  // and a calculated one at index 1, with 0.5 h, give -1.0 h.
  const std::size_t pO = peakAt(recorded), pS = peakAt(calculated);
  f.peakError = double{calculated[pS]} - recorded[pO];
  if (recorded[pO] > tiny) {
    f.peakErrorPercent = 100.0 * *f.peakError / recorded[pO];
    f.peakTimingError = (static_cast<double>(pS) - static_cast<double>(pO)) * timeIncrementHours;
  }
  return f;
}

// The window starts at recordedFirst and is clipped to each hydrograph's length, so the two spans
// can differ; fitStatistics then compares the shorter count. A start past either hydrograph gives
// none.
std::optional<FitStatistics> siteFit(const driver::SiteResult& site, double timeIncrementHours) {
  if (site.recordedCount <= 0) return std::nullopt;
  const auto first = static_cast<std::size_t>(site.recordedFirst);
  const auto count = static_cast<std::size_t>(site.recordedCount);
  const std::span<const float> recorded(site.hydrograph2);
  const std::span<const float> calculated(site.hydrograph1);
  if (first >= recorded.size() || first >= calculated.size()) return std::nullopt;
  return fitStatistics(recorded.subspan(first, std::min(count, recorded.size() - first)),
                       calculated.subspan(first, std::min(count, calculated.size() - first)),
                       timeIncrementHours);
}

}  // namespace kova::report
