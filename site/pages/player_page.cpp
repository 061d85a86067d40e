/*
 * Writes the one page that shows any player: hidden sections with empty tables, then a block of
 * JSON with what the players have in common. The block gives the number of data files, the weeks'
 * dates, the teams and the texts behind the numbers in those files. The texts stand in the order
 * of their enums, so a number from a data file is an index into its list. The player himself comes
 * from the address, so the page's text is the same for whoever is shown.
 */
#include "site/pages/player_page.h"

#include <iterator>

#include "site/pages/file_names.h"
#include "site/pages/html.h"
#include "site/pages/moves_page.h"
#include "site/pages/player_data.h"
#include "site/pages/script_text.h"

namespace site {

const char* const kPlayerScript = "player.js";

namespace {

// The texts the data files give by number, in the order of their enums.
constexpr const char* kAvailability[] = {"Free agent", "On a fantasy roster", "Hidden",
                                         "Carried over from last season"};
// A stint that is over may have ended with a release or with the activation that began the next.
constexpr const char* kStates[] = {"Active", "Reserve", "Ended"};

// These compare with the last value named here, so a value added behind it would pass unnoticed;
// the name has to move along with the enum's end.
static_assert(std::size(kAvailability) == static_cast<size_t>(SiteAvailability::kCarriedOver) + 1);
static_assert(std::size(kStates) == static_cast<size_t>(SiteStintState::kReleased) + 1);

// N comes from the array itself, so there is no length to keep in step with the texts.
template <size_t N>
void append_texts(std::string& out, const char* const (&texts)[N]) {
  out += '[';
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) out += ',';
    append_script_string(out, texts[i]);
  }
  out += ']';
}

}  // namespace

std::string player_page(const SiteModel& model, const std::vector<std::string>& team_files) {
  std::string out;
  const PageFrame frame{"Player", "", kPlayerScript};
  begin_page(out, model, frame);
  out +=
      "<h1 id=\"player-name\">Player</h1>\n"
      "<p id=\"player-facts\" class=\"as-of\" aria-live=\"polite\"></p>\n"
      "<p id=\"player-note\" class=\"note\">Choose a player\xE2\x80\x99s name on any page of the "
      "site, or find him with the search field above.</p>\n"
      "<noscript><p class=\"note\">This page shows the player named in its address with "
      "JavaScript; the team pages and the free-agent list show every player without "
      "it.</p></noscript>\n"
      "<section id=\"player-teams\" hidden>\n<h2>Fantasy teams</h2>\n"
      "<p class=\"note\" id=\"player-teams-note\">Each stint on a team\xE2\x80\x99s roster, the "
      "first first, with what the team counts of him over it.</p>\n<div class=\"scroll\" "
      "tabindex=\"0\" role=\"region\" aria-label=\"Fantasy teams\" "
      "id=\"player-teams-table\"></div>\n</section>\n"
      "<section id=\"player-weeks\" hidden>\n<h2>Week by week</h2>\n"
      "<p class=\"note\">Each week\xE2\x80\x99s own line and the season to date after it, as "
      "the weekly files give them; a grey week changed nothing. Avg, ERA and Ratio show a dash "
      "without an at-bat or an inning.</p>\n<div class=\"scroll\" tabindex=\"0\" "
      "role=\"region\" aria-label=\"Week by week\" id=\"player-weeks-table\"></div>\n"
      "</section>\n";

  // A browser does not run a script element of this type, it just holds the data. It stands before
  // end_page, which loads the page's script, so that the data is there by the time that runs.
  out += "<script type=\"application/json\" id=\"player-site\">{\"files\":";
  // Has to be the function player_files uses: a key's hash is taken modulo this number, and
  // another one would lead to the wrong file.
  out += std::to_string(player_file_count(model.players.size()));
  out += ",\"week\":" + std::to_string(model.weeks.size()) + ",\n\"dates\":[";
  // Week 1's date is at index 0, and "week" above is also the length of this list.
  for (size_t w = 0; w < model.weeks.size(); ++w) {
    if (w > 0) out += ',';
    append_script_string(out, model.weeks[w].date);
  }
  out += "],\n\"teams\":";
  append_team_list(out, model.teams, team_files);
  out += ",\n\"moves\":[";
  // Walks the kinds by value, so the text at index 3 belongs to kind 3, the number append_stint
  // writes for such a move.
  for (int kind = 0; kind < kMoveKinds; ++kind) {
    if (kind > 0) out += ',';
    append_script_string(out, kind_text(static_cast<SiteMoveKind>(kind)));
  }
  out += "],\n\"states\":";
  append_texts(out, kStates);
  out += ",\n\"availability\":";
  append_texts(out, kAvailability);
  out += "}</script>\n";
  end_page(out, model, frame);
  return out;
}

}  // namespace site
