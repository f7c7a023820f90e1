// The fit statistics against a five-ordinate pair worked by hand, and their undefined cases.
#include "report/fit_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/job_run.h"

namespace kova::report {
namespace {

// Worked on paper:
//   O = 1 3 5 4 2   (mean 3, deviations -2 0 2 1 -1, sum of squares 10, sum 15)
//   S = 2 6 5 2 1   (mean 3.2, deviations -1.2 2.8 1.8 -1.2 -2.2, sum of squares 18.8, sum 16)
//   S - O = 1 3 0 -2 -1, sum of squares 15;  cross products 2.4 + 0 + 3.6 - 1.2 + 2.2 = 7
//   NSE = 1 - 15/10 = -0.5;  RSR = sqrt(15)/sqrt(10) = 1.2247449
//   r = 7/sqrt(10 x 18.8) = 0.5105275;  alpha = sqrt(18.8/10) = 1.3711309;  beta = 3.2/3 = 1.0666667
//   KGE = 1 - sqrt(0.4894725^2 + 0.3711309^2 + 0.0666667^2) = 1 - sqrt(0.3817666) = 0.3821279
//   PBIAS = 100 (15 - 16)/15 = -6.6666667;  volume error = +6.6666667 %
//   peaks: recorded 5 at ordinate 2, calculated 6 at ordinate 1: error 1 m3/s, 20 %, -1 x 0.5 h
const std::vector<float> recorded{1, 3, 5, 4, 2};
const std::vector<float> calculated{2, 6, 5, 2, 1};

TEST(FitStatistics, FivePairWorkedByHand) {
  const FitStatistics f = fitStatistics(recorded, calculated, 0.5);
  EXPECT_EQ(f.ordinates, 5);
  const struct {
    const char* name;
    std::optional<double> value;
    double expected;
  } rows[] = {
      {"NSE", f.nse, -0.5},
      {"RSR", f.rsr, 1.2247449},
      {"r", f.kgeCorrelation, 0.5105275},
      {"alpha", f.kgeVariability, 1.3711309},
      {"beta", f.kgeBias, 1.0666667},
      {"KGE", f.kge, 0.3821279},
      {"PBIAS", f.percentBias, -6.6666667},
      {"volume error", f.volumeErrorPercent, 6.6666667},
      {"peak error", f.peakError, 1.0},
      {"peak error %", f.peakErrorPercent, 20.0},
      {"peak timing", f.peakTimingError, -0.5},
  };
  for (const auto& row : rows) {
    ASSERT_TRUE(row.value.has_value()) << row.name;
    EXPECT_NEAR(*row.value, row.expected, 1e-6) << row.name;
  }
}

TEST(FitStatistics, ConstantRecordedFlowsLeaveTheVarianceRatiosUndefined) {
  // O = 2 2 2 2 2: no variance, so NSE, RSR, r, alpha and KGE have no value; the volume
  // still compares: beta = 3.2/2 = 1.6, PBIAS = 100 (10 - 16)/10 = -60.
  const std::vector<float> flat{2, 2, 2, 2, 2};
  const FitStatistics f = fitStatistics(flat, calculated, 1.0);
  EXPECT_FALSE(f.nse);
  EXPECT_FALSE(f.rsr);
  EXPECT_FALSE(f.kgeCorrelation);
  EXPECT_FALSE(f.kgeVariability);
  EXPECT_FALSE(f.kge);
  EXPECT_NEAR(f.kgeBias.value(), 1.6, 1e-12);
  EXPECT_NEAR(f.percentBias.value(), -60.0, 1e-12);
  EXPECT_NEAR(f.peakError.value(), 4.0, 1e-12);
  EXPECT_NEAR(f.peakTimingError.value(), 1.0, 1e-12);  // first of the equal maxima: ordinate 0
}

TEST(FitStatistics, ZeroRecordedVolumeLeavesTheRelativeErrorsUndefined) {
  const std::vector<float> zero(5, 0.0F);
  const FitStatistics f = fitStatistics(zero, calculated, 1.0);
  EXPECT_FALSE(f.nse);
  EXPECT_FALSE(f.kge);
  EXPECT_FALSE(f.kgeBias);
  EXPECT_FALSE(f.percentBias);
  EXPECT_FALSE(f.volumeErrorPercent);
  EXPECT_FALSE(f.peakErrorPercent);
  EXPECT_FALSE(f.peakTimingError);
  EXPECT_NEAR(f.peakError.value(), 6.0, 1e-12);
}

TEST(FitStatistics, ConstantCalculatedFlowsHaveNoCorrelation) {
  // S = 3 3 3 3 3 against O: alpha = 0, beta = 1, r undefined, so KGE undefined;
  // NSE = 1 - (4+0+4+1+1)/10 = 0.
  const std::vector<float> flat{3, 3, 3, 3, 3};
  const FitStatistics f = fitStatistics(recorded, flat, 1.0);
  EXPECT_NEAR(f.nse.value(), 0.0, 1e-12);
  EXPECT_NEAR(f.kgeVariability.value(), 0.0, 1e-12);
  EXPECT_NEAR(f.kgeBias.value(), 1.0, 1e-12);
  EXPECT_FALSE(f.kgeCorrelation);
  EXPECT_FALSE(f.kge);
}

TEST(FitStatistics, NoOrdinatesGiveNothing) {
  const FitStatistics f = fitStatistics({}, calculated, 1.0);
  EXPECT_EQ(f.ordinates, 0);
  EXPECT_FALSE(f.nse || f.kge || f.percentBias || f.rsr || f.peakError || f.peakTimingError);
}

TEST(SiteFit, ComparesOnlyTheRecordedOrdinates) {
  // The recorded column holds zeros outside the ordinates the storm file gave (2 to 6);
  // the calculated flows there must not count.
  driver::SiteResult site;
  site.kind = 1;
  site.hydrograph1 = {9, 9, 2, 6, 5, 2, 1, 9};
  site.hydrograph2 = {0, 0, 1, 3, 5, 4, 2, 0};
  site.recordedFirst = 2;
  site.recordedCount = 5;
  const std::optional<FitStatistics> f = siteFit(site, 0.5);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ordinates, 5);
  EXPECT_NEAR(f->nse.value(), -0.5, 1e-6);
  EXPECT_NEAR(f->kge.value(), 0.3821279, 1e-6);
  EXPECT_NEAR(f->peakTimingError.value(), -0.5, 1e-12);
}

TEST(SiteFit, NoneWithoutARecordedHydrograph) {
  driver::SiteResult site;
  site.kind = 6;  // a storage's outflow and inflow: two hydrographs, neither recorded
  site.hydrograph1 = {1, 2, 3};
  site.hydrograph2 = {1, 2, 3};
  EXPECT_FALSE(siteFit(site, 1.0));
}

TEST(SiteFit, AWholeJobsGaugeComparesTheOrdinatesItsStormFileRecorded) {
  // A station recorded from increment 2 to 6 of a 10-increment TEST run: the recorded column
  // holds those five flows at ordinates 2 to 6 and zeros elsewhere, which must not count.
  const std::string catchment = "Gauged\n4\n1, 1.0, -99\n7.1\n1, 3.0, -99\n0\n1.0, 1.0, -99\n0\n";
  const std::string storm = "Window\nTEST\n1.0, 10, 1, 1, 0, -99\n0, 3\nPluvio\n10 20 10 -99\n"
                            "2, 6, -99\nStation\n1 3 5 4 2 -99\n";
  test::CalibrationRun run(catchment, storm, 2,
                           "NumISA     2\nkc, m     0.5 1.0\nNumBurst   1\nIL, CL    10.0 0.0\nIL, CL    10.0 0.0\n");
  ASSERT_EQ(run.status, 0) << run.log();
  const driver::Results r = driver::collectResults(*run.job, run.status);
  const auto gauge = std::find_if(r.sites.begin(), r.sites.end(), [](const auto& s) { return s.kind == 1; });
  ASSERT_NE(gauge, r.sites.end());
  EXPECT_EQ(gauge->recordedFirst, 2);
  EXPECT_EQ(gauge->recordedCount, 5);
  const std::span<const float> column(gauge->hydrograph2);
  EXPECT_EQ(std::vector<float>(column.begin() + 2, column.begin() + 7), recorded);
  const std::optional<FitStatistics> f = siteFit(*gauge, r.timeIncrement);
  ASSERT_TRUE(f);
  const std::span<const float> calc(gauge->hydrograph1);
  const FitStatistics direct = fitStatistics(recorded, calc.subspan(2, 5), 1.0);
  EXPECT_EQ(f->ordinates, 5);
  EXPECT_EQ(f->nse, direct.nse);
  EXPECT_EQ(f->kge, direct.kge);
  EXPECT_EQ(f->peakTimingError, direct.peakTimingError);
  for (const auto& s : r.sites) {
    if (s.kind == 1) continue;
    EXPECT_FALSE(siteFit(s, r.timeIncrement)) << s.title;
  }
}

}  // namespace
}  // namespace kova::report
