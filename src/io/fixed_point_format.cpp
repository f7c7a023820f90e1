// Fw.d by integer arithmetic. A finite double is m x 2^e with m an odd integer; scaled by
// 10^k it is (m x 10^k) x 2^e, whose rounding to an integer needs only a shift and the
// bits shifted out (half away from zero: at least half of the last unit rounds up). The
// values where the product or the shift would pass 64 bits go the general way.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "io/format_paths.h"

namespace kova::io {

namespace {

constexpr int kMaxScaledDigits = 19;  // 10^19 is the largest power of ten in 64 bits
constexpr int kMaxDecimals = 40;      // room for the digits, the sign and the point below

constexpr std::uint64_t powerOfTen(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

// round(|v| x 10^k), or nothing when it cannot be done exactly in 64 bits.
std::optional<std::uint64_t> scaledUnits(double v, int k) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0 && m == 0) return 0;  // zero of either sign
  if (biased == 0) return std::nullopt;  // subnormal: the general way
  m |= std::uint64_t{1} << 52;
  int e = biased - 1075;
  const int tz = std::countr_zero(m);
  m >>= tz;
  e += tz;
  const std::uint64_t p = powerOfTen(k);
  if (m > std::numeric_limits<std::uint64_t>::max() / p) return std::nullopt;
  const std::uint64_t q = m * p;
  if (e >= 0) {
    if (e >= 64 || q > (std::numeric_limits<std::uint64_t>::max() >> e)) return std::nullopt;
    return q << e;
  }
  const int s = -e;
  if (s >= 64) return std::nullopt;
  const std::uint64_t units = q >> s;
  const std::uint64_t dropped = q & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t half = std::uint64_t{1} << (s - 1);
  return units + (dropped >= half ? 1 : 0);
}

}  // namespace

std::optional<std::string> formatFInteger(int w, int d, double v, int scale) {
  const int k = d + scale;
  if (w <= 0 || d < 0 || d > kMaxDecimals || k < 0 || k > kMaxScaledDigits || !std::isfinite(v)) return std::nullopt;
  const std::optional<std::uint64_t> units = scaledUnits(v, k);
  if (!units) return std::nullopt;

  // The units' digits, zero-padded to at least one digit before the point.
  char digits[kMaxDecimals + 24];
  char* end = std::to_chars(digits, digits + sizeof digits, *units).ptr;
  auto count = static_cast<int>(end - digits);
  if (count < d + 1) {
    const int pad = d + 1 - count;
    std::memmove(digits + pad, digits, static_cast<std::size_t>(count));
    std::memset(digits, '0', static_cast<std::size_t>(pad));
    count = d + 1;
  }
  const int intDigits = count - d;

  // The sign bit decides, as on the general way; a lone zero before the point gives way
  // when the field is full.
  const bool negative = std::signbit(v);
  const bool loneZero = intDigits == 1 && digits[0] == '0';
  int length = (negative ? 1 : 0) + count + 1;
  const bool dropZero = loneZero && length > w;
  if (dropZero) --length;
  if (length > w) return std::string(static_cast<std::size_t>(w), '*');

  std::string field(static_cast<std::size_t>(w), ' ');
  char* out = field.data() + (w - length);
  if (negative) *out++ = '-';
  if (!dropZero) out = std::copy(digits, digits + intDigits, out);
  *out++ = '.';
  std::copy(digits + intDigits, digits + count, out);
  return field;
}

}  // namespace kova::io
