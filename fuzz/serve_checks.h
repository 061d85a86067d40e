// The checks of diamax-serve's fuzz targets. Each names the first fault it finds ("" when there is
// none), so that a replay can print it.
//
// fuzz_serve_request: the input is a request's target, its Cookie header and a form body, split
// at the input's first two NUL bytes. The target is split into path and query, the session cookie
// read from the header, and the body and the query read as forms. What must hold whatever the
// bytes: a decoded path is never longer than the target, holds no NUL, and is the target's path
// itself when there is nothing to decode; the query is what follows the first '?'; a cookie's
// value is never longer than the header and holds no ';'; a form read holds at most
// kMaxFormFields distinct fields, and a refused one none. And what the server's own encoders make
// of the input's bytes is read back as those bytes: a path of url_encoded bytes, decoded once; a
// form of url_encoded names and values, however many fields up to the limit (and refused past it);
// a session cookie, first in the header or after another; a text cut by cut_text stays valid UTF-8.
//
// fuzz_move_line: the input names a player created in a small league held in memory; every kind of
// move is built for him as an owner of another team would ask for it, and each line built must
// hold no control byte, fit the interpreter's 98 characters, split into exactly the words meant
// (the command, the team's keyword, the player's names as the database holds them, the slot's
// name as the table holds it, the waiver mark, the claim's full name) and, appended to the data
// file, make the engine do the move to that very player: a claim a new entry of his key, the others
// the entry of his claim. The server's own check of each line must accept it as well.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/interpreter.h"
#include "base/diagnostics.h"
#include "base/file_identity.h"
#include "base/memory_stream.h"
#include "base/words.h"
#include "league/season.h"
#include "serve/http/http_types.h"
#include "serve/league/league_files.h"
#include "serve/league/loaded_league.h"
#include "serve/league/move_check.h"
#include "serve/league/move_line.h"
#include "serve/web/cookies.h"
#include "serve/web/form_fields.h"

namespace diamax_fuzz {

// ---- Requests ----

/// A request input's parts: the target, the Cookie header and the form body, split at the first
/// two NUL bytes; a part the input does not reach is empty.
struct RequestParts {
  std::string target;
  std::string cookie;
  std::string body;
};

inline RequestParts request_parts(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  RequestParts parts;
  const std::size_t first = input.find('\0');
  parts.target = std::string(input.substr(0, first));
  if (first == std::string_view::npos) return parts;
  const std::size_t second = input.find('\0', first + 1);
  parts.cookie = std::string(input.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
  if (second != std::string_view::npos) parts.body = std::string(input.substr(second + 1));
  return parts;
}

/// True when `text` is UTF-8: no stray continuation byte, no sequence cut short or longer than
/// needed, no surrogate, nothing past U+10FFFF.
inline bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    uint32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      return false;
    }
    if (length > text.size() - i) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

/// True when `text` holds only what url_encoded writes: ASCII letters, digits, -_.~ and '%'
/// followed by two capital hexadecimal digits.
inline bool url_encoder_text(std::string_view text) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      continue;
    }
    if (c != '%' || i + 2 >= text.size() || !hex(text[i + 1]) || !hex(text[i + 2])) {
      return false;
    }
    i += 2;
  }
  return true;
}

/// The faults of reading `text` as a form (`what` names it in the fault).
inline std::string form_fault(std::string_view text, const std::string& what) {
  serve::FormFields form;
  std::string error;
  if (!form.parse(text, &error)) {
    if (!form.all().empty()) return what + ": fields kept after the form was refused";
    if (error.empty()) return what + ": refused without a reason";
    return "";
  }
  const auto& fields = form.all();
  if (fields.size() > serve::kMaxFormFields) {
    return what + ": " + std::to_string(fields.size()) + " fields, past the limit";
  }
  std::size_t decoded = 0;
  std::set<std::string> names;
  for (const auto& [name, value] : fields) {
    decoded += name.size() + value.size();
    if (!names.insert(name).second) return what + ": the field '" + name + "' twice";
    if (!form.has(name) || form.get(name) != value) {
      return what + ": the field '" + name + "' not found as read";
    }
  }
  // Decoding never lengthens a text, and each field takes at least one byte of it.
  if (decoded > text.size()) return what + ": fields longer than the text they came from";
  if (fields.size() > text.size()) return what + ": more fields than bytes";
  return "";
}

