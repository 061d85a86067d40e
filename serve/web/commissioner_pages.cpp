/*
 * Writes the league office's pages and carries out the forms posted from them. Handlers that show
 * a page read the store, and some also the league in use, and write the HTML in order. Handlers
 * that act check the form's fields first, then call the desk or the store, and end in a redirect
 * on success or a message on failure. Only invite() ends its success in a page, because the new
 * address has to be shown. The account comes from visit.session, so a session must be there before
 * the handlers that read it run.
 */
#include "serve/web/commissioner_pages.h"

#include <algorithm>
#include <cstdio>

#include "serve/web/deadline.h"
#include "serve/web/form_fields.h"
#include "serve/web/move_pages.h"
#include "serve/web/page.h"

namespace serve {

namespace {

// A number of a form: digits alone, at least 1; 0 otherwise.
int64_t form_number(const std::string& text) {
  // The length limit keeps std::stoll() from throwing: 18 digits reach at most 999999999999999999,
  // which fits in 64 bits. The empty text has to be refused here as well, since all_of() is true
  // for an empty range and stoll() would then throw.
  if (text.empty() || text.size() > 18) return 0;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  // A text of zeros such as "000" gives 0 here, the same answer as a malformed one, so callers
  // need to test for 0 alone. Leading zeros are accepted: "007" is 7.
  return std::stoll(text);
}

// Turns the desk's answer into a response. 303 means the decision was made and sends the browser
// back to the queue. With 422 the message is shown line by line in a preformatted block under a
// fixed heading; with another status the message is itself the error text. The status is passed on
// to the browser unchanged.
Response decision_page(const Visit& visit, const DeskAnswer& result) {
  if (result.status == 303) return see_other("/app/queue");
  Page page("The decision was not made", visit.session);
  page.message("error", result.status == 422 ? "The league refuses this move:" : result.message);
  if (result.status == 422)
    page.html("<pre class=\"line\"><code>").lines(result.message).html("</code></pre>\n");
  page.html("<p><a href=\"/app/queue\">The queue</a></p>\n");
  return page.finish(result.status);
}

}  // namespace

Response show_queue(App& app, const Visit& visit) {
  // Holding the pointer keeps this one reading alive until the page is finished, even if the
  // watcher puts another in use meanwhile. Every approval form of the page therefore carries the
  // same version.
  std::shared_ptr<const LoadedLeague> league = app.league().get();
  Page page("Queue", visit.session);
  page.html(deadline_paragraph(app, visit));
  Settings settings = app.store().settings();
  page.html("<p>").text(settings.auto_approve ? "Moves are approved as they come."
                                              : "Moves wait here for approval.");
  page.html("</p>\n");
  std::vector<Move> moves = app.store().moves_in_state(MoveState::kPending);
  // The list is ordered by id here and does not depend on the order in which the store returns the
  // moves.
  std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.id < b.id; });
  if (moves.empty()) {
    page.message("note", "No move is waiting.");
    return page.finish();
  }
  page.html("<ol class=\"queue\">\n");
  for (const Move& move : moves) {
    std::string number = std::to_string(move.id);
    page.html("<li>\n<p><a href=\"/app/moves/").text(number).html("\">Move ").text(number);
    page.html("</a>, ").text(move.team + ", " + local_time_text(move.submitted));
    // A held move counts for the week after its own: one with week 5 reads "held for week 6".
    if (app.desk().held(move)) page.text(", held for week " + std::to_string(move.week + 1));
    page.html("</p>\n<pre class=\"line\"><code>").text(move.line).html("</code></pre>\n");
    // The approval form carries the version of the league the commissioner is looking at, which
    // approve_move() requires and hands to the desk. The refusal form below passes none, and
    // refuse_move() reads none.
    page.form("/app/approve", league->version, "class=\"inline\"").hidden("move", number);
    page.html("<button type=\"submit\">Approve</button>\n</form>\n");
    page.form("/app/refuse", {}, "class=\"inline\"").hidden("move", number);
    page.html(
        "<label>Reason <input name=\"reason\" maxlength=\"200\"></label>\n"
        "<button type=\"submit\">Refuse</button>\n</form>\n</li>\n");
  }
  page.html("</ol>\n");
  return page.finish();
}

