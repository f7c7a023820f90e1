// Fuzz entry: one input becomes a catchment file, a storm file and the model lines of a
// parameter file, with any side files they name (gate operations and the like), and the
// whole job runs on them; it must end cleanly whatever they hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "driver/job_driver.h"
#include "state/job.h"

namespace {

// Splits the input into its three texts; a missing part is empty.
constexpr char partSeparator = '\x1e';

// This process's scratch folder, made on first use and removed when the fuzzer exits. The
// jobs run in it, so that the side files they name and the files they write stay there.
struct ScratchFolder {
  std::filesystem::path path = std::filesystem::path("/dev/shm") / ("kova_fuzz_" + std::to_string(getpid()));
  ScratchFolder() {
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

const std::filesystem::path& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Cuts off the text up to the next separator (all of it when there is none).
std::string_view nextPart(std::string_view& rest) {
  const std::size_t cut = rest.find(partSeparator);
  std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  return part;
}

// A side file's name: a plain file name of the folder, nothing that could reach out of it.
bool plainName(std::string_view name) {
  if (name.empty() || name.size() > 32 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Empties the folder, so that nothing an earlier input wrote is seen by this one.
void clearFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view catchment = nextPart(rest);
  const std::string_view storm = nextPart(rest);
  const std::string_view modelLines = nextPart(rest);

  const std::filesystem::path& folder = scratchFolder();
  clearFolder(folder);
  // Every further part is a side file: its name on the first line, its text after it.
  while (!rest.empty()) {
    std::string_view side = nextPart(rest);
    const std::size_t cut = side.find('\n');
    const std::string_view name = side.substr(0, cut);
    if (cut != std::string_view::npos && plainName(name)) writeFile(folder / std::string(name), side.substr(cut + 1));
  }
  const std::filesystem::path catchmentPath = folder / "Fuzz.cat";
  const std::filesystem::path stormPath = folder / "Fuzz.stm";
  const std::filesystem::path paramPath = folder / "fuzz.par";
  writeFile(catchmentPath, catchment);
  writeFile(stormPath, storm);
  writeFile(paramPath, "# BEGIN\nCatchment " + catchmentPath.string() + "\nStorm     " + stormPath.string() + "\n" +
                           std::string(modelLines));

  auto job = std::make_unique<kova::state::Job>();
  kova::driver::runJob(*job, paramPath.string());
  return 0;
}
