// The loss model of a job, named once: which model it is, the loss parameter as it acts
// on one sub-area, and the rainfall-excess of one increment after the initial loss.
#pragma once

#include <algorithm>

#include "state/job.h"

namespace kova::engine {

enum class LossModel {
  continuingLoss,     // initial loss, then a continuing loss rate (mm/h)
  runoffCoefficient,  // initial loss, then a runoff coefficient
};

inline LossModel lossModel(const state::Kov& k) {
  return k.constantLossModel == 1 ? LossModel::continuingLoss : LossModel::runoffCoefficient;
}
inline LossModel lossModel(const state::Job& job) { return lossModel(job.kov); }

// The loss parameter c as it acts on a sub-area whose fraction fi is impervious: the
// continuing loss of one increment on the pervious part (mm), or the runoff coefficient,
// raised towards the impervious surfaces' coefficient by their share when it is lower.
inline float appliedLossParameter(const state::Kov& k, float c, float fi) {
  if (lossModel(k) == LossModel::continuingLoss) return c * k.timeInc * (1.0F - fi);
  const float cimp = k.impervRunoffCoeff;
  return c < cimp ? c + fi * (cimp - c) : c;
}

// The rainfall-excess (mm) of one increment whose rain after the initial loss is e, under
// the applied loss parameter x.
inline float excessAfterLoss(LossModel model, float e, float x) {
  return std::max(model == LossModel::continuingLoss ? e - x : x * e, 0.0F);
}

}  // namespace kova::engine
