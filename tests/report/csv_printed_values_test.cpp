// Every whole job of the fixtures and the examples run with --csv: the CSV values equal the
// values the output file prints, to the precision it prints them with, and the plain
// call's files stay byte-identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

struct Job {
  std::string folder;  // under the source tree
  std::string par;
};

const Job jobs[] = {
    {"tests/jobs/dam_design", "job.par"},   {"tests/jobs/gated_dam", "job.par"},
    {"tests/jobs/linear_design", "job.par"}, {"tests/jobs/runoff_coefficient", "job.par"},
    {"tests/jobs/snowmelt", "job.par"},      {"examples", "example.par"},
    {"examples/gated", "gated.par"},         {"examples/snowmelt", "alpine.par"},
};

std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : readLines(path)) rows.push_back(splitCsv(line));
  return rows;
}

// A printed value and the precision it carries: its last decimal, or for the exponent form
// (1P E9.2) its third significant digit.
struct Printed {
  double value = 0.0;
  double halfUnit = 0.0;
};

Printed printed(const std::string& token) {
  Printed p{std::strtod(token.c_str(), nullptr), 0.0};
  const auto e = token.find_first_of("Ee");
  const auto dot = token.find('.');
  const std::size_t digitsEnd = e == std::string::npos ? token.size() : e;
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(digitsEnd - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(token.c_str() + e + 1);
  p.halfUnit = 0.5 * std::pow(10.0, exponent - decimals);
  return p;
}

// The written value reads within half a unit of the printed one's last digit (and a hair
// for the single-precision value the engine formatted).
void expectPrintedAs(const std::string& csv, const std::string& token, const std::string& where) {
  const Printed p = printed(token);
  const double v = std::strtod(csv.c_str(), nullptr);
  EXPECT_LE(std::fabs(v - p.value), p.halfUnit * (1.0 + 1e-6) + 1e-7 * std::fabs(v))
      << where << ": CSV " << csv << ", printed " << token;
}

// The final hydrograph table: column k (from 0) of every row, as printed.
std::vector<std::vector<std::string>> tableColumns(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> columns;
  std::vector<int> header;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Inc") {
      header.clear();
      std::string name;
      fields >> name;  // Time
      while (fields >> name) header.push_back(std::atoi(name.c_str() + 3) - 1);
      continue;
    }
    if (header.empty() || first.empty() || first.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string time, value;
    fields >> time;
    for (int k : header) {
      if (!(fields >> value)) break;
      if (columns.size() <= static_cast<std::size_t>(k)) columns.resize(static_cast<std::size_t>(k) + 1);
      columns[static_cast<std::size_t>(k)].push_back(value);
    }
  }
  return columns;
}

// The first value on each statistics line that starts with `label`, in the file's order.
std::vector<std::string> firstValues(const std::vector<std::string>& lines, const std::string& label) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    if (line.rfind(label, 0) != 0) continue;
    std::istringstream rest(line.substr(label.size()));
    std::string value;
    rest >> value;
    values.push_back(value);
  }
  return values;
}

// The hyetograph prints: for every "Rainfall" and "Rainfall-excess" table, per burst, the
// sub-area columns (by letter) of every increment row, keyed by the increment as printed.
struct PrintedDepth {
  bool excess = false;
  int burst = 0;
  char subArea = 'A';
  int increment = 0;  // from the initial time, as the print's first column
  std::string value;
};

std::vector<PrintedDepth> hyetographDepths(const std::vector<std::string>& lines) {
  std::vector<PrintedDepth> depths;
  bool excess = false;
  int burst = 0;
  std::vector<char> letters;
  for (const std::string& line : lines) {
    if (line.rfind(" Rainfall, mm,", 0) == 0 || line.rfind(" Rainfall-excess, mm,", 0) == 0) {
      excess = line.rfind(" Rainfall-excess", 0) == 0;
      const auto named = line.rfind("burst");  // a job of one burst names none
      burst = named == std::string::npos ? 1 : std::atoi(line.c_str() + named + 5);
      letters.clear();
      continue;
    }
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Incs") {
      std::string token;
      letters.clear();
      while (fields >> token)
        if (token.size() == 1 && std::isupper(static_cast<unsigned char>(token[0]))) letters.push_back(token[0]);
      continue;
    }
    if (first == "Tot.") letters.clear();  // the table ends with its totals
    if (letters.empty() || first.empty() || first.find_first_not_of("0123456789") != std::string::npos) continue;
    std::vector<std::string> values;
    for (std::string v; fields >> v;) values.push_back(v);
    if (values.size() < letters.size()) continue;
    for (std::size_t i = 0; i < letters.size(); ++i)
      depths.push_back({excess, burst, letters[i], std::atoi(first.c_str()), values[values.size() - letters.size() + i]});
  }
  return depths;
}

class CsvAgainstOutputFile : public ::testing::TestWithParam<Job> {};

