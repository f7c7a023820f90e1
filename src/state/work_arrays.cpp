// Name table access and the first layout of the work arrays.
#include "state/work_arrays.h"

#include <algorithm>

#include "state/layout_support.h"

namespace kova::state {

void sizeWorkArrays(WorkArrays& work, int scale) {
  const auto factor = static_cast<std::size_t>(std::clamp(scale, 1, maxWorkArrayScale));
  work.realWork = WorkVector<float>(factor * limReal);
  work.intWork = WorkVector<int>(factor * limInt);
  work.charWork.assign(factor * limChar * 4, ' ');
  work.fresh = true;
}

void clearWorkArrays(WorkArrays& work) {
  if (!work.fresh) {
    // The new arrays are made before the old ones go: a failure leaves the job its arrays.
    WorkVector<float> real(work.realWork.size());
    WorkVector<int> integer(work.intWork.size());
    work.realWork.swap(real);
    work.intWork.swap(integer);
  }
  work.fresh = false;
}

std::string_view nameAt(const WorkArrays& work, int word) {
  return {work.charWork.data() + static_cast<std::size_t>(word - 1) * 4, nameLength};
}

void storeName(WorkArrays& work, int word, std::string_view name) {
  char* to = work.charWork.data() + static_cast<std::size_t>(word - 1) * 4;
  std::size_t n = std::min<std::size_t>(name.size(), nameLength);
  std::copy_n(name.data(), n, to);
  std::fill(to + n, to + nameLength, ' ');
}

CatchmentTables layoutCatchmentTables(WorkArrays& work) {
  // The reach, step and branch capacities are multiples of these units: an eighth of the
  // reals and a 42nd of the integers, in arrays of any size.
  const std::size_t G = work.realWork.size() / 8;
  const std::size_t F = work.intWork.size() / 42;
  using layout::claim;
  CatchmentTables t;
  std::size_t r = 0;
  t.reachLength.data = claim(work.realWork, r, G);
  t.reachSlope.data = claim(work.realWork, r, G);
  t.relDelay.data = claim(work.realWork, r, G);
  t.cvData.data = claim(work.realWork, r, 3 * G);
  t.code.data = claim(work.realWork, r, 2 * G);
  std::size_t i = 0;
  t.reachType.data = claim(work.intWork, i, 10 * F);
  t.stepData.data = claim(work.intWork, i, 20 * F);
  t.isaEnd.data = claim(work.intWork, i, F);
  t.ioPrevCount.data = claim(work.intWork, i, 10 * F);
  t.branchFlag.data = claim(work.intWork, i, F);
  return t;
}

}  // namespace kova::state
