/*
 * Answers questions about one player: his statistics over a range of intervals, his names and
 * team, and rates worked out from the totals. Interval records hold season-to-date counts, so a
 * range is the record at its end minus the record at its start. Batting and pitching share one
 * template path, which checks the range, obtains the player, subtracts and then finishes derived
 * fields. The pdb_found_ functions enter the same path with a player already looked up. On a
 * result of 0 the output is left untouched.
 */
#include "playerdb/queries.h"

#include "base/text.h"

namespace {

// The values follow the member order of BatStats, so a reordering there must be repeated here. The
// two-byte counts are cast because braces refuse a narrowing conversion.
BatStats bat_of(const BatRecord& r) {
  return {static_cast<int16_t>(r.at_bats),
          static_cast<int16_t>(r.hits),
          static_cast<int16_t>(r.singles),
          r.doubles,
          r.triples,
          r.home_runs,
          r.walks,
          r.hit_by_pitch,
          r.rbi,
          r.stolen_bases,
          r.caught_stealing};
}

PitchStats pitch_of(const PitchRecord& r) {
  return {static_cast<int16_t>(r.outs),
          static_cast<int16_t>(r.earned_runs),
          static_cast<int16_t>(r.walks),
          static_cast<int16_t>(r.hits),
          r.wins,
          r.losses,
          r.saves};
}

// Treats both structures as arrays of int16_t, which holds only while Stats has nothing but
// int16_t members.
template <typename Stats>
void subtract(Stats& a, const Stats& b) {
  int16_t* x = reinterpret_cast<int16_t*>(&a);
  const int16_t* y = reinterpret_cast<const int16_t*>(&b);
  for (std::size_t i = 0; i < sizeof(Stats) / sizeof(int16_t); ++i) {
    x[i] = static_cast<int16_t>(x[i] - y[i]);
  }
}

bool range_ok(const PlayerDb& db, int16_t from, int16_t to, const char* message,
              const Diagnostics* diag) {
  // The start is exclusive, so first_interval - 1 is allowed and means from the beginning of the
  // season.
  if (from < db.first_interval - 1 || to > db.last_interval) {
    if (diag != nullptr) diag->error_line(message, "");
    return false;
  }
  return true;
}

// The batting and pitching queries differ in their record layout and messages only.
template <typename Stats>
struct StatQuery;

template <>
struct StatQuery<BatStats> {
  static constexpr uint8_t kIsBatter = 1;
  static constexpr const char* kRangeMessage = "pdb_batstat(): invalid interval range.";
  static constexpr const char* kMissingMessage = "No such batter: ";
  static constexpr const char* kMissingFormat = " %s, %s (%s)";
  static BatStats of(const IntervalRecord& r) { return bat_of(r.bat); }
  static void finish(BatStats& out) {
    // No header names singles, so the stored count is 0 and the real one is derived after the
    // subtraction: 50 hits with 10 doubles, 2 triples and 8 home runs leave 30.
    out.singles = static_cast<int16_t>(out.hits - out.doubles - out.triples - out.home_runs);
  }
};

template <>
struct StatQuery<PitchStats> {
  static constexpr uint8_t kIsBatter = 0;
  static constexpr const char* kRangeMessage = "pdb_pitchstat(): invalid interval range.";
  static constexpr const char* kMissingMessage = "No such pitcher: ";
  static constexpr const char* kMissingFormat = "%s, %s (%s)";
  static PitchStats of(const IntervalRecord& r) { return pitch_of(r.pitch); }
  static void finish(PitchStats&) {}
};

template <typename Stats>
Stats record_stats(const PlayerDb& db, const PlayerStatNode& node, int16_t from, int16_t to) {
  using Query = StatQuery<Stats>;
  Stats out = Query::of(db.interval_record(node, to));
  // With first_interval 1, from 3 and to 5 give record 5 less record 3, which is intervals 4 and
  // 5. With from 0 there is no earlier record to subtract, and record 5 is the answer.
  if (from >= db.first_interval) subtract(out, Query::of(db.interval_record(node, from)));
  Query::finish(out);
  return out;
}

// The query of `key` (its kind set to the one asked); `find` gives the player when the range
// calls for him.
template <typename Stats, typename Find>
int16_t stat_query(const PlayerDb& db, const PlayerKey* key, int16_t from, int16_t to, Stats* out,
                   const Diagnostics* diag, Find find) {
  using Query = StatQuery<Stats>;
  if (!range_ok(db, from, to, Query::kRangeMessage, diag)) return 0;
  // A range ending before the first interval holds no games: the result is 0 with no message and
  // no lookup.
  if (to < db.first_interval) return 0;
  const PlayerStatNode* node = find();
  if (node == nullptr) {
    if (diag != nullptr) {
      diag->error_line(
          Query::kMissingMessage,
          format_text(Query::kMissingFormat, key->last, key->first, key->team_code).c_str());
    }
    return 0;
  }
  *out = record_stats<Stats>(db, *node, from, to);
  return 1;
}

template <typename Stats>
int16_t stat_query(const PlayerDb& db, PlayerKey* key, int16_t from, int16_t to, Stats* out,
                   const Diagnostics* diag) {
  // The kind is set inside the callback, just before the search that depends on it, so a range
  // refused earlier leaves the caller's key unchanged.
  return stat_query(db, key, from, to, out, diag, [&] {
    key->is_batter = StatQuery<Stats>::kIsBatter;
    return db.find(*key);
  });
}

}  // namespace

