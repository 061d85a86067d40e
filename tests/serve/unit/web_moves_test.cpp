// The moves through the application: an owner's submission for his own team alone, the engine's
// refusals, the commissioner's approval that appends the line, refusals, receipts, recovery.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "serve/league/data_file_writer.h"
#include "serve/league/move_line.h"
#include "serve/state/secrets.h"
#include "serve/web/league_watcher.h"
#include "tests/serve/unit/web_fixture.h"

namespace {

using serve::Move;
using serve::MoveState;
using serve::Response;
using web_fixture::form;
using web_fixture::header_of;
using web_fixture::Visitor;

class WebMoves : public web_fixture::WebTest {
 protected:
  Response submit(const Visitor& owner, const std::string& kind, const std::string& player,
                  const std::string& slot, const std::string& extra_team = "") {
    std::string body = form({{"csrf", owner.csrf},
                             {"version", league()->version},
                             {"kind", kind},
                             {"player", player},
                             {"slot", slot}});
    if (!extra_team.empty()) body += "&team=" + extra_team;
    return handle(post("/app/move", body, owner.token));
  }

  Response approve(const Visitor& commissioner, int64_t move, const std::string& version) {
    return handle(post(
        "/app/approve",
        form({{"csrf", commissioner.csrf}, {"version", version}, {"move", std::to_string(move)}}),
        commissioner.token));
  }

  // The page keys of `count` batters who are free agents.
  std::vector<std::string> free_agents(std::size_t count) {
    std::vector<std::string> keys;
    for (const serve::PlayerRef& player : league()->players) {
      if (keys.size() == count) break;
      if (player.batter && player.node && player.node->player_status.availability == kFreeAgent) {
        keys.push_back(player.page_key);
      }
    }
    EXPECT_EQ(keys.size(), count);
    return keys;
  }

  // The last name a player's lines name him by.
  std::string last_name(const std::string& key) { return league()->player(key)->last; }
};

TEST_F(WebMoves, AClaimOfARosteredPlayerIsRefusedWithTheEnginesMessage) {
  Visitor owner = account("COM", "comets");
  std::string taken = rostered("OWL");
  std::string before = data_file();
  Response response = submit(owner, "claim", taken, "UT");
  EXPECT_EQ(response.status, 422);
  // The engine's error line: the message (ending in a blank), a blank, the word it names.
  EXPECT_NE(response.body.find("Claim - Player not free agent:  " + last_name(taken)),
            std::string::npos)
      << response.body;
  EXPECT_EQ(data_file(), before);
  // The refusal has its receipt.
  std::vector<Move> moves = store_->moves_of_team("COM");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].state, MoveState::kRefused);
  EXPECT_NE(moves[0].reason.find("Claim - Player not free agent: "), std::string::npos);
}

