// The named changes of a job's parameters: a column of a sets file or a varied parameter
// names what it changes (kc, m, kc.<area>, m.<area>, il.<burst>.<area>,
// loss.<burst>.<area>, storm, level.<storage name>); its values are applied to a copy of
// the job's Parameters, one run at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/parameters.h"

namespace kova::ensemble {

enum class ChangeKind { kc, m, initialLoss, lossRate, storm, level };

struct ParameterChange {
  std::string name;  // as written, trimmed
  ChangeKind kind = ChangeKind::kc;
  int burst = 0;     // from 1 (loss changes)
  int area = 0;      // from 1; 0: every area (kc, m)
  std::string storage;  // level changes
};

// What the names are checked against: the job's parameter layout and the special storages
// its catchment file names.
struct JobShape {
  bool singleParamSet = true;
  int nIsaParams = 0;
  int nBurstParams = 0;
  std::vector<std::string> storages;
  std::string failure;  // why the job's own run failed, when it did
};

// The shape of a job: its parameters, and the storage names a run of it reported
// (driver::Results::storageNames).
JobShape shapeOf(const driver::Parameters& parameters, std::vector<std::string> storageNames);

// The shape of a job from a run of it: nothing written, the log kept in memory.
JobShape probeShape(const driver::Parameters& parameters);

// True when a name starts as a parameter's does (kc, m, il, loss, storm, level, alone or
// followed by "."): it then must name one the job has.
bool namesParameter(std::string_view name);

// Parses a name against a job; nothing when it names nothing the job has, with the reason
// (naming the name) in `message`.
std::optional<ParameterChange> parseChange(std::string_view name, const JobShape& shape, std::string& message);

// True for the changes that take a number (all but storm).
bool isNumeric(const ParameterChange& change);

// A number as a sets file or a sample writes it; nothing when the whole text is not one.
std::optional<float> parseNumber(std::string_view text);

// Applies a value to parameters; false, with the reason in `message`, when the value does
// not parse or cannot be taken (a negative kc, an empty storm path, ...).
bool applyChange(driver::Parameters& parameters, const ParameterChange& change, std::string_view value,
                 std::string& message);

}  // namespace kova::ensemble
