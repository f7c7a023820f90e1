// The gate-operations algorithm: a gated storage simulated on a step of its own, its
// gates opened by the operating rules, with a diagnostic file of every step.
#pragma once

#include <span>

#include "state/job.h"

namespace kova::gateops {

// Operates gated storage g (from 1) for the model time increment `timeIncHours`:
// `drawdown` is the storage record's starting value, added to the full-supply storage as a
// volume; `inflow` is the storage's inflow hydrograph. Writes the outflow and the transfer
// hydrograph (the transfer and the flow series sent downstream) on the model step, the
// largest storage reached in `smax` and the level there in the gate-operations state.
// Outflow and transfer keep what the caller put there when the time steps do not fit.
// Sets errorFlag on a failure that stops the job.
void gateopsgeneric(state::Job& job, float timeIncHours, float drawdown, std::span<const float> inflow,
                    std::span<float> outflow, std::span<float> transfer, int g, float& smax);

// The diagnostic file of a storage: its name made safe to stand as one file name in the
// working folder.
std::string gateOpsDataFileName(std::string_view storage);

}  // namespace kova::gateops
