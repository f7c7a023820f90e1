// Output-file naming, opening the job's files, the banner and the closing routines.
#include "driver/output_files.h"

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "support/test_support.h"

namespace kova::driver {
namespace {

// Each row gives catchment, storm and parameter folder: the output goes in the storm file's
// folder, and when the storm path has none, in the parameter folder joined with "/" (for example
// "Main.cat", "S1.stm", "C:\jobs" gives "C:\jobs/Main_S1.out"), or beside the job when that is
// empty too.
TEST(OutputFileName, FromCatchmentStormAndParameterFolder) {
  struct Case {
    std::string catchment, storm, paramFolder, expected;
  };
  const std::vector<Case> cases = {
      {"C:\\k\\Main.cat", "D:\\s\\Jan74.stm", "C:\\p", "D:\\s\\Main_Jan74.out"},
      {"C:\\job\\Main.cat", "C:\\job\\Jan74.stm", "", "C:\\job\\Main_Jan74.out"},
      {"/k/Main.cat", "/s/Jan74.stm", "/p", "/s/Main_Jan74.out"},
      {"Main.v2.cat", "C:\\s\\S1.stm", "C:\\p", "C:\\s\\Main.out"},
      {"Main.v2.cat", "/s/S1.stm", "/p", "/s/Main.out"},
      {".\\data\\Main.cat", ".\\Main", "", ".\\Main_Main.out"},
      {"Main.cat", "S1.stm", "C:\\jobs", "C:\\jobs/Main_S1.out"},
      {"Main.cat", "S1.stm", "/home/h/jobs", "/home/h/jobs/Main_S1.out"},
      {"Main.cat", "S1.stm", "", "Main_S1.out"},
      {"Main.cat", "S1.stm", "/", "/Main_S1.out"},
      {"C:\\a.b\\Main", "C:\\s\\Storm.out.", "", "C:\\s\\_Storm.out"},
      {"A.cat", "C:\\s\\B.out.z.stm", "", "C:\\s\\A_B.out"},   // stem already ends in ".out"
      {"A.cat", "C:\\s\\B..x.stm", "", "C:\\s\\A_B.out"},      // stem ends in "."
      {"A.cat", "C:\\s\\B..stm", "", "C:\\s\\A_B.out"},
      {"C:\\x.y\\", "C:\\s\\B.stm", "", "C:\\s\\_B.out"},
  };
  // Streaming both input paths after the check names the failing row, since the rows have no names
  // of their own.
  for (const Case& c : cases)
    EXPECT_EQ(outputFileName(c.catchment, c.storm, c.paramFolder), c.expected) << c.catchment << " " << c.storm;
}

// Each expected stem is what pathStem must return: backslashes and slashes both end folder names,
// a name with no dot stays whole (".\Main" gives "Main"), and a leading dot alone keeps the name
// whole (".hidden").
TEST(OutputFileName, StemRule) {
  struct Case {
    std::string path, stem;
  };
  const std::vector<Case> cases = {
      {".\\data\\Main.cat", "Main"}, {".\\Main", "Main"},   {"Main", "Main"},     {".hidden", ".hidden"},
      {"C:\\a.b\\job", ""},         {"a/b.c/d.e", "d"},     {"x.", "x"},          {"Main_S1.out", "Main_S1"},
  };
  for (const Case& c : cases) EXPECT_EQ(pathStem(c.path), c.stem) << c.path;
}

// The date is given field by field (day 5, month 3, year 2025, hour 9, minute 7, name "Mar"), and
// the banner pads each number to two digits ("05", "09:07") and prints the month's name; the
// version date's trailing blanks are dropped inside the parentheses.
TEST(Banner, LinesAndDateFormat) {
  test::ScratchDir dir;
  auto job = std::make_unique<state::Job>();
  job->genwin.versionTag = "v6.52 Kelv";
  job->genwin.versionDate = "4th April 2024      ";
  ASSERT_TRUE(io::openOutputUnit(job->units, 2, dir.file("b.out")));
  RunDate date{5, 3, 2025, 9, 7, "Mar"};
  writeBanner(*job, 2, date);
  // The units are closed before the file is read back, so the banner's lines are all in it.
  io::closeAll(job->units);
  EXPECT_EQ(test::readFile(dir.file("b.out")),
            " KOVAWin Output File\n"
            " *******************\n"
            " \n"
            " Program version v6.52 Kelv (last updated 4th April 2024)\n"
            " \n"
            " Date run: 05 Mar 2025 09:07\n"
            "\n");
}

// The clock's value differs from run to run, so only the ranges and the three-letter month name
// are checked.
TEST(Banner, TodaysDate) {
  RunDate d = getdate();
  EXPECT_GE(d.year, 2024);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
  EXPECT_EQ(d.monthName.size(), 3U);
}

// Each case starts from a fresh folder and job. The catchment is checked before the storm, so with
// both missing only "c.cat" is reported, and the output file must not be created before both
// inputs are found.
TEST(OpenFiles, FirstMissingFileIsReportedAndNothingIsCreated) {
  struct Case {
    bool catchment, storm;
    std::string missing;
  };
  const std::vector<Case> cases = {{false, true, "c.cat"}, {true, false, "s.stm"}, {false, false, "c.cat"}};
  for (const Case& c : cases) {
    test::ScratchDir dir;
    auto job = std::make_unique<state::Job>();
    if (c.catchment) dir.write("c.cat", "x\n");
    if (c.storm) dir.write("s.stm", "x\n");
    job->genpar.catchmentFile = dir.file("c.cat");
    job->genpar.stormFile = dir.file("s.stm");
    job->genpar.outputFile = dir.file("c_s.out");
    ASSERT_TRUE(io::openOutputUnit(job->units, state::logUnit, dir.file("j.log")));
    openfiles(*job);
    EXPECT_EQ(job->genpar.errorFlag, 1);
    // clsfilns closes every unit, the log among them, before the log is read back.
    messages::clsfilns(*job);
    EXPECT_FALSE(test::exists(dir.file("c_s.out")));
    EXPECT_EQ(test::readFile(dir.file("j.log")), " File not found: " + dir.file(c.missing) + "\n");
  }
}

// openfiles opens the catchment, storm and output units; clsfil must close those three, set the
// error flag and keep the log open for later messages.
TEST(Closing, ClsfilKeepsTheLogAndClsfilnsClosesAll) {
  test::ScratchDir dir;
  auto job = std::make_unique<state::Job>();
  dir.write("c.cat", "x\n");
  dir.write("s.stm", "x\n");
  job->genpar.catchmentFile = dir.file("c.cat");
  job->genpar.stormFile = dir.file("s.stm");
  job->genpar.outputFile = dir.file("o.out");
  ASSERT_TRUE(io::openOutputUnit(job->units, state::logUnit, dir.file("j.log")));
  openfiles(*job);
  ASSERT_EQ(job->genpar.errorFlag, 0);
  // Pointing the print unit at the output unit, which clsfil is about to close, makes the
  // printLine below aim at a closed unit.
  job->unitid.printUnit = job->unitid.outputUnit;
  messages::clsfil(*job);
  EXPECT_EQ(job->genpar.errorFlag, 1);
  for (int unit : {1, 2, 3}) EXPECT_FALSE(io::isOpen(job->units, unit)) << unit;
  EXPECT_TRUE(io::isOpen(job->units, state::logUnit));
  messages::printLine(*job, "after the close");  // a report to a closed unit writes nothing
  // The warning's trailing blanks are not written: the log holds " a warning" with one leading
  // blank.
  messages::warnmess(*job, "a warning   ", 9);
  messages::clsfilns(*job);
  EXPECT_FALSE(io::isOpen(job->units, state::logUnit));
  EXPECT_EQ(test::readFile(dir.file("o.out")), "");
  EXPECT_EQ(test::readFile(dir.file("j.log")), " a warning\n");
}

}  // namespace
}  // namespace kova::driver
