// Progress of an ensemble on standard error: a bar redrawn in place with the runs done,
// runs per second and the time left when standard error is a terminal, else a line at
// every tenth of the runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace kova::ensemble {

struct ProgressMeter {
  std::FILE* out = stderr;
  bool terminal = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn{};
  std::size_t lastTenth = 0;
};

// A meter for standard error, drawing a bar when it is a terminal.
ProgressMeter progressOnStandardError();

// The text of the bar or line for `done` of `total` runs after `seconds`.
std::string progressText(std::size_t done, std::size_t total, double seconds, bool terminal);

// Reports `done` of `total`: redraws the bar (at most five times a second, and at the end),
// or writes a line when a new tenth is reached.
void reportProgress(ProgressMeter& meter, std::size_t done, std::size_t total);

}  // namespace kova::ensemble
