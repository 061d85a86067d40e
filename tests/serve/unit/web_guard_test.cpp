// The checks that stand before every change: the session cookie, the form's token, the origin of
// a POST, the Host a request names, the roles; and the headers every answer carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/serve/unit/web_fixture.h"

namespace {

using serve::Request;
using serve::Response;
using web_fixture::form;
using web_fixture::header_of;
using web_fixture::Visitor;

// Adds to the fixture a way to show that a refused request left no trace: take a snapshot, send
// the request, then compare.
class WebGuard : public web_fixture::WebTest {
 protected:
  // What a refused request must leave as it was.
  struct Snapshot {
    std::string data_file;
    std::size_t moves = 0;
    // Leaves out revoked accounts, so that a revocation lowers the count even though the account
    // stays listed.
    std::size_t accounts_live = 0;
    // An entry in the audit log counts as a change too.
    std::size_t audit = 0;
    serve::Settings settings;
  };

  // Reads the data file from disk and the rest from the store, not from what the application holds
  // in memory.
  Snapshot snapshot() {
    Snapshot out;
    out.data_file = data_file();
    // The states are summed, so a move that only goes from one state to another does not alter the
    // count. Tests that need to know check the move's own state besides.
    for (auto state : {serve::MoveState::kPending, serve::MoveState::kApproving,
                       serve::MoveState::kApproved, serve::MoveState::kRefused}) {
      out.moves += store_->moves_in_state(state).size();
    }
    for (const serve::Account& account : store_->accounts()) out.accounts_live += !account.revoked;
    out.audit = store_->audit_log(0).size();
    out.settings = store_->settings();
    return out;
  }

  void expect_unchanged(const Snapshot& before, const std::string& what) {
    Snapshot after = snapshot();
    EXPECT_EQ(after.data_file, before.data_file) << what;
    EXPECT_EQ(after.moves, before.moves) << what;
    EXPECT_EQ(after.accounts_live, before.accounts_live) << what;
    EXPECT_EQ(after.audit, before.audit) << what;
    EXPECT_EQ(after.settings.auto_approve, before.settings.auto_approve) << what;
    EXPECT_EQ(after.settings.deadline_day, before.settings.deadline_day) << what;
  }

