// The calibration from its parameter file to its fitted job.
#include "ensemble/calibrate.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "driver/output_files.h"
#include "driver/parameter_file.h"
#include "driver/parameter_file_writer.h"
#include "driver/results.h"
#include "ensemble/calibrate_objective.h"
#include "ensemble/calibrate_path.h"
#include "ensemble/calibrate_search.h"
#include "ensemble/calibrate_values.h"
#include "io/file_access.h"

namespace kova::ensemble {

namespace {

// The job's input files, which no file of the calibration may replace.
std::vector<std::string> inputFiles(const std::string& parameterFile, const driver::Parameters& p) {
  std::vector<std::string> files = {parameterFile, p.catchmentFile, p.stormFile};
  for (const auto* side : {&p.gateOpsFile, &p.snowmeltFile, &p.overrideFile})
    if (*side) files.push_back(**side);
  return files;
}

// The checks made before any run; false after reporting the first fault.
bool checkBeforeRunning(const std::string& parameterFile, const driver::Parameters& p,
                        const CalibrationSettings& settings, std::ostream& err) {
  if (settings.ranges.empty()) {
    err << " Nothing to calibrate: give one or more --vary NAME=LOW:HIGH\n";
    return false;
  }
  for (std::size_t i = 0; i < settings.ranges.size(); ++i) {
    const std::string& name = settings.ranges[i].name;
    if (const auto why = rangeFault(p, settings.ranges[i])) {
      err << ' ' << *why << '\n';
      return false;
    }
    for (std::size_t j = 0; j < i; ++j)
      if (settings.ranges[j].name == name) {
        err << " Name varied twice: " << name << '\n';
        return false;
      }
  }
  const std::vector<std::string> inputs = inputFiles(parameterFile, p);
  for (const std::string* written : {&settings.pathFile, &settings.fittedFile}) {
    if (const auto input = io::sameFileAmong(*written, inputs)) {
      err << " Calibration file would overwrite input file: " << *input << '\n';
      return false;
    }
    // A pipe or a device would block the write or swallow it.
    std::error_code error;
    const auto status = std::filesystem::status(*written, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      err << " Calibration file is not a regular file: " << *written << '\n';
      return false;
    }
  }
  // The fitted parameter file is written after the search: its folder must be there before.
  const std::string folder = driver::parameterFolder(settings.fittedFile);
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder)) {
    err << " Folder of the fitted parameter file not found: " << settings.fittedFile << '\n';
    return false;
  }
  if (settings.pathFile == settings.fittedFile) {
    err << " Evaluation path and fitted parameter file are the same file: " << settings.pathFile << '\n';
    return false;
  }
  return true;
}

// What one evaluation gave: the score and the loss searched, or why there are none.
struct Evaluation {
  std::optional<double> score;
  std::optional<double> loss;
  std::string problem;
};

driver::Parameters withValues(driver::Parameters p, const CalibrationSettings& settings,
                              const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) setValue(p, settings.ranges[i].name, values[i]);
  return p;
}

// The values as the job takes them: single precision.
std::vector<double> asTaken(std::vector<double> values) {
  for (double& v : values) v = static_cast<float>(v);
  return values;
}

std::string formatted(double value, const char* format = "%.6g") {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string statistic(const std::optional<double>& value, const char* format) {
  return value ? formatted(*value, format) : std::string("undefined");
}

// A site's title with each run of blanks made one ("Gauging station at: Gully Road gauge").
std::string oneSpaced(const std::string& title) {
  std::string text;
  for (char c : title)
    if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
  return text;
}

// The best values and each gauge's statistics, as a table on the screen.
void reportFit(std::ostream& out, const CalibrationSettings& settings, const std::vector<double>& best,
               const RunFit& fit) {
  out << "Best values:\n";
  for (std::size_t i = 0; i < best.size(); ++i)
    out << "  " << settings.ranges[i].name << " = " << driver::shortestText(static_cast<float>(best[i])) << '\n';
  if (fit.score)
    out << "Objective: " << scoreName(settings.objective) << ' ' << formatted(*fit.score, "%.6f") << ", the mean over "
        << fit.gauges.size() << " gauge" << (fit.gauges.size() == 1 ? "" : "s") << '\n';
  out << "Gauge statistics:\n";
  char line[256];
  std::snprintf(line, sizeof line, "  %8s %8s %8s %10s %10s %9s  %s\n", "NSE", "KGE", "Bias %", "Peak err %",
                "Peak dt h", "Volume %", "Gauge");
  out << line;
  for (const GaugeFit& g : fit.gauges) {
    const report::FitStatistics& s = g.statistics;
    std::snprintf(line, sizeof line, "  %8s %8s %8s %10s %10s %9s  %s\n", statistic(s.nse, "%.4f").c_str(),
                  statistic(s.kge, "%.4f").c_str(), statistic(s.percentBias, "%.2f").c_str(),
                  statistic(s.peakErrorPercent, "%.2f").c_str(), statistic(s.peakTimingError, "%.2f").c_str(),
                  statistic(s.volumeErrorPercent, "%.2f").c_str(), oneSpaced(g.site).c_str());
    out << line;
  }
}

}  // namespace

