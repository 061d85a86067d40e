#include "site/model/season_model.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/task_group.h"
#include "playerdb/positions.h"
#include "playerdb/queries.h"
#include "reports/free_agents.h"
#include "reports/reach.h"
#include "reports/roster_view.h"
#include "reports/standings_data.h"
#include "reports/team_page.h"
#include "site/model/free_agent_value.h"
#include "site/model/player_history.h"
#include "site/model/player_names.h"
#include "site/model/roster_entries.h"
#include "site/model/site_figures.h"

namespace {

// The line of each listed player in the model's free-agent list: a table with open addressing
// keyed by the player's record, sized once for every row of the list. Its slots hold lines (plus
// one; 0 is free) and the records are kept by line, so that the table stays small.
class AgentIndex {
 public:
  explicit AgentIndex(std::size_t rows) {
    std::size_t size = 64;
    while (size < 2 * rows) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    players_.reserve(rows);
  }

  void prefetch(const PlayerStatNode* player) const {
    __builtin_prefetch(&slots_[hash(player) & mask_]);
  }

  // The line of `player` and false, or, for a player not met before, the next line and true.
  std::pair<std::size_t, bool> find_or_add(const PlayerStatNode* player) {
    for (std::size_t at = hash(player) & mask_;; at = (at + 1) & mask_) {
      const uint32_t slot = slots_[at];
      if (slot == 0) {
        players_.push_back(player);
        slots_[at] = static_cast<uint32_t>(players_.size());
        return {players_.size() - 1, true};
      }
      if (players_[slot - 1] == player) return {slot - 1, false};
    }
  }

 private:
  static std::size_t hash(const PlayerStatNode* player) {
    auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(player));
    bits ^= bits >> 31;
    bits *= 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(bits ^ (bits >> 29));
  }

  std::vector<uint32_t> slots_;
  std::size_t mask_ = 0;
  std::vector<const PlayerStatNode*> players_;  // by line
};

// The positions a player qualifies at, as codes separated by blanks.
std::string positions_of(const Season& season, const PlayerKey& entry_key, bool pitcher) {
  PlayerKey key = entry_key;
  key.is_batter = pitcher ? 0 : 1;
  uint16_t bits = 0;
  if (!pdb_getpos(season.players, &key, &bits)) return "";
  return position_codes(bits);
}

// One scope of one week: the category values and points as the standings print them.
std::vector<SiteStandingRow> rows_of(const Standings& standings, const Ranking& ranking,
                                     bool single_week, std::size_t team_count,
                                     const std::vector<std::size_t>& index_of_team) {
  std::vector<SiteStandingRow> rows(team_count);
  for (std::size_t i = 0; i < standings.teams.size(); ++i) {
    const TeamTotals& totals = standings.totals[i];
    const BatStats& bat = single_week ? totals.bat_week : totals.bat_year;
    const PitchStats& pitch = single_week ? totals.pitch_week : totals.pitch_year;
    SiteStandingRow& row = rows[index_of_team[i]];
    row.values = {pdb_avg(bat),
                  static_cast<double>(bat.home_runs),
                  static_cast<double>(bat.rbi),
                  static_cast<double>(bat.stolen_bases),
                  static_cast<double>(pitch.wins),
                  static_cast<double>(pitch.saves),
                  pdb_era(pitch),
                  pdb_ratio(pitch)};
    for (int c = 0; c < kCategories; ++c) {
      row.points[static_cast<std::size_t>(c)] =
          static_cast<double>(ranking.points[i][static_cast<std::size_t>(c)]);
    }
    row.total = static_cast<double>(ranking.total[i]);
    row.no_at_bats = bat.at_bats == 0;
    row.no_outs = pitch.outs == 0;
  }
  return rows;
}

