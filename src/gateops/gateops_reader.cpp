// Reader of the gate-operations control file and of the flow and recorded-gate files it
// names; the data file of each gated storage has its own reader.
#include "gateops/gateops_reader.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "messages/messages.h"
#include "gateops/gateops_read_support.h"
#include "io/format.h"

namespace kova::gateops {

namespace {

// The first record of the control file must be exactly this word; read_multi_generic_gateops
// rejects anything else before reading any section.
constexpr std::string_view keyword = "MULTIGATEOPS";
// One message for any failure of the control file, added after whatever message the failing data,
// flow or recorded-gate file already gave.
constexpr std::string_view controlError = "Error reading gate ops files";

// The control file names a path on each line of a list, so it cannot list more files
// than it has lines left: a count beyond that is a file cut short.
bool countFits(int n, const io::InputFile& file) { return n >= 0 && static_cast<std::size_t>(n) <= io::linesLeft(file); }

// Asked as the files it names are opened: as written, or with "\" taken as "/".
bool fileExists(const std::string& path) {
  // With an error_code, exists reports false for a path it cannot check instead of throwing.
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) return true;
  // The second check runs only when the slashed spelling differs, so a path with no backslash is
  // looked up once.
  const std::string slashed = io::withForwardSlashes(path);
  return slashed != path && std::filesystem::exists(slashed, ignored);
}

// A file's failure: its message, the read-error switch and errorFlag.
void fileFailed(state::Job& job, std::string_view message, const std::string& path) {
  job.gateopsInputs.gateOpsReadError = 1;
  messages::warnmess(job, std::string(message) + std::string(io::trimRight(path)));
  // Any file failure raises both this switch and errorFlag; readgateopsdata clears the switch
  // before each read, so afterwards it marks that a named file, not only the control file, failed.
  job.genpar.errorFlag = 1;
}

// One series file: a name line (and for flow files a second one), then `n` values per line.
bool readSeriesFile(const std::string& path, int n, std::string* names[], std::size_t nNames,
                    std::vector<float>& first, std::vector<float>* second) {
  io::InputFile file;
  if (!io::openNamedInput(file, path)) return false;
  for (std::size_t k = 0; k < nNames; ++k)
    if (!readNameLine(file, *names[k], shortNameLength)) return false;
  // Checked after the name lines, so a count larger than the remaining lines fails before any
  // array is sized: n = 1000 with 10 lines left returns false without assigning 1000 floats.
  if (!countFits(n, file)) return false;
  first.assign(static_cast<std::size_t>(n), 0.0F);
  if (second != nullptr) second->assign(static_cast<std::size_t>(n), 0.0F);
  for (std::size_t t = 0; t < first.size(); ++t) {
    // Flow files read one value per step into `first`; recorded-gate files read a pair per step,
    // the first into the series and the second into `second`.
    if (second == nullptr) {
      if (!io::readValue(file, first[t])) return false;
      continue;
    }
    float pair[2] = {0.0F, 0.0F};
    if (!readRecord(file, pair)) return false;
    first[t] = pair[0];
    (*second)[t] = pair[1];
  }
  return true;
}

bool readStorages(state::Job& job, io::InputFile& control) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  int n = 0;
  // A count above the maximum gets its own warning; a negative count fails silently through
  // countFits.
  if (!io::readValue(control, n)) return false;
  if (n > state::maxGatedStorages) {
    messages::warnmess(job, "GATE OPS: Number of gated storages should be at most " + io::formatI(5, state::maxGatedStorages));
    return false;
  }
  if (!countFits(n, control)) return false;
  // The entries are sized to n here, so index i - 1 below is always in range.
  allocate_gateops_arrays(job, n);
  for (int i = 1; i <= n; ++i) {
    std::string path;
    if (!readNameLine(control, in.storages[static_cast<std::size_t>(i - 1)].GateOpsSSNames, storageNameLength) ||
        !readPathLine(control, path))
      return false;
    // The data reader reports only through errorFlag, so the flag is checked after each file and
    // the first failing file ends the list.
    readgateopsdatageneric(job, path, i);
    if (job.genpar.errorFlag != 0) return false;
  }
  return true;
}

