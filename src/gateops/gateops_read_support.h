// Small readers shared by the gate-operation files: one value or one line at a time.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "io/text_input.h"

namespace kova::gateops {

// Names in the flow and recorded-gate files, and the storage names of the control file.
inline constexpr std::size_t shortNameLength = 50;
inline constexpr std::size_t storageNameLength = 256;

// Values that make one free-format record (which may continue over lines).
bool readRecord(io::InputFile& file, std::span<float> values);
// A whole line as a name, cut to `length` characters, trailing blanks removed.
bool readNameLine(io::InputFile& file, std::string& name, std::size_t length);
// A whole line as a path, without the blanks around it.
bool readPathLine(io::InputFile& file, std::string& path);

}  // namespace kova::gateops
