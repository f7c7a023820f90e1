// One- and two-dimensional table look-ups with their warnings to the log.
#include "numerics/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "messages/messages.h"
#include "io/format.h"

namespace kova::numerics {

namespace {

// Two abscissae closer than this are one point: the look-up takes a table value there
// instead of dividing by their difference.
constexpr double samePoint = std::numeric_limits<float>::min();
// The loop that builds the x list for the unsorted-table warning stops adding values once the text
// reaches this length, and warn then cuts it to exactly this.
constexpr std::size_t listBufferLength = 20000;  // the unsorted-table message
constexpr std::size_t warningBufferLength = 100;  // the grid and bounded look-up messages
// In the y-from-z inversion, neighbouring column values closer than this count as flat and give
// the upper row's y instead of a division.
constexpr float flatColumn = 0.001F;              // a column step below this is not inverted

void warn(state::Job& job, std::string text, std::size_t bufferLength) {
  if (text.size() > bufferLength) text.resize(bufferLength);
  messages::warnmess(job, text);
}

// One-based access, matching the table layout: at(v, 1) is v[0].
double at(std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

}  // namespace

int linterp(state::Job& job, int n, std::span<const float> x, std::span<const float> y, float xValue,
            float& yValue) {
  // n is cut to the shorter array, so a count larger than the data never reads past it. Under two
  // points there is no segment, and status 1 comes back with 0.
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n < 2) {
    yValue = 0.0F;
    messages::warnmess(job, "LinTerp: Number of array elements specified as zero or one");
    return 1;
  }
  bool sorted = true;
  // Equal neighbours count as sorted; only a strict decrease fails. A failure logs the x values as
  // shortest reals and gives y(1) with status 1.
  for (int i = 1; i < n; ++i) sorted = sorted && !(at(x, i) > at(x, i + 1));
  if (!sorted) {
    messages::warnmess(job,
                     "LinTerp: X input array not sorted in increasing order. X Array will be shown in the "
                     "following message.");
    std::string list;
    for (int i = 1; i <= n && list.size() < listBufferLength; ++i) {
      if (i > 1) list += ' ';
      list += io::shortestReal(x[static_cast<std::size_t>(i - 1)]);
    }
    warn(job, list, listBufferLength);
    yValue = y[0];
    return 1;
  }

