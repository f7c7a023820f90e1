// The USBR snowmelt equations (inches per day, °F) for one increment of one snowpack, and
// the ripening and release of water that follow from them.
#include "snowmelt/snowpack.h"

#include <algorithm>

namespace kova::snowmelt {

namespace {

constexpr float mmPerInch = 25.4F;
constexpr float mphPerKmh = 0.62137F;
constexpr float hoursPerDay = 24.0F;
constexpr float cmPerMm = 0.1F;

float fahrenheit(float celsius) { return 9.0F * celsius * 0.2F + 32.0F; }

// Melt in inches over a fraction dd of a day, for a temperature excess dT (°F).
float melt(int fFlag, float dT, float rain, float v, float dd, float windFactor) {
  if (fFlag == 1) return (0.029F * dd + 0.007F * rain / mmPerInch + windFactor * 0.0084F * v * dd) * dT + 0.09F * dd;
  return (0.074F * dd + 0.007F * rain / mmPerInch) * dT + 0.05F * dd;
}

// The whole pack goes, with the rain of the increment.
float releaseWholePack(Snowpack& pack, float rain) {
  const float d = pack.E + cmPerMm * rain;
  pack.E = 0.0F;
  return d;
}

}  // namespace

Snowpack freshSnowpack(float wcDepth, float rho0) {
  Snowpack pack;
  pack.E = wcDepth;
  pack.rho0 = rho0;
  pack.W0 = 10.0F * wcDepth;
  pack.ripe = false;
  pack.cumP = 0.0F;
  pack.h = pack.W0 * 100.0F / rho0;
  pack.WC = pack.W0;
  pack.TW = pack.W0;
  return pack;
}

float burec(int fFlag, float t, float p, float wind, float dt, const state::Usbrparam& u, Snowpack& pack) {
  const float dd = dt / hoursPerDay;
  const bool freezing = t <= 0.0F;
  const float snow = freezing ? p : 0.0F;
  const float rain = freezing ? 0.0F : p;
  pack.cumP += p;

  const float v = mphPerKmh * wind;
  const float dT = fahrenheit(t) - fahrenheit(u.baseTemperature);
  const float m = freezing ? 0.0F : melt(fFlag, dT, rain, v, dd, u.windFactor);
  const float pm = mmPerInch * m * u.meltRateFactor;

  if (pm >= 10.0F * pack.E) return releaseWholePack(pack, rain);

  const float cInt = 147.4F * u.interceptFactor;
  const float cS = 0.474F * u.slopeFactor;
  const float rhoTh = u.thresholdDensity;
  const float k = cS * rhoTh + pack.rho0;
  const float x = pm * cInt / k;
  pack.h = pack.h - pm * 100.0F / pack.rho0 + snow;
  pack.WC = pack.WC + snow - pm;
  pack.TW = pack.TW + p;
  // No ice left: the ratios below have no meaning, and the pack is gone.
  if (pack.WC <= 0.0F) return releaseWholePack(pack, rain);
  const float m1 = std::min(100.0F * pack.TW / pack.WC, cInt * rhoTh / k);
  const float m2 = std::max(cInt - cS * m1, cInt * pack.rho0 / k);
  const float c = m2 * pack.h * 0.01F;
  if (c <= 0.0F) return releaseWholePack(pack, rain);
  const float rho = std::min(100.0F * pack.TW / c, rhoTh);

  float w = pack.W0;
  if (!pack.ripe && rho >= rhoTh) {
    pack.ripe = true;
    pack.rd = c - x;
    w = pack.cumP + pack.W0;
  } else if (pack.ripe) {
    pack.rd = pack.rd - x;
    w = p + pack.cap;
  } else {
    pack.rd = 0.0F;
  }
  pack.cap = rhoTh * pack.rd * 0.01F;
  const float d = pack.ripe ? std::max(w - pack.cap, 0.0F) : 0.0F;
  pack.E = cmPerMm * (pack.ripe ? w : pack.TW);
  return cmPerMm * d;
}

}  // namespace kova::snowmelt
