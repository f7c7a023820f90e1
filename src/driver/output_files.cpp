// Output-file naming, opening the job's files, and the banner.
#include "driver/output_files.h"

#include <array>
#include <ctime>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "driver/file_guard.h"
#include "messages/messages.h"
#include "io/file_access.h"
#include "io/format.h"
#include "io/units.h"

namespace kova::driver {

namespace {

// Both forward slash and backslash count as folder separators, whatever the platform.
constexpr std::string_view separators = "/\\";

// Keeps a '/' from being added to a parameter folder that already ends in a separator.
bool endsWithSeparator(std::string_view folder) {
  return !folder.empty() && separators.find(folder.back()) != std::string_view::npos;
}

}  // namespace

std::string pathStem(std::string_view path) {
  path = io::trimRight(path);
  std::size_t sep = path.find_last_of(separators);
  std::size_t b = sep == std::string_view::npos ? 0 : sep + 1;  // characters before the name
  std::size_t dot = path.rfind('.');
  // e counts the characters up to the end of the stem (positions from 1).
  std::size_t e = (dot == std::string_view::npos || dot == 0) ? path.size() : dot;
  // The stem is empty when the last '.' is the first character of the name. For example,
  // "dir/.cfg" has b = 4 and dot = 4.
  if (e <= b) return {};
  return std::string(path.substr(b, e - b));
}

// For example, catchment "c/Basin.cat" and storm "s/Storm1.stm" give the folder "s/" and the stem
// "Basin_Storm1", so the result is "s/Basin_Storm1.out".
std::string outputFileName(std::string_view catchmentFile, std::string_view stormFile,
                           std::string_view paramFolder) {
  stormFile = io::trimRight(stormFile);
  std::size_t sep = stormFile.find_last_of(separators);
  std::string folder;
  // Output goes beside the storm file when its path names a folder. Otherwise it goes in the
  // parameter folder, or stays a bare name when that folder is empty.
  if (sep != std::string_view::npos) {
    folder = std::string(stormFile.substr(0, sep + 1));
  } else {
    folder = std::string(paramFolder);
    if (!folder.empty() && !endsWithSeparator(folder)) folder += '/';
  }
  // The outer pathStem cuts the joined name at its last '.'. For example, catchment "x" and storm
  // "y.z.q" join to "x_y.z", which becomes "x_y".
  std::string stem = pathStem(pathStem(catchmentFile) + "_" + pathStem(stormFile));
  // A stem ending in '.' gets only "out", so "x_y." becomes "x_y.out", not "x_y..out". A stem
  // already ending in ".out" is used as it stands.
  if (!stem.empty() && stem.back() == '.') return folder + stem + "out";
  if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".out") == 0) return folder + stem;
  return folder + stem + ".out";
}

void getoutputfilename(state::Job& job) {
  job.genpar.outputFile = outputFileName(job.genpar.catchmentFile, job.genpar.stormFile, job.genwin.paramFolder);
}

void populatedetailedprintnames(state::Job& /*job*/) {}

namespace {

// Opens the output file after making sure it overwrites none of the job's input files (nor
// its log); false after reporting why it could not be opened.
bool openOutput(state::Job& job) {
  const std::string& path = job.genpar.outputFile;
  std::vector<std::string> inputs = jobInputFiles(job);
  // The log joins the input files in the overwrite check, so the output can never replace it
  // either. On a match, nothing is created.
  inputs.push_back(job.genwin.logFile);
  if (const std::optional<std::string> input = io::sameFileAmong(path, inputs)) {
    job.genwin.message = " Output file would overwrite input file: " + *input;
    messages::errmess(job, job.genwin.message);
    return false;
  }
  // protectedFiles is set only once the overwrite check has passed.
  job.genwin.protectedFiles = inputs;
  job.genwin.protectedFiles.push_back(path);
  // Each failed outcome fills message, which is reported once after the switch.
  switch (io::createOutputUnit(job.units, job.unitid.outputUnit, path)) {
    case io::OutputOpen::ok: return true;
    case io::OutputOpen::inUse: job.genwin.message = " Output file in use by another job: " + path; break;
    case io::OutputOpen::cannotCreate: job.genwin.message = " Cannot create output file: " + path; break;
  }
  messages::errmess(job, job.genwin.message);
  return false;
}

}  // namespace

void openfiles(state::Job& job) {
  const state::Genpar& g = job.genpar;
  const state::Unitid& u = job.unitid;
  // The catchment file is handled before the storm file. A missing catchment file ends the loop
  // before the storm file is tried.
  for (const auto& [unit, path, text] : {std::tuple{u.catchmentUnit, &g.catchmentFile, &g.catchmentText},
                                         std::tuple{u.stormUnit, &g.stormFile, &g.stormText}}) {
    // When a unit's text is held in memory, the unit is opened on that text and no file at its
    // path is read.
    if (*text) {
      io::openInputUnitText(job.units, unit, *path, **text);
      continue;
    }
    if (!io::openInputUnit(job.units, unit, *path)) {
      job.genwin.message = " File not found: " + *path;
      messages::errmess(job, job.genwin.message);
      job.genpar.errorFlag = 1;
      // Returning here leaves the output file unopened, so a failed job creates no output.
      return;
    }
  }
  // A job run for its values alone writes nothing but its log: reports to the output unit,
  // which stays closed, go nowhere.
  if (g.writeFiles && !openOutput(job)) job.genpar.errorFlag = 1;
}

RunDate getdate() {
  static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct instead of a shared static one.
  localtime_r(&now, &local);
  RunDate d;
  d.day = local.tm_mday;
  // tm_mon runs from 0 to 11 and tm_year counts years from 1900, hence the offsets. The unadjusted
  // tm_mon then indexes months directly.
  d.month = local.tm_mon + 1;
  d.year = local.tm_year + 1900;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.monthName = months[static_cast<std::size_t>(local.tm_mon)];
  return d;
}

void writeBanner(state::Job& job, int unit, const RunDate& date) {
  auto line = [&](std::string_view text) { io::writeLine(job.units, unit, text); };
  line(" KOVAWin Output File");
  line(" *******************");
  line(" ");
  line(" Program version " + std::string(io::trimRight(job.genwin.versionTag)) + " (last updated " +
       std::string(io::trimRight(job.genwin.versionDate)) + ")");
  line(" ");
  line(io::Fmt()
           .a(" Date run: ")
           .i(2, 2, date.day)
           .a(" ")
           .a(date.monthName)
           .a(" ")
           .i(4, date.year)
           .a(" ")
           .i(2, 2, date.hour)
           .a(":")
           .i(2, 2, date.minute)
           .slash()
           .str());
}

// Stamps the banner with the current local time. writeBanner takes its date as an argument, so a
// caller can give it a fixed date instead.
void kovaheader(state::Job& job, int unit) { writeBanner(job, unit, getdate()); }

}  // namespace kova::driver
