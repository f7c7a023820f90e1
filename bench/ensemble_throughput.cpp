// Ensemble throughput: the example job as an ensemble of runs in one process on 1 and 2
// threads, in runs per second, and the ratio to the same number of separate kova processes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/sets_plan.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t runs = 200;

// The example job copied into a scratch folder (the processes write their files there).
const fs::path& exampleFolder() {
  static const fs::path folder = [] {
    std::random_device device;
    fs::path path = fs::temp_directory_path() / ("kova_bench_ensemble_" + std::to_string(device()));
    fs::create_directories(path);
    for (const char* name : {"example.par", "Example.cat", "Example.stm"})
      fs::copy_file(fs::path(KOVA_SOURCE_DIR) / "examples" / name, path / name, fs::copy_options::overwrite_existing);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(exampleFolder(), ec);
    });
    return path;
  }();
  return folder;
}

// Runs per second of `runs` separate kova processes on the example, measured once.
double processRunsPerSecond() {
  static const double rate = [] {
    const std::string command = "cd '" + exampleFolder().string() + "' && '" KOVA_EXE "' -q example.par >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < runs; ++i)
      if (std::system(command.c_str()) != 0) return 0.0;
    return static_cast<double>(runs) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }();
  return rate;
}

void BM_EnsembleOfTheExample(benchmark::State& state) {
  using namespace kova;
  driver::Parameters base;
  std::vector<std::string> messages;
  const fs::path folder = exampleFolder();
  if (!driver::loadParameters((folder / "example.par").string(), base, messages)) {
    state.SkipWithError("the example's parameter file cannot be read");
    return;
  }
  base.catchmentFile = (folder / base.catchmentFile).string();
  base.stormFile = (folder / base.stormFile).string();
  base.writeFiles = false;
  base.writeLog = false;
  ensemble::CsvTable table;
  table.header = {"kc"};
  for (std::size_t i = 0; i < runs; ++i) {
    table.rows.push_back({std::to_string(1.0 + 0.01 * static_cast<double>(i))});
    table.lines.push_back(static_cast<int>(i) + 2);
  }
  std::string message;
  const auto plan = ensemble::planSets(table, "sets", base, ensemble::probeShape(base), message);
  if (!plan) {
    state.SkipWithError(message.c_str());
    return;
  }
  ensemble::EnsembleOptions options;
  options.threads = static_cast<unsigned>(state.range(0));
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ensemble::runEnsemble(*plan, base, options));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double rate = static_cast<double>(runs * state.iterations()) / seconds;
  state.counters["runs_per_s"] = rate;
  state.counters["processes_runs_per_s"] = processRunsPerSecond();
  state.counters["ratio_to_processes"] = processRunsPerSecond() > 0.0 ? rate / processRunsPerSecond() : 0.0;
}

}  // namespace

BENCHMARK(BM_EnsembleOfTheExample)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
