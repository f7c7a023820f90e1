// Time-series plots as inline SVG.
#include "report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/text_encoding.h"

namespace kova::report {

namespace {

// The frame, in SVG user units.
constexpr double width = 760.0, left = 72.0, top = 44.0, plotBottom = 320.0;
// The frame is 276 units tall, so the bars may hang at most 0.3 × 276 = 82.8 units below the top.
constexpr double barBand = 0.3;  // the share of the plot's height the hyetograph may take
// Leaves 84 units under the plot for the tick labels, the axis title and the legend row at
// plotBottom + 60.
constexpr double height = plotBottom + 84.0;

// Maps data onto the frame: time onto x from left to right, left-axis values upward from
// plotBottom, right-axis values upward over their own range, and bar depths downward from top.
// frameOf sets the ranges before any mapping is done.
struct Frame {
  double right = width - 24.0;
  double tMax = 1.0;
  double yMin = 0.0, yMax = 1.0;  // left axis
  double rMin = 0.0, rMax = 1.0;  // right axis
  double barMax = 1.0;
  // Time 0 falls on left and tMax on right. frameOf keeps tMax at 1e-6 or more, so the division is
  // defined.
  [[nodiscard]] double x(double t) const { return left + (right - left) * t / tMax; }
  [[nodiscard]] double y(double v) const { return plotBottom - (plotBottom - top) * (v - yMin) / (yMax - yMin); }
  [[nodiscard]] double yRight(double v) const {
    return plotBottom - (plotBottom - top) * (v - rMin) / (rMax - rMin);
  }
  // A depth of barMax reaches the full band. Example: barMax 10 and depth 5 give 41.4 units.
  [[nodiscard]] double barDepth(double v) const { return (plotBottom - top) * barBand * v / barMax; }
};

// Every coordinate is written with one decimal.
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// The number of decimals comes from the step, capped at 6: a step of 0.2 gives ceil(0.699) = 1 and
// 0.05 gives 2, while steps of 1 or more give none. The 1e-9 keeps 0.1 at 1 decimal. Values within
// a millionth of a step from zero print as 0, which keeps "-0" off the axis.
std::string tickLabel(double v, double step) {
  const int decimals = step >= 1.0 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(v) < step * 1e-6 ? 0.0 : v);
  return buffer;
}

double niceStep(double span, int count) {
  const double raw = span / std::max(count, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * magnitude * (1.0 + 1e-9)) return m * magnitude;
  return 10.0 * magnitude;
}

// The top of an axis: a round value at or above v.
double roundedUp(double v, int count) {
  // A top that is zero, negative or NaN gives 1, so an empty plot still has a range.
  if (!(v > 0.0)) return 1.0;
  const double step = niceStep(v, count);
  // Example: v 37 with count 6 gives step 10 and a top of 40.
  return std::ceil(v / step - 1e-9) * step;
}

std::string text(double x, double y, const std::string& content, const std::string& extra = "") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + extra + ">" + htmlEscaped(content) + "</text>";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\" " +
         style + "/>";
}

// Sizes the frame in one pass over the curves and the bars. Points start at 2 so tMax stays
// positive, the left axis starts at 0, and non-finite values are skipped.
Frame frameOf(const Plot& plot) {
  Frame f;
  std::size_t points = 2;
  double yTop = 0.0, rLo = HUGE_VAL, rHi = -HUGE_VAL, bars = 0.0;
  for (const Curve& c : plot.curves) {
    points = std::max(points, c.firstOrdinate + c.values.size());
    for (float v : c.values) {
      if (!std::isfinite(v)) continue;
      if (c.rightAxis) {
        rLo = std::min(rLo, double{v});
        rHi = std::max(rHi, double{v});
      } else {
        yTop = std::max(yTop, double{v});
      }
    }
  }
  for (const Bars& b : plot.hyetograph)
    for (float v : b.values)
      if (std::isfinite(v)) bars = std::max(bars, double{v});
  // The last ordinate, points - 1, falls on the right edge.
  f.tMax = std::max(static_cast<double>(points - 1) * plot.timeIncrement, 1e-6);
  // The hydrographs keep clear of the hanging bars.
  f.yMax = roundedUp(bars > 0.0 ? yTop / (1.0 - barBand - 0.05) : yTop * 1.05, 6);
  // When there are bars, yMax above is stretched so the peak flow stays within 1 - 0.3 - 0.05 =
  // 0.65 of the height. A peak of 26 becomes 40, which then rounds to 40 with a step of 10.
  f.barMax = roundedUp(bars, 3);
  if (!plot.rightAxis.empty()) {
    // A right-hand axis or a rainfall scale needs room for its labels, so the frame ends 72 units
    // from the edge instead of 24.
    f.right = width - 72.0;
    // When there is no finite right-axis value, rLo is still above rHi, and the range falls back
    // to 0 to 1.
    if (!(rHi >= rLo)) rLo = 0.0, rHi = 1.0;
    // Pads each end by 5% of the span, with at least 0.05, then snaps both ends outward to whole
    // steps. Example: 2.0 to 3.0 pads to 1.95 and 3.05, the step is 0.5, and the range becomes 1.5
    // to 3.5.
    const double pad = std::max((rHi - rLo) * 0.05, 0.05);
    const double step = niceStep(rHi - rLo + 2 * pad, 5);
    f.rMin = std::floor((rLo - pad) / step) * step;
    f.rMax = std::ceil((rHi + pad) / step) * step;
  } else if (bars > 0.0) {
    f.right = width - 72.0;
  }
  return f;
}

