// Guarded table reads, names and line writers of the data echo.
#include "engine/reports/data_echo_support.h"

#include <cmath>

#include "messages/messages.h"
#include "engine/control_codes.h"

namespace kova::engine::echo {

namespace {

// A name-width run of blanks. nameAtWord returns views into it, so it has to live for the whole
// program, and this one does.
const std::string blankName(state::nameLength, ' ');

}  // namespace

float stepData(const state::Job& job, int step, int k) {
  const state::CatchmentTables& c = job.catchment;
  // `first` is the step's 1-based start in cvData. A step without data holds 0 there, so its
  // values read as 0.0. at() also gives 0 for a step past the step table.
  const int first = at(c.stepData, step);
  // Value k counts from `first`: with first = 10 and k = 2 this reads cvData element 12.
  return first >= 1 ? at(c.cvData, first + k) : 0.0F;
}

std::string_view nameAtWord(const state::Job& job, int word) {
  // charWork holds four characters per word, so size / 4 is the number of words in the name table.
  const auto words = job.work.charWork.size() / 4;
  // Every word of the name, from `word` through word + nameWords - 1, must lie in the table.
  // Otherwise the blank name comes back rather than a partial read.
  if (word < 1 || static_cast<std::size_t>(word) + state::nameWords - 1 > words) return blankName;
  return state::nameAt(job.work, word);
}

std::string pluviographName(const state::Job& job, int p) {
  // Name p (from 1) starts p - 1 whole names after the first. With pluvioNameWord 100 and p = 3 it
  // starts at word 100 + 2 * nameWords.
  return trimmedName(job, job.stormTables.pluvioNameWord + state::nameWords * (p - 1));
}

std::string hydrographName(const state::Job& job, int h) {
  return trimmedName(job, job.stormTables.hydNameWord + state::nameWords * (h - 1));
}

std::string_view channelIOName(const state::Job& job, int step) {
  const ChannelIO io = channelIO(job, step);
  // For kind 0, `fifth` holds a hydrograph number, which is mapped to that hydrograph's name word.
  // Other kinds hold the word of the step's own description directly.
  if (io.kind == 0) return nameAtWord(job, job.stormTables.hydNameWord + state::nameWords * (nearest(io.fifth) - 1));
  return nameAtWord(job, nearest(io.fifth));
}

bool isRecorded(const state::Job& job, int h) {
  const auto& flags = job.genpar.isUngauged;
  // Only a flag of exactly 1 marks a hydrograph as ungauged. Numbers below 1 or past the flag
  // table count as recorded. The table is indexed by h itself.
  return h < 1 || static_cast<std::size_t>(h) >= flags.size() || flags[static_cast<std::size_t>(h)] != 1;
}

char subAreaLetter(const state::Job& job, int n) {
  const std::string& letters = job.carr.letters;
  // The double modulo keeps the index within 0..25 even for zero or negative n. For example, n =
  // 27 gives 0 and n = 0 gives 25.
  const int index = ((n - 1) % 26 + 26) % 26;
  return static_cast<std::size_t>(index) < letters.size() ? letters[static_cast<std::size_t>(index)] : ' ';
}


// The 0.05 lifts a code stored just under its decimal value before trunc drops the fraction. For
// example, 4.999 becomes 5.
int printedCode(float code) { return static_cast<int>(std::trunc(code + 0.05F)); }

void line(state::Job& job, std::string_view text) { messages::printLine(job, text); }

void line(state::Job& job, const io::Fmt& record) { messages::printLine(job, record); }

void emptyLines(state::Job& job, int n) {
  for (int k = 0; k < n; ++k) messages::printLine(job, "");
}

void travelTimeFootnote(state::Job& job) {
  emptyLines(job, 1);
  line(job, " * or other function of reach properties related to travel time");
}

}  // namespace kova::engine::echo
