// The program entry and the job driver.
#include "driver/job_driver.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "messages/messages.h"
#include "driver/input_warnings.h"
#include "driver/output_files.h"
#include "driver/parameter_file.h"
#include "engine/input/catchment_reader.h"
#include "engine/input/storm_reader.h"
#include "engine/input/subarea_reader.h"
#include "engine/reports/data_echo.h"
#include "engine/reports/hydrograph_tables.h"
#include "engine/routing/analysis.h"
#include "engine/routing/model.h"
#include "gateops/gateops_reader.h"
#include "io/units.h"
#include "override/hydrograph_override.h"
#include "snowmelt/snowmelt.h"

namespace kova::driver {

namespace {

constexpr std::string_view allocationFailure = "Unable to allocate required dynamic memory";

constexpr const char* printOptionTexts[] = {"Flows only            ", "Flows & rainfall only ",
                                            "Flows & all input data"};

std::string printOptionText(int option) {
  if (option >= 1 && option <= 3) return printOptionTexts[option - 1];
  return std::string(22, ' ');
}

void allocateSites(state::Job& job) {
  try {
    state::setdynamicarrays(job, job.kov.nHydOrds);
  } catch (const std::bad_alloc&) {
    messages::warnmess(job, allocationFailure);
    messages::endJob(job);
  }
}

// Stage 6: the loss tables and the run loop's work space after the analysis tables.
void layoutRunStage(state::Job& job) {
  const state::AnalysisTables& a = job.analysisTables;
  switch (state::layoutRunTables(job, a.realEnd, a.intEnd)) {
    case state::RunLayoutStatus::realLimit: messages::storageLimitExceeded(job, messages::Storage::real);
    case state::RunLayoutStatus::integerLimit: messages::storageLimitExceeded(job, messages::Storage::integer);
    case state::RunLayoutStatus::ok: break;
  }
  if (!state::layoutRoutingTables(job, job.runTables.realEnd)) messages::storageLimitExceeded(job, messages::Storage::real);
}

// The stages of a job in order; a fatal condition ends it by JobEnded.
void runStages(state::Job& job) {
  state::Genpar& g = job.genpar;
  state::Kov& k = job.kov;
  auto stage = [&](auto&& routine) {
    routine(job);
    if (g.errorFlag != 0) messages::endJob(job);
  };

  if (g.lossModelOption == 1) k.constantLossModel = 1;
  if (g.lossModelOption == 2) k.constantLossModel = 0;
  g.nHydsPrinted = 0;
  g.nSpecialStorages = 0;
  job.gateopsInputs = state::Gateopsgenericinputs{};
  job.snowmeltLoaded = false;
  job.unitid.catchmentUnit = 1;
  job.unitid.stormUnit = 3;
  job.unitid.outputUnit = 2;
  job.unitid.printUnit = 2;

  stage(openfiles);
  state::clearWorkArrays(job.work);
  state::initkova(job);
  k.printOption = g.printOption;
  kovaheader(job, job.unitid.printUnit);
  messages::printLine(job, " Vector file       : " + g.catchmentFile);
  messages::printLine(job, " Storm file        : " + g.stormFile);
  messages::printLine(job, " Output information: " + printOptionText(k.printOption));
  messages::releaseWarnings(job);
  warnOptionsOutOfRange(job);

  job.catchment = state::layoutCatchmentTables(job.work);
  job.nSteps = 0;
  job.nextNameWord = 1;
  stage(engine::read1);

  job.siteCount = countSites(job.catchment.code.data.first(static_cast<std::size_t>(job.nSteps)));

  if (job.gateops.gateOpsFlag == 1) stage(gateops::readgateopsdata);
  if (g.snowmeltFlag == 1) stage(snowmelt::readsnowmeltdata);
  if (g.overrideFlag == 1) stage(override_::readhydrographoverridedata);

  state::layoutSubAreaTables(job);
  stage(engine::read2);
  warnBurstsWithoutLosses(job);
  state::layoutStormTables(job);
  stage(engine::read3);
  state::layoutAnalysisTables(job);
  allocateSites(job);
  stage(engine::analys);
  warnAreasWithoutParameters(job);
  if (k.printOption == 3) {
    state::layoutEchoTables(job);
    stage(engine::wridat);
    if (g.snowmeltFlag == 1) {
      stage(snowmelt::writepackinit);
      stage(snowmelt::writeclim);
    }
  }
  layoutRunStage(job);
  if (job.snowmeltLoaded) stage(snowmelt::compsnow);
  stage(engine::model);
  g.tableTimeInc = k.timeInc;
  stage(engine::writetablehyds);
}

}  // namespace

int countSites(std::span<const float> codes) {
  int count = 0;
  for (float c : codes) {
    if (c >= 7.0F && c < 7.1F) {
      count += 1;
    } else if (c >= 7.1F && c < 7.2F) {
      count += 2;
    } else if (c >= 7.2F && c < 8.0F) {
      count += 1;
    } else if (c >= 11.0F && c <= 12.0F) {
      count += 4;
    } else if (c >= 13.0F && c < 19.0F) {
      count += 2;
    } else if (c >= 19.0F) {
      count += 50;
    }
  }
  return count;
}

void kova(state::Job& job) {
  job.genpar.errorFlag = 0;
  try {
    runStages(job);
  } catch (const state::JobEnded&) {
    job.genpar.errorFlag = 1;
  }
  messages::clsfilns(job);
}

namespace {

// Reports a failure that escaped the job and closes its files; reporting must not throw
// again (it may be memory that ran out), so its last resort is standard error.
void reportEscaped(state::Job& job, std::string_view text) noexcept {
  try {
    // A failure while the parameter file was read: the lines held for the log that was
    // never created go where messages go without a log.
    messages::releaseHeldLog(job);
    messages::warnmess(job, text);
  } catch (...) {
    std::fputs(" ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n", stderr);
  }
  job.genpar.errorFlag = 1;
  messages::clsfilns(job);
}

// A job's start, whatever describes it: the version, and nothing reported yet.
void beginJob(state::Job& job) {
  job.genwin.versionTag = versionTag;
  job.genwin.versionDate = versionDate;
  job.genwin.loggedLines.clear();
  job.genwin.dataErrorLines.clear();
  job.genwin.logWritten = false;
  job.genwin.heldWarnings.clear();
}

// The job once its parameters are in and its log is open.
int runStarted(state::Job& job) {
  getoutputfilename(job);
  populatedetailedprintnames(job);
  kova(job);
  return job.genpar.errorFlag != 0 ? 1 : 0;
}

int runParameterFile(state::Job& job, std::string_view paramPath) {
  beginJob(job);
  paramPath = io::trimRight(paramPath);
  // A longer path cut to its field would name another file, and the log beside it.
  if (paramPath.size() > static_cast<std::size_t>(state::pathLength)) {
    messages::errmess(job, "Path longer than " + std::to_string(state::pathLength) + " characters: " + std::string(paramPath));
    messages::errmess(job, " Error opening/reading parameter file: " + std::string(paramPath));
    return 1;
  }
  job.genpar.paramFile = std::string(paramPath);
  initdefpars(job);
  initinputpar(job);
  if (readpar(job) != 0) {
    messages::clsfilns(job);
    return 1;
  }
  return runStarted(job);
}

int runParameters(state::Job& job, const Parameters& p) {
  beginJob(job);
  initdefpars(job);
  initinputpar(job);
  if (startParameters(job, p) != 0) {
    messages::clsfilns(job);
    return 1;
  }
  if (job.work.realWork.size() != static_cast<std::size_t>(p.workArrayScale) * state::limReal)
    state::setWorkArrayScale(job, p.workArrayScale);
  return runStarted(job);
}

// Every failure the stages do not report themselves ends here as a message and a failed
// job: an exception must never end the program with its files half written.
template <typename Run>
int guarded(state::Job& job, Run&& run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    reportEscaped(job, allocationFailure);
  } catch (const std::exception& e) {
    reportEscaped(job, std::string("Job stopped by an unexpected failure: ") + e.what());
  } catch (...) {
    reportEscaped(job, "Job stopped by an unexpected failure");
  }
  return 1;
}

}  // namespace

