// kova summarize RESULTS.csv --by aep,duration_h --site NAME: prints the summary and
// writes it beside the results (RESULTS_summary.csv) or to --out.
#include "cli/summarize_command.h"

#include <cstdio>
#include <memory>

#include "ensemble/design_summary.h"

namespace kova::cli {

namespace {

// Filled by CLI11 and read by runSummarize once parsing is done.
struct SummarizeArguments {
  std::string results;
  std::vector<std::string> by;
  std::string site;
  std::string out;
};

// Either readCsv or summarize fills `message`, and both failures are reported in one form that
// names the results file; summarize is not tried when the file cannot be read.
int runSummarize(const SummarizeArguments& a) {
  std::string message;
  const std::optional<ensemble::CsvTable> table = ensemble::readCsv(a.results, message);
  std::optional<ensemble::DesignSummary> summary;
  if (table) summary = ensemble::summarize(*table, a.by, a.site, message);
  if (!summary) {
    std::fprintf(stderr, "kova summarize: %s: %s\n", a.results.c_str(), message.c_str());
    return 1;
  }
  // An empty --out means RESULTS.csv gives RESULTS_summary.csv beside it.
  const std::string out = a.out.empty() ? ensemble::besideFile(a.results, "_summary.csv") : a.out;
  // The file is written before anything is printed, so a failed write leaves standard output
  // empty.
  if (!ensemble::writeText(out, ensemble::summaryCsv(*summary))) {
    std::fprintf(stderr, "kova summarize: cannot write %s\n", out.c_str());
    return 1;
  }
  std::fputs(ensemble::summaryText(*summary).c_str(), stdout);
  return 0;
}

}  // namespace

void addSummarizeCommand(CLI::App& app, CommandAction& action) {
  auto args = std::make_shared<SummarizeArguments>();
  CLI::App* sub = app.add_subcommand("summarize", "Design-storm summary of an ensemble's peaks at one site");
  sub->add_option("RESULTS.csv", args->results, "An ensemble's results file")->required();
  // With the ',' delimiter, "aep,duration_h" gives two columns, the same as giving --by twice.
  sub->add_option("--by", args->by, "Columns to group by, the duration last (say aep,duration_h)")
      ->delimiter(',')
      ->required();
  sub->add_option("--site", args->site, "The site, as the results file names it")->required();
  sub->add_option("--out", args->out, "Summary file (default: RESULTS_summary.csv)");
  // The command only stores its run here; main runs it after the parse succeeds.
  sub->callback([args, &action] { action = [args] { return runSummarize(*args); }; });
}

}  // namespace kova::cli
