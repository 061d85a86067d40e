// Every figure the pages show reads as printf's %.*f would write it, including the rates of every
// count that occurs and the values that sit exactly halfway between two results; a rate with
// nothing to be worked out of shows a dash.
#include "site/pages/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "site/model/site_model.h"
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

// A rate has no value without at-bats (Avg) or outs (ERA, Ratio); at-bats without a hit and
// outs without a run are real zeros.
TEST(RateValue, DashWithoutAtBatsOrOutsOnly) {
  const std::string dash = "\xE2\x80\x94";
  const struct {
    int category;
    double value;
    int denominator;
    std::string shown;
  } cases[] = {
      {kAvg, 0.0, 0, dash},   {kAvg, 0.0, 4, "0.000"},   {kAvg, 0.3, 120, "0.300"},
      {kERA, 0.0, 0, dash},   {kERA, 0.0, 9, "0.000"},   {kERA, 3.24, 100, "3.240"},
      {kRatio, 0.0, 0, dash}, {kRatio, 0.0, 1, "0.000"}, {kRatio, 1.2, 100, "1.200"},
      {kERA, 27.0, 0, dash},  // earned runs without an out: still no ERA
  };
  for (const auto& c : cases) {
    EXPECT_EQ(site::rate_value(c.category, c.value, c.denominator), c.shown)
        << kCategoryTable[c.category].name << " " << c.value << " over " << c.denominator;
  }
}

TEST(StandingValue, DashForTheRatesOfAScopeWithoutAtBatsOrOuts) {
  const std::string dash = "\xE2\x80\x94";
  SiteStandingRow row;
  row.values = {0, 0, 0, 0, 2, 1, 4.5, 1.25};
  const struct {
    bool no_at_bats, no_outs;
    std::array<std::string, kCategories> shown;
  } cases[] = {
      {false, false, {"0.000", "0", "0", "0", "2", "1", "4.500", "1.250"}},
      {true, false, {dash, "0", "0", "0", "2", "1", "4.500", "1.250"}},
      {false, true, {"0.000", "0", "0", "0", "2", "1", dash, dash}},
      {true, true, {dash, "0", "0", "0", "2", "1", dash, dash}},
  };
  for (const auto& c : cases) {
    row.no_at_bats = c.no_at_bats;
    row.no_outs = c.no_outs;
    for (int category = 0; category < kCategories; ++category) {
      EXPECT_EQ(site::standing_value(row, category), c.shown[category])
          << kCategoryTable[category].name << ", no at-bats " << c.no_at_bats << ", no outs "
          << c.no_outs;
    }
  }
}

}  // namespace
