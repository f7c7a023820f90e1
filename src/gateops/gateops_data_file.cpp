// Reader of the data file of one gated storage: its time step, starting storage and
// transfer, the optional transfer limit and storage lower limit, and its tables.
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "gateops/gateops_read_support.h"
#include "gateops/gateops_reader.h"
#include "io/format.h"

namespace kova::gateops {

namespace {

constexpr std::string_view transferLimitTag = "TRANSFER LIMIT:";
constexpr std::string_view lowerLimitTag = "STORAGE LOWER LIMIT:";

enum class Read { ok, failed, absent };

// An optional line that starts with `tag`: its values are read from the rest of the line.
// Any other line is stepped back over and left for what follows.
Read optionalLine(io::InputFile& file, std::string_view tag, std::span<float> values) {
  std::string line;
  if (!io::readLine(file, line)) return Read::failed;
  if (line.compare(0, tag.size(), tag) != 0) {
    io::backspace(file);
    return Read::absent;
  }
  io::InputFile rest = io::textSource(std::string_view(line).substr(tag.size()));
  return readRecord(rest, values) ? Read::ok : Read::failed;
}

// A table count beyond what the tables hold, or too small for the operation to use it.
bool countRefused(state::Job& job, const state::GatedStorage& s) {
  struct Check {
    bool refused;
    const char* what;
    const char* bound;
    int limit;
  };
  const Check checks[] = {
      {s.nStoDis > state::maxStorageDischargeRows, "storage-discharge", "less than ", state::maxStorageDischargeRows},
      {s.nGateOpen > state::maxGateOpenings, "gate opening", "less than ", state::maxGateOpenings},
      {s.nStoElev > state::maxStorageElevationPairs, "storage-elevation", "less than ",
       state::maxStorageElevationPairs},
      {s.nLevelOpen > state::maxLevelOpeningPairs, "level-opening", "less than ", state::maxLevelOpeningPairs},
      {s.nStoDis < 1, "storage-discharge", "at least ", 1},
      {s.nGateOpen < 1, "gate opening", "at least ", 1},
      {s.nStoElev < 1, "storage-elevation", "at least ", 1},
      {s.nLevelOpen < 0, "level-opening", "at least ", 0},
  };
  for (const Check& c : checks) {
    if (!c.refused) continue;
    messages::warnmess(job, std::string("GATE OPS: Number ") + c.what + " pairs should be " + c.bound +
                              io::formatI(5, c.limit));
    return true;
  }
  return false;
}

// Pairs of values, one record each, into two columns.
bool readPairs(io::InputFile& file, int n, std::vector<float>& first, std::vector<float>& second) {
  first.assign(static_cast<std::size_t>(n), 0.0F);
  second.assign(static_cast<std::size_t>(n), 0.0F);
  for (std::size_t k = 0; k < first.size(); ++k) {
    float pair[2] = {0.0F, 0.0F};
    if (!readRecord(file, pair)) return false;
    first[k] = pair[0];
    second[k] = pair[1];
  }
  return true;
}

// The rating table: storages and, per storage, one discharge for each gate opening.
bool readRatingTable(io::InputFile& file, state::GatedStorage& s) {
  const auto rows = static_cast<std::size_t>(s.nStoDis);
  const auto columns = static_cast<std::size_t>(s.nGateOpen);
  if (s.nGateOpen == 1) return readPairs(file, s.nStoDis, s.gateStorage, s.gateDischarge);
  s.GateOpenings.assign(columns, 0.0F);
  if (!readRecord(file, s.GateOpenings)) return false;
  s.gateStorage.assign(rows, 0.0F);
  s.gateDischarge.assign(rows * columns, 0.0F);
  std::vector<float> row(columns + 1);
  for (std::size_t r = 0; r < rows; ++r) {
    if (!readRecord(file, row)) return false;
    s.gateStorage[r] = row[0];
    for (std::size_t j = 0; j < columns; ++j) s.gateDischarge[r + j * rows] = row[j + 1];
  }
  return true;
}

// Reads the file into s; `refused` tells a count refused (already reported) from a
// file that could not be read.
bool readDataFile(state::Job& job, io::InputFile& file, state::GatedStorage& s, bool& refused) {
  std::string title;
  {
    io::ListRecord record(file);
    if (record.text(title) != io::ReadStatus::ok) return false;
  }
  if (!io::readValue(file, s.gateTimeStep) || !io::readValue(file, s.SFSL) || !io::readValue(file, s.prerelease) ||
      !io::readValue(file, s.transfers))
    return false;

  float transferLimit[2] = {state::notGiven, 0.0F};
  if (optionalLine(file, transferLimitTag, transferLimit) == Read::failed) return false;
  s.transfer_limits = transferLimit[0];
  s.reduced_transfers = transferLimit[1];
  float lowerLimit[1] = {state::notGiven};
  if (optionalLine(file, lowerLimitTag, lowerLimit) == Read::failed) return false;
  s.drawdown_limit = lowerLimit[0];

  if (!io::readValue(file, s.nStoDis) || !io::readValue(file, s.nGateOpen) || !io::readValue(file, s.nLevelOpen) ||
      !io::readValue(file, s.nStoElev))
    return false;
  if (countRefused(job, s)) {
    refused = true;
    return false;
  }
  if (s.nGateOpen > 1 && (!io::readValue(file, s.opentime) || !io::readValue(file, s.trigger))) return false;
  return readRatingTable(file, s) && readPairs(file, s.nLevelOpen, s.levelOpenX, s.levelOpenY) &&
         readPairs(file, s.nStoElev, s.gateElevation, s.gateElevStorage);
}

}  // namespace

void readgateopsdatageneric(state::Job& job, const std::string& path, int i) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  if (i < 1 || static_cast<std::size_t>(i) > in.storages.size()) return;
  state::GatedStorage& s = in.storages[static_cast<std::size_t>(i - 1)];
  io::InputFile file;
  bool refused = false;
  const bool ok = io::openNamedInput(file, path) && readDataFile(job, file, s, refused);
  io::closeInput(file);
  if (ok) {
    job.genpar.errorFlag = 0;
    return;
  }
  if (!refused) {
    in.gateOpsReadError = 1;
    messages::warnmess(job, " Error reading gate ops file: " + std::string(io::trimRight(path)));
  }
  job.genpar.errorFlag = 1;
}

}  // namespace kova::gateops
