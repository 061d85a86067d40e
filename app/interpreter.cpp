#include "app/interpreter.h"

#include <cstdio>
#include <cstring>

#include "app/errors.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/words.h"
#include "league/league.h"
#include "league/roster_add.h"
#include "league/slots.h"
#include "league/status_commands.h"
#include "league/transactions.h"
#include "playerdb/interval.h"
#include "playerdb/position_reader.h"

int16_t current_command = 0;
int16_t word_count = 0;
char* words[kMaxWords];

namespace {

// Rows that accept any words and have no effect.
int16_t do_nothing(int16_t, char**) {
  return 1;
}

// A row matches when the word is a prefix of its name or its name a prefix of the word, letters
// compared without regard to case.
bool command_matches(const char* name, const char* word) {
  for (;; ++name, ++word) {
    if (*name == '\0' || *word == '\0') return true;
    unsigned char a = static_cast<unsigned char>(*name);
    unsigned char b = static_cast<unsigned char>(*word);
    if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
    if (a != b) return false;
  }
}

}  // namespace

const CommandEntry commands[] = {
    {"#", "- Comment char. Anything after this, up to EOL, is ignored.", do_nothing},
    {"$", "Transaction Amount - Cost of transaction specifier.\n", do_nothing},
    {";", "Comment char. Anything after this, up to EOL, is ignored.", do_nothing},
    {"=", "Date Filename [Pfilename] - Declare new interval.", interval_cmd},
    {"activate", "RotoTeam PlayerKey - Activate player.", activate},
    {"add", "RotoTeam PlayerKey Slot Salary Contract FullName - Add player to roster.", add},
    {"bstats", "StatList - Indicate batter stats.", do_nothing},
    {"claim", "RotoTeam PlayerKey Slot [FullName] - claim player from free agent list.", claim},
    {"create", "PlayerKey Positions - Create a new player with position list", create},
    {"expand", "RotoTeam PlayerKey P|K - Add roster expansion player.", do_nothing},
    {"hide", "PlayerKey - Hide player on free agent list.", hide},
    {"league", "FullName - Give name and description to league.", league},
    {"minors", "RotoTeam PlayerKey [FullName] - Add player to team's minor league reserve.",
     do_nothing},
    {"move", "RotoTeam PlayerKey NewSlot - change player's slot.", move},
    {"oposf", "Filename - name of last year's position file.", oposf},
    {"owner", "RotoTeam FullName - assign owner(s) to RotoTeam.", owner},
    {"pstats", "StatList - Indicate pitcher stats.", do_nothing},
    {"release", "RotoTeam PlayerKey [W] - Release player.", release},
    {"reserve", "RotoTeam PlayerKey - Reserve player.", reserve},
    {"salunit", "Pennies - How many pennies in a salary unit.", do_nothing},
    {"slot", "SlotName Positions - Roster slot description.", slot},
    {"status", "PlayerKey [StatWord [date]] - Assign status to player.", status},
    {"team", "RotoTeam FullName - Name a rotisserie team.", team},
    {"trade", "RotoTeam PlayerKey NewRotoTeam Cost - trade a player.", do_nothing},
    {nullptr, nullptr, nullptr},
};

int16_t parse_data(const char* file_name) {
  std::FILE* file = open_text_file(file_name);
  if (file == nullptr) {
    std::fprintf(stderr, "\n!ERROR! Unable to open file %s because\n", file_name);
    std::perror("!ERROR! parse_data");
    return 0;
  }
  current_line = 0;
  current_file = file_name;
  char buffer[100];
  LineReader reader(file);
  while (read_words(reader, buffer, sizeof buffer, &word_count, words, kMaxWords, " \t,:") >= 0) {
    ++current_line;
    if (word_count == 0) continue;
    if (verbose_level >= 6) std::fprintf(stderr, "\tCommand: %s.\n", words[0]);
    int matches = 0;
    int16_t row = 0;
    for (int16_t i = 0; commands[i].name != nullptr; ++i) {
      if (command_matches(commands[i].name, words[0])) {
        ++matches;
        row = i;
      }
    }
    if (matches == 1) {
      current_command = row;
      if (commands[row].handler(word_count, words) == 0) {
        std::fclose(file);
        return 0;
      }
    } else {
      std::fprintf(stderr, "File %s, Line %d: %s command - %s.\n", current_file, current_line,
                   matches > 1 ? "Ambiguous" : "Unknown", words[0]);
    }
  }
  std::fclose(file);
  return 1;
}
