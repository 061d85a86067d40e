// moves.html: the season's roster moves, week by week, the newest first, with an index of the
// weeks, the draft folded, and filters by team and by kind of move (moves.js; kept in the address
// as #team=CODE&kind=KIND).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/model/site_model.h"

namespace site {

/// The script file the page loads for its filter, beside it in the site folder.
extern const char* const kMovesScript;

/// The moves of model.teams[team] (of every team when `team` is negative), the newest week first
/// and in the order entered within a week.
std::vector<const SiteMove*> newest_first(const SiteModel& model, int team);

/// A week's moves as a heading names them, escaped: "Draft", or "After week 3 (04/26), from
/// week 4 on".
std::string move_week_name(const SiteModel& model, int week);

/// The kinds of moves, SiteMoveKind's values from 0.
inline constexpr int kMoveKinds = static_cast<int>(SiteMoveKind::kMove) + 1;

/// The class of a move's row, after its kind: "add", "claim", "waivers" and so on; the kind
/// filter's values are these.
const char* kind_class(SiteMoveKind kind);
/// A kind as the pages name it: "Add", "Release on waivers" and so on.
const char* kind_text(SiteMoveKind kind);

/// Three cells of a move's row: the move, the player (the row's heading, a link to his page)
/// and the slot. `root` is the way from the page to the site's top: "" or "../".
void append_move_cells(std::string& out, const SiteMove& move, std::string_view root);

/// The page; `team_files` holds the team pages' base names in team order. REQUIRES: a model that
/// validate_model accepted.
std::string moves_page(const SiteModel& model, const std::vector<std::string>& team_files);

}  // namespace site
