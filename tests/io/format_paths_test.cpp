// The integer way of writing Fw.d against the general way on the exact decimal expansion:
// both must give the same text wherever the integer way applies, over every rounding tie
// of the usual fields and a few million other values.
#include "io/format_paths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "io/format.h"

namespace kova::io {
namespace {

struct Tally {
  long long compared = 0;
  long long general = 0;  // values the integer way left to the general one
};

// Compares both ways on one value; the first difference fails with the value in full.
void compareBoth(int w, int d, double v, int scale, Tally& tally) {
  const std::optional<std::string> fast = formatFInteger(w, d, v, scale);
  if (!fast) {
    ++tally.general;
    return;
  }
  ++tally.compared;
  const std::string want = formatFGeneral(w, d, v, scale);
  if (*fast != want)
    FAIL() << "F" << w << "." << d << " scale " << scale << " of " << std::hexfloat << v << ": integer way '"
           << *fast << "', general way '" << want << "'";
}

// Hand-worked ties and fields: half away from zero, the sign of a value rounded to zero,
// the optional zero, and asterisks.
TEST(FormatPaths, HandWorkedTiesAndFields) {
  struct Case {
    int w, d;
    double v;
    const char* want;
  };
  const Case cases[] = {
      {6, 2, 0.125, "  0.13"},  {6, 2, -0.125, " -0.13"}, {4, 0, 2.5, "  3."},    {4, 0, -0.5, " -1."},
      {5, 1, 0.25, "  0.3"},    {5, 2, 0.004, " 0.00"},   {5, 2, -0.004, "-0.00"}, {4, 2, 0.375, "0.38"},
      {3, 2, 0.375, ".38"},     {2, 2, 0.375, "**"},     {8, 3, 1234.0625, "1234.063"}, {7, 3, 1234.0625, "*******"},
      {10, 2, 2.675, "      2.67"},  // the double nearest 2.675 lies just below it
      {10, 2, 99.995, "    100.00"},  // and that nearest 99.995 just above it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatF(c.w, c.d, c.v), c.want) << c.v;
    const std::optional<std::string> fast = formatFInteger(c.w, c.d, c.v, 0);
    ASSERT_TRUE(fast.has_value()) << c.v;
    EXPECT_EQ(*fast, c.want) << c.v;
  }
}

// Every tie of Fw.d for d = 0 to 4 below 2^12 (an odd multiple of 2^-(d+1): the only
// binary fractions that end in a 5 just past the d-th decimal), with the floats either side
// of it, both signs, and fields wide and narrow.
TEST(FormatPaths, EveryTieAndItsNeighboursAgree) {
  Tally tally;
  for (int d = 0; d <= 4; ++d) {
    const double unit = std::ldexp(1.0, -(d + 1));
    const long long ties = 1LL << (12 + d + 1);
    for (long long n = 1; n < ties; n += 2) {
      const auto tie = static_cast<float>(static_cast<double>(n) * unit);
      const float values[] = {tie, std::nextafter(tie, 0.0F), std::nextafter(tie, 1.0E9F)};
      for (float f : values) {
        for (double v : {static_cast<double>(f), -static_cast<double>(f)}) {
          compareBoth(12, d, v, 0, tally);
          compareBoth(d + 2, d, v, 0, tally);
        }
      }
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_EQ(tally.general, 0);
  EXPECT_GT(tally.compared, 1'000'000);
}

// Random floats over the magnitudes a report prints and beyond, random doubles, scale
// factors, and every field width from too narrow to wide.
TEST(FormatPaths, MillionsOfValuesAgree) {
  std::mt19937_64 random(20261213);
  std::uniform_int_distribution<int> decimals(0, 6);
  std::uniform_int_distribution<int> widths(1, 16);
  std::uniform_int_distribution<int> scales(-2, 3);
  std::uniform_real_distribution<double> exponent(-12.0, 12.0);
  Tally tally;
  for (int i = 0; i < 2'000'000; ++i) {
    const int d = decimals(random);
    const int w = widths(random);
    double v = 0.0;
    switch (i % 8) {
      case 0:
      case 1: v = static_cast<float>(std::pow(10.0, exponent(random))); break;  // a float
      case 2:
      case 3: v = std::pow(10.0, exponent(random)); break;  // a double
      case 7: v = std::bit_cast<double>(random()); break;   // any bit pattern at all
      default: v = static_cast<double>(static_cast<long long>(random() % 2'000'000)) / 1000.0; break;
    }
    if (i % 3 == 0) v = -v;
    compareBoth(w, d, v, i % 5 == 0 ? scales(random) : 0, tally);
    if (HasFatalFailure()) return;
  }
  // Doubles of 53 significant bits at four decimals and more pass 64 bits and go the
  // general way; the floats a report prints never do.
  EXPECT_GT(tally.compared, 1'000'000);
}

}  // namespace
}  // namespace kova::io
