/*
 * Serves the pages on which owners see their roster, ask for moves and read what came of them.
 * show_home links each player to show_move, which only builds and shows the line; its form carries
 * the kind, the player, the slot and the version of the league reading to submit_move, which hands
 * them to the desk. A move that is taken redirects to show_receipt, and show_moves lists the moves
 * the account may see. A page works from one shared league reading, which has to outlive the
 * PlayerRef pointers taken from it. Literal markup is written with html, and data goes through
 * calls such as text and append_text.
 */
#include "serve/web/move_pages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "playerdb/positions.h"
#include "serve/web/commissioner_pages.h"
#include "serve/web/deadline.h"
#include "serve/web/page.h"

namespace serve {

namespace {

// The slots a player of his kind is offered: the pitchers' slots (a name beginning with a capital
// P) for a pitcher, the others for a batter; every slot when the league has none of his kind.
std::vector<int16_t> slots_for(const SlotTable& slots, bool batter) {
  std::vector<int16_t> offered;
  for (int16_t s = 0; s < slots.count(); ++s) {
    // Kept when the two flags differ: for a batter (true) a slot that is not a pitcher's (false),
    // for a pitcher (false) one that is (true).
    if (slots.is_pitcher_slot(s) != batter) offered.push_back(s);
  }
  if (offered.empty()) {
    for (int16_t s = 0; s < slots.count(); ++s) offered.push_back(s);
  }
  return offered;
}

// The most players a search lists.
constexpr std::size_t kSearchLimit = 50;

// Text for people; addresses and stored moves use move_kind_name. The switch has no default, so a
// compiler can warn when a new kind is not given a label.
const char* kind_label(MoveKind kind) {
  switch (kind) {
    case MoveKind::kClaim:
      return "Claim";
    case MoveKind::kRelease:
      return "Release";
    case MoveKind::kReleaseToWaivers:
      return "Release to waivers";
    case MoveKind::kReserve:
      return "Reserve";
    case MoveKind::kActivate:
      return "Activate";
    case MoveKind::kMove:
      return "Move";
  }
  return "";
}

bool needs_slot(MoveKind kind) {
  return kind == MoveKind::kClaim || kind == MoveKind::kMove;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which bytes above 127 are where char is signed,
  // hence the cast. Letters of several bytes are not folded as letters.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Cuts both names to `limit` bytes, then compares without regard to case. With a limit of 3,
// "Christopher" and "Chris" agree as "chr", but "Al" and "Albert" do not: "al" against "alb".
bool same_part(std::string_view a, std::string_view b, std::size_t limit) {
  a = a.substr(0, std::min(a.size(), limit));
  b = b.substr(0, std::min(b.size(), limit));
  return lower(a) == lower(b);
}

// The player of a roster entry: his key's names (cut as keys cut them) with the entry's kind
// (by its slot, as the reports tell pitchers from batters); either kind when only one matches.
const PlayerRef* player_of(const LoadedLeague& league, const RosterEntry& entry) {
  bool pitcher = league.season.league.slots.is_pitcher_slot(entry.slot);
  const PlayerRef* any = nullptr;
  for (const PlayerRef& player : league.players) {
    if (!same_part(player.last, entry.key.last, 15) ||
        !same_part(player.first, entry.key.first, 3)) {
      continue;
    }
    if (player.batter != pitcher) return &player;
    // The first namesake of the other kind is remembered but not returned yet, since one of the
    // right kind may come later in the list.
    if (!any) any = &player;
  }
  return any;
}

std::string move_address(MoveKind kind, const std::string& player, const std::string& slot) {
  std::string address =
      std::string("/app/move?kind=") + move_kind_name(kind) + "&player=" + url_encoded(player);
  if (!slot.empty()) address += "&slot=" + url_encoded(slot);
  return address;
}

void append_link(Page& page, const std::string& address, std::string_view label,
                 std::string_view spoken = {}) {
  // element receives its attributes as ready markup, so the values go through append_text here.
  // `spoken` replaces the label for screen readers, as a column of links all reading "Release"
  // does not say whose.
  std::string attributes = "href=\"";
  append_text(attributes, address);
  attributes += "\"";
  if (!spoken.empty()) {
    attributes += " aria-label=\"";
    append_text(attributes, spoken);
    attributes += "\"";
  }
  page.element("a", label, attributes);
  page.html("\n");
}

std::string slot_name(const LoadedLeague& league, int index) {
  const SlotDef* def = league.season.league.slots.def(index);
  return def ? def->name : "??";
}

std::string positions_text(uint16_t bits) {
  std::string out;
  for (const PositionDef& position : position_table) {
    if (bits & position.bit) {
      if (!out.empty()) out += " ";
      out += position.code;
    }
  }
  return out;
}

// The roster's first cell: the player's name (a link to his page), his positions and his club.
void player_cell(Page& page, const RosterEntry& entry, const PlayerRef* player) {
  page.html("<th scope=\"row\">");
  // && binds tighter than ?:, so a null player is never read. The entry's own name wins; the
  // database's fills in when it is empty.
  const std::string& name = entry.full_name.empty() && player ? player->full_name : entry.full_name;
  if (player) {
    // What follows # stays in the browser and is not sent to the server, so the key is for the
    // page itself to read.
    std::string attributes = "href=\"/player.html#p=";
    append_text(attributes, url_encoded(player->page_key));
    attributes += "\"";
    page.element("a", name, attributes);
    std::string about = player->positions;
    // The dot goes in only when there are positions before it. The space after \xB7 also ends the
    // escape: a hex digit straight after it would be read as part of it.
    if (!player->club.empty()) about += (about.empty() ? "" : " \xC2\xB7 ") + player->club;
    if (!about.empty()) page.html(" ").element("span", about, "class=\"about\"");
  } else {
    page.text(name);
  }
  page.html("</th>");
}

// The state of an entry: active or reserved, the week a claim counts from, the player's status.
std::string state_text(const LoadedLeague& league, const RosterEntry& entry,
                       const PlayerRef* player) {
  std::string out = entry.state == kActive ? "active" : "reserved";
  // With the current week at 7, a start of 8 reads "active from week 8" and a start of 7 only
  // "active".
  if (entry.state == kActive && entry.start > league.season.calendar.current_interval) {
    out += " from week " + std::to_string(entry.start);
  }
  if (player && player->node) {
    const PlayerStatus& status = player->node->player_status;
    // strnlen stops at the field's size, so a word that fills it with no terminator is not read
    // past its end; blank padding is then cut off, and an all-blank word adds nothing.
    std::string word(status.status_word, strnlen(status.status_word, sizeof status.status_word));
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (!word.empty()) out += ", " + word;
  }
  return out;
}

// One line of move links kept apart by middle dots, each spoken with the player's name.
void move_links(Page& page, const std::string& key, const std::string& name,
                std::initializer_list<std::pair<MoveKind, const char*>> moves) {
  page.html("<span class=\"kinds\">");
  bool first = true;
  for (const auto& [kind, label] : moves) {
    if (!first) page.html("<span class=\"dot\" aria-hidden=\"true\">\xC2\xB7</span>\n");
    first = false;
    append_link(page, move_address(kind, key, ""), label,
                std::string(kind_label(kind)) + ": " + name);
  }
  page.html("</span>");
}

// Opens the table and its body; entry_table closes both and must write its cells in the order of
// these four columns, with data-label texts that match the heads.
void roster_head(Page& page, std::string_view caption) {
  page.html("<table class=\"roster\">\n<caption>").text(caption);
  page.html(
      "</caption>\n<thead><tr><th scope=\"col\">Player</th><th scope=\"col\">Slot</th>"
      "<th scope=\"col\">State</th><th scope=\"col\">Moves</th></tr></thead>\n<tbody>\n");
}

// A table of the team's entries in `state`: the player, his slot, his state and the links
// `moves(entry, player, name)` writes for him, or a note when he is not in the player database.
template <typename Moves>
void entry_table(Page& page, const LoadedLeague& league, const RotoTeam& team,
                 std::string_view caption, int16_t state, Moves moves) {
  roster_head(page, caption);
  for (const RosterEntry& entry : team.roster) {
    if (entry.state != state) continue;
    const PlayerRef* player = player_of(league, entry);
    page.html("<tr>");
    player_cell(page, entry, player);
    page.html("<td data-label=\"Slot\">").text(slot_name(league, entry.slot));
    page.html("</td><td data-label=\"State\">").text(state_text(league, entry, player));
    page.html("</td><td class=\"moves\">");
    // Links are made from the player's page key, so an entry without a player can have none.
    if (player) {
      moves(entry, *player, entry.full_name.empty() ? player->full_name : entry.full_name);
    } else {
      page.text("not in the player database");
    }
    page.html("</td></tr>\n");
  }
  page.html("</tbody>\n</table>\n");
}

// The active players, each with his moves: a release, a release to waivers and a reserve on one
// line, and a move to each other slot of the league on a second.
void roster_table(Page& page, const LoadedLeague& league, const RotoTeam& team) {
  const SlotTable& slots = league.season.league.slots;
  entry_table(page, league, team, "Active", kActive,
              [&](const RosterEntry& entry, const PlayerRef& player, const std::string& name) {
                const std::string& key = player.page_key;
                move_links(page, key, name,
                           {{MoveKind::kRelease, "Release"},
                            {MoveKind::kReleaseToWaivers, "To waivers"},
                            {MoveKind::kReserve, "Reserve"}});
                std::vector<int16_t> others = slots_for(slots, player.batter);
                // A player standing in a slot of the other kind has nothing to erase and is
                // offered all the slots of his own.
                std::erase(others, entry.slot);
                if (others.empty()) return;  // his slot is the only one of his kind
                page.html("\n<span class=\"slots\">Move to:\n");
                for (int16_t s : others) {
                  // s comes from slots_for and so is below count(), which is why def is not tested
                  // for null here as it is in slot_name.
                  const std::string& slot = slots.def(s)->name;
                  append_link(page, move_address(MoveKind::kMove, key, slot), slot,
                              "Move " + name + " to " + slot);
                }
                page.html("</span>");
              });
}

// The reserved players, each with his activation and his release; none: no table.
void reserve_table(Page& page, const LoadedLeague& league, const RotoTeam& team) {
  // entry_table writes its head even when no entry matches, so the empty case is caught first.
  bool any = std::any_of(team.roster.begin(), team.roster.end(),
                         [](const RosterEntry& entry) { return entry.state == kReserved; });
  if (!any) return;
  entry_table(page, league, team, "Reserved", kReserved,
              [&](const RosterEntry&, const PlayerRef& player, const std::string& name) {
                move_links(page, player.page_key, name,
                           {{MoveKind::kActivate, "Activate"}, {MoveKind::kRelease, "Release"}});
              });
}

void slot_list(Page& page, const LoadedLeague& league) {
  const SlotTable& slots = league.season.league.slots;
  page.html("<h2>Slots</h2>\n<dl class=\"slots\">\n");
  for (int16_t s = 0; s < slots.count(); ++s) {
    page.element("dt", slots.def(s)->name);
    page.element("dd", positions_text(slots.def(s)->positions));
  }
  page.html("</dl>\n");
}

void search_section(Page& page, const LoadedLeague& league, const std::string& query) {
  page.html(
      "<h2>Claim a player</h2>\n<form method=\"get\" action=\"/app/\" role=\"search\">\n"
      "<label>Name or page key <input name=\"q\" maxlength=\"60\" value=\"");
  page.text(query);
  page.html("\"></label>\n<button type=\"submit\">Find</button>\n</form>\n");
  // An empty text is found in every name, so without this the section would list the first 50
  // players unasked.
  if (query.empty()) return;
  std::string wanted = lower(query);
  std::vector<const PlayerRef*> found;
  if (const PlayerRef* exact = league.player(query)) found.push_back(exact);
  for (const PlayerRef& player : league.players) {
    if (found.size() == kSearchLimit) break;
    // The exact match already listed is recognised by its address, so it does not appear twice
    // when its name matches too. When the first entry came from this loop, it is an earlier player
    // and the test is never true.
    if (!found.empty() && found.front() == &player) continue;
    if (lower(player.full_name).find(wanted) != std::string::npos ||
        lower(player.last).find(wanted) != std::string::npos) {
      found.push_back(&player);
    }
  }
  if (found.empty()) {
    page.message("note", "No player matches.");
    return;
  }
  page.html("<ul class=\"found\">\n");
  for (const PlayerRef* player : found) {
    page.html("<li>");
    page.text(player->full_name + " (" + player->club + ", " + player->positions + ") ");
    // The note leaves the Claim link in place; whether the claim can go through is settled when it
    // is submitted.
    if (player->node && player->node->player_status.availability != kFreeAgent) {
      page.text("not a free agent ");
    }
    append_link(page, move_address(MoveKind::kClaim, player->page_key, ""), "Claim");
    page.html("</li>\n");
  }
  page.html("</ul>\n");
  if (found.size() == kSearchLimit) page.message("note", "Only the first 50 are listed.");
}

void append_line_code(Page& page, const std::string& line) {
  page.html("<pre class=\"line\"><code>").text(line).html("</code></pre>\n");
}

std::vector<Move> visible_moves(App& app, const Account& account) {
  std::vector<Move> moves;
  if (account.commissioner) {
    // moves_in_state gives one state at a time, so a state left out of this list would be missing
    // from the commissioner's list. The sort below mixes the four results into one, highest number
    // first.
    for (MoveState state :
         {MoveState::kPending, MoveState::kApproving, MoveState::kApproved, MoveState::kRefused}) {
      std::vector<Move> some = app.store().moves_in_state(state);
      moves.insert(moves.end(), some.begin(), some.end());
    }
  } else {
    moves = app.store().moves_of_team(account.team);
  }
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.id > b.id; });
  return moves;
}

}  // namespace

