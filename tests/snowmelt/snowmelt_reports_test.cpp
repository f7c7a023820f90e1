// Tests of the snowmelt echo blocks, written out field by field from their layouts.
#include <gtest/gtest.h>

#include <string>

#include "snowmelt/snowmelt.h"
#include "snowmelt/snowmelt_labels.h"
#include "support/job_fixture.h"

namespace kova::snowmelt {
namespace {

// Builds a run of n spaces, used to write the fixed-width padding at the end of each expected row.
std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Fixture for a job with three sub-areas in two elevation zones. The shares are chosen so that
// each sub-area shows a different pattern of filled and blank cells.
class SnowmeltReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.open("", "", 3);
    state::Parsnow& p = f.job->parsnow;
    f.job->kov.nSubAreas = 3;
    p.nElevZones = 2;
    // The list holds one more value than there are zones. The last value, 2000, only bounds the
    // top of zone 2 and never appears as a heading.
    p.elZone = {999.5F, 1500.4F, 2000.0F};  // headings 1000 (half away from zero) and 1500
    // The shares are stored per sub-area, zone by zone: A 0.6/0.4, B 0.0/1.0, C 1.0/0.0. A share
    // of 0.0 prints as a blank six-character cell, not as 0.00.
    p.elProp = {0.6F, 0.4F, 0.0F, 1.0F, 1.0F, 0.0F};
    // There is one flag per sub-area, and the flags are echoed in the Forest Flag row in sub-area
    // order.
    p.fFlag = {1, 2, 1};
    // There is one depth per zone. Each sub-area repeats that depth in every zone where it has a
    // share, and 5.24 prints rounded to one decimal as 5.2.
    p.wcDepths = {5.24F, 12.0F};
    // A single density fills every cell that has a share, so each such cell prints 30.0.
    p.initialDensity = 30.0F;
  }
  state::Parsnow& p() { return f.job->parsnow; }
  test::JobFixture f;
};

// Rows: 2 blanks, label, 6 blanks, a 6-character cell per zone (blank where the sub-area has
// no share), padded to 16 + 6 x zones characters.
TEST_F(SnowmeltReportTest, ElevationSharesAndForestationFlags) {
  writeelprop(*f.job);
  // The elevation table comes first. A blank line then separates it from the forestation rows.
  EXPECT_EQ(f.output(),
            "\n\n"
            " Sub-    Proportion of Sub-Area in Given Elevation Zone\n"
            " area    1000  1500\n"
            "   A        0.60  0.40" + blanks(6) + "\n"
            "   B      " + blanks(6) + "  1.00" + blanks(6) + "\n"
            "   C        1.00" + blanks(6) + blanks(6) + "\n"
            "\n"
            " Subarea      A  B  C\n"
            " Forest Flag  1  2  1\n");
}

TEST_F(SnowmeltReportTest, InitialWaterContentsAndDensities) {
  writepackinit(*f.job);
  // Row C ends with blanks(12): six for its empty zone-2 cell and six of padding, for 16 + 6 x 2 =
  // 28 characters.
  const std::string rows = "   A         5.2  12.0" + blanks(6) + "\n"
                           "   B      " + blanks(6) + "  12.0" + blanks(6) + "\n"
                           "   C         5.2" + blanks(12) + "\n";
  const std::string densities = "   A        30.0  30.0" + blanks(6) + "\n"
                                "   B      " + blanks(6) + "  30.0" + blanks(6) + "\n"
                                "   C        30.0" + blanks(12) + "\n";
  EXPECT_EQ(f.output(), "\n\n Sub-    Initial SnowPack Water Content (cm) in Given Elevation Zone\n"
                        " area    1000  1500\n" + rows +
                        "\n\n Sub-    Initial SnowPack Densities (%) in Given Elevation Zone\n"
                        " area    1000  1500\n" + densities);
}

