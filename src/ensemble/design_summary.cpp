// Design-storm summaries: group statistics of the peak and the critical duration.
#include "ensemble/design_summary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "ensemble/parameter_changes.h"

namespace kova::ensemble {

namespace {

std::optional<std::size_t> column(const CsvRow& header, const std::string& name) {
  const auto at = std::find(header.begin(), header.end(), name);
  if (at == header.end()) return std::nullopt;
  return static_cast<std::size_t>(at - header.begin());
}

// Keys compare as numbers where both are numbers, else as text.
bool keyLess(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = parseNumber(a[i]);
    const auto y = parseNumber(b[i]);
    if (x && y && *x != *y) return *x < *y;
    if (!(x && y) && a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

// Takes its own copy to sort; an even count averages the two middle values ({3,1,4,2} gives 2.5);
// each group has at least one peak, so values is never empty here.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// General format with up to 7 significant digits; an empty field if the conversion fails.
std::string number(double value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, 7);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

struct Member {
  std::string set;
  double peak = 0.0;
};

PeakGroup groupOf(const std::vector<std::string>& key, const std::vector<Member>& members) {
  PeakGroup g;
  g.key = key;
  g.count = members.size();
  std::vector<double> peaks;
  for (const Member& m : members) peaks.push_back(m.peak);
  double sum = 0.0;
  for (double p : peaks) sum += p;
  // Each group is created by its first member, so the divisor is never zero.
  g.mean = sum / static_cast<double>(peaks.size());
  g.median = median(peaks);
  g.min = *std::min_element(peaks.begin(), peaks.end());
  g.max = *std::max_element(peaks.begin(), peaks.end());
  // The first member (in the file's order) of the smallest distance to the median.
  const Member* closest = &members.front();
  for (const Member& m : members)
    if (std::fabs(m.peak - g.median) < std::fabs(closest->peak - g.median)) closest = &m;
  g.representativeSet = closest->set;
  g.representativePeak = closest->peak;
  return g;
}

// Marks, among the groups sharing all but the last key value, the one of the largest median
// (the first in key order on a tie); the others lose their representative run.
void markCritical(std::vector<PeakGroup>& groups) {
  std::map<std::vector<std::string>, PeakGroup*> best;
  for (PeakGroup& g : groups) {
    // The key minus its last value, say the aep of (aep, duration_h); with a single --by column
    // this is empty and one group overall is critical.
    const std::vector<std::string> probability(g.key.begin(), g.key.end() - 1);
    auto [at, fresh] = best.emplace(probability, &g);
    // Groups arrive in key order, and the strict comparison keeps the first on an equal median.
    if (!fresh && g.median > at->second->median) at->second = &g;
  }
  for (auto& [key, g] : best) g->critical = true;
  for (PeakGroup& g : groups)
    if (!g.critical) g.representativeSet.clear();
}

}  // namespace

std::optional<DesignSummary> summarize(const CsvTable& results, const std::vector<std::string>& by,
                                       const std::string& site, std::string& message) {
  std::vector<std::size_t> byColumns;
  for (const std::string& name : by) {
    const auto c = column(results.header, name);
    if (!c) {
      message = "no column \"" + name + "\" in the results";
      return std::nullopt;
    }
    byColumns.push_back(*c);
  }
  const auto setColumn = column(results.header, "set");
  const auto siteColumn = column(results.header, "site");
  const auto statusColumn = column(results.header, "status");
  const auto peakColumn = column(results.header, "peak_m3s");
  // by is tested first so that an empty --by gets its own message, and later code can take
  // by.back().
  if (by.empty() || !setColumn || !siteColumn || !statusColumn || !peakColumn) {
    message = by.empty() ? "no --by columns given" : "not the results of an ensemble (set, status, site, peak_m3s)";
    return std::nullopt;
  }
  std::map<std::vector<std::string>, std::vector<Member>, decltype(&keyLess)> members(&keyLess);
  for (std::size_t r = 0; r < results.rows.size(); ++r) {
    const CsvRow& row = results.rows[r];
    // Rows of the wrong width, of another site or not "ok" are skipped silently, but a bad peak in
    // a kept row stops the whole summary.
    if (row.size() != results.header.size() || row[*siteColumn] != site || row[*statusColumn] != "ok") continue;
    const auto peak = parseNumber(row[*peakColumn]);
    if (!peak) {
      message = "line " + std::to_string(results.lines[r]) + ": the peak \"" + row[*peakColumn] + "\" is not a number";
      return std::nullopt;
    }
    std::vector<std::string> key;
    for (std::size_t c : byColumns) key.push_back(row[c]);
    // operator[] creates a group on its first row; members keep file order, which the tie rule in
    // groupOf relies on.
    members[key].push_back({row[*setColumn], *peak});
  }
  if (members.empty()) {
    message = "no run that ran to its end reports the site \"" + site + "\"";
    return std::nullopt;
  }
  DesignSummary summary{by, site, {}};
  // The map yields the groups in keyLess order, which markCritical's tie rule depends on.
  for (const auto& [key, group] : members) summary.groups.push_back(groupOf(key, group));
  markCritical(summary.groups);
  return summary;
}

std::string summaryCsv(const DesignSummary& s) {
  CsvRow header = s.by;
  for (const char* name : {"count", "mean_peak_m3s", "median_peak_m3s", "min_peak_m3s", "max_peak_m3s", "critical",
                           "representative_set", "representative_peak_m3s"})
    header.emplace_back(name);
  std::string text = csvLine(header);
  for (const PeakGroup& g : s.groups) {
    CsvRow row = g.key;
    row.insert(row.end(), {std::to_string(g.count), number(g.mean), number(g.median), number(g.min), number(g.max),
                           g.critical ? "yes" : "", g.representativeSet,
                           g.critical ? number(g.representativePeak) : ""});
    text += csvLine(row);
  }
  return text;
}

std::string summaryText(const DesignSummary& s) {
  std::string text = "Peak discharge (m3/s) at " + s.site + "\n";
  for (const PeakGroup& g : s.groups) {
    std::string key;
    // For by = aep, duration_h this gives "aep 1, duration_h 6".
    for (std::size_t i = 0; i < g.key.size(); ++i) key += (i > 0 ? ", " : "") + s.by[i] + " " + g.key[i];
    text += "  " + key + ": " + std::to_string(g.count) + " runs, mean " + number(g.mean) + ", median " +
            number(g.median) + ", min " + number(g.min) + ", max " + number(g.max) + "\n";
  }
  text += "Critical " + s.by.back() + " (largest median peak) and representative run:\n";
  for (const PeakGroup& g : s.groups) {
    if (!g.critical) continue;
    std::string key;
    // Only the key values before the last are named here, so with aep and duration_h a line reads
    // "aep 1: duration_h 6, median ...".
    for (std::size_t i = 0; i + 1 < g.key.size(); ++i) key += (i > 0 ? ", " : "") + s.by[i] + " " + g.key[i] + ": ";
    text += "  " + key + s.by.back() + " " + g.key.back() + ", median " + number(g.median) + ", set " +
            g.representativeSet + " (peak " + number(g.representativePeak) + ")\n";
  }
  return text;
}

}  // namespace kova::ensemble