  // A pending move of COM's, made through the store, for the decisions to act on.
  int64_t pending_move() {
    // The store takes the move without asking the engine, so the line can name a made-up player.
    // That is enough while the tests only try to decide it and are refused. The state is left at
    // its default, pending.
    serve::Move move;
    move.team = "COM";
    move.kind = "claim";
    move.player = free_agent();
    move.slot = "UT";
    move.line = "claim COM X Y UT";
    move.week = league()->season.calendar.current_interval;
    return store_->add_move(move);
  }
};

TEST_F(WebGuard, SignInGivesTheSessionCookieAndTheSameRefusalForAnyName) {
  Visitor owner = account("COM", "comets");
  EXPECT_FALSE(owner.token.empty());
  // account() has signed in once already; this second sign-in is made by hand so that the answer's
  // headers can be read.
  Response in = handle(
      post("/app/signin", form({{"name", "comets"}, {"passphrase", "a passphrase of comets"}})));
  EXPECT_EQ(in.status, 303);
  EXPECT_EQ(header_of(in, "Location"), "/app/");
  std::string cookie = header_of(in, "Set-Cookie");
  EXPECT_EQ(cookie.rfind("diamax_session=", 0), 0u) << cookie;
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; Path=/"), std::string::npos) << cookie;
  // The fixture serves plain http, over which a browser would not send a Secure cookie back, and
  // the visitor would never be signed in.
  EXPECT_EQ(cookie.find("Secure"), std::string::npos) << cookie;

  // A known name with a wrong passphrase and an unknown name get the same status and words; a
  // difference would tell a stranger which names have accounts.
  for (const char* name : {"comets", "nobody at all"}) {
    Response wrong =
        handle(post("/app/signin", form({{"name", name}, {"passphrase", "wrong one!"}})));
    EXPECT_EQ(wrong.status, 401) << name;
    EXPECT_NE(wrong.body.find("Wrong name or passphrase."), std::string::npos) << name;
    EXPECT_EQ(header_of(wrong, "Set-Cookie"), "") << name;
  }
  // The signed-in visitor's pages know him; a made-up cookie is nobody.
  Response home = handle(get("/app/", owner.token));
  EXPECT_EQ(home.status, 200);
  EXPECT_EQ(handle(get("/app/", "made-up")).status, 303);
}

TEST_F(WebGuard, SecureCookiesWithSecure) {
  serve::AppSettings settings = app_->settings();
  settings.secure = true;
  // A second application over the same store and league, differing only in this setting. account()
  // signs in through app_, so the account is made in the store by hand here.
  serve::App secure_app(*store_, files_, league_, settings);
  std::string error;
  std::string invite = store_->create_invite("OWL", now_);
  ASSERT_TRUE(store_->sign_up(invite, "owls", "a passphrase of owls", now_, &error)) << error;
  Response in = secure_app.handle(
      post("/app/signin", form({{"name", "owls"}, {"passphrase", "a passphrase of owls"}})));
  ASSERT_EQ(in.status, 303);
  std::string cookie = header_of(in, "Set-Cookie");
  EXPECT_NE(cookie.find("; Secure"), std::string::npos) << cookie;
}

TEST_F(WebGuard, EveryPostNeedsItsSessionsTokenAndTheServersOrigin) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  Visitor other = account("OWL", "owls");
  int64_t move = pending_move();
  std::string version = league()->version;
  // Only a starting value: the loop finds the account by name, so the order of the list does not
  // matter.
  int64_t owls_account = store_->accounts().front().id;
  for (const serve::Account& a : store_->accounts()) {
    if (a.name == "owls") owls_account = a.id;
  }
  // The flag picks a session whose role fits the address, so that a 403 comes from the token or
  // the origin and not from the role.
  struct Address {
    const char* path;
    bool by_commissioner;
    std::vector<std::pair<std::string, std::string>> fields;
  };
  // The fields are those a genuine form would send, so a refusal cannot be put down to a missing
  // one. Eight addresses in four ways make 32 requests.
  const std::vector<Address> kAddresses = {
      {"/app/signout", false, {}},
      {"/app/move",
       false,
       {{"version", version}, {"kind", "claim"}, {"player", free_agent()}, {"slot", "UT"}}},
      {"/app/passphrase",
       false,
       {{"old", "a passphrase of comets"},
        {"new", "another passphrase"},
        {"again", "another passphrase"}}},
      {"/app/approve", true, {{"version", version}, {"move", std::to_string(move)}}},
      {"/app/refuse", true, {{"move", std::to_string(move)}, {"reason", "no"}}},
      {"/app/revoke", true, {{"account", std::to_string(owls_account)}}},
      {"/app/invite", true, {{"team", "OWL"}}},
      {"/app/settings", true, {{"auto", "1"}, {"day", "0"}, {"time", "12:00"}}},
  };
  // Each way spoils one thing: the first two send the right origin with no token or with the token
  // of the owls' session, the last two send the right token with a foreign origin or none.
  enum Attack { kNoCsrf, kOtherSessionsCsrf, kForeignOrigin, kNoOriginNoReferer };
  for (const Address& address : kAddresses) {
    const Visitor& actor = address.by_commissioner ? commissioner : owner;
    for (Attack attack : {kNoCsrf, kOtherSessionsCsrf, kForeignOrigin, kNoOriginNoReferer}) {
      std::string body;
      for (const auto& [name, value] : address.fields) {
        // Each field starts with '&' so that the token can go in front: for /app/invite the body
        // becomes csrf=...&team=OWL.
        body += "&" + serve::url_encoded(name) + "=" + serve::url_encoded(value);
      }
      if (attack != kNoCsrf) {
        const std::string& csrf = attack == kOtherSessionsCsrf ? other.csrf : actor.csrf;
        body = "csrf=" + serve::url_encoded(csrf) + body;
      }
      Request request = post(address.path, body, actor.token);
      for (auto& [name, value] : request.headers) {
        if (name == "origin" && attack == kForeignOrigin) value = "http://evil.test";
      }
      if (attack == kNoOriginNoReferer) {
        // post() adds no Referer, so without Origin nothing tells where the request came from.
        std::erase_if(request.headers, [](const auto& h) { return h.first == "origin"; });
      }
      std::string what = std::string(address.path) + " attack " + std::to_string(attack);
      // Taken anew for each request, so that a failure names the one request that caused it.
      Snapshot before = snapshot();
      EXPECT_EQ(handle(request).status, 403) << what;
      expect_unchanged(before, what);
      // The snapshot holds no sessions, so this is what shows that a refused sign-out ended
      // nothing.
      EXPECT_TRUE(store_->session(actor.token, now_)) << what;
    }
  }
  // An approval or refusal that slipped through would leave the sum of moves as it was, so the
  // state is looked at itself.
  EXPECT_EQ(store_->move(move)->state, serve::MoveState::kPending);

