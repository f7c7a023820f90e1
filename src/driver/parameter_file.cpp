// Reads the positional parameter file: a 10-character label on every line, the value
// from column 11, then the optional gate-operations, snowmelt and matching lines.
#include "driver/parameter_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "driver/file_guard.h"
#include "messages/messages.h"
#include "io/file_access.h"
#include "io/format.h"
#include "io/text_input.h"
#include "io/units.h"
#include "state/limits.h"

namespace kova::driver {

namespace {

constexpr std::size_t labelWidth = 10;
constexpr std::size_t sideNameLength = 256;  // snowmelt and override file names

// The parameter file's lines are read through this; any failure ends the read.
struct ParamReadError {};

// What a labelled line holds from column 11: a flag letter, a one- or two-digit integer in
// fixed columns, or free-format reals.
enum class Field { flag, oneDigit, twoDigits, freeFormat };

std::size_t fieldWidth(Field field) { return field == Field::twoDigits ? 2 : 1; }

bool numberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

// Whether the label's last word, ending in column 10 after a blank, looks like the line's
// value (or its start) written a column or more too far left, where the label hides it.
bool valueInLabel(std::string_view text, Field field) {
  if (text.size() < labelWidth || text[labelWidth - 1] == ' ') return false;
  const std::size_t blank = text.substr(0, labelWidth).find_last_of(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view word = text.substr(blank + 1, labelWidth - blank - 1);
  if (field == Field::flag) return word.size() == 1;
  return std::ranges::all_of(word, numberCharacter) && word.find_first_of("0123456789") != std::string_view::npos;
}

// Whether a fixed-column field has text after it, which is never read: a value written a
// column or more too far right, or more digits than the field holds.
bool textAfterField(std::string_view text, Field field) {
  if (field == Field::freeFormat) return false;
  const std::size_t end = labelWidth + fieldWidth(field);
  return text.size() > end && text.find_first_not_of(" \t\r", end) != std::string_view::npos;
}

// A warning for a value outside the columns it is read from; the job reads the line as
// it always has.
void checkColumns(state::Job& job, int lineNumber, std::string_view text, Field field, const std::string& readAs) {
  const auto warn = [&](const std::string& what) {
    messages::warning(job, "parameter file line " + std::to_string(lineNumber) + ": " + what + ", read as " + readAs +
                               ": " + std::string(io::trimRight(text)));
  };
  if (valueInLabel(text, field)) warn("a value starts before column 11, in the label");
  if (textAfterField(text, field))
    warn("text after column " + std::to_string(labelWidth + fieldWidth(field)) + " is not read");
}

struct ParamReader {
  io::InputFile& file;
  state::Job& job;
  int lineNumber = 0;  // of the line read last

  std::string line() {
    std::string text;
    if (!io::readLine(file, text)) throw ParamReadError{};
    ++lineNumber;
    return text;
  }
  void stepBack() {
    io::backspace(file);
    --lineNumber;
  }
  // The flag of column 11: "T" or "t" sets it.
  bool flag() {
    const std::string text = line();
    const std::string value = valueOf(text);
    const bool set = !value.empty() && (value[0] == 'T' || value[0] == 't');
    checkColumns(job, lineNumber, text, Field::flag, set ? "T" : "F");
    return set;
  }
  // Columns 11 to the end: the value part of a labelled line.
  static std::string valueOf(const std::string& text) {
    return text.size() > labelWidth ? text.substr(labelWidth) : std::string();
  }
  // A fixed-column integer in columns 11 to 10 + width: blanks are ignored, a blank
  // field reads as 0, anything but an optional sign and digits is an error.
  int fixedInteger(Field width) {
    const std::string text = line();
    std::string field = valueOf(text).substr(0, fieldWidth(width));
    std::string digits;
    for (char c : field)
      if (c != ' ') digits += c;
    long long value = 0;
    if (!digits.empty() && !io::parseInteger(digits, value)) throw ParamReadError{};
    checkColumns(job, lineNumber, text, width, std::to_string(value));
    return static_cast<int>(value);
  }
  // A labelled line whose value part holds two free-format reals.
  void twoReals(float& a, float& b) {
    const std::string text = line();
    io::InputFile source = io::textSource(io::trimRight(valueOf(text)));
    io::ListRecord record(source);
    if (record.real(a) != io::ReadStatus::ok || record.real(b) != io::ReadStatus::ok) throw ParamReadError{};
    checkColumns(job, lineNumber, text, Field::freeFormat, io::shortestReal(a) + " " + io::shortestReal(b));
  }
  // A side-file name: quoted, or up to the first blank or comma. A "/" stays part of
  // the name: it is a folder separator, and cutting there would lose every path that
  // names a folder with it.
  static std::string textItem(const std::string& text) {
    const std::string value = valueOf(text);
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) throw ParamReadError{};  // no name at all
    if (value[first] == '\'' || value[first] == '"') {
      io::InputFile source = io::textSource(value.substr(first));
      io::ListRecord record(source);
      std::string item;
      if (record.text(item) != io::ReadStatus::ok) throw ParamReadError{};
      return item;
    }
    const std::size_t end = value.find_first_of(" \t,\r", first);
    return value.substr(first, end == std::string::npos ? std::string::npos : end - first);
  }
};

// A path from column 11: up to `length` characters, trailing blanks dropped. Leading
// blanks are dropped too: "Gateops  : g.txt" names g.txt, not a file whose name starts
// with a blank.
std::string cutPath(std::string_view text, std::size_t length) {
  text = io::trimRight(text.substr(0, std::min(text.size(), length)));
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// A path from a parameter line, refused when it is longer than its field: cut to the field
// it would name another file (a stray output or log in some other folder).
std::string fieldPath(state::Job& job, std::string_view text, std::size_t length) {
  const std::string whole = cutPath(text, text.size());
  if (whole.size() > length) {
    messages::errmess(job, "Path longer than " + std::to_string(length) + " characters: " + whole);
    throw ParamReadError{};
  }
  return whole;
}

bool isLine(const std::string& text, std::string_view expected) { return io::trimRight(text) == expected; }
bool hasLabel(const std::string& text, std::string_view label) { return text.compare(0, labelWidth, label) == 0; }

[[noreturn]] void negativeCount(state::Job& job, std::string_view what, int count) {
  messages::errmess(job, io::Fmt().a("Number of ").a(what).i(3, count).a(" < 0").str());
  throw ParamReadError{};
}

// The checks of the parameters' values, each reported as it is met.
// A count from 0 to its limit; the message prints the count and the limit in their widths.
void checkCount(state::Job& job, std::string_view what, int n, int limit, int countWidth, int limitWidth) {
  if (n < 0) negativeCount(job, what, n);
  if (n > limit) {
    messages::errmess(job, io::Fmt()
                               .a("Number of ")
                               .a(what)
                               .a(" ")
                               .i(countWidth, n)
                               .a(" exceeds the limit of ")
                               .i(limitWidth, limit)
                               .str());
    throw ParamReadError{};
  }
}

void checkIsaCount(state::Job& job, int n) {
  checkCount(job, "interstation areas with parameters", n, state::NISAMAX, 3, 2);
}

void checkBurstCount(state::Job& job, int n) {
  checkCount(job, "bursts with loss parameters", n, state::maxLossBursts, 2, 1);
}

// Storage k·Q^m with m of 0 or less does not grow with the flow: routing gives no
// meaningful flows.
void checkExponent(state::Job& job, int i, float m) {
  if (m > 0.0F) return;
  messages::errmess(job, io::Fmt().a("Routing exponent m <= 0 for interstation area").i(3, i + 1).a("--read as").f(8, 3, m).str());
  throw ParamReadError{};
}

int routingLines(const Parameters& p) { return p.singleParamSet ? 1 : p.nIsaParams; }

enum class SideLine { gateOps, snowmelt, matching };

// The optional side-file lines and "# END", in their order rules.
void readSideFiles(state::Job& job, ParamReader& in, Parameters& p) {
  std::string text = in.line();
  if (isLine(text, "# END")) return;
  SideLine next;
  if (hasLabel(text, "Gateops  :")) {
    next = SideLine::gateOps;
  } else if (hasLabel(text, "Snowmelt :")) {
    next = SideLine::snowmelt;
  } else if (hasLabel(text, "Matching :")) {
    next = SideLine::matching;
  } else {
    messages::errmess(job, text);
    throw ParamReadError{};
  }
  for (;;) {
    switch (next) {
      case SideLine::gateOps:
        p.gateOpsFile = fieldPath(job, ParamReader::valueOf(text), state::pathLength);
        break;
      case SideLine::snowmelt: p.snowmeltFile = fieldPath(job, ParamReader::textItem(text), sideNameLength); break;
      case SideLine::matching: p.overrideFile = fieldPath(job, ParamReader::textItem(text), sideNameLength); break;
    }
    text = in.line();
    if (isLine(text, "# END")) return;
    if (next == SideLine::matching) {
      messages::errmess(job, text);
      throw ParamReadError{};
    }
    // After the gate-operations line a snowmelt line may follow; anything else is
    // taken as the matching line, whatever its label.
    next = (next == SideLine::gateOps && hasLabel(text, "Snowmelt :")) ? SideLine::snowmelt : SideLine::matching;
  }
}

// The body of the file from "# BEGIN" on. Returns false after reporting a missing
// begin line; throws ParamReadError for any other failure.
bool readBody(state::Job& job, io::InputFile& file, Parameters& p) {
  ParamReader in{file, job};

  bool commentSeen = false;
  for (;;) {
    std::string text = in.line();
    if (text.empty() || text[0] != '!') break;
    commentSeen = true;
  }
  in.stepBack();
  if (!isLine(in.line(), "# BEGIN")) {
    messages::errmess(job, io::Fmt()
                     .a("Error in parameter file ")
                     .a(job.genpar.paramFile)
                     .a(" at or near line ")
                     .i(3, commentSeen ? 2 : 1)
                     .str());
    return false;
  }

  p.catchmentFile = fieldPath(job, ParamReader::valueOf(in.line()), state::pathLength);
  p.stormFile = fieldPath(job, ParamReader::valueOf(in.line()), state::pathLength);
  p.singleParamSet = in.flag();
  p.printOption = in.fixedInteger(Field::oneDigit);
  p.lossModelOption = in.fixedInteger(Field::oneDigit);
  p.nIsaParams = in.fixedInteger(Field::twoDigits);
  checkIsaCount(job, p.nIsaParams);
  for (int i = 0; i < routingLines(p); ++i) {
    in.twoReals(p.kc[i], p.m[i]);
    checkExponent(job, i, p.m[i]);
  }
  p.nBurstParams = in.fixedInteger(Field::twoDigits);
  checkBurstCount(job, p.nBurstParams);
  for (int b = 0; b < p.nBurstParams; ++b)
    for (int i = 0; i < p.nIsaParams; ++i) in.twoReals(p.initialLoss[b][i], p.lossRate[b][i]);

  readSideFiles(job, in, p);
  return true;
}

}  // namespace

void initinputpar(state::Job& job) {
  state::Genpar& g = job.genpar;
  g.catchmentFile.clear();
  g.stormFile.clear();
  g.catchmentText.reset();
  g.stormText.reset();
  g.writeFiles = true;
  g.diagnosticFolder.clear();
  g.singleParamSet = 1;
  g.printOption = 3;
  g.lossModelOption = 1;
  g.nIsaParams = 0;
  g.kc.fill(0.0F);
  g.m.fill(0.8F);
  g.nBurstParams = 0;
  for (auto& burst : g.initialLoss) burst.fill(0.0F);
  for (auto& burst : g.lossRate) burst.fill(0.0F);
  g.snowmeltFile.clear();
  g.snowmeltFlag = 0;
  g.overrideFile.clear();
  g.overrideFlag = 0;
  job.gateops = state::Kovagateops{};
}

void initdefpars(state::Job& job) { initinputpar(job); }

std::string parameterFolder(std::string_view paramFile) {
  std::size_t p = paramFile.find_last_of("/\\");
  if (p == std::string_view::npos) return {};
  // A file in the root folder: the folder is the root itself, not an empty name.
  if (p == 0) return std::string(paramFile.substr(0, 1));
  return std::string(paramFile.substr(0, p));
}

std::string logFileName(std::string_view paramFile) {
  // Only the file name's own "." counts: one in a folder name would put the log in
  // another folder under a name of its own.
  const std::size_t nameStart = paramFile.find_last_of("/\\") + 1;  // 0 when there is no folder
  const std::size_t p = paramFile.rfind('.');
  if (p == std::string_view::npos || p < nameStart) return std::string(paramFile) + ".log";
  return std::string(paramFile.substr(0, p + 1)) + "log";
}

namespace {

std::string parameterFailure(const std::string& path) { return " Error opening/reading parameter file: " + path; }

// Reads the parameter file at `path` into p; false after reporting a failure.
bool readParameterFile(state::Job& job, const std::string& path, Parameters& p) {
  if (!io::openInputUnit(job.units, state::paramUnit, path)) {
    messages::errmess(job, parameterFailure(path));
    return false;
  }
  io::InputFile& file = *io::inputUnit(job.units, state::paramUnit);
  bool read = false;
  try {
    read = readBody(job, file, p);
  } catch (const ParamReadError&) {
    messages::errmess(job, parameterFailure(path));
  }
  io::closeUnit(job.units, state::paramUnit);
  return read;
}

// Creates the log and writes what was held for it; false when it cannot be created (the
// held lines and the reason then go to standard error).
bool openLog(state::Job& job) {
  state::Genwin& w = job.genwin;
  w.holdLog = false;
  if (w.logInMemory) {
    w.heldLog.clear();  // already in loggedLines
    return true;
  }
  std::optional<std::string> input = io::sameFileAmong(w.logFile, jobInputFiles(job));
  io::OutputOpen status = io::OutputOpen::cannotCreate;
  if (input) {
    messages::errmess(job, "Log file would overwrite input file: " + *input);
  } else {
    status = io::createOutputUnit(job.units, state::logUnit, w.logFile);
    if (status == io::OutputOpen::inUse) messages::errmess(job, "Log file in use by another job: " + w.logFile);
    if (status == io::OutputOpen::cannotCreate) messages::errmess(job, "Cannot create log file: " + w.logFile);
  }
  w.logWritten = status == io::OutputOpen::ok;
  if (w.logWritten) io::writeLine(job.units, state::logUnit, "");
  messages::releaseHeldLog(job);
  return status == io::OutputOpen::ok;
}

}  // namespace

void applyParameters(state::Job& job, const Parameters& p) {
  state::Genpar& g = job.genpar;
  g.catchmentFile = p.catchmentFile;
  g.stormFile = p.stormFile;
  g.catchmentText = p.catchmentText;
  g.stormText = p.stormText;
  g.writeFiles = p.writeFiles;
  g.diagnosticFolder = p.diagnosticFolder;
  job.genwin.logInMemory = !p.writeLog;
  g.startingLevels = p.startingLevels;
  g.singleParamSet = p.singleParamSet ? 1 : 0;
  g.printOption = p.printOption;
  g.lossModelOption = p.lossModelOption;
  g.nIsaParams = p.nIsaParams;
  g.kc = p.kc;
  g.m = p.m;
  g.nBurstParams = p.nBurstParams;
  g.initialLoss = p.initialLoss;
  g.lossRate = p.lossRate;
  job.gateops = state::Kovagateops{};
  if (p.gateOpsFile) {
    job.gateops.gateOpsFile = *p.gateOpsFile;
    job.gateops.gateOpsFlag = 1;
    job.gateops.gateOpsTag = "GATE";
    job.gateops.gateOpsSite = "Kelvarro  ";
  }
  g.snowmeltFile = p.snowmeltFile.value_or(std::string());
  g.snowmeltFlag = p.snowmeltFile ? 1 : 0;
  g.overrideFile = p.overrideFile.value_or(std::string());
  g.overrideFlag = p.overrideFile ? 1 : 0;
}

namespace {

// Starts the read or check of a job's parameters: the log's name and folder from the
// parameter file's name, and what is reported held until the log may be created.
void holdLogFor(state::Job& job, const std::string& paramFile) {
  job.genpar.paramFile = paramFile;
  job.genwin.paramFolder = parameterFolder(paramFile);
  job.genwin.logFile = logFileName(paramFile);
  job.genwin.holdLog = true;
  job.genwin.heldLog.clear();
}

// The checks the reader makes line by line, on parameters built in code.
void checkWorkArrayScale(state::Job& job, int scale) {
  if (scale >= 1 && scale <= state::maxWorkArrayScale) return;
  messages::errmess(job, "Work array scale " + std::to_string(scale) + " is not between 1 and " +
                             std::to_string(state::maxWorkArrayScale));
  throw ParamReadError{};
}

bool parametersSound(state::Job& job, const Parameters& p) {
  try {
    fieldPath(job, p.catchmentFile, state::pathLength);
    fieldPath(job, p.stormFile, state::pathLength);
    checkIsaCount(job, p.nIsaParams);
    for (int i = 0; i < routingLines(p); ++i) checkExponent(job, i, p.m[static_cast<std::size_t>(i)]);
    checkBurstCount(job, p.nBurstParams);
    checkWorkArrayScale(job, p.workArrayScale);
    if (p.gateOpsFile) fieldPath(job, *p.gateOpsFile, state::pathLength);
    for (const auto* side : {&p.snowmeltFile, &p.overrideFile})
      if (*side) fieldPath(job, **side, sideNameLength);
  } catch (const ParamReadError&) {
    return false;
  }
  return true;
}

}  // namespace

int readpar(state::Job& job, Parameters& p) {
  const std::string paramFile = job.genpar.paramFile;
  holdLogFor(job, paramFile);
  p.parameterFile = paramFile;
  // Without a parameter-file path there is no log beside it to create.
  if (paramFile.empty()) {
    job.genwin.holdLog = false;
    messages::errmess(job, parameterFailure(paramFile));
    return 1;
  }
  // The file is read before the log is created, so that a log that would be one of the
  // job's input files is never written; what is reported meanwhile waits for the log.
  const bool read = readParameterFile(job, paramFile, p);
  applyParameters(job, p);
  const bool logOpen = openLog(job);
  return read && logOpen ? 0 : 1;
}

int readpar(state::Job& job) {
  Parameters p;
  return readpar(job, p);
}

int startParameters(state::Job& job, const Parameters& p) {
  holdLogFor(job, p.parameterFile);
  const bool sound = !p.parameterFile.empty() && parametersSound(job, p);
  if (!sound) messages::errmess(job, parameterFailure(p.parameterFile));
  applyParameters(job, p);
  if (p.parameterFile.empty()) {
    messages::releaseHeldLog(job);
    return 1;
  }
  return openLog(job) && sound ? 0 : 1;
}

bool loadParameters(const std::string& path, Parameters& p, std::vector<std::string>& messages) {
  auto job = std::make_unique<state::Job>();
  holdLogFor(*job, path);
  const bool read = readParameterFile(*job, path, p);
  p.parameterFile = path;
  messages = std::move(job->genwin.heldLog);
  return read;
}

}  // namespace kova::driver
