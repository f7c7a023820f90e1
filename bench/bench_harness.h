// The benchmark program's measuring: each case runs in a child process of its own (so its
// peak memory is its own), in rounds of batches timed by the wall clock; a case with a
// reference runs the two in turn, batch against batch, and reports the median of the
// ratios of the pairs, so a comparison holds while the machine's speed drifts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kova::bench {

// One unit of work: a job, a routed hydrograph, a batch of numbers written. It returns the
// units it did (jobs, ordinates, numbers) for the rate column.
using Work = std::function<double()>;

struct Case {
  std::string name;
  Work work;
  std::string rateUnit = "jobs";  // what the rate column counts
  std::string referenceName;      // empty: no reference
  Work reference;
  // Peak memory of the case: the child's own (0), or one reported by the work itself
  // (a process the work starts), in kB.
  std::function<long()> peakOf;
};

struct Settings {
  double batchSeconds = 0.05;  // a batch runs at least this long
  int rounds = 7;              // batches of each side timed
  std::string filter;          // run only the cases whose name holds this text
};

// Measures every case and prints one table on standard output.
void runCases(const std::vector<Case>& cases, const Settings& settings);

// The peak memory (kB) of the children this process has waited for, the largest one.
long childrenPeakKb();

}  // namespace kova::bench
