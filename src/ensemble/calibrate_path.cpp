// Writes the evaluation path row by row, flushed, so that a stopped search leaves its rows.
#include "ensemble/calibrate_path.h"

#include <cstdio>
#include <utility>

#include "driver/parameter_file_writer.h"

namespace kova::ensemble {

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

EvaluationPath::EvaluationPath(std::string file, const std::vector<CalibrationRange>& ranges, Objective objective)
    : file_(std::move(file)) {
  header_ = "evaluation,stage";
  for (const CalibrationRange& range : ranges) header_ += "," + csvField(range.name);
  header_ += std::string(",") + scoreName(objective) + ",status,message\n";
}

bool EvaluationPath::open() {
  out_.open(file_, std::ios::binary | std::ios::trunc);
  out_ << header_ << std::flush;
  return static_cast<bool>(out_);
}

void EvaluationPath::add(const std::string& stage, const std::vector<double>& values,
                         const std::optional<double>& score, const std::string& problem) {
  std::string row = std::to_string(++rows_) + "," + stage;
  for (double v : values) row += "," + driver::shortestText(static_cast<float>(v));
  char number[32] = "";
  if (score) std::snprintf(number, sizeof number, "%.9g", *score);
  row += std::string(",") + number + (score ? ",ok," : ",failed,") + csvField(problem) + "\n";
  out_ << row << std::flush;
}

}  // namespace kova::ensemble