int16_t pdb_batstat(const PlayerDb& db, PlayerKey* key, int16_t from, int16_t to, BatStats* out,
                    const Diagnostics* diag) {
  return stat_query(db, key, from, to, out, diag);
}

int16_t pdb_pitchstat(const PlayerDb& db, PlayerKey* key, int16_t from, int16_t to, PitchStats* out,
                      const Diagnostics* diag) {
  return stat_query(db, key, from, to, out, diag);
}

int16_t pdb_found_batstat(const PlayerDb& db, const PlayerStatNode* node, const PlayerKey* key,
                          int16_t from, int16_t to, BatStats* out, const Diagnostics* diag) {
  // The key serves only the message for an absent player; the lambda hands back the given node
  // without a search.
  return stat_query(db, key, from, to, out, diag, [node] { return node; });
}

int16_t pdb_found_pitchstat(const PlayerDb& db, const PlayerStatNode* node, const PlayerKey* key,
                            int16_t from, int16_t to, PitchStats* out, const Diagnostics* diag) {
  return stat_query(db, key, from, to, out, diag, [node] { return node; });
}

int16_t pdb_name(const PlayerDb& db, const PlayerKey* key, int16_t interval, PlayerKey* out,
                 const Diagnostics* diag) {
  // An interval out of range spares the lookup.
  bool in_range = interval >= 0 && interval <= db.last_interval;
  // A null node is enough for a bad interval, since pdb_found_team checks the interval first and
  // reports it.
  const PlayerStatNode* node = in_range ? db.find(*key) : nullptr;
  return pdb_found_name(db, node, interval, out, diag);
}

int16_t pdb_found_name(const PlayerDb& db, const PlayerStatNode* node, int16_t interval,
                       PlayerKey* out, const Diagnostics* diag) {
  const char* team = pdb_found_team(db, node, interval, diag);
  // A null node also yields a null team, so this test guards the reads of node below.
  if (team == nullptr) return 0;
  // Each limit leaves the last byte of the field for the terminator. The kind in `out` is not set.
  copy_field(out->last, node->last_name, sizeof out->last - 1);
  copy_field(out->first, node->first_name, sizeof out->first - 1);
  copy_field(out->team_code, team, sizeof out->team_code - 1);
  return 1;
}

const char* pdb_found_team(const PlayerDb& db, const PlayerStatNode* node, int16_t interval,
                           const Diagnostics* diag) {
  if (interval < 0 || interval > db.last_interval) {
    if (diag != nullptr) diag->error_line("pdb_name(): invalid interval.", "");
    return nullptr;
  }
  // An absent player gives nullptr without a message, unlike a bad interval.
  if (node == nullptr) return nullptr;
  return interval == 0 ? node->base_team : db.interval_record(*node, interval).team_code;
}

double pdb_avg(const BatStats& bat) {
  // Without at-bats the average is 0 rather than a division by zero.
  if (bat.at_bats == 0) return 0;
  return static_cast<double>(bat.hits) / bat.at_bats;
}

double pdb_era(const PitchStats& pitch) {
  if (pitch.outs == 0) return pitch.earned_runs != 0 ? 999 : 0;
  // Nine innings are 27 outs: 10 earned runs in 90 outs give 3.00. Runs allowed without an out
  // give 999 instead, and no runs without an out give 0.
  return static_cast<double>(pitch.earned_runs) * 27 / pitch.outs;
}

double pdb_ratio(const PitchStats& pitch) {
  // Walks plus hits are summed in 16 bits before the division.
  auto on_base = static_cast<int16_t>(pitch.walks + pitch.hits);
  if (pitch.outs == 0) return on_base != 0 ? 999 : 0;
  // Three outs make an inning: 30 walks and hits in 60 outs give 1.5 per inning.
  return static_cast<double>(on_base) * 3 / pitch.outs;
}
