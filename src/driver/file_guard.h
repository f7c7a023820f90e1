// The files a job reads, which no file it writes (log, output, diagnostic files) may be,
// whatever names, links or relative paths lead to them.
#pragma once

#include <string>
#include <vector>

#include "state/job.h"

namespace kova::driver {

// The files the parameter file names, the parameter file itself included (as far as they
// are known: a parameter file that failed part-way names fewer).
std::vector<std::string> jobInputFiles(const state::Job& job);

}  // namespace kova::driver