  // The same form from the server's own page, named by Referer alone, is taken.
  Request genuine =
      post("/app/settings",
           form({{"csrf", commissioner.csrf}, {"auto", "1"}, {"day", "0"}, {"time", "12:00"}}),
           commissioner.token);
  std::erase_if(genuine.headers, [](const auto& h) { return h.first == "origin"; });
  // A Referer is a whole address with its path; only its origin has to be the server's.
  genuine.headers.emplace_back("referer", std::string(web_fixture::kUrl) + "/app/settings");
  EXPECT_EQ(handle(genuine).status, 303);
  // The redirect alone would not prove that the form was acted on.
  EXPECT_TRUE(store_->settings().auto_approve);
}

TEST_F(WebGuard, SignInFromAnotherOriginIsRefused) {
  account("COM", "comets");
  // Before sign-in there is no session whose token could be checked, so the origin has to do. The
  // passphrase is right, which leaves the origin as the only ground for refusal.
  Request request =
      post("/app/signin", form({{"name", "comets"}, {"passphrase", "a passphrase of comets"}}));
  for (auto& [name, value] : request.headers) {
    if (name == "origin") value = "http://evil.test";
  }
  Response response = handle(request);
  EXPECT_EQ(response.status, 403);
  EXPECT_EQ(header_of(response, "Set-Cookie"), "");
}

TEST_F(WebGuard, AnOwnerCannotActAsCommissioner) {
  Visitor owner = account("COM", "comets");
  account("OWL", "owls");
  int64_t move = pending_move();
  int64_t owls = 0;
  for (const serve::Account& a : store_->accounts()) {
    if (a.name == "owls") owls = a.id;
  }
  // Each body has the owner's own valid token, and post() adds the right origin, so the role alone
  // is wrong.
  const std::vector<std::pair<std::string, std::string>> kPosts = {
      {"/app/approve",
       form(
           {{"csrf", owner.csrf}, {"version", league()->version}, {"move", std::to_string(move)}})},
      {"/app/refuse",
       form({{"csrf", owner.csrf}, {"move", std::to_string(move)}, {"reason", "x"}})},
      {"/app/revoke", form({{"csrf", owner.csrf}, {"account", std::to_string(owls)}})},
      {"/app/invite", form({{"csrf", owner.csrf}, {"team", "commissioner"}})},
      {"/app/settings",
       form({{"csrf", owner.csrf}, {"auto", "1"}, {"day", "1"}, {"time", "10:00"}})},
  };
  for (const auto& [path, body] : kPosts) {
    Snapshot before = snapshot();
    Response response = handle(post(path, body, owner.token));
    EXPECT_EQ(response.status, 403) << path;
    // The snapshot does not count invites, so the page is searched for the link a new one would
    // give.
    EXPECT_EQ(response.body.find("/app/signup?token="), std::string::npos) << path;
    expect_unchanged(before, path);
  }
  EXPECT_EQ(store_->move(move)->state, serve::MoveState::kPending);
  // The commissioner's pages are closed to an owner for reading as well.
  for (const char* page : {"/app/queue", "/app/accounts", "/app/settings"}) {
    EXPECT_EQ(handle(get(page, owner.token)).status, 403) << page;
  }
}

TEST_F(WebGuard, AGetChangesNothing) {
  Visitor owner = account("COM", "comets");
  Visitor commissioner = account("", "commish");
  int64_t move = pending_move();
  // The token, version and move are what the approval's POST would carry, so the method is the
  // only thing wrong.
  std::string query = "?csrf=" + serve::url_encoded(commissioner.csrf) +
                      "&version=" + league()->version + "&move=" + std::to_string(move);
  // /app/move and /app/settings are left out because a GET of either has a page of its own.
  for (const char* path :
       {"/app/approve", "/app/refuse", "/app/revoke", "/app/invite", "/app/signout"}) {
    Snapshot before = snapshot();
    int status = handle(get(path + query, commissioner.token)).status;
    // Either answer will do: no such page, or a method that is not allowed.
    EXPECT_TRUE(status == 404 || status == 405) << path << " " << status;
    expect_unchanged(before, path);
  }
  EXPECT_EQ(store_->move(move)->state, serve::MoveState::kPending);
  // The GET of /app/signout did not end the session.
  EXPECT_TRUE(store_->session(commissioner.token, now_));
  // A move's form shows the move; only its POST records it.
  Snapshot before = snapshot();
  EXPECT_EQ(
      handle(get("/app/move?kind=claim&player=" + serve::url_encoded(free_agent()) + "&slot=UT",
                 owner.token))
          .status,
      200);
  expect_unchanged(before, "GET /app/move");
}

