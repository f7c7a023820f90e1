// The user's manual (docs/) and its example jobs (docs/examples/<job>/): every job runs, every
// file the manual shows is the file itself, and what the manual quotes from a run is what the
// run writes.
//
// Marks in the manual, each on the line before a fenced block:
//   <!-- file: examples/<job>/<name> -->    the block is that file, byte for byte;
//   <!-- output: examples/<job>/<name> -->  the block's lines stand, one after the other, in that
//                                           file as the job writes it (Latin-1 read as UTF-8).
// A job whose folder name starts with "faulty" shows a failure: it must end with exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "report/text_encoding.h"
#include "support/test_support.h"

namespace kova::test {
namespace {

namespace fs = std::filesystem;

fs::path docsDir() { return fs::path(testDataDir()) / ".." / "docs"; }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A fenced block of the manual that follows a file or output mark.
struct MarkedBlock {
  std::string chapter;
  int line = 0;  // of the mark, from 1
  std::string kind;  // "file" or "output"
  std::string path;  // relative to docs/
  std::string text;  // the block's lines, each ending in a newline
};

std::vector<MarkedBlock> markedBlocks() {
  std::vector<MarkedBlock> blocks;
  for (const auto& entry : fs::directory_iterator(docsDir())) {
    if (entry.path().extension() != ".md") continue;
    const std::vector<std::string> lines = splitLines(readFile(entry.path().string()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& mark = lines[i];
      const std::string open = "<!-- ";
      const std::string close = " -->";
      if (mark.rfind(open, 0) != 0 || mark.size() < open.size() + close.size() ||
          mark.compare(mark.size() - close.size(), close.size(), close) != 0)
        continue;
      const std::string body = mark.substr(open.size(), mark.size() - open.size() - close.size());
      const std::size_t colon = body.find(": ");
      if (colon == std::string::npos) continue;
      MarkedBlock block{entry.path().filename().string(), static_cast<int>(i + 1), body.substr(0, colon),
                        body.substr(colon + 2), {}};
      if (block.kind != "file" && block.kind != "output") continue;
      EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].rfind("```", 0) == 0)
          << block.chapter << ":" << block.line << ": a mark must stand right above a fenced block";
      std::size_t j = i + 2;
      for (; j < lines.size() && lines[j] != "```"; ++j) block.text += lines[j] + "\n";
      EXPECT_LT(j, lines.size()) << block.chapter << ":" << block.line << ": block not closed";
      blocks.push_back(block);
      i = j;
    }
  }
  return blocks;
}

// What a job run in its own folder leaves there: not an example file.
bool isJobOutput(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".out" || ext == ".log" || ext == ".csv";
}

std::vector<std::string> exampleJobs() {
  std::vector<std::string> jobs;
  for (const auto& entry : fs::directory_iterator(docsDir() / "examples"))
    if (entry.is_directory()) jobs.push_back(entry.path().filename().string());
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

// Every example job run once, each in a scratch copy of its folder.
class ManualExamples : public ::testing::Test {
 protected:
  struct Job {
    std::string parameterFile;
    RunResult run;
  };

  static void SetUpTestSuite() {
    scratch_ = std::make_unique<ScratchDir>();
    for (const std::string& name : exampleJobs()) {
      const fs::path folder = scratch_->path() / name;
      fs::create_directories(folder);
      Job job;
      for (const auto& e : fs::directory_iterator(docsDir() / "examples" / name)) {
        if (!e.is_regular_file()) continue;
        fs::copy_file(e.path(), folder / e.path().filename());
        if (e.path().extension() == ".par") job.parameterFile = e.path().filename().string();
      }
      if (!job.parameterFile.empty()) job.run = runKova({job.parameterFile}, folder);
      jobs_[name] = job;
    }
  }
  static void TearDownTestSuite() {
    jobs_.clear();
    scratch_.reset();
  }

  // A file the job wrote, read as UTF-8 text.
  static std::string written(const std::string& pathUnderExamples) {
    return report::latin1ToUtf8(readFile((scratch_->path() / pathUnderExamples).string()));
  }

  static std::unique_ptr<ScratchDir> scratch_;
  static std::map<std::string, Job> jobs_;
};

std::unique_ptr<ScratchDir> ManualExamples::scratch_;
std::map<std::string, ManualExamples::Job> ManualExamples::jobs_;

TEST_F(ManualExamples, EveryJobRunsToItsDocumentedEnd) {
  ASSERT_FALSE(jobs_.empty());
  for (const auto& [name, job] : jobs_) {
    ASSERT_FALSE(job.parameterFile.empty()) << name << ": no parameter file";
    const int expected = name.rfind("faulty", 0) == 0 ? 1 : 0;
    EXPECT_EQ(job.run.status, expected) << name << ": " << job.run.stdErr;
  }
}

TEST_F(ManualExamples, FilesShownAreTheExampleFilesAndEveryFileIsShown) {
  std::map<std::string, int> shown;
  for (const MarkedBlock& block : markedBlocks()) {
    if (block.kind != "file") continue;
    ++shown[block.path];
    const fs::path file = docsDir() / block.path;
    ASSERT_TRUE(fs::is_regular_file(file)) << block.chapter << ":" << block.line << ": no file " << block.path;
    EXPECT_EQ(block.text, readFile(file.string())) << block.chapter << ":" << block.line << ": " << block.path;
  }
  for (const std::string& name : exampleJobs())
    for (const auto& e : fs::directory_iterator(docsDir() / "examples" / name))
      if (!isJobOutput(e.path())) {
        EXPECT_TRUE(shown.contains("examples/" + name + "/" + e.path().filename().string()))
            << e.path() << " is not shown in the manual";
      }
}

TEST_F(ManualExamples, OutputQuotedIsWhatTheJobWrites) {
  int quoted = 0;
  for (const MarkedBlock& block : markedBlocks()) {
    if (block.kind != "output") continue;
    ++quoted;
    const std::string prefix = "examples/";
    ASSERT_EQ(block.path.rfind(prefix, 0), 0U) << block.chapter << ":" << block.line;
    const std::string text = written(block.path.substr(prefix.size()));
    ASSERT_FALSE(text.empty()) << block.chapter << ":" << block.line << ": the job wrote no " << block.path;
    // The quoted lines, consecutive; a line of the file may carry trailing blanks the manual drops.
    const std::vector<std::string> want = splitLines(block.text);
    std::vector<std::string> have = splitLines(text);
    for (std::string& line : have) line.erase(line.find_last_not_of(' ') + 1);
    bool found = false;
    for (std::size_t start = 0; !found && start + want.size() <= have.size(); ++start)
      found = std::equal(want.begin(), want.end(), have.begin() + static_cast<std::ptrdiff_t>(start));
    EXPECT_TRUE(found) << block.chapter << ":" << block.line << ": not in " << block.path << ":\n" << block.text;
  }
  EXPECT_GT(quoted, 0);
}

// Numbers the manual's text quotes from a run: the phrase stands in the chapter, and the
// output file has the line the number comes from.
TEST_F(ManualExamples, NumbersInTheTextAreTheRunsNumbers) {
  struct Row {
    const char* chapter;
    const char* phrase;
    const char* output;
    const char* line;
  };
  const Row rows[] = {
      {"tutorial.md", "peaks at 17.66 m³/s", "tutorial/Wattle_Design.out", " Peak discharge,m³/s     17.66"},
      {"tutorial.md", "3.00 hours after the storm starts", "tutorial/Wattle_Design.out",
       " Time to peak,h           3.00"},
      {"tutorial.md", "32.5 mm of rainfall-excess", "tutorial/Wattle_Design.out", " Tot. 32.5"},
      {"tutorial.md", "1.46E+05 m³", "tutorial/Wattle_Design.out", " Volume,m³            1.46E+05"},
      {"storm-file.md", "runoff coefficients of 0.61 and 0.59", "gauged/Wattle_March24.out",
       "  Runoff coeff. (pervious area) = 0.61"},
      {"storm-file.md", "runoff coefficients of 0.61 and 0.59", "gauged/Wattle_March24.out",
       "  Runoff coeff. (pervious area) = 0.59"},
      {"storm-file.md", "which is 21.7 mm over the 4.5 km²", "gauged/Wattle_March24.out",
       "  Tot.   21.7          25   21   17"},
      {"catchment-file.md", "The dam's inflow peaks at 26.88 m³/s", "kestrel/Kestrel_Design.out",
       " Peak discharge,m³/s      2.97    26.88"},
      {"catchment-file.md", "0.5 × (2.97 - 2) = 0.487 m³/s", "kestrel/Kestrel_Design.out",
       " Peak discharge,m³/s     2.487    0.487"},
      {"override-files.md", "(peak 14.00 m³/s)", "override/Wattle3_Design.out", " Peak discharge,m³/s     14.00"},
  };
  for (const Row& row : rows) {
    const std::string chapter = readFile((docsDir() / row.chapter).string());
    EXPECT_NE(chapter.find(row.phrase), std::string::npos) << row.chapter << " does not say: " << row.phrase;
    EXPECT_NE(written(row.output).find(row.line), std::string::npos) << row.output << " has no line: " << row.line;
  }
}

// The tutorial's hand check: the volume at the bridge is the excess depth over the area.
TEST_F(ManualExamples, TutorialVolumeIsTheExcessDepthOverTheCatchment) {
  const std::string out = written("tutorial/Wattle_Design.out");
  auto valueAfter = [&out](const std::string& label, std::size_t from) {
    const std::size_t at = out.find(label, from);
    EXPECT_NE(at, std::string::npos) << label;
    return at == std::string::npos ? 0.0 : std::strtod(out.c_str() + at + label.size(), nullptr);
  };
  const double excessMm = valueAfter(" Tot.", out.find("Rainfall-excess, mm"));
  const double areaKm2 = valueAfter("\n Total ", 0);  // the sub-area table's total
  const double volume = valueAfter(" Volume,m³", 0);
  EXPECT_DOUBLE_EQ(excessMm, 32.5);  // 17.5 + 12.5 + 2.5 mm, worked in the tutorial
  EXPECT_DOUBLE_EQ(areaKm2, 4.5);
  // 32.5 mm over 4.5 km² is 146 250 m³; the report prints three figures.
  EXPECT_NEAR(volume, excessMm * areaKm2 * 1000.0, 0.005 * volume);
}

// The anchor a heading gets: lower case, blanks as "-", other punctuation dropped.
std::string headingAnchor(const std::string& heading) {
  std::string anchor;
  for (char c : heading) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '-') anchor += static_cast<char>(std::tolower(u));
    else if (c == ' ') anchor += '-';
  }
  return anchor;
}

