// The snowmelt blocks of the data echo: the zone tables (shares, initial water contents and
// densities by sub-area and elevation zone), the forestation flags and the climate series.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "io/format.h"
#include "snowmelt/snowmelt.h"
#include "snowmelt/snowmelt_labels.h"

namespace kova::snowmelt {

namespace {

constexpr int flagsPerBlock = 20;      // sub-areas in one block of the forestation table
constexpr int incrementsPerBlock = 10;  // time increments in one block of a climate series
constexpr std::size_t seriesLineLength = 75;
constexpr std::string_view zoneTitleEnd = "Given Elevation Zone";

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

void emptyLine(state::Job& job) { messages::printLine(job, ""); }

// A zone boundary as the nearest whole number; one far beyond the field prints as asterisks.
long long wholeElevation(float v) { return std::llround(std::clamp(static_cast<double>(v), -1.0e9, 1.0e9)); }

// A table of sub-areas by elevation zones: a cell only where the sub-area has a share of
// the zone. The rows are padded to their full width.
void zoneTable(state::Job& job, std::string_view title, const std::function<std::string(int, int)>& cell) {
  const state::Parsnow& p = job.parsnow;
  const int zones = p.nElevZones;
  emptyLine(job);
  emptyLine(job);
  messages::printLine(job, std::string(title) + std::string(zoneTitleEnd));
  std::string heading = " area  ";
  for (int z = 1; z <= zones; ++z) heading += io::formatI(6, wholeElevation(p.elZone[ix(z - 1)]));
  messages::printLine(job, heading);
  const std::size_t width = 16 + 6 * ix(zones);
  for (int j = 1; j <= job.kov.nSubAreas; ++j) {
    std::string row = "  " + subAreaLabel(job, j) + std::string(6, ' ');
    for (int z = 1; z <= zones; ++z)
      row += p.elProp[ix(j - 1) * ix(zones) + ix(z - 1)] > 0.0F ? cell(j, z) : std::string(6, ' ');
    row.resize(width, ' ');
    messages::printLine(job, row);
  }
}

void forestationTable(state::Job& job) {
  const int subAreas = job.kov.nSubAreas;
  for (int first = 1; first <= subAreas; first += flagsPerBlock) {
    const int last = std::min(first + flagsPerBlock - 1, subAreas);
    std::string labels = " Subarea    ";
    std::string flags = " Forest Flag";
    for (int j = first; j <= last; ++j) {
      labels += " " + subAreaLabel(job, j);
      flags += io::formatI(3, job.parsnow.fFlag[ix(j - 1)]);
    }
    emptyLine(job);
    messages::printLine(job, labels);
    messages::printLine(job, flags);
  }
}

// A series in blocks of ten increments, from increment 1 to the end of burst 1; places
// beyond the series print as 0.
void seriesBlocks(state::Job& job, std::string_view label, const std::array<float, state::maxSnowSeries>& series) {
  const int n = job.burst1Finish;
  for (int first = 1; first <= n; first += incrementsPerBlock) {
    const int last = std::min(first + incrementsPerBlock - 1, n);
    std::string incs = " Time Inc    :";
    std::string values(label);
    for (int t = first; t <= last; ++t) {
      incs += io::formatI(6, t);
      values += io::formatF(6, 1, t <= state::maxSnowSeries ? series[ix(t - 1)] : 0.0F);
    }
    incs.resize(seriesLineLength, ' ');
    values.resize(seriesLineLength, ' ');
    emptyLine(job);
    messages::printLine(job, incs);
    messages::printLine(job, values);
  }
}

}  // namespace

void writeelprop(state::Job& job) {
  const state::Parsnow& p = job.parsnow;
  zoneTable(job, " Sub-    Proportion of Sub-Area in ",
            [&](int j, int z) { return io::formatF(6, 2, p.elProp[ix(j - 1) * ix(p.nElevZones) + ix(z - 1)]); });
  forestationTable(job);
}

void writepackinit(state::Job& job) {
  const state::Parsnow& p = job.parsnow;
  zoneTable(job, " Sub-    Initial SnowPack Water Content (cm) in ",
            [&](int, int z) { return io::formatF(6, 1, p.wcDepths[ix(z - 1)]); });
  zoneTable(job, " Sub-    Initial SnowPack Densities (%) in ",
            [&](int, int) { return io::formatF(6, 1, p.initialDensity); });
}

void writeclim(state::Job& job) {
  const state::Parsnow& p = job.parsnow;
  emptyLine(job);
  emptyLine(job);
  messages::printLine(job, " Temperature Data (at elevation " + io::formatF(6, 1, p.tempElevation) + ") - " + p.tempLocation);
  seriesBlocks(job, " Temp (Deg C):", p.tempSeries);
  if (p.windDataFlag != 1) return;
  emptyLine(job);
  emptyLine(job);
  messages::printLine(job, " Wind Data - " + p.windLocation);
  seriesBlocks(job, " Wind (km/hr):", p.windSeries);
}

}  // namespace kova::snowmelt
