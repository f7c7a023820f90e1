// Special storages operated by their gates inside a whole job: the notes in the output
// file, what is printed for code 6 and 16, the transfer joining the outflow after the
// print, the inflow passed on when the steps do not fit, and the diagnostic file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/job_driver.h"
#include "gateops/gateops_files.h"
#include "gateops/gateops_generic.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::engine {
namespace {

// One sub-area over a reach without delay into the dam, then the outlet.
std::string catchment(int damCode) {
  return "Gate test catchment\n0\n1, 4, 1.0, -99\n" + std::to_string(damCode) +
         "\nTest dam\n0, -500., 1.0, 1.0, -99\n0, -99\n7\nOutlet\n0\n2.0, -99\n0\n";
}
const std::string storm = "Gate test storm\nDESIGN\n1.0, 6, 1, 1, 0, -99\n0, 3\nPattern\n10.0, 20.0, 10.0, -99\n";

struct GatedJob {
  test::ScratchDir dir;
  std::unique_ptr<state::Job> job = std::make_unique<state::Job>();
  int status = -1;

  GatedJob(int damCode, const test::GateDataFile& rules, const test::GateControlFile& controlTemplate = {},
           const std::vector<std::pair<std::string, std::string>>& files = {}) {
    for (const auto& [name, text] : files) dir.write(name, text);
    dir.write("t.cat", catchment(damCode));
    dir.write("t.stm", storm);
    dir.write("dam.gat", rules.text());
    test::GateControlFile control = controlTemplate;
    control.storages = {{"Test dam", "dam.gat"}};
    dir.write("gates.ctl", control.text());
    dir.write("t.par", "# BEGIN\nCatchment t.cat\nStorm     t.stm\nSingle    T\nPrint     1\nLoss      1\n"
                       "NumISA     1\nkc, m     1.0 0.8\nNumBurst   1\nIL, CL    0.0 0.0\nGateops  :gates.ctl\n# END\n");
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    status = driver::runJob(*job, "t.par");
    std::filesystem::current_path(home);
  }
  [[nodiscard]] std::string out() const { return test::readFile(dir.file("t_t.out")); }
  [[nodiscard]] std::string log() const { return test::readFile(dir.file("t.log")); }
  [[nodiscard]] const std::vector<float>& printed(int n, int which = 1) const {
    const state::Site& s = job->sites.site[static_cast<std::size_t>(n)];
    return which == 1 ? s.hyd1.values : s.hyd2.values;
  }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Rules that never open the gates: the outflow is the table's at opening 0.
test::GateDataFile closedGates() {
  test::GateDataFile rules;
  rules.trigger = 1000.0F;
  rules.rating = {{0, 0, 0}, {100000, 10, 30}};
  rules.elevation = {{10, 0}, {20, 100000}};
  return rules;
}

TEST(GatedStorage, ACode6StorageWritesOnlyTheNotes) {
  GatedJob run(6, closedGates());
  ASSERT_EQ(run.status, 0) << run.log();
  const std::string out = run.out();
  EXPECT_TRUE(contains(out, "\n\n\n*** NOTE: User gate operations used: Test dam\n    Max level (m) reached is: "));
  EXPECT_FALSE(contains(out, "*** Special storage"));
  EXPECT_FALSE(contains(out, "Results of routing"));
  EXPECT_EQ(run.log(), "\n");
  EXPECT_TRUE(test::exists(run.dir.file("Gated_dam_Test dam_Data.csv")));
}

TEST(GatedStorage, TheTransferAndTheDownstreamSeriesJoinTheOutflowAfterItsPrint) {
  // A series of 0.75 m³/s into the dam and on downstream over the whole run; the gates stay
  // shut, so no transfer is drawn and the outlet gets the dam's outflow plus the series.
  test::GateControlFile control;
  control.flowStep = 1.0F;
  control.flowTimes = 8;
  control.flowFiles = {"down.flw"};
  GatedJob run(16, closedGates(), control,
               {{"down.flw", test::flowFileText("Test dam", "Downstream", std::vector<float>(8, 0.75F))}});
  ASSERT_EQ(run.status, 0) << run.log();
  const std::vector<float>& outflow = run.printed(0, 1);
  const std::vector<float>& outlet = run.printed(1);
  ASSERT_EQ(outlet.size(), outflow.size());
  for (std::size_t t = 0; t < outlet.size(); ++t) EXPECT_EQ(outlet[t], outflow[t] + 0.75F) << t;
}

TEST(GatedStorage, AStepThatDoesNotDivideTheModelStepPassesTheInflowOn) {
  test::GateDataFile rules = closedGates();
  rules.step = 7.0F;
  GatedJob run(16, rules);
  ASSERT_EQ(run.status, 0) << run.log();
  EXPECT_EQ(run.log(), "\n Change simulation time step so that KOVA time step/Simulation time step will be an integer\n");
  // The storage's print: outflow first, the inflow second; then the outlet.
  EXPECT_EQ(run.printed(0, 1), run.printed(0, 2));
  EXPECT_EQ(run.printed(1), run.printed(0, 2));
  EXPECT_TRUE(contains(run.out(), "    Max level (m) reached is:      0.000\n"));
  EXPECT_EQ(test::readFile(run.dir.file("Gated_dam_Test dam_Data.csv")), "");
}

TEST(GatedStorage, TheDiagnosticFileNeverReplacesAFileOfTheJob) {
  // A flow file that happens to carry the diagnostic file's name.
  const std::string flow = test::flowFileText("Elsewhere", "Downstream", std::vector<float>(8, 0.75F));
  test::GateControlFile control;
  control.flowTimes = 8;
  control.flowFiles = {"Gated_dam_Test dam_Data.csv"};
  GatedJob run(16, closedGates(), control, {{"Gated_dam_Test dam_Data.csv", flow}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.log(),
            "\n GATE OPS: Gate operations data file would overwrite a file of the job: Gated_dam_Test dam_Data.csv\n");
  EXPECT_EQ(test::readFile(run.dir.file("Gated_dam_Test dam_Data.csv")), flow);
}

struct FileName {
  const char* storage;
  const char* file;
};

TEST(GatedStorage, TheDiagnosticFileStaysInTheWorkingFolderWhateverTheName) {
  const FileName rows[] = {
      {"Main dam   ", "Gated_dam_Main dam_Data.csv"},
      {"../../etc/dam", "Gated_dam_.._.._etc_dam_Data.csv"},
      {"C:\\dams\\upper", "Gated_dam_C__dams_upper_Data.csv"},
      {"tab\tand\x01" "control", "Gated_dam_tab_and_control_Data.csv"},
      {"Barrage \xE9t\xE9", "Gated_dam_Barrage \xE9t\xE9_Data.csv"},
  };
  for (const FileName& r : rows) EXPECT_EQ(gateops::gateOpsDataFileName(r.storage), r.file) << r.storage;
}

}  // namespace
}  // namespace kova::engine
