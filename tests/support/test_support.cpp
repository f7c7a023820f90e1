// Test helpers: scratch folders, file reading and running the executable.
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kova::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  // The process id and this counter together keep names distinct: a second ScratchDir in the same
  // process gets kova_test_<pid>_1 after _0, and concurrent test processes differ by pid.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("kova_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Clears any folder left under the same name by an earlier process with the same pid, so every
  // scratch folder starts empty.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps removal failures from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& name, const std::string& content) const {
  fs::path p = path_ / name;
  fs::create_directories(p.parent_path());
  // Binary mode writes the content byte for byte, with no newline translation.
  std::ofstream out(p, std::ios::binary);
  out << content;
  return p.string();
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, since the stream fails at once and the
  // iterators compare equal.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  // getline drops each '\n'; a last line without a newline is still kept, and a final newline adds
  // no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool exists(const std::string& path) { return fs::exists(path); }

RunResult runKova(const std::vector<std::string>& args, const fs::path& workDir, const std::string& shellPrefix) {
  std::string command = "cd '" + workDir.string() + "' && " + shellPrefix + "'" KOVA_EXE "'";
  for (const std::string& a : args) command += " '" + a + "'";
  const fs::path errFile = workDir / ".stderr";
  const fs::path outFile = workDir / ".stdout";
  // Both streams go to hidden files in the work folder, which are read and then removed below, so
  // they never show in a job's file listing.
  command += " 2>'" + errFile.string() + "' >'" + outFile.string() + "'";
  int raw = std::system(command.c_str());
  RunResult result;
  // A program ended by a signal reports -1, which no exit status from 0 to 255 can match.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.stdErr = readFile(errFile.string());
  result.stdOut = readFile(outFile.string());
  fs::remove(errFile);
  fs::remove(outFile);
  return result;
}

std::string testDataDir() { return KOVA_TEST_DATA; }

}  // namespace kova::test
