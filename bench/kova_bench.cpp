// The benchmark program: whole jobs in process on generated catchments and on the example
// job (a fresh job state per job, as a batch of jobs has), the example job on two threads,
// the scaling of a job with its sub-areas and ordinates, `route` against its floor
// kernels, the final table's number writer against its general path, and whole processes
// against `true`. One table; the README says how to read it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_harness.h"
#include "catchment_generator.h"
#include "ensemble_throughput.h"
#include "driver/job_driver.h"
#include "engine/routing/reach_routing.h"
#include "io/format.h"
#include "io/format_paths.h"
#include "state/job.h"

// Passed to posix_spawn so that the spawned programs inherit this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using kova::bench::Case;
using kova::bench::CatchmentRecipe;
using kova::bench::GeneratedJob;
using kova::bench::RunType;

// Keeps a value from being optimised away.
template <typename T>
void keep(const T& value) {
  // An empty asm that takes the value as an input, with a memory clobber. The compiler must assume
  // the value is read and memory changed, so it keeps the work that produced them.
  asm volatile("" : : "r,m"(value) : "memory");
}

// The generated jobs live in one scratch folder, removed when the program ends.
class Scratch {
 public:
  // The name combines a clock stamp and a random_device number, so two runs at the same time get
  // separate folders.
  Scratch() {
    std::random_device device;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() / ("kova_bench_" + std::to_string(stamp) + "_" + std::to_string(device()));
    fs::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ec;
    // Uses the error_code overload so the destructor never throws if removal fails.
    fs::remove_all(path_, ec);
  }
  // Copying is deleted so that only one object ever removes the folder.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The example job copied into a folder of its own, its parameter file naming the
// catchment and storm files by absolute path so that it runs from any working folder.
std::string copyExample(const fs::path& folder) {
  // KOVA_EXAMPLES is a path defined when the program is built.
  const fs::path from = KOVA_EXAMPLES;
  fs::create_directories(folder);
  for (const char* name : {"Example.cat", "Example.stm"})
    fs::copy_file(from / name, folder / name, fs::copy_options::overwrite_existing);
  std::ifstream in(from / "example.par", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string par = text.str();
  for (const char* name : {"Example.cat", "Example.stm"}) {
    // Only the first mention of each name is replaced. A parameter file that does not name a file
    // stops the program with an exception.
    const std::size_t at = par.find(name);
    if (at == std::string::npos) throw std::runtime_error("example.par does not name " + std::string(name));
    par.replace(at, std::strlen(name), (folder / name).string());
  }
  const fs::path path = folder / "example.par";
  std::ofstream(path, std::ios::binary) << par;
  return path.string();
}

// A new Job for each call. A nonzero status throws, so measure's handler marks the case failed and
// the function only ever returns 0.
int runOne(const std::string& par) {
  auto fresh = std::make_unique<kova::state::Job>();
  const int status = kova::driver::runJob(*fresh, par);
  if (status != 0) throw std::runtime_error("the job failed: " + par);
  return status;
}

// The other recipe fields keep their defaults.
CatchmentRecipe design(int subAreas, int timeSteps) {
  CatchmentRecipe s;
  s.subAreas = subAreas;
  s.timeSteps = timeSteps;
  return s;
}

CatchmentRecipe designLarge() {
  CatchmentRecipe s = design(200, 1000);
  s.bursts = 2;
  s.pluviographs = 3;
  s.specialStorage = true;
  return s;
}

CatchmentRecipe testMedium() {
  CatchmentRecipe s = design(50, 400);
  s.bursts = 2;
  s.pluviographs = 2;
  s.runType = RunType::test;
  s.gauged = true;
  s.specialStorage = true;
  s.lossModel = 2;
  return s;
}

// A flood wave of `n` ordinates: a smooth rise and a long recession over a base flow.
std::vector<float> floodWave(std::size_t n) {
  // q = 1 + 250 x e^(1-x) with x = i / peakAt. At i = 0 this gives the base flow 1, and at x = 1
  // it gives the peak 251. For 100000 ordinates the peak falls at i = 10000.
  std::vector<float> q(n);
  const double peakAt = 0.1 * static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / peakAt;
    q[i] = static_cast<float>(1.0 + 250.0 * x * std::exp(1.0 - x));
  }
  return q;
}

// The floor under `route`: per ordinate two dependent powers (a storage from a discharge
// and a discharge from a storage), as the one pass of its search computes.
template <typename Real>
double powerFloor(const std::vector<float>& inflow, std::vector<float>& outflow) {
  // c is 3600 * 3 = 10800. Each new q depends on the previous one, so the two powers of one step
  // cannot overlap with the next step's.
  const Real c = 3600 * 3;
  const Real m = Real(0.8);
  const Real invM = 1 / m;
  Real q = inflow[0];
  for (std::size_t i = 0; i < inflow.size(); ++i) {
    const Real s = c * std::pow(q, m) + Real(450) * (static_cast<Real>(inflow[i]) - q);
    // The clamp keeps pow's base non-negative.
    q = std::pow(std::max(s, Real(0)) / c, invM);
    outflow[i] = static_cast<float>(q);
  }
  keep(outflow.data());
  return static_cast<double>(inflow.size());
}

// Runs a program as a whole process, its output thrown away; returns 1 (one process).
double spawn(const std::vector<std::string>& args) {
  // argv points into the strings of args, so args must live until the spawn has been made.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output and error are reopened on /dev/null.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must be a path.
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) throw std::runtime_error("cannot start " + args[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal or a nonzero exit throws, which marks the case failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return 1.0;
}

}  // namespace

// --quick uses 0.02 s batches and 3 rounds. --filter= keeps the text after its 9-character prefix.
// Any other argument prints the usage and returns 2.
int main(int argc, char** argv) {
  kova::bench::Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      settings.batchSeconds = 0.02;
      settings.rounds = 3;
    } else if (arg.rfind("--filter=", 0) == 0) {
      settings.filter = arg.substr(9);
    } else {
      std::fprintf(stderr, "usage: kova_bench [--quick] [--filter=TEXT]\n");
      return 2;
    }
  }

  // Declared before the jobs map, so the scratch folder is removed after everything else.
  Scratch scratch;
  std::map<std::string, GeneratedJob> jobs;
  // Writes each named job on its first request only. Later requests for the same name get the same
  // parameter file.
  auto job = [&](const std::string& name, const CatchmentRecipe& recipe) -> std::string {
    auto found = jobs.find(name);
    if (found == jobs.end())
      found = jobs.emplace(name, kova::bench::writeCatchmentJob(scratch.path() / name, name, recipe)).first;
    return found->second.parameterFile.string();
  };
  // runOne throws on failure, so each call of this Work counts one job.
  auto inProcess = [](const std::string& par) -> kova::bench::Work {
    return [par] { return static_cast<double>(runOne(par) == 0 ? 1 : 0); };
  };

  // Two copies, so the two threads of the threaded case read from separate folders.
  const std::string exampleA = copyExample(scratch.path() / "example_a");
  const std::string exampleB = copyExample(scratch.path() / "example_b");
  constexpr int jobsPerThread = 20;
  auto examples = [](const std::string& par, int n) {
    for (int i = 0; i < n; ++i) runOne(par);
  };

  CatchmentRecipe echo = design(10, 100);
  echo.printOption = 3;
  const std::vector<float> wave = floodWave(100'000);
  // One shared output buffer for every routing and floor Work. The wave is copied into each
  // lambda.
  auto outflow = std::make_shared<std::vector<float>>(wave.size());
  auto routeWith = [wave, outflow](int storageNumber) -> kova::bench::Work {
    return [wave, outflow, storageNumber] {
      // A static in the closure, so all Works from routeWith share one Job. It is built on the
      // first call, which runs inside the measuring child. The 0.25 h step and 900 s agree, since
      // 0.25 * 3600 = 900.
      static auto state = [] {
        auto j = std::make_unique<kova::state::Job>();
        j->kov.timeInc = 0.25F;
        j->kov.timeIncSec = 900.0F;
        return j;
      }();
      kova::engine::RoutePeaks peaks;
      kova::engine::route(*state, wave, *outflow, 3.0F, 0.8F, storageNumber, "bench reach", peaks);
      keep(outflow->data());
      return static_cast<double>(wave.size());
    };
  };

  // Values as the final table prints them: discharges from hundredths to thousands, in
  // the table's F10.3 field.
  auto tableValues = std::make_shared<std::vector<float>>();
  {
    // A fixed seed, so every run formats the same numbers. The exponents range from -2 to 3.7,
    // which gives values from 0.01 to about 5012, and 5011.872 still fits the ten-wide field.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> exponent(-2.0F, 3.7F);
    for (int i = 0; i < 10'000; ++i) tableValues->push_back(std::pow(10.0F, exponent(random)));
  }
  // Takes any callable with the arguments (width, decimals, value, last). The byte total is kept
  // so the formatting cannot be dropped. Each call counts 10000 numbers.
  auto writeTable = [tableValues](auto format) -> kova::bench::Work {
    return [tableValues, format] {
      std::size_t bytes = 0;
      for (float v : *tableValues) bytes += format(10, 3, static_cast<double>(v), 0).size();
      keep(bytes);
      return static_cast<double>(tableValues->size());
    };
  };

  const std::string kovaExe = KOVA_EXE;
  const std::string large = job("design_2000x10000", design(2000, 10'000));
  // Called in the measuring child after the rounds, so it reports the largest spawned process
  // rather than the child itself.
  auto peak = [] { return kova::bench::childrenPeakKb(); };

  std::vector<Case> cases;
  // The returned reference is valid only until the next push_back, so peakOf is set on it at once.
  auto add = [&cases](std::string name, kova::bench::Work work, std::string unit = "jobs",
                      std::string referenceName = {}, kova::bench::Work reference = {}) -> Case& {
    Case c;
    c.name = std::move(name);
    c.work = std::move(work);
    c.rateUnit = std::move(unit);
    c.referenceName = std::move(referenceName);
    c.reference = std::move(reference);
    cases.push_back(std::move(c));
    return cases.back();
  };
  // Times building and freeing one Job. Touching realWork keeps the construction from being
  // removed.
  add("fresh job state",
      [] {
        auto fresh = std::make_unique<kova::state::Job>();
        keep(fresh->work.realWork.data());
        return 1.0;
      },
      "states");
  add("example job, 1 thread", inProcess(exampleA));
  add(
      "example job, 2 threads",
      [=] {
        std::thread other(examples, exampleB, jobsPerThread);
        examples(exampleA, jobsPerThread);
        other.join();
        return 2.0 * jobsPerThread;
      },
      "jobs", "the same on 1 thread",
      [=] {
        examples(exampleA, jobsPerThread);
        return 1.0 * jobsPerThread;
      });
  add("design 10x100", inProcess(job("design_small", design(10, 100))));
  add("design 10x100, full echo", inProcess(job("design_small_echo", echo)));
  add("design 200x1000", inProcess(job("design_large", designLarge())));
  add("test 50x400", inProcess(job("test_medium", testMedium())));
  // Both larger designs are compared with this one. A ratio near 2 means the time grows linearly
  // with the doubled sub-areas or ordinates.
  const std::string base = job("scale_100x2000", design(100, 2000));
  add("design 100x2000", inProcess(base));
  add("design 200x2000", inProcess(job("scale_200x2000", design(200, 2000))), "jobs", "design 100x2000",
      inProcess(base));
  add("design 100x4000", inProcess(job("scale_100x4000", design(100, 4000))), "jobs", "design 100x2000",
      inProcess(base));
  // The same routing case appears twice, once against the float floor and once against the double
  // floor.
  add("route reach 100k", routeWith(1), "ordinates", "floor: 2 dependent powf",
      [wave, outflow] { return powerFloor<float>(wave, *outflow); });
  add("route reach 100k", routeWith(1), "ordinates", "floor: 2 dependent pow",
      [wave, outflow] { return powerFloor<double>(wave, *outflow); });
  add("route special storage 100k", routeWith(kova::engine::specialPowerLaw), "ordinates");
  add("final table F10.3", writeTable([](int w, int d, double v, int s) { return kova::io::formatF(w, d, v, s); }),
      "numbers", "general path",
      writeTable([](int w, int d, double v, int s) { return kova::io::formatFGeneral(w, d, v, s); }));
  constexpr std::size_t ensembleRuns = 50;
  // Fifty separate kova processes per call, each counted as one run, to set against the in-process
  // ensemble of the same size.
  auto asManyProcesses = [=] {
    for (std::size_t i = 0; i < ensembleRuns; ++i) spawn({kovaExe, "-q", exampleA});
    return static_cast<double>(ensembleRuns);
  };
  add("ensemble of the example, 1 thread", kova::bench::ensembleOf(exampleA, 1, ensembleRuns), "runs",
      "as many kova processes", asManyProcesses);
  add("ensemble of the example, 2 threads", kova::bench::ensembleOf(exampleA, 2, ensembleRuns), "runs",
      "as many kova processes", asManyProcesses);
  // /bin/true as the reference gives the bare cost of starting a process.
  add("example job, process", [=] { return spawn({kovaExe, "-q", exampleA}); }, "jobs", "true, process", [] {
    return spawn({"/bin/true"});
  }).peakOf = peak;
  add("design 2000x10000, process", [=] { return spawn({kovaExe, "-q", "--work-arrays", "3", large}); }).peakOf =
      peak;

  // main returns 0 even when some cases printed as failed.
  kova::bench::runCases(cases, settings);
  return 0;
}