  const double v = xValue;
  double result = 0.0;
  // At or below x(1) the first segment is extended. Example: x = (1, 2), y = (10, 20), v = 0 gives
  // 10 - 1 x 10 / 1 = 0.
  if (!(v > at(x, 1))) {
    if (std::abs(at(x, 2) - at(x, 1)) <= samePoint) {
      result = at(y, 1);
    } else {
      result = at(y, 1) - (at(x, 1) - v) * (at(y, 2) - at(y, 1)) / (at(x, 2) - at(x, 1));
    }
  } else if (!(v < at(x, n))) {
    if (std::abs(at(x, n) - at(x, n - 1)) <= samePoint) {
      result = at(y, n);
    } else {
      result = at(y, n) + (v - at(x, n)) * (at(y, n) - at(y, n - 1)) / (at(x, n) - at(x, n - 1));
    }
  } else {
    // i steps to the first abscissa above v, so v lies in (x(i-1), x(i)]. Example: x = (1, 2, 4),
    // v = 3 stops at i = 3, giving y(3) + (y(2) - y(3)) x 1 / 2, half way between y(2) and y(3).
    int i = 2;
    while (i < n && !(at(x, i) > v)) ++i;
    if (std::abs(at(x, i) - at(x, i - 1)) < samePoint) {
      result = at(y, i);
    } else {
      result = at(y, i) + (at(y, i - 1) - at(y, i)) * (at(x, i) - v) / (at(x, i) - at(x, i - 1));
    }
  }
  yValue = static_cast<float>(result);
  return 0;
}

int linterp(state::Job& job, std::span<const float> x, std::span<const float> y, float xValue, float& yValue) {
  const std::size_t points = std::min({x.size(), y.size(), static_cast<std::size_t>(std::numeric_limits<int>::max())});
  return linterp(job, static_cast<int>(points), x, y, xValue, yValue);
}

namespace {

// Column-major with leading dimension leading: i runs along x and j along y, both one-based.
float cell(const Grid& g, int i, int j) {
  return g.z[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(g.leading)];
}

// A grid whose arrays hold what its sizes promise, with two points each way at least.
bool usable(const Grid& g) {
  // z must reach the last cell's offset plus one. Example: nx = 3, ny = 2, leading = 4 needs (2 -
  // 1) x 4 + 3 = 7 values.
  if (g.nx < 2 || g.ny < 2 || g.leading < g.nx) return false;
  const auto nx = static_cast<std::size_t>(g.nx);
  const auto ny = static_cast<std::size_t>(g.ny);
  return g.x.size() >= nx && g.y.size() >= ny && g.z.size() >= (ny - 1) * static_cast<std::size_t>(g.leading) + nx;
}

bool refuseSmallGrid(state::Job& job, const Grid& g, float& result) {
  if (usable(g)) return false;
  messages::warnmess(job, "LinTerp_2d: one or more dimensions smaller than 2");
  result = 0.0F;
  return true;
}

// Brackets v in values(1..n); above the table the bracket of the previous call stays
// (the last interval when there is none that fits this table) and the value is reported.
int bracket(state::Job& job, Bracket& b, std::span<const float> values, int n, float v, const char* axis) {
  // At or below the first value the first interval is taken, with no warning, and the caller
  // extends it downward.
  if (v <= values[0]) {
    b = {1, 2};
    return gridFound;
  }
  // lo steps down from n - 1 while values(lo) >= v, leaving values(lo) < v <= values(lo + 1).
  // Example: values (1, 2, 3, 4), v = 2.5 gives {2, 3}.
  if (v <= at(values, n)) {
    int lo = n - 1;
    while (lo > 1 && !(at(values, lo) < v)) --lo;
    b = {lo, lo + 1};
    return gridFound;
  }
  warn(job,
       std::string("2D Interpolate - ") + axis + " value higher than higher value: " + io::shortestReal(v) + " vs. " +
           io::shortestReal(values[static_cast<std::size_t>(n - 1)]),
       warningBufferLength);
  // A kept bracket must be one in-range interval; otherwise the last interval is used and the
  // look-up extrapolates from it.
  if (b.lo < 1 || b.hi > n || b.hi != b.lo + 1) b = {n - 1, n};
  return gridAbove;
}

}  // namespace

int linterp_2d(state::Job& job, GridBrackets& brackets, const Grid& grid, float xValue, float yValue,
               float& zValue) {
  if (refuseSmallGrid(job, grid, zValue)) return gridTooSmall;
  int error = bracket(job, brackets.x, grid.x, grid.nx, xValue, "X");
  // y is bracketed on a copy. Above its table the function returns gridAbove at once, leaving
  // brackets.y and zValue as they were. An x above its table still interpolates and returns
  // gridAbove as its status.
  Bracket trialY = brackets.y;
  if (bracket(job, trialY, grid.y, grid.ny, yValue, "Y") == gridAbove) return gridAbove;
  brackets.y = trialY;

  const int i1 = brackets.x.lo;
  const int i2 = brackets.x.hi;
  const int j1 = brackets.y.lo;
  const int j2 = brackets.y.hi;
  const float yx1 = grid.y[static_cast<std::size_t>(j1 - 1)];
  const float yx2 = grid.y[static_cast<std::size_t>(j2 - 1)];
  // Interpolates along y in columns i1 and i2, then between those two results along x.
  const float z1 = cell(grid, i1, j1) + (cell(grid, i1, j2) - cell(grid, i1, j1)) * (yValue - yx1) / (yx2 - yx1);
  const float z2 = cell(grid, i2, j1) + (cell(grid, i2, j2) - cell(grid, i2, j1)) * (yValue - yx1) / (yx2 - yx1);
  const float x1 = grid.x[static_cast<std::size_t>(i1 - 1)];
  const float x2 = grid.x[static_cast<std::size_t>(i2 - 1)];
  zValue = z1 + (xValue - x1) * (z2 - z1) / (x2 - x1);
  return error;
}

int linterp_2d_y_from_x_and_z(state::Job& job, Bracket& xBracket, const Grid& grid, float xValue, float& yValue,
                              float zValue) {
  if (refuseSmallGrid(job, grid, yValue)) return gridTooSmall;
  const int error = bracket(job, xBracket, grid.x, grid.nx, xValue, "X");
  const int i1 = xBracket.lo;
  const int i2 = xBracket.hi;
  const float x1 = grid.x[static_cast<std::size_t>(i1 - 1)];
  const float x2 = grid.x[static_cast<std::size_t>(i2 - 1)];
  const float w = (xValue - x1) / (x2 - x1);
  // column(j) is row j of z taken along x at weight w, so the search inverts z over y at the given
  // x.
  auto column = [&](int j) { return cell(grid, i1, j) + w * (cell(grid, i2, j) - cell(grid, i1, j)); };

  // Stops at the first j with z in (column(j-1), column(j)], or at j = 2 when z is at or below
  // column(1). With no match j ends at ny + 1 and is pulled back to ny, so the last pair
  // extrapolates.
  int j = 2;
  for (; j <= grid.ny; ++j) {
    if ((j == 2 && zValue <= column(1)) || (column(j - 1) < zValue && zValue <= column(j))) break;
  }
  j = std::min(j, grid.ny);
  const float c0 = column(j - 1);
  const float c1 = column(j);
  const float y0 = grid.y[static_cast<std::size_t>(j - 2)];
  const float y1 = grid.y[static_cast<std::size_t>(j - 1)];
  yValue = std::abs(c1 - c0) >= flatColumn ? y0 + (zValue - c0) * (y1 - y0) / (c1 - c0) : y1;
  return error;
}

int linearinterpolate(state::Job& job, std::string_view name, int n, std::span<const float> x,
                      std::span<const float> y, int start, float xValue, float& yValue) {
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  // An empty table gives outsideTableValue with belowTable and no warning.
  if (n < 1) {
    yValue = outsideTableValue;
    return belowTable;
  }
  // Outside the table the result is outsideTableValue. The log line names the trimmed table and
  // both values in F15.2 fields.
  auto outside = [&](const char* where, float limit) {
    yValue = outsideTableValue;
    warn(job, std::string(io::trimRight(name)) + " " + io::formatF(15, 2, xValue) + where + io::formatF(15, 2, limit),
         warningBufferLength);
  };
  if (xValue < x[0]) {
    outside(" below the low value: ", x[0]);
    return belowTable;
  }
  if (xValue > x[static_cast<std::size_t>(n - 1)]) {
    outside(" above the high value: ", x[static_cast<std::size_t>(n - 1)]);
    return aboveTable;
  }
  // The search starts at interval start, clamped to 1..n, so a caller can pass the interval of its
  // previous look-up. If no interval from there to the end holds the value, those from the first
  // up to start are tried.
  start = std::clamp(start, 1, n);
  auto search = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      const float lo = x[static_cast<std::size_t>(i - 1)];
      const float hi = x[static_cast<std::size_t>(i)];
      if (lo <= xValue && xValue <= hi) {
        const float ylo = y[static_cast<std::size_t>(i - 1)];
        yValue = ylo + (xValue - lo) * (y[static_cast<std::size_t>(i)] - ylo) / (hi - lo);
        return true;
      }
    }
    return false;
  };
  if (!search(start, n - 1)) search(1, std::min(start, n - 1));
  return 0;
}

}  // namespace kova::numerics
