// File units and output lines.
#include "io/units.h"

namespace kova::io {

namespace {

// A file opened on the unit wins. With nothing open there, consoleUnit falls back to standard
// output and any other unit gives null, so writes to it are dropped.
std::FILE* streamOf(Units& units, int unit) {
  auto it = units.outputs.find(unit);
  if (it != units.outputs.end()) return it->second.stream;
  if (unit == consoleUnit) return stdout;
  return nullptr;
}

}  // namespace

// Closes every output stream. Standard output is never in outputs, so it is never closed here.
Units::~Units() { closeAll(*this); }

bool openInputUnit(Units& units, int unit, const std::string& path) {
  // The unit is closed before the open is tried, so a failed open leaves the unit closed rather
  // than still on its previous file.
  closeUnit(units, unit);
  InputFile file;
  if (!openInput(file, path)) return false;
  units.inputs[unit] = std::move(file);
  return true;
}

OutputOpen createOutputUnit(Units& units, int unit, const std::string& path) {
  closeUnit(units, unit);
  std::FILE* stream = nullptr;
  const OutputOpen status = createLockedOutput(path, stream);
  // Only an ok status registers the unit; on any other status the unit stays closed.
  if (status == OutputOpen::ok) units.outputs[unit] = OutputFile{path, stream};
  return status;
}

void openInputUnitText(Units& units, int unit, const std::string& path, std::string_view text) {
  closeUnit(units, unit);
  units.inputs[unit] = textFile(path, text);
}

bool openOutputUnit(Units& units, int unit, const std::string& path) {
  return createOutputUnit(units, unit, path) == OutputOpen::ok;
}

bool isOpen(const Units& units, int unit) {
  return units.inputs.count(unit) != 0 || units.outputs.count(unit) != 0;
}

// A unit that is not open is left as it is, so callers may close units without checking isOpen
// first.
void closeUnit(Units& units, int unit) {
  units.inputs.erase(unit);
  auto it = units.outputs.find(unit);
  if (it != units.outputs.end()) {
    std::fclose(it->second.stream);
    units.outputs.erase(it);
  }
}

void closeAll(Units& units) {
  units.inputs.clear();
  for (auto& [unit, file] : units.outputs) std::fclose(file.stream);
  units.outputs.clear();
}

InputFile* inputUnit(Units& units, int unit) {
  auto it = units.inputs.find(unit);
  return it == units.inputs.end() ? nullptr : &it->second;
}

void writeLine(Units& units, int unit, std::string_view line) {
  std::FILE* stream = streamOf(units, unit);
  if (stream == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
}

void writeLine(Units& units, int unit, const Fmt& record) { writeLine(units, unit, record.str()); }

void flushUnit(Units& units, int unit) {
  if (std::FILE* stream = streamOf(units, unit)) std::fflush(stream);
}

}  // namespace kova::io
