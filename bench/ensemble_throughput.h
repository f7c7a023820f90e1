// Ensemble throughput: runs of the example job as one ensemble in this process.
#pragma once

#include <cstddef>
#include <string>

#include "bench_harness.h"

namespace kova::bench {

// An ensemble of `runs` runs of the job of `parameterFile` (kc varied from run to run) on
// `threads` threads, nothing written; the work returns the runs done.
Work ensembleOf(const std::string& parameterFile, unsigned threads, std::size_t runs);

}  // namespace kova::bench
