// Control-vector analysis. The walk keeps a marker per sub-area, reach, step, hydrograph
// and interstation area: it records how deep in the branch stack the item lies relative
// to the running hydrograph and, once an interstation area closes over it, that area.
#include "engine/routing/analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "messages/messages.h"
#include "engine/control_codes.h"
#include "io/format.h"
#include "numerics/tolerances.h"

namespace kova::engine {

namespace {

using numerics::nearZero;
constexpr int isaMarkUnit = 1000;  // a marker of 1000 j: assigned to interstation area j

using state::Job;

// Counters of the items met so far in the walk. Because codes are taken in order, each counter is
// also the 1-based number of the latest sub-area, reach, channel I/O record, hydrograph or
// interstation area.
struct Walk {
  int subAreas = 0, reaches = 0, ios = 0, hyds = 0, isas = 0;
  // The number of saved I/O slots held at once and the most ever held; the latter sets how many
  // slots the routing keeps.
  int slotsInUse = 0, maxSlots = 0;
  int countdown = 0;     // reaches left for the running distributed I/O
  int countdownSlot = 0; // the saved slot the running distributed I/O reads (0: none)
  // Indexed by slot number from 1; an entry is nonzero while the slot is held.
  std::vector<char> slotHeld;
  std::vector<int> ioOfStep;  // the channel I/O record number of each code-9 step
};

std::string_view hydrographName(const Job& job, int h) {
  // Names sit in the work array as nameWords words per hydrograph, starting at hydNameWord, so
  // hydrograph h starts (h - 1) * nameWords words further on.
  return state::nameAt(job.work, job.stormTables.hydNameWord + state::nameWords * (h - 1));
}

// Ungauged locations have no name in the storm file: their hydrograph takes the
// location's name (its first 28 characters) so that reports can title it.
void nameUngaugedHydrographs(Job& job) {
  const auto& flags = job.genpar.isUngauged;
  // next indexes ungaugedNames in the order the ungauged hydrographs occur. It advances even once
  // the names run out, so any later ungauged hydrographs keep the names they had.
  std::size_t next = 0;
  for (int h = 1; h <= job.kov.nHyds && static_cast<std::size_t>(h) < flags.size(); ++h) {
    // The flags are indexed directly by the 1-based hydrograph number.
    if (flags[static_cast<std::size_t>(h)] != 1) continue;
    if (next < job.genpar.ungaugedNames.size())
      state::storeName(job.work, job.stormTables.hydNameWord + state::nameWords * (h - 1),
                       job.genpar.ungaugedNames[next]);
    ++next;
  }
}

// Peaks and volumes of the recorded hydrographs; rise volumes become m³.
void givenHydrographs(Job& job) {
  state::Kov& k = job.kov;
  if (k.nHyds == 0) return;
  state::StormTables& s = job.stormTables;
  state::AnalysisTables& a = job.analysisTables;
  const auto rows = static_cast<int>(s.recHyd.rows);
  float overall = 0.0F;
  for (int h = 1; h <= k.nHyds; ++h) {
    // hydTimes holds 0-based first and last ordinates; adding 1 turns them into row numbers. Both
    // ends are clamped to the recorded rows.
    const int first = s.hydTimes(1, h) + 1;
    const int last = std::min(s.hydTimes(2, h) + 1, rows);
    float peak = 0.0F;
    float volume = 0.0F;
    for (int t = std::max(first, 1); t <= last; ++t) {
      const float q = s.recHyd(t, h);
      peak = std::max(peak, q);
      // The volume is the flow summed over the window, times the time increment in seconds.
      volume += q * k.timeIncSec;
    }
    a.hydPeak[static_cast<std::size_t>(h)] = peak;
    overall = std::max(overall, peak);
    // Each burst's rise-volume entry is multiplied by the whole hydrograph volume, so beforehand
    // it must hold a fraction of that volume.
    for (int b = 1; b <= k.nBursts; ++b) s.riseVol(b, h) *= volume;
  }
  // The largest peak over all recorded hydrographs; it stays 0 when no flow is positive.
  k.maxRecordedFlow = overall;
}

void releaseSlot(Walk& w, int slot) {
  // Releasing a slot that is unheld or numbered below 1 does nothing, so a slot is never counted
  // off twice.
  if (slot < 1 || w.slotHeld[static_cast<std::size_t>(slot)] == 0) return;
  w.slotHeld[static_cast<std::size_t>(slot)] = 0;
  --w.slotsInUse;
}

// True when a channel I/O record after `io` reads the saved slot.
bool slotReadLater(const Job& job, int io, int slot) {
  const state::Vec1<int>& slots = job.analysisTables.ioSlot;
  // Records are numbered in control-vector order, so only higher numbers can still need the slot.
  for (int later = io + 1; later <= job.kov.nIOs; ++later)
    if (slots(static_cast<std::size_t>(later)) == slot) return true;
  return false;
}

void countReachOff(const Job& job, Walk& w) {
  if (w.countdown <= 0) return;
  // Counts down once per reach. When the last reach of the distributed I/O passes, that I/O stops
  // holding its slot.
  if (--w.countdown == 0 && w.countdownSlot > 0) {
    // A later record that reads the same slot releases it itself.
    if (!slotReadLater(job, w.ios, w.countdownSlot)) releaseSlot(w, w.countdownSlot);
    w.countdownSlot = 0;
  }
}

void reach(Job& job, Walk& w) {
  state::AnalysisTables& a = job.analysisTables;
  const int r = ++w.reaches;
  const float length = job.catchment.reachLength(static_cast<std::size_t>(r));
  for (int s = 1; s <= w.subAreas; ++s)
    if (a.subAreaMark(static_cast<std::size_t>(s)) % isaMarkUnit == 0) a.flowDist(static_cast<std::size_t>(s)) += length;
  countReachOff(job, w);
}

void storeBranch(Job& job, const Walk& w, int step) {
  state::AnalysisTables& a = job.analysisTables;
  // Pushing the running hydrograph one level down the branch stack. All sub-area marks count down
  // (0 to -1, 1000 j to 1000 j - 1). Codes at or below 0 and reaches below 1000 also count down.
  // Hydrograph and area marks at 0 or above count up. Consumed marks are left alone: -1 for
  // hydrographs and areas, positive for codes.
  for (int s = 1; s <= w.subAreas; ++s) --a.subAreaMark(static_cast<std::size_t>(s));
  for (int c = 1; c <= step; ++c)
    if (a.codeIsa(static_cast<std::size_t>(c)) <= 0) --a.codeIsa(static_cast<std::size_t>(c));
  for (int r = 1; r <= w.reaches; ++r)
    if (a.reachIsa[static_cast<std::size_t>(r - 1)] < isaMarkUnit) --a.reachIsa[static_cast<std::size_t>(r - 1)];
  for (int h = 1; h <= std::min<int>(w.hyds, static_cast<int>(a.hydMark.capacity())); ++h)
    if (a.hydMark(static_cast<std::size_t>(h)) >= 0) ++a.hydMark(static_cast<std::size_t>(h));
  for (int j = 1; j <= w.isas; ++j)
    if (a.isaMark(static_cast<std::size_t>(j)) >= 0) ++a.isaMark(static_cast<std::size_t>(j));
}

void addBranch(Job& job, const Walk& w, int step) {
  state::AnalysisTables& a = job.analysisTables;
  // Adding the top branch back reverses storeBranch one level: -1 returns to 0 and 1000 j - 1
  // returns to 1000 j. Marks already at 0 or assigned stay as they are.
  for (int s = 1; s <= w.subAreas; ++s)
    if (a.subAreaMark(static_cast<std::size_t>(s)) % isaMarkUnit != 0) ++a.subAreaMark(static_cast<std::size_t>(s));
  for (int c = 1; c <= step; ++c)
    if (a.codeIsa(static_cast<std::size_t>(c)) < 0) ++a.codeIsa(static_cast<std::size_t>(c));
  for (int r = 1; r <= w.reaches; ++r)
    if (a.reachIsa[static_cast<std::size_t>(r - 1)] < 0) ++a.reachIsa[static_cast<std::size_t>(r - 1)];
  for (int h = 1; h <= std::min<int>(w.hyds, static_cast<int>(a.hydMark.capacity())); ++h)
    if (a.hydMark(static_cast<std::size_t>(h)) > 0) --a.hydMark(static_cast<std::size_t>(h));
  for (int j = 1; j <= w.isas; ++j)
    if (a.isaMark(static_cast<std::size_t>(j)) > 0) --a.isaMark(static_cast<std::size_t>(j));
}

bool endsIsa(const Job& job, int h) {
  // Column 1 of isaHyds holds the number of the hydrograph that ends each area.
  const state::Mat1<int>& ends = job.subAreaTables.isaHyds;
  for (int j = 1; j <= job.kov.nIsas; ++j)
    if (ends(static_cast<std::size_t>(j), 1) == h) return true;
  return false;
}

void station(Job& job, Walk& w, int step, bool gauged) {
  state::AnalysisTables& a = job.analysisTables;
  state::Mat1<int>& isaHyds = job.subAreaTables.isaHyds;
  // h is the number of the hydrograph this station produces; it takes that number whether or not
  // it closes an area.
  const int h = w.hyds + 1;
  const int known = std::min<int>(w.hyds, static_cast<int>(a.hydMark.capacity()));
  // The station closes the next area only if its hydrograph ends one and areas remain; otherwise
  // the else branch treats it as lying below the last area.
  if (endsIsa(job, h) && w.isas < job.kov.nIsas) {
    const int j = ++w.isas;
    const auto J = static_cast<std::size_t>(j);
    for (int s = 1; s <= w.subAreas; ++s) {
      int& mark = a.subAreaMark(static_cast<std::size_t>(s));
      // Only marks at 0 join area j: sub-areas in the running hydrograph and not yet in an area.
      // flowDist here is the distance from the sub-area's inflow point to this station, so
      // isaAdSum becomes the area-weighted distance within the area.
      if (mark != 0) continue;
      a.isaAdSum[J - 1] += job.subAreaTables.subArea(static_cast<std::size_t>(s)) * a.flowDist(static_cast<std::size_t>(s));
      mark = isaMarkUnit * j;
    }
    for (int r = 1; r <= w.reaches; ++r)
      if (a.reachIsa[static_cast<std::size_t>(r - 1)] == 0) a.reachIsa[static_cast<std::size_t>(r - 1)] = isaMarkUnit * j;
    for (int c = 1; c <= step; ++c)
      if (a.codeIsa(static_cast<std::size_t>(c)) == 0) a.codeIsa(static_cast<std::size_t>(c)) = j;
    // Only a gauged station on run type 1 or 2 is checked for discharge-dependent channel I/O;
    // chiofq ends the job if the check fails.
    if (gauged && (job.kov.runType == 1 || job.kov.runType == 2)) chiofq(job, j, step);
    int upstreamHyds = 0;
    // Hydrographs still at 0 were carried into this station and are not yet claimed. They are
    // listed from column 3 and marked -1, so no later area claims them. The count goes in column 2
    // even when the table width cuts the list short.
    for (int u = 1; u <= known; ++u) {
      int& mark = a.hydMark(static_cast<std::size_t>(u));
      if (mark != 0) continue;
      ++upstreamHyds;
      if (isaHyds.cols() >= static_cast<std::size_t>(2 + upstreamHyds))
        isaHyds(J, static_cast<std::size_t>(2 + upstreamHyds)) = u;
      mark = -1;
    }
    if (isaHyds.cols() >= 2) isaHyds(J, 2) = upstreamHyds;
    int upstreamIsas = 0;
    // Earlier areas whose mark is still 0 feed this one, and marking them -1 keeps each area
    // upstream of at most one other. Row J of isaUpstream holds the count in column 1 and the area
    // numbers from column 2.
    for (int u = 1; u < j; ++u) {
      int& mark = a.isaMark(static_cast<std::size_t>(u));
      if (mark != 0) continue;
      ++upstreamIsas;
      a.isaUpstream(J, static_cast<std::size_t>(1 + upstreamIsas)) = u;
      mark = -1;
    }
    a.isaUpstream(J, 1) = upstreamIsas;
  } else {
    // One past the last area: these codes lie in none, whatever areas close below them.
    for (int c = 1; c <= step; ++c)
      if (a.codeIsa(static_cast<std::size_t>(c)) == 0) a.codeIsa(static_cast<std::size_t>(c)) = job.kov.nIsas + 1;
    for (int u = 1; u <= known; ++u)
      if (a.hydMark(static_cast<std::size_t>(u)) == 0) a.hydMark(static_cast<std::size_t>(u)) = -1;
  }
  // The new hydrograph's own mark is not touched, so the next area that closes over it lists it as
  // upstream.
  w.hyds = h;
}

void zeroLengthDistributedIO(Job& job, int step) {
  messages::dataError(job, {" Data error: reaches specified for distributed I/O",
                          io::Fmt().a(" defined by code no.").i(4, step).a(" all have zero length").str()});
}

void channelIOStep(Job& job, Walk& w, int step) {
  state::AnalysisTables& a = job.analysisTables;
  const int io = ++w.ios;
  const auto IO = static_cast<std::size_t>(io);
  const ChannelIO x = channelIO(job, step);
  if (x.reaches >= 1) {
    float length = 0.0F;
    // The distributed I/O spreads over the next x.reaches reaches, clamped to the catchment's
    // reach count. Their summed length must exceed nearZero, since the routing divides each
    // reach's share by it.
    for (int r = w.reaches + 1; r <= std::min(w.reaches + x.reaches, job.kov.nReaches); ++r)
      length += job.catchment.reachLength(static_cast<std::size_t>(r));
    if (length <= nearZero) zeroLengthDistributedIO(job, step);
    w.countdown = x.reaches;
    // Only a kind-2 distributed record holds a saved slot, and it reads that slot for all of its
    // reaches.
    w.countdownSlot = x.kind == 2 ? a.ioSlot(IO) : 0;
  }
  if (x.link != 0) {
    // Kind 2 reads a slot an earlier record saved. The slot is freed once no reader remains: not
    // while a running distributed I/O still reads it, and not while a later record refers to it.
    if (x.kind == 2) {
      // When this record takes over a hydrograph, its name words are set to that hydrograph's
      // name.
      if (hydrographLent(job, step)) {
        const int h = lentHydrograph(job, step);
        if (h >= 1 && h <= job.kov.nHyds + 1)
          state::storeName(job.work, nearest(x.fifth), std::string(hydrographName(job, h)));
      }
      const int slot = a.ioSlot(IO);
      const bool heldByDistributed = w.countdown > 0 && w.countdownSlot == slot;
      if (!heldByDistributed && !slotReadLater(job, io, slot)) releaseSlot(w, slot);
    } else {
      // Any other linked record saves into the lowest free slot; slotHeld has room for one slot
      // per record plus one.
      int slot = 1;
      while (w.slotHeld[static_cast<std::size_t>(slot)] != 0) ++slot;
      w.slotHeld[static_cast<std::size_t>(slot)] = 1;
      a.ioSlot(IO) = slot;
      // The slot number is copied ahead, through ioOfStep, to every later kind-2 record that names
      // this step as its source. Those readers then find it when the walk reaches them.
      for (int later = step + 1; later <= job.nSteps; ++later) {
        if (codeOf(job.catchment.code(static_cast<std::size_t>(later))) != Code::channelIO) continue;
        if (channelIO(job, later).kind == 2 && earlierStep(job, later) == step)
          a.ioSlot(static_cast<std::size_t>(w.ioOfStep[static_cast<std::size_t>(later)])) = slot;
      }
      ++w.slotsInUse;
      // maxSlots later becomes nSavedSlots in analys.
      w.maxSlots = std::max(w.maxSlots, w.slotsInUse);
    }
  }
  // A kind-0 record brings in a given hydrograph and takes the next hydrograph number. If it is
  // spread over reaches or taken out (direction below 0.5), it is marked -1 and no area lists it
  // as upstream. A concentrated inflow stays 0 and is claimed by the next area that closes.
  if (x.kind == 0) {
    const int h = ++w.hyds;
    if ((x.reaches >= 1 || x.direction < 0.5F) && h <= static_cast<int>(a.hydMark.capacity()))
      a.hydMark(static_cast<std::size_t>(h)) = -1;
  }
}

// A translation by the run's ordinates or more moves the whole hydrograph out of the run:
// everything below it would be computed from nothing.
void checkTranslation(Job& job, int step) {
  const float shift = stepValue(job, step, 0);
  // With 48 ordinates, a shift of 47 or -47 passes and a shift of 48 is reported.
  if (std::fabs(shift) < static_cast<float>(job.nTimes)) return;
  messages::dataError(job, io::Fmt()
                             .a(" Data error: translation of")
                             .f(14, 0, shift)
                             .a(" time incs, code no.")
                             .i(4, step)
                             .slash()
                             .a(" not less than the")
                             .i(11, job.nTimes)
                             .a(" ordinates of the run"));
}

void walkControlVector(Job& job, Walk& w) {
  // slotHeld is indexed by slot numbers 1 to nIOs + 1. ioOfStep is filled in a first pass so that
  // a saving record can reach the record numbers of readers further down, before the walk gets to
  // them.
  w.slotHeld.assign(static_cast<std::size_t>(job.kov.nIOs) + 2, 0);
  w.ioOfStep.assign(static_cast<std::size_t>(job.nSteps) + 1, 0);
  for (int c = 1, io = 0; c <= job.nSteps; ++c)
    if (codeOf(job.catchment.code(static_cast<std::size_t>(c))) == Code::channelIO) w.ioOfStep[static_cast<std::size_t>(c)] = ++io;

  for (int c = 1; c <= job.nSteps; ++c) {
    const float v = job.catchment.code(static_cast<std::size_t>(c));
    switch (codeOf(v)) {
      case Code::subAreaReach:
      case Code::subAreaReach2:
        // The sub-area is counted before its reach, so its own reach length joins its flow
        // distance.
        ++w.subAreas;
        reach(job, w);
        break;
      case Code::reach: reach(job, w); break;
      case Code::storeBranch: storeBranch(job, w, c); break;
      case Code::addBranch: addBranch(job, w, c); break;
      case Code::storage: break;
      case Code::translation: checkTranslation(job, c); break;
      case Code::print:
        if (stationTenths(v) != 70) station(job, w, c, true);
        break;
      case Code::channelIO: channelIOStep(job, w, c); break;
      default:  // the end code closes the catchment at its outlet
        // The outlet station counts as ungauged, so no discharge-dependent check runs there, and
        // nothing after the end code is walked.
        station(job, w, c, false);
        return;
    }
  }
}

void interstationAreas(Job& job, const Walk& w) {
  state::AnalysisTables& a = job.analysisTables;
  state::Kov& k = job.kov;
  // With no area closed there is nothing to group, and the relative delays are left unscaled.
  if (w.isas < 1) return;
  float catchmentSum = 0.0F;
  for (int s = 1; s <= k.nSubAreas; ++s) {
    const auto S = static_cast<std::size_t>(s);
    // After the walk an assigned mark is 1000 j, so the division recovers j; unassigned marks give
    // 0 and are skipped.
    const int j = a.subAreaMark(S) / isaMarkUnit;
    if (j < 1 || j > k.nIsas) continue;
    const auto J = static_cast<std::size_t>(j);
    // Row J of isaSubAreas keeps the count in column 1 and the sub-area numbers from column 2.
    const int count = ++a.isaSubAreas(J, 1);
    a.isaSubAreas(J, static_cast<std::size_t>(count + 1)) = s;
    const float area = job.subAreaTables.subArea(S);
    a.isaArea(J) += area;
    // flowDist is now the full distance to the outlet, so catchmentSum / catchArea is the
    // catchment-average flow distance.
    catchmentSum += area * a.flowDist(S);
    if (s <= state::LIMAREA) job.genpar.subAreaIsa[S - 1] = j;
  }
  a.avFlowDist = k.catchArea > nearZero ? catchmentSum / k.catchArea : 0.0F;
  for (int j = 1; j <= k.nIsas; ++j) {
    const auto J = static_cast<std::size_t>(j);
    // isaFactor compares the catchment average with the area's own mean distance to its station:
    // an average of 12 over an area mean of 6 gives 2. The factor keeps its earlier value when
    // either sum is near zero.
    if (std::fabs(a.isaAdSum[J - 1]) > nearZero && std::fabs(a.isaArea(J)) > nearZero)
      a.isaFactor[J - 1] = a.avFlowDist / (a.isaAdSum[J - 1] / a.isaArea(J));
  }
  if (a.avFlowDist <= 0.0F) messages::dataError(job, {" Data error: av. flow dist. <= 0.--check areas & dists."});
  // The relative delays are divided by the average flow distance; routing later multiplies them by
  // kc and isaFactor.
  const float scale = 1.0F / a.avFlowDist;
  for (int r = 1; r <= k.nReaches; ++r) job.catchment.relDelay(static_cast<std::size_t>(r)) *= scale;
  for (int j = 1; j <= k.nIsas; ++j) {
    const auto J = static_cast<std::size_t>(j);
    // Upstream areas always have lower numbers, so their totals are final before they are added
    // in. Cumulative area = the area's own area + the totals of the areas listed upstream.
    float total = a.isaArea(J);
    for (int u = 1; u <= a.isaUpstream(J, 1); ++u)
      total += a.isaTotalArea(static_cast<std::size_t>(a.isaUpstream(J, static_cast<std::size_t>(1 + u))));
    a.isaTotalArea(J) = total;
  }
  // Integer division turns 1000 j into j and leaves unassigned reaches (0 or small negatives) at
  // 0. The routing maps 0 to the last area.
  for (int r = 1; r <= k.nReaches; ++r) a.reachIsa[static_cast<std::size_t>(r - 1)] /= isaMarkUnit;
}

}  // namespace

int ioeqfq(const Job& job, int step) {
  const ChannelIO x = channelIO(job, step);
  // Returns 1 when the record's value can depend on the running discharge; any record whose
  // rounded direction is below 1 counts at once.
  if (nearest(x.direction) < 1) return 1;
  auto functionOfQ = [&](int at) {
    // A function record varies with the discharge only when both b and d are nonzero.
    return std::fabs(stepValue(job, at, channel_io::functionB)) > nearZero && std::fabs(stepValue(job, at, channel_io::functionD)) > nearZero;
  };
  switch (x.kind) {
    case channel_io::function: return functionOfQ(step) ? 1 : 0;
    case channel_io::table: return 1;
    // A copy uses the test of the record it refers to; a reference outside the control vector
    // counts as not depending on discharge.
    case channel_io::sameAsEarlier: {
      const int at = earlierStep(job, step);
      if (at < 1 || at > job.nSteps) return 0;
      const ChannelIO e = channelIO(job, at);
      return ((e.kind == 1 && functionOfQ(at)) || e.kind == 3 || nearest(e.direction) < 1) ? 1 : 0;
    }
    default: return 0;
  }
}

void chiofq(Job& job, int isa, int step) {
  const state::AnalysisTables& a = job.analysisTables;
  // A concentrated I/O is a channel I/O record with no reaches, lying in area isa.
  auto concentratedIO = [&](int c) {
    return codeOf(job.catchment.code(static_cast<std::size_t>(c))) == Code::channelIO &&
           a.codeIsa(static_cast<std::size_t>(c)) == isa && channelIO(job, c).reaches == 0;
  };
  auto sign = [&](int c) { return channelIO(job, c).direction >= 0.5F ? 1 : -1; };
  // Each discharge-dependent concentrated record up to step must be paired. Its sign is multiplied
  // by the sign of every concentrated record with the same link, and the products must sum to 0.
  // An outflow and an inflow sharing a link give (-1)(-1) + (-1)(+1) = 0 and pass. Two outflows
  // give 2 and fail. A link of 0 fails at once.
  bool unpaired = false;
  for (int c = 1; c <= step && !unpaired; ++c) {
    if (!concentratedIO(c) || ioeqfq(job, c) != 1) continue;
    const int link = channelIO(job, c).link;
    if (link == 0) {
      unpaired = true;
      break;
    }
    int total = 0;
    for (int m = 1; m <= step; ++m)
      if (concentratedIO(m) && channelIO(job, m).link == link) total += sign(c) * sign(m);
    unpaired = total != 0;
  }
  if (!unpaired) return;
  // The message is printed, then the files are closed and the job ends.
  messages::printLine(job, " Data error: channel I/O as function of discharge not");
  messages::printLine(job, " permissible in area for which loss parameter to be calculated,");
  messages::printLine(job, io::Fmt().a(" interstation area ended by code no.").i(6, step));
  messages::clsfil(job);
  messages::endJob(job);
}

void analys(Job& job) {
  state::Kov& k = job.kov;
  if (k.nIsas >= 100) {
    messages::errmess(job, "Increase parameter NISAMAX");
    messages::clsfil(job);
    messages::endJob(job);
  }
  if (k.nHyds > state::NHYDMAX) {
    messages::errmess(job, "Increase parameter NHYDMAX");
    messages::clsfil(job);
    messages::endJob(job);
  }
  state::AnalysisTables& a = job.analysisTables;
  // station adds into isaAdSum, so the sums must start at zero.
  a.isaAdSum.fill(0.0F);
  // The slots take over the table of type-2 reference counts: start it clear.
  std::fill(a.ioSlot.data.begin(), a.ioSlot.data.end(), 0);
  // The ungauged hydrographs are named here, before analysis, so area names taken below see them.
  nameUngaugedHydrographs(job);
  givenHydrographs(job);
  Walk w;
  walkControlVector(job, w);
  // At least one slot is kept, even when no record saves.
  a.nSavedSlots = std::max(w.maxSlots, 1);
  // This step needs the marks the walk left behind.
  interstationAreas(job, w);
  messages::printLine(job, "");
  messages::printLine(job, " Data check completed");
  for (int j = 1; j <= k.nIsas; ++j) {
    const int h = job.subAreaTables.isaHyds(static_cast<std::size_t>(j), 1);
    // h may be nHyds + 1, the hydrograph made at the outlet.
    if (h < 1 || h > k.nHyds + 1) continue;
    a.isaName[static_cast<std::size_t>(j - 1)] = std::string(hydrographName(job, h));
    a.isaPeak[static_cast<std::size_t>(j - 1)] = a.hydPeak[static_cast<std::size_t>(h)];
  }
}

}  // namespace kova::engine
