// The screen's share of a job's report.
#include "cli/screen_report.h"

#include "messages/messages.h"

namespace kova::cli {

namespace {

void addLine(std::string& text, const std::string& line) {
  text += line;
  text += '\n';
}

}  // namespace

// A job that ran to its end yields nothing when quiet, and otherwise only the warning lines of its
// log plus the output file's name when files were written. A failed job yields its logged lines
// only if the log was written, and then always its data error lines.
ScreenReport screenReport(const state::Job& job, int status, bool quiet) {
  ScreenReport report;
  const state::Genwin& w = job.genwin;
  if (status == 0) {
    if (quiet) return report;
    for (const std::string& line : w.loggedLines)
      if (messages::isWarning(line)) addLine(report.err, line);
    if (job.genpar.writeFiles) addLine(report.out, " Output file: " + job.genpar.outputFile);
    return report;
  }
  if (w.logWritten)
    for (const std::string& line : w.loggedLines) addLine(report.err, line);
  for (const std::string& line : w.dataErrorLines) addLine(report.err, line);
  return report;
}

}  // namespace kova::cli