std::string deadline_paragraph(App& app, const Visit& visit) {
  std::string out = "<p class=\"deadline\">";
  append_text(out, deadline_text(app.store().settings(), app.league().week_seen(), visit.now,
                                 app.league().week()));
  out += "</p>\n";
  return out;
}

Response show_home(App& app, const Visit& visit) {
  const Account& account = visit.session->account;
  if (account.team.empty()) return show_queue(app, visit);
  std::shared_ptr<const LoadedLeague> league = app.league().get();
  const RotoTeam* team = team_named(league->season.league, account.team);
  if (!team) {
    return message_page(404, "Your team", "The league has no team " + account.team + ".",
                        visit.session);
  }
  Page page(team->name.empty() ? team->keyword : team->name, visit.session);
  page.html(deadline_paragraph(app, visit));
  page.html("<p>Week ").text(std::to_string(league->season.calendar.current_interval));
  page.html(". Owner: ").text(team->owner).html("</p>\n<h2>Roster</h2>\n");
  roster_table(page, *league, *team);
  reserve_table(page, *league, *team);
  search_section(page, *league, visit.fields.get("q"));
  slot_list(page, *league);
  return page.finish();
}

// Nothing is stored here: the line is built, but the engine's check waits for submit. A claim or a
// move to a slot that names no slot gets a form with a choice for each slot that makes a line;
// other requests get their one line and a button to confirm it.
Response show_move(App& app, const Visit& visit) {
  MoveKind kind;
  if (!parse_move_kind(visit.fields.get("kind"), &kind)) {
    return message_page(400, "A move", "There is no such kind of move.", visit.session);
  }
  std::shared_ptr<const LoadedLeague> league = app.league().get();
  const std::string& key = visit.fields.get("player");
  const PlayerRef* player = league->player(key);
  if (!player) return message_page(404, "A move", "There is no such player.", visit.session);
  MoveRequest request;
  request.kind = kind;
  request.team = visit.session->account.team;
  request.player = key;
  request.slot = visit.fields.get("slot");

  Page page(std::string(kind_label(kind)) + ": " + player->full_name, visit.session);
  page.html(deadline_paragraph(app, visit));
  if (needs_slot(kind) && request.slot.empty()) {
    // The version ties the confirmation to the reading these lines were built from: if another is
    // in use by then, submit answers 409 and does not put in a line the owner was not shown.
    page.form("/app/move", league->version);
    page.hidden("kind", move_kind_name(kind)).hidden("player", key);
    page.html("<fieldset>\n<legend>The slot, and the line each makes</legend>\n");
    const SlotTable& slots = league->season.league.slots;
    bool any = false;
    for (int16_t s : slots_for(slots, player->batter)) {
      // The request is reused with one slot after another; a slot that makes no line is left out.
      request.slot = slots.def(s)->name;
      BuiltLine built = build_move_line(*league, request);
      if (!built.ok) continue;
      page.html("<label class=\"choice\"><input type=\"radio\" name=\"slot\" required value=\"");
      page.text(request.slot).html("\"> ");
      page.html("<code>").text(built.line).html("</code></label>\n");
      any = true;
    }
    page.html("</fieldset>\n");
    if (!any) {
      return message_page(422, "A move", "No slot of the league makes a line for this move.",
                          visit.session);
    }
    page.html("<button type=\"submit\">Confirm</button>\n</form>\n");
    return page.finish();
  }
  BuiltLine built = build_move_line(*league, request);
  if (!built.ok) {
    page.message("error", built.error);
    return page.finish(422);
  }
  page.html("<p>This line goes to the league's data file once the commissioner approves it:</p>\n");
  append_line_code(page, built.line);
  page.form("/app/move", league->version);
  page.hidden("kind", move_kind_name(kind)).hidden("player", key).hidden("slot", request.slot);
  page.html("<button type=\"submit\">Confirm</button>\n</form>\n");
  return page.finish();
}