TEST(ManualLinks, LeadToChaptersAndTheirHeadings) {
  std::map<std::string, std::vector<std::string>> anchors;  // chapter -> its headings' anchors
  std::map<std::string, std::string> texts;
  for (const auto& entry : fs::directory_iterator(docsDir())) {
    if (entry.path().extension() != ".md") continue;
    const std::string name = entry.path().filename().string();
    texts[name] = readFile(entry.path().string());
    bool inBlock = false;
    for (const std::string& line : splitLines(texts[name])) {
      if (line.rfind("```", 0) == 0) inBlock = !inBlock;
      if (!inBlock && line.rfind("#", 0) == 0)
        anchors[name].push_back(headingAnchor(line.substr(line.find_first_not_of('#') + 1)));
    }
  }
  int links = 0;
  for (const auto& [chapter, text] : texts) {
    for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
      const std::string target = text.substr(at + 2, text.find(')', at) - at - 2);
      if (target.find("://") != std::string::npos) continue;
      ++links;
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      EXPECT_TRUE(fs::exists(docsDir() / file)) << chapter << " links to a missing " << target;
      if (hash == std::string::npos) continue;
      const std::vector<std::string>& known = anchors[file];
      EXPECT_NE(std::find(known.begin(), known.end(), target.substr(hash + 1)), known.end())
          << chapter << " links to a missing heading " << target;
    }
  }
  EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace kova::test
