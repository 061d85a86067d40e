#include "reports/free_agents.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/text.h"
#include "base/text_buffer.h"
#include "playerdb/positions.h"
#include "playerdb/queries.h"

namespace {

// A record a group may list, with the player a lookup by the record's own names finds (nullptr
// when it finds nobody). The list shows that player's positions, status and figures.
struct Candidate {
  const PlayerStatNode* record;
  const PlayerStatNode* player;
};

// The candidates of one group, in key order.
using Candidates = std::vector<Candidate>;

bool in_group(uint16_t positions, uint16_t bit) {
  return bit == 0 ? positions == 0 : (positions & bit) != 0;
}

// One walk for every group, one lookup for every record. A found free agent goes into the groups
// of his positions; a record whose lookup finds nobody goes into every group, each of which
// reports him.
std::vector<Candidates> collect_candidates(const PlayerDb& db, const std::vector<uint16_t>& bits) {
  std::vector<Candidates> groups(bits.size());
  db.walk([&](const PlayerStatNode& record) {
    const PlayerStatNode* player = db.find_own(record);
    if (player != nullptr && player->player_status.availability != kFreeAgent) return true;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (player == nullptr || in_group(player->positions, bits[i])) {
        groups[i].push_back(Candidate{&record, player});
      }
    }
    return true;
  });
  return groups;
}

// Lists the candidates of one group in turn.
class GroupBuilder {
 public:
  GroupBuilder(const Season& season, const Diagnostics* diag, const Candidates& candidates,
               FreeAgentGroup& group)
      : season_(season), diag_(diag), candidates_(candidates), group_(group) {}

  // Lists candidates until the group holds `limit` rows or the candidates are done.
  void fill(std::size_t limit) {
    while (!done() && group_.rows.size() < limit) add(candidates_[next_++]);
  }
  bool done() const { return next_ == candidates_.size(); }

 private:
  void add(const Candidate& candidate) {
    const PlayerStatNode& record = *candidate.record;
    PlayerKey key;
    make_key(&key, "", record.last_name, record.first_name, record.is_batter);
    const PlayerStatNode* player = candidate.player;
    if (player == nullptr) {
      if (diag_ != nullptr) {
        std::fprintf(diag_->err, "freeprint: can't get positions for %s %s!\n", key.first,
                     key.last);
      }
      return;
    }
    list(record, *player, key);
  }

  // `player`: the one a lookup by the record's `key` finds.
  void list(const PlayerStatNode& record, const PlayerStatNode& player, const PlayerKey& key) {
    const PlayerDb& db = season_.players;
    const PlayerStatus& status = player.player_status;
    FreeAgentRow row{};
    row.player = &record;
    row.named = key;
    int16_t week = season_.calendar.current_interval;
    pdb_found_name(db, &player, week, &row.named, diag_);
    // The group asks for one kind: a player of the other kind is looked up by his names.
    PlayerKey query = key;
    if (group_.bit == kPitcherBit) {
      row.has_stats = (player.is_batter == 0
                           ? pdb_found_pitchstat(db, &player, &query, 0, week, &row.pitch, diag_)
                           : pdb_pitchstat(db, &query, 0, week, &row.pitch, diag_)) != 0;
    } else if (group_.bit != 0) {
      row.has_stats =
          (player.is_batter == 1 ? pdb_found_batstat(db, &player, &query, 0, week, &row.bat, diag_)
                                 : pdb_batstat(db, &query, 0, week, &row.bat, diag_)) != 0;
    }
    // A waiver mark lasts for the week of the release only.
    bool expired = std::strcmp(status.status_word, "WAIV") == 0 && status.status_week != week;
    if (status.status_word[0] != '\0' && !expired) {
      std::memcpy(row.status_word, status.status_word, sizeof row.status_word);
      std::memcpy(row.status_date, status.status_date, sizeof row.status_date);
    }
    group_.rows.push_back(row);
  }

  const Season& season_;
  const Diagnostics* diag_;
  const Candidates& candidates_;
  FreeAgentGroup& group_;
  std::size_t next_ = 0;
};

FreeAgentGroup empty_group(uint16_t bit) {
  FreeAgentGroup group{};
  group.bit = bit;
  group.title = bit != 0 ? position_title(bit) : "Unknown";
  return group;
}

// Appends "last, first" as the list shows it.
void put_listed_name(TextBuffer& line, const FreeAgentRow& row) {
  line.text(row.named.last);
  line.text(", ");
  line.text(row.named.first);
}

// A count in its printf width, then the label after it; N counts the label's closing null.
template <std::size_t N>
struct Figure {
  int value;
  int width;
  const char (&label)[N];
};
template <std::size_t N>
Figure(int, int, const char (&)[N]) -> Figure<N>;