TEST_P(CsvAgainstOutputFile, EveryValueAsPrinted) {
  const Job& job = GetParam();
  ScratchDir plain, withCsv;
  for (const auto& e : fs::directory_iterator(fs::path(testDataDir()) / ".." / job.folder)) {
    if (!e.is_regular_file()) continue;
    fs::copy_file(e.path(), plain.path() / e.path().filename());
    fs::copy_file(e.path(), withCsv.path() / e.path().filename());
  }
  ASSERT_EQ(runKova({job.par}, plain.path()).status, 0);
  const RunResult run = runKova({"--csv", job.par}, withCsv.path());
  ASSERT_EQ(run.status, 0) << run.stdErr;

  // The plain call's files, byte for byte (the banner's date line aside).
  std::string out;
  for (const auto& e : fs::directory_iterator(plain.path())) {
    const fs::path name = e.path().filename();
    const std::string a = readFile(e.path().string()), b = readFile((withCsv.path() / name).string());
    if (name.extension() == ".out") {
      out = (withCsv.path() / name).string();
      const std::vector<std::string> x = readLines(e.path().string()), y = readLines(out);
      ASSERT_EQ(x.size(), y.size()) << name;
      int differing = 0;
      for (std::size_t i = 0; i < x.size(); ++i) differing += x[i] != y[i] ? 1 : 0;
      EXPECT_LE(differing, 1) << name << ": only the banner's date line may differ";
    } else {
      EXPECT_EQ(a, b) << name;
    }
  }
  ASSERT_FALSE(out.empty());
  const std::string stem = out.substr(0, out.size() - 4);
  const std::vector<std::string> lines = readLines(out);

  const auto hydrographs = readCsv(stem + "_hydrographs.csv");
  const auto columns = tableColumns(lines);
  ASSERT_FALSE(hydrographs.empty());
  ASSERT_EQ(hydrographs.front().size(), columns.size() + 1) << "a CSV column per column of the final table";
  for (std::size_t k = 0; k < columns.size(); ++k) {
    for (std::size_t t = 0; t < columns[k].size(); ++t) {
      ASSERT_LT(t + 1, hydrographs.size());
      expectPrintedAs(hydrographs[t + 1][k + 1], columns[k][t], hydrographs.front()[k + 1] + " row " + std::to_string(t));
    }
  }

  const auto sites = readCsv(stem + "_sites.csv");
  const std::vector<std::pair<std::string, std::string>> statistics = {
      {" Peak discharge,m\xB3/s ", "peak (m3/s)"},
      {" Time to peak,h", "time to peak (h)"},
      {" Volume,m\xB3 ", "volume (m3)"},
  };
  for (const auto& [label, column] : statistics) {
    const std::vector<std::string> values = firstValues(lines, label);
    const auto& header = sites.front();
    const auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), column) - header.begin());
    ASSERT_LT(at, header.size()) << column;
    ASSERT_EQ(values.size() + 1, sites.size()) << column << ": a printed line per site";
    for (std::size_t i = 0; i < values.size(); ++i) expectPrintedAs(sites[i + 1][at], values[i], column + " of " + sites[i + 1][0]);
  }
  // The rainfall and excess of every sub-area as the hyetographs print them (print options
  // 2 and 3): the CSV row of the burst, sub-area and increment ending one increment later.
  const auto rainfall = readCsv(stem + "_rainfall.csv");
  ASSERT_FALSE(rainfall.empty());
  std::map<std::tuple<int, char, int>, const std::vector<std::string>*> rows;
  const double dt = std::strtod(hydrographs[2][0].c_str(), nullptr);
  for (std::size_t i = 1; i < rainfall.size(); ++i) {
    const auto& r = rainfall[i];
    const int endIncrement = static_cast<int>(std::lround(std::strtod(r[5].c_str(), nullptr) / dt));
    rows[{std::atoi(r[0].c_str()), r[1][0], endIncrement - 1}] = &r;
  }
  const std::vector<PrintedDepth> depths = hyetographDepths(lines);
  // (A catchment of one sub-area prints only the catchment's column.)
  const bool printsHyetographs = readFile(out).find(" Incs    ment          A") != std::string::npos;
  EXPECT_TRUE(!printsHyetographs || !depths.empty()) << "the hyetograph prints were not read";
  for (const PrintedDepth& d : depths) {
    const auto it = rows.find({d.burst, d.subArea, d.increment});
    ASSERT_NE(it, rows.end()) << "burst " << d.burst << " sub-area " << d.subArea << " increment " << d.increment;
    expectPrintedAs((*it->second)[d.excess ? 7 : 6], d.value,
                    std::string(d.excess ? "excess" : "rainfall") + " of " + d.subArea + " in burst " +
                        std::to_string(d.burst) + " at " + std::to_string(d.increment));
  }
}

INSTANTIATE_TEST_SUITE_P(WholeJobs, CsvAgainstOutputFile, ::testing::ValuesIn(jobs),
                         [](const ::testing::TestParamInfo<Job>& info) {
                           std::string name = info.param.folder + "_" + info.param.par;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kova::test
