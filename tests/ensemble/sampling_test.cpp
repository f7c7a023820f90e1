// Sampling: the generator and the normal quantile against an independent calculation
// (Python's integers and statistics.NormalDist), reproducible sets, and a Latin hypercube
// with exactly one sample in each stratum of each parameter.
#include "ensemble/sampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace kova::ensemble {
namespace {

TEST(Sampling, TheGeneratorAndTheQuantileMatchAnIndependentCalculation) {
  // The three outputs of seed 42 and the quantiles are checked against fixed values. The far tail
  // at 1e-10 gets a looser tolerance, and the median must be exactly 0.
  Xoshiro256 g = seeded(42);
  EXPECT_EQ(nextBits(g), 0x15780b2e0c2ec716ULL);
  EXPECT_EQ(nextBits(g), 0x6104d9866d113a7eULL);
  EXPECT_EQ(nextBits(g), 0xae17533239e499a1ULL);
  EXPECT_NEAR(normalQuantile(0.975), 1.9599639845400536, 1e-13);
  EXPECT_NEAR(normalQuantile(0.3), -0.5244005127080407, 1e-13);
  EXPECT_NEAR(normalQuantile(1e-10), -6.361340902404056, 1e-11);
  EXPECT_NEAR(normalQuantile(0.5), 0.0, 1e-15);
}

TEST(Sampling, TheSameSeedGivesTheSameSets) {
  std::string message;
  const auto kc = parseVariation("kc=uniform:2:5", message);
  ASSERT_TRUE(kc) << message;
  // The last argument picks a Latin hypercube. Here it is off, and the same generator gives plain
  // draws.
  const CsvTable sets = sampleSets({*kc}, 3, 42, false);
  EXPECT_EQ(sets.header, CsvRow{"kc"});
  // 2 + 3u for the first three draws of seed 42, as single-precision numbers.
  EXPECT_EQ(sets.rows, (std::vector<CsvRow>{{"2.2515888"}, {"3.1369407"}, {"4.04013"}}));
  // Latin hypercube sets repeat for one seed too, and seed 43 gives different plain sets.
  EXPECT_EQ(sampleSets({*kc}, 3, 42, true).rows, sampleSets({*kc}, 3, 42, true).rows);
  EXPECT_NE(sampleSets({*kc}, 3, 43, false).rows, sets.rows);
}

TEST(Sampling, ALatinHypercubePutsOneSampleInEachStratumOfEachParameter) {
  std::string message;
  std::vector<Variation> variations;
  for (const char* text : {"kc=uniform:0.5:3", "il.1.1=normal:25:8", "loss.1.1=lognormal:0.5:0.4:0.2:6"}) {
    auto v = parseVariation(text, message);
    ASSERT_TRUE(v) << message;
    variations.push_back(*v);
  }
  constexpr std::size_t n = 40;
  const CsvTable sets = sampleSets(variations, n, 7, true);
  ASSERT_EQ(sets.rows.size(), n);
  // The stratum of a value: its probability under the distribution, times n.
  auto probability = [](const Distribution& d, double v) {
    if (d.kind == DistributionKind::uniform) return (v - d.a) / (d.b - d.a);
    const double z = (d.kind == DistributionKind::lognormal ? std::log(v) : v);
    const double p = normalCdf((z - d.a) / d.b);
    const double lo = d.low ? normalCdf((std::log(*d.low) - d.a) / d.b) : 0.0;
    const double hi = d.high ? normalCdf((std::log(*d.high) - d.a) / d.b) : 1.0;
    return (p - lo) / (hi - lo);
  };
  // Forty distinct strata that run from 0 to 39 can only be each stratum once, which is the Latin
  // hypercube's promise for every column.
  for (std::size_t c = 0; c < variations.size(); ++c) {
    std::set<long> strata;
    for (const CsvRow& row : sets.rows)
      strata.insert(static_cast<long>(std::floor(probability(variations[c].distribution, std::stod(row[c])) * n)));
    EXPECT_EQ(strata.size(), n) << sets.header[c];
    EXPECT_EQ(*strata.begin(), 0) << sets.header[c];
    EXPECT_EQ(*strata.rbegin(), static_cast<long>(n) - 1) << sets.header[c];
  }
}

TEST(Sampling, DistributionsThatCannotBeDrawnAreRefused) {
  // This covers a missing distribution, low not below high, a missing or zero spread, an unknown
  // kind, a non-number, a negative bound for a lognormal, and bounds in reverse order. Each
  // message must quote the text given.
  for (const char* text : {"kc", "kc=uniform:3:2", "kc=uniform:1", "kc=normal:1:0", "kc=gamma:1:2",
                           "kc=normal:1:x", "kc=lognormal:0:1:-1:", "kc=normal:1:1:5:2"}) {
    std::string message;
    EXPECT_FALSE(parseVariation(text, message)) << text;
    EXPECT_NE(message.find(text), std::string::npos) << message;
  }
  std::string message;
  // An empty last field leaves the upper bound open while the lower bound of 0 is kept.
  const auto open = parseVariation("il.1.1=normal:25:8:0:", message);
  ASSERT_TRUE(open) << message;
  EXPECT_EQ(open->distribution.low, 0.0);
  EXPECT_FALSE(open->distribution.high);
}

}  // namespace
}  // namespace kova::ensemble
