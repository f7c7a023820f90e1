// The version line of the program.
#include "cli/command_line.h"

#include <string>

#include "driver/job_driver.h"

#ifndef KOVA_BUILD_TYPE
// The fallback used when the build does not define a build type.
#define KOVA_BUILD_TYPE "unknown"
#endif

namespace kova::cli {

namespace {

#if defined(__clang__)
// clang is tested first because it also defines __GNUC__ and would otherwise be named as g++.
#define KOVA_COMPILER "clang " __clang_version__
#elif defined(__GNUC__)
#define KOVA_COMPILER "g++ " __VERSION__
#else
#define KOVA_COMPILER "an unknown compiler"
#endif

}  // namespace

// The static string is built once, on the first call, so the pointer returned stays valid for the
// rest of the program.
const char* versionText() {
  static const std::string text = std::string("kova engine ") + driver::versionTag + " (" + driver::versionDate +
                                  ")\nbuild: " KOVA_BUILD_TYPE ", " KOVA_COMPILER ", C++ " + std::to_string(__cplusplus);
  return text.c_str();
}

}  // namespace kova::cli
