// Reader of the snowmelt data file: sections found by their header lines wherever they
// stand, each read item by item into the parsnow and usbrparam groups.
#include <algorithm>
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/messages.h"
#include "io/format.h"
#include "io/text_input.h"
#include "snowmelt/ppnd.h"
#include "snowmelt/snowmelt.h"

namespace kova::snowmelt {

namespace {

constexpr std::size_t lineLength = 50;  // a header or text line counts this many characters
constexpr std::string_view inFile = " in snowmelt data file ";
// A table larger than this is taken as one that cannot be allocated: no real snowmelt file
// comes near it, and a mistyped count must not take the memory of the machine.
constexpr long long maxTableValues = 1'000'000;

// A failure of the file, with its message complete; readsnowmeltdata reports it.
struct ReadFailure {
  std::string message;
};

struct SnowFile {
  SnowFile(state::Job& j, std::string p) : job(j), path(std::move(p)) {}
  state::Job& job;
  io::InputFile file;
  std::string path;  // trimmed, for the messages
};

// A section's header and the message when no line carries it.
struct Section {
  std::string_view header;
  std::string_view notFound;
};

[[noreturn]] void fail(const SnowFile& s, std::string_view text) {
  throw ReadFailure{std::string(text) + s.path};
}
[[noreturn]] void failAlone(std::string_view text) { throw ReadFailure{std::string(text)}; }
[[noreturn]] void failMaximum(std::string_view text, int max) { throw ReadFailure{std::string(text) + io::formatI(4, max)}; }

// Rewinds and reads on to the section's header line; its data start on the next line.
// Lines are held in memory, so the only failure while searching is the end of the file.
void findSection(SnowFile& s, const Section& section) {
  io::rewind(s.file);
  std::string line;
  while (io::readLine(s.file, line)) {
    line.resize(lineLength, ' ');
    if (line.compare(0, section.header.size(), section.header) == 0) return;
  }
  fail(s, section.notFound);
}

bool ok(io::ReadStatus status) { return status == io::ReadStatus::ok; }

float readValue(SnowFile& s, std::string_view message) {
  float value = 0.0F;
  io::ListRecord record(s.file);
  if (!ok(record.real(value))) fail(s, message);
  return value;
}

// A count of its own line; a negative count is as unreadable as a missing one.
int readCount(SnowFile& s, std::string_view message) {
  int value = 0;
  io::ListRecord record(s.file);
  if (!ok(record.integer(value)) || value < 0) fail(s, message);
  return value;
}

void readValues(SnowFile& s, std::span<float> values, std::string_view message) {
  io::ListRecord record(s.file);
  for (float& v : values)
    if (!ok(record.real(v))) fail(s, message);
}

void readIntegers(SnowFile& s, std::span<int> values, std::string_view message) {
  io::ListRecord record(s.file);
  for (int& v : values)
    if (!ok(record.integer(v))) fail(s, message);
}

// A logical value: T or F, either case, optionally after a point (.TRUE., .false.).
void readFlags(SnowFile& s, std::vector<bool>& flags, std::string_view message) {
  io::ListRecord record(s.file);
  for (std::size_t k = 0; k < flags.size(); ++k) {
    std::string item;
    if (!ok(record.text(item))) fail(s, message);
    if (item.empty()) continue;  // an empty item leaves the flag as it was
    const std::size_t at = item[0] == '.' ? 1 : 0;
    const char c = at < item.size() ? item[at] : ' ';
    if (c == 'T' || c == 't') {
      flags[k] = true;
    } else if (c == 'F' || c == 'f') {
      flags[k] = false;
    } else {
      fail(s, message);
    }
  }
}

// A name: the first 50 characters of its own line, cut at the first "!".
std::string readTextLine(SnowFile& s, std::string_view message) {
  std::string line;
  if (!io::readLine(s.file, line)) fail(s, message);
  line.resize(lineLength, ' ');
  const std::size_t mark = line.find('!');
  if (mark != std::string::npos) std::fill(line.begin() + static_cast<std::ptrdiff_t>(mark), line.end(), ' ');
  return line;
}

// A table of n values, cleared; too large a table fails with the section's message.
template <typename T>
void allocate(std::vector<T>& table, long long n, std::string_view message) {
  if (n > maxTableValues) failAlone(message);
  try {
    table.assign(static_cast<std::size_t>(n), T{});
  } catch (const std::bad_alloc&) {
    failAlone(message);
  }
}

// Row k (from 0) of a table stored row after row, n values to a row.
std::span<float> row(std::vector<float>& table, int k, int n) {
  return std::span<float>(table).subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(n),
                                         static_cast<std::size_t>(n));
}

bool isDesign(const state::Parsnow& p) { return p.snowRunType == "DESIGN"; }
bool isFit(const state::Parsnow& p) { return p.snowRunType == "FIT"; }

void readruntype(SnowFile& s) {
  findSection(s, {">>> TYPE", "Cannot find run type information in snowmelt data file "});
  std::string type;
  {
    io::ListRecord record(s.file);
    if (!ok(record.text(type))) fail(s, "Error reading run type in snowmelt data file ");
  }
  s.job.parsnow.snowRunType = std::string(io::trimRight(type.substr(0, 6)));
}

void readusesnowmelt(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>>USE SNOWMELT", "Cannot find use snowmelt flag in snowmelt data file "});
  p.nUseSnowSeasons = readCount(s, "Error reading number of seasons for use snowmelt flag in snowmelt data file ");
  allocate(p.useSnowmelt, p.nUseSnowSeasons, "Cannot allocate memory for use snowmelt flag array");
  readFlags(s, p.useSnowmelt, "Error reading use snowmelt flag in snowmelt data file ");
}

void readsubareaelevationzones(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  const int subAreas = s.job.kov.nSubAreas;
  findSection(s, {">>> SUB-AREA ELEVATION ZONES", "Cannot find sub-area elevation zone information in snowmelt data file "});
  p.nElevZones = readCount(s, "Error reading number of sub-area elevation zones in snowmelt data file ");
  if (p.nElevZones > state::maxElevZones)
    failMaximum("The specified number of snowmelt subarea elevation zones is greater than the maximum of ",
                state::maxElevZones);
  const int zones = p.nElevZones;
  constexpr std::string_view allocation = "Cannot allocate memory for snowmelt elevation zone arrays";
  allocate(p.elZone, zones + 1LL, allocation);
  allocate(p.elProp, static_cast<long long>(subAreas) * zones, allocation);
  readValues(s, p.elZone, "Error reading sub-area elevation zones in snowmelt data file ");
  for (int j = 1; j <= subAreas; ++j) {
    const std::span<float> shares = row(p.elProp, j - 1, zones);
    readValues(s, shares, "Error reading sub-area elevation zone percentages in snowmelt data file ");
    float sum = 0.0F;
    for (float v : shares) sum += v;
    if (!(sum >= 0.99F && sum <= 1.01F))
      fail(s, "Elevation zone percentages do not add to 1.00 for sub-area " + io::formatI(4, j) + std::string(inFile));
  }
}

// Only flags 1 and 2 have a melt equation; any other is refused here rather than left
// without one in the computation.
void readdegreeforestation(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  constexpr std::string_view message = "Error reading forestation flags in snowmelt data file ";
  findSection(s, {">>> DEGREE FORESTATION", "Cannot find sub-area forestation information in snowmelt data file "});
  allocate(p.fFlag, s.job.kov.nSubAreas, "Cannot allocate memory for forestation arrays");
  readIntegers(s, p.fFlag, message);
  for (int flag : p.fFlag)
    if (flag != 1 && flag != 2) fail(s, message);
}

// A FIT series: its count (at most the fixed length of the series) and its values; the
// places beyond the count stay 0.
int readSeries(SnowFile& s, std::span<float> series, std::string_view countMessage, std::string_view valuesMessage) {
  std::fill(series.begin(), series.end(), 0.0F);
  const int n = readCount(s, countMessage);
  if (n > state::maxSnowSeries)
    fail(s, "More than " + std::to_string(state::maxSnowSeries) + " values in a snowmelt series in snowmelt data file ");
  readValues(s, series.first(static_cast<std::size_t>(n)), valuesMessage);
  return n;
}

void readtemperature(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> TEMPERATURE", "Cannot find temperature information in snowmelt data file "});
  p.tempLocation = readTextLine(s, "Error reading temperature data location in snowmelt data file ");
  p.tempElevation = readValue(s, "Error reading temperature data elevation in snowmelt data file ");
  if (isDesign(p)) {
    p.nTempGroups = readCount(s, "Error reading number of temperature data groups in snowmelt data file ");
    p.nTempSeasons = readCount(s, "Error reading number of temperature data seasons in snowmelt data file ");
    if (p.nTempGroups > state::maxTempGroups)
      failMaximum("The specified number of air temperature groups is greater than the maximum of ",
                  state::maxTempGroups);
    constexpr std::string_view allocation = "Cannot allocate memory for air temperature arrays";
    allocate(p.airTempGroupName, p.nTempGroups, allocation);
    allocate(p.avAirTemp, static_cast<long long>(p.nTempGroups) * p.nTempSeasons, allocation);
    for (int g = 1; g <= p.nTempGroups; ++g) {
      const std::string group = std::to_string(g) + std::string(inFile);
      p.airTempGroupName[static_cast<std::size_t>(g - 1)] =
          readTextLine(s, "Error reading temperature data group name " + group);
      readValues(s, row(p.avAirTemp, g - 1, p.nTempSeasons), "Error reading temperature data for group " + group);
    }
  } else if (isFit(p)) {
    p.nTempIncrements = readSeries(s, p.tempSeries, "Error reading number of temperature increments in snowmelt data file ",
                                   "Error reading temperature data in snowmelt data file ");
  }
}

void readwind(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> WIND", "Cannot find wind information in snowmelt data file "});
  p.windLocation = readTextLine(s, "Error reading wind data location in snowmelt data file ");
  if (isDesign(p)) {
    p.nWindGroups = readCount(s, "Error reading number of wind data groups in snowmelt data file ");
    if (p.nWindGroups != 1) fail(s, "One wind data group required in snowmelt data file ");
    p.nWindSeasons = readCount(s, "Error reading number of wind data seasons in snowmelt data file ");
    allocate(p.avWindPd, p.nWindSeasons, "Cannot allocate memory for wind arrays");
    p.windGroupName = readTextLine(s, "Error reading wind data group name 1 in snowmelt data file ");
    readValues(s, p.avWindPd, "Error reading wind data for group 1 in snowmelt data file ");
  } else if (isFit(p)) {
    p.nWindIncrements = readSeries(s, p.windSeries, "Error reading number of wind increments in snowmelt data file ",
                                   "Error reading wind data in snowmelt data file ");
  }
}

void readusbrparam(SnowFile& s) {
  state::Usbrparam& u = s.job.usbrparam;
  findSection(s, {">>> USBR SNOWMELT PARAM", "Cannot find USBR snowmelt parameters in snowmelt data file "});
  u.usbrLapseRate = readValue(s, "Error reading temperature lapse rate in snowmelt data file ");
  u.meltRateFactor = readValue(s, "Error reading melt rate factor in snowmelt data file ");
  u.baseTemperature = readValue(s, "Error reading base temperature in snowmelt data file ");
  u.windFactor = readValue(s, "Error reading wind factor in snowmelt data file ");
  u.interceptFactor = readValue(s, "Error reading intercept factor in snowmelt data file ");
  u.slopeFactor = readValue(s, "Error reading slope factor in snowmelt data file ");
  u.thresholdDensity = readValue(s, "Error reading threshold snow density in snowmelt data file ");
}

// A probability without a deviate (0, 1 or beyond) gives 0 and the reading goes on; the
// log says so, since the lapse rate of that AEP is then the one of the median.
void readtemplapserate(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> TEMP LAPSE RATE ", "Cannot find temp lapse rate parameters in snowmelt data file "});
  p.nLapseAEPs = readCount(s, "Error reading number of AEPs in temperature lapse rate in snowmelt data file ");
  constexpr std::string_view allocation = "Cannot allocate memory for temperature lapse rate content arrays";
  allocate(p.lapseAEP, p.nLapseAEPs, allocation);
  allocate(p.lapseZ, p.nLapseAEPs, allocation);
  allocate(p.lapseRate, p.nLapseAEPs, allocation);
  allocate(p.tempGroup, p.nLapseAEPs, allocation);
  readValues(s, p.lapseAEP, "Error reading AEPs in temperature lapse rate in snowmelt data file ");
  for (std::size_t i = 0; i < p.lapseAEP.size(); ++i) {
    int fault = 0;
    p.lapseZ[i] = -ppnd(p.lapseAEP[i], fault);
    if (fault != 0)
      messages::warnmess(s.job, "Error calculating standard normal deviate for snowmelt AEP " +
                                  io::formatF(14, 12, static_cast<double>(p.lapseAEP[i])));
  }
  readValues(s, p.lapseRate, "Error reading temperature lapse rate in snowmelt data file ");
  readIntegers(s, p.tempGroup, "Error reading temperature groups in snowmelt data file ");
}

struct SnowpackMessages {
  std::string_view seasons, count, allocation, values;
};

// A snowpack table: seasons, exceedance count, percentiles, then one row per season.
// Returns its season count.
int readSnowpackTable(SnowFile& s, state::SnowpackTable& table, const SnowpackMessages& m) {
  const int seasons = readCount(s, m.seasons);
  const int n = readCount(s, m.count);
  allocate(table.percentiles, n, m.allocation);
  allocate(table.data, static_cast<long long>(seasons) * n, m.allocation);
  readValues(s, table.percentiles, m.values);
  for (int k = 0; k < seasons; ++k) readValues(s, row(table.data, k, n), m.values);
  return seasons;
}

void readsnowpackcontent(SnowFile& s) {
  findSection(s, {">>> SNOWPACK WC", "Cannot find snowpack content information in snowmelt data file "});
  s.job.parsnow.nSnowSeasons =
      readSnowpackTable(s, s.job.parsnow.snowpackWC,
                        {"Error reading number of seasons for snowpack content in snowmelt data file ",
                         "Error reading number of exceedence values for snowpack content in snowmelt data file ",
                         "Cannot allocate memory for snowpack content arrays",
                         "Error reading snowpack content in snowmelt data file "});
}

// Both snowpack tables share one season count: a second count that differs is refused.
void readsnowpackelevation(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> SNOWPACK WC ELEVATION FACTOR", "Cannot find snowpack elevation information in snowmelt data file "});
  const int seasons =
      readSnowpackTable(s, p.snowpackElevation,
                        {"Error reading number of seasons for snowpack elevation in snowmelt data file ",
                         "Error reading number of exceedence values for snowpack elevation in snowmelt data file ",
                         "Cannot allocate memory for snowpack elevation arrays",
                         "Error reading initial snowpack elevation in snowmelt data file "});
  if (seasons != p.nSnowSeasons)
    fail(s, "Number of seasons for snowpack elevation (" + std::to_string(seasons) +
                ") differs from number of seasons for snowpack content (" + std::to_string(p.nSnowSeasons) + ")" +
                std::string(inFile));
}

// FIT: one water content per elevation zone, so the zone count must be that of the zone
// section, whose tables keep their size.
void readinitwc(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  constexpr std::string_view values = "Error reading initial water content in snowmelt data file ";
  findSection(s, {">>> INITAL WATER CONTENT", "Cannot find initial water content in snowmelt data file "});
  if (isDesign(p)) {
    p.nDesignRuns = readCount(s, "Error reading number of runs in snowmelt data file ");
    allocate(p.initWC, p.nDesignRuns, "Cannot allocate memory for initial water content array");
    readValues(s, p.initWC, values);
  } else if (isFit(p)) {
    const int zones = readCount(s, "Error reading number of elevation zones in snowmelt data file ");
    if (zones != p.nElevZones)
      fail(s, "Number of elevation zones for initial water content (" + std::to_string(zones) +
                  ") differs from number of sub-area elevation zones (" + std::to_string(p.nElevZones) + ")" +
                  std::string(inFile));
    allocate(p.wcDepths, zones, "Can't allocate snowmelt array - wcDepths");
    readValues(s, p.wcDepths, values);
  }
}

// The snowpack depth is the water content over the density: a density of 0 or less has
// no pack to speak of and is refused.
void readinitdensity(SnowFile& s) {
  findSection(s, {">>> INITAL SNOWPACK DENSITY", "Cannot find initial density in snowmelt data file "});
  s.job.parsnow.initialDensity = readValue(s, "Error reading initial density in snowmelt data file ");
  if (!(s.job.parsnow.initialDensity > 0.0F)) fail(s, "Initial snowpack density must be above 0 in snowmelt data file ");
}

// No interstation area count of the snow cover is ever set, so a range line holds its
// elevation only and the rest of the line is ignored.
void readhypso(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> HYPSOMETRIC RANGES", "Cannot find hypsometric data in snowmelt data file "});
  p.nHypsoRanges = readCount(s, "Error reading number of hypsometic ranges in snowmelt data file ");
  if (p.nHypsoRanges > state::maxHypsoRanges)
    failMaximum("The specified number of hypsometric ranges is greater than the maximum of ", state::maxHypsoRanges);
  allocate(p.hypElev, p.nHypsoRanges, "Cannot allocate memory for hypsometric arrays");
  p.hypso.clear();
  for (float& elevation : p.hypElev) elevation = readValue(s, "Error reading hypsometic data in snowmelt data file ");
}

void readparametervariation(SnowFile& s) {
  state::Parsnow& p = s.job.parsnow;
  findSection(s, {">>> SNOW COVER PARAMETERS", "Cannot find parameter variability data in snowmelt data file "});
  p.nIsaSnowCover =
      readCount(s, "Error reading number of interstation area for parameter variability in snowmelt data file ");
  if (p.nIsaSnowCover > state::maxIsaSnowCover)
    failMaximum("The specified number of interstation areas for parameter variability is greater than the maximum of ",
                state::maxIsaSnowCover);
  constexpr std::string_view allocation = "Cannot allocate memory for parameter variability arrays";
  allocate(p.fracISAreaSnow, p.nIsaSnowCover, allocation);
  allocate(p.kcVar, 2LL * p.nIsaSnowCover, allocation);
  readValues(s, p.fracISAreaSnow, "Error reading fraction of snow covered area in snowmelt data file ");
  for (int i = 0; i < p.nIsaSnowCover; ++i)
    readValues(s, row(p.kcVar, i, 2), "Error reading kc variability data in snowmelt data file ");
}

// Only a FIT file gives the series and zone water contents the snowpack computation runs on.
void checkRunType(SnowFile& s) {
  const state::Parsnow& p = s.job.parsnow;
  if (isDesign(p))
    fail(s, "No temperature series or initial water contents for a DESIGN run type in snowmelt data file ");
  if (!isFit(p)) fail(s, "Run type must be DESIGN or FIT in snowmelt data file ");
}

void readSections(SnowFile& s) {
  const state::Parsnow& p = s.job.parsnow;
  readruntype(s);
  if (isDesign(p) && p.designStormMode == "MONTECARLO") readusesnowmelt(s);
  readsubareaelevationzones(s);
  readdegreeforestation(s);
  readtemperature(s);
  if (!p.fFlag.empty() && *std::min_element(p.fFlag.begin(), p.fFlag.end()) == 1) {
    s.job.parsnow.windDataFlag = 1;
    readwind(s);
  }
  readusbrparam(s);
  if (isDesign(p)) {
    readtemplapserate(s);
    readsnowpackcontent(s);
    readsnowpackelevation(s);
  }
  readinitwc(s);
  readinitdensity(s);
  if (isDesign(p)) {
    readhypso(s);
    readparametervariation(s);
  }
  checkRunType(s);
}

}  // namespace