/// The faults of splitting `target` that hold whatever it is.
inline std::string target_fault(const std::string& target) {
  std::string path;
  std::string query;
  if (!serve::split_target(target, &path, &query)) {
    if (!path.empty() || !query.empty()) return "target: a refused target left parts behind";
    return "";
  }
  if (path.size() > target.size()) return "target: the decoded path is longer than the target";
  if (path.find('\0') != std::string::npos) return "target: a NUL in the decoded path";
  // An absolute-form target ("http://host/p?q") names its path after the authority.
  if (target.empty() || target[0] != '/') return form_fault(query, "query");
  const std::size_t mark = target.find('?');
  const std::string after_mark = mark == std::string::npos ? "" : target.substr(mark + 1);
  if (query != after_mark) return "target: the query is not what follows the first '?'";
  const std::string raw_path = target.substr(0, mark);
  if (raw_path.find('%') == std::string::npos && path != raw_path) {
    return "target: a path with nothing to decode was changed";
  }
  return form_fault(query, "query");
}

/// The faults of reading back what the server's encoder made of `value`.
inline std::string encoded_path_fault(const std::string& value, const std::string& query) {
  const std::string once = serve::url_encoded(value);
  if (!url_encoder_text(once)) return "url_encoded: a byte left as it is that must be escaped";
  std::string path;
  std::string read_query;
  serve::split_target("/" + once + "?" + query, &path, &read_query);
  const bool has_nul = value.find('\0') != std::string::npos;
  if (path != (has_nul ? std::string() : "/" + value)) {
    return "target: an encoded path not decoded to its bytes";
  }
  if (read_query != query) return "target: the query after an encoded path changed";
  // Decoded once: what was encoded twice comes back encoded once.
  serve::split_target("/" + serve::url_encoded(once), &path, &read_query);
  if (path != "/" + once || !read_query.empty()) {
    return "target: a path encoded twice not decoded exactly once";
  }
  return "";
}

/// The faults of reading forms that the encoder made of the input's texts.
inline std::string encoded_form_fault(const RequestParts& parts) {
  using serve::url_encoded;
  // Three fields: two of fixed names, one named by the body itself ("x" first, so that no name
  // comes twice).
  const std::string text = "t=" + url_encoded(parts.target) + "&c=" + url_encoded(parts.cookie) +
                           "&x" + url_encoded(parts.body) + "=" + url_encoded(parts.body);
  serve::FormFields form;
  std::string error;
  if (!form.parse(text, &error)) return "form: an encoded form refused (" + error + ")";
  if (form.all().size() != 3 || form.get("t") != parts.target || form.get("c") != parts.cookie ||
      form.get("x" + parts.body) != parts.body) {
    return "form: an encoded form not read back as its fields";
  }
  // As many fields as the body's first byte says, each a piece of the target: taken up to the
  // limit, refused past it.
  const std::size_t count =
      parts.body.empty() ? 0
                         : static_cast<unsigned char>(parts.body[0]) % (2 * serve::kMaxFormFields);
  std::string many;
  std::vector<std::string> values;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t from = parts.target.empty() ? 0 : i % parts.target.size();
    values.push_back(parts.target.substr(from, i % 7));
    many += (i > 0 ? "&f" : "f") + std::to_string(i) + "=" + url_encoded(values.back());
  }
  const bool ok = form.parse(many, &error);
  if (ok != (count <= serve::kMaxFormFields)) {
    return "form: " + std::to_string(count) + " fields " + (ok ? "taken" : "refused");
  }
  if (!ok) return "";
  if (form.all().size() != count) return "form: fields of an encoded form lost";
  for (std::size_t i = 0; i < count; ++i) {
    if (form.get("f" + std::to_string(i)) != values[i]) {
      return "form: a field of many not read back";
    }
  }
  return "";
}

