#include "reports/free_agents.h"

#include <cstring>

#include "playerdb/positions.h"
#include "playerdb/queries.h"

namespace {

// Collects the free agents of one group, asking the database about each player by his key, as
// any other caller would.
class GroupBuilder {
 public:
  GroupBuilder(const Season& season, const Diagnostics* diag, FreeAgentGroup& group)
      : season_(season), diag_(diag), group_(group) {}

  // False stops the walk: a player whose status cannot be found.
  bool visit(const PlayerStatNode& record) {
    const PlayerDb& db = season_.players;
    PlayerKey key;
    make_key(&key, "", record.last_name, record.first_name, record.is_batter);
    uint16_t positions;
    if (!pdb_getpos(db, &key, &positions)) {
      if (diag_ != nullptr) {
        std::fprintf(diag_->err, "freeprint: can't get positions for %s %s!\n", key.first,
                     key.last);
      }
      return true;
    }
    const PlayerStatus* status = pdb_status(db, key.last, key.first, key.is_batter);
    if (status == nullptr) {
      if (diag_ != nullptr) std::fputs("freeprint: can't get player status.\n", diag_->err);
      return false;
    }
    if (status->availability != kFreeAgent) return true;
    if (group_.bit == 0 ? positions != 0 : (positions & group_.bit) == 0) return true;
    FreeAgentRow row{};
    row.player = &record;
    row.named = key;
    int16_t week = season_.calendar.current_interval;
    pdb_name(db, &key, week, &row.named, diag_);
    PlayerKey query = key;
    if (group_.bit == kPitcherBit) {
      row.has_stats = pdb_pitchstat(db, &query, 0, week, &row.pitch, diag_) != 0;
    } else if (group_.bit != 0) {
      row.has_stats = pdb_batstat(db, &query, 0, week, &row.bat, diag_) != 0;
    }
    // A waiver mark lasts for the week of the release only.
    bool expired = std::strcmp(status->status_word, "WAIV") == 0 && status->status_week != week;
    if (status->status_word[0] != '\0' && !expired) {
      std::memcpy(row.status_word, status->status_word, sizeof row.status_word);
      std::memcpy(row.status_date, status->status_date, sizeof row.status_date);
    }
    group_.rows.push_back(row);
    return true;
  }

 private:
  const Season& season_;
  const Diagnostics* diag_;
  FreeAgentGroup& group_;
};

void print_statistics(std::FILE* out, const FreeAgentGroup& group, const FreeAgentRow& row) {
  if (group.bit == 0) return;
  if (!row.has_stats) {
    std::fputs("<stats unavailable>", out);
    return;
  }
  if (group.bit == kPitcherBit) {
    const PitchStats& p = row.pitch;
    std::fprintf(out, "%2dW %2dS %5.2fERA %5.2fRatio %3d.%dIP %3dER %3dH %3dBB", p.wins, p.saves,
                 pdb_era(p), pdb_ratio(p), p.outs / 3, p.outs % 3, p.earned_runs, p.hits, p.walks);
  } else {
    const BatStats& b = row.bat;
    std::fprintf(out, "%.3fAvg (%3d/%-3d) %2dHR %3dBI %3dSB", pdb_avg(b), b.hits, b.at_bats,
                 b.home_runs, b.rbi, b.stolen_bases);
  }
}

}  // namespace

std::string listed_name(const FreeAgentRow& row) {
  return std::string(row.named.last) + ", " + row.named.first;
}

std::vector<uint16_t> free_agent_group_bits() {
  std::vector<uint16_t> bits;
  for (uint16_t bit = 1; position_code(bit) != nullptr; bit = static_cast<uint16_t>(bit << 1)) {
    bits.push_back(bit);
  }
  bits.push_back(0);
  return bits;
}

FreeAgentGroup compute_free_agent_group(const Season& season, uint16_t bit,
                                        const Diagnostics* diag) {
  FreeAgentGroup group{};
  group.bit = bit;
  group.title = bit != 0 ? position_title(bit) : "Unknown";
  GroupBuilder builder(season, diag, group);
  pdb_walk(season.players, [&](const PlayerStatNode& record) { return builder.visit(record); });
  return group;
}

std::vector<FreeAgentGroup> compute_free_agents(const Season& season, const Diagnostics* diag) {
  std::vector<FreeAgentGroup> groups;
  for (uint16_t bit : free_agent_group_bits()) {
    groups.push_back(compute_free_agent_group(season, bit, diag));
  }
  return groups;
}

void print_free_agent_group(std::FILE* out, const FreeAgentGroup& group) {
  for (std::size_t i = 0; i < group.rows.size(); ++i) {
    const FreeAgentRow& row = group.rows[i];
    if (i == 0) {
      std::fprintf(out, "%s\n", group.title);
      std::fputs("-----------------------------------\n", out);
    }
    std::fprintf(out, "%-15s %3s ", listed_name(row).c_str(), row.named.team_code);
    print_statistics(out, group, row);
    if (row.status_word[0] != '\0') {
      if (group.bit == kPitcherBit) std::fputs("\n  ", out);
      std::fprintf(out, "   **** %s on %s ****", row.status_word, row.status_date);
    }
    std::fputs("\n", out);
  }
  if (group.rows.empty()) std::fprintf(out, "%s: None eligible.\n", group.title);
  std::fputs("\n\n\n\n", out);
}

void print_free_agents(std::FILE* out, const std::vector<FreeAgentGroup>& groups) {
  for (const FreeAgentGroup& group : groups) print_free_agent_group(out, group);
}

void write_free_agents(std::FILE* out, const Season& season, const Diagnostics* diag) {
  for (uint16_t bit : free_agent_group_bits()) {
    print_free_agent_group(out, compute_free_agent_group(season, bit, diag));
  }
}
