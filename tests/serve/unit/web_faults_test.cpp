// Faults a hostile visitor or an unlucky commissioner would meet: typed text kept at its size, a
// deadline's time read strictly, an approval from no page, a revocation made twice, a store that
// cannot write reported as a failure, the week's rise told once, an invite for a team that is
// not quite the team's keyword.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/serve/unit/web_fixture.h"

namespace {

using serve::MoveState;
using serve::Response;
using web_fixture::form;
using web_fixture::header_of;
using web_fixture::Visitor;

class WebFaults : public web_fixture::WebTest {
 protected:
  Response submit(const Visitor& owner, const std::string& player) {
    return handle(post("/app/move",
                       form({{"csrf", owner.csrf},
                             {"version", league()->version},
                             {"kind", "claim"},
                             {"player", player},
                             {"slot", "UT"}}),
                       owner.token));
  }

  Response save_settings(const Visitor& commissioner, const std::string& time) {
    return handle(post("/app/settings",
                       form({{"csrf", commissioner.csrf}, {"day", "0"}, {"time", time}}),
                       commissioner.token));
  }

  int audited(const std::string& event) {
    int count = 0;
    for (const serve::AuditEvent& entry : store_->audit_log(0)) count += entry.event == event;
    return count;
  }

  // Makes every later write of `table` fail, as a full disk or a damaged database would, through
  // a connection of its own.
  void break_writes(const std::string& table, const std::string& when) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ + "/.diamax-serve/state.db").c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TRIGGER broken_" + table + " BEFORE " + when + " ON " + table +
                      " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

TEST_F(WebFaults, TypedTextIsKeptAtItsSizeWithoutSplittingACharacter) {
  // A failed sign-in names any text, each try logged: no more than a name's 40 bytes are kept.
  struct Case {
    std::string tried;
    std::string kept;
  };
  const std::string e_acute = "\xC3\xA9";
  const Case kCases[] = {
      {std::string(60000, 'x'), std::string(40, 'x')},
      {std::string(39, 'a') + e_acute + "bc", std::string(39, 'a')},
      {std::string(38, 'a') + e_acute + "bc", std::string(38, 'a') + e_acute},
      {"nobody", "nobody"},
  };
  for (const Case& c : kCases) {
    Response response =
        handle(post("/app/signin", form({{"name", c.tried}, {"passphrase", "not this one"}})));
    EXPECT_EQ(response.status, 401);
    std::vector<serve::AuditEvent> log = store_->audit_log(0, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].event, "sign-in-failed");
    EXPECT_EQ(log[0].account_name, c.kept) << c.tried.size();
  }

  // A refusal's reason is kept to 500 bytes, whole characters.
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t id = receipt_number(submit(owner, free_agent()));
  ASSERT_GT(id, 0);
  std::string reason = std::string(499, 'r') + e_acute + "tail";
  EXPECT_EQ(
      handle(
          post(
              "/app/refuse",
              form({{"csrf", commissioner.csrf}, {"move", std::to_string(id)}, {"reason", reason}}),
              commissioner.token))
          .status,
      303);
  EXPECT_EQ(store_->move(id)->reason, std::string(499, 'r'));
}

// The sign-up page once checked a rule of its own (any printable text, no blank at either end)
// and told it, while the store took fewer names: what the page says must be the store's rule.
TEST_F(WebFaults, TheSignUpPageTellsTheNameRuleTheStoreKeeps) {
  const std::string kRule = "1 to 40 letters, digits, &#39;.&#39;, &#39;-&#39; or &#39;_&#39;";
  const std::string invite = store_->create_invite("COM", now_);
  auto sign_up = [&](const std::string& name) {
    return handle(post("/app/signup", form({{"token", invite},
                                            {"name", name},
                                            {"passphrase", "a passphrase of ten"},
                                            {"again", "a passphrase of ten"}})));
  };
  for (const std::string& bad :
       {std::string(" lead"), std::string("two words"), std::string("semi;colon"),
        std::string("caf\xC3\xA9"), std::string(41, 'x'), std::string()}) {
    Response response = sign_up(bad);
    EXPECT_EQ(response.status, 400) << "'" << bad << "'";
    EXPECT_NE(response.body.find(kRule), std::string::npos) << "'" << bad << "'\n" << response.body;
    EXPECT_EQ(response.body.find("blank"), std::string::npos) << "'" << bad << "'";
  }
  EXPECT_TRUE(store_->accounts().empty());
  EXPECT_EQ(sign_up("Jo.B-x_" + std::string(33, '9')).status, 303);
}

