// Fuzz entry: one input becomes a catchment file, a storm file and the model lines of a
// parameter file, with any side files they name (gate operations, snowmelt, override lists
// and recorded files) and optionally the parameter file's head, and the whole job runs on
// them; it must end cleanly whatever they hold.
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

// Splits the input into its texts; a missing part is empty.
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

// "@/" in the texts that name files stands for the scratch folder, so that an input can
// name the files it brings along by their full path as well.
std::string inScratch(std::string_view text, const std::filesystem::path& folder) {
  std::string out(text);
  const std::string here = folder.string() + "/";
  for (std::size_t at = out.find("@/"); at != std::string::npos; at = out.find("@/", at + here.size()))
    out.replace(at, 2, here);
  return out;
}

// The side part that is the parameter file's lines up to "# BEGIN" rather than a file.
constexpr std::string_view headPart = "HEAD";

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
  // Every further part is a side file: its name on the first line, its text after it. The
  // part named HEAD is the parameter file's head instead ("# BEGIN" alone when there is none).
  std::string head = "# BEGIN\n";
  while (!rest.empty()) {
    std::string_view side = nextPart(rest);
    const std::size_t cut = side.find('\n');
    const std::string_view name = side.substr(0, cut);
    if (cut == std::string_view::npos || !plainName(name)) continue;
    if (name == headPart) {
      head = std::string(side.substr(cut + 1));
    } else {
      writeFile(folder / std::string(name), inScratch(side.substr(cut + 1), folder));
    }
  }
  const std::filesystem::path catchmentPath = folder / "Fuzz.cat";
  const std::filesystem::path stormPath = folder / "Fuzz.stm";
  const std::filesystem::path paramPath = folder / "fuzz.par";
  writeFile(catchmentPath, catchment);
  writeFile(stormPath, storm);
  writeFile(paramPath, head + "Catchment " + catchmentPath.string() + "\nStorm     " + stormPath.string() + "\n" +
                           inScratch(modelLines, folder));

  auto job = std::make_unique<kova::state::Job>();
  kova::driver::runJob(*job, paramPath.string());
  return 0;
}
