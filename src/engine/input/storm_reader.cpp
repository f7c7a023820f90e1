// Reader of the storm data after the burst times: pluviographs and their burst totals,
// sub-area rainfalls, pluviograph references, hydrograph times, recorded hydrographs
// and rise volumes.
#include "engine/input/storm_reader.h"

#include <algorithm>
#include <string>

#include "messages/messages.h"
#include "engine/input/storm_records.h"
#include "io/format.h"
#include "io/text_input.h"
#include "state/limits.h"
#include "numerics/tolerances.h"

namespace kova::engine {

namespace {

using storm::heading;
using storm::readInteger;
using storm::readReal;
using Index = std::size_t;

// Turns a 1-based loop counter into the index type that the tables take. Every table in this file
// is subscripted from 1.
Index at(int n) { return static_cast<Index>(n); }

// The name that the hydrograph report gives the outlet's hydrograph.
constexpr const char* outletName = "Catchment outlet";

// Each record ends with an end-check value. If that value is not within the tolerance of the job's
// end check, the error reports `count` as the number of values the record should have held before
// it.
void checkEnd(state::Job& job, float end, int count) {
  if (!storm::isEndCheck(job, end)) storm::endCheckError(job, end, count, "ordinates");
}

// Each pluviograph has a name line and then one record of nRainIncs ordinates and its end check.
// Name p goes into the work array nameWords words after name p-1, so pluviograph 3 starts at
// pluvioNameWord + 2 * nameWords.
void readPluviographs(state::Job& job, io::InputFile& file) {
  const state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  for (int p = 1; p <= k.nPluvios; ++p) {
    if (k.printOption == 3) messages::printLine(job, io::Fmt().a(" Pluviograph").i(2, p));
    state::storeName(job.work, t.pluvioNameWord + state::nameWords * (p - 1), storm::readNameLine(job, file));
    io::skipComments(file, job.carr.commentMark);
    float end = 0.0F;
    {
      io::ListRecord record(file);
      for (int n = 1; n <= k.nRainIncs; ++n) t.pluvio(at(n), at(p)) = readReal(job, record);
      end = readReal(job, record);
    }
    // This limit is checked only after the ordinates are stored. logOnlyError then logs the
    // message, closes the files and ends the job.
    if (k.nRainIncs > state::maxPluvioIncs) storm::logOnlyError(job, "Number of time increments in pluvio exceeded.");
    checkEnd(job, end, k.nRainIncs);
  }
}

// Columns 3 and 4 of a burst give its first and last increment in the joined rainfall series. For
// each burst and each pluviograph, the total is the sum of those ordinates.
void sumBurstTotals(state::Job& job) {
  const state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  const state::Mat1<int>& burst = job.subAreaTables.burst;
  for (int b = 1; b <= k.nBursts; ++b) {
    for (int p = 1; p <= k.nPluvios; ++p) {
      float total = 0.0F;
      // If a burst's columns hold 5 and 8, this adds pluvio rows 5 to 8. If column 3 were above
      // column 4, the total would stay 0.
      for (int n = burst(at(b), 3); n <= burst(at(b), 4); ++n) total += t.pluvio(at(n), at(p));
      t.burstTotal(at(b), at(p)) = total;
    }
  }
}

// One record per burst of a value for each sub-area, as reals or as integers.
template <typename Read>
void readPerBurst(state::Job& job, io::InputFile& file, std::string_view title, Read read) {
  const state::Kov& k = job.kov;
  heading(job, title);
  for (int b = 1; b <= k.nBursts; ++b) {
    // Burst numbers are printed only when there is more than one burst to tell apart.
    if (k.nBursts > 1 && k.printOption == 3) messages::printLine(job, io::Fmt().a("   Burst no.").i(2, b));
    io::skipComments(file, job.carr.commentMark);
    float end = 0.0F;
    {
      io::ListRecord record(file);
      // The callback stores one value for sub-area i of burst b. How the value is read, as a real
      // or as an integer, is left to the caller.
      for (int i = 1; i <= k.nSubAreas; ++i) read(record, at(b), at(i));
      end = readReal(job, record);
    }
    checkEnd(job, end, k.nSubAreas);
  }
}

// With the areal rainfall flag at 1, a record of sub-area rainfalls is read for each burst.
// Otherwise no record is read, and every sub-area takes the burst total of pluviograph 1.
void readSubAreaRain(state::Job& job, io::InputFile& file) {
  const state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  if (k.arealRainFlag == 1) {
    readPerBurst(job, file, " Sub-area rainfalls",
                 [&](io::ListRecord& record, Index b, Index i) { t.subAreaRain(b, i) = readReal(job, record); });
    return;
  }
  for (int b = 1; b <= k.nBursts; ++b)
    for (int i = 1; i <= k.nSubAreas; ++i) t.subAreaRain(at(b), at(i)) = t.burstTotal(at(b), 1);
}

void readPluvioRefs(state::Job& job, io::InputFile& file) {
  const state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  // With fewer than two pluviographs the file holds no reference records. Every sub-area then
  // points to pluviograph 1.
  if (k.nPluvios < 2) {
    for (int b = 1; b <= k.nBursts; ++b)
      for (int i = 1; i <= k.nSubAreas; ++i) t.pluvioRef(at(b), at(i)) = 1;
    return;
  }
  readPerBurst(job, file, " Pluviograph reference nos.",
               [&](io::ListRecord& record, Index b, Index i) { t.pluvioRef(b, i) = readInteger(job, record); });
  // A reference to no pluviograph would send the loss models outside the rainfall table.
  for (int b = 1; b <= k.nBursts; ++b) {
    for (int i = 1; i <= k.nSubAreas; ++i) {
      const int ref = t.pluvioRef(at(b), at(i));
      if (ref < 1 || ref > k.nPluvios)
        messages::dataError(job, io::Fmt()
                                   .a(" Data error: pluviograph reference no.")
                                   .i(4, ref)
                                   .a(" for sub-area")
                                   .i(3, i)
                                   .a(" not between 1 and")
                                   .i(3, k.nPluvios));
    }
  }
}

// The flags are indexed directly by hydrograph number. A flag of 1 marks an ungauged hydrograph,
// and a hydrograph past the end of the flags counts as gauged.
bool isGauged(const state::Job& job, int k) {
  const auto& flags = job.genpar.isUngauged;
  return at(k) >= flags.size() || flags[at(k)] != 1;
}

// Reads the times of the gauged hydrographs, gives the ungauged ones (0, 1), and sets
// nHydOrds; the recorded hydrographs must fit their table.
void readHydTimes(state::Job& job, io::InputFile& file) {
  state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  heading(job, " Hydrograph times");
  int expected = 0;
  // Only gauged hydrographs have times in the file, so their count sets how many pairs the single
  // record should hold.
  for (int h = 1; h <= k.nHyds; ++h) expected += isGauged(job, h) ? 1 : 0;
  // This line is built once and used again in the printout and in both error messages below.
  const std::string expectedLine = io::Fmt().x(1).i(3, expected).a(" hydrograph(s) expected in data").str();
  if (expected > 0) {
    if (k.printOption == 3) messages::printLine(job, expectedLine);
    io::skipComments(file, job.carr.commentMark);
    float end = 0.0F;
    {
      io::ListRecord record(file);
      for (int h = 1; h <= k.nHyds; ++h) {
        if (!isGauged(job, h)) continue;
        t.hydTimes(1, at(h)) = readInteger(job, record);
        t.hydTimes(2, at(h)) = readInteger(job, record);
      }
      end = readReal(job, record);
    }
    // Each gauged hydrograph gives a start and a finish, so the expected count is twice the number
    // of gauged hydrographs.
    if (!storm::isEndCheck(job, end)) storm::endCheckError(job, end, 2 * expected, "ordinates", expectedLine);
  }
  int lastFinish = 0;
  for (int h = 1; h <= k.nHyds; ++h) {
    if (!isGauged(job, h)) {
      // Ungauged hydrographs get the shortest valid span: one increment from the initial time.
      t.hydTimes(1, at(h)) = 0;
      t.hydTimes(2, at(h)) = 1;
    }
    const int start = t.hydTimes(1, at(h));
    const int finish = t.hydTimes(2, at(h));
    // Ordinates before the initial time would fall outside the table.
    if (finish <= start || start < 0)
      messages::dataError(job, io::Fmt()
                                 .a(" Data error: hydrograph times in error")
                                 .i(5, start)
                                 .a(" >/=")
                                 .i(5, finish)
                                 .slash()
                                 .a(expectedLine));
    // The largest finish over all hydrographs sets the length of the recorded-hydrograph table.
    lastFinish = std::max(lastFinish, finish);
  }
  // Compared before adding 1, which a finish of the largest integer would overflow.
  if (lastFinish >= t.recHydCapacity)
    messages::dataError(job, {"", " Limit on total real array storage (" + std::to_string(k.limReal) + ") exceeded"});
  // Ordinates run from time 0 to lastFinish inclusive, so a last finish of 24 gives 25 ordinates.
  k.nHydOrds = lastFinish + 1;
}

// The recorded-hydrograph table is handed over as it lies in the work array: clear the
// first `rows` ordinates of every column (at least one of each), the part the later
// stages keep, so that ordinates no hydrograph gives read as 0.
void clearRecordedRows(state::Job& job, int rows) {
  state::StormTables& t = job.stormTables;
  // An empty table has nothing to clear.
  if (t.recHyd.rows == 0) return;
  // The row count is clamped to between 1 and the table's rows. For example, 25 requested rows in
  // a 100-row table clear rows 1 to 25 of each column.
  const std::size_t keep = std::min(static_cast<std::size_t>(std::max(rows, 1)), t.recHyd.rows);
  // At least one column is cleared even with no hydrographs, but never more columns than the table
  // has.
  const std::size_t columns = std::min<std::size_t>(static_cast<std::size_t>(std::max(job.kov.nHyds, 1)), t.recHyd.cols());
  for (std::size_t h = 1; h <= columns; ++h) {
    // Columns lie one after another, so column h begins (h - 1) * rows values into the data.
    const auto column = t.recHyd.data.subspan((h - 1) * t.recHyd.rows, keep);
    std::fill(column.begin(), column.end(), 0.0F);
  }
}

// Hydrograph times are shifted by one into table rows. Times (3, 10) fill rows 4 to 11, which is 8
// ordinates. This depends on readHydTimes having run first.
void readRecordedHydrographs(state::Job& job, io::InputFile& file) {
  const state::Kov& k = job.kov;
  state::StormTables& t = job.stormTables;
  for (int h = 1; h <= k.nHyds; ++h) {
    if (!isGauged(job, h)) continue;
    if (k.printOption == 3) messages::printLine(job, io::Fmt().a(" Hydrograph ").i(2, h));
    state::storeName(job.work, t.hydNameWord + state::nameWords * (h - 1), storm::readNameLine(job, file));
    const int first = t.hydTimes(1, at(h)) + 1;
    const int last = t.hydTimes(2, at(h)) + 1;
    io::skipComments(file, job.carr.commentMark);
    float end = 0.0F;
    {
      io::ListRecord record(file);
      for (int n = first; n <= last; ++n) t.recHyd(at(n), at(h)) = readReal(job, record);
      end = readReal(job, record);
    }
    checkEnd(job, end, last - first + 1);
    // A single burst takes all of each hydrograph's rise volume, so no rise-volume record is read.
    if (k.nBursts <= 1) {
      t.riseVol(1, at(h)) = 1.0F;
      continue;
    }
    // With several bursts, a record of rise volumes follows each hydrograph. The volumes are
    // scaled to sum to 1, so values 2 and 6 become 0.25 and 0.75.
    io::skipComments(file, job.carr.commentMark);
    float sum = 0.0F;
    {
      io::ListRecord record(file);
      for (int b = 1; b <= k.nBursts; ++b) {
        t.riseVol(at(b), at(h)) = readReal(job, record);
        sum += t.riseVol(at(b), at(h));
      }
      end = readReal(job, record);
    }
    checkEnd(job, end, k.nBursts);
    // The negated test also rejects a sum that is not a number, as well as sums at or below the
    // tolerance.
    if (!(sum > numerics::nearZero)) messages::dataError(job, {" Data error: sum of proportional rise volumes =0.0"});
    for (int b = 1; b <= k.nBursts; ++b) t.riseVol(at(b), at(h)) /= sum;
  }
}

}  // namespace

// Steps run in file order. The hydrograph times set nHydOrds before the table is cleared to that
// length, and clearing comes before the recorded ordinates are read, so rows that no hydrograph
// gives read as 0.
void read3(state::Job& job) {
  const state::Kov& k = job.kov;
  const state::StormTables& t = job.stormTables;
  // The outlet's name goes into the slot after the nHyds hydrograph names.
  state::storeName(job.work, t.hydNameWord + state::nameWords * k.nHyds, outletName);
  io::InputFile& file = storm::inputOf(job, job.unitid.stormUnit);
  // Pluviographs and burst totals are read only when there are both pluviographs and sub-areas.
  if (k.nPluvios > 0 && k.nSubAreas > 0) {
    readPluviographs(job, file);
    sumBurstTotals(job);
  }
  readSubAreaRain(job, file);
  readPluvioRefs(job, file);
  if (k.nHyds == 0) {
    // With no hydrographs, nHydOrds is not set here, and only the first row of the table is
    // cleared.
    clearRecordedRows(job, 1);
    return;
  }
  readHydTimes(job, file);
  clearRecordedRows(job, k.nHydOrds);
  readRecordedHydrographs(job, file);
}

}  // namespace kova::engine
