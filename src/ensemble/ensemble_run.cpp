// The ensemble on threads: each worker takes the next set, runs it on its own job state
// and keeps its rows in the set's place, so that the file is the same on any number of
// threads.
#include "ensemble/ensemble_run.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "driver/results.h"
#include "ensemble/result_rows.h"

namespace kova::ensemble {

std::vector<std::size_t> shardSets(std::size_t setCount, Shard shard) {
  std::vector<std::size_t> sets;
  for (std::size_t i = shard.index; i < setCount; i += std::max<std::size_t>(shard.count, 1)) sets.push_back(i);
  return sets;
}

EnsembleOutcome runEnsemble(const SetsPlan& plan, const driver::Parameters& base, const EnsembleOptions& options) {
  const std::vector<std::size_t> sets = shardSets(plan.rows.size(), options.shard);
  EnsembleOutcome outcome;
  outcome.total = sets.size();
  outcome.rows.resize(plan.rows.size());
  std::atomic<std::size_t> next{0};
  std::mutex finished;
  auto worker = [&] {
    for (;;) {
      if (options.stop != nullptr && options.stop->load()) return;
      const std::size_t k = next.fetch_add(1);
      if (k >= sets.size()) return;
      const std::size_t set = sets[k];
      const driver::Results results = driver::run(setParameters(plan, set, base));
      std::vector<CsvRow> rows = resultRows(set + 1, setLabels(plan, set), results);
      const std::lock_guard<std::mutex> lock(finished);
      outcome.rows[set] = std::move(rows);
      outcome.done += 1;
      if (results.status != 0) outcome.failed += 1;
      if (options.progress) options.progress(outcome.done, outcome.total);
    }
  };
  const unsigned threads = std::max(1U, std::min<unsigned>(options.threads, static_cast<unsigned>(sets.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  return outcome;
}

std::string resultsText(const SetsPlan& plan, const EnsembleOutcome& outcome) {
  std::string text = csvLine(resultHeader(plan.labels));
  for (const auto& rows : outcome.rows)
    if (rows)
      for (const CsvRow& row : *rows) text += csvLine(row);
  return text;
}

}  // namespace kova::ensemble
