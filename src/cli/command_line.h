// The command line: the options and commands of the kova program, over the job driver.
#pragma once

namespace kova::cli {

// Parses the command line and runs what it asks for; returns the exit status (0 when
// everything asked for ran to its end, 1 otherwise, also for a command line that is wrong).
int main(int argc, const char* const* argv);

// The version line: the engine's version and date, and how this program was built.
const char* versionText();

}  // namespace kova::cli