// The figures within reach of every team of the week, indexed like the model's teams.
std::vector<std::array<SiteReach, kCategories>> reach_of(
    const Standings& standings, std::size_t team_count,
    const std::vector<std::size_t>& index_of_team) {
  auto teams_of = [&](const std::vector<int>& teams) {
    std::vector<int> indices;
    for (int t : teams) {
      indices.push_back(static_cast<int>(index_of_team[static_cast<std::size_t>(t)]));
    }
    return indices;
  };
  auto widened = [](const std::optional<float>& points) {
    return points ? std::optional<double>(*points) : std::nullopt;
  };
  std::vector<std::array<SiteReach, kCategories>> rows(team_count);
  const std::vector<TeamReach> reach = compute_reach(standings);
  for (std::size_t i = 0; i < reach.size(); ++i) {
    for (std::size_t c = 0; c < kCategories; ++c) {
      const CategoryReach& from = reach[i][c];
      SiteReach& to = rows[index_of_team[i]][c];
      to.value = from.value;
      to.ahead = from.ahead;
      to.ahead_teams = teams_of(from.ahead_teams);
      to.need = from.need;
      to.gain_points = widened(from.gain_points);
      to.behind = from.behind;
      to.behind_teams = teams_of(from.behind_teams);
      to.cushion = from.cushion;
      to.points_at_risk = widened(from.points_at_risk);
      to.tied_teams = teams_of(from.tied_teams);
      to.tie_need = from.tie_need;
      to.tie_gain_points = widened(from.tie_gain_points);
      to.tie_reaches_ahead = from.tie_reaches_ahead;
      to.one_less_points = widened(from.one_less_points);
    }
  }
  return rows;
}

SiteRosterLine roster_line(const Season& season, const PageLine& line, bool pitcher, bool reserve) {
  SiteRosterLine out;
  out.player = entry_player_name(season, *line.entry, pitcher);
  out.page_key = entry_page_key(season, *line.entry, pitcher);
  out.mlb_team = line.team_code;
  out.slot = slot_name(season, line.slot);
  out.position = positions_of(season, line.entry->key, pitcher);
  out.salary = line.salary;
  out.contract = line.contract;
  if ((reserve && line.has_status) || !line.shows_week) {
    out.status = line.status_word;
    if (!line.status_date.empty())
      out.status += (out.status.empty() ? "on " : " on ") + line.status_date;
  }
  out.pitcher = pitcher;
  out.bat_year = batting_of(line.bat_year);
  out.bat_week = batting_of(line.bat_week);
  out.pitch_year = pitching_of(line.pitch_year);
  out.pitch_week = pitching_of(line.pitch_week);
  return out;
}

