/*
 * Writes the season's roster moves as one table a week, and gives other pages the same cells,
 * names and order of moves. newest_first gathers pointers into model.moves and sorts them by week;
 * moves_page walks that list and opens or closes a section wherever the week changes between
 * neighbours, so the moves of a week must stand together. Index links and sections share
 * section_id, and filter options and row classes share kKindNames, which keeps the links and
 * filters in step with the rows.
 */
#include "site/pages/moves_page.h"

#include <algorithm>
#include <iterator>

#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/player_links.h"

namespace site {

const char* const kMovesScript = "moves.js";

namespace {

struct KindNames {
  const char* text;  // shown on the page
  // Written without escaping both as the row's class and as the filter option's value, so it has
  // to stay one plain word.
  const char* css_class;
  const char* plural;  // the kind filter's option
};

// In the order of SiteMoveKind.
constexpr KindNames kKindNames[] = {
    {"Add", "add", "adds"},
    {"Claim", "claim", "claims"},
    {"Release", "release", "releases"},
    {"Release on waivers", "waivers", "releases on waivers"},
    {"Reserve", "reserve", "moves to the reserve"},
    {"Activate", "activate", "activations"},
    {"Move", "move", "moves between slots"},
};

// The table is indexed by the kind's value, so a missing row would be read past the end; this
// stops the build instead. It checks the number of rows, not their order, and kMoveKinds counts up
// to kMove, which therefore has to stay the last kind.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(kMoveKinds));

}  // namespace

const char* kind_class(SiteMoveKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].css_class;
}

const char* kind_text(SiteMoveKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].text;
}

namespace {

// Used for the sections and for the index that points to them: week 3 is "after-week-3" and the
// draft "after-week-0".
std::string section_id(int week) {
  return "after-week-" + std::to_string(week);
}

void append_week_name(std::string& out, const SiteModel& model, int week) {
  if (week == 0) {
    out += "Draft";
    return;
  }
  out += "After week " + std::to_string(week);
  // Weeks count from 1 and the vector from 0, so week 3 takes its date from weeks[2]. A week
  // beyond those read is named without a date.
  if (static_cast<size_t>(week) <= model.weeks.size()) {
    out += " (";
    append_escaped(out, model.weeks[week - 1].date);
    out += ")";
  }
  // The moves count from the following week, so the clause goes once there is none: in a finished
  // season of 20 weeks, week 19 still reads "from week 20 on" and week 20 ends after its date.
  if (!season_finished(model) || week < model.season_weeks)
    out += ", from week " + std::to_string(week + 1) + " on";
}

std::string moves_count(size_t count) {
  return std::to_string(count) + (count == 1 ? " move" : " moves");
}

// A week's section opens with its heading; the draft's, often the longest, is folded under it.
void append_heading(std::string& out, const SiteModel& model, int week, size_t count) {
  out += "<section class=\"moves\" id=\"" + section_id(week) + "\" data-week=\"" +
         std::to_string(week) + "\">\n";
  // `count` is shown for the draft alone, whose rows are out of sight until the reader unfolds
  // them.
  if (week == 0) {
    out += "<details class=\"draft\"><summary><h2>";
    append_week_name(out, model, week);
    out += " <span class=\"shown\">" + moves_count(count) + "</span></h2></summary>\n";
  } else {
    out += "<h2>";
    append_week_name(out, model, week);
    out += "</h2>\n";
  }
  out +=
      "<div class=\"scroll\"><table class=\"moves\">\n<thead><tr><th scope=\"col\" "
      "class=\"text\">Team</th><th scope=\"col\" class=\"text\">Move</th><th scope=\"col\" "
      "class=\"text\">Player</th><th scope=\"col\" class=\"text\">Slot</th></tr></thead>\n"
      "<tbody>\n";
}

// Closes in reverse order what append_heading opened. Both test for week 0, and a change to one
// test needs the same in the other, or the details element is left unbalanced.
void append_ending(std::string& out, int week) {
  out += "</tbody></table></div>\n";
  if (week == 0) out += "</details>\n";
  out += "</section>\n";
}

// The index of the weeks that have moves, newest first, and the filters moves.js works; without
// the script the filters stay hidden.
void append_controls(std::string& out, const SiteModel& model,
                     const std::vector<const SiteMove*>& moves) {
  out += "<nav class=\"weeks\" aria-label=\"Weeks of moves\"><span>Weeks</span> ";
  for (size_t i = 0; i < moves.size(); ++i) {
    // As the list is sorted by week, a look at the neighbour before is enough for one link a week:
    // moves of weeks 5, 5, 3 and 0 give 5, 3 and Draft.
    if (i > 0 && moves[i - 1]->week == moves[i]->week) continue;
    const int week = moves[i]->week;
    out += "<a href=\"#" + section_id(week) + "\" data-week=\"" + std::to_string(week) + "\">";
    out += week == 0 ? "Draft" : std::to_string(week);
    out += "</a> ";
  }
  out +=
      "</nav>\n<p class=\"team-filter\" hidden><span class=\"filter\"><label "
      "for=\"team-filter\">Moves of</label> <select id=\"team-filter\"><option value=\"\">every "
      "team</option>";
  for (const SiteTeam& team : model.teams) {
    out += "<option value=\"";
    append_escaped(out, team.code);
    out += "\">";
    append_escaped(out, team.code);
    out += " \xE2\x80\x93 ";
    append_escaped(out, team.name);
    out += "</option>";
  }
  out +=
      "</select></span> <span class=\"filter\"><label for=\"kind-filter\">Kind</label> <select "
      "id=\"kind-filter\"><option value=\"\">every kind</option>";
  for (const KindNames& kind : kKindNames) {
    out += "<option value=\"";
    out += kind.css_class;
    out += "\">";
    out += kind.plural;
    out += "</option>";
  }
  out += "</select></span> <span class=\"count\" aria-live=\"polite\"></span></p>\n";
}

}  // namespace

