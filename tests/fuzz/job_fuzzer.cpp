// Fuzz entry: one input becomes a catchment file, a storm file, the model lines of a
// parameter file and a snowmelt file, and the whole job runs on them; it must end cleanly
// whatever they hold.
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

// Splits the input into its four texts; a missing part is empty.
constexpr char partSeparator = '\x1e';

// This process's scratch folder, made on first use and removed when the fuzzer exits.
struct ScratchFolder {
  std::filesystem::path path = std::filesystem::path("/dev/shm") / ("kova_fuzz_" + std::to_string(getpid()));
  ScratchFolder() { std::filesystem::create_directories(path); }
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

// The model lines with a "Snowmelt :" line naming `path`, where the parameter file takes it:
// before the first "Matching :" or "# END" line, or at the end when there is neither.
std::string withSnowmeltLine(std::string_view modelLines, const std::string& path) {
  const std::string line = "Snowmelt : " + path + "\n";
  std::size_t start = 0;
  while (start < modelLines.size()) {
    const std::size_t end = modelLines.find('\n', start);
    const std::string_view text = modelLines.substr(start, end == std::string_view::npos ? end : end - start);
    if (text.rfind("Matching :", 0) == 0 || text.substr(0, text.find_last_not_of(" \r") + 1) == "# END")
      return std::string(modelLines.substr(0, start)) + line + std::string(modelLines.substr(start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string text(modelLines);
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view catchment = nextPart(rest);
  const std::string_view storm = nextPart(rest);
  const std::string_view modelLines = nextPart(rest);
  const std::string_view snowmelt = rest;

  const std::filesystem::path& folder = scratchFolder();
  const std::filesystem::path catchmentPath = folder / "Fuzz.cat";
  const std::filesystem::path stormPath = folder / "Fuzz.stm";
  const std::filesystem::path paramPath = folder / "fuzz.par";
  writeFile(catchmentPath, catchment);
  writeFile(stormPath, storm);
  std::string model(modelLines);
  if (!snowmelt.empty()) {
    const std::filesystem::path snowmeltPath = folder / "Fuzz.snw";
    writeFile(snowmeltPath, snowmelt);
    model = withSnowmeltLine(modelLines, snowmeltPath.string());
  }
  writeFile(paramPath, "# BEGIN\nCatchment " + catchmentPath.string() + "\nStorm     " + stormPath.string() + "\n" + model);

  auto job = std::make_unique<kova::state::Job>();
  kova::driver::runJob(*job, paramPath.string());
  return 0;
}
