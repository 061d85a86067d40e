#include "league/league.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Appends the words to `text`, one space between them, until a word does not fit in `limit`
// characters; that word and the rest are dropped without a message.
void append_words(std::string& text, int16_t count, char* const* words) {
  for (int16_t i = 0; i < count; ++i) {
    if (i > 0) {
      if (text.size() >= kTeamTextLimit) return;
      text += ' ';
    }
    if (text.size() + std::strlen(words[i]) > kTeamTextLimit) return;
    text += words[i];
  }
}

}  // namespace

void note_change(RosterEntry& entry, int16_t week, EntryMove move) {
  entry.changes.push_back({week, move, {entry.slot, entry.end, entry.state}});
}

EntrySnapshot entry_as_of(const RosterEntry& entry, int16_t week) {
  EntrySnapshot now{entry.slot, entry.end, entry.state};
  for (auto change = entry.changes.rbegin(); change != entry.changes.rend(); ++change) {
    if (change->week <= week) break;
    now = change->before;
  }
  return now;
}

RotoTeam* find_team(League& league, const char* word) {
  return const_cast<RotoTeam*>(find_team(static_cast<const League&>(league), word));
}

const RotoTeam* find_team(const League& league, const char* word) {
  for (const RotoTeam& team : league.teams) {
    if (team.keyword == word) return &team;
  }
  return nullptr;
}

void append_league_name(League& league, int16_t count, char* const* words, std::FILE* err) {
  for (int16_t i = 0; i < count; ++i) {
    if (league.name.size() + 1 + std::strlen(words[i]) > kLeagueNameLimit) {
      std::fputs("!WARNING!League name truncated.\n", err);
      return;
    }
    league.name += ' ';
    league.name += words[i];
  }
}

RotoTeam* add_team(League& league, const char* keyword, int16_t count, char* const* name_words,
                   int16_t week) {
  RotoTeam* added;
  try {
    added = &league.teams.emplace_back();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  added->keyword.assign(keyword, std::min<std::size_t>(std::strlen(keyword), 4));
  append_words(added->name, count, name_words);
  added->made_in = week;
  return added;
}

void append_owner(RotoTeam& team, int16_t count, char* const* words) {
  // Each "owner" line continues the text directly, without a space before its first word.
  append_words(team.owner, count, words);
}
