// Input files compared by identity with the files a job writes.
#include "driver/file_guard.h"

#include "gateops/gateops_reader.h"
#include "io/format.h"
#include "override/hydrograph_override.h"

namespace kova::driver {

// Starts with the parameter, catchment and storm files and then adds the gate operations, snowmelt
// and override inputs, each only when its flag is 1.
std::vector<std::string> jobInputFiles(const state::Job& job) {
  const state::Genpar& g = job.genpar;
  std::vector<std::string> files{g.paramFile, g.catchmentFile, g.stormFile};
  if (job.gateops.gateOpsFlag == 1) {
    // The gate operations file name has its trailing blanks trimmed before the files it names are
    // listed.
    const std::vector<std::string> named = gateops::gateOpsInputFiles(std::string(io::trimRight(job.gateops.gateOpsFile)));
    files.insert(files.end(), named.begin(), named.end());
  }
  if (g.snowmeltFlag == 1) files.push_back(g.snowmeltFile);
  if (g.overrideFlag == 1) {
    const std::vector<std::string> named = override_::overrideInputFiles(g.overrideFile);
    files.insert(files.end(), named.begin(), named.end());
  }
  return files;
}

}  // namespace kova::driver
