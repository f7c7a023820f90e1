// The CSV files beside the output file.
#include "report/csv_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "report/fit_statistics.h"
#include "report/number_text.h"
#include "report/site_names.h"
#include "report/text_encoding.h"

namespace kova::report {

namespace {

// One CSV row from its fields, already in UTF-8.
std::string row(const std::vector<std::string>& fields) {
  // Each field passes through csvField before the commas join them, and the row ends in a single
  // newline, so a file is its header row followed by one such row per record.
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line + "\n";
}

// Pushes the six calculated statistics in the order of the header's columns after the title (peak
// through lag to peak); changing this order without the header would shift every later column.
void addStatistics(std::vector<std::string>& fields, const state::HydStats& s) {
  for (float v : {s.peak, s.timeToPeak, s.volume, s.timeToCentroid, s.lag, s.lagToPeak})
    fields.push_back(shortestText(v));
}

// Empty when the recorded base is within 1.0E-30 of zero; otherwise the error as a percent
// computed in double, e.g. an error of 5 on a base of 50 gives statisticText(10.0).
std::string percentOf(float error, float base) {
  return std::fabs(base) > 1.0E-30F ? statisticText(100.0 * error / base) : std::string();
}

const std::vector<std::string> siteHeader = {
    "site", "kind", "title", "peak (m3/s)", "time to peak (h)", "volume (m3)", "time to centroid (h)",
    "lag c.m. to c.m. (h)", "lag to peak (h)",
    // At gauging stations: the recorded hydrograph's statistics and the errors the output
    // file prints (calculated - recorded) ...
    "recorded peak (m3/s)", "recorded time to peak (h)", "recorded volume (m3)", "recorded time to centroid (h)",
    "peak error (m3/s)", "peak error (%)", "time to peak error (h)", "volume error (m3)", "volume error (%)",
    // ... and the fit statistics over the recorded ordinates.
    "recorded ordinates", "NSE", "KGE", "KGE r", "KGE alpha", "KGE beta", "PBIAS (%)", "RSR",
    "fit peak error (m3/s)", "fit peak error (%)", "fit peak timing error (h)", "fit volume error (%)"};

// Without fit statistics the row stops after the nine calculated columns, so resize pads the other
// 21 with empty fields; with them, 3 + 6 + 4 + 5 + 1 + 11 fields also make the header's 30,
// keeping every row aligned with the header.
std::vector<std::string> siteRow(const driver::SiteResult& s, double dt) {
  std::vector<std::string> f{latin1ToUtf8(siteName(s)), std::string(kindName(s.kind)), latin1ToUtf8(s.title)};
  addStatistics(f, s.stats1);
  const std::optional<FitStatistics> fit = siteFit(s, dt);
  if (!fit) {
    f.resize(siteHeader.size());
    return f;
  }
  const state::HydStats& c = s.stats1;
  const state::HydStats& r = s.stats2;
  for (float v : {r.peak, r.timeToPeak, r.volume, r.timeToCentroid}) f.push_back(shortestText(v));
  // Errors are calculated minus recorded, stats1 being the calculated hydrograph and stats2 the
  // recorded one.
  f.push_back(shortestText(c.peak - r.peak));
  f.push_back(percentOf(c.peak - r.peak, r.peak));
  f.push_back(shortestText(c.timeToPeak - r.timeToPeak));
  f.push_back(shortestText(c.volume - r.volume));
  f.push_back(percentOf(c.volume - r.volume, r.volume));
  f.push_back(std::to_string(fit->ordinates));
  for (const auto* v : {&fit->nse, &fit->kge, &fit->kgeCorrelation, &fit->kgeVariability, &fit->kgeBias,
                        &fit->percentBias, &fit->rsr, &fit->peakError, &fit->peakErrorPercent,
                        &fit->peakTimingError, &fit->volumeErrorPercent})
    f.push_back(statisticText(*v));
  return f;
}

}  // namespace

// Rows run to the longest column, and a shorter column gets empty fields past its last ordinate.
// The time of row t is t times the time increment, so with 0.25 h row 3 reads 0.75.
std::string hydrographsCsv(const driver::Results& results) {
  const std::vector<HydrographColumn> columns = hydrographColumns(results);
  std::vector<std::string> header{"time (h)"};
  std::size_t rows = 0;
  for (const HydrographColumn& c : columns) {
    header.push_back(latin1ToUtf8(c.name));
    rows = std::max(rows, c.ordinates->size());
  }
  std::string text = row(header);
  for (std::size_t t = 0; t < rows; ++t) {
    std::vector<std::string> fields{shortestText(static_cast<float>(t) * results.timeIncrement)};
    for (const HydrographColumn& c : columns)
      fields.push_back(t < c.ordinates->size() ? shortestText((*c.ordinates)[t]) : std::string());
    text += row(fields);
  }
  return text;
}

std::string sitesCsv(const driver::Results& results) {
  std::string text = row(siteHeader);
  for (const driver::SiteResult& s : results.sites) text += row(siteRow(s, results.timeIncrement));
  return text;
}

// The folder and stem of the output file plus a suffix, e.g. runs/job.out gives
// runs/job_hydrographs.csv; the order of the suffixes is the order in which writeCsvFiles pairs
// paths with its texts.
std::vector<std::filesystem::path> csvPaths(const std::filesystem::path& outputFile) {
  const std::filesystem::path stem = outputFile.parent_path() / outputFile.stem();
  std::vector<std::filesystem::path> paths;
  for (const char* suffix : {"_hydrographs.csv", "_sites.csv", "_rainfall.csv"})
    paths.emplace_back(stem.string() + suffix);
  return paths;
}

// All three texts are built before any file is written, and a failed write does not stop the
// others; the caller gets only the failed paths, an empty list when every write succeeded.
std::vector<std::filesystem::path> writeCsvFiles(const driver::Results& results,
                                                 const std::filesystem::path& outputFile) {
  const std::vector<std::filesystem::path> paths = csvPaths(outputFile);
  const std::string texts[] = {hydrographsCsv(results), sitesCsv(results), rainfallCsv(results)};
  std::vector<std::filesystem::path> failed;
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (!writeUtf8File(paths[i], texts[i])) failed.push_back(paths[i]);
  return failed;
}

}  // namespace kova::report
