// Reader of one special storage (codes 6 and 6.1): its code line, its name and the
// storage-name table, then the discharge and elevation records.
#include "engine/input/storage_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "messages/messages.h"
#include "engine/input/catchment_records.h"
#include "engine/input/storage_record.h"

namespace kova::engine {

namespace {

constexpr std::size_t storageNameEntry = 38;  // width of an entry of the storage-name table

// This message goes to the output unit.
[[noreturn]] void insufficientData(state::Job& job) {
  outputUnitError(job, {" Data error: insufficient data in data files"});
}

// Returns the first starting level whose storage name matches exactly, or null when none matches.
const state::StartingLevel* startingLevelOf(const state::Job& job, std::string_view name) {
  for (const state::StartingLevel& s : job.genpar.startingLevels)
    if (s.storage == name) return &s;
  return nullptr;
}

}  // namespace

// A starting level given for this storage's name replaces the drawdown read from the record.
float startingValue(const StorageRecord& storage, float recorded) {
  const state::StartingLevel* given = startingLevelOf(storage.job, storage.name);
  return given != nullptr ? given->level : recorded;
}

// Spillway values are stored in pairs from spillways, so spillway i is at spillways + 2(i - 1);
// spillway 3 is at spillways + 4.
float StorageRecord::spillwayElevation(int i) const {
  return job.catchment.cvData(spillways + 2 * static_cast<std::size_t>(i - 1));
}

void storageReadFailure(state::Job& job, io::ReadStatus status, int /*step*/) {
  // The step is not reported; an end of file is treated as insufficient data.
  if (status == io::ReadStatus::endOfFile) insufficientData(job);
  outputUnitError(job, {" Data error: possibly character data where numerical value expected,",
                        "             or illegal number"});
}

void outputUnitError(state::Job& job, std::initializer_list<std::string_view> lines) {
  // The lines go to the output unit, and then dataError is called with no lines so that it only
  // ends the job.
  for (std::string_view line : lines) io::writeLine(job.units, job.unitid.outputUnit, line);
  messages::dataError(job, std::initializer_list<std::string_view>{});
}

void outputUnitError(state::Job& job, const io::Fmt& diagnosis) { outputUnitError(job, {diagnosis.str()}); }

void requireStorageEndCheck(const StorageRecord& storage, float value) {
  if (isEndCheck(storage.job, value)) return;
  messages::dataError(storage.job, io::Fmt()
                                     .a(" Error in storage data, code ")
                                     .f(4, 1, storage.baseCode)
                                     .x(6)
                                     .f(8, 2, value)
                                     .slash()
                                     .a(" or string item read for end check"));
}

void read4(state::Job& job, float baseCode, int step, int& dataIndex, int& nameWord) {
  io::InputFile* file = io::inputUnit(job.units, job.unitid.catchmentUnit);
  if (file == nullptr) insufficientData(job);
  float code = 0.0F;
  {
    // The code line is read here in full because the vector reader only peeked at it.
    CheckedRecord record(job, *file, storageReadFailure, step);
    code = record.real();
  }
  if (job.kov.printOption == 3) messages::printLine(job, io::Fmt().a(" Code no.").i(4, step).f(8, 1, code));

  std::string name;
  if (!readNameLine(*file, state::nameLength, name)) insufficientData(job);
  state::Genpar& g = job.genpar;
  g.nSpecialStorages += 1;
  g.storageNames.resize(static_cast<std::size_t>(g.nSpecialStorages));
  g.storageNames.back() = name;
  // Each storage-name entry is blank-padded to 38 characters.
  g.storageNames.back().resize(storageNameEntry, ' ');
  // The storage's data begins with its name index in cvData, and nameWord is then moved past the
  // name for the caller.
  state::storeName(job.work, nameWord, name);
  putData(job, dataIndex, static_cast<float>(nameWord));
  nameWord += state::nameWords;

  // The name view refers to the local name, so the StorageRecord is valid only while read4 runs.
  StorageRecord storage{job, *file, baseCode, sameCode(baseCode, 6.1F), step, dataIndex, io::trimRight(name)};
  if (storage.design && startingLevelOf(job, storage.name))
    messages::dataError(job, {" Data error: a storage to be designed has no starting level: " + std::string(storage.name)});
  // The discharge record comes first because the elevation checks use the spillway data that it
  // stores.
  readDischargeRecord(storage);
  readElevationRecord(storage);
}

}  // namespace kova::engine