Response submit_move(App& app, const Visit& visit) {
  MoveKind kind;
  if (!parse_move_kind(visit.fields.get("kind"), &kind)) {
    return message_page(400, "A move", "There is no such kind of move.", visit.session);
  }
  // The team is the session's alone: a team field in the form is never read.
  DeskAnswer result = app.desk().submit(visit.session->account, kind, visit.fields.get("player"),
                                        visit.fields.get("slot"), visit.fields.get("version"),
                                        visit.request.remote);
  // 303 makes the browser fetch the receipt with GET, so reloading that page does not submit the
  // move again.
  if (result.status == 303) return see_other("/app/moves/" + std::to_string(result.move));
  Page page("The move was not taken", visit.session);
  // The engine's refusal is its own lines, shown as they are; every other is one sentence.
  const bool by_engine = result.status == 422 && !result.queue_limit;
  // A line that could not be built also comes back as 422 and is shown the same way, though
  // nothing was stored for it.
  page.message("error", by_engine ? "The league refuses this move:" : result.message);
  if (by_engine)
    page.html("<pre class=\"line\"><code>").lines(result.message).html("</code></pre>\n");
  if (result.move != 0) {
    append_link(page, "/app/moves/" + std::to_string(result.move), "Its receipt");
  }
  // The submitted fields go back into the address, and show_move then builds the line from the
  // present reading, with its version.
  if (result.status == 409) {
    append_link(page, move_address(kind, visit.fields.get("player"), visit.fields.get("slot")),
                "The move's form as the league is now");
  }
  return page.finish(result.status);
}

