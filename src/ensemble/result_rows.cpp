// The results file's rows of one run.
#include "ensemble/result_rows.h"

#include <array>
#include <charconv>
#include <optional>

#include "report/fit_statistics.h"

namespace kova::ensemble {

// Built once on first call; resultRows fills exactly these 13 columns after the labels (status, 4
// run fields, 7 fit fields, message), so a column added here needs a field added in both of its
// branches.
const CsvRow& resultColumnsAfterLabels() {
  static const CsvRow columns = {"status",  "site", "peak_m3s",  "time_to_peak_h", "volume_m3",
                                 "nse",     "kge",  "pbias_pct", "rsr",            "peak_error_pct",
                                 "timing_error_h", "volume_error_pct", "message"};
  return columns;
}

CsvRow resultHeader(const std::vector<std::string>& labels) {
  CsvRow header{"set"};
  header.insert(header.end(), labels.begin(), labels.end());
  const CsvRow& rest = resultColumnsAfterLabels();
  header.insert(header.end(), rest.begin(), rest.end());
  return header;
}

// std::to_chars with no format gives the shortest text that reads back as the same float; an error
// from it gives an empty field.
std::string numberText(float value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::string numberText(double value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

namespace {

std::string optionalText(const std::optional<double>& value) { return value ? numberText(*value) : std::string(); }

// The fit statistics at a gauge; empty fields elsewhere and where a statistic is undefined.
CsvRow fitFields(const driver::SiteResult& site, float timeIncrement) {
  const std::optional<report::FitStatistics> fit = report::siteFit(site, timeIncrement);
  // No fit statistics for this site gives seven empty fields, keeping the row as wide as the
  // header.
  if (!fit) return CsvRow(7);
  return {optionalText(fit->nse),        optionalText(fit->kge),
          optionalText(fit->percentBias), optionalText(fit->rsr),
          optionalText(fit->peakErrorPercent), optionalText(fit->peakTimingError),
          optionalText(fit->volumeErrorPercent)};
}

}  // namespace

// A row has 1 + labels + 13 fields: with two labels, 16.
std::vector<CsvRow> resultRows(std::size_t set, const std::vector<std::string>& labels, const driver::Results& results) {
  CsvRow start{std::to_string(set)};
  start.insert(start.end(), labels.begin(), labels.end());
  std::vector<CsvRow> rows;
  if (results.status != 0) {
    std::string message;
    // Failure lines are joined with " / ", so "a" and "b" give "a / b".
    for (const std::string& line : results.failure) message += (message.empty() ? "" : " / ") + line;
    CsvRow row = start;
    // After "failed" come empty site, peak, time to peak and volume, then seven empty fit fields,
    // then the message, matching the header column for column.
    row.insert(row.end(), {"failed", "", "", "", ""});
    row.resize(row.size() + 7);
    row.push_back(message);
    rows.push_back(std::move(row));
    return rows;
  }
  for (const driver::SiteResult& site : results.sites) {
    CsvRow row = start;
    row.insert(row.end(), {"ok", site.title, numberText(site.stats1.peak), numberText(site.stats1.timeToPeak),
                           numberText(site.stats1.volume)});
    const CsvRow fit = fitFields(site, results.timeIncrement);
    row.insert(row.end(), fit.begin(), fit.end());
    row.push_back("");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kova::ensemble
