// Tests of the snowpack model: burec over a storm worked by hand for each forestation flag,
// the guards of a pack that melts away, and compsnow on two sub-areas in two zones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "snowmelt/snowmelt.h"
#include "snowmelt/snowpack.h"
#include "state/job.h"

namespace kova::snowmelt {
namespace {

// Cint = 147.4, Cs = 0.474, K = Cs x 40 + 30 = 48.96; a pack of 5 cm at 30 %: W0 = 50 mm,
// h = 166.667 mm.
state::Usbrparam handParameters() {
  state::Usbrparam u;
  u.meltRateFactor = 1.0F;
  u.baseTemperature = 0.0F;
  u.windFactor = 1.0F;
  u.interceptFactor = 1.0F;
  u.slopeFactor = 1.0F;
  u.thresholdDensity = 40.0F;
  return u;
}

struct Increment {
  float t, p, wind;
  float released, held;  // D and E after the increment, cm
};

void expectIncrements(int flag, float dt, const std::vector<Increment>& increments) {
  const state::Usbrparam u = handParameters();
  Snowpack pack = freshSnowpack(5.0F, 30.0F);
  int k = 0;
  for (const Increment& inc : increments) {
    ++k;
    const float d = burec(flag, inc.t, inc.p, inc.wind, dt, u, pack);
    EXPECT_NEAR(d, inc.released, 2e-5F * std::max(1.0F, inc.released)) << "increment " << k;
    EXPECT_NEAR(pack.E, inc.held, 2e-5F * std::max(1.0F, inc.held)) << "increment " << k;
  }
}

// Flag 1 over 6-hour increments (dd = 0.25):
// 1. -5 °C, 10 mm of snow: no melt; h = 176.667, WC = TW = 60; m1 = min(100, 120.425),
//    m2 = max(147.4 - 47.4, 90.319) = 100, c = 176.667, density 33.96 < 40: unripe, E = 6.
// 2. 1 °C, dry, wind 10 km/h (v = 6.2137 mph, dT = 1.8 °F): M = (0.00725 + 0.0084 x 6.2137
//    x 0.25) x 1.8 + 0.0225 = 0.059038 in, pm = 1.49956 mm; h = 171.668, WC = 58.500;
//    m1 = 102.563, m2 = 98.785, c = 169.582, density 35.38: still unripe, holds all.
// 3. 3 °C, 8 mm of rain: M = 0.14402 in, pm = 3.65808, x = 11.0131; h = 159.475, TW = 68;
//    m1 = 120.425, m2 = 90.319, c = 144.035, density 47.2 -> 40: ripens. rd = c - x =
//    133.022, w = cumP + W0 = 68, cap = 53.209: D = 0.1 x (68 - 53.209) = 1.47912, E = 6.8.
// 4. 4 °C, 2 mm: x = 13.2002, rd = 119.822, w = 2 + 53.209, cap = 47.929: D = 0.72801,
//    E = 5.52088.
// 5. 40 °C, 3 mm, wind 20: pm = 63.07 >= 10 E: the whole pack goes, D = 5.52088 + 0.3.
// 6. 5 °C, 4 mm: the pack is used up and passes the rain, D = 0.4.
TEST(Burec, OpenPackOverAStorm) {
  expectIncrements(1, 6.0F,
                   {{-5.0F, 10.0F, 10.0F, 0.0F, 6.0F},
                    {1.0F, 0.0F, 10.0F, 0.0F, 6.0F},
                    {3.0F, 8.0F, 10.0F, 1.479115F, 6.8F},
                    {4.0F, 2.0F, 10.0F, 0.728007F, 5.520885F},
                    {40.0F, 3.0F, 20.0F, 5.820885F, 0.0F},
                    {5.0F, 4.0F, 10.0F, 0.4F, 0.0F}});
}

// Flag 2, no wind term: M = (0.074 dd + 0.007 rain / 25.4) dT + 0.05 dd.
// 2. 1 °C: M = 0.0185 x 1.8 + 0.0125 = 0.0458 in, pm = 1.16332; c = 171.170, density 35.05.
// 3. 3 °C, 8 mm: pm = 3.15736, c = 146.555 -> ripens: rd = 137.049, cap = 54.8197,
//    D = 0.1 x (68 - 54.8197) = 1.31803.
// 4. 4 °C, 2 mm: rd = 125.604, cap = 50.2417, w = 56.8197: D = 0.657805.
// 5. 20 °C, 30 mm: rd = 50.959, cap = 20.3837, w = 80.2417: D = 5.98580, E = 8.02417.
// 6. 25 °C, dry: pm = 21.463 < 80.24, but h = 66.946 - 71.543 < 0 makes the compacted depth
//    negative: the whole pack goes, D = E = 8.02417.
// 7. 5 °C, 4 mm: rain passes through.
TEST(Burec, ForestedPackOverAStormIgnoresTheWind) {
  const std::vector<Increment> storm = {{-5.0F, 10.0F, 10.0F, 0.0F, 6.0F},
                                        {1.0F, 0.0F, 10.0F, 0.0F, 6.0F},
                                        {3.0F, 8.0F, 10.0F, 1.318025F, 6.8F},
                                        {4.0F, 2.0F, 10.0F, 0.657805F, 5.681975F},
                                        {20.0F, 30.0F, 10.0F, 5.985801F, 8.024170F},
                                        {25.0F, 0.0F, 10.0F, 8.024170F, 0.0F},
                                        {5.0F, 4.0F, 10.0F, 0.4F, 0.0F}};
  expectIncrements(2, 6.0F, storm);
  std::vector<Increment> calm = storm;
  for (Increment& inc : calm) inc.wind = 0.0F;
  expectIncrements(2, 6.0F, calm);
}

// Daily increments melt the open pack's ice away while it is ripe: WC = 24.218 + 0 - 24.937
// < 0, so the whole pack goes with the rain, D = 6.074275 + 0.5, and no ratio divides by it.
TEST(Burec, IceMeltedAwayReleasesTheWholePack) {
  expectIncrements(1, 24.0F,
                   {{-5.0F, 10.0F, 10.0F, 0.0F, 6.0F},
                    {2.0F, 0.0F, 10.0F, 1.925725F, 6.0F},
                    {6.0F, 20.0F, 10.0F, 5.139648F, 6.074275F},
                    {6.0F, 5.0F, 10.0F, 6.574275F, 0.0F},
                    {10.0F, 5.0F, 10.0F, 0.5F, 0.0F}});
}

// A pack of no water passes rain through and loses snowfall.
TEST(Burec, EmptyPackPassesRainAndLosesSnow) {
  const state::Usbrparam u = handParameters();
  Snowpack pack = freshSnowpack(0.0F, 30.0F);
  EXPECT_FLOAT_EQ(burec(1, 3.0F, 7.0F, 10.0F, 6.0F, u, pack), 0.7F);
  EXPECT_EQ(burec(1, -1.0F, 7.0F, 10.0F, 6.0F, u, pack), 0.0F);
  EXPECT_FLOAT_EQ(burec(2, 0.5F, 2.0F, 0.0F, 6.0F, u, pack), 0.2F);
}

// Storm tables over vectors, as the layout would carve them.
struct StormTables {
  std::vector<float> pluvio, totals, depths;
  void attach(state::Job& job, std::size_t rows, std::size_t pluvios) {
    job.stormTables.pluvio = {pluvio, rows};
    job.stormTables.burstTotal = {totals, 1};
    job.stormTables.subAreaRain = {depths, 1};
    job.kov.nPluvios = static_cast<int>(pluvios);
    job.kov.nSubAreas = static_cast<int>(pluvios);
    job.burst1Finish = static_cast<int>(rows);
  }
};

std::vector<float> column(const state::Job& job, std::size_t j) {
  std::vector<float> values;
  for (std::size_t t = 1; t <= job.stormTables.pluvio.rows; ++t) values.push_back(job.stormTables.pluvio(t, j));
  return values;
}

void expectSeries(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t t = 0; t < want.size(); ++t) EXPECT_NEAR(got[t], want[t], 2e-5F * std::max(1.0F, want[t])) << t + 1;
}

// Sub-area A (flag 1) lies 0.6 in zone 1 (1000-1500) and 0.4 in zone 2 (1500-2000), B
// (flag 2) 0.25 and 0.75; the station is at 1200 with a lapse rate of 0.6 per 100, so the
// zones are 0.3 and 3.3 °C colder than the station. The pluviograph totals 12 and 5 mm are
// scaled to 24 and 10 mm. The series has 4 values and the burst 5 increments: the fifth gets
// no water. Zone outputs (D in cm): A zone 1: 0, 0.387857, 1.779810, 0.728625; A zone 2:
// 0, 0, 0.602381, 0.501107; B zone 1: 0, 0, 0.890407, 1.150799; B zone 2 stays unripe.
TEST(Compsnow, TwoSubAreasInTwoZonesWithALapseRate) {
  auto job = std::make_unique<state::Job>();
  StormTables tables{{2, 4, 4, 0, 2, 1, 1, 1, 1, 1}, {12, 5}, {24, 10}};
  tables.attach(*job, 5, 2);
  state::Parsnow& p = job->parsnow;
  p.nElevZones = 2;
  p.elZone = {1000.0F, 1500.0F, 2000.0F};
  p.elProp = {0.6F, 0.4F, 0.25F, 0.75F};
  p.fFlag = {1, 2};
  p.tempElevation = 1200.0F;
  p.nTempIncrements = 4;
  p.tempSeries[0] = -2.0F;
  p.tempSeries[1] = 1.0F;
  p.tempSeries[2] = 6.0F;
  p.tempSeries[3] = 9.0F;
  p.windSeries[0] = 10.0F;
  p.windSeries[1] = 20.0F;
  p.windSeries[2] = 15.0F;
  p.windSeries[3] = 5.0F;
  p.wcDepths = {5.0F, 8.0F};
  p.initialDensity = 30.0F;
  job->usbrparam = handParameters();
  job->usbrparam.usbrLapseRate = 0.6F;
  job->kov.timeInc = 6.0F;

  compsnow(*job);
  expectSeries(column(*job, 1), {0.0F, 2.327140F, 13.088390F, 6.376178F, 0.0F});
  expectSeries(column(*job, 2), {0.0F, 0.0F, 2.226016F, 2.876998F, 0.0F});
  EXPECT_NEAR(tables.totals[0], 21.79170F, 2e-4F);
  EXPECT_NEAR(tables.totals[1], 5.103014F, 1e-4F);
  // The loss models give sub-area j the rainfall BD x PL / PT: exactly the outflow.
  EXPECT_EQ(tables.depths, tables.totals);
}

// With no pack anywhere each zone passes the rain of the increments above 0 °C and loses the
// snow; a pluviograph without rain in the burst gives none, whatever its depth.
TEST(Compsnow, NoPackPassesRainAndAZeroPatternGivesNoRain) {
  auto job = std::make_unique<state::Job>();
  StormTables tables{{3, 1, 0, 0, 0, 0}, {4, 0}, {8, 5}};
  tables.attach(*job, 3, 2);
  state::Parsnow& p = job->parsnow;
  p.nElevZones = 2;
  p.elZone = {0.0F, 100.0F, 200.0F};
  p.elProp = {0.5F, 0.5F, 0.0F, 1.0F};
  p.fFlag = {1, 1};
  p.tempElevation = 50.0F;
  p.nTempIncrements = 3;
  p.tempSeries = {};
  p.tempSeries[0] = 0.5F;  // zone 2 is 1 °C colder: snow there
  p.tempSeries[1] = 2.0F;
  p.wcDepths = {0.0F, 0.0F};
  p.initialDensity = 30.0F;
  job->usbrparam = handParameters();
  job->usbrparam.usbrLapseRate = 1.0F;
  job->kov.timeInc = 1.0F;

  compsnow(*job);
  expectSeries(column(*job, 1), {3.0F, 2.0F, 0.0F});  // 6 mm: half of it as snow on zone 2
  expectSeries(column(*job, 2), {0.0F, 0.0F, 0.0F});
  EXPECT_FLOAT_EQ(tables.depths[0], 5.0F);
  EXPECT_EQ(tables.depths[1], 0.0F);
}

}  // namespace
}  // namespace kova::snowmelt