Response show_moves(App& app, const Visit& visit) {
  const Account& account = visit.session->account;
  Page page(account.commissioner ? "Every move" : "Your moves", visit.session);
  page.html(deadline_paragraph(app, visit));
  std::vector<Move> moves = visible_moves(app, account);
  if (moves.empty()) {
    page.message("note", "No moves yet.");
    return page.finish();
  }
  page.html(
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Moves\"><table>\n"
      "<thead><tr><th scope=\"col\">Number</th>"
      "<th scope=\"col\">Submitted</th><th scope=\"col\">Team</th><th scope=\"col\">Line</th>"
      "<th scope=\"col\">State</th></tr></thead>\n<tbody>\n");
  for (const Move& move : moves) {
    std::string number = std::to_string(move.id);
    page.html("<tr><td>");
    append_link(page, "/app/moves/" + number, number);
    page.html("</td><td>").text(local_time_text(move.submitted)).html("</td><td>");
    page.text(move.team).html("</td><td><code>").text(move.line).html("</code></td><td>");
    page.text(move_state_name(move.state)).html("</td></tr>\n");
  }
  page.html("</tbody>\n</table></div>\n");
  return page.finish();
}

Response show_receipt(App& app, const Visit& visit) {
  // The path must begin with this prefix; substr throws on one shorter than it.
  std::string number = visit.request.path.substr(std::strlen("/app/moves/"));
  // Eighteen digits at most: the largest, 999999999999999999, fits in a long long, so stoll cannot
  // throw; nineteen nines would not fit. The digit test also turns away signs and blanks, which
  // stoll would accept.
  if (number.empty() || number.size() > 18 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return message_page(404, "A move", "There is no such move.", visit.session);
  }
  std::optional<Move> move = app.store().move(std::stoll(number));
  if (!move) return message_page(404, "A move", "There is no such move.", visit.session);
  const Account& account = visit.session->account;
  // The same rule as in visible_moves: a commissioner may read any move, others those of their own
  // team.
  if (!account.commissioner && move->team != account.team) {
    return message_page(403, "A move", "This move is another team's.", visit.session);
  }
  // The mark outlives the decision, so a refused or approved move could still test as held; the
  // state is looked at first.
  bool held = move->state == MoveState::kPending && app.desk().held(*move);
  Page page("Move " + number, visit.session);
  page.html("<dl class=\"receipt\">\n");
  page.element("dt", "Number").element("dd", number);
  page.element("dt", "Submitted")
      .element("dd", local_time_text(move->submitted) + " (server time), in week " +
                         std::to_string(move->week));
  page.element("dt", "Team").element("dd", move->team);
  page.html("<dt>Line</dt><dd><code>").text(move->line).html("</code></dd>\n");
  std::string state = move_state_name(move->state);
  if (held) state += ", held for week " + std::to_string(move->week + 1);
  page.element("dt", "State").element("dd", state);
  if (move->state == MoveState::kRefused) {
    page.html("<dt>Reason</dt><dd><pre class=\"reason\">")
        .lines(move->reason)
        .html("</pre></dd>\n");
  }
  if (move->decided != 0) {
    page.element("dt", "Decided").element("dd", local_time_text(move->decided) + " (server time)");
  }
  if (move->state == MoveState::kApproved) {
    page.element("dt", "Counts from").element("dd", "week " + std::to_string(move->counts_from));
  } else if (move->state == MoveState::kPending) {
    // For a move of week 7: not held, it counts from week 8 once approved in week 7; held, it is
    // approved in week 8 at the earliest and counts from week 9.
    page.element("dt", "Counts from")
        .element("dd", "week " + std::to_string(move->week + (held ? 2 : 1)) +
                           ", once approved in week " +
                           std::to_string(move->week + (held ? 1 : 0)));
  }
  page.html("</dl>\n");
  return page.finish();
}

}  // namespace serve
