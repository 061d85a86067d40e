// The application over the sample league in a scratch folder, with a store beside it, and
// requests made by hand: what the tests of serve/web drive the handler with.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "serve/league/loaded_league.h"
#include "serve/state/secrets.h"
#include "serve/state/store.h"
#include "serve/web/app.h"
#include "serve/web/cookies.h"
#include "serve/web/form_fields.h"

namespace web_fixture {

inline const char* const kUrl = "http://league.test:8080";
inline const char* const kHost = "league.test:8080";

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string header_of(const serve::Response& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "";
}

/// A form body from name and value pairs, each encoded.
inline std::string form(std::initializer_list<std::pair<std::string, std::string>> fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += serve::url_encoded(name) + "=" + serve::url_encoded(value);
  }
  return body;
}

/// A signed-in visitor: his cookie's value and his session's form token.
struct Visitor {
  std::string token;
  std::string csrf;
};

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(serve::start_secrets());
    char name[] = "/tmp/serve_web_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(DIAMAX_SOURCE_DIR) + "/examples")) {
      std::filesystem::copy_file(entry.path(), folder_ + "/" + entry.path().filename().string());
    }
    // The data file names its statistics files without a folder, as read from its own folder.
    old_folder_ = std::filesystem::current_path().string();
    std::filesystem::current_path(folder_);
    files_.paths = {folder_ + "/league.dat"};
    std::string error;
    league_ = serve::load_league(files_, &error);
    ASSERT_TRUE(league_) << error;
    store_ = serve::Store::open(folder_ + "/.diamax-serve", &error);
    ASSERT_TRUE(store_) << error;
    serve::AppSettings settings;
    ASSERT_TRUE(serve::parse_server_url(kUrl, &settings.url, &error));
    settings.site_folder = folder_ + "/.diamax-serve/site";
    settings.clock = [this] { return now_; };
    app_ = std::make_unique<serve::App>(*store_, files_, league_, settings);
  }

  void TearDown() override {
    app_.reset();
    store_.reset();
    std::error_code ignored;
    std::filesystem::current_path(old_folder_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string data_file() const { return read_file(files_.paths.back()); }

  serve::Request get(const std::string& target, const std::string& token = "") const {
    serve::Request request;
    request.method = "GET";
    request.target = target;
    std::size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = target.substr(question + 1);
    request.headers.emplace_back("host", kHost);
    if (!token.empty()) request.headers.emplace_back("cookie", "diamax_session=" + token);
    request.remote = "192.0.2.7";
    return request;
  }

  /// A POST as the server's own pages send it: its Origin, a form body.
  serve::Request post(const std::string& path, const std::string& body,
                      const std::string& token = "") const {
    serve::Request request = get(path, token);
    request.method = "POST";
    request.headers.emplace_back("origin", kUrl);
    request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
    request.body = body;
    return request;
  }

  serve::Response handle(const serve::Request& request) { return app_->handle(request); }

  /// Makes an account through an invite (`team` "" for the commissioner) and signs it in
  /// through the application.
  Visitor account(const std::string& team, const std::string& name) {
    std::string error;
    std::string invite = store_->create_invite(team, now_);
    EXPECT_TRUE(store_->sign_up(invite, name, "a passphrase of " + name, now_, &error)) << error;
    serve::Response response =
        handle(post("/app/signin", form({{"name", name}, {"passphrase", "a passphrase of " + name}})));
    EXPECT_EQ(response.status, 303);
    std::string cookie = header_of(response, "Set-Cookie");
    Visitor visitor;
    visitor.token = serve::cookie_value(cookie.substr(0, cookie.find(';')), serve::kSessionCookie);
    std::optional<serve::Session> session = store_->session(visitor.token, now_);
    EXPECT_TRUE(session);
    if (session) visitor.csrf = session->csrf;
    return visitor;
  }

  std::shared_ptr<const serve::LoadedLeague> league() { return app_->league().get(); }

  /// The page key of a player on `team`'s active roster.
  std::string rostered(const std::string& team) {
    std::shared_ptr<const serve::LoadedLeague> now = league();
    const RotoTeam* found = find_team(now->season.league, team.c_str());
    for (const RosterEntry& entry : found->roster) {
      if (entry.state != kActive) continue;
      for (const serve::PlayerRef& player : now->players) {
        if (same(player.last.substr(0, 15), entry.key.last) &&
            same(player.first.substr(0, 3), entry.key.first)) {
          return player.page_key;
        }
      }
    }
    ADD_FAILURE() << "no rostered player on " << team;
    return "";
  }

  /// The page key of a batter who is a free agent.
  std::string free_agent() {
    for (const serve::PlayerRef& player : league()->players) {
      if (player.batter && player.node &&
          player.node->player_status.availability == kFreeAgent) {
        return player.page_key;
      }
    }
    ADD_FAILURE() << "no free agent";
    return "";
  }

  /// The number a receipt's address names.
  static int64_t receipt_number(const serve::Response& response) {
    std::string location = header_of(response, "Location");
    const std::string prefix = "/app/moves/";
    if (location.rfind(prefix, 0) != 0) return 0;
    return std::stoll(location.substr(prefix.size()));
  }

  static bool same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(a[i])) !=
          std::toupper(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }

  std::string folder_;
  std::string old_folder_;
  serve::LeagueFiles files_;
  std::shared_ptr<const serve::LoadedLeague> league_;
  std::unique_ptr<serve::Store> store_;
  std::unique_ptr<serve::App> app_;
  serve::Clock now_ = 1'800'000'000;
};

}  // namespace web_fixture
