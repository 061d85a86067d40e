/*
 * Turns a roster entry into what the pages show: slot name, player key and name, and a list of
 * moves. append_entry_moves() drives the rest: it settles once whether the entry counts as a
 * pitcher, looks the player up by that kind, then replays the entry's changes. Each change holds
 * the state before it, so the state after it comes from the next change or, for the last, from the
 * entry itself.
 */
#include "site/model/roster_entries.h"

#include "reports/roster_view.h"
#include "site/model/player_names.h"

namespace {

SiteMoveKind made_kind(EntryOrigin origin) {
  switch (origin) {
    case EntryOrigin::kClaimed:
      return SiteMoveKind::kClaim;
    case EntryOrigin::kActivated:
      return SiteMoveKind::kActivate;
    case EntryOrigin::kAdded:
      break;
  }
  return SiteMoveKind::kAdd;
}

}  // namespace

std::string slot_name(const Season& season, int slot) {
  const SlotDef* def = season.league.slots.def(slot);
  return def != nullptr ? def->name : "";
}

bool counted_as_pitcher(const Season& season, const RosterEntry& entry, int16_t week) {
  return season.league.slots.is_pitcher_slot(entry_as_of(entry, week).slot);
}

std::string entry_page_key(const Season& season, const RosterEntry& entry, bool pitcher) {
  // The kind is part of the lookup, so entries with the same names can find different records as
  // batter and as pitcher.
  const PlayerStatNode* player = find_as(season.players, entry.key, pitcher);
  return player != nullptr ? player_page_key(player->last_name, player->first_name, pitcher)
                           : player_page_key(entry.key.last, entry.key.first, pitcher);
}

std::string entry_player_name(const Season& season, const RosterEntry& entry, bool pitcher) {
  const PlayerStatNode* player = find_as(season.players, entry.key, pitcher);
  return player != nullptr ? initials_name(player->last_name, player->first_name) : entry.full_name;
}

void append_entry_moves(const Season& season, const RosterEntry& entry, int team, int16_t week,
                        std::vector<SiteMove>& moves) {
  // Taken as of `week`, not of each change, so all moves of the entry carry one name and key even
  // if its slot changed kind.
  const bool pitcher = counted_as_pitcher(season, entry, week);
  SiteMove made;
  made.week = entry.made_in;
  made.team = team;
  made.kind = made_kind(entry.origin);
  made.player = entry_player_name(season, entry, pitcher);
  made.page_key = entry_page_key(season, entry, pitcher);
  // The slot the entry was made in: before its first change, if any.
  made.slot =
      slot_name(season, entry.changes.empty() ? entry.slot : entry.changes.front().before.slot);
  // Copied, not moved from: the loop below still reads its player and key.
  moves.push_back(made);
  for (std::size_t k = 0; k < entry.changes.size(); ++k) {
    const RosterEntry::Change& change = entry.changes[k];
    SiteMove move;
    move.week = change.week;
    move.team = team;
    move.player = made.player;
    move.page_key = made.page_key;
    move.slot = slot_name(season, change.before.slot);
    switch (change.move) {
      case EntryMove::kReleased:
        move.kind = SiteMoveKind::kRelease;
        break;
      case EntryMove::kReleasedOnWaivers:
        move.kind = SiteMoveKind::kReleaseOnWaivers;
        break;
      case EntryMove::kReserved:
        move.kind = SiteMoveKind::kReserve;
        break;
      case EntryMove::kActivated:
        // Goes on to the next change, skipping the push_back() after the switch.
        continue;  // the activation shows as the new stint it starts
      case EntryMove::kMoved: {
        move.kind = SiteMoveKind::kMove;
        // With before-slots 3 and 5 and a current slot 7, two moves read 3 to 5, then 5 to 7.
        const int after =
            k + 1 < entry.changes.size() ? entry.changes[k + 1].before.slot : entry.slot;
        move.to_slot = slot_name(season, after);
        break;
      }
    }
    moves.push_back(move);
  }
}