/// The faults of reading the session cookie from `header` and from headers made around a token.
inline std::string cookie_fault(const std::string& header, const std::string& token) {
  const std::string value = serve::cookie_value(header, serve::kSessionCookie);
  if (value.size() > header.size()) return "cookie: a value longer than the header";
  if (value.find(';') != std::string::npos) return "cookie: a value holding ';'";
  const std::string name = serve::kSessionCookie;
  if (serve::cookie_value(name + "=" + token + "; " + header, name) != token) {
    return "cookie: the session cookie first in the header not read back";
  }
  const std::string other = serve::url_encoded(header);
  const std::string both = "other=" + other + "; " + name + "=" + token;
  if (serve::cookie_value(both, name) != token || serve::cookie_value(both, "other") != other) {
    return "cookie: a cookie after another not read back";
  }
  return "";
}

/// Runs one request input through the target's, the cookie's and the forms' readers.
inline std::string serve_request_fault(const uint8_t* data, std::size_t size) {
  const RequestParts parts = request_parts(data, size);
  std::string fault = target_fault(parts.target);
  if (fault.empty()) fault = form_fault(parts.body, "body");
  if (fault.empty()) {
    const std::size_t mark = parts.target.find('?');
    const std::string query = mark == std::string::npos ? "" : parts.target.substr(mark + 1);
    fault = encoded_path_fault(parts.body, query);
  }
  if (fault.empty()) fault = encoded_path_fault(parts.cookie, "");
  if (fault.empty()) fault = encoded_form_fault(parts);
  if (fault.empty()) fault = cookie_fault(parts.cookie, serve::url_encoded(parts.target));
  if (fault.empty()) {
    const std::size_t limit = parts.cookie.size();
    const std::string cut = serve::cut_text(parts.body, limit);
    if (cut.size() > limit || parts.body.compare(0, cut.size(), cut) != 0) {
      fault = "cut_text: not a prefix within the limit";
    } else if (valid_utf8(parts.body) && !valid_utf8(cut)) {
      fault = "cut_text: a cut inside a UTF-8 sequence";
    }
  }
  return fault;
}

// ---- Moves ----

/// The league of the move inputs, read from memory alone (it declares no week): ONE holds two
/// players and TWO and "T: X" (a keyword that must be protected on a line) one each; the slot "U,T"
/// likewise needs protecting.
constexpr const char* kMoveLeague =
    "league Fuzz League\n"
    "team ONE Ones\n"
    "team TWO Twos\n"
    "team T\\:\\ X Colons\n"
    "slot C C\n"
    "slot OF OF\n"
    "slot U\\,T C 1B DH\n"
    "slot P P\n"
    "add ONE ABBOT A OF 50 a Al Abbot\n"
    "add ONE BAKER BC P 40 b Bo Baker\n"
    "add TWO CARTER C C 30 a Cy Carter\n"
    "add T\\:\\ X DAVIS D U\\,T 20 o Di Davis\n";

constexpr int16_t kMoveWeeks = 3;

/// A slot as a form may name it, the name the table holds and the slot's row in kMoveLeague.
struct SlotChoice {
  const char* asked;
  const char* name;
  int8_t index;
};
constexpr SlotChoice kSlotChoices[] = {
    {"OF", "OF", 1}, {"of", "OF", 1}, {"u,t", "U,T", 2}, {"P", "P", 3}, {"c", "C", 0},
};
constexpr std::size_t kSlotChoiceCount = sizeof kSlotChoices / sizeof kSlotChoices[0];

/// What a move input is: its first byte's bit 0 says whether the rest of its first line is the
/// create line's rest as it stands (raw) or the player's last name, and its second line his first
/// name, each protected a byte at a time; bit 1 takes "T: X" for the team that moves him in place
/// of TWO; bit 2 makes a quoted player a pitcher. The second byte chooses the slots of the claim,
/// the move and the activation (none, or one of kSlotChoices).
struct MoveInput {
  bool raw = false;
  const char* team = "TWO";
  std::string create_line;
  const SlotChoice* claim_slot = nullptr;
  const SlotChoice* move_slot = nullptr;
  const SlotChoice* activate_slot = nullptr;  // nullptr: the slot he had
};

