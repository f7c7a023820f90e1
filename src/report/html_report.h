// The report page: one self-contained HTML file (no scripts, no network, no external fonts)
// with the job's title and run type, a summary table of every site and a plot per site.
#pragma once

#include <filesystem>
#include <string>

#include "driver/results.h"

namespace kova::report {

std::string htmlReport(const driver::Results& results);

// <output stem>.html beside the output file.
std::filesystem::path reportPath(const std::filesystem::path& outputFile);

}  // namespace kova::report
