// The gate-operations algorithm: inflow and flow series on the simulation step, the
// operating rules at every step, the diagnostic file, and the return to the model step.
#include "gateops/gateops_generic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "gateops/gateops_series.h"
#include "io/file_access.h"
#include "io/format.h"
#include "io/units.h"
#include "numerics/interpolation.h"

namespace kova::gateops {

namespace {

constexpr int dataFileUnit = 1080;
constexpr float secondsPerMinute = 60.0F;
constexpr float minutesPerHour = 60.0F;
// The simulation arrays and the diagnostic file grow with the steps: a step so short or a
// storm so long that they would pass this is refused rather than run for hours.
constexpr std::size_t maxSimulationSteps = 2'000'000;
constexpr std::string_view dataFileHeader =
    "iTime,waterLevel,qSimIn(iTime),qSimOut(iTime),SRes,gate_open,transfers,gate_opening_limit,"
    "SumInflow(cumecs),SumOutflow(cumecs),SumDownstream(cumecs)";

// The state carried from one simulation step to the next.
struct Operation {
  float storage = 0.0F;       // SRes, m³
  float gateOpen = 0.0F;
  float openingLimit = 0.0F;
  float largestOpening = 0.0F;
  bool triggered = false;
  bool reduced = false;       // the transfer limit has been met
  float largestStorage = 0.0F;
  float outflow = 0.0F;       // the last outflow a look-up gave
  float ruleOpening = 0.0F;   // the last opening the level-opening rule gave
};

// What one simulation step works out, as the diagnostic file shows it.
struct StepValues {
  float waterLevel = 0.0F;
  float inflow = 0.0F;
  float outflow = 0.0F;
  float transfer = 0.0F;
  float sumIn = 0.0F, sumOut = 0.0F, sumDown = 0.0F;
};

// The rating table of a storage as a grid: storages one way, gate openings the other.
numerics::Grid ratingGrid(const state::GatedStorage& s) {
  return numerics::Grid{s.nStoDis, s.nStoDis, s.nGateOpen, s.gateStorage, s.GateOpenings, s.gateDischarge};
}

void stop(state::Job& job) { job.genpar.errorFlag = 1; }

// The outflow of an ungated outlet at storage S: nothing below the table. Above it the
// table's last segment is carried on, as the gated look-up carries on its last interval:
// a storage that has risen past its table still releases water.
float ungatedOutflow(state::Job& job, const state::GatedStorage& s, float storage, float previous) {
  if (!(storage >= s.gateStorage.front())) return 0.0F;
  float q = previous;
  const int status = numerics::linearinterpolate(job, "Storage-Discharge", s.nStoDis, s.gateStorage,
                                                 s.gateDischarge, 1, storage, q);
  job.gateopsInputs.gateOpsReadError = status;
  if (status != numerics::aboveTable) return q;
  const auto n = s.gateStorage.size();
  if (n < 2 || !(s.gateStorage[n - 1] > s.gateStorage[n - 2])) return s.gateDischarge[n - 1];
  return s.gateDischarge[n - 1] + (storage - s.gateStorage[n - 1]) * (s.gateDischarge[n - 1] - s.gateDischarge[n - 2]) /
                                      (s.gateStorage[n - 1] - s.gateStorage[n - 2]);
}

// The gate rules of a gated outlet at one step.
void operateGates(state::Job& job, const state::GatedStorage& s, float gmax, float rate, float waterLevel,
                  Operation& op) {
  if (!op.triggered && waterLevel > s.trigger) op.triggered = true;
  if (!op.triggered) return;
  op.openingLimit = std::max(op.openingLimit, op.largestOpening);
  if (s.nLevelOpen == 0) {
    op.gateOpen = std::min({op.gateOpen + rate, gmax, op.openingLimit});
  } else {
    const int status = numerics::linearinterpolate(job, "Gate Opening", s.nLevelOpen, s.levelOpenX, s.levelOpenY, 1,
                                                   waterLevel, op.ruleOpening);
    job.gateopsInputs.gateOpsReadError = status;
    if (status == numerics::aboveTable) {
      op.gateOpen = std::min(gmax, gmax + rate);
    } else if (status == numerics::belowTable) {
      op.gateOpen = 0.0F;
      op.triggered = false;
    } else {
      op.gateOpen = std::min(op.ruleOpening + rate, gmax);
    }
  }
  op.largestOpening = std::max(op.largestOpening, op.gateOpen);
}

// Creates the diagnostic file, never over one of the job's own files nor under another
// running job; false after saying why not.
bool openDataFile(state::Job& job, const std::string& fileName) {
  if (!job.genpar.writeFiles) return true;  // the run for values alone: lines to a closed unit go nowhere
  if (io::sameFileAmong(fileName, job.genwin.protectedFiles)) {
    messages::warnmess(job, "GATE OPS: Gate operations data file would overwrite a file of the job: " + fileName);
    return false;
  }
  switch (io::createOutputUnit(job.units, dataFileUnit, fileName)) {
    case io::OutputOpen::ok: return true;
    case io::OutputOpen::inUse:
      messages::warnmess(job, "GATE OPS: Gate operations data file in use by another job: " + fileName);
      return false;
    case io::OutputOpen::cannotCreate: break;
  }
  messages::warnmess(job, "GATE OPS: Unable to create the gate operations data file " + fileName);
  return false;
}

std::string csvLine(std::size_t i, const StepValues& v, const Operation& op) {
  std::string line = std::to_string(i);
  for (float value : {v.waterLevel, v.inflow, v.outflow, op.storage, op.gateOpen, v.transfer, op.openingLimit,
                      v.sumIn, v.sumOut, v.sumDown}) {
    line += ',';
    line += io::shortestReal(value);
  }
  return line;
}

// The model time of ordinate i (from 1) in minutes.
float modelMinutes(std::size_t i, float timeIncHours) {
  return static_cast<float>(i - 1) * timeIncHours * minutesPerHour;
}

// Ordinates on the model step off a series on the simulation step. The look-up takes the
// first interval from the table's start that holds the time; on times that only increase
// the search may start at the interval below the first time not less than it, which finds
// the same one.
bool backToModelStep(state::Job& job, const std::vector<float>& simTime, const std::vector<float>& series,
                     float timeIncHours, std::span<float> out) {
  const bool increasing = std::is_sorted(simTime.begin(), simTime.end());
  const int n = static_cast<int>(simTime.size());
  for (std::size_t i = 1; i <= out.size(); ++i) {
    const float t = modelMinutes(i, timeIncHours);
    int start = 1;
    if (increasing) {
      const auto first = std::lower_bound(simTime.begin(), simTime.end(), t) - simTime.begin();
      start = std::max(1, static_cast<int>(first));
    }
    const int status = numerics::linearinterpolate(job, "Time-Outflow", n, simTime, series, start, t, out[i - 1]);
    job.gateopsInputs.gateOpsReadError = status;
    if (status != 0) return false;
  }
  return true;
}

// The series of the storage's operation, emptied for this operation (a storage operated
// again keeps only its last operation).
state::GatedSeries& keptSeries(state::Job& job, const std::string& name, float stepMinutes, std::size_t steps) {
  auto it = std::find_if(job.gatedSeries.begin(), job.gatedSeries.end(),
                         [&](const state::GatedSeries& g) { return g.name == name; });
  state::GatedSeries& series = it != job.gatedSeries.end() ? *it : job.gatedSeries.emplace_back();
  series = state::GatedSeries{};
  series.name = name;
  series.stepMinutes = stepMinutes;
  for (auto* v : {&series.level, &series.gateOpening, &series.outflow, &series.transfer}) v->reserve(steps);
  return series;
}

}  // namespace

std::string gateOpsDataFileName(std::string_view storage) {
  std::string name(io::trimRight(storage));
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) c = '_';
  }
  return "Gated_dam_" + name + "_Data.csv";
}

