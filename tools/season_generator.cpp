// season_generator: writes a complete rotisserie season for diamax into a folder.
//
//   season_generator FOLDER TEAMS PLAYERS WEEKS SEED TRANSACTIONS [SHAPE]
//
// FOLDER receives league.dat (the league data file), weekNN.sta and weekNN.pos (the statistics
// and position files of each week) and lastyear.pos (last year's position file). TEAMS is the
// number of RotoTeams (1 to 15), PLAYERS the number of players of the statistics files (60% of
// them batters), WEEKS the number of weeks (1 to 52; past 30 diamax needs -w), SEED any unsigned
// number, TRANSACTIONS 1 to write the weekly roster moves or 0 to write only the draft and the
// weeks. SHAPE is how the provider writes the weekly files:
//   padded (the default)  aligned columns, with the columns diamax does not read (G, AVG, ERA),
//                         and a position file every week;
//   terse                 one blank between fields and only the columns diamax reads, and a
//                         position file only every fourth week and the last week.
// The season itself (players, games, moves) does not depend on SHAPE. The same arguments always
// give the same bytes: the program draws from its own random generator and uses integer
// arithmetic only. Run diamax from inside FOLDER, since the data file names the other files
// without a folder.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The fourteen teams of the statistics files, in the order the files list them.
constexpr int kMlbTeams = 14;
// The index into this table is the team number used everywhere else: Player::team stores it, and
// the statistics and position files loop over it. Reordering the names moves players to other
// teams in the output.
const char* const kMlbNames[kMlbTeams] = {
    "Baltimore Orioles", "Boston Red Sox",   "California Angels",  "Chicago White Sox",
    "Cleveland Indians", "Detroit Tigers",   "Kansas City Royals", "Milwaukee Brewers",
    "Minnesota Twins",   "New York Yankees", "Oakland Athletics",  "Seattle Mariners",
    "Texas Rangers",     "Toronto Blue Jays"};

// Fielding positions of the generator; bit i of a player's mask is position i, bit 7 pitcher.
enum Position { kC, k1B, k2B, k3B, kSS, kOF, kDH, kPositions };
// Indexed by Position, so the two must keep the same order. The create command spells a rookie's
// positions with it, while the headings of the position files repeat the same order as literal
// text.
const char* const kPositionCodes[kPositions] = {"C", "1B", "2B", "3B", "SS", "OF", "DH"};
// Bit 7 lies outside the seven position bits 0 to 6, so the UT mask 0x7F takes each kind of batter
// and no pitcher.
constexpr unsigned kPitcherBit = 0x80;

// The mask and the positions text say the same thing twice: fits() tests the mask, and the slot
// command prints the text. Change them together. For example MI has mask 0x14, which is bits 2 and
// 4, and the text "2B SS".
struct SlotSpec {
  const char* name;
  unsigned mask;
  int places;  // how many players of a roster stand in this slot
  const char* positions;
};
// The order matters. The first five entries follow Position, so that home_slot can return a
// position as a slot index; OF must stay at index 7 and UT at 8, which home_slot and trade use as
// plain numbers; P must stay last for kPitcherSlot. The places add up to 23 players for a team.
const SlotSpec kSlots[] = {
    {"C", 0x01, 2, "C"},       {"1B", 0x02, 1, "1B"}, {"2B", 0x04, 1, "2B"},
    {"3B", 0x08, 1, "3B"},     {"SS", 0x10, 1, "SS"}, {"MI", 0x14, 1, "2B SS"},
    {"CI", 0x0A, 1, "1B 3B"},  {"OF", 0x20, 5, "OF"}, {"UT", 0x7F, 1, "C 1B 2B 3B SS OF DH"},
    {"P", kPitcherBit, 9, "P"}};
constexpr int kSlotCount = sizeof(kSlots) / sizeof(kSlots[0]);
// Being the last index, it also ends the loops that go over the batters' slots only.
constexpr int kPitcherSlot = kSlotCount - 1;

// Compared with the length of a line before its newline is added.
constexpr int kMaxLine = 97;   // diamax keeps 98 characters of a data-file line
// It holds only for the counters that go through cap(). Games, at-bats, a batter's hits, outs, and
// the runs, hits and walks a pitcher allows are added without it.
constexpr int kByteCap = 250;  // 8-bit totals stop here

enum class Shape { kPadded, kTerse };

// Whether a week comes with a position file. The terse provider sends one every fourth week
// and at the end; the files count games to date, so the last one still holds every position.
bool position_week(Shape shape, int week, int weeks) {
  // With the terse shape and 10 weeks this gives weeks 4, 8 and 10. The commissioner and the file
  // writer both ask here, so an "=" line names a position file exactly when one is written.
  return shape == Shape::kPadded || week % 4 == 0 || week == weeks;
}

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Rng {
 public:
  // The seed is the whole starting state, so equal seeds give equal sequences. Every draw moves
  // the state on, so adding, removing or reordering a draw anywhere changes all that is generated
  // after it from the same generator.
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // The addition and the multiplications below are meant to wrap modulo 2^64, which unsigned
    // arithmetic guarantees.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. For n of 1 or less it answers 0 without drawing, so such a call leaves the
  // sequence where it was.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends are included: range(3, 5) is 3 + below(3), which gives 3, 4 or 5.
  int range(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Draws one number whatever the odds are. With 0 it is never true, and with 1000 or more it
  // always is.
  bool chance(int per_mille) { return below(1000) < per_mille; }
  // The vector must not be empty, since below(0) gives 0 and the element at 0 is read. The result
  // refers into the vector, so it lasts only as long as the vector stays unchanged.
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }

 private:
  std::uint64_t state_;
};