Response approve_move(App& app, const Visit& visit) {
  int64_t id = form_number(visit.fields.get("move"));
  // A malformed number ends here with 400. A well-formed number that belongs to no move is left
  // for the desk to answer.
  if (id == 0) return message_page(400, "Approve", "There is no such move.", visit.session);
  // The desk skips the check of an empty version (automatic approval has no page): a form
  // without one is from no page of this league.
  const std::string& version = visit.fields.get("version");
  // The answer is built in the desk's own type, so decision_page() shows it like one that came
  // from the desk, with status 409.
  if (version.empty()) return decision_page(visit, DeskAnswer{409, kLeagueChanged, id});
  return decision_page(
      visit, app.desk().approve(id, version, visit.session->account, visit.request.remote));
}

Response refuse_move(App& app, const Visit& visit) {
  int64_t id = form_number(visit.fields.get("move"));
  if (id == 0) return message_page(400, "Refuse", "There is no such move.", visit.session);
  // The input's maxlength counts characters and binds only the browser, while this limit counts
  // bytes. A reason of 200 three-byte characters is 600 bytes and is kept as 498, its first 166
  // characters.
  std::string reason = cut_text(visit.fields.get("reason"), 500);
  return decision_page(visit,
                       app.desk().refuse(id, reason, visit.session->account, visit.request.remote));
}

Response show_accounts(App& app, const Visit& visit) {
  std::shared_ptr<const LoadedLeague> league = app.league().get();
  Page page("Accounts", visit.session);
  page.html(
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Accounts\"><table>\n"
      "<thead><tr><th scope=\"col\">Name</th>"
      "<th scope=\"col\">Team</th><th scope=\"col\">Since</th><th scope=\"col\"></th></tr>"
      "</thead>\n<tbody>\n");
  for (const Account& account : app.store().accounts()) {
    page.html("<tr><th scope=\"row\">").text(account.name).html("</th><td>");
    page.text(account.commissioner ? "commissioner" : account.team).html("</td><td>");
    page.text(local_time_text(account.created)).html("</td><td>");
    // The last cell has three cases: a revoked account shows the word, the visitor's own account
    // stays blank, and the others get a button. revoke_account() tests the same cases again,
    // because a post need not come from a button on this page.
    if (account.revoked) {
      page.text("revoked");
    } else if (account.id != visit.session->account.id) {
      page.form("/app/revoke", {}, "class=\"inline\"")
          .hidden("account", std::to_string(account.id));
      page.html("<button type=\"submit\">Revoke</button>\n</form>");
    }
    page.html("</td></tr>\n");
  }
  page.html("</tbody>\n</table></div>\n<h2>Invite</h2>\n");
  page.html("<p>The invitation's address is shown once; it is valid for 7 days.</p>\n");
  page.form("/app/invite");
  page.html("<label>For <select name=\"team\">\n");
  for (const RotoTeam& team : league->season.league.teams) {
    // The keyword is the value sent back, and invite() looks it up in the league in use at that
    // time, so a team that has gone since the page was written is refused.
    page.html("<option value=\"").text(team.keyword).html("\">");
    page.text(team.keyword + " " + team.name).html("</option>\n");
  }
  page.html(
      "<option value=\"commissioner\">the commissioner</option>\n</select></label>\n"
      "<button type=\"submit\">Make the invitation</button>\n</form>\n");
  return page.finish();
}

