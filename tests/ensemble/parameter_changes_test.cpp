// Named changes of a job's parameters: the names a job has, the names it refuses with a
// message naming them, the values applied; and a starting level given by name runs as
// the same level written into the catchment file.
#include "ensemble/parameter_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/parameter_file.h"
#include "driver/results.h"
#include "support/test_support.h"

namespace kova::ensemble {
namespace {

// Per-area parameters, not one set, with three interstation areas, two bursts with loss parameters
// and two storages, one whose name has a space.
JobShape perAreaShape() { return JobShape{false, 3, 2, {"Dam", "Big Pond"}, {}}; }

// Spaces around a name are trimmed, as in " m ". An absent burst or area reads as 0. il and loss
// give the burst first, then the area. Everything after "level." is the storage name, space
// included.
TEST(ParameterChanges, NamesTheJobHasAreParsed) {
  struct Case {
    const char* name;
    ChangeKind kind;
    int burst, area;
    const char* storage;
  };
  const Case cases[] = {
      {"kc", ChangeKind::kc, 0, 0, ""},           {" m ", ChangeKind::m, 0, 0, ""},
      {"kc.3", ChangeKind::kc, 0, 3, ""},         {"m.1", ChangeKind::m, 0, 1, ""},
      {"il.2.3", ChangeKind::initialLoss, 2, 3, ""}, {"loss.1.2", ChangeKind::lossRate, 1, 2, ""},
      {"storm", ChangeKind::storm, 0, 0, ""},     {"level.Big Pond", ChangeKind::level, 0, 0, "Big Pond"},
  };
  for (const Case& c : cases) {
    std::string message;
    const auto change = parseChange(c.name, perAreaShape(), message);
    ASSERT_TRUE(change) << c.name << ": " << message;
    EXPECT_EQ(change->kind, c.kind) << c.name;
    EXPECT_EQ(change->burst, c.burst) << c.name;
    EXPECT_EQ(change->area, c.area) << c.name;
    EXPECT_EQ(change->storage, c.storage) << c.name;
  }
}

TEST(ParameterChanges, NamesThatMatchNothingAreRefusedNamingThem) {
  const JobShape single{true, 1, 1, {"Dam"}, {}};
  struct Case {
    const char* name;
    JobShape shape;
    const char* message;
  };
  // Areas are counted from 1, so "loss.1.0" is out of range. A part that is not a number, as in
  // "m.x", gets the same out-of-range message. Storage names match case by case, so "dam" is not
  // "Dam". Too many parts, as in "kc.1.1", falls back to the list of names. "il.1" gets its own
  // message.
  const Case cases[] = {
      {"duration_h", perAreaShape(),
       "\"duration_h\" names no parameter (kc, m, kc.<area>, m.<area>, il.<burst>.<area>, loss.<burst>.<area>, "
       "storm, level.<storage name>)"},
      {"kc.4", perAreaShape(), "\"kc.4\": interstation area 4 is not one of the job's 3 areas with parameters"},
      {"m.x", perAreaShape(), "\"m.x\": interstation area x is not one of the job's 3 areas with parameters"},
      {"kc.1", single, "\"kc.1\": the job gives one kc and m for the whole catchment (use kc)"},
      {"il.3.1", perAreaShape(), "\"il.3.1\": burst 3 is not one of the job's 2 bursts with loss parameters"},
      {"loss.1.0", perAreaShape(), "\"loss.1.0\": interstation area 0 is not one of the job's 3 areas with parameters"},
      {"il.1", perAreaShape(), "\"il.1\": a loss is named il.<burst>.<area>"},
      {"level.Weir", perAreaShape(), "\"level.Weir\": the catchment has no special storage named \"Weir\""},
      {"level.dam", perAreaShape(), "\"level.dam\": the catchment has no special storage named \"dam\""},
      {"kc.1.1", perAreaShape(),
       "\"kc.1.1\" names no parameter (kc, m, kc.<area>, m.<area>, il.<burst>.<area>, loss.<burst>.<area>, "
       "storm, level.<storage name>)"},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_FALSE(parseChange(c.name, c.shape, message)) << c.name;
    EXPECT_EQ(message, c.message);
  }
}

TEST(ParameterChanges, ValuesAreAppliedWhereTheNamesSay) {
  driver::Parameters p;
  p.singleParamSet = false;
  p.nIsaParams = 3;
  p.nBurstParams = 2;
  p.stormText = "held text";
  // shapeOf takes the single-set flag, the area and burst counts from p, and the storage names
  // given.
  const JobShape shape = shapeOf(p, {"Big Pond"});
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"kc", "2.5"}, {"kc.2", "4"}, {"m.3", "0.7"}, {"il.2.3", "12.5"}, {"loss.1.2", "0.35"},
      {"storm", " other.stm "}, {"level.Big Pond", "101.25"}, {"level.Big Pond", "102"}};
  for (const auto& [name, value] : changes) {
    std::string message;
    const auto change = parseChange(name, shape, message);
    ASSERT_TRUE(change) << message;
    ASSERT_TRUE(applyChange(p, *change, value, message)) << message;
  }
  // Area numbers are 1-based and indices 0-based: kc.2 lands in kc[1], and kc[2] keeps 2.5 from
  // "kc". Only the job's 3 areas are set, so kc[3] stays 0.
  EXPECT_EQ(p.kc[0], 2.5F);
  EXPECT_EQ(p.kc[1], 4.0F);
  EXPECT_EQ(p.kc[2], 2.5F);
  EXPECT_EQ(p.kc[3], 0.0F);  // beyond the job's areas: untouched
  EXPECT_EQ(p.m[2], 0.7F);
  EXPECT_EQ(p.initialLoss[1][2], 12.5F);
  EXPECT_EQ(p.lossRate[0][1], 0.35F);
  // The storm value is trimmed, and the held storm text is dropped so that the named file is the
  // one used.
  EXPECT_EQ(p.stormFile, "other.stm");
  EXPECT_FALSE(p.stormText);
  ASSERT_EQ(p.startingLevels.size(), 1U);
  EXPECT_EQ(p.startingLevels[0].storage, "Big Pond");
  EXPECT_EQ(p.startingLevels[0].level, 102.0F);
}

