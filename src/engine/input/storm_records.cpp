// Record reading and the shared failure messages of the sub-area and storm readers.
#include "engine/input/storm_records.h"

#include <cmath>

#include "messages/messages.h"
#include "io/format.h"
#include "io/units.h"
#include "numerics/tolerances.h"

namespace kova::engine::storm {

namespace {

// Declared as not returning, so every caller relies on dataError ending the run.
[[noreturn]] void endOfFile(state::Job& job) {
  messages::dataError(job, {" Data error: insufficient data in data file"});
}

}  // namespace

// A unit with no open input file is reported as running out of data.
io::InputFile& inputOf(state::Job& job, int unit) {
  io::InputFile* file = io::inputUnit(job.units, unit);
  if (file == nullptr) endOfFile(job);
  return *file;
}

// Any other status passes. The end of the file and a value that cannot be read get separate
// messages.
void require(state::Job& job, io::ReadStatus status) {
  if (status == io::ReadStatus::endOfFile) endOfFile(job);
  if (status == io::ReadStatus::badValue)
    messages::dataError(job, {" Data error: possibly character data where numerical value expected,",
                            "             or illegal number"});
}

// The value starts at 0, but a failed read never reaches the return.
float readReal(state::Job& job, io::ListRecord& record) {
  float value = 0.0F;
  require(job, record.real(value));
  return value;
}

int readInteger(state::Job& job, io::ListRecord& record) {
  int value = 0;
  require(job, record.integer(value));
  return value;
}

std::string readNameLine(state::Job& job, io::InputFile& file) {
  std::string line;
  if (!io::readLine(file, line)) endOfFile(job);
  return line;
}

// The comparison uses an absolute tolerance, so an end check of -99 matches -99.0 exactly as well
// as values within nearZero of it.
bool isEndCheck(const state::Job& job, float value) { return std::fabs(value - job.kov.endCheck) <= numerics::nearZero; }

// The second line of the message gives how many items were expected before the end check. Any
// extra text goes on a line of its own.
void endCheckError(state::Job& job, float value, int count, std::string_view what, std::string_view extra) {
  io::Fmt message;
  message.a(" Data error: ").f(8, 2, value).a(" read instead of end check -99").slash();
  message.x(1).i(4, count).a(" ").a(what).a(" & end check read");
  if (!extra.empty()) message.slash().a(extra);
  messages::dataError(job, message);
}

// Headings are printed only at print option 3.
void heading(state::Job& job, std::string_view text) {
  if (job.kov.printOption == 3) messages::printLine(job, text);
}

// The message is logged before the files are closed and the job is ended.
void logOnlyError(state::Job& job, std::string_view text) {
  messages::errmess(job, text);
  messages::clsfil(job);
  messages::endJob(job);
}

}  // namespace kova::engine::storm
