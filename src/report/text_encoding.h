// The engine's files and names are Latin-1; the CSV files and the report page are UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kova::report {

std::string latin1ToUtf8(std::string_view text);

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or a line end.
std::string csvField(std::string_view utf8);

// Text for HTML element content and attribute values.
std::string htmlEscaped(std::string_view utf8);

// Creates or replaces the file with the text, byte for byte; false when it cannot.
bool writeUtf8File(const std::filesystem::path& path, const std::string& text);

}  // namespace kova::report