/// `word` as a data file reads it back whatever its bytes: each byte after a backslash, and an
/// empty word as two double quotes.
inline std::string protected_word(std::string_view word) {
  if (word.empty()) return "\"\"";
  std::string out;
  for (char c : word) {
    out += '\\';
    out += c;
  }
  return out;
}

inline MoveInput move_input(const uint8_t* data, std::size_t size) {
  MoveInput input;
  const uint8_t flags = size > 0 ? data[0] : 0;
  const uint8_t slots = size > 1 ? data[1] : 0;
  input.raw = (flags & 1) != 0;
  if ((flags & 2) != 0) input.team = "T: X";
  input.claim_slot = &kSlotChoices[slots % kSlotChoiceCount];
  input.move_slot = &kSlotChoices[slots / kSlotChoiceCount % kSlotChoiceCount];
  const std::size_t activate =
      slots / (kSlotChoiceCount * kSlotChoiceCount) % (kSlotChoiceCount + 1);
  if (activate < kSlotChoiceCount) input.activate_slot = &kSlotChoices[activate];

  const std::string_view rest =
      size > 2 ? std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2) : "";
  const std::string_view first_line = rest.substr(0, rest.find('\n'));
  if (input.raw) {
    input.create_line = "create " + std::string(first_line);
  } else {
    const std::size_t feed = rest.find('\n');
    std::string_view first_name =
        feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
    first_name = first_name.substr(0, first_name.find('\n'));
    input.create_line = "create " + protected_word(first_line) + " " + protected_word(first_name) +
                        ((flags & 4) != 0 ? " P" : " OF SS");
  }
  return input;
}

/// One roster entry as the checks compare it.
struct EntryView {
  std::string last;
  std::string first;
  int16_t state;
  int8_t slot;
};

inline std::vector<EntryView> roster_of(const Season& season, const std::string& keyword) {
  std::vector<EntryView> roster;
  const RotoTeam* team = serve::team_named(season.league, keyword);
  if (team == nullptr) return roster;
  for (const RosterEntry& entry : team->roster) {
    roster.push_back(
        {std::string(entry.key.last, strnlen(entry.key.last, sizeof entry.key.last)),
         std::string(entry.key.first, strnlen(entry.key.first, sizeof entry.key.first)),
         entry.state, entry.slot});
  }
  return roster;
}

/// What the engine did with a line appended to a data file's text.
struct LineEffect {
  bool read = false;     // the text and the line were read through
  std::string messages;  // what the engine wrote for the line
  std::vector<EntryView> before;
  std::vector<EntryView> after;
  bool status_found = false;
  std::string status_word;
  uint8_t availability = 0;
};

constexpr const char* kMoveFileName = "league.dat";

/// Reads `text` and then `line` (with its line feed) as the rest of the same data file, and notes
/// the roster of `keyword` before and after the line, and the player's status after it.
inline LineEffect run_after(const std::string& text, const std::string& line,
                            const std::string& keyword, const serve::PlayerRef& player) {
  LineEffect effect;
  Season season(kMoveWeeks);
  MemoryStream messages;
  if (messages.stream() == nullptr) return effect;
  Diagnostics diag(messages.stream());
  FileRegistry files;
  Interpreter interpreter(season, diag, files);
  if (interpreter.parse_text(kMoveFileName, text.data(), text.size()) == 0) return effect;
  const std::size_t mark = messages.size();
  effect.before = roster_of(season, keyword);
  const std::string appended = line + "\n";
  if (interpreter.parse_text(kMoveFileName, appended.data(), appended.size()) == 0) return effect;
  effect.read = true;
  effect.messages = messages.text(mark);
  effect.after = roster_of(season, keyword);
  const PlayerStatus* status =
      pdb_status(season.players, player.last.c_str(), player.first.c_str(), player.batter ? 1 : 0);
  if (status != nullptr) {
    effect.status_found = true;
    effect.status_word =
        std::string(status->status_word, strnlen(status->status_word, sizeof status->status_word));
    effect.availability = status->availability;
  }
  return effect;
}

