// The snowpack model over a storm: every sub-area's rainfall becomes the water leaving the
// snowpacks of its elevation zones, written back into the storm tables.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "snowmelt/snowmelt.h"
#include "snowmelt/snowpack.h"

namespace kova::snowmelt {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Pluviograph increments as depths on their sub-areas. A pluviograph without rain in the
// burst has no pattern to scale: its increments are 0.
void scaleToDepths(state::Job& job, int pluvios) {
  state::StormTables& s = job.stormTables;
  for (int j = 1; j <= pluvios; ++j) {
    const float total = s.burstTotal(1, ix(j));
    const float depth = s.subAreaRain(1, ix(j));
    for (std::size_t i = 1; i <= s.pluvio.rows; ++i)
      s.pluvio(i, ix(j)) = total == 0.0F ? 0.0F : depth * s.pluvio(i, ix(j)) / total;
  }
}

// Temperature offset of zone z from the station: its mid-elevation above the station,
// by the lapse rate per 100 units of elevation.
float lapseOffset(const state::Job& job, int z) {
  const state::Parsnow& p = job.parsnow;
  const float middle = (p.elZone[ix(z - 1)] + p.elZone[ix(z)]) * 0.5F;
  return (middle - p.tempElevation) * job.usbrparam.usbrLapseRate * 0.01F;
}

// The water leaving sub-area j's snowpacks in each of the first `incs` increments (mm).
void subAreaOutflow(const state::Job& job, int j, std::vector<float>& outflow, int incs) {
  const state::Parsnow& p = job.parsnow;
  const state::StormTables& s = job.stormTables;
  std::fill(outflow.begin(), outflow.end(), 0.0F);
  const int zones = p.nElevZones;
  for (int z = 1; z <= zones; ++z) {
    const float offset = lapseOffset(job, z);
    const float share = p.elProp[ix(j - 1) * ix(zones) + ix(z - 1)];
    Snowpack pack = freshSnowpack(p.wcDepths[ix(z - 1)], p.initialDensity);
    for (int t = 1; t <= incs; ++t) {
      const float d = burec(p.fFlag[ix(j - 1)], p.tempSeries[ix(t - 1)] - offset, s.pluvio(ix(t), ix(j)),
                            p.windSeries[ix(t - 1)], job.kov.timeInc, job.usbrparam, pack);
      outflow[ix(t - 1)] += 10.0F * d * share;
    }
  }
}

}  // namespace

// Only the increments of the burst are ever used, and each one depends on those before it
// alone, so the packs are run no further than the burst even when the series is longer.
void compsnow(state::Job& job) {
  const state::Kov& k = job.kov;
  state::StormTables& s = job.stormTables;
  const int pluvios = std::min({k.nPluvios, static_cast<int>(s.pluvio.cols()), static_cast<int>(s.burstTotal.cols()),
                                static_cast<int>(s.subAreaRain.cols())});
  const int burst = std::min(job.burst1Finish, static_cast<int>(s.pluvio.rows));
  const int subAreas = std::min({k.nSubAreas, pluvios, static_cast<int>(job.parsnow.fFlag.size())});
  const int incs = std::min(job.parsnow.nTempIncrements, burst);
  scaleToDepths(job, pluvios);

  std::vector<float> outflow(ix(std::max(burst, 0)), 0.0F);
  for (int j = 1; j <= subAreas; ++j) {
    subAreaOutflow(job, j, outflow, incs);
    float total = 0.0F;
    for (int t = 1; t <= burst; ++t) {
      s.pluvio(ix(t), ix(j)) = outflow[ix(t - 1)];
      total += outflow[ix(t - 1)];
    }
    s.burstTotal(1, ix(j)) = total;
  }
  for (int j = 1; j <= pluvios; ++j) s.subAreaRain(1, ix(j)) = s.burstTotal(1, ix(j));
}

}  // namespace kova::snowmelt
