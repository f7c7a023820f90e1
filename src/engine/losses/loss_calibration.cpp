// The loss-parameter calculation: repeated volume walks that move the loss parameter
// until the volume at the station matches the recorded one, and the verdict on it.
#include "engine/losses/loss_calibration.h"

#include <algorithm>
#include <cmath>

#include "engine/losses/loss_model.h"
#include "messages/hooks.h"
#include "messages/messages.h"
#include "engine/control_codes.h"
#include "engine/losses/calibration_questions.h"
#include "engine/losses/calibration_walk.h"
#include "engine/losses/loss_pair.h"
#include "engine/routing/special_storage_record.h"
#include "io/format.h"

namespace kova::engine {

namespace {

using losses::ix;
using losses::nearZero;
using losses::valueAt;

constexpr float toleranceM3PerKm2 = 50.0F;  // 0.05 mm
// At or below this, a runoff coefficient counts as unable to fall further.
constexpr float lowestCoefficient = 0.01F;
constexpr float mmPerM3PerKm2 = 0.001F;

bool continuingLoss(const state::Job& job) { return lossModel(job) == LossModel::continuingLoss; }

// Closes the files and sets errorFlag; the loss step ends the job when it sees the flag.
void abandonRun(state::Job& job) { messages::clsfil(job); }

// Called when the walk gives more than was recorded and the parameter cannot reduce it further;
// the run is abandoned.
void reportInfeasible(state::Job& job, float volume, float recorded) {
  messages::printLine(job, io::Fmt().a(" Imperv. area r/o + channel inflow - loss to dr/down ").e(10, 3, volume).a(" m\xB3 "));
  messages::printLine(job, io::Fmt().a(" > measured outflow ").e(10, 3, recorded).a(" m\xB3 "));
  messages::printLine(job, std::string(" reduce ") + "fractions impervious, perhaps to zero");
  abandonRun(job);
}

// After the last walk allowed: the current value is adopted, as a batch run answers.
void reportNotConverging(state::Job& job, int area, int burst) {
  messages::warnmess(job, io::Fmt()
                            .a("Loss parameter calculation not converging, burst")
                            .i(3, burst)
                            .a(" interstation area")
                            .i(3, area)
                            .str());
  messages::printLine(job, "");
  messages::printLine(job, io::Fmt().a(" Loss parameter calculation not converging, burst").i(3, burst));
  messages::printLine(job, io::Fmt().a(" interstation area").i(3, area).a(".adopt current value & proceed(Y or N)?"));
  if (ask(job, "Adopt current value & proceed ?", Answer::yes) == Answer::no) abandonRun(job);
}

void reportStationMissing(state::Job& job, int area) {
  messages::diagnosisLine(job, io::Fmt()
                                   .a(" Data error: gauging station of interstation area")
                                   .i(3, area)
                                   .a(" not found in control vector")
                                   .str());
  messages::errmess(job, "Fatal error - see output file");
  abandonRun(job);
}

// The special storages of the area whose drawdown at the start took part; returns
// whether any did.
bool reportStorages(state::Job& job, int area) {
  bool tookPart = false;
  const int steps = std::min(job.nSteps, static_cast<int>(job.catchment.code.capacity()));
  for (int step = 1; step <= steps; ++step) {
    const float v = job.catchment.code(ix(step));
    if (codeOf(v) != Code::storage || areaOfStep(job, step) != area) continue;
    const StorageDrawdowns d = storageDrawdowns(job, step);
    if (std::fabs(d.atStart) < nearZero) continue;
    messages::printLine(job, "");
    messages::printLine(job, " Special storage: " + specialStorage(job, step).name);
    messages::printLine(job, io::Fmt()
                               .a(" storage increased")
                               .e(10, 3, d.atStart - d.left)
                               .a(" cub.m, current drawdown=")
                               .e(10, 3, d.left)
                               .a(" cub.m"));
    tookPart = true;
  }
  return tookPart;
}

}  // namespace

// Each walk uses the current lossParam, and only the first sets the storages' starting drawdown.
// The loop ends when the volume matches the recorded one, on a report that keeps or abandons the
// value, or by asking for a new initial loss with reenter set.
LosparStatus lospar(state::Job& job, const LossInputs& in, const state::RunTables& run, int area, int burst,
                    float& lossParam, bool& reenter) {
  reenter = false;
  const float recorded = valueAt(in.recordedVolume, burst, valueAt(in.isaHyds, area, 1));
  // An area outside the table has 0 km²; this skips the tolerance test, so only the other exits
  // end the loop.
  const float areaKm2 = area >= 1 && ix(area) <= in.isaArea.capacity() ? in.isaArea(ix(area)) : 0.0F;
  // At least one walk is made, even with an iterLimit of 0 or less.
  const int walks = std::max(job.kov.iterLimit, 1);
  for (int walk = 1;; ++walk) {
    const VolumeWalk w = walkVolume(job, in, run, area, burst, lossParam, walk == 1);
    if (job.genpar.errorFlag != 0) return LosparStatus::keep;
    if (!w.reachedStation) {
      reportStationMissing(job, area);
      return LosparStatus::keep;
    }
    const float v = w.volume;
    // For example, with 10 km² the volumes match when they differ by less than 500 m³.
    if (std::fabs(areaKm2) > nearZero && std::fabs(v - recorded) / areaKm2 < toleranceM3PerKm2)
      return LosparStatus::keep;
    // Tested only when the walk gives too much. A continuing loss cannot cut volume when no
    // increment stays wet, and a runoff coefficient at 0.01 or less is taken as unable to fall.
    const bool cannotLower = continuingLoss(job) ? w.excessWeight <= 0.0F : lossParam <= lowestCoefficient;
    if (recorded < v && cannotLower) {
      reportInfeasible(job, v, recorded);
      return LosparStatus::keep;
    }
    if (walk >= walks) {
      reportNotConverging(job, area, burst);
      return LosparStatus::keep;
    }
    // Both updates below divide by these, so with no volume or no wet increment a lower initial
    // loss is asked for instead.
    if (v <= 0.0F || w.excessWeight <= 0.0F) {
      messages::warnmess(job, " No rainfall-excess, try lower initial loss ");
      reenter = true;
      return LosparStatus::reenterInitialLoss;
    }
    // For a continuing loss, the error per km² of wet increment is in m³; times 0.001 it becomes
    // mm per increment, and divided by timeInc it becomes mm/h. For example, 6000 m³ over 6
    // km²·increments is 1 mm, and with a timeInc of 0.5 this adds 2 mm/h. A runoff coefficient is
    // scaled by the ratio instead, so 0.4 × 800/1000 = 0.32.
    if (continuingLoss(job))
      lossParam += (v - recorded) / w.excessWeight * mmPerM3PerKm2 / job.kov.timeInc;
    else
      lossParam *= recorded / v;
  }
}

// Prints and judges the parameter that lospar settled on. A negative loss rate must be met by a
// lower initial loss, or the run is abandoned. A runoff coefficient above 1 or below 0 offers a
// new initial loss and is otherwise kept.
CheckStatus check(state::Job& job, const LossInputs& /*in*/, int area, int /*burst*/, float& lossParam,
                  float recordedVolume, bool& changedByHand) {
  if (continuingLoss(job)) {
    messages::printLine(job, io::Fmt().a(" Continuing loss rate =").f(7, 2, lossParam).a(" mm/h"));
    if (lossParam < 0.0F) {
      messages::warnmess(job, "Note negative loss rate. Lower initial loss or drawdown required");
      if (ask(job, "Want lower initial loss?", Answer::no) == Answer::no) {
        abandonRun(job);
        return CheckStatus::accept;
      }
      return CheckStatus::reenterInitialLoss;
    }
  } else {
    messages::printLine(job, io::Fmt().a("  Runoff coeff. (pervious area) =").f(5, 2, lossParam));
    if (lossParam > 1.0F && ask(job, "Runoff coeff. > 1.0, want lower initial loss?", Answer::no) == Answer::yes)
      return CheckStatus::reenterInitialLoss;
    if (lossParam < 0.0F &&
        ask(job, "Note negative coeff., want to increase initial loss?", Answer::no) == Answer::yes)
      return CheckStatus::reenterInitialLoss;
  }
  const bool storageTookPart = reportStorages(job, area);
  // With recorded flow, the verdict stands. With none, the user may type a new value only where
  // some storage took part.
  if (recordedVolume > 0.0F) return CheckStatus::accept;
  messages::printLine(job, " No flow passed gauging station");
  if (!storageTookPart) return CheckStatus::accept;
  // changedByHand is kept by the loss step across recalculations, so the warning is not repeated
  // once a value has been typed.
  if (!changedByHand) messages::warnmess(job, " Losses & storage contents indeterminate");
  if (ask(job, "Want to change current runoff coeff./loss rate?", Answer::no) == Answer::no)
    return CheckStatus::accept;
  // The typed value replaces lossParam. The loss step ends the job with a data error if the value
  // is unchanged, since recalculating would give the same verdict.
  messages::getwinreal("New loss rate:", lossParam);
  changedByHand = true;
  return CheckStatus::recalculate;
}

}  // namespace kova::engine
