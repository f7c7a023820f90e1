// Portable sampling: the generator, the normal quantile (Acklam's rational approximation,
// refined by one Halley step) and the sets they make.
#include "ensemble/sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "ensemble/parameter_changes.h"
#include "ensemble/result_rows.h"

namespace kova::ensemble {

namespace {

// Advances `x` through its reference, so successive calls yield successive outputs; seeded uses
// this to fill the four state words from one seed.
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Called only with k of 7 and 45.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Splits at every separator, keeping empty fields: "1::2" gives "1", "", "2", and empty text gives
// one empty field.
std::vector<std::string_view> fields(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto at = text.find(separator);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

Xoshiro256 seeded(std::uint64_t seed) {
  Xoshiro256 g;
  for (std::uint64_t& word : g.s) word = splitmix64(seed);
  return g;
}

std::uint64_t nextBits(Xoshiro256& g) {
  auto& s = g.s;
  // The output is taken from s[1] before the state is stepped.
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

// Keeps the top 53 bits and scales by 2^-53, so 0 can come out but 1 never does.
double nextUniform(Xoshiro256& g) { return static_cast<double>(nextBits(g) >> 11) * 0x1.0p-53; }

std::uint64_t nextBelow(Xoshiro256& g, std::uint64_t n) {
  // limit is a whole multiple of n, and draws at or above it are thrown away so each remainder is
  // equally likely; for n = 3, UINT64_MAX is itself divisible by 3, so only UINT64_MAX is
  // rejected.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  for (;;) {
    const std::uint64_t x = nextBits(g);
    if (x < limit) return x % n;
  }
}

double normalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double normalQuantile(double p) {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01,  -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double low = 0.02425;
  double x = 0.0;
  // Below `low` the lower-tail formula applies, above 1 - low the same formula on 1 - p with the
  // sign flipped, and between them the central one; p of 0 or 1 would take the logarithm of 0,
  // which quantile's clamp keeps out.
  if (p < low) {
    const double q = std::sqrt(-2.0 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  } else if (p <= 1.0 - low) {
    const double q = p - 0.5;
    const double r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
  } else {
    const double q = std::sqrt(-2.0 * std::log(1.0 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  // One Halley step brings the approximation to full double precision.
  const double e = normalCdf(x) - p;
  // u is the CDF error divided by the normal density at x, and the next line is the Halley
  // correction built from it.
  const double u = e * std::sqrt(2.0 * 3.14159265358979323846) * std::exp(x * x / 2.0);
  return x - u / (1.0 + x * u / 2.0);
}

double quantile(const Distribution& d, double u) {
  // A uniform distribution ignores bounds: 2 to 6 at u = 0.25 gives 3.
  if (d.kind == DistributionKind::uniform) return d.a + (d.b - d.a) * u;
  // Truncation: u spread over the probabilities between the bounds.
  auto standard = [&](double bound) {
    // A lognormal bound is turned to its logarithm first, since a and b describe the logarithm.
    const double v = d.kind == DistributionKind::lognormal ? std::log(bound) : bound;
    return normalCdf((v - d.a) / d.b);
  };
  const double pLow = d.low ? standard(*d.low) : 0.0;
  const double pHigh = d.high ? standard(*d.high) : 1.0;
  // The clamp keeps p strictly inside (0, 1) for normalQuantile. Normal mean 10, sd 2, low 10:
  // pLow = 0.5, so u = 0.5 gives p = 0.75 and about 11.35.
  const double p = std::min(std::max(pLow + (pHigh - pLow) * u, 1e-300), 1.0 - 1e-16);
  const double z = d.a + d.b * normalQuantile(p);
  double value = d.kind == DistributionKind::lognormal ? std::exp(z) : z;
  // The final clamp holds the value inside the bounds even if rounding pushed it just outside.
  if (d.low) value = std::max(value, *d.low);
  if (d.high) value = std::min(value, *d.high);
  return value;
}

std::optional<Variation> parseVariation(std::string_view text, std::string& message) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) {
    message = "\"" + std::string(text) + "\": give NAME=uniform:LOW:HIGH, NAME=normal:MEAN:SD[:LOW:HIGH] or "
              "NAME=lognormal:MU:SIGMA[:LOW:HIGH]";
    return std::nullopt;
  }
  Variation v;
  v.name = std::string(text.substr(0, eq));
  const std::vector<std::string_view> parts = fields(text.substr(eq + 1), ':');
  std::vector<double> numbers;
  // Numbers go through parseNumber, so they are rounded to single precision; from the third number
  // on, an empty field stands for an absent bound (NaN), so "normal:1:0.2::2" has only an upper
  // bound.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::optional<float> n = parseNumber(parts[i]);
    if (!n && !(i >= 3 && parts[i].empty())) {
      message = "\"" + std::string(text) + "\": \"" + std::string(parts[i]) + "\" is not a number";
      return std::nullopt;
    }
    numbers.push_back(n ? static_cast<double>(*n) : NAN);
  }
  const std::string_view kind = parts[0];
  Distribution& d = v.distribution;
  // Non-uniform kinds take exactly 2 or 4 numbers, so three numbers, or a bounds pair without the
  // other, is refused.
  const bool bounded = kind != "uniform" && (numbers.size() == 2 || numbers.size() == 4);
  if (kind == "uniform" && numbers.size() == 2 && numbers[0] < numbers[1]) {
    d = {DistributionKind::uniform, numbers[0], numbers[1], std::nullopt, std::nullopt};
  } else if ((kind == "normal" || kind == "lognormal") && bounded && numbers[1] > 0.0) {
    d.kind = kind == "normal" ? DistributionKind::normal : DistributionKind::lognormal;
    d.a = numbers[0];
    d.b = numbers[1];
    if (numbers.size() == 4) {
      if (!std::isnan(numbers[2])) d.low = numbers[2];
      if (!std::isnan(numbers[3])) d.high = numbers[3];
    }
    // A lognormal lower bound must be above 0, since quantile takes its logarithm.
    if ((d.low && d.high && *d.low >= *d.high) || (d.kind == DistributionKind::lognormal && d.low && *d.low <= 0.0)) {
      message = "\"" + std::string(text) + "\": the bounds leave nothing to draw from";
      return std::nullopt;
    }
  } else {
    message = "\"" + std::string(text) + "\": give uniform:LOW:HIGH (LOW < HIGH), normal:MEAN:SD[:LOW:HIGH] or "
              "lognormal:MU:SIGMA[:LOW:HIGH] (SD, SIGMA above 0)";
    return std::nullopt;
  }
  return v;
}

CsvTable sampleSets(const std::vector<Variation>& variations, std::size_t count, std::uint64_t seed,
                    bool latinHypercube) {
  Xoshiro256 g = seeded(seed);
  CsvTable table;
  for (const Variation& v : variations) table.header.push_back(v.name);
  table.rows.assign(count, CsvRow(variations.size()));
  for (std::size_t r = 0; r < count; ++r) table.lines.push_back(static_cast<int>(r) + 2);
  // The columns draw in turn from one generator, so one seed with the same variations in the same
  // order gives the same table, and a variation appended at the end leaves the earlier columns'
  // values as they were.
  for (std::size_t c = 0; c < variations.size(); ++c) {
    std::vector<std::size_t> strata(count);
    std::iota(strata.begin(), strata.end(), 0);
    if (latinHypercube)
      for (std::size_t i = count; i > 1; --i) std::swap(strata[i - 1], strata[nextBelow(g, i)]);
    for (std::size_t r = 0; r < count; ++r) {
      const double point = nextUniform(g);
      // With count 4, stratum 2 and point 0.5, u = 2.5 / 4 = 0.625, inside the stratum [0.5,
      // 0.75).
      const double u = latinHypercube ? (static_cast<double>(strata[r]) + point) / static_cast<double>(count) : point;
      // Written as single-precision text, the same form parseNumber reads back when the table is
      // used as sets.
      table.rows[r][c] = numberText(static_cast<float>(quantile(variations[c].distribution, u)));
    }
  }
  return table;
}

}  // namespace kova::ensemble