/// The scratch folder of the move inputs' data file, made once and removed when the process ends.
inline const std::string& move_folder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/diamax-fuzz-serve-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }();
  static const bool cleanup_registered = [] {
    return std::atexit([] {
             if (folder.empty()) return;
             unlink((folder + "/" + kMoveFileName).c_str());
             rmdir(folder.c_str());
           }) == 0;
  }();
  (void)cleanup_registered;
  return folder;
}

/// The league the server reads from a data file of `text`; nullptr when it cannot.
inline std::shared_ptr<const serve::LoadedLeague> load_text(const std::string& text,
                                                            serve::LeagueFiles* files) {
  const std::string& folder = move_folder();
  if (folder.empty()) return nullptr;
  const std::string path = folder + "/" + kMoveFileName;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return nullptr;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fclose(out) != 0 || !written) return nullptr;
  files->paths = {path};
  files->weeks = kMoveWeeks;
  std::string error;
  return serve::load_league(*files, &error);
}

/// The page keys of the players of kMoveLeague itself.
inline const std::set<std::string>& fixture_keys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> found;
    serve::LeagueFiles files;
    auto league = load_text(kMoveLeague, &files);
    if (league != nullptr) {
      for (const serve::PlayerRef& player : league->players) found.insert(player.page_key);
    }
    return found;
  }();
  return keys;
}

/// What a move input came to: whether it made a new player whose moves were built, how many lines
/// were built and how many the server's check accepted, and the first fault.
struct MoveRun {
  bool ran = false;
  int built = 0;
  int accepted = 0;
  int left_out = 0;  // moves not tried: a move to the slot he holds, which changes nothing
  std::string fault;
};

/// The words a move's line must be read as.
inline std::vector<std::string> meant_words(serve::MoveKind kind, const std::string& team,
                                            const serve::PlayerRef& player,
                                            const SlotChoice* slot) {
  using serve::MoveKind;
  const char* command = kind == MoveKind::kClaim      ? "claim"
                        : kind == MoveKind::kReserve  ? "reserve"
                        : kind == MoveKind::kActivate ? "activate"
                        : kind == MoveKind::kMove     ? "move"
                                                      : "release";
  std::vector<std::string> words = {command, team, player.last, player.first};
  if (slot != nullptr) words.push_back(slot->name);
  if (kind == MoveKind::kReleaseToWaivers) words.push_back("W");
  if (kind == MoveKind::kClaim) {
    // The full name as the pages show it, a word for each part between blanks.
    std::size_t at = 0;
    while (at < player.full_name.size()) {
      std::size_t end = player.full_name.find(' ', at);
      if (end == std::string::npos) end = player.full_name.size();
      if (end > at) words.push_back(player.full_name.substr(at, end - at));
      at = end + 1;
    }
  }
  return words;
}

/// A line of `words` protected a byte at a time: what the league is moved on with when the server
/// built no line for a move.
inline std::string fallback_line(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + protected_word(word);
  return line;
}

/// The faults of a built line that hold before it is run: its bytes, its length and its words.
inline std::string line_fault(const std::string& line, const std::vector<std::string>& words) {
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "a control byte on the line";
  }
  if (line.size() > 98) return "a line of " + std::to_string(line.size()) + " characters";
  char buffer[100] = {};
  line.copy(buffer + 1, line.size());
  char* split[kMaxWords];
  const int16_t count = split_words(buffer + 1, buffer, split, kMaxWords, " \t,:");
  if (count != static_cast<int16_t>(words.size())) {
    return "the line splits into " + std::to_string(count) + " words, not " +
           std::to_string(words.size());
  }
  for (int16_t i = 0; i < count; ++i) {
    if (words[static_cast<std::size_t>(i)] != split[i]) {
      return "word " + std::to_string(i) + " of the line is not '" +
             words[static_cast<std::size_t>(i)] + "'";
    }
  }
  return "";
}

