// A small plotting module: time-series plots drawn as inline SVG, with axes, ticks, units,
// a legend, and a hyetograph hanging from the top axis. No scripts, no external fonts.
#pragma once

#include <string>
#include <vector>

namespace kova::report {

// One curve: value i is at time (firstOrdinate + i) x the plot's time increment.
struct Curve {
  std::string name;    // legend text, UTF-8
  std::vector<float> values;
  std::size_t firstOrdinate = 0;
  std::string colour;  // an SVG colour
  bool dashed = false;
  bool markers = false;  // a small circle at every point (recorded flows)
  bool rightAxis = false;  // on the right-hand axis (a level, a gate opening)
};

// Depth bars hanging from the top axis, one per ordinate (mm per increment).
struct Bars {
  std::string name;
  std::vector<float> values;
  std::string colour;
};

struct Plot {
  std::string title;
  double timeIncrement = 1.0;  // hours between ordinates
  std::string leftAxis = "Discharge (m\u00b3/s)";
  std::string rightAxis;       // the right-hand curves' axis label; empty when there are none
  std::vector<Curve> curves;
  std::vector<Bars> hyetograph;  // drawn in order, each over the one before
  std::string barsAxis = "Rainfall (mm)";
};

// The plot as one <svg> element (class "plot"); every curve is a <polyline class="curve">
// with data-points holding its number of points.
std::string svgPlot(const Plot& plot);

// Tick values from lo to hi at a round step (1, 2 or 5 x 10^k), about `count` of them.
std::vector<double> niceTicks(double lo, double hi, int count);

}  // namespace kova::report
