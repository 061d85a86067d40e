/*
 * Copies batting and pitching counts into the site's own structs, adds the rates the player
 * database works out, and turns position bits into text.
 */
#include "site/model/site_figures.h"

#include "playerdb/positions.h"
#include "playerdb/queries.h"

// The values fill SiteBatting by position, so they must follow its field order.
SiteBatting batting_of(const BatStats& bat) {
  return {bat.at_bats, bat.hits, bat.home_runs, bat.rbi, bat.stolen_bases, pdb_avg(bat)};
}

SitePitching pitching_of(const PitchStats& pitch) {
  return {pitch.outs,  pitch.wins, pitch.saves,    pitch.earned_runs,
          pitch.walks, pitch.hits, pdb_era(pitch), pdb_ratio(pitch)};
}

std::string position_codes(uint16_t bits) {
  std::string codes;
  for (const PositionDef& position : position_table) {
    if ((bits & position.bit) == 0) continue;
    if (!codes.empty()) codes += ' ';
    codes += position.code;
  }
  return codes;
}
