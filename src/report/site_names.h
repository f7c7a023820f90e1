// How the CSV files and the report page name a site, its kind and its hydrographs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/results.h"

namespace kova::report {

// The place a site reports on: the name after the label words of its title ("Town Bridge"
// of "Gauging station at:             Town Bridge"), or the whole title, blanks collapsed,
// where the title is the label (a reach, a confluence, a translation) or a long name.
std::string siteName(const driver::SiteResult& site);

// What kind of print the site is: "gauging station", "print point", "special storage", ...
std::string_view kindName(int kind);

// A hydrograph's label in a column name: "Calc." -> "calc", "Outflow" -> "outflow".
std::string labelName(std::string_view label);

// One hydrograph of the results, in site order (hydrograph 1, then 2).
struct HydrographColumn {
  std::string name;  // "<site> <label> (m3/s)", made unique by " #2", " #3" where repeated
  const std::vector<float>* ordinates = nullptr;
  int site = 0;   // index into Results::sites
  int which = 1;  // 1 or 2
};
std::vector<HydrographColumn> hydrographColumns(const driver::Results& results);

}  // namespace kova::report