// Draws the time grid and ticks, then the left axis, then either the right-hand axis or, when
// there is none, the rainfall scale, and finally the border. Each axis takes its label decimals
// from the spacing of its first two ticks.
std::string axes(const Plot& plot, const Frame& f) {
  const std::string tickStyle = "stroke=\"#000\" stroke-width=\"1\"";
  const std::string gridStyle = "stroke=\"#ddd\" stroke-width=\"0.6\"";
  std::string s = "<g class=\"axis x\">";
  const std::vector<double> tTicks = niceTicks(0.0, f.tMax, 8);
  const double tStep = tTicks.size() > 1 ? tTicks[1] - tTicks[0] : 1.0;
  for (double t : tTicks) {
    s += line(f.x(t), top, f.x(t), plotBottom, gridStyle);
    s += "<g class=\"tick\">" + line(f.x(t), plotBottom, f.x(t), plotBottom + 5, tickStyle) +
         text(f.x(t), plotBottom + 18, tickLabel(t, tStep), " text-anchor=\"middle\"") + "</g>";
  }
  s += text((left + f.right) / 2, plotBottom + 36, "Time (h)", " text-anchor=\"middle\" class=\"label\"") + "</g>";

  s += "<g class=\"axis y\">";
  const std::vector<double> yTicks = niceTicks(f.yMin, f.yMax, 6);
  const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
  for (double v : yTicks) {
    s += line(left, f.y(v), f.right, f.y(v), gridStyle);
    s += "<g class=\"tick\">" + line(left - 5, f.y(v), left, f.y(v), tickStyle) +
         text(left - 8, f.y(v) + 4, tickLabel(v, yStep), " text-anchor=\"end\"") + "</g>";
  }
  s += text(18, (top + plotBottom) / 2, plot.leftAxis,
            " text-anchor=\"middle\" class=\"label\" transform=\"rotate(-90 18 " + num((top + plotBottom) / 2) + ")\"") +
       "</g>";

  // Rotated axis titles are centred 60 units to the right of the frame.
  const double rx = f.right + 60;
  if (!plot.rightAxis.empty()) {
    s += "<g class=\"axis y2\">";
    const std::vector<double> rTicks = niceTicks(f.rMin, f.rMax, 5);
    const double rStep = rTicks.size() > 1 ? rTicks[1] - rTicks[0] : 1.0;
    for (double v : rTicks)
      s += "<g class=\"tick\">" + line(f.right, f.yRight(v), f.right + 5, f.yRight(v), tickStyle) +
           text(f.right + 8, f.yRight(v) + 4, tickLabel(v, rStep)) + "</g>";
    s += text(rx, (top + plotBottom) / 2, plot.rightAxis,
              " text-anchor=\"middle\" class=\"label\" transform=\"rotate(90 " + num(rx) + " " +
                  num((top + plotBottom) / 2) + ")\"") +
         "</g>";
  } else if (!plot.hyetograph.empty()) {
    // This scale runs downward from the top edge, because the bars hang from there.
    s += "<g class=\"axis bars\">";
    const std::vector<double> bTicks = niceTicks(0.0, f.barMax, 3);
    const double bStep = bTicks.size() > 1 ? bTicks[1] - bTicks[0] : 1.0;
    for (double v : bTicks)
      s += "<g class=\"tick\">" + line(f.right, top + f.barDepth(v), f.right + 5, top + f.barDepth(v), tickStyle) +
           text(f.right + 8, top + f.barDepth(v) + 4, tickLabel(v, bStep)) + "</g>";
    // The title is centred on the band that a bar of barMax fills.
    const double mid = top + f.barDepth(f.barMax) / 2;
    s += text(rx, mid, plot.barsAxis,
              " text-anchor=\"middle\" class=\"label\" transform=\"rotate(90 " + num(rx) + " " + num(mid) + ")\"") +
         "</g>";
  }
  // Drawn after the grid lines, so the border lies over them.
  s += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(f.right - left) + "\" height=\"" +
       num(plotBottom - top) + "\" fill=\"none\" stroke=\"#000\"/>";
  return s;
}

