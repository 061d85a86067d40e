#include "reports/free_agents.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/output_file.h"
#include "league/slots.h"
#include "playerdb/interval.h"
#include "playerdb/queries.h"

namespace {

// The group being written: its position bit (0 for players without positions) and title.
struct Group {
  std::FILE* out;
  uint16_t bit;
  const char* title;
  int listed;
} group;

void print_statistics(const PlayerKey* key) {
  PlayerKey query = *key;
  std::FILE* out = group.out;
  if (group.bit == kPitcherBit) {
    PitchStats p{};
    if (!pdb_pitchstat(&query, 0, current_interval, &p)) {
      std::fputs("<stats unavailable>", out);
      return;
    }
    std::fprintf(out, "%2dW %2dS %5.2fERA %5.2fRatio %3d.%dIP %3dER %3dH %3dBB", p.wins, p.saves,
                 pdb_era(p), pdb_ratio(p), p.outs / 3, p.outs % 3, p.earned_runs, p.hits, p.walks);
  } else if (group.bit != 0) {
    BatStats b{};
    if (!pdb_batstat(&query, 0, current_interval, &b)) {
      std::fputs("<stats unavailable>", out);
      return;
    }
    std::fprintf(out, "%.3fAvg (%3d/%-3d) %2dHR %3dBI %3dSB", pdb_avg(b), b.hits, b.at_bats,
                 b.home_runs, b.rbi, b.stolen_bases);
  }
}

}  // namespace

int16_t freeprint(const PlayerKey* key) {
  std::FILE* out = group.out;
  if (key == nullptr) {
    if (group.listed == 0) std::fprintf(out, "%s: None eligible.\n", group.title);
    std::fputs("\n\n\n\n", out);
    return 1;
  }
  uint16_t positions;
  if (!pdb_getpos(key, &positions)) {
    std::fprintf(stderr, "freeprint: can't get positions for %s %s!\n", key->first, key->last);
    return 1;
  }
  PlayerStatus* status = pdb_status(key->last, key->first, key->is_batter);
  if (status == nullptr) {
    std::fputs("freeprint: can't get player status.\n", stderr);
    return 0;
  }
  if (status->availability != kFreeAgent) return 1;
  if (group.bit == 0 ? positions != 0 : (positions & group.bit) == 0) return 1;
  if (group.listed++ == 0) {
    std::fprintf(out, "%s\n", group.title);
    std::fputs("-----------------------------------\n", out);
  }
  PlayerKey named = *key;
  pdb_name(key, current_interval, &named);
  std::string name = std::string(named.last) + ", " + named.first;
  std::fprintf(out, "%-15s %3s ", name.c_str(), named.team_code);
  print_statistics(key);
  if (status->status_word[0] != '\0') {
    // A waiver mark lasts for the interval of the release only.
    if (std::strcmp(status->status_word, "WAIV") == 0 && status->status_week != current_interval) {
      status->status_word[0] = '\0';
    } else {
      if (group.bit == kPitcherBit) std::fputs("\n  ", out);
      std::fprintf(out, "   **** %s on %s ****", status->status_word, status->status_date);
    }
  }
  std::fputs("\n", out);
  return 1;
}

bool freelist(const char* file_name) {
  return write_output_file(file_name, "freelist", "freelist: can't open file \"%s\"\n",
                           "freelist: can't write file \"%s\"\n", [](std::FILE* out) {
                             group.out = out;
                             for (uint16_t bit = 1;; bit = static_cast<uint16_t>(bit << 1)) {
                               if (position_code(bit) != nullptr) {
                                 group.bit = bit;
                                 group.title = position_title(bit);
                               } else {
                                 group.bit = 0;
                                 group.title = "Unknown";
                               }
                               group.listed = 0;
                               pdb_walk(freeprint);
                               if (group.bit == 0) break;
                             }
                           });
}
