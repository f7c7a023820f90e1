// The report page and its plots, from results made up in the test: a plot per site, curves
// with every point, the recorded flows only over their ordinates, a self-contained page.
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "report/svg_plot.h"

namespace kova::report {
namespace {

// Counts the matches of a regular expression, so patterns that contain regex metacharacters must
// escape them; a pattern that never matches gives 0.
int count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// Two sites: a gauge (kind 1) with 8-step calculated, actual, rainfall and excess series, and a
// storage (kind 6) with 4-step outflow and inflow. The catchment name carries &, < and > so that
// escaping can be checked.
driver::Results twoSites() {
  driver::Results r;
  r.timeIncrement = 0.5F;
  r.catchmentName = "Creek & <Town>";
  r.runType = "TEST";
  driver::SiteResult gauge;
  gauge.kind = 1;
  gauge.title = "Gauging station at:             Town Bridge";
  gauge.label1 = "Calc.";
  gauge.label2 = "Actual";
  gauge.hydrograph1 = {0, 1, 4, 6, 3, 1, 0.5F, 0};
  gauge.hydrograph2 = {0, 0, 3, 7, 4, 1, 0, 0};
  gauge.recordedFirst = 2;
  gauge.recordedCount = 4;
  gauge.rainfall = {5, 10, 2, 0, 0, 0, 0, 0};
  gauge.rainfallExcess = {0, 6, 1, 0, 0, 0, 0, 0};
  driver::SiteResult storage;
  storage.kind = 6;
  storage.title = "Special storage :               Retarding basin";
  storage.label1 = "Outflow";
  storage.label2 = "Inflow";
  storage.hydrograph1 = {0, 1, 2, 1};
  storage.hydrograph2 = {0, 3, 1, 0};
  r.sites = {gauge, storage};
  return r;
}

TEST(HtmlReport, APlotPerSiteWithEveryPoint) {
  const std::string page = htmlReport(twoSites());
  EXPECT_EQ(count(page, "<svg class=\"plot\""), 2);
  EXPECT_EQ(count(page, "<section class=\"site\""), 2);
  // The gauge: 8 calculated ordinates, the 4 recorded ones (not the zeros around them).
  EXPECT_EQ(count(page, "data-name=\"Calc.\" data-points=\"8\""), 1);
  // The recorded curve is named Recorded in the page, not by the site's label2 "Actual".
  EXPECT_EQ(count(page, "data-name=\"Recorded\" data-points=\"4\""), 1);
  // One circle per recorded ordinate; no other curve draws circles.
  EXPECT_EQ(count(page, "<circle "), 4);
  EXPECT_EQ(count(page, "data-name=\"Inflow\" data-points=\"4\""), 1);
  // Rainfall bars hang only where it rained: 3 rainfall and 2 excess bars.
  EXPECT_EQ(count(page, "<g class=\"bars\""), 2);
  // Every bar's top sits at y 44.0, so the bars hang from a common line; steps with zero depth
  // draw no rect, giving 3 + 2 = 5.
  EXPECT_EQ(count(page, "<rect x=\"[0-9.]+\" y=\"44.0\" width=\"[0-9.]+\" height=\"[0-9.]+\"/>"), 5);
  // The catchment name is HTML-escaped, with & as &amp; and the angle brackets as &lt; and &gt;.
  EXPECT_NE(page.find("Creek &amp; &lt;Town&gt;"), std::string::npos);
  // The name after the colon in the title lands in a table cell without its padding blanks.
  EXPECT_NE(page.find("<td>Town Bridge</td>"), std::string::npos);
}

TEST(HtmlReport, NeedsNothingFromElsewhere) {
  const std::string page = htmlReport(twoSites());
  // Each of these would pull in a script, file, stylesheet or resource from outside the page.
  for (const char* reference : {"<script", "src=", "href=", "@import", "url("})
    EXPECT_EQ(page.find(reference), std::string::npos) << reference;
  // The charset declaration is the first meta tag on the page.
  EXPECT_EQ(page.find("<meta charset=\"utf-8\">"), page.find("<meta"));
}

TEST(HtmlReport, UndefinedStatisticsSaySo) {
  driver::Results r = twoSites();
  // With every recorded value equal, the NSE denominator (squared deviations of the recorded flows
  // from their mean) is zero.
  r.sites[0].hydrograph2 = {0, 0, 2, 2, 2, 2, 0, 0};  // constant recorded flows: no NSE
  const std::string page = htmlReport(r);
  EXPECT_NE(page.find("<th>NSE</th><td class=\"n\">undefined</td>"), std::string::npos);
}

TEST(HtmlReport, AGatedStorageGetsItsOperationPlotted) {
  driver::Results r = twoSites();
  state::GatedSeries g;
  g.name = "Bellbird Dam";
  g.stepMinutes = 10.0F;
  g.level = {114.0F, 114.2F, 114.5F};
  g.gateOpening = {0.0F, 0.5F, 1.0F};
  g.outflow = {0.0F, 2.0F, 5.0F};
  g.transfer = {0.1F, 0.1F, 0.1F};
  r.gated = {g};
  const std::string page = htmlReport(r);
  EXPECT_EQ(count(page, "<section class=\"gated\""), 1);
  // The gated series adds two plots: one of flows (outflow, transfer) and one of level and gate
  // opening.
  EXPECT_EQ(count(page, "<svg class=\"plot\""), 4);  // two sites, then flows and gates
  for (const char* curve : {"Outflow", "Transfer", "Level", "Gate opening"})
    EXPECT_EQ(count(page, std::string("data-name=\"") + curve + "\" data-points=\"3\""), 1) << curve;
  // Level in metres gets a second y axis, because it does not share the flow scale.
  EXPECT_EQ(count(page, "<g class=\"axis y2\""), 1);
  EXPECT_NE(page.find("Level (m)"), std::string::npos);
}

TEST(SvgPlot, RoundTicks) {
  const struct {
    double lo, hi;
    int count;
    std::vector<double> ticks;
  } rows[] = {
      {0, 10, 5, {0, 2, 4, 6, 8, 10}},
      {0, 1, 4, {0, 0.5, 1}},  // a step of 0.25 is not round: 0.5
      {0, 7.3, 6, {0, 2, 4, 6}},
      {112.5, 116, 5, {113, 114, 115, 116}},
  };
  for (const auto& row : rows) {
    const std::vector<double> ticks = niceTicks(row.lo, row.hi, row.count);
    // Asserted first, because front() and back() on an empty vector would be undefined.
    ASSERT_FALSE(ticks.empty());
    EXPECT_NEAR(ticks.front(), row.ticks.front(), 1e-9) << row.lo << " " << row.hi;
    EXPECT_NEAR(ticks.back(), row.ticks.back(), 1e-9) << row.lo << " " << row.hi;
    EXPECT_EQ(ticks.size(), row.ticks.size()) << row.lo << " " << row.hi;
  }
}

}  // namespace
}  // namespace kova::report
