// Numbers as text: std::to_chars gives the shortest round-trip form and never depends on
// the locale.
#include "report/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kova::report {

std::string shortestText(float x) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
  if (error != std::errc()) return "nan";
  return {buffer.data(), end};
}

std::string statisticText(const std::optional<double>& x) {
  return x ? shortestText(static_cast<float>(*x)) : std::string();
}

std::string fixedText(const std::optional<double>& x, int decimals) {
  if (!x || !std::isfinite(*x)) return "undefined";
  std::array<char, 64> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), *x, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "undefined";
  std::string text(buffer.data(), end);
  // "-0.00" reads as a sign where there is none.
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  return text;
}

}  // namespace kova::report