// The players who have left the team: released stints with no later stint of the same player.
std::vector<SiteRosterLine> departed_of(const Season& season, const RotoTeam& team, int16_t week) {
  std::vector<SiteRosterLine> lines;
  std::vector<EntryView> views = roster_as_of(team, week);
  for (std::size_t i = 0; i < views.size(); ++i) {
    const EntryView& view = views[i];
    if (view.now.state != kReleased || in_week(view, week)) continue;
    bool back = false;
    for (std::size_t j = i + 1; j < views.size() && !back; ++j) {
      back = std::string(views[j].entry->key.last) == view.entry->key.last &&
             std::string(views[j].entry->key.first) == view.entry->key.first;
    }
    if (back) continue;
    SiteRosterLine line;
    line.slot = slot_name(season, view.now.slot);
    line.pitcher = season.league.slots.is_pitcher_slot(view.now.slot);
    line.player = entry_player_name(season, *view.entry, line.pitcher);
    line.page_key = entry_page_key(season, *view.entry, line.pitcher);
    line.position = positions_of(season, view.entry->key, line.pitcher);
    int16_t to = last_counted(view, week);
    if (line.pitcher) {
      line.pitch_year = pitching_of(
          pitch_or_zeros(season.players, view.entry->key, view.entry->start - 1, to, nullptr));
    } else {
      line.bat_year = batting_of(
          bat_or_zeros(season.players, view.entry->key, view.entry->start - 1, to, nullptr));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// A free agent's figures of the spans of recent weeks: the current week's season to date less
// that of k weeks before, for the player the free-agent list read his year to date from.
void add_recent(const Season& season, const FreeAgentRow& row, SiteFreeAgent& agent) {
  const PlayerDb& db = season.players;
  const PlayerStatNode* player = db.find_own(*row.player);
  const int16_t week = season.calendar.current_interval;
  for (std::size_t s = 0; s < kRecentWeeks.size(); ++s) {
    const auto from = static_cast<int16_t>(week >= kRecentWeeks[s] ? week - kRecentWeeks[s] : 0);
    if (agent.pitcher) {
      PitchStats pitch{};
      pdb_found_pitchstat(db, player, &row.named, from, week, &pitch, nullptr);
      agent.pitch_recent[s] = pitching_of(pitch);
    } else {
      BatStats bat{};
      pdb_found_batstat(db, player, &row.named, from, week, &bat, nullptr);
      agent.bat_recent[s] = batting_of(bat);
    }
  }
}

// What the free agents are worth to the teams of the current week's standings; none before the
// first week.
std::optional<FreeAgentValue> value_of(const Standings& now, int16_t current) {
  if (current <= 0 || now.teams.empty()) return std::nullopt;
  std::vector<BatStats> bat;
  std::vector<PitchStats> pitch;
  for (const TeamTotals& totals : now.totals) {
    bat.push_back(totals.bat_year);
    pitch.push_back(totals.pitch_year);
  }
  return FreeAgentValue(std::move(bat), std::move(pitch));
}

}  // namespace

SiteModel season_model(const Season& season) {
  // Every player's season needs the season alone: it is worked out beside the rest, in parts.
  constexpr std::size_t kPlayerParts = 3;
  SeasonPlayers players(season, kPlayerParts);
  TaskGroup history(kPlayerParts, helpers_for(kPlayerParts + 1, kPlayerParts),
                    [&](std::size_t part) { players.fill(part); });

  SiteModel model;
  // The free agents' lines, some 500 bytes each, are first touched beside the rest: as many as
  // the league has players, at most the players of the free-agent list.
  const auto players_in_league = static_cast<std::size_t>(std::max<int>(0, season.players.size()));
  TaskGroup agents_room(1, helpers_for(2, 1), [&model, players_in_league](std::size_t) {
    model.free_agents.resize(players_in_league);
  });
  const int16_t current = season.calendar.current_interval;
  model.league_name = season.league.name;
  model.made_by = "diamax-site 1.2";
  model.season_weeks = season.players.last_interval;
  for (const std::string& date : season.calendar.dates) model.weeks.push_back({date});

  std::map<const RotoTeam*, std::size_t> index;
  for (const RotoTeam& team : season.league.teams) {
    index[&team] = model.teams.size();
    SiteTeam site_team;
    site_team.code = team.keyword;
    site_team.name = team.name;
    site_team.owner = team.owner;
    site_team.first_week = std::max<int>(1, team.made_in);
    model.teams.push_back(std::move(site_team));
  }

  // The standings of every week; those of the current week also give the team pages' totals.
  std::vector<Standings> weeks;
  std::vector<std::vector<std::size_t>> index_of_team;
  for (int16_t week = 1; week <= current; ++week) {
    const Standings& standings = weeks.emplace_back(compute_standings(season, week, nullptr));
    std::vector<std::size_t>& indices = index_of_team.emplace_back();
    for (const RotoTeam* team : standings.teams) indices.push_back(index[team]);
    model.standings.push_back(
        {rows_of(standings, standings.year, false, model.teams.size(), indices),
         rows_of(standings, standings.single_week, true, model.teams.size(), indices),
         {}});
  }
  Standings before_first;
  if (current == 0) before_first = compute_standings(season, 0, nullptr);
  const Standings& now = current == 0 ? before_first : weeks.back();
  // The figures within reach need the standings alone: they are worked out beside the rest.
  const std::size_t team_count = model.teams.size();
  TaskGroup reach(weeks.size(), helpers_for(weeks.size(), 3), [&](std::size_t w) {
    model.standings[w].reach = reach_of(weeks[w], team_count, index_of_team[w]);
  });

  for (std::size_t i = 0; i < now.teams.size(); ++i) {
    const RotoTeam& team = *now.teams[i];
    SiteTeam& site_team = model.teams[index[&team]];
    TeamPage page = compute_team_page(season, team, current, WaiverMarks::kAsRecorded, nullptr);
    for (const PageLine& line : page.batters) {
      site_team.roster.push_back(roster_line(season, line, false, false));
    }
    for (const PageLine& line : page.pitchers) {
      site_team.roster.push_back(roster_line(season, line, true, false));
    }
    for (const PageLine& line : page.batting_reserve) {
      site_team.reserve.push_back(roster_line(season, line, false, true));
    }
    for (const PageLine& line : page.pitching_reserve) {
      site_team.reserve.push_back(roster_line(season, line, true, true));
    }
    site_team.departed = departed_of(season, team, current);
    const TeamTotals& totals = now.totals[i];
    site_team.bat_total_year = batting_of(totals.bat_year);
    site_team.bat_total_week = batting_of(totals.bat_week);
    site_team.pitch_total_year = pitching_of(totals.pitch_year);
    site_team.pitch_total_week = pitching_of(totals.pitch_week);
  }

  // The players of the free-agent list, once each, with the groups he is listed in.
  const std::vector<FreeAgentGroup> groups = compute_free_agents(season, nullptr);
  std::size_t listed = 0;
  for (const FreeAgentGroup& group : groups) listed += group.rows.size();
  // First the line of every row, in the order of the groups: a player's first row gives his
  // name and club, all his rows his positions and figures.
  struct Row {
    const FreeAgentGroup* group;
    const FreeAgentRow* row;
    uint32_t line;
  };
  std::vector<Row> rows;
  rows.reserve(listed);
  std::vector<const Row*> first_rows;
  AgentIndex agent_of(listed);
  for (const FreeAgentGroup& group : groups) {
    for (std::size_t r = 0; r < group.rows.size(); ++r) {
      // The records lie all over memory: those of the rows a little further on are fetched
      // early, with their places in the table.
      constexpr std::size_t kAhead = 8;
      if (r + kAhead < group.rows.size()) {
        const PlayerStatNode* ahead = group.rows[r + kAhead].player;
        __builtin_prefetch(&ahead->is_batter);
        __builtin_prefetch(&ahead->positions);
        agent_of.prefetch(ahead);
      }
      const FreeAgentRow& row = group.rows[r];
      const auto [at, fresh] = agent_of.find_or_add(row.player);
      rows.push_back({&group, &row, static_cast<uint32_t>(at)});
      if (fresh) first_rows.push_back(&rows.back());
    }
  }
  // Then the lines themselves, in slices side by side: each slice takes the rows of its lines,
  // in the order of the groups.
  const std::optional<FreeAgentValue> value = value_of(now, current);
  if (value) {
    for (std::size_t i : index_of_team.back()) model.valued_teams.push_back(static_cast<int>(i));
  }
  agents_room.wait();
  model.free_agents.resize(first_rows.size());
  // Slices small enough that a slow one does not hold up the rest, on more helpers than the
  // other groups: the slices wait on memory more than on their processor.
  constexpr std::size_t kSlice = 1024;
  constexpr std::size_t kFillHelpers = 6;
  const std::size_t slices = (first_rows.size() + kSlice - 1) / kSlice;
  std::vector<std::vector<const Row*>> rows_of_slice(slices);
  for (const Row& listing : rows) rows_of_slice[listing.line / kSlice].push_back(&listing);
  TaskGroup fill(slices, helpers_for(slices, kFillHelpers), [&](std::size_t slice) {
    const std::size_t from = slice * kSlice;
    const std::size_t to = std::min(first_rows.size(), from + kSlice);
    for (std::size_t at = from; at < to; ++at) {
      const FreeAgentRow& row = *first_rows[at]->row;
      SiteFreeAgent& agent = model.free_agents[at];
      agent.name = initials_name(row.named.last, row.named.first);
      agent.page_key = player_page_key(row.named.last, row.named.first, row.player->is_batter == 0);
      agent.last_name = row.named.last;
      agent.first_name = row.named.first;
      agent.mlb_team = row.named.team_code;
      agent.pitcher = row.player->is_batter == 0;
      // Room for the groups his own positions put him in, most often all he is listed in.
      agent.positions.reserve(std::max(1, std::popcount(row.player->positions)));
      add_recent(season, row, agent);
      if (value) agent.values.assign(value->teams(), 0.0);
    }
    std::vector<uint8_t> valued(to - from);
    for (const Row* listing : rows_of_slice[slice]) {
      SiteFreeAgent& agent = model.free_agents[listing->line];
      const uint16_t bit = listing->group->bit;
      if (bit != 0) agent.positions.emplace_back(position_code(bit));
      if (bit == kPitcherBit) {
        agent.pitch = pitching_of(listing->row->pitch);
      } else if (bit != 0) {
        agent.bat = batting_of(listing->row->bat);
      }
      // His value, from the first row with the figures of his own kind.
      uint8_t& done = valued[listing->line - from];
      if (!value || bit == 0 || (bit == kPitcherBit) != agent.pitcher || done != 0) continue;
      done = 1;
      for (std::size_t t = 0; t < value->teams(); ++t) {
        agent.values[t] = agent.pitcher ? value->pitcher(t, listing->row->pitch)
                                        : value->batter(t, listing->row->bat);
      }
    }
  });
  fill.wait();

  for (const RotoTeam& team : season.league.teams) {
    for (const RosterEntry& entry : team.roster) {
      append_entry_moves(season, entry, static_cast<int>(index[&team]), current, model.moves);
    }
  }
  std::stable_sort(model.moves.begin(), model.moves.end(),
                   [](const SiteMove& a, const SiteMove& b) { return a.week < b.week; });
  history.wait();
  model.players = players.take();
  reach.wait();
  return model;
}
