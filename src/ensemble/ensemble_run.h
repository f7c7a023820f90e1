// Runs the sets of a plan on threads, each on a job state of its own, nothing written but
// the rows they give; a run that fails keeps its row and the others go on.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "driver/parameters.h"
#include "ensemble/csv.h"
#include "ensemble/sets_plan.h"

namespace kova::ensemble {

// Which sets a process runs: those whose index (from 0) is `index` modulo `count`.
struct Shard {
  std::size_t index = 0;
  std::size_t count = 1;
};

struct EnsembleOptions {
  unsigned threads = 1;
  Shard shard;
  // Set (from another thread or a signal watcher) to start no further run.
  const std::atomic<bool>* stop = nullptr;
  // Called from one thread at a time after each finished run with (done, total).
  std::function<void(std::size_t, std::size_t)> progress;
};

struct EnsembleOutcome {
  std::size_t total = 0;   // sets of this shard
  std::size_t done = 0;
  std::size_t failed = 0;
  // Per set of the plan, in set order: its rows once it ran; sets of other shards and runs
  // never started stay empty.
  std::vector<std::optional<std::vector<CsvRow>>> rows;
};

// The sets a shard runs, in set order.
std::vector<std::size_t> shardSets(std::size_t setCount, Shard shard);

// Runs every set of the shard; `base` is the job with writeFiles and writeLog already off.
EnsembleOutcome runEnsemble(const SetsPlan& plan, const driver::Parameters& base, const EnsembleOptions& options);

// The results file's text: the header, then the rows of every set that ran, in set order.
std::string resultsText(const SetsPlan& plan, const EnsembleOutcome& outcome);

}  // namespace kova::ensemble
