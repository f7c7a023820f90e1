// Stage-5 layout: the data echo's scratch after the analysis tables.
#include "state/echo_layout.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "messages/messages.h"
#include "state/job.h"
#include "state/layout_support.h"

namespace kova::state {

namespace {

using layout::atLeastOne;
using layout::Count;
using layout::limitOf;

}  // namespace

// Carves the echo scratch directly after the stage-4 analysis tables; zero counts are raised to
// one, so every table gets at least one element.
void layoutEchoTables(Job& job) {
  const Kov& k = job.kov;
  WorkArrays& w = job.work;
  const AnalysisTables& a = job.analysisTables;
  const Count B = atLeastOne(k.nBursts);
  const Count H = atLeastOne(k.nHyds);
  const Count P = atLeastOne(k.nPluvios);
  const Count I = atLeastOne(k.nIsas);
  const Count steps = atLeastOne(job.nSteps);
  const Count blockLength = std::max({B, H, P});
  const Count stackLength = std::max<Count>(I, k.maxStoreLevel);

  // Example: nBursts 0, nHyds 5, nPluvios 3 give B 1, H 5, P 3, so blockLength is 5 and the echo
  // needs 5 + 5 = 10 reals past the analysis tables' end.
  const Count realEnd = static_cast<Count>(a.realEnd) + blockLength + H;
  const Count intEnd = static_cast<Count>(a.intEnd) + stackLength + steps;
  if (realEnd > limitOf(w.realWork, k.limReal)) messages::storageLimitExceeded(job, messages::Storage::real);
  if (intEnd > limitOf(w.intWork, k.limInt)) messages::storageLimitExceeded(job, messages::Storage::integer);

  EchoTables& t = job.echoTables;
  // Carving starts at the analysis tables' ends, so those tables stay intact; the ends reached are
  // kept in realEnd and intEnd.
  std::size_t r = a.realEnd;
  t.realStart = r;
  t.columnTotals.data = layout::carve(w.realWork, r, blockLength);
  t.depthFactors.data = layout::carve(w.realWork, r, H);
  t.realEnd = r;
  std::size_t i = a.intEnd;
  t.stack.data = layout::carve(w.intWork, i, stackLength);
  t.stepCodes.data = layout::carve(w.intWork, i, steps);
  t.intEnd = i;
}

}  // namespace kova::state