bool readFlowSection(state::Job& job, io::InputFile& control) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  // The header is file count, time step and number of times, in that order; a negative file count
  // fails countFits and a negative number of times is rejected outright.
  if (!io::readValue(control, in.nFlowFiles) || !io::readValue(control, in.flowTimeStep) ||
      !io::readValue(control, in.nFlowTimes) || !countFits(in.nFlowFiles, control) || in.nFlowTimes < 0)
    return false;
  // Sized from the nFlowFiles just read, so this must follow the header.
  allocateflowsarrays(job);
  for (int f = 1; f <= in.nFlowFiles; ++f) {
    std::string path;
    if (!readPathLine(control, path)) return false;
    readflows(job, path, f);
    if (job.genpar.errorFlag != 0) return false;
  }
  return true;
}

// The optional last section: a blank line or the end of the file there means none.
bool readRecordedSection(state::Job& job, io::InputFile& control) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  std::string line;
  // End of file where this section would start counts as no section and succeeds without touching
  // hasRecordedGates.
  if (!io::readLine(control, line)) return true;
  if (line.find_first_not_of(" \t") == std::string::npos) {
    in.hasRecordedGates = 0;
    return true;
  }
  // The non-blank line was the section's header, so it is read again as values.
  io::backspace(control);
  if (!io::readValue(control, in.nRecGateFiles) || !io::readValue(control, in.recGateTimeStep) ||
      !io::readValue(control, in.nRecGateTimes) || !countFits(in.nRecGateFiles, control) || in.nRecGateTimes < 0)
    return false;
  // Set only once the whole header has been read.
  in.hasRecordedGates = 1;
  allocaterecordedgatearrays(job);
  for (int r = 1; r <= in.nRecGateFiles; ++r) {
    std::string path;
    if (!readPathLine(control, path)) return false;
    readrecordedgates(job, path, r);
    if (job.genpar.errorFlag != 0) return false;
  }
  return true;
}

}  // namespace

void allocate_gateops_arrays(state::Job& job, int n) {
  // Releasing first resets nGateOps and drops earlier entries before the new size is set.
  deallocate_gateops_arrays(job);
  job.gateopsInputs.nGateOps = n;
  job.gateopsInputs.storages.assign(static_cast<std::size_t>(n), state::GatedStorage{});
}

void allocateflowsarrays(state::Job& job) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  const auto n = static_cast<std::size_t>(in.nFlowFiles);
  in.FlowInputs.assign(n, std::string());
  in.FlowOutputs.assign(n, std::string());
  in.FlowSeries.assign(n, std::vector<float>());
}

void allocaterecordedgatearrays(state::Job& job) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  const auto n = static_cast<std::size_t>(in.nRecGateFiles);
  in.RecordedGateInputs.assign(n, std::string());
  in.RecordedGateSeries.assign(n, std::vector<float>());
  in.RecordedGateOpening.assign(n, std::vector<float>());
}

void deallocate_gateops_arrays(state::Job& job) {
  job.gateopsInputs.nGateOps = 0;
  job.gateopsInputs.storages.clear();
}

void readflows(state::Job& job, const std::string& path, int f) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  const auto k = static_cast<std::size_t>(f - 1);
  // The pointers aim into entry k, so the file's two name lines are written straight into
  // FlowInputs and FlowOutputs.
  std::string* names[] = {&in.FlowInputs[k], &in.FlowOutputs[k]};
  if (readSeriesFile(path, in.nFlowTimes, names, 2, in.FlowSeries[k], nullptr)) {
    // Success clears errorFlag, which readFlowSection checks after each file.
    job.genpar.errorFlag = 0;
    return;
  }
  fileFailed(job, " Error reading gate ops flow file: ", path);
}

