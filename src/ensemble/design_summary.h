// Design-storm summaries of an ensemble's results at one site: per group of the --by
// columns (say aep, duration_h) the count, mean, median, minimum and maximum peak; and per
// group of all but the last of them (per probability) the critical value of the last (the
// duration whose median peak is largest) with the representative run, the set whose peak
// is closest to that median.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ensemble/csv.h"

namespace kova::ensemble {

struct PeakGroup {
  std::vector<std::string> key;  // the --by values
  std::size_t count = 0;
  double mean = 0.0, median = 0.0, min = 0.0, max = 0.0;
  bool critical = false;          // the largest median among the groups of its probability
  std::string representativeSet;  // critical groups: the set whose peak is closest to the median
  double representativePeak = 0.0;
};

struct DesignSummary {
  std::vector<std::string> by;
  std::string site;
  std::vector<PeakGroup> groups;  // sorted by key (numbers as numbers)
};

// Summarizes the rows of `site` that ran to their end; nothing, with the reason, when a --by
// column is missing or no row is of the site.
std::optional<DesignSummary> summarize(const CsvTable& results, const std::vector<std::string>& by,
                                       const std::string& site, std::string& message);

// The summary as a table (one row per group) and as the lines printed on the screen.
std::string summaryCsv(const DesignSummary& summary);
std::string summaryText(const DesignSummary& summary);

}  // namespace kova::ensemble
