/*
 * Builds the roster moves page as one HTML string. The moves are sorted by week through pointers,
 * which leaves the model untouched, and one pass writes a section for each week that has moves.
 * append_heading opens a section and its table; the loop in moves_page closes both after the
 * week's last move, so the two must change together.
 */
#include "site/moves_page.h"

#include <algorithm>
#include <iterator>

#include "site/file_names.h"
#include "site/html.h"

namespace site {

namespace {

struct KindNames {
  const char* text;  // shown on the page
  const char* css_class;
};

// In the order of SiteMoveKind.
constexpr KindNames kKindNames[] = {
    {"Add", "add"},         {"Claim", "claim"},
    {"Release", "release"}, {"Release on waivers", "waivers"},
    {"Reserve", "reserve"}, {"Activate", "activate"},
    {"Move", "move"},
};

// The table is indexed by the enum's value, so a missing row would lead to a read past its end.
// The check counts on kMove being the last kind.
static_assert(std::size(kKindNames) == static_cast<std::size_t>(SiteMoveKind::kMove) + 1);

const char* kind_text(SiteMoveKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].text;
}

const char* kind_class(SiteMoveKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)].css_class;
}

void append_heading(std::string& out, const SiteModel& model, int week) {
  out += "<section class=\"moves\" id=\"after-week-" + std::to_string(week) + "\">\n<h2>";
  if (week == 0) {
    out += "Draft";
  } else {
    out += "After week " + std::to_string(week);
    // Week w's date is at index w - 1; a week beyond those read gets a heading without a date.
    if (static_cast<size_t>(week) <= model.weeks.size()) {
      out += " (";
      append_escaped(out, model.weeks[week - 1].date);
      out += ")";
    }
    out += ", from week " + std::to_string(week + 1) + " on";
  }
  out +=
      "</h2>\n<div class=\"scroll\"><table class=\"moves\">\n<thead><tr><th "
      "class=\"text\">Team</th><th class=\"text\">Move</th><th class=\"text\">Player</th><th "
      "class=\"text\">Slot</th></tr></thead>\n<tbody>\n";
}

}  // namespace

std::string moves_page(const SiteModel& model, const std::vector<std::string>& team_files) {
  std::vector<const SiteMove*> moves;
  for (const SiteMove& move : model.moves) moves.push_back(&move);
  // A stable sort keeps the moves of one week in the model's order.
  std::stable_sort(moves.begin(), moves.end(),
                   [](const SiteMove* a, const SiteMove* b) { return a->week < b->week; });

  std::string out;
  const PageFrame frame{"Moves", "", ""};
  begin_page(out, model, frame);
  out += "<h1>Roster moves</h1>\n";
  if (moves.empty()) out += "<p class=\"note\">No roster moves yet.</p>\n";
  for (size_t i = 0; i < moves.size(); ++i) {
    const SiteMove& move = *moves[i];
    // Sorting has put equal weeks side by side, so a change from the previous move marks a new
    // section.
    if (i == 0 || moves[i - 1]->week != move.week) append_heading(out, model, move.week);
    const SiteTeam& team = model.teams[move.team];
    out += "<tr class=\"";
    out += kind_class(move.kind);
    // The team index is used unchecked here, so team_files needs an entry for every team that has
    // a move.
    out += "\"><td class=\"text\"><a href=\"teams/" + url_of(team_files[move.team]) +
           ".html\" title=\"";
    append_escaped(out, team.name);
    out += "\">";
    append_escaped(out, team.code);
    out += "</a></td><td class=\"text kind\">";
    out += kind_text(move.kind);
    out += "</td>";
    append_element(out, "td", move.player, "class=\"text name\"");
    out += "<td class=\"text\">";
    append_escaped(out, move.slot);
    if (move.kind == SiteMoveKind::kMove) {
      out += " \xE2\x86\x92 ";
      append_escaped(out, move.to_slot);
    }
    out += "</td></tr>\n";
    // The test for the last move comes first, so that moves[i + 1] is read only when it exists.
    if (i + 1 == moves.size() || moves[i + 1]->week != move.week) {
      out += "</tbody></table></div>\n</section>\n";
    }
  }
  end_page(out, model, frame);
  return out;
}

}  // namespace site