// Writes the figures in turn, each label copied by its known length.
template <std::size_t... N>
void put_figures(TextBuffer& line, const Figure<N>&... figures) {
  (..., (line.number(figures.value, figures.width), line.text(figures.label, N - 1)));
}

void put_statistics(TextBuffer& line, const FreeAgentGroup& group, const FreeAgentRow& row) {
  if (group.bit == 0) return;
  if (!row.has_stats) {
    line.text("<stats unavailable>");
    return;
  }
  if (group.bit == kPitcherBit) {
    // "%2dW %2dS %5.2fERA %5.2fRatio %3d.%dIP %3dER %3dH %3dBB"
    const PitchStats& p = row.pitch;
    put_figures(line, Figure{p.wins, 2, "W "}, Figure{p.saves, 2, "S "});
    line.fixed(pdb_era(p), 5, 2);
    line.text("ERA ");
    line.fixed(pdb_ratio(p), 5, 2);
    line.text("Ratio ");
    put_figures(line, Figure{p.outs / 3, 3, "."}, Figure{p.outs % 3, 0, "IP "},
                Figure{p.earned_runs, 3, "ER "}, Figure{p.hits, 3, "H "}, Figure{p.walks, 3, "BB"});
  } else {
    // "%.3fAvg (%3d/%-3d) %2dHR %3dBI %3dSB"
    const BatStats& b = row.bat;
    line.fixed(pdb_avg(b), 0, 3);
    line.text("Avg (");
    put_figures(line, Figure{b.hits, 3, "/"}, Figure{b.at_bats, -3, ") "},
                Figure{b.home_runs, 2, "HR "}, Figure{b.rbi, 3, "BI "},
                Figure{b.stolen_bases, 3, "SB"});
  }
}

// Writes rows of a group, built in `rows` and written at once; the group's title goes before
// its first row.
void print_rows(std::FILE* out, const FreeAgentGroup& group, bool titled, TextBuffer& rows) {
  rows.clear();
  for (const FreeAgentRow& row : group.rows) {
    if (!titled) {
      rows.text(group.title);
      rows.text("\n-----------------------------------\n");
      titled = true;
    }
    // "%-15s %3s " of the name and the team code.
    std::size_t start = rows.size();
    put_listed_name(rows, row);
    rows.pad_from(start, 15);
    rows.text(' ');
    rows.text(row.named.team_code, 3);
    rows.text(' ');
    put_statistics(rows, group, row);
    if (row.status_word[0] != '\0') {
      if (group.bit == kPitcherBit) rows.text("\n  ");
      rows.text("   **** ");
      rows.text(row.status_word);
      rows.text(" on ");
      rows.text(row.status_date);
      rows.text(" ****");
    }
    rows.text('\n');
  }
  rows.write(out);
}

void print_end(std::FILE* out, const FreeAgentGroup& group, bool listed_any) {
  if (!listed_any) std::fprintf(out, "%s: None eligible.\n", group.title);
  std::fputs("\n\n\n\n", out);
}

// Rows computed and written at a time by write_free_agents.
constexpr std::size_t kRowsPerBlock = 256;

}  // namespace

std::string listed_name(const FreeAgentRow& row) {
  TextBuffer name;
  put_listed_name(name, row);
  return std::string(name.view());
}

std::vector<uint16_t> free_agent_group_bits() {
  std::vector<uint16_t> bits;
  for (uint16_t bit = 1; position_code(bit) != nullptr; bit = static_cast<uint16_t>(bit << 1)) {
    bits.push_back(bit);
  }
  bits.push_back(0);
  return bits;
}

std::vector<FreeAgentGroup> compute_free_agents(const Season& season, const Diagnostics* diag) {
  std::vector<uint16_t> bits = free_agent_group_bits();
  std::vector<Candidates> candidates = collect_candidates(season.players, bits);
  std::vector<FreeAgentGroup> groups;
  groups.reserve(bits.size());
  for (std::size_t i = 0; i < bits.size(); ++i) {
    groups.push_back(empty_group(bits[i]));
    GroupBuilder(season, diag, candidates[i], groups.back()).fill(SIZE_MAX);
  }
  return groups;
}

void write_free_agents(std::FILE* out, const Season& season, const Diagnostics* diag) {
  std::vector<uint16_t> bits = free_agent_group_bits();
  std::vector<Candidates> candidates = collect_candidates(season.players, bits);
  TextBuffer rows;
  for (std::size_t i = 0; i < bits.size(); ++i) {
    FreeAgentGroup group = empty_group(bits[i]);
    GroupBuilder builder(season, diag, candidates[i], group);
    bool listed_any = false;
    do {
      builder.fill(kRowsPerBlock);
      print_rows(out, group, listed_any, rows);
      listed_any = listed_any || !group.rows.empty();
      group.rows.clear();
    } while (!builder.done());
    print_end(out, group, listed_any);
    Candidates().swap(candidates[i]);
  }
}
