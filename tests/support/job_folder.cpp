// Job folders for runs of the executable.
#include "support/job_folder.h"

#include <algorithm>

namespace kova::test {

namespace fs = std::filesystem;

std::string parameterText(const std::string& catchment, const std::string& storm, const std::string& modelLines,
                          const std::string& sideLines) {
  // The catchment and storm names sit between the "# BEGIN" and "# END" lines. modelLines and
  // sideLines are pasted in as given, so each must already end with a newline, or its last line
  // runs into the next line or into "# END".
  return "# BEGIN\nCatchment " + catchment + "\nStorm     " + storm + "\n" + modelLines + sideLines + "# END\n";
}

// outer_ is declared before dir_, so the scratch folder exists by the time the job path is built
// from it and created here.
JobFolder::JobFolder() : dir_(outer_.path() / "job") { fs::create_directories(dir_); }

std::string JobFolder::write(const std::string& name, const std::string& content) const {
  // Writing through the scratch folder under a "job/" prefix lets ScratchDir::write make any
  // subfolders the name holds, and return the full path.
  return outer_.write((fs::path("job") / name).string(), content);
}

RunResult JobFolder::run(const std::vector<std::string>& args) const { return runKova(args, dir_); }

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> JobFolder::files() const { return namesIn(dir_); }

std::vector<std::string> JobFolder::strays() const {
  std::vector<std::string> names = namesIn(outer_.path());
  // Drops only the job folder's own entry, so an empty result means the job wrote nothing beside
  // its folder.
  std::erase(names, "job/");
  return names;
}

}  // namespace kova::test