Response revoke_account(App& app, const Visit& visit) {
  int64_t id = form_number(visit.fields.get("account"));
  // An id of 0 skips the store and gives the same answer as an id the store does not know.
  std::optional<Account> account = id ? app.store().account(id) : std::nullopt;
  if (!account) return message_page(400, "Revoke", "There is no such account.", visit.session);
  if (account->id == visit.session->account.id) {
    return message_page(400, "Revoke", "Your own account stays.", visit.session);
  }
  // This also catches a second post of the same form, for instance from a page loaded before the
  // account was revoked.
  if (account->revoked) {
    return message_page(409, "Revoke", "The account is revoked already.", visit.session);
  }
  if (!app.desk().revoke(*account, visit.session->account, visit.request.remote)) {
    return message_page(500, "Revoke", "The account could not be revoked: try again.",
                        visit.session);
  }
  // The event is written only once the desk has reported success, so a failed attempt leaves no
  // "revoke" entry from here.
  app.audit(visit, "revoke", account->name);
  return see_other("/app/accounts");
}

Response invite(App& app, const Visit& visit) {
  std::string team = visit.fields.get("team");
  std::shared_ptr<const LoadedLeague> league = app.league().get();
  // From here on an empty team stands for the commissioner. That is why an empty or absent field
  // has to be refused in the next branch: let through, it would make a commissioner's invitation.
  if (team == "commissioner") {
    team.clear();
  } else if (team.empty() || !team_named(league->season.league, team)) {
    return message_page(400, "Invite", "The league has no such team.", visit.session);
  }
  std::string token = app.store().create_invite(team, visit.now);
  // An empty token is the sign that nothing was stored, so it must be tested before the audit and
  // before an address is built from it.
  if (token.empty()) {
    return message_page(500, "Invite", "The invitation could not be stored: try again.",
                        visit.session);
  }
  app.audit(visit, "invite", team.empty() ? "commissioner" : team);
  // The address starts from the configured URL, not from the request. The audit entry above names
  // only the team, so the token appears on this page and not in that entry.
  std::string address = app.settings().url.url + "/app/signup?token=" + token;
  Page page("Invitation", visit.session);
  page.html("<p>").text(team.empty() ? "For a commissioner" : "For the owner of " + team);
  page.html(
      ": give this address to him alone. It is shown only now, works once and for 7 days.</p>\n");
  page.html("<pre class=\"line\"><code>").text(address).html("</code></pre>\n");
  return page.finish();
}

Response show_settings(App& app, const Visit& visit) {
  Settings settings = app.store().settings();
  Page page("Settings", visit.session);
  page.html(deadline_paragraph(app, visit));
  page.form("/app/settings");
  page.html("<label><input type=\"checkbox\" name=\"auto\" value=\"1\"");
  if (settings.auto_approve) page.html(" checked");
  page.html("> Approve moves as they come</label>\n<label>Weekly deadline <select name=\"day\">\n");
  // Any negative day selects "no deadline"; save_settings() stores -1 for it.
  page.html(settings.deadline_day < 0 ? "<option value=\"none\" selected>"
                                      : "<option value=\"none\">");
  page.html("no deadline</option>\n");
  for (int day = 0; day < 7; ++day) {
    page.html("<option value=\"").text(std::to_string(day)).html("\"");
    if (day == settings.deadline_day) page.html(" selected");
    page.html(">").text(weekday_name(day)).html("</option>\n");
  }
  char time[8];
  // Minutes since midnight become a clock time: 1170 / 60 is 19 and 1170 % 60 is 30, giving
  // "19:30". The % 100 holds the hours to two digits, so even with signs the text fits the 8 bytes
  // with its terminator.
  std::snprintf(time, sizeof time, "%02d:%02d", settings.deadline_minute / 60 % 100,
                settings.deadline_minute % 60);
  page.html(
      "</select></label>\n<label>at (server time) <input name=\"time\" type=\"time\" value=\"");
  page.text(time).html("\" required></label>\n<button type=\"submit\">Save</button>\n</form>\n");
  return page.finish();
}

