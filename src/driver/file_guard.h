// The check made before a job writes a file: a file the job writes (log or output) must not
// be one of the files it reads, whatever names, links or relative paths lead to them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/job.h"

namespace kova::driver {

// The files the parameter file names, the parameter file itself included (as far as they
// are known: a parameter file that failed part-way names fewer).
std::vector<std::string> jobInputFiles(const state::Job& job);

// The first of `inputs` that is the same file as `written`; none when `written` does not
// exist yet or is none of them.
std::optional<std::string> inputWrittenOver(const std::string& written, const std::vector<std::string>& inputs);

}  // namespace kova::driver
