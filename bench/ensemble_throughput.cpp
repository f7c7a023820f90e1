// Ensemble throughput: the example job as an ensemble of runs in one process, as the
// ensemble command runs it (catchment and storm read once, nothing written).
#include "ensemble_throughput.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/sets_plan.h"
#include "io/file_access.h"

namespace kova::bench {

// All setup runs once, when the Work is built, so it stays outside the timing. The catchment and
// storm names are resolved against the parameter file's folder.
Work ensembleOf(const std::string& parameterFile, unsigned threads, std::size_t runs) {
  driver::Parameters job;
  std::vector<std::string> messages;
  if (!driver::loadParameters(parameterFile, job, messages)) {
    std::fprintf(stderr, "kova_bench: cannot read %s\n", parameterFile.c_str());
    std::exit(1);
  }
  const std::string folder = driver::parameterFolder(parameterFile);
  job.catchmentFile = io::inFolder(folder, job.catchmentFile);
  job.stormFile = io::inFolder(folder, job.stormFile);
  const driver::Parameters base = ensemble::ensembleBase(job);
  // Builds a sets table with one column, kc, and one row per run: 1.00, 1.01 and so on, so 50 runs
  // end at 1.49. Its line numbers start at 2, one past the header.
  ensemble::CsvTable table;
  table.header = {"kc"};
  for (std::size_t i = 0; i < runs; ++i) {
    table.rows.push_back({std::to_string(1.0 + 0.01 * static_cast<double>(i))});
    table.lines.push_back(static_cast<int>(i) + 2);
  }
  std::string message;
  auto plan = ensemble::planSets(table, "sets", base, ensemble::probeShape(base), message);
  if (!plan) {
    std::fprintf(stderr, "kova_bench: %s\n", message.c_str());
    std::exit(1);
  }
  // The plan is held const behind a shared pointer, so every copy of the Work uses one plan.
  auto shared = std::make_shared<const ensemble::SetsPlan>(std::move(*plan));
  return [shared, base, threads, runs] {
    ensemble::EnsembleOptions options;
    options.threads = threads;
    const ensemble::EnsembleOutcome outcome = ensemble::runEnsemble(*shared, base, options);
    // When it runs in the measuring child, exiting here leaves the pipe unwritten, so the case
    // shows as failed.
    if (outcome.done != runs) std::exit(1);
    return static_cast<double>(runs);
  };
}

}  // namespace kova::bench