void append_move_cells(std::string& out, const SiteMove& move, std::string_view root) {
  out += "<td class=\"text kind\">";
  out += kind_text(move.kind);
  out += "</td>";
  append_player_element(out, "th", move.player, move.page_key, root,
                        "scope=\"row\" class=\"text name\"");
  out += "<td class=\"text\">";
  append_escaped(out, move.slot);
  // This kind has two ends to show, the slot left and the slot entered; the others show `slot`
  // alone.
  if (move.kind == SiteMoveKind::kMove) {
    out += " \xE2\x86\x92 ";
    append_escaped(out, move.to_slot);
  }
  out += "</td>";
}

// The pointers lead into model.moves, so the result must not outlive the model or a change to that
// vector.
std::vector<const SiteMove*> newest_first(const SiteModel& model, int team) {
  std::vector<const SiteMove*> moves;
  for (const SiteMove& move : model.moves) {
    if (team < 0 || move.team == team) moves.push_back(&move);
  }
  // Stable, so that moves of the same week keep the order they have in the model; std::sort could
  // shuffle them.
  std::stable_sort(moves.begin(), moves.end(),
                   [](const SiteMove* a, const SiteMove* b) { return a->week > b->week; });
  return moves;
}

std::string move_week_name(const SiteModel& model, int week) {
  std::string out;
  append_week_name(out, model, week);
  return out;
}

std::string moves_page(const SiteModel& model, const std::vector<std::string>& team_files) {
  const std::vector<const SiteMove*> moves = newest_first(model, -1);
  std::string out;
  // A rough guess of 256 bytes a row that saves most regrowing; a longer page still grows as it
  // needs.
  out.reserve(4096 + moves.size() * 256);
  const PageFrame frame{"Moves", "", kMovesScript};
  begin_page(out, model, frame);
  out += "<h1>Roster moves</h1>\n";
  if (moves.empty()) {
    out += "<p class=\"note\">No roster moves yet.</p>\n";
  } else {
    out += "<p class=\"note\">The newest first; the draft is folded at the end.</p>\n";
    append_controls(out, model, moves);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    const SiteMove& move = *moves[i];
    // A section opens at the first move and wherever the week differs from the move before. The
    // count then runs ahead over the same week: weeks 5, 5, 3 give 2 and then 1.
    if (i == 0 || moves[i - 1]->week != move.week) {
      size_t count = 0;
      while (i + count < moves.size() && moves[i + count]->week == move.week) ++count;
      append_heading(out, model, move.week, count);
    }
    // move.team indexes model.teams here and team_files below, so the two must have the same order
    // and length.
    const SiteTeam& team = model.teams[move.team];
    out += "<tr class=\"";
    out += kind_class(move.kind);
    out += "\" data-team=\"";
    append_escaped(out, team.code);
    out +=
        "\"><td class=\"text\"><a href=\"" + team_page_url(team_files[move.team]) + "\" title=\"";
    append_escaped(out, team.name);
    out += "\">";
    append_escaped(out, team.code);
    out += "</a></td>";
    append_move_cells(out, move, "");
    out += "</tr>\n";
    // The counterpart of the test that opens a section, looking ahead instead of back, so that
    // each section opened is closed after its last row.
    if (i + 1 == moves.size() || moves[i + 1]->week != move.week) append_ending(out, move.week);
  }
  end_page(out, model, frame);
  return out;
}

}  // namespace site
