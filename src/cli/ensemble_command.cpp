// kova ensemble: the options, the checks before any run, the runs with their progress and
// Ctrl-C, and the files written.
#include "cli/ensemble_command.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "driver/parameter_file.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/progress.h"
#include "ensemble/sampling.h"
#include "ensemble/sets_plan.h"
#include "ensemble/shard_merge.h"

namespace kova::cli {

namespace {

struct EnsembleArguments {
  std::vector<std::string> files;  // the parameter file, or with --merge the shard results
  std::string sets;
  std::string out;
  // hardware_concurrency may report 0 when the machine's core count is unknown; the max keeps at
  // least one thread.
  unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  // 0 means --sample was not given; setsTable relies on this to tell a sampled ensemble from one
  // with a sets file.
  std::size_t sample = 0;
  std::uint64_t seed = 1;
  std::vector<std::string> vary;
  bool lhs = false;
  std::string shard;
  bool merge = false;
};

// Set by the SIGINT handler and polled by runEnsemble through options.stop. It is a lock-free
// atomic so that a signal handler may store to it.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the Ctrl-C handler sets the flag");

// Only raises the flag, so the runs can stop between sets and still leave their results to be
// written.
void requestStop(int /*signal*/) { stopRequested.store(true); }

int refuse(const std::string& message) {
  std::fprintf(stderr, "kova ensemble: %s\n", message.c_str());
  return 1;
}

// Reads the whole file in binary mode so its bytes, line ends included, are unchanged; nullopt
// when the file cannot be opened.
std::optional<std::string> fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "K/N" with 0 <= K < N.
std::optional<ensemble::Shard> parseShard(const std::string& text) {
  // For example "2/4" gives k 2 and n 4, while "4/4" and "1/0" are refused because K must be below
  // N, which must not be 0.
  const auto slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  try {
    std::size_t used = 0;
    // `used` must reach the slash, so trailing text such as in "1x/3" is refused; stoul throws on
    // an empty or non-numeric part, and the catch turns that into nullopt.
    const unsigned long k = std::stoul(text.substr(0, slash), &used);
    if (used != slash) return std::nullopt;
    const std::string rest = text.substr(slash + 1);
    const unsigned long n = std::stoul(rest, &used);
    if (used != rest.size() || n == 0 || k >= n) return std::nullopt;
    return ensemble::Shard{k, n};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Merge mode needs no parameter file: FILES then holds the shards' results, and the joined text is
// built fully before --out is written.
int mergeCommand(const EnsembleArguments& a) {
  if (a.out.empty() || a.files.empty()) return refuse("--merge needs --out and the shards' results files");
  std::string message;
  const std::optional<std::string> text = ensemble::mergeResults(a.files, message);
  if (!text) return refuse(message);
  if (!ensemble::writeText(a.out, *text)) return refuse("cannot write " + a.out);
  return 0;
}

// The sets: the sets file, or those drawn from the --vary distributions.
std::optional<ensemble::CsvTable> setsTable(const EnsembleArguments& a, std::string& message) {
  // Exactly one of --sets and --sample must be given; both given and neither given are refused
  // with the same message.
  if (a.sets.empty() == (a.sample == 0)) {
    message = "give either --sets SETS.csv or --sample N with --vary";
    return std::nullopt;
  }
  if (!a.sets.empty()) return ensemble::readCsv(a.sets, message);
  if (a.vary.empty()) {
    message = "--sample needs at least one --vary NAME=DISTRIBUTION";
    return std::nullopt;
  }
  std::vector<ensemble::Variation> variations;
  for (const std::string& v : a.vary) {
    auto variation = ensemble::parseVariation(v, message);
    if (!variation) {
      message = "--vary " + message;
      return std::nullopt;
    }
    variations.push_back(std::move(*variation));
  }
  // The draw depends only on the variations, the count, the seed and --lhs, so the same arguments
  // give the same sets again.
  return ensemble::sampleSets(variations, a.sample, a.seed, a.lhs);
}

// Checks everything it can before any run: the merge mode first, then one parameter file, the
// shard, the parameters, and the sets against the job. Only after all of these pass does the
// ensemble start.
int runEnsembleCommand(const EnsembleArguments& a) {
  if (a.merge) return mergeCommand(a);
  if (a.files.size() != 1) return refuse("give one parameter file (JOB.par)");
  ensemble::Shard shard;
  if (!a.shard.empty()) {
    const auto parsed = parseShard(a.shard);
    if (!parsed) return refuse("--shard " + a.shard + ": give K/N with 0 <= K < N");
    shard = *parsed;
  }
  const std::string& parameterFile = a.files.front();
  driver::Parameters base;
  std::vector<std::string> messages;
  if (!driver::loadParameters(parameterFile, base, messages)) {
    for (const std::string& line : messages) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  // The individual runs write no output or log files; all of their results end up in the single
  // results file.
  base.writeFiles = false;
  base.writeLog = false;
  // Every run reads the same catchment and storm: once, from memory.
  base.catchmentText = fileText(base.catchmentFile);
  base.stormText = fileText(base.stormFile);
  const ensemble::JobShape shape = ensemble::probeShape(base);

  std::string message;
  // The name used in messages about the sets, since sampled sets have no file of their own yet.
  const std::string setsName = a.sets.empty() ? "the sampled sets" : a.sets;
  const std::optional<ensemble::CsvTable> table = setsTable(a, message);
  if (!table) return refuse(message);
  const std::optional<ensemble::SetsPlan> plan = ensemble::planSets(*table, setsName, base, shape, message);
  if (!plan) return refuse(message);

  // Without --out the results go beside the parameter file (JOB.par gives JOB_ensemble.csv),
  // and drawn sets beside the results (RESULTS.csv gives RESULTS_sets.csv).
  const std::string out = a.out.empty() ? ensemble::besideFile(parameterFile, "_ensemble.csv") : a.out;
  const std::string setsOut = ensemble::besideFile(out, "_sets.csv");
  // Only drawn sets are written, because a sets file is already on disk; they are written before
  // any run, so they exist even when the runs are stopped.
  if (a.sets.empty()) {
    std::string setsText = ensemble::csvLine(table->header);
    for (const ensemble::CsvRow& row : table->rows) setsText += ensemble::csvLine(row);
    if (!ensemble::writeText(setsOut, setsText)) return refuse("cannot write " + setsOut);
  }

  ensemble::ProgressMeter meter = ensemble::progressOnStandardError();
  ensemble::EnsembleOptions options;
  options.threads = a.threads;
  options.shard = shard;
  options.stop = &stopRequested;
  options.progress = [&meter](std::size_t done, std::size_t total) { ensemble::reportProgress(meter, done, total); };
  // The flag is cleared before the handler is installed, so only a Ctrl-C during these runs can
  // stop them.
  stopRequested.store(false);
  // The previous SIGINT handler is put back after the runs, so a Ctrl-C while the results are
  // being written acts as it did before.
  const auto previous = std::signal(SIGINT, requestStop);
  const ensemble::EnsembleOutcome outcome = ensemble::runEnsemble(*plan, base, options);
  std::signal(SIGINT, previous);

  // The results are written even after a stop, holding the rows of the runs that finished.
  if (!ensemble::writeText(out, ensemble::resultsText(*plan, outcome))) return refuse("cannot write " + out);
  if (outcome.done < outcome.total) {
    // On a terminal the progress meter's line is ended first, so the message starts on a line of
    // its own.
    if (meter.terminal) std::fputc('\n', stderr);
    std::fprintf(stderr, "kova ensemble: stopped after %zu of %zu runs; their rows are in %s\n", outcome.done,
                 outcome.total, out.c_str());
    // 130 is 128 plus SIGINT's number 2, the status shells report for a process ended by Ctrl-C.
    return 130;
  }
  // Failed runs do not change the exit status: each one has a row in the results that says why.
  if (outcome.failed > 0)
    std::fprintf(stderr, "kova ensemble: %zu of %zu runs failed; their rows say why\n", outcome.failed, outcome.total);
  return 0;
}

}  // namespace

void addEnsembleCommand(CLI::App& app, CommandAction& action) {
  // Shared for the same reason as in the calibrate command: CLI11 fills the fields and the stored
  // action keeps them alive.
  auto args = std::make_shared<EnsembleArguments>();
  CLI::App* sub = app.add_subcommand("ensemble", "Run a job once per set of parameter changes, into one results file");
  sub->add_option("FILES", args->files, "The job's parameter file (with --merge: the shards' results files)");
  sub->add_option("--sets", args->sets,
                  "Sets file: a column per change (kc, m, kc.<area>, m.<area>, il.<burst>.<area>, "
                  "loss.<burst>.<area>, storm, level.<storage name>) and label columns, a row per run");
  sub->add_option("--threads", args->threads, "Runs at once (default: the machine's cores)")->check(CLI::PositiveNumber);
  sub->add_option("--out", args->out, "Results file (default: JOB_ensemble.csv beside the parameter file)");
  sub->add_option("--sample", args->sample, "Draw this many sets from the --vary distributions")
      ->check(CLI::PositiveNumber);
  sub->add_option("--seed", args->seed, "Seed of the draw (the same seed gives the same sets everywhere)");
  sub->add_option("--vary", args->vary,
                  "NAME=uniform:LOW:HIGH, NAME=normal:MEAN:SD[:LOW:HIGH] or NAME=lognormal:MU:SIGMA[:LOW:HIGH]");
  sub->add_flag("--lhs", args->lhs, "Latin hypercube: one sample in each of N equal-probability strata");
  sub->add_option("--shard", args->shard, "K/N: run only the sets whose index (from 0) is K modulo N");
  sub->add_flag("--merge", args->merge, "Join the shards' results files into --out, in set order");
  sub->callback([args, &action] { action = [args] { return runEnsembleCommand(*args); }; });
}

}  // namespace kova::cli
