// A job run through the executable inside a folder of its own: the job folder sits alone in
// a fresh scratch folder, so that anything the job writes outside its folder shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace kova::test {

// A parameter file naming its catchment and storm file, with the model lines (from
// "Single" on, up to but without "# END") and the side-file lines after them.
std::string parameterText(const std::string& catchment, const std::string& storm, const std::string& modelLines,
                          const std::string& sideLines = "");

// One kc, m pair, print option 1, continuing losses, one burst for one area.
inline const std::string plainModelLines =
    "Single    T\nPrint     1\nLoss      1\nNumISA     1\nkc, m     1.0 0.8\nNumBurst   1\nIL, CL    10 2.5\n";

class JobFolder {
 public:
  JobFolder();
  [[nodiscard]] const std::filesystem::path& path() const { return dir_; }
  // Writes a file of the job folder (subfolders made as needed); returns its full path.
  std::string write(const std::string& name, const std::string& content) const;
  [[nodiscard]] std::string file(const std::string& name) const { return (dir_ / name).string(); }
  [[nodiscard]] std::string read(const std::string& name) const { return readFile(file(name)); }
  // Runs the executable in the job folder on the given arguments.
  [[nodiscard]] RunResult run(const std::vector<std::string>& args) const;
  // The names of everything in the job folder, sorted, subfolders as "name/".
  [[nodiscard]] std::vector<std::string> files() const;
  // What the scratch folder holds beside the job folder: nothing, unless a job wrote
  // outside its own folder.
  [[nodiscard]] std::vector<std::string> strays() const;

 private:
  ScratchDir outer_;
  std::filesystem::path dir_;
};

}  // namespace kova::test
