// The eight categories of the standings: one row each, in the order every table, ranking and
// page keeps them, so that a category is added in one place.
#pragma once

#include <array>

constexpr int kCategories = 8;
enum Category { kAvg, kHR, kRBI, kSB, kW, kSv, kERA, kRatio };

struct CategoryInfo {
  const char* name;        // as the tables head it
  int decimals;            // digits after the point where its value is shown
  bool lower_is_better;    // ranks the lower value first
  bool pitching;           // a pitchers' category, else a batters'
  const char* points_key;  // the key of its rank points in the site's JSON rows
};

inline constexpr std::array<CategoryInfo, kCategories> kCategoryTable = {{
    {"Avg", 3, false, false, "Avg_pts"},
    {"HR", 0, false, false, "HR_pts"},
    {"RBI", 0, false, false, "RBI_pts"},
    {"SB", 0, false, false, "SB_pts"},
    {"W", 0, false, true, "W_pts"},
    {"Sv", 0, false, true, "Sv_pts"},
    {"ERA", 3, true, true, "ERA_pts"},
    {"Ratio", 3, true, true, "Ratio_pts"},
}};

/// ERA and Ratio rank the lower value first, the other categories the higher.
constexpr bool lower_is_better(int category) {
  return kCategoryTable[category].lower_is_better;
}