TEST_F(WebMoves, AnApprovedClaimIsTheDataFilesLastLine) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  std::string player = free_agent();
  std::string before = data_file();

  // The form shows the line the move makes.
  serve::MoveRequest request;
  request.kind = serve::MoveKind::kClaim;
  request.team = "COM";
  request.player = player;
  request.slot = "UT";
  serve::BuiltLine built = serve::build_move_line(*league(), request);
  ASSERT_TRUE(built.ok) << built.error;
  EXPECT_EQ(built.line.rfind("claim COM ", 0), 0u) << built.line;
  Response shown = handle(
      get("/app/move?kind=claim&player=" + serve::url_encoded(player) + "&slot=UT", owner.token));
  EXPECT_EQ(shown.status, 200);
  EXPECT_NE(shown.body.find(last_name(player)), std::string::npos);
  EXPECT_NE(shown.body.find("name=\"csrf\""), std::string::npos);
  EXPECT_NE(shown.body.find("name=\"version\""), std::string::npos);

  std::string version_shown = league()->version;
  Response submitted = submit(owner, "claim", player, "UT");
  ASSERT_EQ(submitted.status, 303) << submitted.body;
  int64_t id = receipt_number(submitted);
  ASSERT_GT(id, 0);
  EXPECT_EQ(store_->move(id)->state, MoveState::kPending);
  EXPECT_EQ(data_file(), before);  // nothing reaches the file before approval

  Response approved = approve(commissioner, id, league()->version);
  EXPECT_EQ(approved.status, 303) << approved.body;
  EXPECT_EQ(header_of(approved, "Location"), "/app/queue");
  std::string after = data_file();
  ASSERT_EQ(after.back(), '\n');
  EXPECT_EQ(after, before + (before.back() == '\n' ? "" : "\n") + built.line + "\n");
  std::optional<Move> move = store_->move(id);
  EXPECT_EQ(move->state, MoveState::kApproved);
  EXPECT_EQ(move->line, built.line);

  // The approval is audited with the file's digest before and after.
  bool audited = false;
  for (const serve::AuditEvent& event : store_->audit_log(0)) {
    if (event.event != "approve") continue;
    audited = true;
    EXPECT_EQ(event.line, built.line);
    EXPECT_EQ(event.file_before, serve::sha256_hex(before));
    EXPECT_EQ(event.file_after, serve::sha256_hex(after));
  }
  EXPECT_TRUE(audited);
  Response receipt = handle(get("/app/moves/" + std::to_string(id), owner.token));
  EXPECT_EQ(receipt.status, 200);
  EXPECT_NE(receipt.body.find("approved"), std::string::npos);
  // The league in use is read again with the line.
  EXPECT_NE(league()->version, version_shown);
}

TEST_F(WebMoves, OfTwoClaimsOfOnePlayerTheSecondApprovedIsRefusedByTheEngine) {
  Visitor comets = account("COM", "comets");
  Visitor owls = account("OWL", "owls");
  Visitor commissioner = account("", "commish");
  std::string player = free_agent();
  int64_t first = receipt_number(submit(comets, "claim", player, "UT"));
  int64_t second = receipt_number(submit(owls, "claim", player, "UT"));
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(approve(commissioner, first, league()->version).status, 303);
  std::string after_first = data_file();
  Response refused = approve(commissioner, second, league()->version);
  EXPECT_EQ(refused.status, 422);
  EXPECT_NE(refused.body.find("Claim - Player not free agent:  " + last_name(player)),
            std::string::npos);
  EXPECT_EQ(store_->move(second)->state, MoveState::kRefused);
  EXPECT_EQ(data_file(), after_first);
}

// With automatic approval a move to the slot the player holds went straight into the file, as
// often as the owner sent it, changing nothing.
TEST_F(WebMoves, AMoveToTheSlotThePlayerHoldsIsRefusedAndNothingReachesTheFile) {
  Visitor owner = account("COM", "comets");
  serve::Settings settings;
  settings.auto_approve = true;
  store_->set_settings(settings);
  const std::string player = rostered("COM");
  std::shared_ptr<const serve::LoadedLeague> now = league();
  std::string slot;
  for (const RosterEntry& entry : find_team(now->season.league, "COM")->roster) {
    if (entry.state == kActive && same(now->player(player)->last.substr(0, 15), entry.key.last)) {
      slot = now->season.league.slots.def(entry.slot)->name;
    }
  }
  ASSERT_FALSE(slot.empty());
  const std::string before = data_file();
  const std::string version = league()->version;
  for (int i = 0; i < 3; ++i) {
    Response response = submit(owner, "move", player, slot);
    EXPECT_EQ(response.status, 422) << response.body;
    EXPECT_NE(response.body.find("The player is in that slot already"), std::string::npos)
        << response.body;
  }
  EXPECT_EQ(data_file(), before);
  EXPECT_EQ(league()->version, version);
  for (const Move& move : store_->moves_of_team("COM")) {
    EXPECT_EQ(move.state, MoveState::kRefused);
  }
}

