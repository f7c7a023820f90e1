// The engine's one near-zero threshold: a real whose magnitude is at or below it is taken
// as zero (a divisor, a volume, a drawdown), and two values closer than it as equal.
#pragma once

namespace kova::numerics {

inline constexpr float nearZero = 1.0E-30F;
// The same threshold where the comparison is made in double precision.
inline constexpr double nearZeroDouble = 1.0E-30;

}  // namespace kova::numerics