TEST_F(WebGuard, AnotherHostIsRefused) {
  Visitor owner = account("COM", "comets");
  Request request = get("/app/", owner.token);
  for (auto& [name, value] : request.headers) {
    // A foreign name can be made to resolve to this server, and the browser then takes its pages
    // and the server's for one origin. The Host header still carries the foreign name, so the
    // request is refused even with a valid session.
    if (name == "host") value = "rebound.example:8080";
  }
  EXPECT_EQ(handle(request).status, 400);
  Request no_host = get("/app/signin");
  std::erase_if(no_host.headers, [](const auto& h) { return h.first == "host"; });
  EXPECT_EQ(handle(no_host).status, 400);
}

TEST_F(WebGuard, EveryAnswerCarriesTheSecurityHeaders) {
  Visitor owner = account("COM", "comets");
  // Pages signed in and signed out, an unknown address, a commissioner's page asked for without a
  // session, a static file and a refused POST: the headers must not depend on how a request ends.
  const std::vector<Request> kRequests = {get("/app/signin"),
                                          get("/app/", owner.token),
                                          get("/app/nowhere"),
                                          get("/app/queue"),
                                          get("/app/me", owner.token),
                                          get("/app/static/serve.css"),
                                          post("/app/move", "csrf=wrong", owner.token)};
  for (const Request& request : kRequests) {
    Response response = handle(request);
    std::string what = request.method + " " + request.target;
    std::string policy = header_of(response, "Content-Security-Policy");
    // header_of gives an empty string for a missing header, so this check fails without a policy,
    // while the one for unsafe-inline would pass.
    EXPECT_NE(policy.find("default-src 'self'"), std::string::npos) << what;
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos) << what;
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << what;
    EXPECT_EQ(header_of(response, "X-Content-Type-Options"), "nosniff") << what;
    EXPECT_EQ(header_of(response, "Referrer-Policy"), "same-origin") << what;
    EXPECT_EQ(header_of(response, "X-Frame-Options"), "DENY") << what;
    // The style sheet says nothing about a visitor, so it is not held to no-store.
    if (request.path != "/app/static/serve.css") {
      EXPECT_EQ(header_of(response, "Cache-Control"), "no-store") << what;
    }
    // The pages hold no script or style of their own for the policy to block.
    EXPECT_EQ(response.body.find("<script"), std::string::npos) << what;
    EXPECT_EQ(response.body.find("style="), std::string::npos) << what;
  }
}

// /app/me.js names the signed-in owner: a page on another port of this host is of the same site,
// so the browser sends the session cookie with its <script src>; only this origin may read it.
TEST_F(WebGuard, WhatNamesTheVisitorIsForThisOriginAlone) {
  Visitor owner = account("COM", "comets");
  for (const char* path : {"/app/me.js", "/app/me"}) {
    // An empty token makes get() send no cookie, so the second round is a visitor who is not
    // signed in. He gets a 200 as well, with the same header.
    for (const std::string& token : {owner.token, std::string()}) {
      Response response = handle(get(path, token));
      EXPECT_EQ(response.status, 200) << path;
      EXPECT_EQ(header_of(response, "Cross-Origin-Resource-Policy"), "same-origin")
          << path << (token.empty() ? " signed out" : " signed in");
    }
  }
}

// Browsers ask for /favicon.ico on every page: an empty answer, not a 404 in their console.
TEST_F(WebGuard, TheIconIsAnEmptyAnswerAndThePagesNameNone) {
  for (const char* method : {"GET", "HEAD"}) {
    Request request = get("/favicon.ico");
    request.method = method;
    Response response = handle(request);
    EXPECT_EQ(response.status, 204) << method;
    EXPECT_TRUE(response.payload().empty()) << method;
    std::string policy = header_of(response, "Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'self'"), std::string::npos) << method;
    EXPECT_EQ(header_of(response, "X-Content-Type-Options"), "nosniff") << method;
    EXPECT_EQ(header_of(response, "X-Frame-Options"), "DENY") << method;
    EXPECT_EQ(header_of(response, "Referrer-Policy"), "same-origin") << method;
  }
  // Only GET and HEAD have the empty answer; which other status a POST gets is left open.
  EXPECT_NE(handle(post("/favicon.ico", "")).status, 204);
  // The server's own pages name an empty icon, which the policy's img-src data: allows.
  Visitor owner = account("COM", "comets");
  for (const Request& request : {get("/app/signin"), get("/app/", owner.token)}) {
    Response response = handle(request);
    // With an icon named in the page, the browser has no need to ask for /favicon.ico. The address
    // "data:," is an empty document held in the link itself.
    EXPECT_NE(response.body.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos)
        << request.target;
    EXPECT_NE(header_of(response, "Content-Security-Policy").find("img-src 'self' data:"),
              std::string::npos);
  }
}

}  // namespace
