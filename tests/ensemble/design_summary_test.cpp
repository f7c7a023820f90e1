// The design-storm summary of a small hand-made results file, worked by hand.
#include "ensemble/design_summary.h"

#include <gtest/gtest.h>

namespace kova::ensemble {
namespace {

// Outlet peaks by (aep, duration): (1, 1) 10 14 12; (1, 2) 11 20 13 15; (0.5, 1) 30 31;
// (0.5, 2) 25, a failed run and a row of another site; (1, 12) 9.
constexpr const char* results =
    "set,aep,duration_h,status,site,peak_m3s\n"
    "1,1,1,ok,Outlet,10\n"
    "1,1,1,ok,Bridge,99\n"
    "2,1,1,ok,Outlet,14\n"
    "3,1,1,ok,Outlet,12\n"
    "4,1,2,ok,Outlet,11\n"
    "5,1,2,ok,Outlet,20\n"
    "6,1,2,ok,Outlet,13\n"
    "7,1,2,ok,Outlet,15\n"
    "8,0.5,1,ok,Outlet,30\n"
    "9,0.5,1,ok,Outlet,31\n"
    "10,0.5,2,ok,Outlet,25\n"
    "11,0.5,2,failed,,\n"
    "12,0.5,2,ok,Bridge,80\n"
    "13,1,12,ok,Outlet,9\n";

TEST(DesignSummary, OfAHandMadeResultsFile) {
  std::string message;
  const auto table = parseCsv(results, message);
  ASSERT_TRUE(table) << message;
  const auto summary = summarize(*table, {"aep", "duration_h"}, "Outlet", message);
  ASSERT_TRUE(summary) << message;
  // By hand: (1, 2) sorted 11 13 15 20, median (13 + 15) / 2 = 14, mean 59 / 4 = 14.75; 13
  // (set 6) and 15 (set 7) are both 1 from it, the first in the file is taken. Per aep the
  // larger median: 0.5 -> 1 h (30.5 against 25), 1 -> 2 h (14 against 12 and 9).
  EXPECT_EQ(summaryCsv(*summary),
            "aep,duration_h,count,mean_peak_m3s,median_peak_m3s,min_peak_m3s,max_peak_m3s,critical,"
            "representative_set,representative_peak_m3s\n"
            "0.5,1,2,30.5,30.5,30,31,yes,8,30\n"
            "0.5,2,1,25,25,25,25,,,\n"
            "1,1,3,12,12,10,14,,,\n"
            "1,2,4,14.75,14,11,20,yes,6,13\n"
            "1,12,1,9,9,9,9,,,\n");
  const std::string text = summaryText(*summary);
  EXPECT_NE(text.find("  aep 1, duration_h 2: 4 runs, mean 14.75, median 14, min 11, max 20\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("  aep 0.5: duration_h 1, median 30.5, set 8 (peak 30)\n"), std::string::npos) << text;
}

TEST(DesignSummary, RefusesWhatItCannotSummarize) {
  std::string message;
  const auto table = parseCsv(results, message);
  ASSERT_TRUE(table);
  EXPECT_FALSE(summarize(*table, {"aep", "pattern"}, "Outlet", message));
  EXPECT_EQ(message, "no column \"pattern\" in the results");
  EXPECT_FALSE(summarize(*table, {"aep"}, "Town", message));
  EXPECT_EQ(message, "no run that ran to its end reports the site \"Town\"");
}

}  // namespace
}  // namespace kova::ensemble
