// Python bindings of the engine: a job's parameters as an object, a run that releases the
// interpreter while it works, and its results as plain values (the package's Python part
// turns them into pandas frames).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "driver/parameters.h"
#include "driver/results.h"
#include "ensemble/csv.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/parameter_changes.h"
#include "ensemble/sets_plan.h"
#include "driver/job_driver.h"
#include "report/csv_files.h"
#include "report/job_reports.h"
#include "state/limits.h"

namespace py = pybind11;

namespace kova::python {

namespace {

using driver::Parameters;

// With no base object given, pybind11 copies the floats, so the array does not refer to the
// vector.
py::array_t<float> toArray(const std::vector<float>& values) {
  return py::array_t<float>(static_cast<py::ssize_t>(values.size()), values.data());
}

// A per-area row as a list as long as the areas the parameters name (at least one).
template <std::size_t N>
std::vector<float> rowOf(const std::array<float, N>& row, int used) {
  // The count is clamped to 1..N. A used count of 0 still gives one value, and any count above N
  // gives N values.
  const auto n = static_cast<std::size_t>(std::clamp(used, 1, static_cast<int>(N)));
  return {row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n)};
}

// More than N values raises ValueError. Fewer values overwrite only the leading entries and leave
// the rest as they were. The area count is not changed, so the getter's length still follows it.
template <std::size_t N>
void setRow(std::array<float, N>& row, const std::vector<float>& values, const char* what) {
  if (values.size() > N) throw py::value_error(std::string(what) + ": more than " + std::to_string(N) + " values");
  std::copy(values.begin(), values.end(), row.begin());
}

using LossTable = std::array<std::array<float, state::NISAMAX>, state::maxLossBursts>;

// The burst count is clamped to 0..maxLossBursts, and each row goes through rowOf. A count of 0
// gives an empty list.
std::vector<std::vector<float>> tableOf(const LossTable& t, int bursts, int areas) {
  std::vector<std::vector<float>> rows;
  for (int b = 0; b < std::clamp(bursts, 0, state::maxLossBursts); ++b)
    rows.push_back(rowOf(t[static_cast<std::size_t>(b)], areas));
  return rows;
}

// Rows past the ones given keep their old values. Each given row goes through setRow's size check.
void setTable(LossTable& t, const std::vector<std::vector<float>>& rows, const char* what) {
  if (rows.size() > t.size())
    throw py::value_error(std::string(what) + ": more than " + std::to_string(t.size()) + " bursts");
  for (std::size_t b = 0; b < rows.size(); ++b) setRow(t[b], rows[b], what);
}

// Joins the loader's messages with newlines. When there are none, it uses a generic text with the
// path. pybind11 turns the runtime_error into a Python RuntimeError.
Parameters readParameters(const std::string& path) {
  Parameters p;
  std::vector<std::string> messages;
  if (!driver::loadParameters(path, p, messages)) {
    std::string text;
    for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
    throw std::runtime_error(text.empty() ? "Error opening/reading parameter file: " + path : text);
  }
  return p;
}

// A file's text as Python bytes (the files are Latin-1 text; a str would re-encode them).
py::object textBytes(const std::optional<std::string>& text) {
  return text ? py::object(py::bytes(*text)) : py::object(py::none());
}

// The fields a pickled Parameters carries, in order.
py::tuple stateOf(const Parameters& p) {
  return py::make_tuple(p.parameterFile, p.catchmentFile, p.stormFile, textBytes(p.catchmentText),
                        textBytes(p.stormText),
                        p.singleParamSet, p.printOption, p.lossModelOption, p.nIsaParams, p.kc, p.m,
                        p.nBurstParams, p.initialLoss, p.lossRate, p.gateOpsFile, p.snowmeltFile, p.overrideFile,
                        p.writeFiles, p.diagnosticFolder, p.writeLog, p.workArrayScale);
}

// Rejects any other length. A cast raises if an item has the wrong type, so no half-filled
// Parameters is returned.
Parameters fromState(const py::tuple& t) {
  if (t.size() != 21) throw std::runtime_error("Parameters: unexpected pickled state");
  Parameters p;
  p.parameterFile = t[0].cast<std::string>();
  p.catchmentFile = t[1].cast<std::string>();
  p.stormFile = t[2].cast<std::string>();
  p.catchmentText = t[3].cast<std::optional<std::string>>();
  p.stormText = t[4].cast<std::optional<std::string>>();
  p.singleParamSet = t[5].cast<bool>();
  p.printOption = t[6].cast<int>();
  p.lossModelOption = t[7].cast<int>();
  p.nIsaParams = t[8].cast<int>();
  p.kc = t[9].cast<decltype(p.kc)>();
  p.m = t[10].cast<decltype(p.m)>();
  p.nBurstParams = t[11].cast<int>();
  p.initialLoss = t[12].cast<LossTable>();
  p.lossRate = t[13].cast<LossTable>();
  p.gateOpsFile = t[14].cast<std::optional<std::string>>();
  p.snowmeltFile = t[15].cast<std::optional<std::string>>();
  p.overrideFile = t[16].cast<std::optional<std::string>>();
  p.writeFiles = t[17].cast<bool>();
  p.diagnosticFolder = t[18].cast<std::string>();
  p.writeLog = t[19].cast<bool>();
  p.workArrayScale = t[20].cast<int>();
  return p;
}

// The plain fields are bound directly. The kc, m and loss tables use properties, so their lists
// follow the area and burst counts. Setting a list never changes those counts. copy makes a new
// C++ Parameters, and pickling goes through stateOf and fromState.
void bindParameters(py::module_& m) {
  py::class_<Parameters>(m, "Parameters")
      .def(py::init<>())
      .def_static("read", &readParameters, py::arg("path"), "Reads a parameter file; nothing is written.")
      .def_readwrite("parameter_file", &Parameters::parameterFile)
      .def_readwrite("catchment_file", &Parameters::catchmentFile)
      .def_readwrite("storm_file", &Parameters::stormFile)
      .def_property(
          "catchment_text", [](const Parameters& p) { return textBytes(p.catchmentText); },
          [](Parameters& p, std::optional<std::string> text) { p.catchmentText = std::move(text); })
      .def_property(
          "storm_text", [](const Parameters& p) { return textBytes(p.stormText); },
          [](Parameters& p, std::optional<std::string> text) { p.stormText = std::move(text); })
      .def_readwrite("single_param_set", &Parameters::singleParamSet)
      .def_readwrite("print_option", &Parameters::printOption)
      .def_readwrite("loss_model", &Parameters::lossModelOption)
      .def_readwrite("n_isa_params", &Parameters::nIsaParams)
      .def_readwrite("n_burst_params", &Parameters::nBurstParams)
      .def_property(
          "kc", [](const Parameters& p) { return rowOf(p.kc, p.nIsaParams); },
          [](Parameters& p, const std::vector<float>& v) { setRow(p.kc, v, "kc"); })
      .def_property(
          "m", [](const Parameters& p) { return rowOf(p.m, p.nIsaParams); },
          [](Parameters& p, const std::vector<float>& v) { setRow(p.m, v, "m"); })
      .def_property(
          "initial_loss", [](const Parameters& p) { return tableOf(p.initialLoss, p.nBurstParams, p.nIsaParams); },
          [](Parameters& p, const std::vector<std::vector<float>>& v) { setTable(p.initialLoss, v, "initial_loss"); })
      .def_property(
          "loss_rate", [](const Parameters& p) { return tableOf(p.lossRate, p.nBurstParams, p.nIsaParams); },
          [](Parameters& p, const std::vector<std::vector<float>>& v) { setTable(p.lossRate, v, "loss_rate"); })
      .def_readwrite("gateops_file", &Parameters::gateOpsFile)
      .def_readwrite("snowmelt_file", &Parameters::snowmeltFile)
      .def_readwrite("override_file", &Parameters::overrideFile)
      .def_readwrite("write_files", &Parameters::writeFiles)
      .def_readwrite("diagnostic_folder", &Parameters::diagnosticFolder)
      .def_readwrite("write_log", &Parameters::writeLog)
      .def_readwrite("work_array_scale", &Parameters::workArrayScale)
      .def("copy", [](const Parameters& p) { return Parameters(p); })
      .def(py::pickle(&stateOf, &fromState));
}

// Read-only bindings. hydrograph1 and hydrograph2 return a new NumPy copy on each access.
void bindResults(py::module_& m) {
  py::class_<state::HydStats>(m, "HydrographStatistics")
      .def_readonly("peak", &state::HydStats::peak)
      .def_readonly("time_to_peak", &state::HydStats::timeToPeak)
      .def_readonly("volume", &state::HydStats::volume)
      .def_readonly("time_to_centroid", &state::HydStats::timeToCentroid)
      .def_readonly("lag", &state::HydStats::lag)
      .def_readonly("lag_to_peak", &state::HydStats::lagToPeak);
  py::class_<driver::SiteResult>(m, "SiteResult")
      .def_readonly("title", &driver::SiteResult::title)
      .def_readonly("label1", &driver::SiteResult::label1)
      .def_readonly("label2", &driver::SiteResult::label2)
      .def_property_readonly("hydrograph1", [](const driver::SiteResult& s) { return toArray(s.hydrograph1); })
      .def_property_readonly("hydrograph2", [](const driver::SiteResult& s) { return toArray(s.hydrograph2); })
      .def_readonly("stats1", &driver::SiteResult::stats1)
      .def_readonly("stats2", &driver::SiteResult::stats2);
  py::class_<driver::StorageResult>(m, "StorageResult")
      .def_readonly("name", &driver::StorageResult::name)
      .def_readonly("peak_outflow", &driver::StorageResult::peakOutflow)
      .def_readonly("peak_storage", &driver::StorageResult::peakStorage)
      .def_readonly("peak_elevation", &driver::StorageResult::peakElevation);
  // With pybind11/stl.h, sites and storages become new Python lists on each access.
  py::class_<driver::Results>(m, "RawResults")
      .def_readonly("status", &driver::Results::status)
      .def_readonly("failure", &driver::Results::failure)
      .def_readonly("log", &driver::Results::log)
      .def_readonly("time_increment", &driver::Results::timeIncrement)
      .def_readonly("sites", &driver::Results::sites)
      .def_readonly("initial_loss", &driver::Results::initialLoss)
      .def_readonly("loss_rate", &driver::Results::lossRate)
      .def_readonly("storages", &driver::Results::storages);
}

// One job on a job state of its own, kept with what the results files need.
driver::Results runJob(const Parameters& p) {
  // Each call builds its own job state, so runs from several Python threads never share one.
  // Results are collected whatever the status, so a failed run still returns its status and
  // failure text.
  auto job = std::make_unique<state::Job>();
  report::prepareJob(*job);
  const int status = driver::runJob(*job, p);
  return driver::collectResults(*job, status);
}

// An ensemble of the job over the sets (a CSV text with the sets file's columns): the
// results file's text, exactly as `kova ensemble` writes it; only the sets of one shard when
// asked (the others are left out, as a shard's file leaves them out).
std::string ensembleText(const Parameters& parameters, const std::string& setsText, unsigned threads,
                         std::size_t shardIndex, std::size_t shardCount) {
  // Order: parse the CSV (an error comes back as "sets: ..."), build the base, plan the sets, then
  // check the shard. So a bad sets text is reported before a bad shard. For example, index 1 of 3
  // runs only that shard's sets.
  std::string message;
  const std::optional<ensemble::CsvTable> table = ensemble::parseCsv(setsText, message);
  if (!table) throw std::runtime_error("sets: " + message);
  const Parameters base = ensemble::ensembleBase(parameters);
  const std::optional<ensemble::SetsPlan> plan =
      ensemble::planSets(*table, "sets", base, ensemble::probeShape(base), message);
  if (!plan) throw std::runtime_error(message);
  if (shardCount < 1 || shardIndex >= shardCount) throw std::runtime_error("shard: give 0 <= index < count");
  ensemble::EnsembleOptions options;
  // A thread count of 0 becomes 1.
  options.threads = std::max(threads, 1U);
  options.shard = {shardIndex, shardCount};
  return ensemble::resultsText(*plan, ensemble::runEnsemble(*plan, base, options));
}

}  // namespace

}  // namespace kova::python

PYBIND11_MODULE(_kova, m) {
  using namespace kova;
  m.doc() = "The kova engine: catchment rainfall-runoff routing for flood hydrology.";
  python::bindParameters(m);
  python::bindResults(m);
  // The call guard releases the GIL for the whole C++ call, after the arguments have been
  // converted.
  m.def("run", &python::runJob, py::arg("parameters"), py::call_guard<py::gil_scoped_release>(),
        "Runs one job on a job state of its own; the interpreter is released while it runs.");
  // The CSV functions are bound without a call guard, so they keep the GIL while they run.
  m.def("hydrographs_csv", &report::hydrographsCsv, "The text of the hydrographs CSV file kova --csv writes.");
  m.def("sites_csv", &report::sitesCsv, "The text of the sites CSV file kova --csv writes.");
  m.def("rainfall_csv", &report::rainfallCsv, "The text of the rainfall CSV file kova --csv writes.");
  m.def("ensemble_text", &python::ensembleText, py::arg("parameters"), py::arg("sets"), py::arg("threads"),
        py::arg("shard_index") = 0, py::arg("shard_count") = 1, py::call_guard<py::gil_scoped_release>(),
        "Runs the job once per set; the results file's text, as kova ensemble writes it.");
}
