// The benchmark program's measuring and its table.
#include "bench_harness.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace kova::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the values by copy, so sorting leaves the caller's vector as it was. An empty list gives
// 0. An odd count gives the middle value. An even count averages the two middle values: {3, 1, 2,
// 4} sorts to {1, 2, 3, 4}, which gives 0.5 * (2 + 3) = 2.5.
double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// What a child hands back through its pipe.
struct Measured {
  double secondsPerCall = 0.0;  // median time of one call of the work
  double unitsPerSecond = 0.0;  // the rate, from the same median
  double ratio = -1.0;          // median of the pair ratios; < 0 without a reference
  long peakKb = 0;              // from the work itself, when it reports one
  // Nonzero when the case gave no usable measurement; the table then prints "failed" in place of a
  // row.
  int failed = 0;
};

// One timed batch: its wall-clock seconds and the sum of the units its calls returned.
struct Batch {
  double seconds = 0.0;
  double units = 0.0;
};

// The calls run back to back between two clock readings, so the loop's own cost is part of each
// batch.
Batch timeBatch(const Work& work, long calls) {
  Batch b;
  const auto start = Clock::now();
  for (long i = 0; i < calls; ++i) b.units += work();
  b.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return b;
}

// Calls per batch so that a batch lasts at least the batch time.
long callsPerBatch(const Work& work, double batchSeconds) {
  // Grows the count from one call until a batch reaches the batch time, with 2^30 calls as the
  // cap. For 0.05 s: 1 call takes 0.001 s, so scale = 60 is capped to 10 calls; 10 calls take 0.01
  // s, so scale = 6 gives 60 calls; 60 calls take 0.06 s, which is returned.
  long calls = 1;
  for (;;) {
    const Batch b = timeBatch(work, calls);
    if (b.seconds >= batchSeconds || calls >= (1L << 30)) return calls;
    // Aims 20% past the target so the next try usually passes it. A batch that read as zero
    // seconds grows tenfold.
    const double scale = b.seconds > 0.0 ? 1.2 * batchSeconds / b.seconds : 10.0;
    // The calls + 1 floor keeps the count moving when truncation would not: 1 call with scale 1.5
    // would otherwise stay at 1.
    calls = std::max(calls + 1, static_cast<long>(static_cast<double>(calls) * std::min(scale, 10.0)));
  }
}

// Both call counts are fixed before the rounds, so every round of one side times the same number
// of calls. Each round times the work and then the reference, so the two halves of a pair see the
// same machine state. A ratio of 2.0 means the work's call took twice the reference's. Each of the
// three medians is taken on its own, so they can come from different rounds.
Measured measure(const Case& c, const Settings& s) {
  Measured m;
  const long calls = callsPerBatch(c.work, s.batchSeconds);
  const long refCalls = c.reference ? callsPerBatch(c.reference, s.batchSeconds) : 0;
  std::vector<double> perCall;
  std::vector<double> rates;
  std::vector<double> ratios;
  for (int round = 0; round < s.rounds; ++round) {
    const Batch b = timeBatch(c.work, calls);
    perCall.push_back(b.seconds / static_cast<double>(calls));
    rates.push_back(b.units / b.seconds);
    if (c.reference) {
      const Batch r = timeBatch(c.reference, refCalls);
      ratios.push_back(perCall.back() / (r.seconds / static_cast<double>(refCalls)));
    }
  }
  m.secondsPerCall = median(perCall);
  m.unitsPerSecond = median(rates);
  if (!ratios.empty()) m.ratio = median(ratios);
  // peakOf is called after all rounds and inside the measuring child, so it sees what that child's
  // work started.
  if (c.peakOf) m.peakKb = c.peakOf();
  return m;
}

// Runs the case in a child; its peak memory is the child's unless the work reported one.
Measured measureInChild(const Case& c, const Settings& s) {
  // The result starts as failed, so a pipe or fork error returns a failure without any further
  // step.
  int fds[2];
  Measured m;
  m.failed = 1;
  if (pipe(fds) != 0) return m;
  // Flushes first so that output already buffered is not copied into the child and written a
  // second time.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return m;
  // Child branch: a std::exception thrown by the work is reported with the case name, and the
  // struct is still written with failed set.
  if (pid == 0) {
    close(fds[0]);
    Measured child;
    try {
      child = measure(c, s);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", c.name.c_str(), e.what());
      child.failed = 1;
    }
    const ssize_t written = write(fds[1], &child, sizeof child);
    // _exit skips the atexit handlers and stdio flushing inherited from the parent. The exit code
    // only tells whether the whole struct went through the pipe.
    _exit(written == static_cast<ssize_t>(sizeof child) ? 0 : 1);
  }
  // The parent closes its write end so that read sees end-of-file if the child ends without
  // writing.
  close(fds[1]);
  const ssize_t got = read(fds[0], &m, sizeof m);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  // Reaps the child and collects its own resource use. Its ru_maxrss is used only when the work
  // reported no peak of its own.
  wait4(pid, &status, 0, &usage);
  // A short read means the child did not finish. The partly filled struct is reset to a plain
  // failure.
  if (got != static_cast<ssize_t>(sizeof m)) {
    m = Measured{};
    m.failed = 1;
    return m;
  }
  if (m.peakKb == 0) m.peakKb = usage.ru_maxrss;
  return m;
}

// Picks the largest unit in which the value is at least 1. For example, 0.0042 gives "4.200 ms",
// and 3.5e-8 gives "35.00 ns".
std::string timeText(double seconds) {
  char text[32];
  if (seconds >= 1.0) {
    std::snprintf(text, sizeof text, "%.3f s", seconds);
  } else if (seconds >= 1e-3) {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f ns", seconds * 1e9);
  }
  return text;
}

}  // namespace

long childrenPeakKb() {
  rusage usage{};
  // RUSAGE_CHILDREN counts only descendants that have ended and been waited for. Called inside a
  // measuring child, it reads that child's spawned processes, not the child itself.
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

void runCases(const std::vector<Case>& cases, const Settings& settings) {
  std::printf("%-30s %12s %7s  %-26s %14s %9s\n", "case", "time", "ratio", "to", "rate /s", "peak MB");
  for (const Case& c : cases) {
    // An empty filter runs every case. Otherwise the filter is a plain substring test on the name.
    if (!settings.filter.empty() && c.name.find(settings.filter) == std::string::npos) continue;
    // The cases run one after another, each in a child of its own.
    const Measured m = measureInChild(c, settings);
    if (m.failed != 0) {
      std::printf("%-30s  failed\n", c.name.c_str());
      continue;
    }
    char ratio[16] = "-";
    // The ratio stays "-" when there was no reference, which measure marks with a negative ratio.
    if (m.ratio >= 0.0) std::snprintf(ratio, sizeof ratio, "%.2f", m.ratio);
    char rate[40];
    std::snprintf(rate, sizeof rate, "%.4g %s", m.unitsPerSecond, c.rateUnit.c_str());
    std::printf("%-30s %12s %7s  %-26s %14s %9.1f\n", c.name.c_str(), timeText(m.secondsPerCall).c_str(), ratio,
                c.referenceName.empty() ? "-" : c.referenceName.c_str(), rate,
                static_cast<double>(m.peakKb) / 1024.0);
    // Flushes after each row so that the table shows progress, and so that nothing is pending at
    // the next fork.
    std::fflush(stdout);
  }
}

}  // namespace kova::bench
