// The report page.
#include "report/html_report.h"

#include <optional>

#include "report/fit_statistics.h"
#include "report/number_text.h"
#include "report/site_names.h"
#include "report/svg_plot.h"
#include "report/text_encoding.h"

namespace kova::report {

namespace {

// Colours of the calculated curve and the gated outflow, of the recorded or second hydrograph and
// the gated transfer, and of the rainfall and rainfall-excess bars.
constexpr const char* calculatedColour = "#1f4e9c";
constexpr const char* secondColour = "#c0392b";
constexpr const char* rainColour = "#a9c9e8";
constexpr const char* excessColour = "#2e75b6";

// Inline page style: td.n right-aligns numeric cells, each .site avoids a page break inside it
// when printed, and .site-body lets the plot and the statistics table sit side by side and wrap on
// narrow pages.
const char* style = R"(body{font-family:sans-serif;margin:2em;color:#111;max-width:60em}
h1{font-size:1.5em;margin-bottom:0.2em}h2{font-size:1.15em;margin-top:2em;border-bottom:1px solid #999}
table{border-collapse:collapse;font-size:0.9em;margin:0.5em 0}
th,td{border:1px solid #bbb;padding:0.2em 0.5em}td.n{text-align:right}
.site{page-break-inside:avoid;break-inside:avoid}.site-body{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}
svg.plot{max-width:100%;height:auto}
@media print{body{margin:0}h2{margin-top:1em}}
)";

// Inserts value as it is, so text taken from the results must already be escaped, as the site
// names are; number cells take class n for right alignment.
std::string cell(const std::string& value, bool number = true) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + value + "</td>";
}

std::string fixed(float v, int decimals) { return fixedText(double{v}, decimals); }

// One row per site in results order; the recorded peak, NSE and KGE cells are filled only when
// siteFit returns statistics, and are empty otherwise.
std::string summaryTable(const driver::Results& r) {
  std::string s =
      "<table class=\"summary\"><thead><tr><th>Site</th><th>Kind</th><th>Peak (m\u00b3/s)</th>"
      "<th>Time to peak (h)</th><th>Volume (m\u00b3)</th><th>Recorded peak (m\u00b3/s)</th><th>NSE</th>"
      "<th>KGE</th></tr></thead><tbody>";
  for (const driver::SiteResult& site : r.sites) {
    const std::optional<FitStatistics> fit = siteFit(site, r.timeIncrement);
    s += "<tr>" + cell(htmlEscaped(latin1ToUtf8(siteName(site))), false) +
         cell(std::string(kindName(site.kind)), false) + cell(fixed(site.stats1.peak, 2)) +
         cell(fixed(site.stats1.timeToPeak, 2)) + cell(shortestText(site.stats1.volume)) +
         cell(fit ? fixed(site.stats2.peak, 2) : "") + cell(fit ? fixedText(fit->nse, 3) : "") +
         cell(fit ? fixedText(fit->kge, 3) : "") + "</tr>";
  }
  return s + "</tbody></table>";
}

// Always gives the calculated peak, time to peak and volume; then either the second hydrograph's
// peak and volume under its own label, when one exists without fit statistics, or the recorded
// peak and the full fit statistics. The row lambda appends to s by reference.
std::string statisticsTable(const driver::SiteResult& site, double dt) {
  const std::optional<FitStatistics> fit = siteFit(site, dt);
  std::string s = "<table class=\"statistics\"><tbody>";
  auto row = [&](const std::string& name, const std::string& value) {
    s += "<tr><th>" + name + "</th>" + cell(value) + "</tr>";
  };
  row("Peak (m\u00b3/s)", fixed(site.stats1.peak, 3));
  row("Time to peak (h)", fixed(site.stats1.timeToPeak, 2));
  row("Volume (m\u00b3)", shortestText(site.stats1.volume));
  if (!site.hydrograph2.empty() && !fit) {
    row(htmlEscaped(site.label2) + " peak (m\u00b3/s)", fixed(site.stats2.peak, 3));
    row(htmlEscaped(site.label2) + " volume (m\u00b3)", shortestText(site.stats2.volume));
  }
  if (fit) {
    row("Recorded peak (m\u00b3/s)", fixed(site.stats2.peak, 3));
    row("Recorded ordinates", std::to_string(fit->ordinates));
    row("NSE", fixedText(fit->nse, 3));
    row("KGE", fixedText(fit->kge, 3));
    row("KGE r", fixedText(fit->kgeCorrelation, 3));
    row("KGE \u03b1", fixedText(fit->kgeVariability, 3));
    row("KGE \u03b2", fixedText(fit->kgeBias, 3));
    row("PBIAS (%)", fixedText(fit->percentBias, 1));
    row("RSR", fixedText(fit->rsr, 3));
    row("Peak error (m\u00b3/s)", fixedText(fit->peakError, 3));
    row("Peak error (%)", fixedText(fit->peakErrorPercent, 1));
    row("Peak timing error (h)", fixedText(fit->peakTimingError, 2));
    row("Volume error (%)", fixedText(fit->volumeErrorPercent, 1));
  }
  return s + "</tbody></table>";
}

// Plots the calculated hydrograph, labelled Calculated when label1 is empty. When recorded
// ordinates exist it adds only those, placed at their own start index; otherwise it adds any
// second hydrograph in full from the start. Rainfall and its excess form the hyetograph when
// rainfall is present.
Plot sitePlot(const driver::SiteResult& site, double dt) {
  Plot p;
  p.title = latin1ToUtf8(siteName(site)) + " (" + std::string(kindName(site.kind)) + ")";
  p.timeIncrement = dt;
  p.curves.push_back({latin1ToUtf8(site.label1.empty() ? "Calculated" : site.label1), site.hydrograph1, 0,
                      calculatedColour, false, false, false});
  if (site.recordedCount > 0) {
    // Only the ordinates the storm file recorded; the zeros around them are no flows.
    const auto first = site.hydrograph2.begin() + site.recordedFirst;
    // E.g. a recordedFirst of 4 and a recordedCount of 10 take ordinates 4 to 13, drawn from the
    // fifth time step.
    p.curves.push_back({"Recorded", {first, first + site.recordedCount}, static_cast<std::size_t>(site.recordedFirst),
                        secondColour, false, true, false});
  } else if (!site.hydrograph2.empty()) {
    p.curves.push_back({latin1ToUtf8(site.label2), site.hydrograph2, 0, secondColour, true, false, false});
  }
  if (!site.rainfall.empty()) {
    p.hyetograph.push_back({"Rainfall", site.rainfall, rainColour});
    p.hyetograph.push_back({"Rainfall-excess", site.rainfallExcess, excessColour});
  }
  return p;
}

// A gated storage's operation: outflow and transfer against time with the level on the
// right-hand axis, and the gate opening below.
std::string gatedSection(const state::GatedSeries& g, std::size_t index) {
  // The steps are in minutes but the plots take hours: a 5 min step gives 5 / 60, about 0.0833 h.
  const double dt = g.stepMinutes / 60.0;
  const std::string name = latin1ToUtf8(g.name);
  Plot flows;
  flows.title = name + " (gated storage): outflow, transfer and level";
  flows.timeIncrement = dt;
  flows.rightAxis = "Level (m)";
  flows.curves = {{"Outflow", g.outflow, 0, calculatedColour, false, false, false},
                  {"Transfer", g.transfer, 0, secondColour, true, false, false},
                  {"Level", g.level, 0, "#2e7d32", false, false, true}};
  Plot gates;
  gates.title = name + " (gated storage): gate opening";
  gates.timeIncrement = dt;
  gates.leftAxis = "Gate opening";
  gates.curves = {{"Gate opening", g.gateOpening, 0, "#6a1b9a", false, false, false}};
  // Section ids run gated-1, gated-2 and so on in results order, one-based like the site-N ids.
  return "<section class=\"gated\" id=\"gated-" + std::to_string(index + 1) + "\"><h2>Gated storage: " +
         htmlEscaped(name) + "</h2><p>Every simulation step of " + shortestText(g.stepMinutes) +
         " min, as in the storage's diagnostic file.</p>" + svgPlot(flows) + svgPlot(gates) + "</section>\n";
}

}  // namespace

// Builds the page in order: the head with its inline style, the heading and run line, the summary
// table, one section per site, then one section per gated storage. Names and titles pass through
// latin1ToUtf8 and then htmlEscaped, to match the declared utf-8 charset.
std::string htmlReport(const driver::Results& r) {
  const std::string title = htmlEscaped(latin1ToUtf8(r.catchmentName));
  std::string s = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
                  "</title><style>" + style + "</style></head><body>\n";
  s += "<h1>" + title + "</h1>\n<p class=\"run\">" + htmlEscaped(latin1ToUtf8(r.stormTitle)) + " &mdash; " +
       htmlEscaped(r.runType) + " run, time increment " + shortestText(r.timeIncrement) + " h</p>\n";
  s += "<h2>Summary</h2>\n" + summaryTable(r) + "\n";
  for (std::size_t i = 0; i < r.sites.size(); ++i) {
    const driver::SiteResult& site = r.sites[i];
    s += "<section class=\"site\" id=\"site-" + std::to_string(i + 1) + "\"><h2>" +
         htmlEscaped(latin1ToUtf8(site.title)) + "</h2><div class=\"site-body\">" +
         svgPlot(sitePlot(site, r.timeIncrement)) + statisticsTable(site, r.timeIncrement) + "</div></section>\n";
  }
  for (std::size_t i = 0; i < r.gated.size(); ++i) s += gatedSection(r.gated[i], i);
  return s + "</body></html>\n";
}

// Places the report beside the output file under the same stem, e.g. runs/job.out gives
// runs/job.html, in the same folder as the CSV files.
std::filesystem::path reportPath(const std::filesystem::path& outputFile) {
  return outputFile.parent_path() / (outputFile.stem().string() + ".html");
}

}  // namespace kova::report
