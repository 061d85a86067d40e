// Every figure the pages show reads as printf's %.*f would write it, including the rates of every
// count that occurs and the values that sit exactly halfway between two results.
#include "site/pages/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "site_test_support.h"

namespace {

std::string printed(double value, int decimals) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Counts each mismatch once and keeps the first, so a fault reports one line, not millions.
struct Mismatches {
  long count = 0;
  std::string first;
  void check(double value, int decimals) {
    const std::string got = site::fixed(value, decimals);
    const std::string want = printed(value, decimals);
    if (got == want) return;
    if (count++ == 0) first = want + " shown as " + got;
  }
};

TEST(Fixed, EveryAverageEraAndRatioOfTheCountsThatOccur) {
  Mismatches wrong;
  for (int at_bats = 1; at_bats <= 1000; ++at_bats) {
    for (int hits = 0; hits <= at_bats; ++hits) {
      wrong.check(static_cast<double>(hits) / at_bats, 3);
    }
  }
  for (int outs = 1; outs <= 3000; ++outs) {
    for (int runs = 0; runs <= 500; ++runs) {
      wrong.check(static_cast<double>(runs) * 27 / outs, 3);  // ERA
      wrong.check(static_cast<double>(runs) * 3 / outs, 3);   // walks and hits per inning
    }
  }
  // A team's season: many more at-bats and outs.
  for (int at_bats = 1000; at_bats <= 20000; at_bats += 7) {
    for (int hits = 0; hits <= at_bats; hits += 3) {
      wrong.check(static_cast<double>(hits) / at_bats, 3);
    }
  }
  EXPECT_EQ(wrong.count, 0) << wrong.first;
}

TEST(Fixed, PointsTotalsAndCountsInEveryFormat) {
  Mismatches wrong;
  for (int halves = 0; halves <= 20000; ++halves) {
    for (int decimals = 0; decimals <= 3; ++decimals) wrong.check(halves / 2.0, decimals);
  }
  // Shared places give thirds, quarters and so on of a point.
  for (int share = 1; share <= 30; ++share) {
    for (int sum = 0; sum <= 3000; ++sum) wrong.check(static_cast<double>(sum) / share, 1);
  }
  EXPECT_EQ(wrong.count, 0) << wrong.first;
}

TEST(Fixed, HalfwayValuesEdgesAndValuesOutsideTheUsualRange) {
  const double values[] = {0.0625,
                           0.1875,
                           0.3125,
                           0.5625,
                           0.9375,
                           2.5,
                           0.25,
                           0.125,
                           1.0625,
                           0.0005,
                           0.0015,
                           0.9995,
                           999,
                           999.9995,
                           2147483.6475,
                           2147483.648,
                           1e12,
                           1.5e300,
                           -0.0,
                           -0.0625,
                           -1.5,
                           -3.1415,
                           1e-320,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::max(),
                           std::nextafter(0.0625, 1.0),
                           std::nextafter(0.0625, 0.0)};
  for (const double value : values) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      EXPECT_EQ(site::fixed(value, decimals), printed(value, decimals)) << value;
    }
  }
}

}  // namespace