/// The fault of what the engine did with a move's line to the team's roster and the player:
/// `target` is the entry the move changes, `slot` the slot it must have after the move.
inline std::string effect_fault(serve::MoveKind kind, const LineEffect& effect,
                                const serve::PlayerRef& player, std::size_t target, int8_t slot) {
  using serve::MoveKind;
  if (!effect.read) return "the engine stopped on the line";
  if (!effect.messages.empty()) return "the engine wrote for the line: " + effect.messages;
  const bool adds = kind == MoveKind::kClaim || kind == MoveKind::kActivate;
  if (effect.after.size() != effect.before.size() + (adds ? 1 : 0)) {
    return "the roster has " + std::to_string(effect.after.size()) + " entries after the line";
  }
  if (kind != MoveKind::kClaim && target >= effect.before.size()) return "no entry to change";
  for (std::size_t i = 0; i < effect.before.size(); ++i) {
    const EntryView& was = effect.before[i];
    const EntryView& now = effect.after[i];
    if (now.last != was.last || now.first != was.first) return "an entry changed its key";
    int16_t state = was.state;
    int8_t now_slot = was.slot;
    if (i == target) {
      if (kind == MoveKind::kReserve) state = kReserved;
      if (kind == MoveKind::kMove) now_slot = slot;
      if (kind == MoveKind::kRelease || kind == MoveKind::kReleaseToWaivers ||
          kind == MoveKind::kActivate) {
        state = kReleased;
      }
    }
    if (now.state != state || now.slot != now_slot) {
      return "entry " + std::to_string(i) + " of the roster is not as the move leaves it";
    }
  }
  if (adds) {
    const EntryView& added = effect.after.back();
    if (added.last != player.last || added.first != player.first) {
      return "the new entry's key is " + added.last + "/" + added.first + ", not the player's";
    }
    if (added.state != kActive || added.slot != slot) return "the new entry's state or slot";
  }
  if (kind == MoveKind::kClaim || kind == MoveKind::kRelease ||
      kind == MoveKind::kReleaseToWaivers) {
    if (!effect.status_found) return "the player's status is gone";
    if (effect.availability != (kind == MoveKind::kClaim ? kOnRoster : kFreeAgent)) {
      return "the player's availability after the move";
    }
    if (effect.status_word != (kind == MoveKind::kReleaseToWaivers ? "WAIV" : "")) {
      return "the player's status word after the move is '" + effect.status_word + "'";
    }
  }
  return "";
}

/// Builds the move of `kind` in `league` (the league of `files`, read from `text`), checks its
/// line and runs it; the line that moves the league on (the one built, or else a fallback) goes
/// to *line_out. Returns the fault.
inline std::string check_kind(MoveRun& run, serve::MoveKind kind, const MoveInput& input,
                              const serve::LeagueFiles& files, const serve::LoadedLeague& league,
                              const std::string& text, const serve::PlayerRef& player,
                              std::size_t target, int8_t slot, const SlotChoice* asked,
                              std::string* line_out) {
  serve::MoveRequest request;
  request.kind = kind;
  request.team = input.team;
  request.player = player.page_key;
  request.slot = asked != nullptr ? asked->asked : "";
  const std::vector<std::string> words = meant_words(kind, input.team, player, asked);
  const serve::BuiltLine built = serve::build_move_line(league, request);
  const std::string what = std::string(serve::move_kind_name(kind)) + ": ";
  if (!built.ok) {
    if (built.error.empty()) return what + "refused without a reason";
    if (line_out != nullptr) {
      // Without the full name, which can make a claim's line too long.
      std::vector<std::string> shorter = words;
      if (kind == serve::MoveKind::kClaim) shorter.resize(5);
      *line_out = fallback_line(shorter);
      if (line_out->size() > 98) line_out->clear();
    }
    return "";
  }
  ++run.built;
  std::string fault = line_fault(built.line, words);
  if (!fault.empty()) return what + fault + " [" + built.line + "]";
  // The server's check must take the line exactly when the engine does what the move asks: a
  // pitcher whose names a batter also has, say, the engine takes for the batter.
  const std::string effect =
      effect_fault(kind, run_after(text, built.line, input.team, player), player, target, slot);
  const serve::CheckResult checked = serve::check_move(files, league, request, built.line);
  if (checked.accepted && !effect.empty()) {
    return what + "the server's check took a line the engine misreads: " + effect + " [" +
           built.line + "]";
  }
  if (!checked.accepted && effect.empty()) {
    return what + "the server's check refused the line: " + checked.messages + " [" + built.line +
           "]";
  }
  if (!checked.accepted) return "";  // refused, as it must be: the chain stops here
  ++run.accepted;
  if (line_out != nullptr) *line_out = built.line;
  return "";
}

