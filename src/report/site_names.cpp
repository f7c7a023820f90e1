// Site and hydrograph names for the CSV files and the report page.
#include "report/site_names.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kova::report {

namespace {

// Drops leading blanks, every blank that follows another blank, and trailing blanks: "  Town
// Bridge " becomes "Town Bridge". Only the space character counts, so tabs stay.
std::string collapsed(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Prints whose title names the print itself rather than a place.
bool titleIsTheName(int kind) { return kind == 4 || kind == 5 || kind == 7; }

}  // namespace

// The name starts at the first run of two blanks. A title without such a gap, or with only blanks
// after it, is used whole, collapsed. Example: "Gauging station at:   Town Bridge" gives "Town
// Bridge".
std::string siteName(const driver::SiteResult& site) {
  const std::string_view title = site.title;
  const auto gap = title.find("  ");
  if (titleIsTheName(site.kind) || gap == std::string_view::npos) return collapsed(title);
  const std::string name = collapsed(title.substr(gap));
  return name.empty() ? collapsed(title) : name;
}

std::string_view kindName(int kind) {
  switch (kind) {
    case 1: return "gauging station";
    case 2: return "print point";
    case 3: return "sub-area inflow";
    case 4: return "confluence";
    case 5: return "reach";
    case 6: return "special storage";
    case 7: return "translation";
    case 8: return "channel outflow";
    case 9: return "channel inflow";
    // Any kind outside 1 to 9 reads as a plain hydrograph.
    default: return "hydrograph";
  }
}

// Dots are trimmed after blanks are collapsed, so "Calc. " loses its dot too. Letters are lowered
// byte by byte through tolower.
std::string labelName(std::string_view label) {
  std::string name = collapsed(label);
  while (!name.empty() && name.back() == '.') name.pop_back();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

std::vector<HydrographColumn> hydrographColumns(const driver::Results& results) {
  std::vector<HydrographColumn> columns;
  // Counts each base name as it appears, so the second and later repeats get " #2", " #3" in site
  // order.
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < results.sites.size(); ++i) {
    const driver::SiteResult& s = results.sites[i];
    for (int which = 1; which <= 2; ++which) {
      const std::vector<float>& q = which == 1 ? s.hydrograph1 : s.hydrograph2;
      // Hydrograph 2 is skipped only when it has neither a label nor ordinates; hydrograph 1 is
      // always given a column.
      if (which == 2 && s.label2.empty() && q.empty()) continue;
      std::string name = siteName(s) + " " + labelName(which == 1 ? s.label1 : s.label2);
      const int n = ++seen[name];
      if (n > 1) name += " #" + std::to_string(n);
      // The column points into the site's vector, so it stays usable only while results lives and
      // its sites are unchanged.
      columns.push_back({name + " (m3/s)", &q, static_cast<int>(i), which});
    }
  }
  return columns;
}

}  // namespace kova::report
