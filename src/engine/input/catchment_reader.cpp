// Reader of the catchment file's control vector: the catchment name, the reach-type
// flag and every code with its reach record, branch, location and translation data;
// special storages go to read4 and channel I/O records to readChannelIO.
#include "engine/input/catchment_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "messages/messages.h"
#include "engine/input/catchment_records.h"
#include "engine/input/catchment_vector_scan.h"
#include "engine/input/storage_reader.h"
#include "io/format.h"
#include "numerics/tolerances.h"

namespace kova::engine {

namespace {

using messages::dataError;
using messages::printLine;

// Reach types run from 1 to 4; the flag read after the catchment name may also be 0, which makes
// each reach record carry its own type.
constexpr int maxReachType = 4;
constexpr float minSlope = 0.05F;  // percent; flatter reaches are taken at this slope
constexpr float maxSlope = 5.0F;   // percent; steeper reaches are taken at this slope
// The factor for type 2 reaches in relativeDelay: length 900 at slope 1 gives 900/3 = 300.
constexpr float unlinedFactor = 1.0F / 3.0F;
// The factor for type 3 reaches: length 900 at slope 4 gives 900/9/2 = 50.
constexpr float linedFactor = 1.0F / 9.0F;
constexpr float printReachCode = 14.0F;  // a reach code above this prints its routed hydrograph
constexpr int locationWidth = state::nameLength;
constexpr int ungaugedNameWidth = state::titleLength;

// Marked noreturn because dataError ends the job, so a caller can go on as if the missing line had
// been read.
[[noreturn]] void endOfFileReached(state::Job& job) { dataError(job, {" Data error: end of file reached"}); }

// Only print option 3 writes the data-check heading; any other option writes nothing here.
void printHeading(state::Job& job) {
  if (job.kov.printOption != 3) return;
  printLine(job, "");
  printLine(job, "");
  printLine(job, " Data checks:");
  printLine(job, " " + job.carr.stars + job.carr.stars + job.carr.stars);
  printLine(job, " Next data to be read & checked:");
  printLine(job, "");
  printLine(job, " Catchment name & reach type flag");
}

// A code is whole, or 6.1, 7.1 or 7.2, each within 1.0E-4, below ten.
bool validCode(float remainder) {
  // A whole remainder passes through the round test. For 6.1, round gives 6, which is 0.1 away, so
  // that test fails, but the 6.1 test passes. A remainder such as 3.5 fails all four tests.
  return sameCode(remainder, std::round(remainder)) || sameCode(remainder, 6.1F) || sameCode(remainder, 7.1F) ||
         sameCode(remainder, 7.2F);
}

void readCatchmentName(state::Job& job, io::InputFile& file) {
  std::string name;
  // A missing line ends the job. The name is cut or blank-padded to the title length, and its
  // trailing blanks are then removed.
  if (!readNameLine(file, state::titleLength, name)) endOfFileReached(job);
  job.carr.catchName = std::string(io::trimRight(name));
}

int readReachTypeFlag(state::Job& job, io::InputFile& file) {
  // The failure report uses step 0 because no code has been read yet.
  io::skipComments(file, job.carr.commentMark);
  int flag = 0;
  {
    CheckedRecord record(job, file, vectorReadFailure, 0);
    flag = record.integer();
  }
  // Zero is valid here and means each reach record gives its own type; 1 to 4 fixes the type for
  // every reach.
  if (flag < 0 || flag > maxReachType) dataError(job, {" Data error: reach type flag not 0,1,2,3,or 4"});
  if (job.kov.printOption == 3) printLine(job, " Control vector & storage data");
  return flag;
}

// The capacity checks made before each step is stored.
void checkStepRoom(const VectorScan& scan) {
  state::Job& job = scan.job;
  const state::CatchmentTables& t = job.catchment;
  // Steps index code and stepData from 1, so a step equal to the capacity still fits.
  const auto step = static_cast<std::size_t>(scan.step);
  if (step > t.code.capacity() || static_cast<std::size_t>(scan.nextData) > t.cvData.capacity())
    realStorageTooLow(job);
  if (step > t.stepData.capacity()) integerStorageTooLow(job);
  // The room for names is the smaller of limChar and a quarter of the character work area; a name
  // takes nameWords words starting at nextNameWord.
  const int nameRoom = std::min(job.kov.limChar, static_cast<int>(job.work.charWork.size() / 4));
  if (job.nextNameWord + state::nameWords > nameRoom) characterStorageTooLow(job);
}

// A gauging station or ungauged location ends an interstation area when sub-area inflow
// reached the running hydrograph on this branch since the last boundary.
void closeIsa(VectorScan& scan, int hydNumber) {
  // The count goes up before the capacity check, so isaEnd is indexed from 1 and area n is ended
  // by hydrograph hydNumber.
  state::Kov& k = scan.job.kov;
  k.nIsas += 1;
  if (static_cast<std::size_t>(k.nIsas) > scan.job.catchment.isaEnd.capacity()) integerStorageTooLow(scan.job);
  scan.job.catchment.isaEnd(static_cast<std::size_t>(k.nIsas)) = hydNumber;
}

// Type 1 uses the length as the delay, while type 4 and any other type give 0. Types 2 and 3 get a
// slope already clamped to 0.05-5, so pow never sees zero.
float relativeDelay(int type, float length, float slope) {
  switch (type) {
    case 1: return length;
    case 2: return unlinedFactor * length / std::pow(slope, 0.25F);
    case 3: return linedFactor * length / std::pow(slope, 0.5F);
    default: return 0.0F;
  }
}

// Codes 1, 2 and 5: one more reach, its record read for the reach type in force.
void readReach(VectorScan& scan, float code, int base) {
  state::Job& job = scan.job;
  state::Kov& k = job.kov;
  state::CatchmentTables& t = job.catchment;
  // The reach number is taken before the checks, so the new reach's 1-based index must fit in
  // every reach table.
  k.nReaches += 1;
  const auto reach = static_cast<std::size_t>(k.nReaches);
  if (reach > std::min({t.reachLength.capacity(), t.reachSlope.capacity(), t.relDelay.capacity()}))
    realStorageTooLow(job);
  if (reach > t.reachType.capacity()) integerStorageTooLow(job);
  // Stores are needed down to this level when the reach code is above printReachCode.
  if (k.maxStoreLevel < scan.level && code > printReachCode) k.maxStoreLevel = scan.level;
  // While a distributed I/O runs, each reach counts toward it. A to-end I/O counts up the reaches
  // that follow it, and a fixed-span I/O counts down the reaches it still needs, which
  // finishVector checks for.
  if (scan.ioRunning()) {
    if (scan.ioToEnd) {
      ++scan.ioToEndReaches;
    } else {
      --scan.ioReachesLeft;
    }
    // A storing I/O asks for stores at this level, or one level lower when the reach code itself
    // is above printReachCode.
    if (scan.ioCode > printCode) raiseStoreLevel(job, scan.level + (code > printReachCode ? 1 : 0));
  }

  CheckedRecord record(job, scan.file, vectorReadFailure, scan.step);
  // The first item is the code, which has already been peeked and is read past here.
  record.real();
  // With flag 0 the type is the item after the code; with any other flag, the flag is the type of
  // every reach.
  int type = scan.reachTypeFlag;
  if (type == 0) {
    type = record.integer();
    if (type < 1 || type > maxReachType)
      dataError(job, io::Fmt()
                         .a(" Correct data error: reach type code =")
                         .i(5, type)
                         .a(", not 1,2,3,or 4")
                         .slash()
                         .a("  Code no.")
                         .i(4, scan.step));
  }
  // The record reads code, [type], length, [slope for types 2 and 3], end check, for example "5 3
  // 1200 0.8 -99" when the flag is 0.
  const float length = record.real();
  const bool sloped = type == 2 || type == 3;
  float slope = 0.0F;
  if (sloped) slope = record.real();
  const float end = record.real();
  // A slope at or below nearZero is rejected before the end check is tested, so a bad slope is the
  // error reported first.
  if (sloped && slope <= numerics::nearZero)
    dataError(job, io::Fmt()
                       .a(" Data error: slope<0.0, value read: ")
                       .f(8, 3, slope)
                       .a(" code no.")
                       .i(4, scan.step));
  requireEndCheck(scan, end, base);
  // Slope 0.01 becomes 0.05 and slope 8 becomes 5; types 1 and 4 keep slope 0.
  if (sloped) slope = std::min(std::max(slope, minSlope), maxSlope);
  t.reachLength(reach) = length;
  t.reachSlope(reach) = slope;
  t.reachType(reach) = type;
  // For type 2 with length 810 and slope 0.01 clamped to 0.05: 270 / 0.05^0.25 = 270 / 0.473,
  // which gives about 571.
  t.relDelay(reach) = relativeDelay(type, length, slope);
}

// Codes 1 and 2 flag the current branch level as having sub-area inflow, so the next gauging
// station closes an interstation area. The record is then read like a reach record.
void readSubArea(VectorScan& scan, float code, int base) {
  state::Kov& k = scan.job.kov;
  k.nSubAreas += 1;
  scan.job.catchment.branchFlag(static_cast<std::size_t>(scan.level)) = 1;
  scan.runningNonZero = true;
  // Stores are needed one level below the current one when the code is above printCode.
  if (k.maxStoreLevel < scan.level + 1 && code > printCode) k.maxStoreLevel = scan.level + 1;
  readReach(scan, code, base);
}

// This only consumes the code line; the code itself was already taken by the peek in read1.
void skipCodeRecord(VectorScan& scan) {
  CheckedRecord record(scan.job, scan.file, vectorReadFailure, scan.step);
  record.real();
}

// Code 3 checks that branchFlag has room for the deeper level and asks for stores at the current
// level. The new branch starts with nothing on its running hydrograph.
void startBranch(VectorScan& scan) {
  skipCodeRecord(scan);
  if (static_cast<std::size_t>(scan.level) + 1 > scan.job.catchment.branchFlag.capacity())
    integerStorageTooLow(scan.job);
  raiseStoreLevel(scan.job, scan.level);
  scan.runningNonZero = false;
  scan.level += 1;
}

void endBranch(VectorScan& scan) {
  skipCodeRecord(scan);
  // The level is checked after it is lowered, so reaching level 0 means a code 4 had no matching
  // code 3.
  scan.level -= 1;
  scan.runningNonZero = true;
  if (scan.level < 1)
    dataError(scan.job, io::Fmt().a(" Correct data error: more  4's than 3's to code no.").i(3, scan.step));
  state::Vec1<int>& flag = scan.job.catchment.branchFlag;
  const auto here = static_cast<std::size_t>(scan.level);
  // A parent level without inflow takes the closed branch's flag, so inflow on the branch still
  // counts toward the parent's area. For example, parent 0 and child 1 become parent 1 and child
  // 0, which leaves the child slot clear for the next branch.
  if (flag(here) == 0) flag(here) = flag(here + 1);
  flag(here + 1) = 0;
}

void readStorage(VectorScan& scan, float code) {
  // Remainder 6.1 means a storage to be designed. Design storages, and codes at or above
  // printCode, ask for stores at this level.
  const bool design = sameCode(codeRemainder(code), 6.1F);
  if (design || code >= printCode) raiseStoreLevel(scan.job, scan.level);
  // read4 reads the storage from the same file and advances nextData and nextNameWord through the
  // references it is given.
  read4(scan.job, design ? 6.1F : 6.0F, scan.step, scan.nextData, scan.job.nextNameWord);
}

void readUngaugedName(VectorScan& scan, float code) {
  state::Job& job = scan.job;
  std::string name;
  // The ungauged name goes into the genpar list rather than the name table, and it is kept
  // trimmed.
  if (!readNameLine(scan.file, ungaugedNameWidth, name)) endOfFileReached(job);
  const std::string trimmed(io::trimRight(name));
  job.genpar.nUngauged += 1;
  job.genpar.ungaugedNames.push_back(trimmed);
  if (job.kov.printOption == 3)
    printLine(job, io::Fmt()
                       .a(" Code no.")
                       .i(4, scan.step)
                       .f(8, 1, code)
                       .a(" Ungauged interstation area ")
                       .a("location read as ")
                       .a(trimmed));
}

// Code 7: a print point, a gauging station (7.1) or an ungauged location (7.2).
void readPrintPoint(VectorScan& scan, float code) {
  state::Job& job = scan.job;
  state::Kov& k = job.kov;
  skipCodeRecord(scan);
  const float remainder = codeRemainder(code);
  const bool ungauged = sameCode(remainder, 7.2F);
  // A plain 7 stores only the name-table index of its location line in cvData and adds no
  // hydrograph.
  if (!ungauged && !sameCode(remainder, 7.1F)) {
    putData(job, scan.nextData, static_cast<float>(readLocationName(scan, code)));
    return;
  }
  // Codes 7.1 and 7.2 each add a hydrograph. isUngauged is indexed from 1 by hydrograph number;
  // the resize keeps earlier entries and zeroes the new one.
  k.nHyds += 1;
  job.genpar.isUngauged.resize(static_cast<std::size_t>(k.nHyds) + 1, 0);
  k.hasPrintPoints = 1;
  state::Vec1<int>& flag = job.catchment.branchFlag;
  const auto here = static_cast<std::size_t>(scan.level);
  // An interstation area closes only when inflow reached this level since the last boundary; the
  // flag is then cleared so the next area starts afresh.
  if (flag(here) == 1) closeIsa(scan, k.nHyds);
  flag(here) = 0;
  if (!ungauged) return;
  job.genpar.isUngauged[static_cast<std::size_t>(k.nHyds)] = 1;
  readUngaugedName(scan, code);
}

// Code 8 reads the record code, shift, end check, and the shift is stored in cvData.
void readTranslation(VectorScan& scan, float code, int base) {
  state::Job& job = scan.job;
  float shift = 0.0F;
  float end = 0.0F;
  {
    CheckedRecord record(job, scan.file, vectorReadFailure, scan.step);
    record.real();
    shift = record.real();
    end = record.real();
  }
  // The shift must be whole within nearZero: 3.0 is accepted and 2.5 is rejected.
  if (!(std::fabs(shift - std::round(shift)) < numerics::nearZero))
    dataError(job, io::Fmt()
                       .a(" Data error: translation not integral--read as")
                       .f(8, 2, shift)
                       .a(" Code no.")
                       .i(4, scan.step));
  requireEndCheck(scan, end, base);
  putData(job, scan.nextData, shift);
  if (code > printCode) raiseStoreLevel(job, scan.level);
}

// Base 0 (or below): the end of the vector; the branches must be closed again.
void finishVector(VectorScan& scan) {
  state::Job& job = scan.job;
  skipCodeRecord(scan);
  // Level 1 at the end means every code 3 has been closed by a code 4.
  if (scan.level != 1) dataError(job, {" Data error: no. of code 4's <> no. of code 3's"});
  // An I/O spread over more reaches than follow it would put only part of its volume
  // into the catchment.
  if (scan.ioReachesLeft > 0)
    dataError(job, io::Fmt()
                       .a(" Data error: I/O at code no.")
                       .i(4, scan.ioStep)
                       .a(" spread over")
                       .i(11, scan.ioReaches)
                       .a(" reaches, but only")
                       .i(11, scan.ioReaches - scan.ioReachesLeft)
                       .a(" follow"));
  // The count of reaches that followed a to-end I/O fills the cvData slot set aside for it.
  if (scan.ioToEnd) job.catchment.cvData(static_cast<std::size_t>(scan.ioToEndSlot)) =
      static_cast<float>(scan.ioToEndReaches);
  // Inflow still open on the main level closes a last area, which ends at hydrograph nHyds + 1,
  // one past the last print point.
  if (job.catchment.branchFlag(1) == 1) closeIsa(scan, job.kov.nHyds + 1);
}

}  // namespace

void vectorReadFailure(state::Job& job, io::ReadStatus status, int step) {
  // An end of file gets its own message; any other status is reported as an unreadable item. Both
  // reports end the job.
  if (status == io::ReadStatus::endOfFile) endOfFileReached(job);
  dataError(job, io::Fmt()
                     .a(" Data error in data for control code no.")
                     .i(3, step)
                     .slash()
                     .a(" possibly")
                     .a(" character data where number expected or illegal number"));
}

int takeNameWords(state::Job& job) {
  // Returns the first word of the name and reserves nameWords words after it.
  const int word = job.nextNameWord;
  job.nextNameWord += state::nameWords;
  return word;
}

int readLocationName(VectorScan& scan, float code) {
  state::Job& job = scan.job;
  std::string name;
  if (!readNameLine(scan.file, locationWidth, name)) endOfFileReached(job);
  const int word = takeNameWords(job);
  // The untrimmed, padded name is what is stored and echoed.
  state::storeName(job.work, word, name);
  if (job.kov.printOption == 3)
    printLine(job, io::Fmt().a(" Code no.").i(4, scan.step).f(8, 1, code).a(" Location read as ").a(name));
  return word;
}

void requireEndCheck(VectorScan& scan, float value, int base) {
  if (isEndCheck(scan.job, value)) return;
  // The message shows the value read, the step and the code's base.
  dataError(scan.job, io::Fmt()
                          .a(" Data error:")
                          .f(8, 2, value)
                          .a(" or string read for end check")
                          .a(" -99, code no.")
                          .i(4, scan.step)
                          .a("(")
                          .f(4, 1, static_cast<float>(base))
                          .a(")"));
}

void read1(state::Job& job) {
  printHeading(job);
  io::InputFile* file = io::inputUnit(job.units, job.unitid.catchmentUnit);
  if (file == nullptr) endOfFileReached(job);
  state::Genpar& g = job.genpar;
  // Entry 0 of isUngauged is unused, so hydrograph numbers index the vector from 1.
  g.isUngauged.assign(1, 0);
  g.ungaugedNames.clear();
  g.nUngauged = 0;
  g.storageNames.clear();
  g.nSpecialStorages = 0;
  state::Vec1<int>& branchFlag = job.catchment.branchFlag;
  // branchFlag starts cleared because each code 7 and code 4 reads and merges these flags level by
  // level.
  std::fill(branchFlag.data.begin(), branchFlag.data.end(), 0);

  readCatchmentName(job, *file);
  // The scan starts at step 0, level 1 and cvData index 1.
  VectorScan scan{job, *file};
  scan.reachTypeFlag = readReachTypeFlag(job, *file);
  state::CatchmentTables& t = job.catchment;
  for (;;) {
    scan.step += 1;
    io::skipComments(*file, job.carr.commentMark);
    // The code is peeked and the file backed up, so each handler reads its whole record, code
    // included.
    const float code = peekReal(job, *file, vectorReadFailure, scan.step);
    // Room is checked before stepData and code are written for this step.
    checkStepRoom(scan);
    const auto step = static_cast<std::size_t>(scan.step);
    // stepData records the cvData index where this step's data begins.
    t.stepData(step) = scan.nextData;
    t.code(step) = code;
    const int base = codeNumber(code);
    // A remainder such as 7.3, or a base above 9, is rejected.
    if (!validCode(codeRemainder(code)) || base > 9)
      dataError(job, io::Fmt().a(" Invalid control vector code:").f(10, 3, code));
    switch (base) {
      case 1:
      case 2: readSubArea(scan, code, base); break;
      case 3: startBranch(scan); break;
      case 4: endBranch(scan); break;
      case 5: readReach(scan, code, base); break;
      case 6: readStorage(scan, code); break;
      case 7: readPrintPoint(scan, code); break;
      case 8: readTranslation(scan, code, base); break;
      case 9: readChannelIO(scan, code); break;
      // A base of 0 or below ends the vector; nSteps also counts this closing step.
      default:
        finishVector(scan);
        job.nSteps = scan.step;
        return;
    }
  }
}

}  // namespace kova::engine