void initialisesnowpack(state::Job& job) {
  state::Parsnow& p = job.parsnow;
  const std::string designStormMode = p.designStormMode;
  p = state::Parsnow{};
  p.designStormMode = designStormMode;
  p.tempLocation.assign(lineLength, ' ');
  p.windLocation.assign(lineLength, ' ');
  job.usbrparam = state::Usbrparam{};
  job.snowmeltLoaded = false;
}

void readsnowmelterror(state::Job& job, io::InputFile& file, std::string_view message) {
  messages::warnmess(job, message);
  io::closeInput(file);
  job.genpar.errorFlag = 1;
}

void readsnowmeltdata(state::Job& job) {
  job.genpar.errorFlag = 0;
  SnowFile s(job, std::string(io::trimRight(job.genpar.snowmeltFile)));
  if (!io::openInput(s.file, job.genpar.snowmeltFile)) {
    readsnowmelterror(job, s.file, "Error opening specified snowmelt data file " + s.path);
    return;
  }
  initialisesnowpack(job);
  try {
    readSections(s);
  } catch (const ReadFailure& failure) {
    readsnowmelterror(job, s.file, failure.message);
    return;
  }
  io::closeInput(s.file);
  job.snowmeltLoaded = true;
}

}  // namespace kova::snowmelt