/// Runs one move input: the league with the input's create line, each kind of move for the player
/// it made (claim first, then from the league with the claim the release, the release to waivers,
/// the reserve and the move, and from the league with the reserve too the activation).
inline MoveRun run_move_line(const uint8_t* data, std::size_t size) {
  using serve::MoveKind;
  MoveRun run;
  const MoveInput input = move_input(data, size);
  const std::set<std::string>& known = fixture_keys();
  if (known.empty()) {
    run.fault = "the fixed league cannot be read";
    return run;
  }
  serve::LeagueFiles files;
  const std::string created = std::string(kMoveLeague) + input.create_line + "\n";
  auto league = load_text(created, &files);
  if (league == nullptr) return run;
  if (!league->shared_keys.empty()) {
    run.fault = "two players share the page key " + league->shared_keys.front();
    return run;
  }
  const serve::PlayerRef* made = nullptr;
  for (const serve::PlayerRef& player : league->players) {
    if (known.count(player.page_key) == 0) made = &player;
  }
  if (made == nullptr) return run;
  run.ran = true;
  const serve::PlayerRef player = *made;

  // The refusals the server promises: a team or player the league does not have.
  serve::MoveRequest stranger;
  stranger.kind = MoveKind::kClaim;
  stranger.player = player.page_key;
  stranger.slot = "OF";
  for (const std::string& team : {std::string(input.team) + '\0', std::string("two")}) {
    stranger.team = team;
    if (serve::build_move_line(*league, stranger).ok) {
      run.fault = "a claim for a team the league does not have was built";
      return run;
    }
  }
  stranger.team = input.team;
  stranger.player = player.page_key + "-";
  if (serve::build_move_line(*league, stranger).ok) {
    run.fault = "a claim of a player the league does not have was built";
    return run;
  }

  const std::size_t roster = roster_of(league->season, input.team).size();
  std::string claim;
  run.fault = check_kind(run, MoveKind::kClaim, input, files, *league, created, player, roster,
                         input.claim_slot->index, input.claim_slot, &claim);
  if (!run.fault.empty() || claim.empty()) return run;

  const std::string claimed = created + claim + "\n";
  league = load_text(claimed, &files);
  const serve::PlayerRef* again = league != nullptr ? league->player(player.page_key) : nullptr;
  if (again == nullptr || again->last != player.last || again->first != player.first) {
    run.fault = "the claimed player is not the league's after the claim";
    return run;
  }
  for (MoveKind kind : {MoveKind::kRelease, MoveKind::kReleaseToWaivers, MoveKind::kMove}) {
    const SlotChoice* asked = kind == MoveKind::kMove ? input.move_slot : nullptr;
    // A move to the slot he holds changes nothing, and the server refuses it.
    if (asked != nullptr && asked->index == input.claim_slot->index) {
      ++run.left_out;
      continue;
    }
    run.fault =
        check_kind(run, kind, input, files, *league, claimed, player, roster,
                   asked != nullptr ? asked->index : input.claim_slot->index, asked, nullptr);
    if (!run.fault.empty()) return run;
  }
  std::string reserve;
  run.fault = check_kind(run, MoveKind::kReserve, input, files, *league, claimed, player, roster,
                         input.claim_slot->index, nullptr, &reserve);
  if (!run.fault.empty() || reserve.empty()) return run;

  const std::string reserved = claimed + reserve + "\n";
  league = load_text(reserved, &files);
  if (league == nullptr || league->player(player.page_key) == nullptr) {
    run.fault = "the reserved player is not the league's";
    return run;
  }
  const SlotChoice* slot = input.activate_slot;
  run.fault = check_kind(run, MoveKind::kActivate, input, files, *league, reserved, player, roster,
                         slot != nullptr ? slot->index : input.claim_slot->index, slot, nullptr);
  return run;
}

}  // namespace diamax_fuzz
