#include "league/league.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/errors.h"
#include "app/settings.h"

std::string league_name;
std::deque<RotoTeam> teams;
int16_t team_count = 0;

namespace {

// Appends argv[first..count-1] to `text`, one space between words, until a word does not fit in
// `limit` characters; that word and the rest are dropped without a message.
void append_words(std::string& text, int16_t first, int16_t count, char** argv) {
  for (int16_t i = first; i < count; ++i) {
    if (i > first) {
      if (text.size() >= kTeamTextLimit) return;
      text += ' ';
    }
    if (text.size() + std::strlen(argv[i]) > kTeamTextLimit) return;
    text += argv[i];
  }
}

}  // namespace

RotoTeam* find_team(const char* word) {
  for (RotoTeam& team : teams) {
    if (team.keyword == word) return &team;
  }
  return nullptr;
}

int16_t league(int16_t count, char** argv) {
  if (count < 2) return usage_error();
  for (int16_t i = 1; i < count; ++i) {
    if (league_name.size() + 1 + std::strlen(argv[i]) > kLeagueNameLimit) {
      std::fputs("!WARNING!League name truncated.\n", stderr);
      return 1;
    }
    league_name += ' ';
    league_name += argv[i];
  }
  return 1;
}

int16_t team(int16_t count, char** argv) {
  if (count < 3) return usage_error();
  RotoTeam* added;
  try {
    added = &teams.emplace_back();
  } catch (const std::bad_alloc&) {
    std::fputs("Ran out of memory.\n", stderr);
    return 0;
  }
  ++team_count;
  added->keyword.assign(argv[1], std::min<std::size_t>(std::strlen(argv[1]), 4));
  append_words(added->name, 2, count, argv);
  return 1;
}

int16_t owner(int16_t count, char** argv) {
  if (count < 3) return usage_error();
  if (verbose_level >= 5) {
    std::fprintf(stderr, "Owner of %s", argv[1]);
    std::fprintf(stderr, " is %s.\n", argv[2]);
  }
  RotoTeam* found = find_team(argv[1]);
  if (found == nullptr) {
    error_line("Owner  - Team Keyword Not Found: ", argv[1]);
    return 1;
  }
  // Each "owner" line continues the text directly, without a space before its first word.
  append_words(found->owner, 2, count, argv);
  return 1;
}