void gateopsgeneric(state::Job& job, float timeIncHours, float drawdown, std::span<const float> inflow,
                    std::span<float> outflow, std::span<float> transfer, int g, float& smax) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  if (g < 1 || static_cast<std::size_t>(g) > in.storages.size() || inflow.empty()) return;
  const state::GatedStorage& s = in.storages[static_cast<std::size_t>(g - 1)];
  in.maxLevel = 0.0F;

  const std::string fileName = io::inFolder(job.genpar.diagnosticFolder, gateOpsDataFileName(s.GateOpsSSNames));
  if (!openDataFile(job, fileName)) return stop(job);
  struct CloseOnReturn {
    io::Units& units;
    ~CloseOnReturn() { io::closeUnit(units, dataFileUnit); }
  } closeDataFile{job.units};

  StepCounts steps;
  steps.model = wholeMinutes(static_cast<double>(timeIncHours) * minutesPerHour);
  steps.sim = wholeMinutes(s.gateTimeStep);
  steps.flow = wholeMinutes(static_cast<double>(in.flowTimeStep) * minutesPerHour);
  steps.recorded = wholeMinutes(static_cast<double>(in.recGateTimeStep) * minutesPerHour);
  // A simulation step of no length, or one that does not divide the model step, cannot
  // carry the model's ordinates: the storage then passes its inflow on unchanged.
  if (steps.sim < 1 || steps.model < 1 || steps.model % steps.sim != 0) {
    in.gateOpsReadError = 1;
    messages::warnmess(job, "Change simulation time step so that KOVA time step/Simulation time step will be an integer");
    return;
  }
  steps.perModel = steps.model / steps.sim;
  const auto intervals = static_cast<long long>(inflow.size() - 1);
  if (steps.perModel > static_cast<long long>(maxSimulationSteps) ||
      steps.perModel * intervals + 1 > static_cast<long long>(maxSimulationSteps)) {
    messages::warnmess(job, "GATE OPS: Number of simulation steps of " + s.GateOpsSSNames + " should be at most " +
                              std::to_string(maxSimulationSteps) + "; lengthen its simulation time step");
    stop(job);
    return;
  }
  steps.nsim = static_cast<std::size_t>(steps.perModel * intervals + 1);

  const FlowSums sums = sumFlowSeries(in, s.GateOpsSSNames, s.gateTimeStep, steps);
  const RecordedOperations recorded = recordedOperations(in, s.GateOpsSSNames, steps, inflow.size());
  std::vector<float> qSimIn, simTime;
  simulationInflow(inflow, s.gateTimeStep, steps, qSimIn, simTime);
  std::vector<float> qSimOut(steps.nsim, 0.0F), qSimOutTrans(steps.nsim, 0.0F);

  Operation op;
  op.storage = s.SFSL + drawdown - s.prerelease;
  if (s.drawdown_limit > op.storage) op.storage = s.drawdown_limit;
  const bool gated = s.nGateOpen != 1;
  const float gmax = gated ? s.GateOpenings.back() : 0.0F;
  // An opening time of nothing opens the gates fully in one step.
  const float rate = !gated ? 0.0F : (s.opentime > 0.0F ? gmax / (s.opentime / s.gateTimeStep) : gmax);
  const numerics::Grid grid = ratingGrid(s);
  numerics::GridBrackets brackets;
  numerics::Bracket limitBracket;
  const float stepSeconds = secondsPerMinute * s.gateTimeStep;
  io::writeLine(job.units, dataFileUnit, dataFileHeader);
  state::GatedSeries& series = keptSeries(job, s.GateOpsSSNames, s.gateTimeStep, steps.nsim);

  for (std::size_t i = 1; i <= steps.nsim; ++i) {
    const std::size_t k = i - 1;
    StepValues v;
    v.inflow = qSimIn[k];
    if (k < sums.inflows.size()) {
      v.sumIn = sums.inflows[k];
      v.sumOut = sums.outflows[k];
      v.sumDown = sums.downstream[k];
    }
    // The opening at which the table passes the inflow at the present storage.
    if (op.gateOpen < gmax) {
      const int status = numerics::linterp_2d_y_from_x_and_z(job, limitBracket, grid, op.storage, op.openingLimit, v.inflow);
      in.gateOpsReadError = status;
      if (status == numerics::gridTooSmall) return stop(job);
    } else {
      op.openingLimit = gmax;
    }
    in.gateOpsReadError = numerics::linterp(job, s.nStoElev, s.gateElevStorage, s.gateElevation, op.storage, v.waterLevel);
    if (gated) operateGates(job, s, gmax, rate, v.waterLevel, op);

    if (gated) {
      const int status = numerics::linterp_2d(job, brackets, grid, op.storage, op.gateOpen, op.outflow);
      in.gateOpsReadError = status;
      if (status == numerics::gridTooSmall) return stop(job);
      op.outflow = std::max(op.outflow, 0.0F);
    } else {
      op.outflow = ungatedOutflow(job, s, op.storage, op.outflow);
      if (op.outflow > 0.0F) op.triggered = true;
    }
    v.outflow = std::max(op.outflow, 0.0F);

    v.transfer = !op.triggered ? 0.0F : (op.reduced ? s.reduced_transfers : s.transfers);
    // What the storage can give in the step, as a rate, besides the inflow.
    const float available = op.storage / stepSeconds + v.inflow;
    if (v.outflow <= available) {
      if (v.transfer > 0.0F && available - v.outflow < v.transfer)
        v.transfer = std::max(op.storage / stepSeconds + v.inflow - v.outflow, 0.0F);
    } else {
      v.outflow = std::max(available, 0.0F);
      v.transfer = 0.0F;
    }
    if (!op.reduced && s.transfer_limits >= 0.0F && s.transfer_limits < v.transfer + v.outflow) {
      v.transfer = std::max(std::min(v.transfer, std::max(s.transfer_limits - v.outflow, 0.0F)), s.reduced_transfers);
      op.reduced = true;
    }
    if (k < recorded.covered) {
      v.outflow = recorded.outflow[k];
      op.gateOpen = recorded.opening[k];
    }

    op.storage = op.storage + (v.sumIn + v.inflow - v.outflow - v.transfer - v.sumOut) * s.gateTimeStep * secondsPerMinute;
    if (op.storage <= 0.0F) op.storage = 0.0F;
    qSimOut[k] = v.outflow;
    qSimOutTrans[k] = v.sumDown + v.transfer;
    op.largestStorage = std::max(op.largestStorage, op.storage);
    io::writeLine(job.units, dataFileUnit, csvLine(i, v, op));
    series.level.push_back(v.waterLevel);
    series.gateOpening.push_back(op.gateOpen);
    series.outflow.push_back(v.outflow);
    series.transfer.push_back(v.transfer);
  }

  if (!backToModelStep(job, simTime, qSimOut, timeIncHours, outflow) ||
      !backToModelStep(job, simTime, qSimOutTrans, timeIncHours, transfer))
    return stop(job);

  float level = 0.0F;
  if (numerics::linterp(job, s.nStoElev, s.gateElevStorage, s.gateElevation, op.largestStorage, level) == 1) {
    messages::warnmess(job, "Problem encountered converting max vol to level");
    return stop(job);
  }
  in.maxLevel = level;
  smax = op.largestStorage;
  job.genpar.errorFlag = 0;
}

}  // namespace kova::gateops