int runJob(state::Job& job, std::string_view paramPath) {
  return guarded(job, [&] { return runParameterFile(job, paramPath); });
}

int runJob(state::Job& job, const Parameters& parameters) {
  return guarded(job, [&] { return runParameters(job, parameters); });
}

bool endedOnStorageLimit(const state::Job& job) {
  auto isLimit = [](const std::string& line) { return line.find("Limit on total ") != std::string::npos; };
  return std::any_of(job.genwin.loggedLines.begin(), job.genwin.loggedLines.end(), isLimit) ||
         std::any_of(job.genwin.dataErrorLines.begin(), job.genwin.dataErrorLines.end(), isLimit);
}

int runProgram(std::string_view paramPath, int workArrayScale, const std::function<void(state::Job&)>& prepare,
               const std::function<void(const state::Job&, int)>& afterwards) {
  std::unique_ptr<state::Job> job;
  try {
    job = std::make_unique<state::Job>();
    if (workArrayScale != 1) state::setWorkArrayScale(*job, workArrayScale);
  } catch (const std::bad_alloc&) {
    // No job state, so no log either: the message goes where messages go before the log.
    std::fprintf(stderr, " %s\n", allocationFailure.data());
    return 1;
  }
  if (prepare) prepare(*job);
  const int status = runJob(*job, paramPath);
  if (afterwards) afterwards(*job, status);
  return status;
}

int MAIN(int argc, const char* const* argv) {
  return runProgram(argc > 1 ? std::string_view(argv[1]) : std::string_view(), 1, {}, {});
}

}  // namespace kova::driver
