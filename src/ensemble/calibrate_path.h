// The path of a calibration's search: a CSV file with one row per evaluation, written as the
// search goes (number, stage, the values, the score, ok or failed with the reason).
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ensemble/calibrate_settings.h"

namespace kova::ensemble {

class EvaluationPath {
 public:
  EvaluationPath(std::string file, const std::vector<CalibrationRange>& ranges, Objective objective);
  // Creates the file and writes its header; false when it cannot be created.
  bool open();
  // The next evaluation's row: its score, or none with the reason in `problem`.
  void add(const std::string& stage, const std::vector<double>& values, const std::optional<double>& score,
           const std::string& problem);

 private:
  std::string file_;
  std::string header_;
  std::ofstream out_;
  int rows_ = 0;
};

}  // namespace kova::ensemble