Response save_settings(App& app, const Visit& visit) {
  Settings settings;
  const std::string& autoapprove = visit.fields.get("auto");
  // A browser sends nothing for an unchecked box, so an absent field turns automatic approval off.
  // "1" is the value show_settings() writes; "on" is what browsers send for a checkbox without a
  // value.
  settings.auto_approve = autoapprove == "1" || autoapprove == "on";
  const std::string& day = visit.fields.get("day");
  const std::string& time = visit.fields.get("time");
  // An absent day counts as "none", so a form without the field removes the deadline and is not
  // refused.
  if (day == "none" || day.empty()) {
    settings.deadline_day = -1;
  } else if (day.size() == 1 && day[0] >= '0' && day[0] <= '6') {
    settings.deadline_day = day[0] - '0';
  } else {
    return message_page(400, "Settings", "There is no such day.", visit.session);
  }
  auto digit = [&time](std::size_t at) { return time[at] >= '0' && time[at] <= '9'; };
  // The length is tested first, and || stops there, so digit() never reads beyond the five
  // characters.
  if (time.size() != 5 || time[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) {
    return message_page(400, "Settings", "The time is HH:MM, 00:00 to 23:59.", visit.session);
  }
  int hours = (time[0] - '0') * 10 + (time[1] - '0');
  int minutes = (time[3] - '0') * 10 + (time[4] - '0');
  // The pattern above still admits times such as "24:00" or "12:60"; the range is checked here.
  if (hours > 23 || minutes > 59) {
    return message_page(400, "Settings", "The time is HH:MM, 00:00 to 23:59.", visit.session);
  }
  // "19:30" is stored as 19 * 60 + 30 = 1170, the form show_settings() and the deadline functions
  // take apart again.
  settings.deadline_minute = hours * 60 + minutes;
  if (!app.store().set_settings(settings)) {
    return message_page(500, "Settings", "The settings could not be saved: try again.",
                        visit.session);
  }
  // The audit detail reads, for example, "automatic approval, deadline Sunday 19:30".
  std::string detail =
      std::string(settings.auto_approve ? "automatic approval" : "approval by hand") +
      ", deadline " +
      (settings.deadline_day < 0 ? std::string("none")
                                 : std::string(weekday_name(settings.deadline_day)) + " " + time);
  app.audit(visit, "settings", detail);
  // Moves already waiting are taken up at once, after the new settings are stored. This runs on
  // every save with automatic approval on, even if it was on before; the watcher makes the same
  // call only when the week rises.
  if (settings.auto_approve) app.desk().approve_waiting();
  return see_other("/app/settings");
}

Response show_audit(App& app, const Visit& visit) {
  const Account& account = visit.session->account;
  Page page(account.commissioner ? "Audit" : "Your events", visit.session);
  // A commissioner's request passes 0 in place of an account id; an owner's passes his own id,
  // which narrows the table to his events.
  std::vector<AuditEvent> events = app.store().audit_log(account.commissioner ? 0 : account.id);
  if (events.empty()) {
    page.message("note", "Nothing yet.");
    return page.finish();
  }
  page.html(
      "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Audit log\">"
      "<table class=\"audit\">\n<thead><tr><th scope=\"col\">Time</th>"
      "<th scope=\"col\">Who</th><th scope=\"col\">Event</th><th scope=\"col\">From</th>"
      "<th scope=\"col\">Detail</th><th scope=\"col\">File before</th>"
      "<th scope=\"col\">File after</th></tr></thead>\n<tbody>\n");
  for (const AuditEvent& event : events) {
    page.html("<tr><td>").text(local_time_text(event.time)).html("</td><td>");
    page.text(event.account_name).html("</td><td>").text(event.event).html("</td><td>");
    page.text(event.remote).html("</td><td><code>").text(event.line).html("</code></td><td>");
    page.html("<code class=\"sha\">").text(event.file_before).html("</code></td><td>");
    page.html("<code class=\"sha\">").text(event.file_after).html("</code></td></tr>\n");
  }
  page.html("</tbody>\n</table></div>\n");
  return page.finish();
}

}  // namespace serve
