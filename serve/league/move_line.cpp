#include "serve/league/move_line.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "app/interpreter.h"
#include "base/text.h"
#include "base/words.h"
#include "league/league.h"

namespace serve {

namespace {

// Move kinds by the names forms use, and the command word each line begins with.
struct KindRow {
  MoveKind kind;
  const char* name;
  const char* command;
};
constexpr KindRow kKinds[] = {
    {MoveKind::kClaim, "claim", "claim"},
    {MoveKind::kRelease, "release", "release"},
    {MoveKind::kReleaseToWaivers, "waivers", "release"},
    {MoveKind::kReserve, "reserve", "reserve"},
    {MoveKind::kActivate, "activate", "activate"},
    {MoveKind::kMove, "move", "move"},
};

const KindRow& row_of(MoveKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return row;
  }
  return kKinds[0];
}

// The data files' separators: each ends a word unless a backslash protects it.
bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ':';
}

// `word` as the word splitter reads it back: separators and backslashes protected, a quote at
// its start protected (it would open a quoted word), an empty word as two double quotes.
// False for a word holding a control byte, which no line may carry.
bool quote_word(const std::string& word, std::string* out) {
  for (char c : word) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  if (word.empty()) {
    *out += "\"\"";
    return true;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (is_separator(c) || c == '\\' || (i == 0 && (c == '"' || c == '\''))) *out += '\\';
    *out += c;
  }
  return true;
}

// The interpreter's line buffer, and the characters of a line it keeps.
constexpr std::size_t kLineBuffer = 100;
constexpr std::size_t kLineLimit = kLineBuffer - 2;

// True when the interpreter reads `line` back as exactly `words`: the line fits its buffer and
// gives that many words, each the same.
bool reads_back(const std::string& line, const std::vector<std::string>& words) {
  if (line.size() > kLineLimit || words.size() > static_cast<std::size_t>(kMaxWords)) {
    return false;
  }
  char buffer[kLineBuffer];
  std::memcpy(buffer + 1, line.data(), line.size());
  buffer[1 + line.size()] = '\0';
  char* split[kMaxWords];
  int16_t count = split_words(buffer + 1, buffer, split, kMaxWords, " \t,:");
  if (count != static_cast<int16_t>(words.size())) return false;
  for (int16_t i = 0; i < count; ++i) {
    if (words[static_cast<std::size_t>(i)] != split[i]) return false;
  }
  return true;
}

// The words of a name, split on blanks.
std::vector<std::string> name_words(const std::string& name) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < name.size()) {
    std::size_t end = name.find(' ', at);
    if (end == std::string::npos) end = name.size();
    if (end > at) words.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

BuiltLine refusal(std::string error) {
  BuiltLine built;
  built.error = std::move(error);
  return built;
}

// The slot of the table that `name` names as the engine matches slot names (letter case aside);
// nullptr when none.
const SlotDef* slot_named(const SlotTable& slots, const std::string& name) {
  for (int16_t i = 0; i < slots.count(); ++i) {
    const SlotDef* def = slots.def(i);
    if (def != nullptr && compare_nocase(def->name.c_str(), name.c_str()) == 0) return def;
  }
  return nullptr;
}

// A word of 1 to 15 ASCII letters and digits: one that can stand on a line unquoted and carries
// nothing but itself.
bool plain_word(const std::string& word) {
  if (word.empty() || word.size() > 15) return false;
  for (char c : word) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

const char* move_kind_name(MoveKind kind) {
  return row_of(kind).name;
}

bool parse_move_kind(const std::string& name, MoveKind* kind) {
  for (const KindRow& row : kKinds) {
    if (name == row.name) {
      *kind = row.kind;
      return true;
    }
  }
  return false;
}

BuiltLine build_move_line(const LoadedLeague& league, const MoveRequest& request) {
  const League& held = league.season.league;
  const RotoTeam* team = team_named(held, request.team);
  if (team == nullptr) return refusal("There is no team " + request.team + " in the league.");
  const PlayerRef* player = league.player(request.player);
  if (player == nullptr) return refusal("There is no such player in the league.");

  // The slot's name is the table's own. A plain word that names no slot goes on the line as it is,
  // for the engine to refuse with its own message: such a line is only ever run in memory, since
  // the engine's refusal keeps it from being approved.
  std::string slot;
  const bool needs_slot = request.kind == MoveKind::kClaim || request.kind == MoveKind::kMove;
  const bool takes_slot = needs_slot || request.kind == MoveKind::kActivate;
  if (!request.slot.empty() || needs_slot) {
    if (!takes_slot) return refusal("This move takes no slot.");
    if (const SlotDef* def = slot_named(held.slots, request.slot); def != nullptr) {
      slot = def->name;
    } else if (plain_word(request.slot)) {
      slot = request.slot;
    } else {
      return refusal("There is no such slot in the league.");
    }
  }

  // Whether the player is on the roster in the state the move needs is the engine's to say.
  const std::string& name = player->full_name;
  std::vector<std::string> words = {row_of(request.kind).command, team->keyword, player->last,
                                    player->first};
  if (!slot.empty()) words.push_back(slot);
  if (request.kind == MoveKind::kReleaseToWaivers) words.push_back("W");
  if (request.kind == MoveKind::kClaim) {
    for (std::string& word : name_words(name)) words.push_back(std::move(word));
  }

  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line += ' ';
    if (!quote_word(words[i], &line)) {
      return refusal("A name of this move holds a character a data file cannot carry.");
    }
  }
  if (line.size() > kLineLimit || words.size() > static_cast<std::size_t>(kMaxWords)) {
    return refusal("The line of this move would be too long for the data file.");
  }
  if (!reads_back(line, words)) {
    return refusal("The data file would not read the line of this move as it is meant.");
  }
  BuiltLine built;
  built.ok = true;
  built.line = std::move(line);
  return built;
}

}  // namespace serve
