// The report page rendered by a real browser: headless Chromium (installed by setup.sh)
// loads the examples' pages, and the page it built has one plot per site, axes, and curves
// with as many points as the hydrographs; nothing is logged to its console; it renders to PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* chromium = "/usr/bin/chromium";

// Runs headless Chromium on a local page with the given action; returns its exit status,
// its standard output in `out` and its log in `log`.
int runChromium(const ScratchDir& dir, const std::string& page, const std::string& action, std::string& out,
                std::string& log) {
  const std::string command = std::string("timeout 60 ") + chromium +
                              " --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars"
                              " --enable-logging=stderr --v=0 --user-data-dir='" +
                              dir.file("profile") + "' " + action + " 'file://" + page + "' > '" +
                              dir.file("chromium.out") + "' 2> '" + dir.file("chromium.log") + "'";
  const int status = std::system(command.c_str());
  out = readFile(dir.file("chromium.out"));
  log = readFile(dir.file("chromium.log"));
  return status;
}

int count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

bool isPng(const std::string& path) { return exists(path) && readFile(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// The number of ordinates of each hydrograph column of the CSV file (its names hold no comma).
std::vector<int> csvLengths(const std::string& path) {
  const std::vector<std::string> lines = readLines(path);
  std::vector<int> lengths;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::stringstream row(lines[i]);
    std::string field;
    for (std::size_t column = 0; std::getline(row, field, ','); ++column) {
      if (column == 0) continue;
      if (lengths.size() < column) lengths.resize(column, 0);
      if (!field.empty()) ++lengths[column - 1];
    }
  }
  return lengths;
}

struct Rendered {
  ScratchDir dir;
  std::string dom, log, report;
};

void renderExample(Rendered& r, const std::string& folder, const std::string& par, const std::string& stem) {
  for (const auto& e : fs::directory_iterator(fs::path(testDataDir()) / ".." / "examples" / folder))
    if (e.is_regular_file()) fs::copy_file(e.path(), r.dir.path() / e.path().filename());
  const RunResult run = runKova({"--csv", "--report", par}, r.dir.path());
  ASSERT_EQ(run.status, 0) << run.stdErr;
  r.report = r.dir.file(stem + ".html");
  ASSERT_TRUE(exists(r.report));
  ASSERT_EQ(runChromium(r.dir, r.report, "--dump-dom", r.dom, r.log), 0) << r.log;
}

TEST(ReportInChromium, TheExamplesPagesHaveAPlotPerSiteWithEveryPoint) {
  if (!fs::exists(chromium)) GTEST_SKIP() << "Chromium is not installed (setup.sh installs it)";
  // The gated example's two gated storages get two plots each of their operation.
  for (const auto& [folder, par, stem, gated] :
       {std::tuple<std::string, std::string, std::string, int>{"", "example.par", "Example_Example", 0},
        {"snowmelt", "alpine.par", "Alpine_Thaw", 0},
        {"gated", "gated.par", "Bellbird_Design", 2}}) {
    Rendered r;
    renderExample(r, folder, par, stem);
    const int sites = static_cast<int>(readLines(r.dir.file(stem + "_sites.csv")).size()) - 1;
    ASSERT_GT(sites, 0);
    EXPECT_EQ(count(r.dom, std::regex("<section class=\"site\"")), sites) << folder;
    EXPECT_EQ(count(r.dom, std::regex("<section class=\"gated\"")), gated) << folder;
    const int plots = sites + 2 * gated;
    EXPECT_EQ(count(r.dom, std::regex("<svg class=\"plot\"")), plots) << folder;
    EXPECT_EQ(count(r.dom, std::regex("<g class=\"axis x\"")), plots) << folder;
    EXPECT_EQ(count(r.dom, std::regex("<g class=\"axis y\"")), plots) << folder;
    // Every curve has the points it says, and every calculated hydrograph of the CSV file
    // is drawn with all its ordinates.
    const std::regex curve("<polyline class=\"curve\" data-name=\"[^\"]*\" data-points=\"(\\d+)\" points=\"([^\"]*)\"");
    std::vector<int> drawn;
    for (auto it = std::sregex_iterator(r.dom.begin(), r.dom.end(), curve); it != std::sregex_iterator(); ++it) {
      const std::string points = (*it)[2];
      const int n = std::stoi((*it)[1]);
      EXPECT_EQ(count(points, std::regex("[-0-9.]+,[-0-9.]+")), n);
      drawn.push_back(n);
    }
    const std::vector<int> lengths = csvLengths(r.dir.file(stem + "_hydrographs.csv"));
    for (int n : lengths) EXPECT_NE(std::find(drawn.begin(), drawn.end(), n), drawn.end()) << folder;
    EXPECT_EQ(r.dom.find("<script"), std::string::npos);
    EXPECT_EQ(r.log.find("CONSOLE"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("Uncaught"), std::string::npos) << r.log;
  }
}

TEST(ReportInChromium, RendersToPng) {
  if (!fs::exists(chromium)) GTEST_SKIP() << "Chromium is not installed (setup.sh installs it)";
  Rendered r;
  renderExample(r, "snowmelt", "alpine.par", "Alpine_Thaw");
  std::string out, log;
  const std::string png = r.dir.file("report.png");
  ASSERT_EQ(runChromium(r.dir, r.report, "--window-size=1000,1400 --screenshot='" + png + "'", out, log), 0) << log;
  EXPECT_TRUE(isPng(png));
  // The gauge's plot alone, as the README shows it.
  const auto begin = r.dom.find("<svg class=\"plot\""), end = r.dom.find("</svg>", begin);
  ASSERT_NE(end, std::string::npos);
  const std::string page = r.dir.write("plot.html", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                                                    "body{margin:0;background:#fff}</style></head><body>" +
                                                        r.dom.substr(begin, end + 6 - begin) + "</body></html>");
  const std::string plotPng = r.dir.file("plot.png");
  ASSERT_EQ(runChromium(r.dir, page, "--window-size=760,404 --screenshot='" + plotPng + "'", out, log), 0) << log;
  EXPECT_TRUE(isPng(plotPng));
  // KOVA_RENDERED_PLOT names where to keep the plot (the README's picture is made so).
  if (const char* keep = std::getenv("KOVA_RENDERED_PLOT"))
    fs::copy_file(plotPng, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace kova::test
