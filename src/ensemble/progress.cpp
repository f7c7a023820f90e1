// The progress bar and the progress lines of an ensemble.
#include "ensemble/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace kova::ensemble {

namespace {

std::string hoursMinutesSeconds(double seconds) {
  // Rounds to whole seconds, negatives counting as 0: 3725.4 gives "1:02:05", and hours are not
  // wrapped.
  const auto s = static_cast<long>(std::lround(std::max(seconds, 0.0)));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

}  // namespace

ProgressMeter progressOnStandardError() {
  ProgressMeter meter;
  meter.terminal = isatty(fileno(stderr)) != 0;
  return meter;
}

std::string progressText(std::size_t done, std::size_t total, double seconds, bool terminal) {
  // Before any time has passed the rate is 0 and the time left is shown as 0:00:00.
  const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  const double left = rate > 0.0 ? static_cast<double>(total - done) / rate : 0.0;
  // With 7 of 20 runs the line reads 35 % and the bar has 30 * 7 / 20 = 10 of its 30 cells filled;
  // a total of 0 counts as complete.
  const int percent = total == 0 ? 100 : static_cast<int>(100 * done / total);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "%zu/%zu runs, %.1f runs/s, %s left", done, total, rate, hoursMinutesSeconds(left).c_str());
  if (!terminal) return std::to_string(percent) + " % " + numbers;
  constexpr int width = 30;
  const int filled = total == 0 ? width : static_cast<int>(width * done / total);
  return "[" + std::string(static_cast<std::size_t>(filled), '#') + std::string(static_cast<std::size_t>(width - filled), ' ') +
         "] " + std::to_string(percent) + " % " + numbers;
}

void reportProgress(ProgressMeter& meter, std::size_t done, std::size_t total) {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - meter.start).count();
  if (meter.terminal) {
    // Skips a redraw within 200 ms of the last one unless this is the final report; lastDrawn
    // starts at the clock's epoch, so the first report always draws. "\r" returns to the line
    // start so the bar overwrites itself.
    if (done < total && now - meter.lastDrawn < std::chrono::milliseconds(200)) return;
    meter.lastDrawn = now;
    std::fprintf(meter.out, "\r%s%s", progressText(done, total, seconds, true).c_str(), done == total ? "\n" : "");
  } else {
    // Writes only when the integer tenth grows: with 25 runs, done 3 gives tenth 1 and a line,
    // done 4 is still tenth 1 and is skipped, done 5 gives tenth 2.
    const std::size_t tenth = total == 0 ? 10 : 10 * done / total;
    if (tenth <= meter.lastTenth) return;
    meter.lastTenth = tenth;
    std::fprintf(meter.out, "%s\n", progressText(done, total, seconds, false).c_str());
  }
  std::fflush(meter.out);
}

}  // namespace kova::ensemble
