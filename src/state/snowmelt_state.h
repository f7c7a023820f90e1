// The snowmelt data of a job: what the snowmelt data file holds (the parsnow group) and the
// melt parameters of the snowpack model (the usbrparam group).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kova::state {

inline constexpr int maxElevZones = 10;
inline constexpr int maxTempGroups = 5;
inline constexpr int maxHypsoRanges = 50;
inline constexpr int maxIsaSnowCover = 50;
inline constexpr int maxSnowSeries = 2000;  // values of a FIT temperature or wind series

// A snowpack table: one row of values per season, one column per exceedance percentile.
struct SnowpackTable {
  std::vector<float> percentiles;
  std::vector<float> data;  // [(season - 1) * percentiles + (k - 1)]
};

// Tables are indexed from 0 ([i - 1] for item i); two-index tables are noted where declared.
struct Parsnow {
  std::string snowRunType;      // up to 6 characters, trailing blanks trimmed
  std::string designStormMode;  // set by no input of this engine, so always blank

  int nUseSnowSeasons = 0;
  std::vector<bool> useSnowmelt;

  int nElevZones = 0;
  std::vector<float> elZone;  // nElevZones + 1 zone boundaries
  std::vector<float> elProp;  // [(j - 1) * nElevZones + (z - 1)]: share of sub-area j in zone z
  std::vector<int> fFlag;     // per sub-area: 1 open or partly forested, 2 forested

  std::string tempLocation;  // 50 characters, blank-padded
  float tempElevation = 0.0F;
  int nTempGroups = 0;
  int nTempSeasons = 0;
  std::vector<std::string> airTempGroupName;  // 50 characters each
  std::vector<float> avAirTemp;               // [(g - 1) * nTempSeasons + (s - 1)]
  int nTempIncrements = 0;
  std::array<float, maxSnowSeries> tempSeries{};  // °C per time increment

  int windDataFlag = 0;
  std::string windLocation;  // 50 characters, blank-padded
  int nWindGroups = 0;
  int nWindSeasons = 0;
  std::string windGroupName;  // 50 characters
  std::vector<float> avWindPd;
  int nWindIncrements = 0;
  std::array<float, maxSnowSeries> windSeries{};  // km/h per time increment

  int nLapseAEPs = 0;
  std::vector<float> lapseAEP, lapseZ, lapseRate;
  std::vector<int> tempGroup;

  int nSnowSeasons = 0;
  SnowpackTable snowpackWC;
  SnowpackTable snowpackElevation;

  int nDesignRuns = 0;
  std::vector<float> initWC;
  std::vector<float> wcDepths;  // cm per elevation zone (FIT)
  float initialDensity = 0.0F;  // %

  int nHypsoRanges = 0;
  std::vector<float> hypElev;
  std::vector<float> hypso;  // rows of the interstation areas of the snow-cover count, none here
  int nIsaSnowCover = 0;
  std::vector<float> fracISAreaSnow;
  std::vector<float> kcVar;  // [(i - 1) * 2 + (k - 1)]: kcVar(k, i)
};

// Parameters of the melt computation.
struct Usbrparam {
  float usbrLapseRate = 0.0F;  // °C per 100 units of elevation
  float meltRateFactor = 0.0F;
  float baseTemperature = 0.0F;  // °C
  float windFactor = 0.0F;
  float interceptFactor = 0.0F;
  float slopeFactor = 0.0F;
  float thresholdDensity = 0.0F;  // %
};

}  // namespace kova::state
