// The names of the routing and loss values: kc and m (for every area), kc.<area> and
// m.<area>, il.<burst>.<area> and loss.<burst>.<area>.
#include "ensemble/calibrate_values.h"

#include <charconv>
#include <vector>

namespace kova::ensemble {

namespace {

struct Target {
  std::vector<float*> values;  // every value the name sets (kc and m of every area at once)
};

std::optional<int> index(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> parts(std::string_view name) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t dot = name.find('.', start);
    out.push_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

// The values a name sets, or the reason it sets none.
std::optional<std::string> find(driver::Parameters& p, const std::string& name, Target& target) {
  const std::vector<std::string_view> part = parts(name);
  const std::string_view base = part[0];
  if ((base == "kc" || base == "m") && part.size() <= 2) {
    auto& table = base == "kc" ? p.kc : p.m;
    const int areas = p.singleParamSet ? 1 : p.nIsaParams;
    if (part.size() == 1) {
      for (int i = 0; i < std::max(areas, 1); ++i) target.values.push_back(&table[static_cast<std::size_t>(i)]);
      return std::nullopt;
    }
    const auto area = index(part[1]);
    if (p.singleParamSet) return "Name " + name + " needs a kc, m pair per interstation area (Single F)";
    if (!area || *area < 1 || *area > areas) return "Name " + name + " names no interstation area of the job";
    target.values.push_back(&table[static_cast<std::size_t>(*area - 1)]);
    return std::nullopt;
  }
  if ((base == "il" || base == "loss") && part.size() == 3) {
    const auto burst = index(part[1]);
    const auto area = index(part[2]);
    if (!burst || *burst < 1 || *burst > p.nBurstParams)
      return "Name " + name + " names no burst of the job's loss parameters";
    if (!area || *area < 1 || *area > p.nIsaParams)
      return "Name " + name + " names no interstation area of the job's loss parameters";
    auto& table = base == "il" ? p.initialLoss : p.lossRate;
    target.values.push_back(&table[static_cast<std::size_t>(*burst - 1)][static_cast<std::size_t>(*area - 1)]);
    return std::nullopt;
  }
  return "Unknown name: " + name + " (kc, m, kc.<area>, m.<area>, il.<burst>.<area>, loss.<burst>.<area>)";
}

}  // namespace

std::optional<std::string> unknownValue(const driver::Parameters& p, const std::string& name) {
  driver::Parameters copy = p;
  Target target;
  return find(copy, name, target);
}

double currentValue(const driver::Parameters& p, const std::string& name) {
  driver::Parameters copy = p;
  Target target;
  find(copy, name, target);
  return target.values.empty() ? 0.0 : *target.values.front();
}

void setValue(driver::Parameters& p, const std::string& name, double value) {
  Target target;
  find(p, name, target);
  for (float* v : target.values) *v = static_cast<float>(value);
}

}  // namespace kova::ensemble
