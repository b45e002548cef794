/*
 * Checks the random generator for repeatable sequences, correct bounds and even spread. Fixed
 * seeds make each run draw the same numbers, so the statistical checks give the same result every
 * time. The bounds are checked on each draw, while coverage and evenness are judged from counts
 * gathered over thousands of draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/random.h"

namespace {

using engine::Random;

// Interleaves the kinds of draw, 250 floats in total, so two sequences match only if every kind
// advances the generator in the same way.
std::vector<float> MixedDraws(Random& r) {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(float(r.Range(0, 280)));
    out.push_back(r.Range(-1.0f, 1.0f));
    out.push_back(r.Value());
    auto p = r.InsideUnitCircle();
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

TEST(Random, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
  Random a(1234), b(1234), c(1235);
  const auto first = MixedDraws(a);
  EXPECT_EQ(first, MixedDraws(b));
  EXPECT_NE(first, MixedDraws(c));
  a.Seed(1234);
  EXPECT_EQ(first, MixedDraws(a));

  Random::Global().Seed(1234);
  EXPECT_EQ(first, MixedDraws(Random::Global()));
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndReachesEveryValue) {
  struct Case {
    int min, maxExclusive;
    bool everyValueSeen;  // small spans must hit both ends
  };
  // The last two spans do not fit in an int: from -1 to INT_MAX is 2147483648 values, one more
  // than INT_MAX. They catch a range computed in signed int.
  const Case cases[] = {
      {0, 10, true}, {-5, 5, true}, {3, 4, true}, {0, 280, true},
      {INT_MIN, INT_MAX, false}, {-1, INT_MAX, false},
  };
  Random r(7);
  for (const Case& c : cases) {
    std::vector<bool> seen;
    // The subtraction is done for small spans only, since for INT_MIN..INT_MAX it would overflow.
    if (c.everyValueSeen) seen.assign(std::size_t(c.maxExclusive - c.min), false);
    for (int i = 0; i < 20000; ++i) {
      const int v = r.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min) << c.min << ".." << c.maxExclusive;
      ASSERT_LT(v, c.maxExclusive) << c.min << ".." << c.maxExclusive;
      if (c.everyValueSeen) seen[std::size_t(v - c.min)] = true;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << c.min + int(i) << " never drawn";
  }
  // An empty or reversed range gives its minimum.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
}

TEST(Random, IntegerRangeIsUniform) {
  // The map picker divides a draw from [0, 280) by 10; each map must come up equally often.
  Random r(99);
  std::vector<int> counts(28, 0);
  const int draws = 56000;
  for (int i = 0; i < draws; ++i) ++counts[std::size_t(r.Range(0, 280) / 10)];
  // 56000 draws over 28 groups give 2000 per group, with 200 either way allowed.
  for (int n : counts) EXPECT_NEAR(n, draws / 28, draws / 28 * 0.1);
}

TEST(Random, FloatRangesStayWithinTheirBounds) {
  struct Case {
    float min, max;
  };
  // Includes an interval of zero width and a reversed one, which is why the bounds below are
  // sorted with fmin and fmax.
  const Case cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {-5.0f, -5.0f}, {5.0f, 1.0f}, {0.1f, 0.2f}, {-1e6f, 1e6f}};
  Random r(3);
  for (const Case& c : cases) {
    const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
    // Starting each extreme at the opposite bound lets the first draw replace both.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::fmin(seenLo, v);
      seenHi = std::fmax(seenHi, v);
    }
    // The draws cover the whole interval, not a corner of it.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
  }
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, InsideUnitCircleFillsTheDisc) {
  Random r(11);
  int nearEdge = 0, quadrants[4] = {0, 0, 0, 0};
  for (int i = 0; i < 10000; ++i) {
    const auto p = r.InsideUnitCircle();
    const float d2 = p.x * p.x + p.y * p.y;
    ASSERT_LE(d2, 1.0f);
    // Compares squared radii to avoid a root: 0.81 is 0.9 squared.
    if (d2 > 0.81f) ++nearEdge;
    // A negative x adds 1 and a negative y adds 2, so (-0.5, 0.3) counts in quadrant 1.
    ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  // Uniform over the area: 19% of points lie beyond radius 0.9.
  EXPECT_NEAR(nearEdge, 1900, 250);
  for (int q : quadrants) EXPECT_NEAR(q, 2500, 250);
}

}  // namespace