std::string format(const char* fmt, ...) {
  // vsnprintf cuts the text to 511 characters and ends it with a zero, so a longer result is
  // shortened and not reported. Strings must be passed as c_str(), because a variadic call cannot
  // take a std::string for %s.
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

std::string upper(std::string s) {
  // Converts ASCII letters by hand, so the result does not depend on the locale of the machine.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// ---------------------------------------------------------------------------------------------
// Names, made of syllables so that none belongs to anybody.

class NameMaker {
 public:
  // Keeps a reference to the caller's generator: names and other draws come from one sequence, and
  // the generator must outlive the maker.
  explicit NameMaker(Rng& rng) : rng_(rng) {}

  // A capitalised word of open syllables, closed by a consonant most of the time.
  std::string word(int min_syllables, int max_syllables) {
    // An entry that stands twice is twice as likely: m, l, r, n, t, d and k are repeated at the
    // end for that reason.
    static const std::vector<std::string> onsets = {
        "b", "c",  "d",  "f",  "g",  "h",  "j",  "k",  "l",  "m", "n", "p", "r", "s", "t", "v", "w",
        "z", "br", "cr", "dr", "gr", "tr", "st", "sh", "ch", "m", "l", "r", "n", "t", "d", "k"};
    // Repeats are weights here too: a, e and o stand three times, i twice and u once.
    static const std::vector<std::string> vowels = {"a", "e", "i", "o", "u",  "a",  "e", "i",
                                                    "o", "a", "o", "e", "ea", "ai", "ou"};
    static const std::vector<std::string> codas = {"n",  "r",  "l",  "s",  "t",  "m", "nd", "rt",
                                                   "ck", "ng", "rn", "ll", "ss", "x", "rd", "nt"};
    // Builds whole words and throws away the unfit ones instead of repairing them. Each rejected
    // try has used up draws, so a change to the filters changes the names that follow.
    for (;;) {
      std::string w;
      int syllables = rng_.range(min_syllables, max_syllables);
      for (int i = 0; i < syllables; ++i) {
        // Only the first syllable may start with its vowel, 12% of the time. Later syllables
        // always get an onset, and for them the chance is not drawn at all.
        if (i > 0 || !rng_.chance(120)) w += rng_.pick(onsets);
        w += rng_.pick(vowels);
        // The last syllable ends in a consonant 70% of the time, an inner one 20%.
        if (rng_.chance(i + 1 == syllables ? 700 : 200)) w += rng_.pick(codas);
      }
      if (w.size() < 3 || w.size() > 11 || has_triple(w) || rude(w)) continue;
      // The syllable tables hold only lower-case letters, which makes this subtraction valid.
      w[0] = static_cast<char>(w[0] - 'a' + 'A');
      return w;
    }
  }

  // About 4% of the names get "Mc" in front and 16% a suffix, if the word has at most 10 letters.
  // The longest result is 10 letters plus "berg", 14 in all, which stays inside the 15-character
  // name column of the padded files.
  std::string last_name() {
    static const std::vector<std::string> suffixes = {"son", "ez", "ski", "berg", "ton", "ley"};
    for (;;) {
      std::string w = word(2, 3);
      int r = rng_.below(1000);
      if (r < 40 && w.size() <= 10)
        w = "Mc" + w;
      else if (r < 200 && w.size() <= 10)
        w += rng_.pick(suffixes);
      // word() has checked its own part, but joining can create a new fault: a word ending in "ss"
      // with the suffix "son" would have three s in a row.
      if (!has_triple(w) && !rude(w)) return w;
    }
  }

 private:
  // Takes a copy because it lowers the letters before the search; the capitals at the start of a
  // name and after "Mc" would otherwise hide a match. The search finds a listed word anywhere
  // inside the name.
  static bool rude(std::string w) {
    static const char* const words[] = {
        "ass",  "shit", "fuck", "cunt", "dick", "cock", "tit", "fag",  "nig",  "rape", "slut",
        "whor", "piss", "cum",  "porn", "sex",  "anus", "pen", "vag",  "poo",  "fart", "butt",
        "damn", "nazi", "homo", "jew",  "gay",  "hoe",  "jiz", "twat", "wank", "crap", "kill",
        "dead", "die",  "hell", "god",  "fat",  "cuck", "dum", "turd", "puss", "bitch"};
    for (char& c : w)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* bad : words)
      if (w.find(bad) != std::string::npos) return true;
    return false;
  }
  // Starts at the third letter and looks back at two, so names of fewer than three letters pass.
  // It compares letters as they are, with case.
  static bool has_triple(const std::string& w) {
    for (std::size_t i = 2; i < w.size(); ++i)
      if (w[i] == w[i - 1] && w[i] == w[i - 2]) return true;
    return false;
  }
  Rng& rng_;
};

// ---------------------------------------------------------------------------------------------
// The season as it happens on the field.

struct Batting {  // season to date
  // Hits include the extra-base hits: each hit raises h, and d, t or hr is raised as well. Singles
  // are therefore h less the other three.
  int g = 0, ab = 0, h = 0, d = 0, t = 0, hr = 0, bb = 0, rbi = 0, sb = 0, cs = 0;
};
// Counting outs keeps the arithmetic in integers. The files show them as innings, a point and the
// remaining outs: 19 outs are written 6.1.
struct Pitching {  // season to date; innings counted in outs
  int g = 0, outs = 0, er = 0, bb = 0, h = 0, w = 0, l = 0, sv = 0;
};

// The first four roles are for batters and the last four for pitchers. A role sets how often a
// player appears and whether he may debut late, and the draft estimates his value from it.
enum class Role { kRegular, kPlatoon, kBench, kFringe, kStarter, kCloser, kReliever, kMopup };

// make_players fills in identity, role and talent, and simulate the weekly vectors. Those are
// indexed by week number, with entry 0 before the season. bat and games are filled for batters and
// two-way pitchers, arm for pitchers; an empty vector tells simulate that the player has no such
// statistics.
struct Player {
  // last and first together, compared without case, identify the player in the data file. full is
  // the readable name that add and claim lines end with.
  std::string last, first, full;
  bool batter = true;
  // batter stays false for such a player, so code that has to include him in batting lists tests
  // both flags.
  bool two_way = false;   // a pitcher who is listed among the batters too
  bool no_first = false;  // listed without a first name; the reader calls him "."
  // Decides whether he is written to last year's position file, and with it whether the
  // commissioner keeps him off the free-agent list at first.
  bool last_year = false;
  bool retired = false;  // only in last year's position file
  Role role = Role::kRegular;
  int debut = 1;  // first week in the statistics files
  // A secondary of -1 means he has one position only. For pitchers primary is used only when they
  // are two-way, and then it is kDH.
  int primary = kOF, secondary = -1;
  // Batting talent, per mille: hits per at-bat, home runs / triples / doubles per hit,
  // walks and steal attempts per game.
  int avg = 0, hr_rate = 0, tpl_rate = 0, dbl_rate = 0, bb_rate = 0, sb_rate = 0;
  // Pitching talent, per mille per out.
  int er_rate = 0, h_rate = 0, walk_rate = 0;
  long long value = 0;       // draft value
  // A trade changes the entries from its week on and leaves the earlier ones, so a file for week w
  // has to read entry w.
  std::vector<int> team;     // index of the major-league team in week w (entry w)
  // Reaches two entries past the last week, because roster moves look ahead at who will be hurt.
  std::vector<char> hurt;    // out injured in week w
  std::vector<Batting> bat;  // entry w: totals through week w; entry 0 is all zero
  std::vector<Pitching> arm;
  std::vector<std::array<int, kPositions>> games;  // games by position through week w
  // Filled by last_year_games for players with last_year set, and zero for the others.
  std::array<int, kPositions> last_games{};

  // A pitcher gets the pitcher bit alone, so even a two-way pitcher fits no batting slot. A
  // shortstop who also plays second base gives 0x10 | 0x04 = 0x14 and so fits SS, 2B, MI and UT.
  unsigned mask() const {
    if (!batter) return kPitcherBit;
    unsigned m = 1u << primary;
    if (secondary >= 0) m |= 1u << secondary;
    return m;
  }
  bool listed(int week) const { return !retired && week >= debut; }
};

// Once the limit is reached the total stays there: cap(249, 3) gives 250, and so does every later
// addition.
int cap(int total, int add) {
  return std::min(total + add, kByteCap);
}

class Season {
 public:
  // The whole season is ready when the constructor returns; afterwards the files only read it.
  // make_players must come first, since simulate needs the roles, talents, teams and debut weeks
  // it sets.
  Season(int players, int weeks, std::uint64_t seed) : weeks_(weeks), rng_(seed) {
    make_players(players);
    simulate();
  }

  int weeks() const { return weeks_; }
  // The commissioner uses this version to note each player's draft value. Players must not be
  // added or removed through it, because the commissioner identifies players by their place in the
  // vector.
  std::vector<Player>& players() { return players_; }
  const std::vector<Player>& players() const { return players_; }
  // Drawing a name here advances the season's own generator. The commissioner does so only after
  // the season has been played, so the league's names cannot change the statistics.
  NameMaker& names() { return names_; }
  // Compares in capitals because the data file writes the names in capitals; two names that differ
  // only in case would be one player there.
  bool name_free(const std::string& last, const std::string& first) const {
    return used_keys_.count(upper(last) + "/" + upper(first)) == 0;
  }
  void take_name(const std::string& last, const std::string& first) {
    used_keys_.insert(upper(last) + "/" + upper(first));
  }
  std::string date(int week) const {  // the date of week 1 is 04/12, one week apart
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month counts from 0, so 3 is April. In week 4 the day is 12 + 21 = 33, which passes the
    // 30 days of April and gives 05/03. February has 28 days, and December runs on into January.
    int month = 3, day = 12 + 7 * (week - 1);
    while (day > days[month]) day -= days[month], month = (month + 1) % 12;
    return format("%02d/%02d", month + 1, day);
  }

 private:
  // Tries names until one is unambiguous, then records it. It reads no_first, so that flag must be
  // set before the call.
  void name_player(Player& p) {
    for (;;) {
      if (p.no_first) {
        std::string last = names_.last_name();
        // Without a first name only the last name tells him apart, so no earlier player may have
        // it.
        if (used_lasts_.count(upper(last))) continue;
        p.last = last, p.first = ".", p.full = last;
        break;
      }
      // In 4% of the cases a last name already in use is taken again, so that some players can be
      // told apart only by their first names.
      std::string last =
          !shared_lasts_.empty() && rng_.chance(40) ? rng_.pick(shared_lasts_) : names_.last_name();
      // The other half of the rule for players without a first name: nobody named later may take
      // their last name.
      if (no_first_lasts_.count(upper(last))) continue;
      std::string full_first = names_.word(1, 2);
      // word() never gives fewer than three letters, so the upper limit of eight does the work
      // here.
      if (full_first.size() < 3 || full_first.size() > 8) continue;
      std::string first, shown = full_first;
      // Picks how the first name is listed: 55% one letter, 25% two letters, 20% two initials. A
      // player called "Marlo" is listed as "M", "Ma" or, with a drawn second initial T, "MT",
      // shown as "M.T.". At most two letters result, which fit the 3-character column.
      int r = rng_.below(1000);
      if (r < 550) {
        first = full_first.substr(0, 1);
      } else if (r < 800) {
        first = full_first.substr(0, 2);
      } else {
        static const char initials[] = "BCDGJKLMPRTW";
        first = full_first.substr(0, 1) + initials[rng_.below(12)];
        shown = format("%c.%c.", first[0], first[1]);
      }
      // A clash starts over with a fresh last name as well.
      if (!name_free(last, first)) continue;
      p.last = last, p.first = first, p.full = shown + " " + last;
      break;
    }
    take_name(p.last, p.first);
    used_lasts_.insert(upper(p.last));
    if (p.no_first)
      no_first_lasts_.insert(upper(p.last));
    else
      shared_lasts_.push_back(p.last);
  }

  void batting_talent(Player& p) {
    // Regulars get 12 points on top, so they reach .312 at best, others .300.
    p.avg = rng_.range(205, 300) + (p.role == Role::kRegular ? 12 : 0);
    // About one batter in seven is a power hitter, with 80 per mille more.
    p.hr_rate = rng_.range(25, 140) + (rng_.chance(150) ? 80 : 0);
    p.tpl_rate = rng_.range(5, 40);
    p.dbl_rate = rng_.range(150, 260);
    p.bb_rate = rng_.range(200, 650);
    int r = rng_.below(1000);
    // Three groups of runners: 70% hardly run, 22% run now and then, and 8% attempt a steal in 15%
    // to 32% of their games.
    p.sb_rate = r < 700 ? rng_.range(0, 40) : r < 920 ? rng_.range(40, 150) : rng_.range(150, 320);
  }

  // Creates count players in index order, batters first, and then sets the special flags, names,
  // trades and last year's list. The steps depend on each other, and each draws from the same
  // generator, so their order is part of the output.
  void make_players(int count) {
    // The positions a team fills as it gets its first, second, third batter and so on. After 26
    // batters the pattern begins again.
    static const int patterns[26] = {kC,  kSS, k2B, k3B, k1B, kOF, kOF, kOF, kC,
                                     kDH, kOF, k2B, kSS, k3B, k1B, kOF, kOF, kC,
                                     kOF, k2B, kSS, k3B, k1B, kDH, kOF, kC};
    // 60% rounded to the nearest whole number: 40 players give 245 / 10 = 24 batters, and 41 give
    // 251 / 10 = 25.
    int batters = (count * 6 + 5) / 10;
    int per_team_b[kMlbTeams] = {}, per_team_p[kMlbTeams] = {};
    for (int i = 0; i < count; ++i) {
      Player p;
      p.batter = i < batters;
      int index = p.batter ? i : i - batters;
      // Deals the players of each kind round the teams one at a time, so team sizes differ by at
      // most one batter and one pitcher.
      int team = index % kMlbTeams;
      // k is the player's place within his team and kind. It decides position and role, so small
      // leagues have mostly regulars and starters, and larger ones add reserves behind them.
      int k = p.batter ? per_team_b[team]++ : per_team_p[team]++;
      if (p.batter) {
        p.primary = patterns[k % 26];
        p.role = k < 10   ? Role::kRegular
                 : k < 16 ? Role::kPlatoon
                 : k < 22 ? Role::kBench
                          : Role::kFringe;
        if (rng_.chance(400)) {
          // Indexed by the primary position: a catcher may also play first base, a second baseman
          // shortstop, and so on. An outfielder gets DH instead in 30% of the cases.
          static const int partner[kPositions] = {k1B, k3B, kSS, k1B, k2B, k1B, k1B};
          p.secondary = p.primary == kOF && rng_.chance(300) ? kDH : partner[p.primary];
        }
        batting_talent(p);
      } else {
        // Each team has five starters, then one closer, then six relievers; those after them are
        // mop-up men.
        p.role = k < 5    ? Role::kStarter
                 : k == 5 ? Role::kCloser
                 : k < 12 ? Role::kReliever
                          : Role::kMopup;
        p.er_rate = p.role == Role::kCloser ? rng_.range(85, 150) : rng_.range(100, 200);
        p.h_rate = rng_.range(240, 360);
        p.walk_rate = rng_.range(80, 160);
      }
      p.team.assign(static_cast<std::size_t>(weeks_ + 1), team);
      players_.push_back(p);
    }
    std::vector<int> pitcher_ids, batter_ids;
    // Separate index lists let the choices below count within one kind of player.
    for (int i = 0; i < count; ++i) (players_[i].batter ? batter_ids : pitcher_ids).push_back(i);
    // A few batters listed without a first name, a few pitchers who bat as well.
    int no_first = std::clamp(batters / 100, 3, 10);
    // Steps through the batters with a fixed stride instead of drawing. If the stride comes back
    // to the same batter, the flag is simply set again and there is one fewer of them.
    for (int i = 0; i < no_first && !batter_ids.empty(); ++i)
      players_[batter_ids[(i * 37 + 11) % batter_ids.size()]].no_first = true;
    // With fewer than 20 pitchers there are none; otherwise at least two and about one in a
    // hundred.
    int two_way =
        pitcher_ids.size() >= 20 ? std::max(2, static_cast<int>(pitcher_ids.size()) / 100) : 0;
    for (int i = 0; i < two_way; ++i) {
      Player& p = players_[pitcher_ids[(i * 53 + 7) % pitcher_ids.size()]];
      // He keeps his pitching role and stays a pitcher for the draft. The batting talent set here
      // only feeds his line among the batters.
      p.two_way = true;
      p.primary = kDH;
      p.avg = rng_.range(180, 260);
      p.hr_rate = rng_.range(40, 160);
      p.tpl_rate = 10, p.dbl_rate = 200, p.bb_rate = 150, p.sb_rate = 10;
    }
    // Call-ups first appear after the opening week.
    if (weeks_ >= 2) {
      for (Player& p : players_) {
        bool spare = p.role == Role::kBench || p.role == Role::kFringe ||
                     p.role == Role::kReliever || p.role == Role::kMopup;
        // Two-way players and those without a first name stay in from the first week. The draft
        // skips a player with a later debut, who can join a team only after that.
        if (spare && !p.two_way && !p.no_first && rng_.chance(110)) p.debut = rng_.range(2, weeks_);
      }
    }
    // Must follow the choice of no_first above, which name_player reads.
    for (Player& p : players_) name_player(p);
    // Trades between major-league teams in mid-season.
    if (weeks_ >= 3) {
      int trades = std::max(4, count / 150);
      for (int i = 0; i < trades; ++i) {
        // The retired players are not in the list yet, so below(count) reaches exactly the players
        // of this season.
        Player& p = players_[static_cast<std::size_t>(rng_.below(count))];
        // Different teams in the first and last week mean he has been traded already, so nobody
        // moves twice. Skipped tries are not repeated, which makes the number of trades an upper
        // limit.
        if (p.debut != 1 || p.team[1] != p.team[static_cast<std::size_t>(weeks_)]) continue;
        int week = rng_.range(3, weeks_);
        // Adds 1 to 13 modulo 14, which can never lead back to the same team.
        int to = (p.team[1] + rng_.range(1, kMlbTeams - 1)) % kMlbTeams;
        for (int w = week; w <= weeks_; ++w) p.team[static_cast<std::size_t>(w)] = to;
      }
    }
    // Last year's position file: most batters of the opening week, and some who retired.
    for (Player& p : players_)
      if (p.batter && p.debut == 1 && !(p.role == Role::kFringe && rng_.chance(500)))
        p.last_year = true;
    // Retired players are appended at the end, so the indexes of the others do not change. They
    // are batters by default and never appear in a weekly file, because listed() refuses them.
    int retired = std::max(2, batters / 25);
    for (int i = 0; i < retired; ++i) {
      Player p;
      p.retired = p.last_year = true;
      p.primary = patterns[rng_.below(26)];
      p.role = rng_.chance(500) ? Role::kBench : Role::kPlatoon;
      p.team.assign(static_cast<std::size_t>(weeks_ + 1), rng_.below(kMlbTeams));
      name_player(p);
      players_.push_back(p);
    }
    for (Player& p : players_)
      if (p.last_year) last_year_games(p);
  }

  void last_year_games(Player& p) {
    int total = p.role == Role::kRegular   ? rng_.range(110, 160)
                : p.role == Role::kPlatoon ? rng_.range(60, 120)
                : p.role == Role::kBench   ? rng_.range(20, 80)
                                           : rng_.range(1, 35);
    // Spreads the games one at a time by the same rule as this season's games, so last year's
    // positions agree with the ones he plays now.
    for (int g = 0; g < total; ++g) ++p.last_games[static_cast<std::size_t>(field_position(p))];
  }

  // The secondary position is tried first, with 18%. Then a regular who is no designated hitter
  // serves as one in 4% of the remaining games. In the other cases he plays his primary position.
  int field_position(const Player& p) {
    if (p.secondary >= 0 && rng_.chance(180)) return p.secondary;
    if (p.primary != kDH && p.role == Role::kRegular && rng_.chance(40)) return kDH;
    return p.primary;
  }

  void simulate() {
    // Games per team and week are drawn once and shared by all players of the team: five in 15% of
    // the weeks, six in 70%, seven in 15%.
    std::vector<std::vector<int>> games(kMlbTeams,
                                        std::vector<int>(static_cast<std::size_t>(weeks_ + 1)));
    for (auto& team : games)
      for (int w = 1; w <= weeks_; ++w) {
        int r = rng_.below(100);
        team[static_cast<std::size_t>(w)] = r < 15 ? 5 : r < 85 ? 6 : 7;
      }
    for (Player& p : players_) {
      std::size_t n = static_cast<std::size_t>(weeks_ + 1);
      // The vector gets weeks + 3 entries. Injuries are filled in up to the week after the season,
      // so that moves in the last week still see who is hurt next.
      p.hurt.assign(n + 2, 0);
      for (int w = 1; w <= weeks_; ++w)
        if (!p.hurt[static_cast<std::size_t>(w)] && rng_.chance(15)) {
          // An injury lasts one to five weeks. Hurt weeks skip the draw, so a new injury starts
          // only when the old one is over.
          int len = rng_.range(1, 5);
          for (int k = w; k < w + len && k <= weeks_ + 1; ++k)
            p.hurt[static_cast<std::size_t>(k)] = 1;
        }
      if (p.batter || p.two_way) {
        p.bat.assign(n, Batting{});
        p.games.assign(n, std::array<int, kPositions>{});
      }
      if (!p.batter) p.arm.assign(n, Pitching{});
      // His vectors exist by now but stay zero, so the commissioner can still index them.
      if (p.retired) continue;
      for (int w = 1; w <= weeks_; ++w) {
        std::size_t i = static_cast<std::size_t>(w);
        // Carries the totals forward before anything else, so a week he misses through injury
        // still shows the season to date and not zero.
        if (!p.bat.empty()) p.bat[i] = p.bat[i - 1], p.games[i] = p.games[i - 1];
        if (!p.arm.empty()) p.arm[i] = p.arm[i - 1];
        if (w < p.debut || p.hurt[i]) continue;
        // Uses his team in this very week, so a traded player follows the schedule of his new
        // team.
        int team_games = games[static_cast<std::size_t>(p.team[i])][i];
        if (!p.bat.empty()) bat_week(p, p.bat[i], p.games[i], team_games);
        if (!p.arm.empty()) pitch_week(p, p.arm[i], team_games);
      }
    }
  }

  void bat_week(Player& p, Batting& s, std::array<int, kPositions>& at, int team_games) {
    // The chance per mille of appearing in a game. Two-way players are tested first because their
    // role is a pitcher's. expected_value repeats these figures for the draft, so change both
    // together.
    int play = p.two_way                  ? 150
               : p.role == Role::kRegular ? 950
               : p.role == Role::kPlatoon ? 620
               : p.role == Role::kBench   ? 320
                                          : 120;
    for (int g = 0; g < team_games; ++g) {
      if (!rng_.chance(play)) continue;
      ++s.g;
      // Exactly one position is counted for each game, so the games by position always add up to
      // s.g.
      ++at[static_cast<std::size_t>(field_position(p))];
      int ab = p.role == Role::kRegular   ? rng_.range(3, 5)
               : p.role == Role::kPlatoon ? rng_.range(2, 4)
                                          : rng_.range(1, 3);
      s.ab += ab;
      for (int i = 0; i < ab; ++i) {
        if (!rng_.chance(p.avg)) continue;
        ++s.h;
        if (rng_.chance(p.hr_rate)) {
          s.hr = cap(s.hr, 1);
          // range(0, 2) / 2 is 0, 0 or 1, so one home run in three brings in an extra runner, and
          // one in ten adds another. A home run is worth one to three runs batted in.
          s.rbi = cap(s.rbi, 1 + rng_.range(0, 2) / 2 + (rng_.chance(100) ? 1 : 0));
        } else {
          // Triples are tried before doubles, so the double rate applies to the hits that are
          // neither home runs nor triples.
          if (rng_.chance(p.tpl_rate))
            s.t = cap(s.t, 1);
          else if (rng_.chance(p.dbl_rate))
            s.d = cap(s.d, 1);
          if (rng_.chance(300)) s.rbi = cap(s.rbi, 1);
        }
      }
      if (rng_.chance(p.bb_rate)) s.bb = cap(s.bb, 1);
      if (rng_.chance(60)) s.rbi = cap(s.rbi, 1);
      // At most one steal attempt per game, and 72% of them succeed. The draft estimate uses the
      // same 72%.
      if (rng_.chance(p.sb_rate)) {
        if (rng_.chance(720))
          s.sb = cap(s.sb, 1);
        else
          s.cs = cap(s.cs, 1);
      }
    }
  }

  void appearance(Player& p, Pitching& s, int outs) {
    ++s.g;
    s.outs += outs;
    // The three rates are drawn separately for each out, so runs, hits and walks are not tied to
    // each other. At most one of each is allowed per out.
    for (int i = 0; i < outs; ++i) {
      if (rng_.chance(p.er_rate)) ++s.er;
      if (rng_.chance(p.h_rate)) ++s.h;
      if (rng_.chance(p.walk_rate)) ++s.bb;
    }
  }

  void pitch_week(Player& p, Pitching& s, int team_games) {
    if (p.role == Role::kStarter) {
      // A second start needs a week of at least six team games and then comes in a quarter of the
      // cases.
      int starts = team_games >= 6 && rng_.chance(250) ? 2 : 1;
      for (int i = 0; i < starts; ++i) {
        // er first keeps the total before the start and then becomes the runs of this start alone.
        // The outs fall between 9 and 24, which is three to eight innings.
        int er = s.er, outs = std::clamp(16 + rng_.range(-7, 8), 3, 27);
        appearance(p, s, outs);
        er = s.er - er;
        int r = rng_.below(1000);
        bool good = er <= 2 && outs >= 15, bad = er >= 4;
        // One draw decides the game: low numbers win, high numbers lose, and those between give no
        // decision. A good start wins below 600 and loses from 900, a bad one wins below 80 and
        // loses from 450, and the others win below 300 and lose from 700.
        if (r < (good ? 600 : bad ? 80 : 300))
          s.w = cap(s.w, 1);
        else if (r >= 1000 - (good ? 100 : bad ? 550 : 300))
          s.l = cap(s.l, 1);
      }
    } else if (p.role == Role::kCloser) {
      int apps = rng_.range(1, 4);
      for (int i = 0; i < apps; ++i) {
        int er = s.er;
        appearance(p, s, rng_.chance(800) ? 3 : rng_.range(1, 5));
        bool clean = s.er == er;
        // In 65% of his appearances there is a lead to protect. Without a run allowed he then
        // saves nine in ten; with one he takes the loss in 40%. In the other appearances he may
        // only pick up a win.
        if (rng_.chance(650)) {
          if (clean && rng_.chance(900))
            s.sv = cap(s.sv, 1);
          else if (!clean && rng_.chance(400))
            s.l = cap(s.l, 1);
        } else if (rng_.chance(60)) {
          s.w = cap(s.w, 1);
        }
      }
    } else {
      // Relievers and mop-up men share this branch; a mop-up man appears less often, stays longer
      // and never gets a save. Each appearance ends in at most one of win, loss and save.
      bool mopup = p.role == Role::kMopup;
      int apps = mopup ? rng_.range(0, 2) : rng_.range(0, 4);
      for (int i = 0; i < apps; ++i) {
        appearance(p, s, mopup ? rng_.range(2, 9) : rng_.range(1, 6));
        if (rng_.chance(mopup ? 40 : 70))
          s.w = cap(s.w, 1);
        else if (rng_.chance(mopup ? 60 : 50))
          s.l = cap(s.l, 1);
        else if (!mopup && rng_.chance(25))
          s.sv = cap(s.sv, 1);
      }
    }
  }

  int weeks_;
  Rng rng_;
  // Must be declared after rng_, since members are initialised in this order and the name maker
  // takes a reference to the generator.
  NameMaker names_{rng_};
  std::vector<Player> players_;
  // Hold the full name keys, the last names of all players named so far, and the last names of
  // those listed without a first name, all in capitals.
  std::set<std::string> used_keys_, used_lasts_, no_first_lasts_;
  // A vector, so that pick() can draw from it. A name that is reused is added again and so becomes
  // more likely to be drawn once more.
  std::vector<std::string> shared_lasts_;
};

// ---------------------------------------------------------------------------------------------
// The statistics and position files.

void write_file(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps "\n" as one byte on every platform, which the promise of equal bytes depends
  // on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Catches a file that could not be opened as well, since the stream keeps its failed state
  // through the output.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Orders player indexes the way the provider lists players: by last name, then first name.
// Each key is made once, not at every comparison.
void sort_by_name(const std::vector<Player>& players, std::vector<int>& ids) {
  std::vector<std::pair<std::string, int>> keyed;
  keyed.reserve(ids.size());
  for (int i : ids) {
    const Player& p = players[static_cast<std::size_t>(i)];
    // The "/" sorts before every letter, so a last name comes before a longer one that begins with
    // it. The index in the pair would settle equal keys.
    keyed.emplace_back(upper(p.last) + "/" + upper(p.first), i);
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t k = 0; k < ids.size(); ++k) ids[k] = keyed[k].second;
}

std::vector<int> team_members(const Season& season, int team, int week, bool batters) {
  std::vector<int> ids;
  const auto& players = season.players();
  for (std::size_t i = 0; i < players.size(); ++i) {
    const Player& p = players[i];
    // A two-way pitcher belongs to both lists, so he gets a line among the batters and another
    // among the pitchers.
    bool kind = batters ? (p.batter || p.two_way) : !p.batter;
    // The team is taken for the given week, so after a trade his whole season to date appears
    // under the new team.
    if (kind && p.listed(week) && p.team[static_cast<std::size_t>(week)] == team)
      ids.push_back(static_cast<int>(i));
  }
  sort_by_name(players, ids);
  return ids;
}

std::string rate(int num, int den, int scale) {  // num * scale / den with three decimals
  // Avoids a division by zero: 0 for 0 is shown as .000, anything else over 0 as 99.999.
  if (den == 0) return num == 0 ? ".000" : "99.999";
  // Widened before multiplying, and cut off rather than rounded. 50 hits in 180 at-bats give 50000
  // / 180 = 277, shown as .277; a value of one or more also gets its whole part.
  long long thousandths = static_cast<long long>(num) * scale * 1000 / den;
  if (thousandths < 1000) return format(".%03lld", thousandths);
  return format("%lld.%03lld", thousandths / 1000, thousandths % 1000);
}

// The name fields of a terse line: the last name, then the first unless the provider leaves
// it out.
std::string terse_name(const Player& p, bool show_first) {
  return show_first ? p.last + " " + p.first : p.last;
}

std::string stats_file(const Season& season, int week, Shape shape) {
  std::string text;
  const auto& players = season.players();
  std::size_t w = static_cast<std::size_t>(week);
  bool terse = shape == Shape::kTerse;
  // Each team gets its headings even when it has no players in the list.
  for (int t = 0; t < kMlbTeams; ++t) {
    text += format("From the Elias Sports Bureau -- American League season to date through %s\n",
                   season.date(week).c_str());
    text += format("%s\n", kMlbNames[t]);
    text += terse ? "BATTERS AB H 2B 3B HR BB RBI SB CS\n"
                  : "BATTERS                G   AB    H  2B  3B  HR  BB RBI  SB  CS   AVG\n";
    for (int id : team_members(season, t, week, true)) {
      const Player& p = players[static_cast<std::size_t>(id)];
      // Safe to index, because team_members returned only players whose bat vector was filled.
      const Batting& s = p.bat[w];
      if (terse)
        text += terse_name(p, !p.no_first) + format(" %d %d %d %d %d %d %d %d %d\n", s.ab, s.h, s.d,
                                                    s.t, s.hr, s.bb, s.rbi, s.sb, s.cs);
      else
        text += format("%-15s %-3s %4d %4d %4d %3d %3d %3d %3d %3d %3d %3d %5s\n", p.last.c_str(),
                       p.no_first ? "" : p.first.c_str(), s.g, s.ab, s.h, s.d, s.t, s.hr, s.bb,
                       s.rbi, s.sb, s.cs, rate(s.h, s.ab, 1).c_str());
    }
    text += terse ? "\nPITCHERS INN ER BB H W L SV\n"
                  : "\nPITCHERS               G    INN  ER  BB   H   W   L  SV   ERA\n";
    for (int id : team_members(season, t, week, false)) {
      const Player& p = players[static_cast<std::size_t>(id)];
      const Pitching& s = p.arm[w];
      if (terse) {
        text += terse_name(p, true) + format(" %d.%d %d %d %d %d %d %d\n", s.outs / 3, s.outs % 3,
                                             s.er, s.bb, s.h, s.w, s.l, s.sv);
        continue;
      }
      // Scaling by 27 outs gives earned runs per nine innings: 40 runs in 300 outs are 40 * 27 /
      // 300 = 3.600.
      std::string era = rate(s.er, s.outs, 27);
      // Drops the last digit without rounding, so 3.600 becomes 3.60.
      era.resize(era.size() - 1);  // two decimals
      text += format("%-15s %-3s %4d %4d.%d %3d %3d %3d %3d %3d %3d %5s\n", p.last.c_str(),
                     p.first.c_str(), s.g, s.outs / 3, s.outs % 3, s.er, s.bb, s.h, s.w, s.l, s.sv,
                     era.c_str());
    }
    text += "\n";
  }
  return text;
}

// One team of a position file; the terse shape leaves out the total of games, which diamax
// does not read.
void position_block(std::string& text, const char* title, const std::vector<const Player*>& batters,
                    const std::vector<std::array<int, kPositions>>& games, Shape shape) {
  bool terse = shape == Shape::kTerse;
  text += format("%s\n", title);
  text += terse ? "PLAYER C 1B 2B 3B SS OF DH\n"
                : "PLAYER                 G   C  1B  2B  3B  SS  OF  DH\n";
  // batters and games run in parallel: entry i of each belongs to the same player.
  for (std::size_t i = 0; i < batters.size(); ++i) {
    int total = 0;
    for (int g : games[i]) total += g;
    // Leaves out players who have not played a game yet, so someone can be in the statistics file
    // and missing here.
    if (total == 0) continue;
    // The first name is always written here, so a player listed without one appears with "." in
    // the position file while the statistics file leaves the field out.
    if (terse)
      text += terse_name(*batters[i], true);
    else
      text += format("%-15s %-3s %4d", batters[i]->last.c_str(), batters[i]->first.c_str(), total);
    for (int g : games[i]) text += format(terse ? " %d" : " %3d", g);
    text += "\n";
  }
  text += "\n";
}

std::string position_file(const Season& season, int week, Shape shape) {
  std::string text;
  for (int t = 0; t < kMlbTeams; ++t) {
    std::vector<const Player*> batters;
    std::vector<std::array<int, kPositions>> games;
    for (int id : team_members(season, t, week, true)) {
      const Player& p = season.players()[static_cast<std::size_t>(id)];
      // The pointer stays valid because the season is constant here and its player vector cannot
      // move.
      batters.push_back(&p);
      games.push_back(p.games[static_cast<std::size_t>(week)]);
    }
    // The title is a temporary string; it lives until the call returns, which is long enough for
    // its c_str().
    position_block(
        text,
        format("%s -- games by position through %s", kMlbNames[t], season.date(week).c_str())
            .c_str(),
        batters, games, shape);
  }
  return text;
}

std::string last_year_file(const Season& season, Shape shape) {
  std::string text;
  for (int t = 0; t < kMlbTeams; ++t) {
    std::vector<const Player*> batters;
    std::vector<std::array<int, kPositions>> games;
    std::vector<int> ids;
    const auto& players = season.players();
    // Does not use team_members, because that asks listed(), which would drop the retired players.
    // Entry 1 of the team is his team at the opening, before any trade.
    for (std::size_t i = 0; i < players.size(); ++i)
      if (players[i].last_year && players[i].team[1] == t) ids.push_back(static_cast<int>(i));
    sort_by_name(players, ids);
    for (int id : ids) {
      const Player& p = players[static_cast<std::size_t>(id)];
      batters.push_back(&p), games.push_back(p.last_games);
    }
    position_block(text, format("%s -- games by position, last season", kMlbNames[t]).c_str(),
                   batters, games, shape);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// The league data file and the commissioner who writes it.

struct Stint {
  // Index in the season's player vector, not a number from a file.
  int player;
  // Index in kSlots.
  int slot;
  int state;  // 0 active, 1 reserved, 2 released
  // 1 for drafted players, and for later ones the week after the move that brought them in.
  int start;  // first week that counts
  int salary;
  // Lets team_moves drop the right man when the injured player comes back; -1 matches nobody.
  int replacement = -1;  // player claimed while this one is on reserve
};

struct RotoTeam {
  std::string key, name, owner;
  // Stints are closed by their state and never erased, so indexes stay good while the list grows,
  // and a player who returns gets a second stint. References do not survive an added stint,
  // because the vector may move.
  std::vector<Stint> roster;
};

class DataFile {
 public:
  void add(const std::string& line) {
    // Stops the program instead of writing a line that would be read only in part.
    if (static_cast<int>(line.size()) > kMaxLine)
      throw std::logic_error("data-file line too long: " + line);
    lines_.push_back(line);
  }
  void comment(const std::string& text) { add("; " + text); }
  // Marks the next line as one that reports an error on purpose.
  void deliberate(const std::string& why) {
    // Remembers the place of the mark itself, so the faulty command must be the very next line
    // added. Anything written between them would make the listing point at the wrong line.
    deliberate_.push_back({lines_.size(), why});
    comment("Deliberate error, see the top of this file.");
  }
  // The whole file: the head, the list of deliberate errors (line numbers of the commands
  // that follow their marks) with the notes, the tail, then the lines added so far.
  std::string text(const std::vector<std::string>& head, const std::vector<std::string>& notes,
                   const std::vector<std::string>& tail) const {
    // The listing stands above the lines it numbers, so the size of the head has to be known
    // before the listing can be written. The 2 counts its title and its closing "#".
    bool listing = !deliberate_.empty() || !notes.empty();
    std::size_t size =
        head.size() + tail.size() + (listing ? 2 + deliberate_.size() + notes.size() : 0);
    std::vector<std::string> all = head;
    if (listing) {
      all.push_back("# Lines that write an error line on purpose:");
      for (const auto& [index, why] : deliberate_)
        all.push_back(format("#   line %zu: %s", size + index + 2, why.c_str()));
      all.insert(all.end(), notes.begin(), notes.end());
      all.push_back("#");
    }
    all.insert(all.end(), tail.begin(), tail.end());
    // Guards the count made above: if a header line is added there without counting it, the listed
    // numbers would all be off.
    if (all.size() != size) throw std::logic_error("header size");
    all.insert(all.end(), lines_.begin(), lines_.end());
    std::string out;
    for (const auto& line : all) {
      // Checks the head, notes and tail too, which did not pass through add().
      if (static_cast<int>(line.size()) > kMaxLine)
        throw std::logic_error("line too long: " + line);
      out += line + "\n";
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
  std::vector<std::pair<std::size_t, std::string>> deliberate_;
};

class Commissioner {
 public:
  // Works on the players of a finished season and writes commands to out, while keeping its own
  // record of what those commands do to each player. opening() must come first, then week() for
  // each week in ascending order, because the moves build on that record.
  Commissioner(Season& season, int teams, std::uint64_t seed, DataFile& out)
      : season_(season), players_(season.players()), rng_(seed), out_(out) {
    std::size_t n = players_.size();
    exists_.assign(n, 0), avail_.assign(n, 0), status_.assign(n, 0), released_.assign(n, -1);
    make_teams(teams);
  }

  const std::string& league_name() const { return league_name_; }

  void opening() {
    out_.comment("The statistics the league scores, for the record; diamax reads its own.");
    out_.add("bstats AB H HR RBI SB");
    out_.add("pstats IP W SV ER BB H");
    out_.add("salunit 10");
    out_.add("");
    out_.add("league " + league_name_);
    for (const RotoTeam& t : teams_) {
      out_.add(format("team %s %s", t.key.c_str(), t.name.c_str()));
      out_.add(format("owner %s %s", t.key.c_str(), t.owner.c_str()));
    }
    out_.add("");
    out_.comment("Roster slots: a name of at most three letters and the positions it takes.");
    out_.comment("A slot whose name begins with a capital P holds pitchers.");
    for (const SlotSpec& s : kSlots) out_.add(format("slot %s %s", s.name, s.positions));
    out_.add("");
    out_.comment("Last year's games by position: 20 games qualify, else the most-played one.");
    out_.comment("Everybody in it stays off the free-agent list until he bats this season.");
    out_.add("oposf lastyear.pos 20");
    // Must be done before draft(), which sets the players it gives to a team from 255 to 1.
    for (Player& p : players_)
      if (p.last_year) exists_[index(p)] = 1, avail_[index(p)] = 255;
    out_.add("");
    draft();
  }

  // One week: its "=" line (with the position file when the week has one), then the moves.
  void week(int w, bool transactions, bool positions) {
    out_.add("");
    out_.add("# " + std::string(60, '-'));
    out_.add(format("# Week %d: statistics through %s.", w, season_.date(w).c_str()));
    if (positions)
      out_.add(format("= %s week%02d.sta week%02d.pos", season_.date(w).c_str(), w, w));
    else
      out_.add(format("= %s week%02d.sta", season_.date(w).c_str(), w));
    // Being in the statistics file makes a player known, and a batter held back by last year's
    // file becomes free. Players on a roster and hidden ones keep their mark, and retired ones
    // keep 255 for good.
    for (Player& p : players_)
      if (p.listed(w)) {
        std::size_t i = index(p);
        exists_[i] = 1;
        if (p.batter && avail_[i] == 255) avail_[i] = 0;
      }
    if (!transactions) return;
    week_ = w;
    out_.comment(format("Moves of week %d; they count from week %d on.", w, w + 1));
    // Teams move in a fixed order, so an earlier team has first choice of the free agents.
    for (RotoTeam& t : teams_) team_moves(t);
    league_moves();
  }

 private:
  // Pointer arithmetic: p must be an element of players_ and not a copy.
  std::size_t index(const Player& p) const {
    return static_cast<std::size_t>(&p - players_.data());
  }
  Player& player(int id) { return players_[static_cast<std::size_t>(id)]; }
  bool hurt(int id, int w) {
    const Player& p = player(id);
    // Past the week after the season nobody counts as hurt, which also keeps the index inside the
    // vector when the moves look four weeks ahead.
    return w <= season_.weeks() + 1 && p.hurt[static_cast<std::size_t>(w)];
  }
  std::string key(int id) {
    const Player& p = player(id);
    return upper(p.last) + " " + upper(p.first);
  }

  // The table of nicknames holds 15 teams, which is why the program accepts no more than that.
  void make_teams(int count) {
    static const char* const nicknames[15][2] = {
        {"COM", "Comets"},  {"OWL", "Owls"},   {"FOX", "Foxes"},   {"HOR", "Hornets"},
        {"BAD", "Badgers"}, {"HER", "Herons"}, {"LYN", "Lynx"},    {"WOL", "Wolves"},
        {"BIS", "Bison"},   {"OTT", "Otters"}, {"FAL", "Falcons"}, {"MOL", "Moles"},
        {"FER", "Ferrets"}, {"MUL", "Mules"},  {"GAL", "Gales"}};
    // The names come from the season's name maker and its generator; whether a team has two owners
    // is drawn from the commissioner's own.
    NameMaker& names = season_.names();
    league_name_ = names.word(2, 3) + " Valley Rotisserie League";
    for (int i = 0; i < count; ++i) {
      RotoTeam t;
      t.key = nicknames[i][0];
      t.name = names.word(2, 3) + " " + nicknames[i][1];
      t.owner = names.word(1, 2) + " " + names.last_name();
      if (rng_.chance(300)) {
        std::string two = t.owner + " & " + names.word(1, 2) + " " + names.last_name();
        // A pair of owners is kept only up to 39 characters; otherwise the team stays with its
        // single owner.
        if (two.size() <= 39) t.owner = two;
      }
      teams_.push_back(t);
    }
  }

  // Production over weeks a+1 .. b, for choosing whom to drop and whom to pick up.
  long long score(int id, int a, int b) {
    const Player& p = player(id);
    // In the first weeks the window would start before the season, so it is shortened to what has
    // been played.
    a = std::max(a, 0);
    if (p.batter) {
      const Batting &x = p.bat[static_cast<std::size_t>(b)],
                    &y = p.bat[static_cast<std::size_t>(a)];
      // Subtracting two running totals gives the production between them. 6 hits in 20 at-bats
      // with a home run, 4 runs batted in and a steal score 18 - 20 + 4 + 8 + 3 = 13. An out costs
      // a point, so a score can be negative.
      return 3LL * (x.h - y.h) - (x.ab - y.ab) + 4LL * (x.hr - y.hr) + 2LL * (x.rbi - y.rbi) +
             3LL * (x.sb - y.sb);
    }
    const Pitching &x = p.arm[static_cast<std::size_t>(b)], &y = p.arm[static_cast<std::size_t>(a)];
    // A win in 20 outs with 2 earned runs, 6 hits and 3 walks scores 6 + 20 - 6 - 9 = 11.
    return 6LL * (x.w - y.w) + 5LL * (x.sv - y.sv) + (x.outs - y.outs) - 3LL * (x.er - y.er) -
           (x.h - y.h + x.bb - y.bb);
  }

  bool fits(int id, int slot) { return (player(id).mask() & kSlots[slot].mask) != 0; }

  // The slot a player fills when he joins a roster: his own position, UT for a designated hitter.
  int home_slot(const Player& p) {
    if (!p.batter) return kPitcherSlot;
    // 7 and 8 are the places of OF and UT in kSlots.
    if (p.primary == kOF) return 7;
    if (p.primary == kDH) return 8;
    return p.primary;  // the slots C, 1B, 2B, 3B and SS come first, in the order of positions
  }

  bool free_agent(int id) {
    std::size_t i = static_cast<std::size_t>(id);
    const Player& p = players_[i];
    // Depends on week_, so it is meaningful only while the moves of a week are written. Two-way
    // players are never offered, just as the draft leaves them out.
    return exists_[i] && avail_[i] == 0 && !p.two_way && p.listed(week_) &&
           released_[i] != week_;  // nobody takes back a player dropped this week
  }

  // The best healthy free agent for a slot, or -1.
  int best_free_agent(int slot) {
    int best = -1;
    long long best_score = 0;
    for (std::size_t i = 0; i < players_.size(); ++i) {
      int id = static_cast<int>(i);
      // Looks at next week's health because a claim counts from then on.
      if (!free_agent(id) || hurt(id, week_ + 1) || !fits(id, slot)) continue;
      long long s = score(id, week_ - 3, week_);
      // Testing best first is needed because scores may be negative. The strict comparison keeps
      // the lower index on a tie, which makes the choice repeatable.
      if (best < 0 || s > best_score) best = id, best_score = s;
    }
    return best;
  }

  // Index in the roster of the weakest active player of a slot (of any slot of the kind when
  // slot is -1) who has played for the team and has no status, or -1.
  int weakest(const RotoTeam& t, int slot, bool pitcher) {
    int worst = -1;
    long long worst_score = 0;
    for (std::size_t k = 0; k < t.roster.size(); ++k) {
      const Stint& s = t.roster[k];
      // A start later than this week means he was only just acquired, so nobody is dropped before
      // he has played for the team.
      if (s.state != 0 || s.start > week_ || status_[static_cast<std::size_t>(s.player)]) continue;
      // With a slot given, the pitcher argument is ignored.
      if (slot >= 0 ? s.slot != slot : (s.slot == kPitcherSlot) != pitcher) continue;
      // Salary protects a player: 50 units add 10 points, so an expensive player must do clearly
      // worse than a cheap one before he goes.
      long long v = score(s.player, week_ - 3, week_) + s.salary / 5;
      if (worst < 0 || v < worst_score) worst = static_cast<int>(k), worst_score = v;
    }
    return worst;
  }

  // Does not ask whether the player is free; callers check that themselves, or go round it on
  // purpose as trade and the deliberate claim do.
  void claim(RotoTeam& t, int id, int slot, int replacing = -1) {
    out_.add(format("claim %s %s %s %s", t.key.c_str(), key(id).c_str(), kSlots[slot].name,
                    player(id).full.c_str()));
    std::size_t i = static_cast<std::size_t>(id);
    avail_[i] = 1, status_[i] = 0;
    // Ties the newcomer to the injured player he stands in for. The injured player's stint must
    // already be in the reserved state, so team_moves sets that before claiming.
    for (Stint& s : t.roster)
      if (s.player == replacing && s.state == 1) s.replacement = id;
    // The new stint counts from next week at a salary of 10 units. Adding it may move the roster
    // in memory, so callers must not use references to stints after this.
    t.roster.push_back({id, slot, 0, week_ + 1, 10});
    if (rng_.chance(400)) out_.add("$ 10");
  }

  void release(RotoTeam& t, int k) {
    Stint& s = t.roster[static_cast<std::size_t>(k)];
    bool waivers = rng_.chance(400);
    out_.add(format("release %s %s%s", t.key.c_str(), key(s.player).c_str(), waivers ? " W" : ""));
    // Only closes the stint, so the indexes of the others stay valid for the loops in team_moves.
    s.state = 2;
    std::size_t i = static_cast<std::size_t>(s.player);
    // He is a free agent again, but the noted week keeps every team from picking him up before the
    // next one.
    avail_[i] = 0, status_[i] = 0, released_[i] = week_;
  }

  void set_status(int id, const char* word) {
    // Writes half of the status lines with the date and half without, so both forms occur in the
    // file.
    if (rng_.chance(500))
      out_.add(format("status %s %s", key(id).c_str(), word));
    else
      out_.add(format("status %s %s %s", key(id).c_str(), word, season_.date(week_).c_str()));
    status_[static_cast<std::size_t>(id)] = 1;
  }

  void clear_status(int id) {
    // A status line without a word takes the status away.
    out_.add(format("status %s", key(id).c_str()));
    status_[static_cast<std::size_t>(id)] = 0;
  }

  void draft() {
    // The draft board ranks each player within his own kind, so that batters and pitchers
    // compare; a little noise stands for the owners' opinions.
    std::vector<int> batters, pitchers;
    for (std::size_t i = 0; i < players_.size(); ++i) {
      Player& p = players_[i];
      // Only players of the opening week can be drafted; call-ups come in through league_moves or
      // as free agents.
      if (p.retired || p.two_way || p.debut != 1) continue;
      p.value = expected_value(p) + rng_.range(0, 400);
      (p.batter ? batters : pitchers).push_back(static_cast<int>(i));
    }
    auto by_value = [&](int a, int b) {
      // The index settles equal values, so the order is complete and does not depend on the
      // sorting algorithm.
      return player(a).value != player(b).value ? player(a).value > player(b).value : a < b;
    };
    std::vector<std::pair<long long, int>> board;
    for (auto* group : {&batters, &pitchers}) {
      std::sort(group->begin(), group->end(), by_value);
      // Turns the place within the group into a scale from 0 to 999: the fourth of 144 pitchers
      // gets 3 * 1000 / 144 = 20. Up to 8 points of noise then mix batters and pitchers of about
      // the same standing.
      for (std::size_t r = 0; r < group->size(); ++r)
        board.push_back(
            {static_cast<long long>(r * 1000 / group->size()) + rng_.range(0, 8), (*group)[r]});
    }
    std::sort(board.begin(), board.end());
    std::size_t team_count = teams_.size();
    // Counts, for each team, the places still empty in each slot.
    std::vector<std::array<int, kSlotCount>> open(team_count);
    for (auto& o : open)
      for (int s = 0; s < kSlotCount; ++s) o[static_cast<std::size_t>(s)] = kSlots[s].places;
    std::vector<char> taken(players_.size(), 0);
    std::vector<std::vector<std::pair<int, int>>> picks(team_count);  // player, slot
    int rounds = 0;
    // One round for every place of a roster, which is 23.
    for (const SlotSpec& s : kSlots) rounds += s.places;
    for (int round = 0; round < rounds; ++round)
      for (std::size_t k = 0; k < team_count; ++k) {  // snake order
        // Even rounds go up and odd rounds down: three teams pick 0, 1, 2 and then 2, 1, 0.
        std::size_t t = round % 2 == 0 ? k : team_count - 1 - k;
        // Walks the board from the best player and takes the first one who is untaken and fits an
        // open slot. If there is none, the team passes this round.
        for (const auto& [rank, id] : board) {
          if (taken[static_cast<std::size_t>(id)]) continue;
          int slot = draft_slot(id, open[t]);
          if (slot < 0) continue;
          taken[static_cast<std::size_t>(id)] = 1;
          --open[t][static_cast<std::size_t>(slot)];
          picks[t].push_back({id, slot});
          break;
        }
      }
    // Salaries follow the draft board, from 450 units for its best player down to 10.
    std::vector<int> order;
    for (const auto& [rank, id] : board)
      if (taken[static_cast<std::size_t>(id)]) order.push_back(id);
    std::vector<int> salary(players_.size(), 10);
    for (std::size_t r = 0; r < order.size(); ++r) {
      // Falls from 1000 for the best drafted player to 0 for the last. A single player is handled
      // apart, because the divisor would be zero.
      long long q = order.size() > 1 ? 1000 - static_cast<long long>(r) * 1000 /
                                                  static_cast<long long>(order.size() - 1)
                                     : 1000;
      // The cube makes salaries fall steeply: halfway down q is 500 and the salary about 10 + 440
      // / 8 = 65 units. The noise is then cut down to a multiple of 5 and held between 10 and 450.
      long long units = 10 + 440 * q * q * q / 1000000000 + rng_.range(-10, 10);
      salary[static_cast<std::size_t>(order[r])] =
          static_cast<int>(std::clamp(units / 5 * 5, 10LL, 450LL));
    }
    out_.comment("Opening day rosters, drafted before the season. Salaries are in salary units");
    out_.comment("of ten cents; contracts are a, b, o (option) or the number of years signed.");
    for (std::size_t t = 0; t < team_count; ++t) {
      RotoTeam& team = teams_[t];
      out_.add(format("# %s, owned by %s", team.name.c_str(), team.owner.c_str()));
      auto& list = picks[t];
      // Lists each team by slot; the stable sort keeps the order of the picks within a slot.
      std::stable_sort(list.begin(), list.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
      for (const auto& [id, slot] : list) {
        int r = rng_.below(100);
        std::string contract = r < 45   ? "a"
                               : r < 70 ? "b"
                               : r < 80 ? "o"
                                        : format("%d", rng_.range(1, 5));
        int units = salary[static_cast<std::size_t>(id)];
        out_.add(format("add %s %s %s %d %s %s", team.key.c_str(), key(id).c_str(),
                        kSlots[slot].name, units, contract.c_str(), player(id).full.c_str()));
        team.roster.push_back({id, slot, 0, 1, units});
        // Replaces the 255 that a player from last year's file was given in opening().
        exists_[static_cast<std::size_t>(id)] = 1, avail_[static_cast<std::size_t>(id)] = 1;
      }
    }
  }

  // The narrowest open slot that takes the player: his position, then MI or CI, then UT.
  int draft_slot(int id, const std::array<int, kSlotCount>& open) {
    int best = -1, best_width = 99;
    for (int s = 0; s < kSlotCount; ++s) {
      if (open[static_cast<std::size_t>(s)] <= 0 || !fits(id, s)) continue;
      // The number of positions a slot takes measures its width: SS has 1, MI 2 and UT 7. Filling
      // narrow slots first keeps the flexible ones for players who fit nowhere else.
      int width = std::popcount(kSlots[s].mask);
      if (width < best_width) best = s, best_width = width;
    }
    return best;
  }

  // Expected weekly production in thousandths, from the talent the season is played with.
  static long long expected_value(const Player& p) {
    if (p.batter) {
      long long play = p.role == Role::kRegular   ? 950
                       : p.role == Role::kPlatoon ? 620
                       : p.role == Role::kBench   ? 320
                                                  : 120;
      // Six games is the usual week, and play is already per mille, so a regular comes to 5700
      // thousandths of a game. The at-bats of 4, 3 and 2 are the averages of the ranges in
      // bat_week.
      long long games = 6 * play;
      long long ab = games * (p.role == Role::kRegular ? 4 : p.role == Role::kPlatoon ? 3 : 2);
      // A regular with an average of 280 and a home-run rate of 100 has 22800 at-bats, 6384 hits
      // and 638 home runs in thousandths.
      long long h = ab * p.avg / 1000, hr = h * p.hr_rate / 1000;
      long long rbi = h * 3 / 10 + hr * 3 / 2 + games * 6 / 100;
      long long sb = games * p.sb_rate / 1000 * 72 / 100;
      // Hits count only against a .260 average, so a weak hitter loses value by playing more. For
      // the example above that part is (6384 - 5928) * 4 = 1824.
      return hr * 3 + rbi + sb * 5 / 2 + (h - ab * 26 / 100) * 4;
    }
    long long outs = p.role == Role::kStarter    ? 19000
                     : p.role == Role::kCloser   ? 7500
                     : p.role == Role::kReliever ? 6000
                                                 : 2500;
    long long wins = p.role == Role::kStarter ? 450 : 120;
    long long saves = p.role == Role::kCloser ? 1400 : 30;
    // Pitchers gain for an earned-run rate below 170 and for hits and walks together below 450,
    // and lose above, in proportion to their outs.
    return wins * 10 + saves * 8 + outs * (170 - p.er_rate) / 30 +
           outs * (450 - p.h_rate - p.walk_rate) / 60;
  }

  void team_moves(RotoTeam& t) {
    // Both loops below stop at this size, so stints added during the week are not looked at again
    // in the same week.
    std::size_t before = t.roster.size();
    // Players back from injury come off the reserve, and their replacements go.
    for (std::size_t k = 0; k < before; ++k) {
      // A copy, because the stint is needed after the roster has grown and a reference might no
      // longer be good.
      Stint s = t.roster[k];
      if (s.state != 1 || hurt(s.player, week_ + 1)) continue;
      int slot = s.slot;
      if (rng_.chance(400)) {
        // Each other batting slot he fits may take over with even odds, and the last one accepted
        // wins. Pitchers fit none of them and stay where they were.
        for (int c = 0; c < kPitcherSlot; ++c)
          if (c != s.slot && fits(s.player, c) && rng_.chance(500)) slot = c;
        out_.add(
            format("activate %s %s %s", t.key.c_str(), key(s.player).c_str(), kSlots[slot].name));
      } else {
        out_.add(format("activate %s %s", t.key.c_str(), key(s.player).c_str()));
      }
      int gone = -1;
      for (std::size_t r = 0; r < t.roster.size(); ++r) {
        const Stint& x = t.roster[r];
        // Prefers the man who was claimed for him, if he is still active in the slot to be filled.
        // Otherwise the weakest player of that slot makes room.
        if (x.player == s.replacement && x.state == 0 && x.slot == slot && x.start <= week_)
          gone = static_cast<int>(r);
      }
      if (gone < 0) gone = weakest(t, slot, slot == kPitcherSlot);
      // The reserve stint is closed and a new one is added below with the same salary. Closing it
      // before the release keeps the roster from counting him twice.
      t.roster[k].state = 2;
      status_[static_cast<std::size_t>(s.player)] = 0;
      if (gone >= 0) release(t, gone);
      t.roster.push_back({s.player, slot, 0, week_ + 1, s.salary});
    }
    // A long injury goes on the reserve and is replaced; a short one gets a status.
    for (std::size_t k = 0; k < before; ++k) {
      Stint s = t.roster[k];
      std::size_t i = static_cast<std::size_t>(s.player);
      // Only a player hurt four weeks from now is given up, and then in 15% of the weeks.
      if (s.state == 1 && hurt(s.player, week_ + 4) && rng_.chance(150)) {
        out_.comment(format("%s gives up on %s.", t.key.c_str(), player(s.player).full.c_str()));
        release(t, static_cast<int>(k));
        continue;
      }
      if (s.state != 0 || s.start > week_) continue;
      // long_one can be true only together with next, so it means at least two more weeks out.
      bool next = hurt(s.player, week_ + 1), long_one = next && hurt(s.player, week_ + 2);
      if (status_[i] && !next) {
        clear_status(s.player);
        continue;
      }
      if (!next || status_[i]) continue;
      // Three long injuries in four look for a replacement. If none is found, he stays active and
      // only gets a status.
      int replacement = long_one && rng_.chance(750) ? best_free_agent(s.slot) : -1;
      if (replacement >= 0) {
        out_.add(format("reserve %s %s", t.key.c_str(), key(s.player).c_str()));
        // Must be set before claim(), which links the replacement to a reserved stint only.
        t.roster[k].state = 1;
        set_status(s.player, rng_.chance(500) ? "DL" : "DL15");
        claim(t, replacement, s.slot, s.player);
      } else {
        set_status(s.player, long_one ? "DL" : "DTD");
      }
    }
    // Now and then a pickup from the free agents.
    if (rng_.chance(220)) {
      int worst = weakest(t, -1, rng_.chance(450));
      if (worst >= 0) {
        const Stint& w = t.roster[static_cast<std::size_t>(worst)];
        // The slot is copied here because claim() below may move the roster that w refers into.
        int slot = w.slot, id = best_free_agent(slot);
        // Both scores cover the same last three weeks, so the exchange is made only for a player
        // who has done better.
        if (id >= 0 && score(id, week_ - 3, week_) > score(w.player, week_ - 3, week_)) {
          release(t, worst);
          claim(t, id, slot);
        }
      }
    }
    // Now and then two batters who fit each other's slots change places.
    if (rng_.chance(80)) {
      std::vector<std::pair<std::size_t, std::size_t>> pairs;
      for (std::size_t a = 0; a < t.roster.size(); ++a)
        for (std::size_t b = a + 1; b < t.roster.size(); ++b) {
          const Stint &x = t.roster[a], &y = t.roster[b];
          if (x.state != 0 || y.state != 0 || x.slot == y.slot) continue;
          if (x.slot == kPitcherSlot || y.slot == kPitcherSlot) continue;
          // Each must fit the other's slot, so the roster stays valid after the exchange.
          if (fits(x.player, y.slot) && fits(y.player, x.slot)) pairs.push_back({a, b});
        }
      if (!pairs.empty()) {
        auto [a, b] = rng_.pick(pairs);
        Stint &x = t.roster[a], &y = t.roster[b];
        out_.add(
            format("move %s %s %s", t.key.c_str(), key(x.player).c_str(), kSlots[y.slot].name));
        out_.add(
            format("move %s %s %s", t.key.c_str(), key(y.player).c_str(), kSlots[x.slot].name));
        // Swapped after both lines are written, since each line names the slot the other player
        // still holds.
        std::swap(x.slot, y.slot);
      }
    }
  }

  void league_moves() {
    int weeks = season_.weeks();
    // Rookies called up for next week: made known with create, and claimed at once.
    int created = 0;
    for (std::size_t i = 0; i < players_.size() && created < 2; ++i) {
      const Player& p = players_[i];
      int id = static_cast<int>(i);
      // Takes only players who will first appear next week and are still unknown, since create is
      // what introduces them.
      if (p.debut != week_ + 1 || exists_[i] || hurt(id, week_ + 1) || !rng_.chance(300)) continue;
      RotoTeam& t = teams_[static_cast<std::size_t>(rng_.below(static_cast<int>(teams_.size())))];
      int slot = home_slot(p), worst = weakest(t, slot, !p.batter);
      // Without somebody to drop there is no room, so the rookie is left for the statistics file
      // to introduce.
      if (worst < 0) continue;
      out_.comment(format("%s calls up %s for next week.", t.key.c_str(), p.full.c_str()));
      std::string positions = p.batter ? kPositionCodes[p.primary] : "P";
      if (p.batter && p.secondary >= 0) positions += std::string(" ") + kPositionCodes[p.secondary];
      out_.add(format("create %s %s", key(id).c_str(), positions.c_str()));
      exists_[i] = 1, avail_[i] = 0;
      release(t, worst);
      claim(t, id, slot);
      ++created;
    }
    // Free agents: an injury gets a status, a recovery clears it, and every fourth week a
    // batter out for the season is hidden.
    bool hidden = false, marked = false;
    for (std::size_t i = 0; i < players_.size(); ++i) {
      int id = static_cast<int>(i);
      if (!free_agent(id)) continue;
      if (status_[i]) {
        if (!hurt(id, week_ + 1)) clear_status(id);
        continue;
      }
      if (!hurt(id, week_) || !hurt(id, week_ + 1)) continue;
      // Hurt from last week through two weeks ahead, four weeks in a row.
      bool gone = hurt(id, week_ - 1) && hurt(id, week_ + 2);
      if (gone && !hidden && players_[i].batter && week_ % 4 == 0) {
        out_.comment(format("%s is out for the season.", players_[i].full.c_str()));
        out_.add(format("hide %s", key(id).c_str()));
        // 2 is not reset by later weeks, so he is off the free-agent list for the rest of the
        // season.
        avail_[i] = 2, hidden = true;
      } else if (!gone && !marked && week_ % 2 == 0) {
        set_status(id, "DL");
        marked = true;
      }
    }
    deliberate_faults(weeks);
    // One trade between two RotoTeams in mid-season.
    if (week_ == std::max(1, weeks / 2) && week_ < weeks) trade();
  }

  // Three faults on purpose, each listed at the top of the file.
  void deliberate_faults(int weeks) {
    // Taking the smaller of 2 and the number of weeks lets a one-week season have the fault as
    // well.
    if (week_ == std::min(2, weeks) && teams_.size() >= 2) {
      for (const Stint& s : teams_[1].roster)
        if (s.state == 0) {
          out_.deliberate(
              format("release of another team's player (Release - Player not on "
                     "active roster)"));
          // Written directly and not through release(), because the command is meant to fail and
          // the commissioner's record must not change.
          out_.add(format("release %s %s", teams_[0].key.c_str(), key(s.player).c_str()));
          break;
        }
    }
    if (week_ == std::min(3, weeks)) {
      for (const Stint& s : teams_.back().roster)
        if (s.state == 0 && s.start <= week_ && s.slot != kPitcherSlot &&
            !status_[static_cast<std::size_t>(s.player)]) {
          out_.deliberate("a status word of seven letters (Status - Truncating status word)");
          out_.add(format("status %s INJURED", key(s.player).c_str()));
          // Recorded like any other status, so team_moves clears it once the player is healthy.
          status_[static_cast<std::size_t>(s.player)] = 1;
          break;
        }
    }
    // A batter sent to the minors is hidden; the week after, a team claims him all the same.
    int hide_week = std::min(4, std::max(1, weeks - 1)),
        claim_week = std::min(hide_week + 1, weeks);
    // With five weeks or more he is hidden in week 4 and claimed in week 5; with three, in weeks 2
    // and 3. In a one-week season both happen in this call, so the hiding has to stand first.
    if (week_ == hide_week) {
      int quiet = -1;
      long long quiet_score = 0;
      for (std::size_t i = 0; i < players_.size(); ++i) {
        int id = static_cast<int>(i);
        if (!free_agent(id) || !players_[i].batter || players_[i].no_first || status_[i]) continue;
        // Starting from 0 scores the whole season, and the lowest score is wanted.
        long long s = score(id, 0, week_);
        if (quiet < 0 || s < quiet_score) quiet = id, quiet_score = s;
      }
      if (quiet >= 0) {
        out_.comment(format("%s goes down to the minors.", player(quiet).full.c_str()));
        out_.add(format("hide %s", key(quiet).c_str()));
        avail_[static_cast<std::size_t>(quiet)] = 2;
        hidden_ = quiet;
      }
    }
    if (week_ == claim_week && hidden_ >= 0) {
      const Player& p = player(hidden_);
      int slot = home_slot(p);
      // Goes from the last team to the first and takes the first one that has a player to drop for
      // the slot. The test before the decrement lets the unsigned counter stop at zero.
      for (std::size_t k = teams_.size(); k-- > 0;) {
        RotoTeam& t = teams_[k];
        int worst = weakest(t, slot, false);
        if (worst < 0) continue;
        out_.comment(format("%s claims %s although he is hidden; the claim goes through.",
                            t.key.c_str(), p.full.c_str()));
        // The release comes before the mark, so that the line right after the mark is the claim.
        release(t, worst);
        out_.deliberate("claim of a hidden player (Claim - Player not free agent)");
        claim(t, hidden_, slot);
        break;
      }
      // Forgotten whether or not a team had room, so the claim is tried in one week only.
      hidden_ = -1;
    }
  }

  // Two RotoTeams swap outfielders: for diamax that is two releases and two claims.
  void trade() {
    RotoTeam& a = teams_.front();
    RotoTeam& b = teams_.back();
    // In a league of one team the first and the last are the same, and there is nobody to trade
    // with.
    if (&a == &b) return;
    auto tradable = [&](const Stint& s) {
      return s.state == 0 && s.slot == 7 && s.start <= week_ &&
             !status_[static_cast<std::size_t>(s.player)];
    };
    for (const Stint& x : a.roster) {
      if (!tradable(x)) continue;
      for (const Stint& y : b.roster) {
        if (!tradable(y)) continue;
        // The numbers are copied because the first claim may move a roster and leave x or y
        // dangling.
        int px = x.player, py = y.player;
        out_.comment(format("%s and %s trade outfielders. The trade lines are kept for the",
                            a.key.c_str(), b.key.c_str()));
        out_.comment("record and change nothing: the moves are two releases and two claims.");
        out_.add(format("trade %s %s %s 0", a.key.c_str(), key(px).c_str(), b.key.c_str()));
        out_.add(format("trade %s %s %s 0", b.key.c_str(), key(py).c_str(), a.key.c_str()));
        // Turns the reference back into an index for release(). Both releases come before the
        // claims, while the references are still good.
        release(a, static_cast<int>(&x - a.roster.data()));
        release(b, static_cast<int>(&y - b.roster.data()));
        claim(b, px, 7);
        claim(a, py, 7);
        // Ends both loops at once: the rosters have grown, so their iterators may no longer be
        // used.
        return;
      }
    }
  }

  Season& season_;
  std::vector<Player>& players_;
  // Separate from the season's generator, so drawing moves does not change what happens on the
  // field.
  Rng rng_;
  DataFile& out_;
  std::string league_name_;
  std::vector<RotoTeam> teams_;
  // avail_ is 0 for a free agent, 1 for a player on a roster, 2 for a hidden one and 255 for one
  // known only from last year's file. exists_ is 1 once a player has been introduced, and status_
  // is 1 while he has a status word.
  std::vector<int> exists_, avail_, status_;  // what diamax will know of each player
  std::vector<int> released_;                 // week of the player's last release
  int week_ = 0;
  // The batter hidden by deliberate_faults until the claim week, or -1.
  int hidden_ = -1;
};

long long number(const char* text, const char* what, long long lo, long long hi) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // Rejects an empty text, anything left after the digits and values outside the range. A number
  // too large for strtoll comes back as the largest or smallest long long and so fails the range
  // as well.
  if (!*text || *end || v < lo || v > hi)
    throw std::invalid_argument(format("%s must be a number from %lld to %lld", what, lo, hi));
  return v;
}

int run(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr,
                 "Usage: season_generator FOLDER TEAMS PLAYERS WEEKS SEED TRANSACTIONS [SHAPE]\n"
                 "  FOLDER        output folder (created when missing)\n"
                 "  TEAMS         number of RotoTeams, 1 to 15\n"
                 "  PLAYERS       players in the statistics files, 40 x TEAMS to 30000\n"
                 "  WEEKS         weekly statistics files, 1 to 52 (diamax needs -w past 30)\n"
                 "  SEED          any unsigned number\n"
                 "  TRANSACTIONS  1 to write weekly roster moves, 0 for none\n"
                 "  SHAPE         padded (default): aligned columns, a position file every week;\n"
                 "                terse: one blank between fields, only the columns diamax\n"
                 "                reads, a position file every fourth week and the last week\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  int teams = static_cast<int>(number(argv[2], "TEAMS", 1, 15));
  // TEAMS has to be read first, since the least number of players depends on it: 40 per team
  // against 23 places on a roster.
  int players = static_cast<int>(number(argv[3], "PLAYERS", 40LL * teams, 30000));
  int weeks = static_cast<int>(number(argv[4], "WEEKS", 1, 52));
  std::uint64_t seed = std::strtoull(argv[5], nullptr, 10);
  bool transactions = number(argv[6], "TRANSACTIONS", 0, 1) == 1;
  Shape shape = Shape::kPadded;
  if (argc == 8) {
    std::string word = argv[7];
    if (word == "terse")
      shape = Shape::kTerse;
    else if (word != "padded")
      throw std::invalid_argument("SHAPE must be padded or terse");
  }
  // Done only after the arguments have been checked, so a wrong call leaves no empty folder
  // behind.
  std::filesystem::create_directories(folder);

  Season season(players, weeks, seed);
  DataFile data;
  // The changed seed gives the commissioner a sequence of its own instead of the one the season
  // began with.
  Commissioner commissioner(season, teams, seed ^ 0x5EA5011ull, data);
  // The weeks must follow in ascending order, since each builds on the rosters and marks left by
  // the ones before.
  commissioner.opening();
  for (int w = 1; w <= weeks; ++w)
    commissioner.week(w, transactions, position_week(shape, w, weeks));

  std::vector<std::string> head = {
      format("# %s: a sample season of %d RotoTeams over %d weeks.",
             commissioner.league_name().c_str(), teams, weeks),
      format("# Written by: season_generator FOLDER %d %d %d %s %d%s", teams, players, weeks,
             argv[5], transactions ? 1 : 0, shape == Shape::kTerse ? " terse" : ""),
      "# Every name in it is invented. Run diamax in the folder of this file, for example",
      format("#   diamax%s -f free_agents.txt -s worksheet.txt league.dat > report.txt",
             weeks > 30 ? format(" -w%d", weeks).c_str() : ""),
      "#"};
  std::vector<std::string> notes;
  std::string row;
  for (const Player& p : season.players()) {
    if (!p.no_first) continue;
    if (notes.empty()) {
      notes.push_back("#   every weekly statistics file: one \"Missing first name\" line for each");
      notes.push_back("#     batter listed without one (diamax calls him \".\"):");
      row = "#    ";
    }
    // Starts a new row when a blank and the next name would pass 97 characters, the limit that
    // text() enforces. The last row is added after the loop.
    if (row.size() + p.last.size() + 1 > kMaxLine) notes.push_back(row), row = "#    ";
    row += " " + p.last;
  }
  if (!notes.empty()) notes.push_back(row);
  std::vector<std::string> tail = {
      "# The \"=\" line of a week names its date, statistics file and position file; the moves",
      "# written after it count from the next week on. \"#\" and \";\" begin comments.", ""};
  // Can only be made now, because the listing at the top needs the place of every deliberate
  // error.
  std::string text = data.text(head, notes, tail);
  write_file(folder / "league.dat", text);
  write_file(folder / "lastyear.pos", last_year_file(season, shape));
  for (int w = 1; w <= weeks; ++w) {
    write_file(folder / format("week%02d.sta", w), stats_file(season, w, shape));
    if (position_week(shape, w, weeks))
      write_file(folder / format("week%02d.pos", w), position_file(season, w, shape));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Returns 2 for a wrong number of arguments, while a bad value or a failed write arrives as an
    // exception and ends with 1.
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "season_generator: %s\n", e.what());
    return 1;
  }
}
