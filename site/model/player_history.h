// Every player of the season for his page: his names, club, positions and status, his season to
// date week by week, and his stints with the fantasy teams with what each team counts of him.
#pragma once

#include <cstddef>
#include <latch>
#include <string>
#include <unordered_map>
#include <vector>

#include "league/season.h"
#include "site/model/site_model.h"

/// The players of the season as of its current week, by last name, then first name (letters
/// compared as the player database compares them), the pitcher before the batter of one name:
/// one for each record of the player database, and one for each player a roster entry names that
/// no record has. A stint belongs to the player whose figures its team counts (entry_page_key()
/// gives his key); its moves are those append_entry_moves() gives, with model.teams in the order
/// of the league's teams.
///
/// They are worked out in parts that may run side by side, as every player reads each week of
/// his record: fill(part) once for each part, then take(). The season must not change meanwhile.
class SeasonPlayers {
 public:
  SeasonPlayers(const Season& season, std::size_t parts);
  SeasonPlayers(const SeasonPlayers&) = delete;
  SeasonPlayers& operator=(const SeasonPlayers&) = delete;

  /// Fills the records of part `part`; part 0 first lists every record, which the other parts
  /// wait for (fill(0) must be called, and begins no later than any other part). When listing
  /// fails, part 0 throws and the other parts fill nothing.
  void fill(std::size_t part);
  /// The players, with their stints. REQUIRES: every part filled.
  std::vector<SitePlayer> take();

 private:
  // A roster entry and the record of the player whose figures its team counts (nullptr: none).
  struct Counted {
    const RosterEntry* entry;
    int team;
    const PlayerStatNode* player;
  };

  // Finds the counted players and lists every record.
  void list();

  const Season& season_;
  const std::size_t parts_;
  const int16_t week_;
  std::vector<Counted> counted_;
  std::unordered_map<const PlayerStatNode*, std::size_t> index_of_;  // the counted records'
  std::vector<const PlayerStatNode*> records_;                       // in the database's order
  std::vector<SitePlayer> players_;                                  // one for each record
  std::latch listed_{1};                                             // part 0 listed them
};

/// The same worked out on the caller's thread.
std::vector<SitePlayer> season_players(const Season& season);
