#include "playerdb/queries.h"

#include "app/errors.h"
#include "app/text.h"

namespace {

const IntervalRecord& record_of(const PlayerStatNode* node, int16_t interval) {
  return node->intervals[interval - player_db.first_interval];
}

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

template <typename Stats>
void subtract(Stats& a, const Stats& b) {
  int16_t* x = reinterpret_cast<int16_t*>(&a);
  const int16_t* y = reinterpret_cast<const int16_t*>(&b);
  for (std::size_t i = 0; i < sizeof(Stats) / sizeof(int16_t); ++i) {
    x[i] = static_cast<int16_t>(x[i] - y[i]);
  }
}

bool range_ok(int16_t from, int16_t to, const char* message) {
  if (from < player_db.first_interval - 1 || to > player_db.last_interval) {
    error_line(message, "");
    return false;
  }
  return true;
}

}  // namespace

int16_t pdb_batstat(PlayerKey* key, int16_t from, int16_t to, BatStats* out) {
  if (!range_ok(from, to, "pdb_batstat(): invalid interval range.")) return 0;
  if (to < player_db.first_interval) return 0;
  key->is_batter = 1;
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) {
    error_line("No such batter: ",
               format_text(" %s, %s (%s)", key->last, key->first, key->team_code).c_str());
    return 0;
  }
  *out = bat_of(record_of(node, to).bat);
  if (from >= player_db.first_interval) subtract(*out, bat_of(record_of(node, from).bat));
  out->singles = static_cast<int16_t>(out->hits - out->doubles - out->triples - out->home_runs);
  return 1;
}

int16_t pdb_pitchstat(PlayerKey* key, int16_t from, int16_t to, PitchStats* out) {
  if (!range_ok(from, to, "pdb_pitchstat(): invalid interval range.")) return 0;
  if (to < player_db.first_interval) return 0;
  key->is_batter = 0;
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) {
    error_line("No such pitcher: ",
               format_text("%s, %s (%s)", key->last, key->first, key->team_code).c_str());
    return 0;
  }
  *out = pitch_of(record_of(node, to).pitch);
  if (from >= player_db.first_interval) subtract(*out, pitch_of(record_of(node, from).pitch));
  return 1;
}

int16_t pdb_name(const PlayerKey* key, int16_t interval, PlayerKey* out) {
  if (interval < 0 || interval > player_db.last_interval) {
    error_line("pdb_name(): invalid interval.", "");
    return 0;
  }
  PlayerStatNode* node = pdb_find(key);
  if (node == nullptr) return 0;
  copy_field(out->last, node->last_name, sizeof out->last - 1);
  copy_field(out->first, node->first_name, sizeof out->first - 1);
  const char* team = interval == 0 ? node->base_team : record_of(node, interval).team_code;
  copy_field(out->team_code, team, sizeof out->team_code - 1);
  return 1;
}

double pdb_avg(const BatStats& bat) {
  if (bat.at_bats == 0) return 0;
  return static_cast<double>(bat.hits) / bat.at_bats;
}

double pdb_era(const PitchStats& pitch) {
  if (pitch.outs == 0) return pitch.earned_runs != 0 ? 999 : 0;
  return static_cast<double>(pitch.earned_runs) * 27 / pitch.outs;
}

double pdb_ratio(const PitchStats& pitch) {
  // Walks plus hits are summed in 16 bits before the division.
  auto on_base = static_cast<int16_t>(pitch.walks + pitch.hits);
  if (pitch.outs == 0) return on_base != 0 ? 999 : 0;
  return static_cast<double>(on_base) * 3 / pitch.outs;
}
