// Tests of the snowmelt data file reader: what a FIT and a DESIGN file give, how sections
// are found, the limits, and every failure with its message (one table).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io/units.h"
#include "snowmelt/ppnd.h"
#include "snowmelt/snowmelt.h"
#include "snowmelt/snowmelt_files.h"
#include "support/job_fixture.h"

namespace kova::snowmelt {
namespace {

using test::designSnowmeltFile;
using test::edited;
using test::fitSnowmeltFile;
using Edits = std::vector<std::pair<std::string, std::string>>;

// Fixture in which each test sets up a job with two sub-areas and snowmelt switched on, then hands
// text to the reader through a file in the scratch directory.
class SnowmeltFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.open("", "", 1);
    // Two sub-areas match the two rows of zone shares and the two forestation flags in the sample
    // files; per-sub-area messages name them, as "sub-area    2" in ZoneSharesSum shows.
    job().kov.nSubAreas = 2;
    job().genpar.snowmeltFlag = 1;
    // The path stays fixed: read() rewrites this file on each call, and every file-related message
    // ends with this path.
    job().genpar.snowmeltFile = f.dir.file("snow.txt");
  }
  state::Job& job() { return *f.job; }
  const state::Parsnow& p() { return f.job->parsnow; }
  // Reads the text as the snowmelt file; true when it was read without error.
  bool read(const std::string& text) {
    // The log unit is opened at job.log before each read, so the reader's messages go where
    // f.log() finds them.
    io::openOutputUnit(job().units, state::logUnit, f.dir.file("job.log"));
    f.dir.write("snow.txt", text);
    // The reader returns nothing; it reports through errorFlag and snowmeltLoaded on the job.
    readsnowmeltdata(job());
    // Both must hold: a refused file sets errorFlag to 1 and leaves snowmeltLoaded false, as
    // LogsItsMessageAndStopsTheJob checks.
    return job().genpar.errorFlag == 0 && job().snowmeltLoaded;
  }
  // This is substituted for <path> in the expected messages.
  std::string path() { return job().genpar.snowmeltFile; }
  test::JobFixture f;
};

TEST_F(SnowmeltFileTest, FitFileGivesZonesSeriesAndParameters) {
  ASSERT_TRUE(read(fitSnowmeltFile)) << f.log();
  // A clean read writes nothing at all to the log.
  EXPECT_EQ(f.log(), "");
  EXPECT_EQ(p().snowRunType, "FIT");
  EXPECT_EQ(p().nElevZones, 2);
  // Two zones need three boundaries; the commas in the file are taken as separators.
  EXPECT_EQ(p().elZone, (std::vector<float>{1000.0F, 1500.0F, 2000.0F}));
  // Shares are stored flat, one row per sub-area: 0.6 and 0.4 for the first, 0.0 and 1.0 for the
  // second.
  EXPECT_EQ(p().elProp, (std::vector<float>{0.6F, 0.4F, 0.0F, 1.0F}));
  EXPECT_EQ(p().fFlag, (std::vector<int>{1, 2}));
  // The remark after "!" is cut off and the name padded to 50 characters.
  EXPECT_EQ(p().tempLocation, "Alpine Hut" + std::string(40, ' '));
  EXPECT_EQ(p().tempElevation, 1200.0F);
  EXPECT_EQ(p().nTempIncrements, 4);
  // Index 2 holds 3.5, the third value read. Index 4 lies past the 4 values and reads 0, so the
  // series storage is longer than the count.
  EXPECT_EQ(p().tempSeries[2], 3.5F);
  EXPECT_EQ(p().tempSeries[4], 0.0F);
  EXPECT_EQ(p().windDataFlag, 1);
  EXPECT_EQ(p().windLocation, "Ridge anemometer" + std::string(34, ' '));
  EXPECT_EQ(p().windSeries[1], 20.0F);
  const state::Usbrparam& u = job().usbrparam;
  // The seven USBR parameters are taken in file order, one per line.
  EXPECT_EQ(std::vector<float>({u.usbrLapseRate, u.meltRateFactor, u.baseTemperature, u.windFactor, u.interceptFactor,
                                u.slopeFactor, u.thresholdDensity}),
            (std::vector<float>{0.6F, 1.1F, 0.2F, 0.3F, 0.5F, 0.9F, 40.0F}));
  // FIT gives one initial water content per elevation zone.
  EXPECT_EQ(p().wcDepths, (std::vector<float>{5.0F, 8.0F}));
  EXPECT_EQ(p().initialDensity, 30.0F);
}