int calibrate(const std::string& parameterFile, const CalibrationSettings& settings, std::ostream& out,
              std::ostream& err) {
  driver::Parameters job;
  std::vector<std::string> messages;
  if (!driver::loadParameters(parameterFile, job, messages)) {
    for (const std::string& m : messages) err << m << '\n';
    return 1;
  }
  if (!checkBeforeRunning(parameterFile, job, settings, err)) return 1;

  // Every evaluation runs as the fitted job without writing a file, its log kept in memory.
  driver::Parameters base = job;
  base.parameterFile = settings.fittedFile;
  base.writeFiles = false;
  base.writeLog = false;

  EvaluationPath path(settings.pathFile, settings.ranges, settings.objective);
  if (!path.open()) {
    err << " Cannot create the evaluation path file: " << settings.pathFile << '\n';
    return 1;
  }
  // One run of the job at the values (as it takes them, in single precision), its row in
  // the path, and the best values met so far.
  std::vector<double> best;
  std::optional<double> bestLoss;
  double bestScore = 0.0;
  auto evaluate = [&](const std::vector<double>& values, const std::string& stage) -> Evaluation {
    const std::vector<double> taken = asTaken(values);
    const driver::Results results = driver::run(withValues(base, settings, taken));
    Evaluation e;
    if (results.status != 0) {
      e.problem = "the job failed: " + (results.failure.empty() ? std::string("see its log") : results.failure.front());
    } else {
      const RunFit fit = runFit(results, settings.objective);
      e.score = fit.score;
      e.problem = fit.problem;
      if (fit.score) e.loss = lossOf(settings.objective, *fit.score);
    }
    path.add(stage, taken, e.score, e.problem);
    if (e.loss && (!bestLoss || *e.loss < *bestLoss)) {
      bestLoss = e.loss;
      bestScore = *e.score;
      best = taken;
    }
    return e;
  };

  // The start first (the job's own values, each taken into its range): a job that fails
  // there, or has no gauge to fit, is not searched.
  std::vector<double> start;
  for (const CalibrationRange& range : settings.ranges) start.push_back(fromUnit(range, toUnit(range, currentValue(job, range.name))));
  if (const Evaluation first = evaluate(start, "start"); !first.loss) {
    err << " Nothing to fit at the starting values: " << first.problem << '\n';
    return 1;
  }
  const SearchOptions options{settings.method, settings.maxEvaluations - 1, settings.tolerance};
  const SearchResult found = search(settings.ranges, start, options,
                                    [&](const std::vector<double>& v, const std::string& stage) { return evaluate(v, stage).loss; });

  const std::string evaluations = std::to_string(found.evaluations + 1) + " evaluations by " +
                                  methodName(settings.method) + " (" + found.stopReason + ")";
  out << "Calibration of " << parameterFile << ": " << evaluations << '\n';
  std::ofstream file(settings.fittedFile, std::ios::binary);
  file << driver::parameterFileText(withValues(job, settings, best),
                                    {"Fitted by kova calibrate from " + parameterFile + ": " + evaluations,
                                     std::string("best ") + scoreName(settings.objective) + " " +
                                         formatted(bestScore, "%.9g") + " (the mean over the gauges)"});
  file.close();
  if (!file) {
    err << " Cannot write the fitted parameter file: " << settings.fittedFile << '\n';
    return 1;
  }

  // The fitted job as the program runs it: its output file, and its log beside it.
  driver::Parameters rerun;
  if (!driver::loadParameters(settings.fittedFile, rerun, messages)) {
    for (const std::string& m : messages) err << m << '\n';
    return 1;
  }
  const driver::Results results = driver::run(rerun);
  if (results.status != 0) {
    err << " The fitted job failed: " << (results.failure.empty() ? std::string() : results.failure.front()) << '\n';
    return 1;
  }
  reportFit(out, settings, best, runFit(results, settings.objective));
  out << "Files: " << settings.pathFile << " (every evaluation), " << settings.fittedFile << " (the fitted job), "
      << driver::outputFileName(rerun.catchmentFile, rerun.stormFile, driver::parameterFolder(settings.fittedFile))
      << " (its output)\n";
  return 0;
}

}  // namespace kova::ensemble