void readrecordedgates(state::Job& job, const std::string& path, int r) {
  state::Gateopsgenericinputs& in = job.gateopsInputs;
  const auto k = static_cast<std::size_t>(r - 1);
  std::string* names[] = {&in.RecordedGateInputs[k]};
  // One name line, then a pair per step into RecordedGateSeries and RecordedGateOpening.
  if (readSeriesFile(path, in.nRecGateTimes, names, 1, in.RecordedGateSeries[k], &in.RecordedGateOpening[k])) {
    job.genpar.errorFlag = 0;
    return;
  }
  fileFailed(job, " Error reading recorded gate ops flow file: ", path);
}

void read_multi_generic_gateops(state::Job& job, const std::string& path) {
  // Cleared first so that a flag left from earlier work does not stop the per-file checks in the
  // sections.
  job.genpar.errorFlag = 0;
  io::InputFile control;
  bool ok = io::openNamedInput(control, path);
  if (ok) {
    std::string word;
    io::ListRecord record(control);
    ok = record.text(word) == io::ReadStatus::ok && word == keyword;
  }
  // Short-circuit keeps the sections in file order and stops at the first failure; the control
  // file is closed on either outcome.
  ok = ok && readStorages(job, control) && readFlowSection(job, control) && readRecordedSection(job, control);
  io::closeInput(control);
  if (ok) return;
  messages::warnmess(job, controlError);
  job.genpar.errorFlag = 1;
}

std::vector<std::string> gateOpsInputFiles(const std::string& controlPath) {
  std::vector<std::string> files;
  // Each path goes in as written and with forward slashes, so a path without a backslash is listed
  // twice.
  auto add = [&files](const std::string& path) {
    files.push_back(path);
    files.push_back(io::withForwardSlashes(path));
  };
  add(controlPath);
  io::InputFile control;
  if (!io::openNamedInput(control, controlPath)) return files;
  {
    io::ListRecord keywordRecord(control);
    std::string word;
    // Only that a first word can be read matters here; it is not compared to the keyword.
    if (keywordRecord.text(word) != io::ReadStatus::ok) return files;
  }
  // The paths of one list: `n` of them, each after `skip` name lines.
  auto paths = [&](int n, int skip) {
    std::string line;
    // Rechecked each round: the list stops as soon as the remaining lines cannot hold the
    // remaining paths, and a negative n runs no round.
    for (int k = 0; k < n && countFits(n - k, control); ++k) {
      // The storage list has a name line before each path (skip = 1); the other lists have none.
      for (int i = 0; i < skip; ++i)
        if (!io::readLine(control, line)) return false;
      if (!readPathLine(control, line)) return false;
      add(line);
    }
    return true;
  };
  int n = 0;
  int times = 0;
  float step = 0.0F;
  if (!io::readValue(control, n) || !paths(n, 1)) return files;
  if (!io::readValue(control, n) || !io::readValue(control, step) || !io::readValue(control, times) || !paths(n, 0))
    return files;
  std::string line;
  // A blank line or end of file means no recorded-gate section, as in readRecordedSection.
  if (!io::readLine(control, line) || line.find_first_not_of(" \t") == std::string::npos) return files;
  io::backspace(control);
  // The list's result is not needed: whatever was gathered is returned either way.
  if (io::readValue(control, n) && io::readValue(control, step) && io::readValue(control, times)) paths(n, 0);
  return files;
}

void readgateopsdata(state::Job& job) {
  job.gateopsInputs.gateOpsReadError = 0;
  // Trailing blanks of the stored name are dropped before the existence check.
  const std::string path(io::trimRight(job.gateops.gateOpsFile));
  if (!fileExists(path)) {
    job.genpar.errorFlag = 1;
    messages::warnmess(job, path + " gate ops file does not exist!");
    return;
  }
  read_multi_generic_gateops(job, path);
  if (job.genpar.errorFlag != 0) return;

  messages::printLine(job, "");
  messages::printLine(job, ">>> User-specified gate operations data read in for: " + job.gateops.gateOpsSite);
  messages::printLine(job, "    Gate operations used for special storages: ");
  // Each storage's name as read from the control file, indented eight columns.
  for (const state::GatedStorage& s : job.gateopsInputs.storages) messages::printLine(job, std::string(8, ' ') + s.GateOpsSSNames);
  job.genpar.errorFlag = 0;
}

}  // namespace kova::gateops