// Each section is searched for from the start of the file: the order does not matter and
// the first copy wins.
TEST_F(SnowmeltFileTest, SectionsStandInAnyOrderAndTheFirstCopyWins) {
  std::vector<std::string> sections;
  // Splits the sample into sections that each start at ">>>"; the title line before the first
  // section is dropped.
  std::size_t at = fitSnowmeltFile.find(">>>");
  while (at != std::string::npos) {
    const std::size_t next = fitSnowmeltFile.find(">>>", at + 3);
    // With no next header, substr runs from at to the end, so the last section keeps its trailing
    // text.
    sections.push_back(fitSnowmeltFile.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  std::string reversed;
  for (auto s = sections.rbegin(); s != sections.rend(); ++s) reversed += *s;
  // A second density section with 99.0 follows all the others, so a density of 30 shows the
  // earlier copy was used.
  ASSERT_TRUE(read(reversed + ">>> INITAL SNOWPACK DENSITY\n99.0\n")) << f.log();
  EXPECT_EQ(p().initialDensity, 30.0F);
  EXPECT_EQ(p().wcDepths, (std::vector<float>{5.0F, 8.0F}));
}

TEST_F(SnowmeltFileTest, ForestedSubAreasNeedNoWindSection) {
  // Both forestation flags become 2 and the whole wind section is removed; the read must still
  // succeed, with the wind flag at 0 and the wind series left at zero.
  const std::string noWind = edited(fitSnowmeltFile, {{"FORESTATION\n1 2", "FORESTATION\n2 2"},
                                                      {">>> WIND\nRidge anemometer\n4\n10.0 20.0 15.0 5.0\n", ""}});
  ASSERT_TRUE(read(noWind)) << f.log();
  EXPECT_EQ(p().windDataFlag, 0);
  EXPECT_EQ(p().windSeries[0], 0.0F);
}

// Only the header's own length is compared, so the content reader takes an elevation-factor
// block that comes first for its own.
TEST_F(SnowmeltFileTest, ContentHeaderMatchesAnElevationFactorLineBeforeIt) {
  // The elevation-factor section, byte for byte as it stands in the DESIGN sample.
  const std::string block = ">>> SNOWPACK WC ELEVATION FACTOR\n2\n2\n10.0 90.0\n1.1 1.2\n1.3 1.4\n";
  // The first edit removes that section and the second puts it back just before ">>> SNOWPACK WC",
  // so the first line that starts with the content header is the factor's header. The result of
  // read() is ignored, because the DESIGN file is refused in any case.
  read(edited(designSnowmeltFile, {{block, ""}, {">>> SNOWPACK WC\n", block + ">>> SNOWPACK WC\n"}}));
  // The content got the factor's 10/90 percentiles and data, so both structures hold the same
  // values.
  EXPECT_EQ(p().snowpackWC.percentiles, (std::vector<float>{10.0F, 90.0F}));
  EXPECT_EQ(p().snowpackWC.data, p().snowpackElevation.data);
}

TEST_F(SnowmeltFileTest, DesignSectionsAreReadThenTheFileIsRefused) {
  // Set before reading, because the DESIGN sections are read under this mode.
  job().parsnow.designStormMode = "MONTECARLO";
  EXPECT_FALSE(read(designSnowmeltFile));
  // The refusal is the only line in the log, so every section before it was read without error.
  EXPECT_EQ(f.log(), " No temperature series or initial water contents for a DESIGN run type in snowmelt data file " +
                         path() + "\n");
  // T and .true. both read as true, so the flags take logical forms as well as single letters.
  EXPECT_EQ(p().useSnowmelt, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(p().airTempGroupName[1], "Spring group" + std::string(38, ' '));
  // Temperatures are stored flat, group by group, with 3 seasons each.
  EXPECT_EQ(p().avAirTemp, (std::vector<float>{-5.0F, -3.0F, -1.0F, 0.0F, 2.0F, 4.0F}));
  EXPECT_EQ(p().avWindPd, (std::vector<float>{12.0F, 15.0F}));
  // AEP 0.05 gives about 1.645, the size of ppnd(0.05) with the opposite sign.
  EXPECT_NEAR(p().lapseZ[0], 1.645F, 5e-4F);
  // AEP 0.5 lies at the median, so the deviate is 0.
  EXPECT_EQ(p().lapseZ[1], 0.0F);
  EXPECT_EQ(p().tempGroup, (std::vector<int>{1, 2}));
  EXPECT_EQ(p().nSnowSeasons, 2);
  // Content values are stored season by season, three exceedence values each.
  EXPECT_EQ(p().snowpackWC.data, (std::vector<float>{1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F}));
  EXPECT_EQ(p().snowpackElevation.percentiles, (std::vector<float>{10.0F, 90.0F}));
  EXPECT_EQ(p().initWC, (std::vector<float>{7.0F, 9.0F}));
  EXPECT_EQ(p().hypElev, (std::vector<float>{1100.0F, 1900.0F}));
  // Only the two kc columns of the last two rows land here, two per interstation area.
  EXPECT_EQ(p().kcVar, (std::vector<float>{1.0F, 1.1F, 0.9F, 1.2F}));
  // Every section was read, yet the file is still not marked loaded.
  EXPECT_FALSE(job().snowmeltLoaded);
}

// An AEP without a deviate gives 0 and the reading goes on, with a line in the log.
TEST_F(SnowmeltFileTest, AnAepWithoutDeviateIsLogged) {
  read(edited(designSnowmeltFile, {{"0.05 0.5", "0.05 1.0"}}));
  EXPECT_EQ(p().lapseZ[1], 0.0F);
  // Only the first 75 characters are compared, which is the AEP message with its value to 12
  // decimals; the refusal line comes after it.
  EXPECT_EQ(f.log().substr(0, 75), " Error calculating standard normal deviate for snowmelt AEP 1.000000000000\n");
}

// ppnd returns the lower-tail standard normal deviate and reports through fault; any p outside the
// open interval (0, 1) gives 0 with fault 1.
TEST(Ppnd, DeviatesOfTheLowerTail) {
  // Starts at -1 so that the 0 checked next must have been written by ppnd.
  int fault = -1;
  EXPECT_EQ(ppnd(0.5F, fault), 0.0F);
  EXPECT_EQ(fault, 0);
  EXPECT_NEAR(ppnd(0.05F, fault), -1.644854F, 2e-4F);
  EXPECT_EQ(fault, 0);
  EXPECT_NEAR(ppnd(0.975F, fault), 1.959964F, 2e-4F);
  // 0.3 falls in the central part of the approximation, where the test demands a tighter
  // tolerance.
  EXPECT_NEAR(ppnd(0.3F, fault), -0.5244005F, 1e-5F);  // the central approximation
  for (float p : {0.0F, 1.0F, -0.5F, 1.5F}) {
    // Reset on each pass so that the 1 checked comes from this call.
    fault = 0;
    EXPECT_EQ(ppnd(p, fault), 0.0F) << p;
    EXPECT_EQ(fault, 1) << p;
  }
}

// Counts at their limits and a sum of shares within the tolerance are taken.
TEST_F(SnowmeltFileTest, CountsAtTheirLimitsAreAccepted) {
  // Ten zones need 11 boundaries and 10 shares per sub-area; ten shares of 0.1 add to 1.
  std::string zones = "10\n1 2 3 4 5 6 7 8 9 10 11\n";
  for (int j = 0; j < 2; ++j) zones += "0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n";
  // The water contents become ten, using the repeat form 10*5.0 so that their count matches the
  // ten zones.
  ASSERT_TRUE(read(edited(fitSnowmeltFile, {{"2\n1000.0, 1500.0, 2000.0\n0.6 0.4\n0.0 1.0\n", zones},
                                            {"CONTENT\n2\n5.0 8.0", "CONTENT\n10\n10*5.0"}})))
      << f.log();
  EXPECT_EQ(p().nElevZones, 10);
  // A sum of 0.995 is taken, while ZoneSharesSum refuses 0.98, so the tolerance lies between 0.005
  // and 0.02.
  ASSERT_TRUE(read(edited(fitSnowmeltFile, {{"0.0 1.0", "0.5 0.495"}}))) << f.log();

  const std::string design = " No temperature series or initial water contents for a DESIGN run type in snowmelt data file ";
  // Five temperature groups is the maximum (SixTemperatureGroups refuses 6), each with 3 seasons.
  std::string groups = "5\n3\n";
  for (int g = 1; g <= 5; ++g) groups += "Group\n1 2 3\n";
  std::string ranges = "RANGES\n50\n";
  // Fifty ranges, the maximum, each given as an elevation from 1010 to 1500 alone on its line.
  for (int r = 1; r <= 50; ++r) ranges += std::to_string(1000 + 10 * r) + ".0\n";
  // Fifty fractions in the repeat form, followed by 50 rows of kc values.
  std::string cover = "PARAMETERS\n50\n50*0.5\n";
  for (int i = 1; i <= 50; ++i) cover += "1.0 1.1\n";
  read(edited(designSnowmeltFile,
              {{"2\n3\nWinter group\n-5.0 -3.0 -1.0\nSpring group\n0.0 2.0 4.0\n", groups},
               {"RANGES\n2\n1100.0 0.5 0.5\n1900.0\n", ranges},
               {"PARAMETERS\n2\n0.5 0.7\n1.0 1.1\n0.9 1.2\n", cover}}));
  // The DESIGN refusal is the only line in the log, so none of the counts at their maximum was
  // refused.
  EXPECT_EQ(f.log(), design + path() + "\n");
  EXPECT_EQ(p().nTempGroups, 5);
  EXPECT_EQ(p().nHypsoRanges, 50);
  EXPECT_EQ(p().nIsaSnowCover, 50);
}

// One refused file: name is the test's name, design chooses the sample to edit, edits are applied
// by edited(), and message is the single line expected in the log.
struct FailureCase {
  const char* name;
  bool design;
  Edits edits;
  std::string message;  // "<path>" stands for the file's path
};

// Each case breaks one thing so the reader stops at a known point. A pair such as {header, ""},
// {"", header} moves a header to the end of the file, leaving nothing after it to read. Headers
// must match exactly, with no leading blank, no other case and the INITAL spelling of the files.
// Maximum counts print right-aligned in a fixed-width field.
const FailureCase failureCases[] = {
    {"TypeNotFound", false, {{">>> TYPE", ">>>TYPE"}}, "Cannot find run type information in snowmelt data file <path>"},
    {"TypeAfterABlank", false, {{">>> TYPE", " >>> TYPE"}}, "Cannot find run type information in snowmelt data file <path>"},
    {"TypeInLowerCase", false, {{">>> TYPE", ">>> type"}}, "Cannot find run type information in snowmelt data file <path>"},
    {"TypeUnreadable", false, {{">>> TYPE\nFIT\n", ""}, {"", ">>> TYPE\n"}}, "Error reading run type in snowmelt data file <path>"},
    {"TypeNeitherDesignNorFit", false, {{">>> TYPE\nFIT", ">>> TYPE\nfit"}}, "Run type must be DESIGN or FIT in snowmelt data file <path>"},
    {"DesignFile", true, {}, "No temperature series or initial water contents for a DESIGN run type in snowmelt data file <path>"},
    {"UseNotFound", true, {{">>>USE SNOWMELT", ">>> USE SNOWMELT"}}, "Cannot find use snowmelt flag in snowmelt data file <path>"},
    {"UseCount", true, {{"SNOWMELT\n3\n", "SNOWMELT\nthree\n"}}, "Error reading number of seasons for use snowmelt flag in snowmelt data file <path>"},
    {"UseAllocation", true, {{"SNOWMELT\n3\n", "SNOWMELT\n2000000\n"}}, "Cannot allocate memory for use snowmelt flag array"},
    {"UseFlags", true, {{"T F .true.", "T F maybe"}}, "Error reading use snowmelt flag in snowmelt data file <path>"},
    {"ZonesNotFound", false, {{">>> SUB-AREA ELEVATION ZONES", ">>> SUB-AREA ELEVATION ZONE"}}, "Cannot find sub-area elevation zone information in snowmelt data file <path>"},
    {"ZoneCount", false, {{"2\n1000.0,", "two\n1000.0,"}}, "Error reading number of sub-area elevation zones in snowmelt data file <path>"},
    {"ZoneCountNegative", false, {{"2\n1000.0,", "-2\n1000.0,"}}, "Error reading number of sub-area elevation zones in snowmelt data file <path>"},
    {"ElevenZones", false, {{"2\n1000.0,", "11\n1000.0,"}}, "The specified number of snowmelt subarea elevation zones is greater than the maximum of   10"},
    {"ZoneBoundaries", false, {{"1500.0, 2000.0", "1500.0, high"}}, "Error reading sub-area elevation zones in snowmelt data file <path>"},
    {"ZoneShares", false, {{"0.0 1.0", "0.0 one"}}, "Error reading sub-area elevation zone percentages in snowmelt data file <path>"},
    {"ZoneSharesSum", false, {{"0.0 1.0", "0.0 0.98"}}, "Elevation zone percentages do not add to 1.00 for sub-area    2 in snowmelt data file <path>"},
    {"ForestationNotFound", false, {{">>> DEGREE FORESTATION", ">>> DEGREE FORESTATIO"}}, "Cannot find sub-area forestation information in snowmelt data file <path>"},
    {"ForestationFlags", false, {{"FORESTATION\n1 2", "FORESTATION\n1 x"}}, "Error reading forestation flags in snowmelt data file <path>"},
    {"ForestationFlagThree", false, {{"FORESTATION\n1 2", "FORESTATION\n1 3"}}, "Error reading forestation flags in snowmelt data file <path>"},
    {"TemperatureNotFound", false, {{">>> TEMPERATURE", ">> TEMPERATURE"}}, "Cannot find temperature information in snowmelt data file <path>"},
    {"TemperatureLocation", false, {{">>> TEMPERATURE\n", ""}, {"", ">>> TEMPERATURE\n"}}, "Error reading temperature data location in snowmelt data file <path>"},
    {"TemperatureElevation", false, {{"1200.0\n4", "12OO\n4"}}, "Error reading temperature data elevation in snowmelt data file <path>"},
    {"TemperatureIncrements", false, {{"1200.0\n4\n", "1200.0\n4.5\n"}}, "Error reading number of temperature increments in snowmelt data file <path>"},
    {"TemperatureSeriesTooLong", false, {{"1200.0\n4\n", "1200.0\n2001\n"}}, "More than 2000 values in a snowmelt series in snowmelt data file <path>"},
    {"TemperatureSeries", false, {{"3.5 6.0", "3.5 warm"}}, "Error reading temperature data in snowmelt data file <path>"},
    {"TemperatureGroups", true, {{"1200.0\n2\n3\n", "1200.0\nx\n3\n"}}, "Error reading number of temperature data groups in snowmelt data file <path>"},
    {"TemperatureSeasons", true, {{"1200.0\n2\n3\n", "1200.0\n2\nx\n"}}, "Error reading number of temperature data seasons in snowmelt data file <path>"},
    {"SixTemperatureGroups", true, {{"1200.0\n2\n3\n", "1200.0\n6\n3\n"}}, "The specified number of air temperature groups is greater than the maximum of    5"},
    {"TemperatureAllocation", true, {{"1200.0\n2\n3\n", "1200.0\n2\n2000000\n"}}, "Cannot allocate memory for air temperature arrays"},
    {"TemperatureGroupName", true, {{">>> TEMPERATURE\n", ">> TEMPERATURE\n"}, {"", ">>> TEMPERATURE\nHut\n1200.0\n2\n3\nWinter\n1 2 3\n"}}, "Error reading temperature data group name 2 in snowmelt data file <path>"},
    {"TemperatureGroupValues", true, {{"0.0 2.0 4.0", "0.0 2.0 hot"}}, "Error reading temperature data for group 2 in snowmelt data file <path>"},
    {"WindNotFound", false, {{">>> WIND", ">>>WIND"}}, "Cannot find wind information in snowmelt data file <path>"},
    {"WindLocation", false, {{">>> WIND\n", ""}, {"", ">>> WIND\n"}}, "Error reading wind data location in snowmelt data file <path>"},
    {"WindIncrements", false, {{"anemometer\n4", "anemometer\nfour"}}, "Error reading number of wind increments in snowmelt data file <path>"},
    {"WindSeriesTooLong", false, {{"anemometer\n4", "anemometer\n2001"}}, "More than 2000 values in a snowmelt series in snowmelt data file <path>"},
    {"WindSeries", false, {{"15.0 5.0", "15.0"}}, "Error reading wind data in snowmelt data file <path>"},
    {"WindGroups", true, {{"anemometer\n1\n2\n", "anemometer\nx\n2\n"}}, "Error reading number of wind data groups in snowmelt data file <path>"},
    {"TwoWindGroups", true, {{"anemometer\n1\n2\n", "anemometer\n2\n2\n"}}, "One wind data group required in snowmelt data file <path>"},
    {"WindSeasons", true, {{"anemometer\n1\n2\n", "anemometer\n1\nx\n"}}, "Error reading number of wind data seasons in snowmelt data file <path>"},
    {"WindAllocation", true, {{"anemometer\n1\n2\n", "anemometer\n1\n2000001\n"}}, "Cannot allocate memory for wind arrays"},
    {"WindGroupName", true, {{">>> WIND\n", ">> WIND\n"}, {"", ">>> WIND\nRidge\n1\n2\n"}}, "Error reading wind data group name 1 in snowmelt data file <path>"},
    {"WindGroupValues", true, {{"12.0 15.0", "12.0 gale"}}, "Error reading wind data for group 1 in snowmelt data file <path>"},
    {"MeltParametersNotFound", false, {{">>> USBR SNOWMELT PARAM", ">>> USBR SNOWMELT"}}, "Cannot find USBR snowmelt parameters in snowmelt data file <path>"},
    {"LapseRate", false, {{"PARAM\n0.6\n", "PARAM\nx\n"}}, "Error reading temperature lapse rate in snowmelt data file <path>"},
    {"MeltRateFactor", false, {{"0.6\n1.1\n", "0.6\nx\n"}}, "Error reading melt rate factor in snowmelt data file <path>"},
    {"BaseTemperature", false, {{"1.1\n0.2\n", "1.1\nx\n"}}, "Error reading base temperature in snowmelt data file <path>"},
    {"WindFactor", false, {{"0.2\n0.3\n", "0.2\nx\n"}}, "Error reading wind factor in snowmelt data file <path>"},
    {"InterceptFactor", false, {{"0.3\n0.5\n", "0.3\nx\n"}}, "Error reading intercept factor in snowmelt data file <path>"},
    {"SlopeFactor", false, {{"0.5\n0.9\n", "0.5\nx\n"}}, "Error reading slope factor in snowmelt data file <path>"},
    {"ThresholdDensity", false, {{"0.9\n40.0\n", "0.9\nx\n"}}, "Error reading threshold snow density in snowmelt data file <path>"},
    {"LapseRatesNotFound", true, {{">>> TEMP LAPSE RATE", ">>> TEMP LAPSE RATES"}}, "Cannot find temp lapse rate parameters in snowmelt data file <path>"},
    {"LapseCount", true, {{"RATE\n2\n", "RATE\nx\n"}}, "Error reading number of AEPs in temperature lapse rate in snowmelt data file <path>"},
    {"LapseAllocation", true, {{"RATE\n2\n", "RATE\n2000000\n"}}, "Cannot allocate memory for temperature lapse rate content arrays"},
    {"LapseAeps", true, {{"0.05 0.5", "0.05 often"}}, "Error reading AEPs in temperature lapse rate in snowmelt data file <path>"},
    {"LapseRates", true, {{"0.61 0.65", "0.61 steep"}}, "Error reading temperature lapse rate in snowmelt data file <path>"},
    {"LapseGroups", true, {{"0.65\n1 2", "0.65\n1 2.5"}}, "Error reading temperature groups in snowmelt data file <path>"},
    {"ContentNotFound", true, {{">>> SNOWPACK WC\n", ">>> SNOWPACK\n"}, {">>> SNOWPACK WC ELEVATION", ">>> SNOWPACK ELEVATION"}}, "Cannot find snowpack content information in snowmelt data file <path>"},
    {"ContentSeasons", true, {{"WC\n2\n3\n", "WC\nx\n3\n"}}, "Error reading number of seasons for snowpack content in snowmelt data file <path>"},
    {"ContentCount", true, {{"WC\n2\n3\n", "WC\n2\nx\n"}}, "Error reading number of exceedence values for snowpack content in snowmelt data file <path>"},
    {"ContentAllocation", true, {{"WC\n2\n3\n", "WC\n2\n2000000\n"}}, "Cannot allocate memory for snowpack content arrays"},
    {"ContentValues", true, {{"4.0 5.0 6.0", "4.0 5.0 lots"}}, "Error reading snowpack content in snowmelt data file <path>"},
    {"ElevationFactorNotFound", true, {{">>> SNOWPACK WC ELEVATION FACTOR", ">>> SNOWPACK WC ELEVATION"}}, "Cannot find snowpack elevation information in snowmelt data file <path>"},
    {"ElevationSeasons", true, {{"FACTOR\n2\n2\n", "FACTOR\nx\n2\n"}}, "Error reading number of seasons for snowpack elevation in snowmelt data file <path>"},
    {"ElevationCount", true, {{"FACTOR\n2\n2\n", "FACTOR\n2\nx\n"}}, "Error reading number of exceedence values for snowpack elevation in snowmelt data file <path>"},
    {"ElevationAllocation", true, {{"FACTOR\n2\n2\n", "FACTOR\n2\n2000000\n"}}, "Cannot allocate memory for snowpack elevation arrays"},
    {"ElevationValues", true, {{"1.3 1.4", "1.3 high"}}, "Error reading initial snowpack elevation in snowmelt data file <path>"},
    {"ElevationSeasonsDiffer", true, {{"FACTOR\n2\n2\n10.0 90.0\n1.1 1.2\n1.3 1.4", "FACTOR\n3\n2\n10.0 90.0\n1.1 1.2\n1.3 1.4\n1.5 1.6"}}, "Number of seasons for snowpack elevation (3) differs from number of seasons for snowpack content (2) in snowmelt data file <path>"},
    {"WaterContentNotFound", false, {{">>> INITAL WATER CONTENT", ">>> INITIAL WATER CONTENT"}}, "Cannot find initial water content in snowmelt data file <path>"},
    {"DesignRuns", true, {{"CONTENT\n2\n7.0", "CONTENT\nx\n7.0"}}, "Error reading number of runs in snowmelt data file <path>"},
    {"DesignRunsAllocation", true, {{"CONTENT\n2\n7.0", "CONTENT\n2000000\n7.0"}}, "Cannot allocate memory for initial water content array"},
    {"DesignWaterContents", true, {{"7.0 9.0", "7.0 deep"}}, "Error reading initial water content in snowmelt data file <path>"},
    {"FitZoneCount", false, {{"CONTENT\n2\n", "CONTENT\nzz\n"}}, "Error reading number of elevation zones in snowmelt data file <path>"},
    {"FitZoneCountDiffers", false, {{"CONTENT\n2\n5.0 8.0", "CONTENT\n3\n5.0 8.0 1.0"}}, "Number of elevation zones for initial water content (3) differs from number of sub-area elevation zones (2) in snowmelt data file <path>"},
    {"FitWaterContents", false, {{"5.0 8.0", "5.0 deep"}}, "Error reading initial water content in snowmelt data file <path>"},
    {"DensityNotFound", false, {{">>> INITAL SNOWPACK DENSITY", ">>> INITAL SNOWPACK"}}, "Cannot find initial density in snowmelt data file <path>"},
    {"Density", false, {{"DENSITY\n30.0", "DENSITY\nthirty"}}, "Error reading initial density in snowmelt data file <path>"},
    {"DensityZero", false, {{"DENSITY\n30.0", "DENSITY\n0.0"}}, "Initial snowpack density must be above 0 in snowmelt data file <path>"},
    {"HypsometryNotFound", true, {{">>> HYPSOMETRIC RANGES", ">>> HYPSOMETRIC"}}, "Cannot find hypsometric data in snowmelt data file <path>"},
    {"HypsometryCount", true, {{"RANGES\n2\n", "RANGES\nx\n"}}, "Error reading number of hypsometic ranges in snowmelt data file <path>"},
    {"FiftyOneRanges", true, {{"RANGES\n2\n", "RANGES\n51\n"}}, "The specified number of hypsometric ranges is greater than the maximum of   50"},
    {"HypsometryValues", true, {{"1900.0", "summit"}}, "Error reading hypsometic data in snowmelt data file <path>"},
    {"SnowCoverNotFound", true, {{">>> SNOW COVER PARAMETERS", ">>> SNOW COVER"}}, "Cannot find parameter variability data in snowmelt data file <path>"},
    {"SnowCoverCount", true, {{"PARAMETERS\n2\n", "PARAMETERS\nx\n"}}, "Error reading number of interstation area for parameter variability in snowmelt data file <path>"},
    {"FiftyOneSnowCoverAreas", true, {{"PARAMETERS\n2\n", "PARAMETERS\n51\n"}}, "The specified number of interstation areas for parameter variability is greater than the maximum of   50"},
    {"SnowCoverFractions", true, {{"0.5 0.7", "0.5 most"}}, "Error reading fraction of snow covered area in snowmelt data file <path>"},
    {"SnowCoverKc", true, {{"0.9 1.2", "0.9 wide"}}, "Error reading kc variability data in snowmelt data file <path>"},
};

// Runs the fixture once per failure case, with the case as the parameter.
class SnowmeltFileFailure : public SnowmeltFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SnowmeltFileFailure, LogsItsMessageAndStopsTheJob) {
  const FailureCase& c = GetParam();
  job().parsnow.designStormMode = "MONTECARLO";
  const std::string text = edited(c.design ? designSnowmeltFile : fitSnowmeltFile, c.edits);
  // Makes sure every edit found its text; otherwise the "edit not found" string would be read as a
  // broken file and fail for some other reason.
  ASSERT_EQ(text.rfind("edit not found", 0), std::string::npos) << text;
  EXPECT_FALSE(read(text));
  EXPECT_EQ(job().genpar.errorFlag, 1);
  std::string message = c.message;
  // Only the first <path> is replaced, which is enough because each message holds at most one.
  if (const std::size_t at = message.find("<path>"); at != std::string::npos) message.replace(at, 6, path());
  // The whole log must be this one line with its leading blank, so the reader stops at the first
  // error and logs nothing after it.
  EXPECT_EQ(f.log(), " " + message + "\n");
  EXPECT_FALSE(job().snowmeltLoaded);
}

// Each case is named by its name field, so names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Messages, SnowmeltFileFailure, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SnowmeltFileTest, AMissingFileIsReported) {
  // read() is not used here, because it would write the file that must be missing.
  job().genpar.snowmeltFile = f.dir.file("none.txt");
  readsnowmeltdata(job());
  EXPECT_EQ(job().genpar.errorFlag, 1);
  EXPECT_EQ(f.log(), " Error opening specified snowmelt data file " + f.dir.file("none.txt") + "\n");
}

}  // namespace
}  // namespace kova::snowmelt