TEST_F(WebMoves, AnApprovalFromAnOldPageIsRefused) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  std::string shown_version = league()->version;
  // Someone edits the data file while the queue is on the commissioner's screen.
  {
    std::ofstream out(files_.paths.back(), std::ios::app);
    out << "; a note of the commissioner's\n";
  }
  std::string edited = data_file();
  Response response = approve(commissioner, id, shown_version);
  EXPECT_EQ(response.status, 409);
  EXPECT_NE(response.body.find("the league changed since this page was shown"), std::string::npos);
  EXPECT_EQ(store_->move(id)->state, MoveState::kPending);
  EXPECT_EQ(data_file(), edited);
  // The change from outside is audited with the file's digests.
  bool seen = false;
  for (const serve::AuditEvent& event : store_->audit_log(0)) {
    if (event.event == "file-changed") {
      seen = true;
      EXPECT_EQ(event.file_after, serve::sha256_hex(edited));
    }
  }
  EXPECT_TRUE(seen);
  // From the page as it is now, the approval goes through.
  EXPECT_EQ(approve(commissioner, id, league()->version).status, 303);
}

TEST_F(WebMoves, TheTeamIsTheSessionsAlone) {
  Visitor owner = account("COM", "comets");
  std::string before = data_file();
  // A claim sent with another team's keyword is the owner's own team's.
  int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT", "OWL"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(store_->move(id)->team, "COM");
  EXPECT_EQ(store_->move(id)->line.rfind("claim COM ", 0), 0u);
  EXPECT_TRUE(store_->moves_of_team("OWL").empty());
  // Releasing another team's player names his own team, which the engine refuses.
  Response release = submit(owner, "release", rostered("OWL"), "", "OWL");
  EXPECT_EQ(release.status, 422);
  EXPECT_TRUE(store_->moves_of_team("OWL").empty());
  EXPECT_EQ(data_file(), before);
  // The commissioner has no team to submit for.
  Visitor commissioner = account("", "commish");
  EXPECT_EQ(submit(commissioner, "claim", free_agent(), "UT", "COM").status, 403);
}

