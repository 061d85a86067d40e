#include "site/model/player_history.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/text.h"
#include "league/roster.h"
#include "playerdb/positions.h"
#include "playerdb/queries.h"
#include "reports/roster_view.h"
#include "reports/team_page.h"
#include "site/model/player_names.h"
#include "site/model/roster_entries.h"
#include "site/model/site_figures.h"

namespace {

using Counts = std::array<int16_t, 6>;

std::string field_text(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

// The season to date of each week through `week` in which it changed, gathered in `scratch`
// first so that the lines take one block of their own size. The record of interval w holds the
// season to date as the weekly file gave it, which the queries of intervals 1 .. w read; it is
// read here directly, every week of every player.
std::vector<SiteSeasonLine> season_of(const PlayerDb& db, const PlayerStatNode& record,
                                      int16_t week, std::vector<SiteSeasonLine>& scratch) {
  scratch.clear();
  Counts last{};
  for (int16_t w = 1; w <= week; ++w) {
    const IntervalRecord& interval = db.interval_record(record, w);
    Counts now;
    if (record.is_batter != 0) {
      const BatRecord& bat = interval.bat;
      now = {static_cast<int16_t>(bat.at_bats),
             static_cast<int16_t>(bat.hits),
             bat.home_runs,
             bat.rbi,
             bat.stolen_bases,
             0};
    } else {
      const PitchRecord& pitch = interval.pitch;
      now = {static_cast<int16_t>(pitch.outs),
             pitch.wins,
             pitch.saves,
             static_cast<int16_t>(pitch.earned_runs),
             static_cast<int16_t>(pitch.walks),
             static_cast<int16_t>(pitch.hits)};
    }
    if (now == last) continue;
    scratch.push_back({w, now});
    last = now;
  }
  return std::vector<SiteSeasonLine>(scratch.begin(), scratch.end());
}

// His club: that of the latest week whose file named him, else the one he was made with.
std::string club_of(const PlayerDb& db, const PlayerStatNode& record, int16_t week) {
  for (int16_t w = week; w >= db.first_interval; --w) {
    const IntervalRecord& interval = db.interval_record(record, w);
    if (interval.team_code[0] != '\0') {
      return field_text(interval.team_code, sizeof interval.team_code - 1);
    }
  }
  return field_text(record.base_team, sizeof record.base_team - 1);
}

SiteAvailability availability_of(uint8_t availability) {
  switch (availability) {
    case kOnRoster:
      return SiteAvailability::kRostered;
    case kHidden:
      return SiteAvailability::kHidden;
    case kCarriedOver:
      return SiteAvailability::kCarriedOver;
    default:
      return SiteAvailability::kFree;
  }
}

// The status word and its date; a waiver mark lasts for the week of the release only, as on the
// free-agent list.
std::string status_of(const PlayerStatus& status, int16_t week) {
  const std::string word = field_text(status.status_word, sizeof status.status_word - 1);
  if (word.empty() || (word == "WAIV" && status.status_week != week)) return "";
  const std::string date = field_text(status.status_date, sizeof status.status_date - 1);
  return date.empty() ? word : word + " on " + date;
}

void fill_player(const PlayerDb& db, const PlayerStatNode& record, int16_t week,
                 std::vector<SiteSeasonLine>& scratch, SitePlayer& player) {
  player.pitcher = record.is_batter == 0;
  player.page_key = player_page_key(record.last_name, record.first_name, player.pitcher);
  player.name = initials_name(record.last_name, record.first_name);
  player.mlb_team = club_of(db, record, week);
  player.positions = position_codes(record.positions);
  player.availability = availability_of(record.player_status.availability);
  player.status = status_of(record.player_status, week);
  player.season = season_of(db, record, week, scratch);
}

SiteStint stint_of(const Season& season, const RosterEntry& entry, int team, int16_t week,
                   const PlayerStatNode* player) {
  const EntryView view{&entry, entry_as_of(entry, week)};
  const bool pitcher = season.league.slots.is_pitcher_slot(view.now.slot);
  SiteStint stint;
  stint.team = team;
  stint.slot = slot_name(season, view.now.slot);
  stint.from_week = entry.start;
  const int16_t to = last_counted(view, week);
  stint.to_week = std::max<int>(to, entry.start - 1);
  stint.state = view.now.state == kActive     ? SiteStintState::kActive
                : view.now.state == kReserved ? SiteStintState::kReserved
                                              : SiteStintState::kReleased;
  stint.salary = salary_text(entry.salary);
  stint.contract = contract_text(entry.contract);
  stint.pitcher = pitcher;
  // The figures the standings count for the team: its year to date holds the stint once it has
  // begun.
  if (entry.start <= week) {
    const PlayerDb& db = season.players;
    if (pitcher) {
      stint.pitch =
          pitching_of(pitch_or_zeros(db, player, entry.key, entry.start - 1, to, nullptr));
    } else {
      stint.bat = batting_of(bat_or_zeros(db, player, entry.key, entry.start - 1, to, nullptr));
    }
  }
  append_entry_moves(season, entry, team, week, stint.moves);
  return stint;
}

// The names a player is ordered by: his record's, or those of the entry that names him.
struct SortName {
  std::string_view last;
  std::string_view first;
  bool pitcher;
};

// The order of the player database: last names, then first names, each as folded ASCII bytes,
// then the pitcher before the batter.
int compare_folded(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = fold_ascii(a[i]);
    const unsigned char y = fold_ascii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool before(const SortName& a, const SortName& b) {
  if (int c = compare_folded(a.last, b.last); c != 0) return c < 0;
  if (int c = compare_folded(a.first, b.first); c != 0) return c < 0;
  return a.pitcher && !b.pitcher;
}

// Puts the players no record has (those from `recorded` on) in their places among the others,
// which are in order already.
void merge_unrecorded(std::vector<SitePlayer>& players, std::size_t recorded,
                      const std::vector<SortName>& names) {
  std::vector<std::size_t> order(players.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto by_name = [&](std::size_t a, std::size_t b) { return before(names[a], names[b]); };
  const auto middle = order.begin() + static_cast<std::ptrdiff_t>(recorded);
  std::sort(middle, order.end(), by_name);
  std::inplace_merge(order.begin(), middle, order.end(), by_name);
  std::vector<SitePlayer> sorted;
  sorted.reserve(players.size());
  for (std::size_t i : order) sorted.push_back(std::move(players[i]));
  players = std::move(sorted);
}

}  // namespace

SeasonPlayers::SeasonPlayers(const Season& season, std::size_t parts)
    : season_(season),
      parts_(std::max<std::size_t>(parts, 1)),
      week_(std::min(season.calendar.current_interval, season.players.last_interval)) {}

void SeasonPlayers::list() {
  const PlayerDb& db = season_.players;
  // The players the roster entries count, found once each, then every record.
  int team = 0;
  for (const RotoTeam& roto : season_.league.teams) {
    for (const RosterEntry& entry : roto.roster) {
      if (entry.made_in > week_) continue;
      const PlayerStatNode* player =
          find_as(db, entry.key, counted_as_pitcher(season_, entry, week_));
      counted_.push_back({&entry, team, player});
      if (player != nullptr) index_of_.emplace(player, 0);
    }
    ++team;
  }
  db.walk([&](const PlayerStatNode& record) {
    if (auto at = index_of_.find(&record); at != index_of_.end()) at->second = records_.size();
    records_.push_back(&record);
    return true;
  });
  players_.resize(records_.size());
}

void SeasonPlayers::fill(std::size_t part) {
  const PlayerDb& db = season_.players;
  if (part == 0) {
    try {
      list();
    } catch (...) {
      // The other parts then find nothing to fill, and the failure goes to the caller.
      records_.clear();
      listed_.count_down();
      throw;
    }
    listed_.count_down();
  } else {
    listed_.wait();
  }
  // Each part fills an even share of the records, in their order.
  const std::size_t from = records_.size() * part / parts_;
  const std::size_t to = records_.size() * (part + 1) / parts_;
  std::vector<SiteSeasonLine> scratch;
  scratch.reserve(static_cast<std::size_t>(std::max<int16_t>(week_, 0)));
  for (std::size_t i = from; i < to; ++i)
    fill_player(db, *records_[i], week_, scratch, players_[i]);
}

std::vector<SitePlayer> SeasonPlayers::take() {
  std::vector<SitePlayer> players = std::move(players_);
  // Players no record has: one for each key their entries give.
  const std::size_t recorded = players.size();
  std::unordered_map<std::string, std::size_t> unrecorded;
  std::vector<SortName> unrecorded_names;
  for (const Counted& stint : counted_) {
    std::size_t at;
    if (stint.player != nullptr) {
      at = index_of_[stint.player];
    } else {
      const bool pitcher = counted_as_pitcher(season_, *stint.entry, week_);
      std::string key = entry_page_key(season_, *stint.entry, pitcher);
      auto [found, fresh] = unrecorded.emplace(key, players.size());
      at = found->second;
      if (fresh) {
        SitePlayer& player = players.emplace_back();
        player.page_key = std::move(key);
        player.name = entry_player_name(season_, *stint.entry, pitcher);
        player.pitcher = pitcher;
        unrecorded_names.push_back({stint.entry->key.last, stint.entry->key.first, pitcher});
      }
    }
    players[at].stints.push_back(stint_of(season_, *stint.entry, stint.team, week_, stint.player));
  }
  for (std::size_t i = recorded; i < players.size(); ++i) {
    SitePlayer& player = players[i];
    const bool held =
        std::any_of(player.stints.begin(), player.stints.end(),
                    [](const SiteStint& s) { return s.state != SiteStintState::kReleased; });
    player.availability = held ? SiteAvailability::kRostered : SiteAvailability::kFree;
  }
  // Stints in the order they were made: by the week of the move that made each.
  for (const Counted& stint : counted_) {
    if (stint.player == nullptr) continue;
    std::vector<SiteStint>& stints = players[index_of_[stint.player]].stints;
    std::stable_sort(stints.begin(), stints.end(), [](const SiteStint& a, const SiteStint& b) {
      return a.moves.front().week < b.moves.front().week;
    });
  }
  for (std::size_t i = recorded; i < players.size(); ++i) {
    std::vector<SiteStint>& stints = players[i].stints;
    std::stable_sort(stints.begin(), stints.end(), [](const SiteStint& a, const SiteStint& b) {
      return a.moves.front().week < b.moves.front().week;
    });
  }
  // The database's walk gives its players in order; the others go in among them.
  if (!unrecorded_names.empty()) {
    std::vector<SortName> names;
    names.reserve(players.size());
    for (const PlayerStatNode* record : records_) {
      names.push_back({record->last_name, record->first_name, record->is_batter == 0});
    }
    names.insert(names.end(), unrecorded_names.begin(), unrecorded_names.end());
    merge_unrecorded(players, recorded, names);
  }
  return players;
}

std::vector<SitePlayer> season_players(const Season& season) {
  SeasonPlayers players(season, 1);
  players.fill(0);
  return players.take();
}
