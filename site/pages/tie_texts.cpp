/*
 * Turns category values and places into display text, keeping real ties visible and parting false
 * ones. For each category, value_texts() first prints each team's value and groups teams by text,
 * then reprints only the groups whose floats differ, with the decimals telling_decimals() finds.
 * place_texts() works apart from this, on places already computed.
 */
#include "site/pages/tie_texts.h"

#include <algorithm>
#include <map>

#include "site/model/places.h"
#include "site/pages/numbers.h"

namespace site {

namespace {

// The fewest decimals past `least` at which the distinct `floats` all print apart.
int telling_decimals(const std::vector<float>& floats, int least) {
  // Two floats 0.2504 and 0.2501 with `least` 3 part at 4 decimals. The floats must be distinct:
  // equal ones would run on to the cap, which is returned untested.
  for (int decimals = least + 1; decimals < kMostDecimals; ++decimals) {
    std::vector<std::string> texts;
    for (float value : floats) texts.push_back(fixed(static_cast<double>(value), decimals));
    std::sort(texts.begin(), texts.end());
    if (std::adjacent_find(texts.begin(), texts.end()) == texts.end()) return decimals;
  }
  return kMostDecimals;
}

}  // namespace

std::vector<std::array<std::string, kCategories>> value_texts(
    const std::vector<SiteStandingRow>& rows, const std::vector<int>& teams) {
  std::vector<std::array<std::string, kCategories>> texts(rows.size());
  for (int c = 0; c < kCategories; ++c) {
    // The teams of each printed text.
    std::map<std::string, std::vector<int>> alike;
    for (int t : teams) {
      std::string& text = texts[t][c];
      text = standing_value(rows[t], c);
      // The map keeps its own copy of the text, so rewriting `texts` below leaves the groups
      // intact.
      alike[text].push_back(t);
    }
    for (const auto& [text, holders] : alike) {
      std::vector<float> floats;
      for (int t : holders) floats.push_back(static_cast<float>(rows[t].values[c]));
      std::sort(floats.begin(), floats.end());
      floats.erase(std::unique(floats.begin(), floats.end()), floats.end());
      // One float left means a sole holder or a real tie: the first text stands.
      if (floats.size() < 2) continue;
      const int decimals = telling_decimals(floats, kCategoryTable[c].decimals);
      for (int t : holders) {
        // Goes through float again, so the digits printed are the ones telling_decimals()
        // compared.
        texts[t][c] = fixed(static_cast<double>(static_cast<float>(rows[t].values[c])), decimals);
      }
    }
  }
  return texts;
}

std::vector<std::string> place_texts(const std::vector<int>& place, const std::vector<int>& teams) {
  std::vector<std::string> texts(place.size());
  for (int t : teams) {
    const bool shared = std::any_of(teams.begin(), teams.end(),
                                    [&](int o) { return o != t && place[o] == place[t]; });
    texts[t] = (shared ? "T" : "") + std::to_string(place[t]);
  }
  return texts;
}

}  // namespace site
