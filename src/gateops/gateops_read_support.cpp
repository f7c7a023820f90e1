// Small readers shared by the gate-operation files.
#include "gateops/gateops_read_support.h"

#include "io/format.h"

namespace kova::gateops {

// Any status other than ok is reported as false.
bool readRecord(io::InputFile& file, std::span<float> values) {
  return io::readReals(file, values) == io::ReadStatus::ok;
}

// The line is cut before trailing blanks are removed, so with a length of 5, "ab   cd" gives "ab".
bool readNameLine(io::InputFile& file, std::string& name, std::size_t length) {
  std::string line;
  if (!io::readLine(file, line)) return false;
  if (line.size() > length) line.resize(length);
  name = std::string(io::trimRight(line));
  return true;
}

// Leading spaces and tabs are skipped. An all-blank line gives an empty path but still returns
// true.
bool readPathLine(io::InputFile& file, std::string& path) {
  std::string line;
  if (!io::readLine(file, line)) return false;
  const std::size_t first = line.find_first_not_of(" \t");
  path = first == std::string::npos ? std::string() : std::string(io::trimRight(line.substr(first)));
  return true;
}

}  // namespace kova::gateops
