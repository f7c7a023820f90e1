// Sets drawn from distributions when no sets file is given: a portable generator
// (splitmix64 seeding xoshiro256**) and inverse-CDF distributions, so that one seed gives
// the same sets on every platform; plain random sampling or a Latin hypercube, which puts
// exactly one sample in each of N equal-probability strata of every parameter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ensemble/csv.h"

namespace kova::ensemble {

struct Xoshiro256 {
  std::array<std::uint64_t, 4> s{};
};

Xoshiro256 seeded(std::uint64_t seed);
std::uint64_t nextBits(Xoshiro256& g);
// Uniform in [0, 1), 53 random bits.
double nextUniform(Xoshiro256& g);
// Uniform integer in [0, n), without modulo bias; n > 0.
std::uint64_t nextBelow(Xoshiro256& g, std::uint64_t n);

// The standard normal's quantile and distribution function.
double normalQuantile(double p);
double normalCdf(double x);

enum class DistributionKind { uniform, normal, lognormal };

// uniform:low:high, normal:mean:sd[:low:high], lognormal:mu:sigma[:low:high] (mu and sigma of
// the value's natural logarithm); the optional bounds truncate the distribution.
struct Distribution {
  DistributionKind kind = DistributionKind::uniform;
  double a = 0.0, b = 1.0;
  std::optional<double> low, high;
};

// "NAME=DIST" of a --vary option; nothing, with the reason, when it does not parse.
struct Variation {
  std::string name;
  Distribution distribution;
};
std::optional<Variation> parseVariation(std::string_view text, std::string& message);

// The value at cumulative probability u in (0, 1).
double quantile(const Distribution& d, double u);

// `count` sets of the variations as a table (a column per variation, in order); values
// written as single-precision numbers. Latin hypercube: for each variation a random
// permutation of the strata, a uniform point within each.
CsvTable sampleSets(const std::vector<Variation>& variations, std::size_t count, std::uint64_t seed, bool latinHypercube);

}  // namespace kova::ensemble
