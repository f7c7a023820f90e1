// The search on losses worked out by hand: every method finds a known minimum from a start
// well away from it, keeps to its evaluation budget, and takes failed evaluations in stride.
#include "ensemble/calibrate_search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kova::ensemble {
namespace {

const std::vector<CalibrationRange> kcAndM = {{"kc", 0.3, 10.0, true}, {"m", 0.6, 1.0, false}};

// A smooth bowl with its least value 0 at kc = 1.7, m = 0.77, its two values coupled.
double bowl(const std::vector<double>& v) {
  const double a = std::log(v[0] / 1.7);
  const double b = (v[1] - 0.77) / 0.1;
  return a * a + b * b + 0.5 * a * b;
}

TEST(CalibrateSearch, EveryMethodFindsTheMinimumFromAFarStart) {
  for (Method method : {Method::nelderMead, Method::subplex, Method::bobyqa, Method::global}) {
    SCOPED_TRACE(methodName(method));
    int calls = 0;
    const SearchResult r = search(kcAndM, {8.0, 0.95}, {method, 600, 1e-7},
                                  [&](const std::vector<double>& v, const std::string&) {
                                    ++calls;
                                    return std::optional<double>(bowl(v));
                                  });
    ASSERT_EQ(r.best.size(), 2U);
    EXPECT_NEAR(r.best[0], 1.7, 1.7e-3);
    EXPECT_NEAR(r.best[1], 0.77, 0.77e-3);
    EXPECT_EQ(r.evaluations, calls);
    EXPECT_LE(calls, 600);
  }
}

TEST(CalibrateSearch, NeverGoesBeyondItsBudgetNorOutOfItsRanges) {
  for (Method method : {Method::nelderMead, Method::subplex, Method::bobyqa, Method::global}) {
    SCOPED_TRACE(methodName(method));
    int calls = 0;
    bool inside = true;
    const SearchResult r = search(kcAndM, {50.0, 0.1}, {method, 15, 0.0},  // a start outside both ranges
                                  [&](const std::vector<double>& v, const std::string&) {
                                    ++calls;
                                    inside = inside && v[0] >= 0.3 && v[0] <= 10.0 && v[1] >= 0.6 && v[1] <= 1.0;
                                    return std::optional<double>(bowl(v));
                                  });
    EXPECT_EQ(calls, 15);
    EXPECT_EQ(r.evaluations, 15);
    EXPECT_TRUE(inside);
    EXPECT_EQ(r.stopReason, "evaluation limit reached");
  }
}

// A job that fails for m above 0.9 (where the start lies near): those evaluations count as
// bad, and the search goes on to the minimum.
TEST(CalibrateSearch, FailedEvaluationsCountAsBadAndTheSearchGoesOn) {
  int failed = 0;
  const SearchResult r = search(kcAndM, {5.0, 0.88}, {Method::nelderMead, 600, 1e-7},
                                [&](const std::vector<double>& v, const std::string&) -> std::optional<double> {
                                  if (v[1] > 0.9) {
                                    ++failed;
                                    return std::nullopt;
                                  }
                                  return bowl(v);
                                });
  EXPECT_GT(failed, 0);
  EXPECT_NEAR(r.best[0], 1.7, 1.7e-3);
  EXPECT_NEAR(r.best[1], 0.77, 0.77e-3);
}

// Two hollows: a shallow one beside the start and the deepest one across the range. The
// local search stays in the near one; the global pass finds the far one.
TEST(CalibrateSearch, TheGlobalPassFindsTheDeeperHollowFarFromTheStart) {
  const std::vector<CalibrationRange> one = {{"il.1.1", 0.0, 100.0, false}};
  auto twoHollows = [](const std::vector<double>& v, const std::string&) {
    const double x = v[0] / 100.0;
    return std::optional<double>(std::min((x - 0.2) * (x - 0.2) + 0.1, (x - 0.8) * (x - 0.8)));
  };
  const SearchResult local = search(one, {15.0}, {Method::subplex, 300, 1e-8}, twoHollows);
  EXPECT_NEAR(local.best[0], 20.0, 0.01);
  const SearchResult global = search(one, {15.0}, {Method::global, 300, 1e-8}, twoHollows);
  EXPECT_NEAR(global.best[0], 80.0, 0.01);
  EXPECT_NEAR(*global.bestLoss, 0.0, 1e-8);
}

}  // namespace
}  // namespace kova::ensemble