TEST_F(WebMoves, AReceiptIsItsTeamsAndTheCommissioners) {
  Visitor comets = account("COM", "comets");
  Visitor owls = account("OWL", "owls");
  Visitor commissioner = account("", "commish");
  int64_t id = receipt_number(submit(comets, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  std::string address = "/app/moves/" + std::to_string(id);
  Response own = handle(get(address, comets.token));
  EXPECT_EQ(own.status, 200);
  EXPECT_NE(own.body.find("pending"), std::string::npos);
  EXPECT_EQ(handle(get(address, owls.token)).status, 403);
  EXPECT_EQ(handle(get(address, commissioner.token)).status, 200);
  EXPECT_EQ(handle(get("/app/moves/99999", comets.token)).status, 404);
  EXPECT_EQ(handle(get("/app/moves/1x", comets.token)).status, 404);
  // The list of moves is the team's own.
  Response list = handle(get("/app/moves", owls.token));
  EXPECT_EQ(list.body.find(address), std::string::npos);
}

TEST_F(WebMoves, ARefusalsReasonIsShownEscaped) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  std::string before = data_file();
  int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  const std::string reason = "<script>alert(1)</script>";
  Response refused = handle(
      post("/app/refuse",
           form({{"csrf", commissioner.csrf}, {"move", std::to_string(id)}, {"reason", reason}}),
           commissioner.token));
  EXPECT_EQ(refused.status, 303);
  EXPECT_EQ(store_->move(id)->state, MoveState::kRefused);
  EXPECT_EQ(store_->move(id)->reason, reason);
  EXPECT_EQ(data_file(), before);
  for (const Visitor* visitor : {&owner, &commissioner}) {
    Response receipt = handle(get("/app/moves/" + std::to_string(id), visitor->token));
    EXPECT_EQ(receipt.status, 200);
    EXPECT_NE(receipt.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(receipt.body.find("<script"), std::string::npos);
  }
  // A refused move cannot be approved afterwards.
  EXPECT_EQ(approve(commissioner, id, league()->version).status, 409);
  EXPECT_EQ(data_file(), before);
}

TEST_F(WebMoves, AMoveAfterTheDeadlineWaitsForTheNextWeek) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  serve::Settings settings;
  settings.deadline_day = 0;
  settings.deadline_minute = 0;
  store_->set_settings(settings);
  now_ += 8 * 86400;  // a week and more after the server first saw this week
  std::string before = data_file();
  Response form_page = handle(get("/app/", owner.token));
  EXPECT_NE(form_page.body.find("Closed: moves now wait for week " +
                                std::to_string(league()->season.calendar.current_interval + 1)),
            std::string::npos);
  int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  Response held = approve(commissioner, id, league()->version);
  EXPECT_EQ(held.status, 409);
  EXPECT_EQ(store_->move(id)->state, MoveState::kPending);
  EXPECT_EQ(data_file(), before);
}

// A revoked owner's pending moves once stayed in the queue, and the commissioner's approval or
// automatic approval appended them.
TEST_F(WebMoves, RevokingAnOwnerRefusesHisPendingMoves) {
  Visitor owner = account("COM", "comets");
  Visitor owls = account("OWL", "owls");
  Visitor commissioner = account("", "commish");
  const serve::Account comets = store_->session(owner.token, now_)->account;
  int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT"));
  int64_t kept = receipt_number(submit(owls, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  ASSERT_GT(kept, 0);
  std::string before = data_file();

  Response revoked = handle(post(
      "/app/revoke", form({{"csrf", commissioner.csrf}, {"account", std::to_string(comets.id)}}),
      commissioner.token));
  ASSERT_EQ(revoked.status, 303) << revoked.body;
  std::optional<Move> move = store_->move(id);
  EXPECT_EQ(move->state, MoveState::kRefused);
  EXPECT_EQ(move->reason, "the owner's account was revoked");
  EXPECT_EQ(store_->move(kept)->state, MoveState::kPending);
  // Audited as the commissioner's refusal of that line.
  int refusals = 0;
  for (const serve::AuditEvent& event : store_->audit_log(0)) {
    if (event.event != "refuse") continue;
    ++refusals;
    EXPECT_EQ(event.account_name, "commish");
    EXPECT_EQ(event.line, move->line);
  }
  EXPECT_EQ(refusals, 1);

  EXPECT_EQ(handle(get("/app/queue", commissioner.token))
                .body.find("/app/moves/" + std::to_string(id) + "\""),
            std::string::npos);
  EXPECT_EQ(approve(commissioner, id, league()->version).status, 409);
  EXPECT_EQ(data_file(), before);
  serve::Settings automatic;
  automatic.auto_approve = true;
  ASSERT_TRUE(store_->set_settings(automatic));
  app_->desk().approve_waiting();
  EXPECT_EQ(store_->move(id)->state, MoveState::kRefused);
  EXPECT_EQ(store_->move(kept)->state, MoveState::kApproved);

  // A submission already past the session's check when the account was revoked is not taken.
  std::string after = data_file();
  serve::DeskAnswer late = app_->desk().submit(comets, serve::MoveKind::kClaim, free_agent(), "UT",
                                               league()->version, "192.0.2.7");
  EXPECT_EQ(late.status, 403);
  EXPECT_EQ(late.move, 0);
  EXPECT_EQ(store_->moves_of_team("COM").size(), 1u);
  EXPECT_EQ(data_file(), after);
}

// One owner once queued 10,000 pending moves in 20 s: a team has at most 30 waiting, none twice,
// and what is refused for it leaves no receipt.
TEST_F(WebMoves, ATeamHasAtMostThirtyMovesWaitingNoneTwice) {
  Visitor owner = account("COM", "comets");
  Visitor owls = account("OWL", "owls");
  Visitor commissioner = account("", "commish");
  std::vector<std::string> players = free_agents(32);
  ASSERT_EQ(players.size(), 32u);
  auto expect_refused = [&](const Response& response, const std::string& message) {
    EXPECT_EQ(response.status, 422) << message;
    EXPECT_NE(response.body.find(message), std::string::npos) << response.body;
    EXPECT_EQ(header_of(response, "Location"), "") << message;
    EXPECT_EQ(response.body.find("/app/moves/"), std::string::npos) << message;
  };

  int64_t first = receipt_number(submit(owner, "claim", players[0], "UT"));
  ASSERT_GT(first, 0);
  expect_refused(submit(owner, "claim", players[0], "UT"),
                 "the same move is already waiting: number " + std::to_string(first));
  EXPECT_EQ(store_->moves_of_team("COM").size(), 1u);

  std::vector<int64_t> waiting = {first};
  for (std::size_t i = 1; i < 30; ++i) {
    waiting.push_back(receipt_number(submit(owner, "claim", players[i], "UT")));
    ASSERT_GT(waiting.back(), 0) << i;
  }
  const std::string kFull = "your team has 30 moves waiting for the commissioner";
  expect_refused(submit(owner, "claim", players[30], "UT"), kFull);
  EXPECT_EQ(store_->moves_of_team("COM").size(), 30u);
  // The limit is the team's: another team still submits.
  EXPECT_GT(receipt_number(submit(owls, "claim", players[30], "UT")), 0);

  // A refused move makes room, and may be submitted again.
  ASSERT_EQ(handle(post("/app/refuse",
                        form({{"csrf", commissioner.csrf}, {"move", std::to_string(first)}}),
                        commissioner.token))
                .status,
            303);
  EXPECT_GT(receipt_number(submit(owner, "claim", players[0], "UT")), 0);
  expect_refused(submit(owner, "claim", players[30], "UT"), kFull);
  // So does an approved one.
  ASSERT_EQ(approve(commissioner, waiting[1], league()->version).status, 303);
  Response taken = submit(owner, "claim", players[31], "UT");
  EXPECT_GT(receipt_number(taken), 0) << taken.body;
  EXPECT_EQ(store_->moves_of_team("COM").size(), 32u);
}

TEST_F(WebMoves, RecoveryTellsAnApprovalOnDiskFromOneThatWasNot) {
  std::string sha = serve::sha256_hex(data_file());
  Move done;
  done.team = "COM";
  done.kind = "claim";
  done.line = "claim COM A B UT";
  int64_t done_id = store_->add_move(done);
  Move not_done = done;
  int64_t not_done_id = store_->add_move(not_done);
  done.id = done_id;
  done.state = MoveState::kApproving;
  done.file_after = sha;  // the file already is what the approval made
  ASSERT_TRUE(store_->update_move(done, MoveState::kPending));
  not_done.id = not_done_id;
  not_done.state = MoveState::kApproving;
  not_done.file_after = std::string(64, '0');
  ASSERT_TRUE(store_->update_move(not_done, MoveState::kPending));
  app_->desk().recover();
  EXPECT_EQ(store_->move(done_id)->state, MoveState::kApproved);
  EXPECT_EQ(store_->move(not_done_id)->state, MoveState::kPending);
}

// The server stopped after the line went in and before the move was marked approved; the
// commissioner then edited the file. The move went back to pending with its line in the file,
// and a second approval could append it again.
TEST_F(WebMoves, RecoveryFindsTheLineInAFileEditedAfterTheCrash) {
  Visitor owner = account("COM", "comets");
  const std::string before = data_file();
  const int64_t id = receipt_number(submit(owner, "claim", free_agent(), "UT"));
  ASSERT_GT(id, 0);
  Move move = *store_->move(id);
  move.state = MoveState::kApproving;
  move.file_before = serve::sha256_hex(before);
  move.file_after = serve::sha256_hex(serve::with_line(before, move.line));
  ASSERT_TRUE(store_->update_move(move, MoveState::kPending));
  {
    std::ofstream out(files_.paths.back(), std::ios::binary | std::ios::trunc);
    out << serve::with_line(before, move.line) << "# the commissioner's note\n";
  }

  app_->desk().recover();
  EXPECT_EQ(store_->move(id)->state, MoveState::kApproved);
  // A second approval, of the league as the file is now, finds nothing to do.
  EXPECT_EQ(app_->desk().approve(id, "", serve::automatic_approver(), "").status, 409);
  const std::string after = data_file();
  const std::size_t first = after.find(move.line);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(after.find(move.line, first + 1), std::string::npos) << after;
  EXPECT_EQ(after, serve::with_line(before, move.line) + "# the commissioner's note\n");
}

// While the files cannot be read, moves are checked against the last good reading; the commissioner
// learns of it from the audit log, once for each change of the files and not every second.
TEST_F(WebMoves, AnUnreadableLeagueIsAuditedOnceForEachChangeAndTheLastGoodOneServed) {
  std::vector<std::string> reports;
  serve::LeagueWatcher watcher(*app_,
                               [&](const std::string& problem) { reports.push_back(problem); });
  const auto unreadable = [&] {
    std::vector<serve::AuditEvent> events;
    for (const serve::AuditEvent& event : store_->audit_log(0)) {
      if (event.event == "file-unreadable") events.push_back(event);
    }
    return events;
  };
  const auto append = [&](const std::string& text) {
    std::ofstream out(files_.paths.back(), std::ios::binary | std::ios::app);
    out << text;
  };
  const std::string good = data_file();
  const std::string version = league()->version;

  append("= 06/21 week11.sta week11.pos\n");  // no such statistics file: the engine stops
  for (int second = 0; second < 3; ++second) watcher.check();
  ASSERT_EQ(unreadable().size(), 1u);
  // The file the engine stopped in, and why, among the warnings it wrote before.
  const std::string line = unreadable()[0].line;
  EXPECT_EQ(line.rfind("the data files could not be read", 0), 0u) << line;
  EXPECT_NE(line.find("the engine stopped reading " + files_.paths.back()), std::string::npos)
      << line;
  EXPECT_NE(line.find("Interval - Unable to open file:  week11.sta"), std::string::npos) << line;
  EXPECT_LT(line.size(), 600u);
  EXPECT_EQ(unreadable()[0].file_before, serve::sha256_hex(good));
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(league()->version, version);
  EXPECT_EQ(handle(get("/app/me")).status, 200);

  append("# still broken\n");
  for (int second = 0; second < 3; ++second) watcher.check();
  EXPECT_EQ(unreadable().size(), 2u);
  EXPECT_EQ(league()->version, version);

  // Mended, then broken again: a new failure.
  std::ofstream(files_.paths.back(), std::ios::binary | std::ios::trunc) << good;
  watcher.check();
  EXPECT_EQ(unreadable().size(), 2u);
  append("= 06/21 week11.sta week11.pos\n");
  watcher.check();
  watcher.check();
  EXPECT_EQ(unreadable().size(), 3u);
  EXPECT_EQ(league()->version, version);
}

TEST_F(WebMoves, TheOwnersPageLinksEachMoveOfHisPlayers) {
  Visitor owner = account("COM", "comets");
  std::string player = rostered("COM");
  Response home = handle(get("/app/", owner.token));
  ASSERT_EQ(home.status, 200);
  std::string key = serve::url_encoded(player);
  for (const char* kind : {"release", "waivers", "reserve", "move"}) {
    EXPECT_NE(home.body.find(std::string("/app/move?kind=") + kind + "&amp;player=" + key),
              std::string::npos)
        << kind;
  }
  // A search lists players with a link to claim each.
  std::string last = last_name(free_agent());
  Response found = handle(get("/app/?q=" + serve::url_encoded(last), owner.token));
  EXPECT_NE(found.body.find("/app/move?kind=claim&amp;player=" + serve::url_encoded(free_agent())),
            std::string::npos);
  // A claim's form without a slot offers each slot with its line.
  Response choose =
      handle(get("/app/move?kind=claim&player=" + serve::url_encoded(free_agent()), owner.token));
  EXPECT_NE(choose.body.find("type=\"radio\" name=\"slot\""), std::string::npos);
}

}  // namespace
