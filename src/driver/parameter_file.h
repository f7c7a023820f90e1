// The parameter file: input defaults, the positional reader, and the log file it opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/parameters.h"
#include "state/job.h"

namespace kova::driver {

// Resets every input parameter to its default.
void initinputpar(state::Job& job);
// Resets the input defaults, design settings included.
void initdefpars(state::Job& job);

// Reads the parameter file named by genpar.paramFile into p and the job, and opens the log
// file beside it. Returns 0 on success (parameter file closed, log open) and 1 on any
// failure, with the reason in the log.
int readpar(state::Job& job, Parameters& p);
int readpar(state::Job& job);

// The parameters into the job's run-wide settings, where the stages read them.
void applyParameters(state::Job& job, const Parameters& p);

// The start of a job built in code: its parameters checked as the reader checks a file's,
// taken into the job, and the log opened beside p.parameterFile. 0 on success, 1 after
// reporting a failure.
int startParameters(state::Job& job, const Parameters& p);

// Reads a parameter file into p without running anything or writing a file; false when it
// cannot be read, with the reasons (what the log would say) in `messages`, which also holds
// the warnings of a file that was read (values outside their columns).
bool loadParameters(const std::string& path, Parameters& p, std::vector<std::string>& messages);

// The folder that holds the parameter file (empty: the current folder).
std::string parameterFolder(std::string_view paramFile);
// The log file: the path up to and including its last ".", then "log"; a path
// without any "." gets ".log" appended.
std::string logFileName(std::string_view paramFile);

}  // namespace kova::driver
