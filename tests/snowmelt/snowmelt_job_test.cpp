// Whole snowmelt jobs in process: where the snowmelt echo stands in the output, and a
// snowmelt file that cannot drive the snowpack ends the job before the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver/job_driver.h"
#include "snowmelt/snowmelt_files.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::snowmelt {
namespace {

namespace fs = std::filesystem;

// The snowmelt job of tests/jobs with the print option and snowmelt file given.
struct SnowmeltJob {
  test::ScratchDir dir;
  std::unique_ptr<state::Job> job = std::make_unique<state::Job>();
  int status = -1;

  SnowmeltJob(int printOption, const std::string& snowmeltText) {
    const fs::path source = fs::path(test::testDataDir()) / "jobs" / "snowmelt";
    dir.write("Snow.cat", test::readFile((source / "Snow.cat").string()));
    dir.write("Thaw.stm", test::readFile((source / "Thaw.stm").string()));
    std::string par = test::readFile((source / "job.par").string());
    par.replace(par.find("Print     2"), 11, "Print     " + std::to_string(printOption));
    par.replace(par.find("Catchment "), 10, "Catchment " + dir.path().string() + "/");
    par.replace(par.find("Storm     "), 10, "Storm     " + dir.path().string() + "/");
    par.replace(par.find("Snow.snw"), 8, dir.write("Snow.snw", snowmeltText));
    status = driver::runJob(*job, dir.write("job.par", par));
  }
  [[nodiscard]] std::string out() const { return test::readFile(dir.file("Snow_Thaw.out")); }
  [[nodiscard]] std::string log() const { return test::readFile(dir.file("job.log")); }
};

TEST(SnowmeltJob, EchoFollowsTheSubAreasAndPrecedesTheRun) {
  const SnowmeltJob run(3, test::readFile(test::testDataDir() + "/jobs/snowmelt/Snow.snw"));
  ASSERT_EQ(run.status, 0) << run.log();
  const std::string out = run.out();
  std::size_t at = 0;
  for (const char* text : {" Sub-area data", " Sub-    Proportion of Sub-Area in Given Elevation Zone",
                           " Subarea      A  B\n Forest Flag  1  2\n",
                           " Sub-    Initial SnowPack Water Content (cm) in Given Elevation Zone",
                           " Sub-    Initial SnowPack Densities (%) in Given Elevation Zone",
                           " Temperature Data (at elevation 1200.0) - Valley station",
                           " Temp (Deg C):  -2.0   1.0   6.0   9.0   0.0", " Wind Data - Ridge anemometer",
                           " Input of parameters:", " *** Calculated hydrograph,          Snow Creek outlet"}) {
    const std::size_t next = out.find(text, at);
    ASSERT_NE(next, std::string::npos) << text;
    at = next;
  }
}

// The snowmelt file is read before the sub-areas: a file that fails ends the job with its
// message in the log and nothing of the run in the output.
TEST(SnowmeltJob, FileThatCannotDriveTheSnowpackEndsTheJob) {
  const SnowmeltJob run(1, test::designSnowmeltFile);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.log().find(" No temperature series or initial water contents for a DESIGN run type in snowmelt data file "),
            std::string::npos)
      << run.log();
  EXPECT_EQ(run.out().find("Routing results"), std::string::npos);
}

}  // namespace
}  // namespace kova::snowmelt