// The checks depend on the kind of parameter. kc must be above 0, a loss must not be negative, a
// level must be above 0 m and a storm needs a name. A decimal comma, an empty value and "nan" are
// not numbers.
TEST(ParameterChanges, ValuesThatCannotBeTakenAreRefusedNamingThem) {
  const JobShape shape{true, 1, 1, {"Dam"}, {}};
  const std::vector<std::array<std::string, 3>> cases = {
      {"kc", "2,5", "\"kc\": \"2,5\" is not a number"},
      {"kc", "", "\"kc\": \"\" is not a number"},
      {"m", "nan", "\"m\": \"nan\" is not a number"},
      {"kc", "0", "\"kc\": \"0\" must be above 0"},
      {"il.1.1", "-1", "\"il.1.1\": \"-1\" must not be negative"},
      {"level.Dam", "-5000", "\"level.Dam\": \"-5000\" must be a water level above 0 m"},
      {"storm", "  ", "\"storm\": no storm file given"},
  };
  for (const auto& [name, value, expected] : cases) {
    driver::Parameters p;
    std::string message;
    const auto change = parseChange(name, shape, message);
    ASSERT_TRUE(change) << message;
    EXPECT_FALSE(applyChange(p, *change, value, message)) << name << "=" << value;
    EXPECT_EQ(message, expected);
  }
}

// The dam job with its files named by full path, the log kept in memory.
driver::Parameters damJob() {
  const std::string folder = test::testDataDir() + "/jobs/dam_design/";
  driver::Parameters p;
  std::vector<std::string> messages;
  EXPECT_TRUE(driver::loadParameters(folder + "job.par", p, messages));
  // Names in the parameter file are relative to its folder, so they are prefixed to work from any
  // directory.
  p.catchmentFile = folder + p.catchmentFile;
  p.stormFile = folder + p.stormFile;
  p.writeFiles = false;
  p.writeLog = false;
  return p;
}

// Only the first occurrence of from is replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Flows must match exactly, site by site, comparing each site's hydrograph1. A failed ASSERT here
// leaves only this helper.
void expectSameFlows(const driver::Results& a, const driver::Results& b) {
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(a.sites.size(), b.sites.size());
  for (std::size_t i = 0; i < a.sites.size(); ++i) EXPECT_EQ(a.sites[i].hydrograph1, b.sites[i].hydrograph1) << i;
}

TEST(ParameterChanges, AStartingLevelByNameRunsAsTheLevelInTheCatchmentFile) {
  const driver::Parameters plain = damJob();
  // The storages are read from the catchment in the order it lists them.
  const JobShape shape = probeShape(plain);
  EXPECT_EQ(shape.storages,
            (std::vector<std::string>{"Retarding basin", "Farm dam", "Pond", "Detention dam"}));
  EXPECT_EQ(shape.failure, "");

  // 200.6 m in the detention dam's table lies between 200 m (cease to flow) and 201 m: the
  // dam starts full, as it does in the file; the level below shows it is taken.
  driver::Parameters byName = plain;
  std::string message;
  const auto change = parseChange("level.Detention dam", shape, message);
  ASSERT_TRUE(change) << message;
  ASSERT_TRUE(applyChange(byName, *change, "200.6", message));
  driver::Parameters inFile = plain;
  // The same level is written into the catchment text in place of "0." and run from that text
  // instead of the file.
  inFile.catchmentText = replaced(test::readFile(plain.catchmentFile), "1, 0., 7,", "1, 200.6, 7,");
  expectSameFlows(driver::run(byName), driver::run(inFile));

  // A level below the storage's relation is the engine's own data error, as from the file.
  ASSERT_TRUE(applyChange(byName, *change, "199.0", message));
  const driver::Results low = driver::run(byName);
  EXPECT_EQ(low.status, 1);
  ASSERT_FALSE(low.failure.empty());
  EXPECT_EQ(low.failure.front(), "Data error: drawdown elev. 199.00 is lower than minimum of storage-elev reln.200.00");
}

// With the catchment missing, the probe finds no storages and keeps the job's failure text. A
// level name is then refused with that failure added in parentheses, which rfind(..., 0) == 0
// checks as a prefix.
TEST(ParameterChanges, AJobThatFailsSaysSoWhenItsStoragesCannotBeChecked) {
  driver::Parameters p = damJob();
  p.catchmentFile += ".missing";
  const JobShape shape = probeShape(p);
  EXPECT_TRUE(shape.storages.empty());
  EXPECT_NE(shape.failure, "");
  std::string message;
  EXPECT_FALSE(parseChange("level.Pond", shape, message));
  EXPECT_EQ(message.rfind("\"level.Pond\": the catchment has no special storage named \"Pond\" (the job itself fails: ", 0), 0U)
      << message;
}

}  // namespace
}  // namespace kova::ensemble
