// Ties shown as ties: values that print alike but rank apart as 32-bit floats get the fewest
// decimals that tell them apart, equal floats keep theirs; shared places read "T6".
#include "site/pages/tie_texts.h"

#include "site_test_support.h"

namespace {

// Rows whose category `category` holds `values`, the other categories 0.
std::vector<SiteStandingRow> rows_of(int category, const std::vector<double>& values) {
  std::vector<SiteStandingRow> rows(values.size());
  for (size_t t = 0; t < values.size(); ++t) rows[t].values[category] = values[t];
  return rows;
}

std::vector<int> all_of(size_t count) {
  std::vector<int> teams;
  for (size_t t = 0; t < count; ++t) teams.push_back(static_cast<int>(t));
  return teams;
}

TEST(ValueTexts, ValuesThatPrintAlikeButRankApartGetTheDecimalsThatTellThemApart) {
  const struct {
    const char* what;
    int category;
    std::vector<double> values;
    std::vector<std::string> want;
  } cases[] = {
      {"three averages of 0.284 and one apart",
       kAvg,
       {0.2843, 0.2841, 0.2900, 0.2838},
       {"0.2843", "0.2841", "0.290", "0.2838"}},
      {"four decimals alike, five apart", kAvg, {0.28431, 0.28434}, {"0.28431", "0.28434"}},
      {"ERA", kERA, {3.1241, 3.1244, 4.5}, {"3.1241", "3.1244", "4.500"}},
      // 333/1109 and 9545/31788 differ, but not once rounded to floats: a real tie.
      {"equal floats", kAvg, {333.0 / 1109, 9545.0 / 31788}, {"0.300", "0.300"}},
      // With a third value apart, the tied two show the same text, the third its own.
      {"equal floats beside a third",
       kAvg,
       {333.0 / 1109, 9545.0 / 31788, 9546.0 / 31788},
       {"0.30027", "0.30027", "0.30030"}},
      {"a counter", kHR, {10, 10, 9}, {"10", "10", "9"}},
      {"the 999 of no outs", kRatio, {999, 999}, {"999.000", "999.000"}},
  };
  for (const auto& c : cases) {
    const std::vector<SiteStandingRow> rows = rows_of(c.category, c.values);
    const auto texts = site::value_texts(rows, all_of(rows.size()));
    std::vector<std::string> got;
    for (const auto& team : texts) got.push_back(team[c.category]);
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(ValueTexts, OnlyTheTeamsOfTheWeekCount) {
  // The second team is not in the standings: its value leaves the first one's as it is.
  const std::vector<SiteStandingRow> rows = rows_of(kAvg, {0.2843, 0.2841, 0.3});
  const auto texts = site::value_texts(rows, {0, 2});
  EXPECT_EQ(texts[0][kAvg], "0.284");
  EXPECT_EQ(texts[1][kAvg], "");
  EXPECT_EQ(texts[2][kAvg], "0.300");
}

TEST(PlaceTexts, ASharedPlaceReadsTAndThePlace) {
  // Places 1, 2, 2 and 4 of four teams, and a fifth team not in the standings holding a place
  // of 4 from a week before: it shares nothing.
  const std::vector<int> place = {1, 2, 2, 4, 4};
  const std::vector<std::string> want = {"1", "T2", "T2", "4", ""};
  EXPECT_EQ(site::place_texts(place, {0, 1, 2, 3}), want);
}

}  // namespace
