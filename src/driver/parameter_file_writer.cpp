// Writes the parameter file's lines in the order and columns the reader expects.
#include "driver/parameter_file_writer.h"

#include <charconv>
#include <cstdio>

namespace kova::driver {

namespace {

// A label padded (or cut) to the 10 columns before the value.
std::string labelled(const std::string& label, const std::string& value) {
  std::string line = label.substr(0, 10);
  line.resize(10, ' ');
  return line + value + "\n";
}

// An integer right-justified in columns 11-12, as the fixed-column reads take it.
std::string twoColumns(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%2d", value);
  return buffer;
}

// A side-file name as one free-format text item: quoted when a blank, comma or quote
// would end it early.
std::string textItem(const std::string& name) {
  if (name.find_first_of(" \t,'\"") == std::string::npos) return name;
  const char quote = name.find('\'') == std::string::npos ? '\'' : '"';
  return quote + name + quote;
}

}  // namespace

std::string shortestText(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string parameterFileText(const Parameters& p, const std::vector<std::string>& comments) {
  std::string text;
  for (const std::string& comment : comments) text += "! " + comment + "\n";
  text += "# BEGIN\n";
  text += labelled("Catchment", p.catchmentFile);
  text += labelled("Storm", p.stormFile);
  text += labelled("Single", p.singleParamSet ? "T" : "F");
  text += labelled("Print", std::to_string(p.printOption % 10));
  text += labelled("Loss", std::to_string(p.lossModelOption % 10));
  text += labelled("NumISA", twoColumns(p.nIsaParams));
  const int routingLines = p.singleParamSet ? 1 : p.nIsaParams;
  for (int i = 0; i < routingLines; ++i) {
    const auto a = static_cast<std::size_t>(i);
    text += labelled("kc, m", shortestText(p.kc[a]) + " " + shortestText(p.m[a]));
  }
  text += labelled("NumBurst", twoColumns(p.nBurstParams));
  const std::string lossLabel = p.lossModelOption == 2 ? "IL, RC" : "IL, CL";
  for (int b = 0; b < p.nBurstParams; ++b)
    for (int i = 0; i < p.nIsaParams; ++i) {
      const auto burst = static_cast<std::size_t>(b);
      const auto a = static_cast<std::size_t>(i);
      text += labelled(lossLabel, shortestText(p.initialLoss[burst][a]) + " " + shortestText(p.lossRate[burst][a]));
    }
  if (p.gateOpsFile) text += labelled("Gateops  :", *p.gateOpsFile);
  if (p.snowmeltFile) text += labelled("Snowmelt :", textItem(*p.snowmeltFile));
  if (p.overrideFile) text += labelled("Matching :", textItem(*p.overrideFile));
  text += "# END\n";
  return text;
}

}  // namespace kova::driver
