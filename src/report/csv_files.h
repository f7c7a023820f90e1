// The CSV files beside a job's output file: UTF-8, a header row, units in the column names.
//   <stem>_hydrographs.csv  time, then every stored hydrograph, ordinates at full precision
//   <stem>_sites.csv        one row per reported site: statistics, errors, fit statistics
//   <stem>_rainfall.csv     per burst, sub-area and increment: rainfall, excess, losses used
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "driver/results.h"

namespace kova::report {

std::string hydrographsCsv(const driver::Results& results);
std::string sitesCsv(const driver::Results& results);
std::string rainfallCsv(const driver::Results& results);

// The three files' paths for an output file: its folder and stem with the suffixes above.
std::vector<std::filesystem::path> csvPaths(const std::filesystem::path& outputFile);

// Writes the three files beside the output file; returns the paths it could not write.
std::vector<std::filesystem::path> writeCsvFiles(const driver::Results& results,
                                                 const std::filesystem::path& outputFile);

}  // namespace kova::report
