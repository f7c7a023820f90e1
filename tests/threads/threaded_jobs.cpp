// Whole-job fixtures run on two threads at once in one process, each job several times on
// a job state of its own, give the same files as each job run alone: the engine keeps no
// state outside the job state it is handed. Jobs with gated dams run from their parameters
// with a diagnostic folder of their own, as a caller running jobs side by side does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/job_driver.h"
#include "driver/parameter_file.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

fs::path jobsRoot() { return fs::path(testDataDir()) / "jobs"; }

bool gated(const fs::path& par) { return readFile(par.string()).find("\nGateops  :") != std::string::npos; }

std::vector<std::string> fixtureJobs() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(jobsRoot())) {
    if (e.is_directory() && fs::exists(e.path() / "job.par")) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter file with its file names made absolute in `dir`, so that the job does not
// depend on the working folder.
std::string absolutized(const std::string& par, const fs::path& dir) {
  std::istringstream in(par);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    for (const char* label : {"Catchment ", "Storm     ", "Gateops  :", "Snowmelt :", "Matching :"}) {
      if (line.rfind(label, 0) == 0) line = line.substr(0, 10) + (dir / line.substr(10)).string();
    }
    out += line + "\n";
  }
  return out;
}

// A gate-operations control file with the files it names (a line that is the name of a
// file of the folder) made absolute.
void absolutizeControlFile(const fs::path& file, const fs::path& dir) {
  std::string out;
  for (const std::string& line : readLines(file.string()))
    out += (!line.empty() && fs::is_regular_file(dir / line) ? (dir / line).string() : line) + "\n";
  std::ofstream(file, std::ios::binary) << out;
}

// The output files a job writes, by name, with the banner's date line masked.
using Outputs = std::map<std::string, std::string>;

Outputs runJob(const std::string& name) {
  ScratchDir dir;
  for (const auto& e : fs::directory_iterator(jobsRoot() / name)) {
    if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
  }
  const fs::path par = dir.path() / "job.par";
  dir.write("job.par", absolutized(readFile(par.string()), dir.path()));
  std::set<std::string> before;
  for (const auto& e : fs::directory_iterator(dir.path())) before.insert(e.path().filename().string());

  auto job = std::make_unique<state::Job>();
  int status = 1;
  if (gated(par)) {
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".ctl") absolutizeControlFile(e.path(), dir.path());
    driver::Parameters p;
    std::vector<std::string> messages;
    EXPECT_TRUE(driver::loadParameters(par.string(), p, messages)) << name;
    p.diagnosticFolder = dir.path().string();
    status = driver::runJob(*job, p);
  } else {
    status = driver::runJob(*job, par.string());
  }
  Outputs outputs{{"status", std::to_string(status)}};
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string file = e.path().filename().string();
    if (before.count(file) != 0) continue;
    // The file lines name the job's own folder, which differs from run to run.
    const std::string folder = dir.path().string();
    std::string text;
    for (std::string line : readLines(e.path().string())) {
      if (line.rfind(" Date run: ", 0) == 0) line = " Date run: <masked>";
      for (auto at = line.find(folder); at != std::string::npos; at = line.find(folder)) line.replace(at, folder.size(), "<job>");
      text += line + "\n";
    }
    outputs[file] = text;
  }
  return outputs;
}

TEST(ThreadedJobs, TwoThreadsGiveWhatEachJobGivesAlone) {
  const std::vector<std::string> names = fixtureJobs();
  ASSERT_GE(names.size(), 4U);
  std::map<std::string, Outputs> alone;
  for (const std::string& name : names) alone[name] = runJob(name);

  constexpr int rounds = 3;
  std::mutex guard;
  std::vector<std::string> differences;
  auto work = [&](bool reversed) {
    std::vector<std::string> order = names;
    if (reversed) std::reverse(order.begin(), order.end());
    for (int round = 0; round < rounds; ++round) {
      for (const std::string& name : order) {
        const Outputs got = runJob(name);
        if (got == alone.at(name)) continue;
        const std::lock_guard<std::mutex> lock(guard);
        differences.push_back(name);
      }
    }
  };
  std::thread first(work, false);
  std::thread second(work, true);
  first.join();
  second.join();
  EXPECT_EQ(differences, std::vector<std::string>{});
  for (const auto& [name, outputs] : alone) EXPECT_GE(outputs.size(), 3U) << name << " wrote too little";
}

}  // namespace
}  // namespace kova::test
