// The warnings for inputs that silently change the answer.
#include "driver/input_warnings.h"

#include <algorithm>

#include "messages/messages.h"

namespace kova::driver {

namespace {

// The run type for which lossesCopied treats losses as never copied from the area above.
constexpr int designRun = 3;

// Adds an s to every count except 1, so 1 gives "1 burst" and 0 gives "0 bursts".
std::string plural(int count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// "burst 2 takes" or "bursts 2 and 3 take".
std::string subjectOf(const std::string& noun, const std::vector<int>& numbers) {
  // For example {2, 3} gives "bursts 2 and 3 take", and {4} gives "burst 4 takes".
  const bool one = numbers.size() == 1;
  return noun + (one ? " " : "s ") + numberList(numbers) + (one ? " takes" : " take");
}

// Returns an empty list when first is greater than last.
std::vector<int> numbersBetween(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// Whether interstation area j takes its losses from the area above instead of the loss
// table: in a FIT or TEST run with gauging stations, the area below the last hydrograph.
bool lossesCopied(const state::Job& job, int j) {
  // Area 1 never copies its losses, because there is no area above it. The size checks guard the
  // read of isaHyds(j, 1), which holds the hydrograph that ends the area; an area is copied when
  // that entry equals nHyds + 1.
  const state::Kov& k = job.kov;
  const bool calculating = k.hasPrintPoints == 1 && k.runType != designRun;
  if (!calculating || j <= 1) return false;
  const state::Mat1<int>& ends = job.subAreaTables.isaHyds;
  if (static_cast<std::size_t>(j) > ends.rows || ends.cols() < 1) return false;
  return ends(static_cast<std::size_t>(j), 1) == k.nHyds + 1;
}

}  // namespace

// Each run of consecutive numbers covering three or more values is collapsed into "first-last",
// while shorter runs are listed one by one. For example [2,3,4,5,7] gives "2-5" and "7", joined as
// "2-5 and 7"; [2,3] gives "2 and 3"; an empty list gives "".
std::string numberList(const std::vector<int>& numbers) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (j - i >= 2) {
      items.push_back(std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]));
    } else {
      for (std::size_t n = i; n <= j; ++n) items.push_back(std::to_string(numbers[n]));
    }
    i = j + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Commas go between items and " and " before the last one.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

void warnOptionsOutOfRange(state::Job& job) {
  const state::Genpar& g = job.genpar;
  // A value below 1 is taken as flows only, and a value above 3 as flows and rainfall.
  if (g.printOption < 1 || g.printOption > 3) {
    messages::warning(job, "print option " + std::to_string(g.printOption) + " is not 1, 2 or 3: the output file holds " +
                               (g.printOption < 1 ? "flows only" : "flows and rainfall, without the input data"));
  }
  if (g.lossModelOption != 1 && g.lossModelOption != 2) {
    messages::warning(job, "loss model option " + std::to_string(g.lossModelOption) + " is not 1 or 2: the " +
                               (job.kov.constantLossModel == 1 ? "continuing-loss" : "runoff-coefficient") +
                               " model is used");
  }
}

void warnBurstsWithoutLosses(state::Job& job) {
  const int given = job.genpar.nBurstParams;
  // Bursts beyond state::maxLossBursts are not listed as missing, but the message still reports
  // the storm's full burst count.
  const int bursts = std::min(job.kov.nBursts, state::maxLossBursts);
  if (given >= bursts) return;
  messages::warning(job, "the parameter file gives losses for " + plural(given, "burst") + ", the storm has " +
                             std::to_string(job.kov.nBursts) + ": " +
                             subjectOf("burst", numbersBetween(given + 1, bursts)) + " zero losses");
}

void warnAreasWithoutParameters(state::Job& job) {
  const state::Genpar& g = job.genpar;
  const int given = g.nIsaParams;
  // Areas beyond state::NISAMAX are not listed, but the message still reports the catchment's full
  // area count.
  const int areas = std::min(job.kov.nIsas, state::NISAMAX);
  if (given >= areas) return;
  std::vector<int> zeroLosses;
  for (int j = given + 1; j <= areas; ++j)
    if (!lossesCopied(job, j)) zeroLosses.push_back(j);
  // When singleParamSet is 1, every area shares one kc and m, so no area is left with kc 0.
  const std::vector<int> zeroKc = g.singleParamSet == 1 ? std::vector<int>{} : numbersBetween(given + 1, areas);
  std::string what;
  // When the same areas lack both, the clauses are merged: 2 areas given of 4, none copied, gives
  // "areas 3 and 4 take kc 0 and zero losses".
  if (!zeroKc.empty() && zeroKc == zeroLosses) {
    what = subjectOf("area", zeroKc) + " kc 0 and zero losses";
  } else {
    if (!zeroKc.empty()) what = subjectOf("area", zeroKc) + " kc 0";
    if (!zeroLosses.empty()) what += (what.empty() ? "" : "; ") + subjectOf("area", zeroLosses) + " zero losses";
  }
  // No warning is given when every missing area copies its losses and all areas share one
  // parameter set.
  if (what.empty()) return;
  messages::warning(job, "the parameter file gives parameters for " + plural(given, "interstation area") +
                             ", the catchment has " + std::to_string(job.kov.nIsas) + ": " + what);
}

}  // namespace kova::driver
