// Whole-job fixtures run on two threads at once in one process, each job several times on
// a job state of its own, give the same files as each job run alone: the engine keeps no
// state outside the job state it is handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/job_driver.h"
#include "state/job.h"
#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

fs::path jobsRoot() { return fs::path(testDataDir()) / "jobs"; }

// The fixture jobs that can share a process. A job with gated dams writes its diagnostic
// files to the process's working folder, which threads share, so those run alone.
std::vector<std::string> threadableJobs() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(jobsRoot())) {
    const fs::path par = e.path() / "job.par";
    if (!e.is_directory() || !fs::exists(par)) continue;
    if (readFile(par.string()).find("\nGateops  :") != std::string::npos) continue;
    names.push_back(e.path().filename().string());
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
    for (const char* label : {"Catchment ", "Storm     ", "Snowmelt :", "Matching :"}) {
      if (line.rfind(label, 0) == 0) line = line.substr(0, 10) + (dir / line.substr(10)).string();
    }
    out += line + "\n";
  }
  return out;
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
  const int status = driver::runJob(*job, par.string());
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
  const std::vector<std::string> names = threadableJobs();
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
