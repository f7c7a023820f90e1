// The volume walk of the loss-parameter calculation: sub-area excess, the stored-volume
// stack of branches, special-storage drawdowns, channel I/O and upstream recorded volumes.
#include "engine/losses/calibration_walk.h"

#include <algorithm>
#include <vector>

#include "engine/losses/loss_model.h"
#include "engine/control_codes.h"
#include "engine/input/storage_reader.h"
#include "engine/losses/loss_pair.h"
#include "engine/routing/analysis.h"
#include "engine/routing/special_storage_drawdown.h"

namespace kova::engine {

namespace {

using losses::ix;
using losses::nearZero;
using losses::valueAt;

constexpr float levelThreshold = 1.0E-10F;  // a starting value above this is a water level
// 1 mm over 1 km² is 10⁶ m² × 0.001 m = 1000 m³.
constexpr float m3PerMmKm2 = 1000.0F;

// The distributed channel I/O being shared out over the reaches below it.
struct Lateral {
  // Counts down once per reach or sub-area passed after the I/O, in any area; totalWeight sums
  // those reaches' lengths, and reaches keeps the starting count for equal shares.
  int reachesLeft = 0;
  float volume = 0.0F;
  float totalWeight = 0.0F;
  int reaches = 0;
};

// subArea, reach and hydrograph number the steps of their kind from step 1, in any area, so they
// match the input tables only because every walk visits each step in order.
struct Walker {
  state::Job& job;
  const LossInputs& in;
  const state::RunTables& run;
  int area;
  int burst;
  float c;
  bool firstWalk;
  VolumeWalk result;
  std::vector<float> stack;  // volumes of the stored branches
  Lateral lateral;
  int subArea = 0, reach = 0, hydrograph = 0;
};

// The slots of a step start at stepData(step); an index outside 1..capacity reads as 0, and
// dataSlot gives nullptr for it instead.
float dataAt(const state::Job& job, int step, int offset) {
  const std::size_t i = static_cast<std::size_t>(job.catchment.stepData(ix(step)) + offset);
  return i >= 1 && i <= job.catchment.cvData.capacity() ? job.catchment.cvData(i) : 0.0F;
}

float* dataSlot(state::Job& job, int step, int offset) {
  const std::size_t i = static_cast<std::size_t>(job.catchment.stepData(ix(step)) + offset);
  return i >= 1 && i <= job.catchment.cvData.capacity() ? &job.catchment.cvData(i) : nullptr;
}

// The count sits in column first − 1 and the entries start at column first; the count is clamped
// to the columns that exist.
bool inList(const state::Mat1<int>& list, int row, int first, int value) {
  const int listed = std::max(static_cast<int>(list.cols()) - first + 1, 0);
  const int count = std::clamp(valueAt(list, row, first - 1), 0, listed);
  for (int m = 0; m < count; ++m)
    if (valueAt(list, row, first + m) == value) return true;
  return false;
}

float reachWeight(const state::Job& job, int r) {
  return r >= 1 && ix(r) <= job.catchment.reachLength.capacity() ? job.catchment.reachLength(ix(r)) : 0.0F;
}

float lossParameterX(const Walker& w, int n) {
  return appliedLossParameter(w.job.kov, w.c, w.in.fracImperv(ix(n)));
}

// A lateral is shared out by reach length: 600 m³ over reaches of 1, 2 and 0 km gives 200, 400 and
// 0 m³. Only reaches in the area receive a share, but every reach uses up the count.
void countReach(Walker& w, int step) {
  ++w.reach;
  Lateral& l = w.lateral;
  if (l.reachesLeft <= 0) return;
  --l.reachesLeft;
  if (areaOfStep(w.job, step) != w.area) return;
  // Reaches of no length at all would share nothing; the analysis refuses them, so an
  // equal share is only a guard.
  const float share = l.totalWeight > nearZero ? reachWeight(w.job, w.reach) / l.totalWeight
                                               : 1.0F / static_cast<float>(std::max(l.reaches, 1));
  w.result.volume += l.volume * share;
}

// Listed sub-areas add the excess of the burst's increments (burst columns 3 to 4) after the
// applied parameter x. Inside the loss step subAreaExcess still holds the rain left after the
// initial loss, so each walk tries its c on the same values. For example, 12 mm on 2.5 km² adds
// 30000 m³.
void subAreaInflow(Walker& w, int step) {
  const int n = ++w.subArea;
  if (inList(w.in.isaSubAreas, w.area, 2, n)) {
    const LossModel model = lossModel(w.job);
    const float x = lossParameterX(w, n);
    const int first = valueAt(w.in.burst, w.burst, 3);
    const int last = std::min(valueAt(w.in.burst, w.burst, 4), static_cast<int>(w.run.subAreaExcess.rows));
    float sum = 0.0F;
    int wet = 0;
    for (int k = std::max(first, 1); k <= last; ++k) {
      const float e0 = w.run.subAreaExcess(ix(k), ix(n));
      const float excess = excessAfterLoss(model, e0, x);
      sum += excess;
      if (excess > 0.0F) ++wet;
    }
    const float a = w.in.subArea(ix(n));
    w.result.volume += sum * a * m3PerMmKm2;
    // km² × wet increments, by which lospar divides the volume error.
    w.result.excessWeight += a * static_cast<float>(wet);
  }
  countReach(w, step);
}

// The start slot holds the given drawdown, which is first passed to startingDrawdown when it is
// above levelThreshold. Burst 1 resets the drawdown left to its negation. Only the first walk of a
// calculation copies it to atStart, so each later walk starts from the same drawdown and not from
// what the last walk left.
void specialStorage(Walker& w, int step) {
  if (areaOfStep(w.job, step) != w.area) return;
  namespace slots = storage_slots;
  float* start = dataSlot(w.job, step, slots::drawdown);
  float* atStart = dataSlot(w.job, step, slots::engineFirst);
  float* left = dataSlot(w.job, step, slots::engineSecond);
  if (start == nullptr || atStart == nullptr || left == nullptr) return;
  if (*start > levelThreshold) startingDrawdown(w.job, step);
  if (w.burst == 1) *left = -*start;
  if (w.firstWalk) *atStart = *left;
  const DrawdownShare s = takeByDrawdown(w.result.volume, *atStart);
  w.result.volume = s.passed;
  *left = s.left;
}

// The volume of a channel I/O that does not depend on the stream flow, m³.
float ioVolume(Walker& w, int step, int hydrograph) {
  const state::Kov& k = w.job.kov;
  int at = step;
  // A kind 2 takes the I/O it repeats; a chain of them is followed at most once per step.
  for (int hops = 0; hops <= w.job.nSteps; ++hops) {
    const ChannelIO x = channelIO(w.job, at);
    switch (x.kind) {
      case channel_io::given: {
        // When reached through a chain, the hydrograph is nearest(x.fifth) of the earlier step,
        // not this step's own number.
        const int h = at == step ? hydrograph : nearest(x.fifth);
        return valueAt(w.in.recordedVolume, w.burst, h);
      }
      case channel_io::function:
        if (w.burst != 1) return 0.0F;
        // Counted only in burst 1. For example, A + B of 2 with 101 ordinates of 600 s gives 2 ×
        // 100 × 600 = 120000 m³.
        return (dataAt(w.job, at, channel_io::functionA) + dataAt(w.job, at, channel_io::functionB)) * static_cast<float>(k.nHydOrds - 1) * k.timeIncSec;
      case channel_io::sameAsEarlier: {
        const int earlier = earlierStep(w.job, at);
        if (earlier < 1 || earlier >= at || codeOf(w.job.catchment.code(ix(earlier))) != Code::channelIO) return 0.0F;
        at = earlier;
        break;
      }
      default:
        return 0.0F;
    }
  }
  return 0.0F;
}

void channelIOStep(Walker& w, int step) {
  const ChannelIO x = channelIO(w.job, step);
  // Only kind 0 takes a hydrograph number, from the same counter that station uses.
  const int hydrograph = x.kind == 0 ? ++w.hydrograph : 0;
  const float q = ioeqfq(w.job, step) == 1 ? 0.0F : ioVolume(w, step, hydrograph);
  // A spread I/O replaces any lateral still being shared and is weighted over the next x.reaches
  // reach numbers.
  if (x.reaches > 0) {
    Lateral& l = w.lateral;
    l = Lateral{x.reaches, q, 0.0F, x.reaches};
    for (int r = w.reach + 1; r <= w.reach + x.reaches; ++r) l.totalWeight += reachWeight(w.job, r);
    return;
  }
  if (areaOfStep(w.job, step) == w.area) w.result.volume += q;
}

// Returns true at the area's station.
bool station(Walker& w) {
  // Column 1 is the station; hydrographs listed from column 3 (count in column 2) add their
  // recorded volumes for the areas above.
  const int h = ++w.hydrograph;
  if (h == valueAt(w.in.isaHyds, w.area, 1)) return true;
  if (inList(w.in.isaHyds, w.area, 3, h)) w.result.volume += valueAt(w.in.recordedVolume, w.burst, h);
  return false;
}

}  // namespace

int areaOfStep(const state::Job& job, int step) {
  const state::Vec1<int>& codeIsa = job.analysisTables.codeIsa;
  return step >= 1 && ix(step) <= codeIsa.capacity() ? codeIsa(ix(step)) : 0;
}

StorageDrawdowns storageDrawdowns(const state::Job& job, int step) {
  return {dataAt(job, step, storage_slots::engineFirst), dataAt(job, step, storage_slots::engineSecond)};
}

// Returns at the station, at an end code, on an error after a storage, or past the last step; only
// the station sets reachedStation.
VolumeWalk walkVolume(state::Job& job, const LossInputs& in, const state::RunTables& run, int area, int burst,
                      float c, bool firstWalk) {
  Walker w{job, in, run, area, burst, c, firstWalk, {}, {}, {}};
  const int steps = std::min(job.nSteps, static_cast<int>(job.catchment.code.capacity()));
  for (int step = 1; step <= steps; ++step) {
    const float v = job.catchment.code(ix(step));
    const float r = codeRemainder(v);
    switch (codeOf(v)) {
      case Code::end:
        return w.result;
      case Code::subAreaReach:
      case Code::subAreaReach2:
        subAreaInflow(w, step);
        break;
      // Stored branches come back last in, first out; an addBranch with nothing stored adds
      // nothing.
      case Code::storeBranch:
        w.stack.push_back(w.result.volume);
        w.result.volume = 0.0F;
        break;
      case Code::addBranch:
        if (!w.stack.empty()) {
          w.result.volume += w.stack.back();
          w.stack.pop_back();
        }
        break;
      case Code::reach:
        countReach(w, step);
        break;
      case Code::storage:
        specialStorage(w, step);
        if (job.genpar.errorFlag != 0) return w.result;
        break;
      case Code::print:
        // Only print steps with a remainder of at least 7.05 count a hydrograph.
        if (r >= 7.05F && station(w)) {
          w.result.reachedStation = true;
          return w.result;
        }
        break;
      case Code::channelIO:
        channelIOStep(w, step);
        break;
      default:
        break;
    }
  }
  return w.result;
}

}  // namespace kova::engine
