// Sub-area labels from the alphabet table of the fixed texts.
#include "snowmelt/snowmelt_labels.h"

#include <cstddef>

namespace kova::snowmelt {

namespace {
constexpr int letterCount = 26;
constexpr int lastTwoLetterLabel = letterCount * (letterCount + 1);  // "ZZ", sub-area 702
}  // namespace

std::string subAreaLabel(const state::Job& job, int j) {
  const std::string& letters = job.carr.letters;
  if (j < 1 || j > lastTwoLetterLabel) return "**";
  const auto second = static_cast<std::size_t>((j - 1) % letterCount);
  if (j <= letterCount) return std::string(" ") + letters[second];
  const auto first = static_cast<std::size_t>((j - 1) / letterCount - 1);
  return std::string(1, letters[first]) + letters[second];
}

}  // namespace kova::snowmelt
