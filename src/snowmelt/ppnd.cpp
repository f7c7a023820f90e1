// Algorithm AS 111: a rational function of q² in the centre, of sqrt(-ln r) in the tails.
#include "snowmelt/ppnd.h"

#include <cmath>

namespace kova::snowmelt {

namespace {

constexpr float split = 0.42F;  // |p - 0.5| up to which the central approximation holds

constexpr float a0 = 2.50662823884F;
constexpr float a1 = -18.61500062529F;
constexpr float a2 = 41.39119773534F;
constexpr float a3 = -25.44106049637F;
constexpr float b1 = -8.47351093090F;
constexpr float b2 = 23.08336743743F;
constexpr float b3 = -21.06224101826F;
constexpr float b4 = 3.13082909833F;

constexpr float c0 = -2.78718931138F;
constexpr float c1 = -2.29796479134F;
constexpr float c2 = 4.85014127135F;
constexpr float c3 = 2.32121276858F;
constexpr float d1 = 3.54388924762F;
constexpr float d2 = 1.63706781897F;

}  // namespace

float ppnd(float p, int& fault) {
  fault = 0;
  const float q = p - 0.5F;
  if (std::fabs(q) <= split) {
    const float r = q * q;
    return q * (((a3 * r + a2) * r + a1) * r + a0) / ((((b4 * r + b3) * r + b2) * r + b1) * r + 1.0F);
  }
  float r = q > 0.0F ? 1.0F - p : p;
  // Also a NaN probability: it has no deviate either.
  if (!(r > 0.0F)) {
    fault = 1;
    return 0.0F;
  }
  r = std::sqrt(-std::log(r));
  const float z = (((c3 * r + c2) * r + c1) * r + c0) / ((d2 * r + d1) * r + 1.0F);
  return q < 0.0F ? -z : z;
}

}  // namespace kova::snowmelt
