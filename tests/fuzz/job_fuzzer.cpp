// Fuzz entry: one input becomes a catchment file, a storm file, the model lines of a
// parameter file and optionally the parameter file's head, an override list and a recorded
// file, and the whole job runs on them; it must end cleanly whatever they hold.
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

// "@/" in the texts that name files stands for the scratch folder, so that an input can
// name the files it brings along.
std::string inScratch(std::string_view text, const std::filesystem::path& folder) {
  std::string out(text);
  const std::string here = folder.string() + "/";
  for (std::size_t at = out.find("@/"); at != std::string::npos; at = out.find("@/", at + here.size()))
    out.replace(at, 2, here);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view catchment = nextPart(rest);
  const std::string_view storm = nextPart(rest);
  // Later parts, each optional: the parameter file's lines up to "# BEGIN" (taken as
  // "# BEGIN" alone when the part is missing), an override list and a recorded file.
  const bool headGiven = rest.find(partSeparator) != std::string_view::npos;
  const std::string_view modelLines = nextPart(rest);
  const std::string_view head = nextPart(rest);
  const std::string_view overrideList = nextPart(rest);
  const std::string_view recorded = nextPart(rest);

  const std::filesystem::path& folder = scratchFolder();
  const std::filesystem::path catchmentPath = folder / "Fuzz.cat";
  const std::filesystem::path stormPath = folder / "Fuzz.stm";
  const std::filesystem::path paramPath = folder / "fuzz.par";
  writeFile(catchmentPath, catchment);
  writeFile(stormPath, storm);
  writeFile(folder / "Fuzz.lst", inScratch(overrideList, folder));
  writeFile(folder / "Fuzz.rec", recorded);
  writeFile(paramPath, (headGiven ? std::string(head) : std::string("# BEGIN\n")) + "Catchment " +
                           catchmentPath.string() + "\nStorm     " + stormPath.string() + "\n" +
                           inScratch(modelLines, folder));

  auto job = std::make_unique<kova::state::Job>();
  kova::driver::runJob(*job, paramPath.string());
  return 0;
}