// 45 sub-areas: blocks of 20, 20 and 5, the labels past Z in two letters.
TEST_F(SnowmeltReportTest, ForestationInBlocksOfTwenty) {
  // With 45 sub-areas the forestation rows wrap after every twentieth sub-area.
  f.job->kov.nSubAreas = 45;
  p().nElevZones = 1;
  // A single zone still needs two boundaries.
  p().elZone = {0.0F, 1.0F};
  p().elProp.assign(45, 1.0F);
  p().fFlag.assign(45, 2);
  // Only the last flag differs, so the test shows that the final short block ends with sub-area
  // 45.
  p().fFlag[44] = 1;
  writeelprop(*f.job);
  const std::string out = f.output();
  // Skips the elevation table, whose 45 rows are not under test here.
  const std::size_t at = out.find("\n\n Subarea");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.substr(at),
            "\n\n Subarea      A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P  Q  R  S  T\n"
            " Forest Flag  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2\n"
            "\n Subarea      U  V  W  X  Y  Z AA AB AC AD AE AF AG AH AI AJ AK AL AM AN\n"
            " Forest Flag  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2\n"
            "\n Subarea     AO AP AQ AR AS\n"
            " Forest Flag  2  2  2  2  1\n");
}

// Labels are two characters wide. Numbers 1 to 26 give a letter with a leading blank, 27 gives AA,
// 52 gives AZ and 53 gives BA. 702 = 26 + 26 x 26 is the last pair, ZZ, and any number past it
// gives **.
TEST(SubAreaLabel, OneLetterThenTwoThenStars) {
  const state::Job job;
  const std::pair<int, const char*> cases[] = {{1, " A"},  {26, " Z"},  {27, "AA"},  {52, "AZ"},
                                               {53, "BA"}, {702, "ZZ"}, {703, "**"}, {5000, "**"}};
  for (const auto& [j, label] : cases) EXPECT_EQ(subAreaLabel(job, j), label) << j;
}

// Blocks of ten increments to the end of burst 1, lines of 75 characters; increments past
// the series print as 0.
TEST_F(SnowmeltReportTest, TemperatureAndWindSeries) {
  // The burst length, not the series length, sets the number of columns. Its 12 increments print
  // as a block of 10 followed by a block of 2.
  f.job->burst1Finish = 12;
  p().tempElevation = 1200.0F;
  p().tempLocation = "Alpine Hut" + blanks(40);
  p().windLocation = "Ridge" + blanks(45);
  p().windDataFlag = 1;
  // The series holds only 11 values, so increment 12 prints 0.0 in both the temperature and wind
  // rows.
  p().nTempIncrements = 11;
  for (int t = 0; t < 11; ++t) {
    // Values of t - 2.24 round to one decimal: -2.24 prints -2.2 and 0.76 prints 0.8.
    p().tempSeries[static_cast<std::size_t>(t)] = static_cast<float>(t) - 2.24F;
    p().windSeries[static_cast<std::size_t>(t)] = 10.0F * static_cast<float>(t);
  }
  writeclim(*f.job);
  // The 14-character label plus ten 6-character cells gives 74 characters, and the trailing blank
  // makes 75. In the short block, 14 + 2 x 6 + 49 blanks also gives 75.
  const std::string incs1 = " Time Inc    :     1     2     3     4     5     6     7     8     9    10 \n";
  const std::string incs2 = " Time Inc    :    11    12" + blanks(49) + "\n";
  EXPECT_EQ(f.output(),
            "\n\n Temperature Data (at elevation 1200.0) - Alpine Hut" + blanks(40) + "\n"
            "\n" + incs1 +
            " Temp (Deg C):  -2.2  -1.2  -0.2   0.8   1.8   2.8   3.8   4.8   5.8   6.8 \n"
            "\n" + incs2 +
            " Temp (Deg C):   7.8   0.0" + blanks(49) + "\n"
            "\n\n Wind Data - Ridge" + blanks(45) + "\n"
            "\n" + incs1 +
            " Wind (km/hr):   0.0  10.0  20.0  30.0  40.0  50.0  60.0  70.0  80.0  90.0 \n"
            "\n" + incs2 +
            " Wind (km/hr): 100.0   0.0" + blanks(49) + "\n");
}

TEST_F(SnowmeltReportTest, NoWindBlockWithoutWindData) {
  // With the wind flag left unset, no wind heading or rows are expected. Three increments of
  // untouched series print as zeros, padded by 14 + 18 + 43 = 75.
  f.job->burst1Finish = 3;
  p().tempLocation = blanks(50);
  writeclim(*f.job);
  const std::string out = f.output();
  EXPECT_EQ(out.find("Wind"), std::string::npos);
  EXPECT_NE(out.find(" Temp (Deg C):   0.0   0.0   0.0" + blanks(43) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace kova::snowmelt