// Values that are zero, negative or NaN draw no rectangle, but data-bars still counts every value.
// Each bar spans its own increment, is clipped at the right edge and is at least 0.5 units wide.
std::string bars(const Plot& plot, const Frame& f) {
  std::string s;
  for (const Bars& b : plot.hyetograph) {
    s += "<g class=\"bars\" fill=\"" + b.colour + "\" data-bars=\"" + std::to_string(b.values.size()) + "\">";
    for (std::size_t i = 0; i < b.values.size(); ++i) {
      if (!(b.values[i] > 0.0F)) continue;
      const double x0 = f.x(static_cast<double>(i) * plot.timeIncrement);
      const double x1 = std::min(f.x(static_cast<double>(i + 1) * plot.timeIncrement), f.right);
      s += "<rect x=\"" + num(x0) + "\" y=\"" + num(top) + "\" width=\"" + num(std::max(x1 - x0, 0.5)) +
           "\" height=\"" + num(f.barDepth(b.values[i])) + "\"/>";
    }
    s += "</g>";
  }
  return s;
}

std::string curves(const Plot& plot, const Frame& f) {
  std::string s;
  for (const Curve& c : plot.curves) {
    std::string points;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const double t = static_cast<double>(c.firstOrdinate + i) * plot.timeIncrement;
      // Non-finite values are drawn at 0, which keeps the polyline unbroken, and data-points still
      // counts every value.
      const double v = std::isfinite(c.values[i]) ? c.values[i] : 0.0;
      points += (i > 0 ? " " : "") + num(f.x(t)) + "," + num(c.rightAxis ? f.yRight(v) : f.y(v));
    }
    s += "<polyline class=\"curve\" data-name=\"" + htmlEscaped(c.name) + "\" data-points=\"" +
         std::to_string(c.values.size()) + "\" points=\"" + points + "\" fill=\"none\" stroke=\"" + c.colour +
         "\" stroke-width=\"1.8\"" + (c.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>";
    if (c.markers) {
      s += "<g class=\"markers\" fill=\"" + c.colour + "\">";
      for (std::size_t i = 0; i < c.values.size(); ++i)
        s += "<circle cx=\"" + num(f.x(static_cast<double>(c.firstOrdinate + i) * plot.timeIncrement)) + "\" cy=\"" +
             num(f.y(c.values[i])) + "\" r=\"2.2\"/>";
      s += "</g>";
    }
  }
  return s;
}

// Entries run left to right on a single row, curves first and then bars. Each entry moves x on by
// 40 units plus 7 units per byte of its name.
std::string legend(const Plot& plot) {
  std::string s = "<g class=\"legend\">";
  double x = left;
  const double y = plotBottom + 60;
  auto entry = [&](const std::string& name, const std::string& swatch) {
    s += swatch + text(x + 26, y + 4, name);
    x += 40 + 7.0 * static_cast<double>(name.size());
  };
  for (const Curve& c : plot.curves)
    entry(c.name, line(x, y, x + 20, y,
                       "stroke=\"" + c.colour + "\" stroke-width=\"2\"" + (c.dashed ? " stroke-dasharray=\"6 4\"" : "")));
  for (const Bars& b : plot.hyetograph)
    entry(b.name, "<rect x=\"" + num(x) + "\" y=\"" + num(y - 6) + "\" width=\"20\" height=\"12\" fill=\"" +
                      b.colour + "\"/>");
  return s + "</g>";
}

}  // namespace

// Starts at the first whole step at or above lo and stops past hi, with a tolerance of 1e-9 steps
// at both ends. A reversed, empty or infinite range gives just lo. Example: 0 to 40 with count 6
// gives step 10 and ticks 0, 10, 20, 30, 40.
std::vector<double> niceTicks(double lo, double hi, int count) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return {lo};
  const double step = niceStep(hi - lo, count);
  std::vector<double> ticks;
  for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step) ticks.push_back(v);
  return ticks;
}

// The frame comes first because every part maps through it.
std::string svgPlot(const Plot& plot) {
  const Frame f = frameOf(plot);
  std::string s = "<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(width) + " " +
                  num(height) + "\" width=\"" + num(width) + "\" height=\"" + num(height) +
                  "\" font-family=\"sans-serif\" font-size=\"12\" role=\"img\">";
  s += "<title>" + htmlEscaped(plot.title) + "</title>";
  s += text(left, 24, plot.title, " class=\"plot-title\" font-size=\"14\" font-weight=\"bold\"");
  // The order sets what is drawn on top: grid and axes first, then the bars, then the curves over
  // them, then the legend.
  s += axes(plot, f) + bars(plot, f) + curves(plot, f) + legend(plot);
  return s + "</svg>";
}

}  // namespace kova::report