// A stolen session could once guess the passphrase through the change form at full speed, and
// no failure was logged: now it waits as a sign-in does, and each refused try is in the log.
TEST_F(WebFaults, TheChangeFormsWrongPassphrasesAreThrottledAndLogged) {
  Visitor owner = account("COM", "comets");
  const int64_t id = store_->session(owner.token, now_)->account.id;
  auto change = [&](const std::string& old) {
    return handle(post("/app/passphrase",
                       form({{"csrf", owner.csrf},
                             {"old", old},
                             {"new", "a new passphrase"},
                             {"again", "a new passphrase"}}),
                       owner.token));
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(change("guess " + std::to_string(i)).status, 400) << i;
  Response waiting = change("a passphrase of comets");
  EXPECT_EQ(waiting.status, 429);
  EXPECT_NE(waiting.body.find("Too many tries: wait 1 seconds."), std::string::npos)
      << waiting.body;
  EXPECT_EQ(audited("passphrase-failed"), 6);
  for (const serve::AuditEvent& entry : store_->audit_log(id)) {
    EXPECT_EQ(entry.remote, "192.0.2.7") << entry.event;
  }

  now_ += 1;
  Response changed = change("a passphrase of comets");
  EXPECT_EQ(changed.status, 303) << changed.body;
  EXPECT_EQ(header_of(changed, "Location"), "/app/signin");
  EXPECT_EQ(audited("passphrase-failed"), 6);
  EXPECT_EQ(audited("passphrase"), 1);
}

TEST_F(WebFaults, TheDeadlinesTimeIsFourDigits) {
  Visitor commissioner = account("", "commish");
  for (const char* bad : {"01:5x", "+1:+5", " 1: 5", "1:05", "12-05", "24:00", "12:60", "", "7"}) {
    Response response = save_settings(commissioner, bad);
    EXPECT_EQ(response.status, 400) << "'" << bad << "'";
    EXPECT_EQ(store_->settings().deadline_day, -1) << bad;
  }
  EXPECT_EQ(audited("settings"), 0);
  EXPECT_EQ(save_settings(commissioner, "07:30").status, 303);
  EXPECT_EQ(store_->settings().deadline_day, 0);
  EXPECT_EQ(store_->settings().deadline_minute, 7 * 60 + 30);
  EXPECT_EQ(save_settings(commissioner, "23:59").status, 303);
  EXPECT_EQ(store_->settings().deadline_minute, 23 * 60 + 59);
}

TEST_F(WebFaults, AnApprovalFromNoPageOfTheLeagueIsRefused) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t id = receipt_number(submit(owner, free_agent()));
  ASSERT_GT(id, 0);
  std::string before = data_file();
  for (const std::string& body :
       {form({{"csrf", commissioner.csrf}, {"move", std::to_string(id)}}),
        form({{"csrf", commissioner.csrf}, {"version", ""}, {"move", std::to_string(id)}})}) {
    Response response = handle(post("/app/approve", body, commissioner.token));
    EXPECT_EQ(response.status, 409) << body;
    EXPECT_NE(response.body.find("the league changed since this page was shown"),
              std::string::npos);
    EXPECT_EQ(store_->move(id)->state, MoveState::kPending);
    EXPECT_EQ(data_file(), before);
  }
}

// The engine's team lookup stops at a NUL: "COM\0" must not pass for COM and give a second,
// hidden owner of the team.
TEST_F(WebFaults, AnInviteNamesATeamByItsWholeKeyword) {
  Visitor commissioner = account("", "commish");
  const struct {
    std::string team;
    int status;
  } cases[] = {
      {"COM", 200},
      {std::string("COM\0", 4), 400},
      {std::string("COM\0x", 5), 400},
      {"com", 400},
      {"COM ", 400},
      {"", 400},
      {"COM\n", 400},
  };
  for (const auto& c : cases) {
    Response response = handle(post(
        "/app/invite", form({{"csrf", commissioner.csrf}, {"team", c.team}}), commissioner.token));
    EXPECT_EQ(response.status, c.status) << "'" << c.team << "'";
  }
  EXPECT_EQ(audited("invite"), 1);
}

TEST_F(WebFaults, AnAccountIsRevokedOnce) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t id = store_->session(owner.token, now_)->account.id;
  std::string body = form({{"csrf", commissioner.csrf}, {"account", std::to_string(id)}});
  EXPECT_EQ(handle(post("/app/revoke", body, commissioner.token)).status, 303);
  EXPECT_EQ(handle(post("/app/revoke", body, commissioner.token)).status, 409);
  EXPECT_EQ(audited("revoke"), 1);
  EXPECT_TRUE(store_->account(id)->revoked);
}

TEST_F(WebFaults, AWriteTheStoreRefusesIsNotReportedDone) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t owner_id = store_->session(owner.token, now_)->account.id;
  for (const auto& [table, when] :
       std::vector<std::pair<std::string, std::string>>{{"moves", "INSERT"},
                                                        {"invites", "INSERT"},
                                                        {"settings", "INSERT"},
                                                        {"accounts", "UPDATE"}}) {
    break_writes(table, when);
  }

  Response submitted = submit(owner, free_agent());
  EXPECT_EQ(submitted.status, 500) << submitted.body;
  EXPECT_EQ(header_of(submitted, "Location"), "");
  EXPECT_EQ(audited("submit"), 0);

  Response invited = handle(post(
      "/app/invite", form({{"csrf", commissioner.csrf}, {"team", "OWL"}}), commissioner.token));
  EXPECT_EQ(invited.status, 500);
  EXPECT_EQ(invited.body.find("signup?token="), std::string::npos) << invited.body;
  EXPECT_EQ(audited("invite"), 0);

  EXPECT_EQ(save_settings(commissioner, "07:30").status, 500);
  EXPECT_EQ(store_->settings().deadline_day, -1);
  EXPECT_EQ(audited("settings"), 0);

  Response revoked = handle(post(
      "/app/revoke", form({{"csrf", commissioner.csrf}, {"account", std::to_string(owner_id)}}),
      commissioner.token));
  EXPECT_EQ(revoked.status, 500);
  EXPECT_FALSE(store_->account(owner_id)->revoked);
  EXPECT_EQ(audited("revoke"), 0);
}

// The watcher approves the moves held for the week each time it is told the week rose: once.
TEST_F(WebFaults, ARaisedWeekIsToldOnce) {
  app_->league().take_week_raised();  // a fresh store saw its first week rise from none
  EXPECT_FALSE(app_->league().take_week_raised());
  int16_t week = app_->league().week();
  {
    std::ofstream out(files_.paths.back(), std::ios::app);
    out << "= 06/21 week10.sta week10.pos\n";
  }
  std::string error;
  ASSERT_TRUE(app_->league().reload(false, &error)) << error;
  ASSERT_EQ(app_->league().week(), week + 1);
  EXPECT_TRUE(app_->league().take_week_raised());
  EXPECT_FALSE(app_->league().take_week_raised());
}

}  // namespace
