// Whether the engine takes a move's line: the season read again with the line after the last
// file, the engine's own messages when it refuses, and the roster compared with what was asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "league_fixture.h"
#include "serve/league/loaded_league.h"
#include "serve/league/move_check.h"
#include "serve/league/move_line.h"
#include "site/model/player_names.h"

namespace {

using league_fixture::ScratchFolder;
using serve::CheckResult;
using serve::MoveKind;
using serve::MoveRequest;

MoveRequest request(MoveKind kind, const std::string& player, const std::string& slot = "") {
  MoveRequest move;
  move.kind = kind;
  move.team = "COM";
  move.player = player;
  move.slot = slot;
  return move;
}

class MoveCheck : public testing::Test {
 protected:
  void SetUp() override {
    files_ = league_fixture::write_league(folder_);
    std::string error;
    league_ = serve::load_league(files_, &error);
    ASSERT_NE(league_, nullptr) << error;
  }
  // The error line the engine writes for the line after the data file's last one.
  std::string engine_error(const std::string& message, const std::string& argument) const {
    return "!ERROR!File " + files_.paths.back() + ", Line " +
           std::to_string(league_->last_file_lines() + 1) + ": " + message + " " + argument + "\n";
  }
  CheckResult check(const MoveRequest& move) const {
    const serve::BuiltLine built = serve::build_move_line(*league_, move);
    EXPECT_TRUE(built.ok) << built.error;
    return serve::check_move(files_, *league_, move, built.line);
  }

  ScratchFolder folder_;
  serve::LeagueFiles files_;
  std::shared_ptr<const serve::LoadedLeague> league_;
};

TEST_F(MoveCheck, AcceptsEachKindThatChangesTheRosterAsAsked) {
  const MoveRequest moves[] = {
      request(MoveKind::kClaim, player_page_key("Fisk", "Jo", false), "OF"),
      request(MoveKind::kClaim, player_page_key("Mauch", "Ed", true), "P"),
      request(MoveKind::kRelease, player_page_key("AZIT", "A", false)),
      request(MoveKind::kReleaseToWaivers, player_page_key("AZIT", "A", false)),
      request(MoveKind::kReleaseToWaivers, player_page_key("DAZER", "CH", false)),
      request(MoveKind::kReserve, player_page_key("AZIT", "A", false)),
      request(MoveKind::kActivate, player_page_key("DAZER", "CH", false)),
      request(MoveKind::kActivate, player_page_key("DAZER", "CH", false), "UT"),
      request(MoveKind::kMove, player_page_key("AZIT", "A", false), "UT"),
  };
  for (const MoveRequest& move : moves) {
    const CheckResult result = check(move);
    EXPECT_TRUE(result.accepted) << serve::move_kind_name(move.kind) << " " << move.player << ": "
                                 << result.messages;
    EXPECT_EQ(result.messages, "");
    EXPECT_EQ(result.counts_from, 3);  // two weeks declared: the move counts from the third
  }
}

TEST_F(MoveCheck, GivesTheEnginesOwnMessageWhenItRefuses) {
  const struct {
    MoveRequest move;
    const char* line;
    std::string messages;
  } cases[] = {
      // A rostered player: the engine warns and would claim him anyway; the warning refuses it.
      {request(MoveKind::kClaim, player_page_key("DOMAND", "RR", false), "OF"),
       "claim COM DOMAND RR OF R.R. DOMAND",
       engine_error("Claim - Player not free agent: ", "DOMAND")},
      {request(MoveKind::kRelease, player_page_key("DOMAND", "RR", false)), "release COM DOMAND RR",
       engine_error("Release - Player not on active roster: ", "DOMAND")},
      {request(MoveKind::kClaim, player_page_key("Fisk", "Jo", false), "XX"),
       "claim COM Fisk Jo XX J.O. Fisk", engine_error("Claim - Invalid slot: ", "XX")},
      {request(MoveKind::kMove, player_page_key("AZIT", "A", false), "XX"), "move COM AZIT A XX",
       engine_error("Move - Invalid slot: ", "XX")},
      {request(MoveKind::kReserve, player_page_key("DAZER", "CH", false)), "reserve COM DAZER CH",
       engine_error("Reserve - Player not on active roster: ", "DAZER")},
  };
  for (const auto& c : cases) {
    // The server makes these lines itself, so that the owner reads the engine's refusal.
    const serve::BuiltLine built = serve::build_move_line(*league_, c.move);
    ASSERT_TRUE(built.ok) << c.line << ": " << built.error;
    EXPECT_EQ(built.line, c.line);
    const CheckResult result = serve::check_move(files_, *league_, c.move, built.line);
    EXPECT_FALSE(result.accepted) << c.line;
    EXPECT_EQ(result.messages, c.messages) << c.line;
  }
}

TEST_F(MoveCheck, RefusesALineThatDoesNotDoWhatTheMoveAsks) {
  const std::string fisk = player_page_key("Fisk", "Jo", false);
  const std::string azit = player_page_key("AZIT", "A", false);
  const struct {
    MoveRequest move;
    const char* line;
  } cases[] = {
      {request(MoveKind::kClaim, fisk, "OF"), "claim COM Gant Ro OF R.O. Gant"},  // another player
      {request(MoveKind::kClaim, fisk, "OF"), "claim COM Fisk Jo UT J.O. Fisk"},  // another slot
      {request(MoveKind::kClaim, fisk, "OF"), "claim OWL Fisk Jo OF J.O. Fisk"},  // another team
      {request(MoveKind::kReleaseToWaivers, azit), "release COM AZIT A"},         // no waivers
      {request(MoveKind::kRelease, azit), "reserve COM AZIT A"},
      {request(MoveKind::kMove, azit, "UT"), "move COM AZIT A C"},
      {request(MoveKind::kRelease, azit), "trade COM AZIT A OWL 0"},  // changes nothing
      {request(MoveKind::kRelease, azit), "# release COM AZIT A"},
      {request(MoveKind::kRelease, azit), ""},
  };
  for (const auto& c : cases) {
    const CheckResult result = serve::check_move(files_, *league_, c.move, c.line);
    EXPECT_FALSE(result.accepted) << c.line;
    EXPECT_FALSE(result.messages.empty()) << c.line;
  }
}

// The engine takes a move to the slot the player holds and changes nothing; with automatic
// approval each such move would append a line all the same.
TEST_F(MoveCheck, RefusesAMoveToTheSlotThePlayerHolds) {
  const MoveRequest moves[] = {
      request(MoveKind::kMove, player_page_key("AZIT", "A", false), "OF"),
      request(MoveKind::kMove, player_page_key("AZIT", "A", false), "of"),
      request(MoveKind::kMove, player_page_key("ADRE", "C", true), "P"),
  };
  const std::string before = league_fixture::read_file(files_.paths.back());
  for (const MoveRequest& move : moves) {
    const CheckResult result = check(move);
    EXPECT_FALSE(result.accepted) << move.player << " to " << move.slot;
    EXPECT_EQ(result.messages, "The player is in that slot already: the move changes nothing.")
        << move.player << " to " << move.slot;
  }
  EXPECT_EQ(league_fixture::read_file(files_.paths.back()), before);
  // The same player to another slot is still a move.
  EXPECT_TRUE(check(request(MoveKind::kMove, player_page_key("AZIT", "A", false), "UT")).accepted);
}

TEST_F(MoveCheck, ReadsTheFilesAsLoadedNotAsTheyAreNow) {
  // The last file now releases Azit: a check made against the loaded reading still finds him.
  league_fixture::write_file(
      files_.paths.back(), league_fixture::read_file(files_.paths.back()) + "release COM AZIT A\n");
  const CheckResult result =
      check(request(MoveKind::kReserve, player_page_key("AZIT", "A", false)));
  EXPECT_TRUE(result.accepted) << result.messages;
}

TEST_F(MoveCheck, ChecksOnSeveralThreadsAgreeWithOneThread) {
  const MoveRequest claim = request(MoveKind::kClaim, player_page_key("Fisk", "Jo", false), "OF");
  const MoveRequest refused =
      request(MoveKind::kClaim, player_page_key("DOMAND", "RR", false), "OF");
  const std::string refused_line = "claim COM DOMAND RR OF R.R. DOMAND";
  const CheckResult alone_claim = check(claim);
  const CheckResult alone_refused = serve::check_move(files_, *league_, refused, refused_line);
  ASSERT_TRUE(alone_claim.accepted);
  ASSERT_FALSE(alone_refused.accepted);

  constexpr int kRounds = 20;
  CheckResult first[kRounds];
  CheckResult second[kRounds];
  std::thread a([&] {
    for (CheckResult& result : first) result = check(claim);
  });
  std::thread b([&] {
    for (CheckResult& result : second) {
      result = serve::check_move(files_, *league_, refused, refused_line);
    }
  });
  a.join();
  b.join();
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(first[i].accepted, alone_claim.accepted);
    EXPECT_EQ(first[i].counts_from, alone_claim.counts_from);
    EXPECT_EQ(second[i].accepted, alone_refused.accepted);
    EXPECT_EQ(second[i].messages, alone_refused.messages);
  }
}

}  // namespace

// The engine finds a player by his names, a batter before a pitcher: a line cannot name a pitcher
// whose names a batter also has, and the check must not take it for his (the engine would claim
// the batter). The batter of those names is still claimed as himself.
TEST(MoveCheckOfTwins, RefusesALineTheEngineWouldTakeForAnotherPlayer) {
  ScratchFolder folder;
  const serve::LeagueFiles files = league_fixture::write_league(folder, "create Fisk Jo P\n");
  std::string error;
  auto league = serve::load_league(files, &error);
  ASSERT_NE(league, nullptr) << error;
  ASSERT_NE(league->player(player_page_key("Fisk", "Jo", true)), nullptr);

  const MoveRequest pitcher = request(MoveKind::kClaim, player_page_key("Fisk", "Jo", true), "P");
  const serve::BuiltLine built = serve::build_move_line(*league, pitcher);
  ASSERT_TRUE(built.ok) << built.error;
  const CheckResult refused = serve::check_move(files, *league, pitcher, built.line);
  EXPECT_FALSE(refused.accepted);
  EXPECT_NE(refused.messages.find("cannot tell"), std::string::npos) << refused.messages;

  const MoveRequest batter = request(MoveKind::kClaim, player_page_key("Fisk", "Jo", false), "OF");
  const serve::BuiltLine batter_line = serve::build_move_line(*league, batter);
  ASSERT_TRUE(batter_line.ok) << batter_line.error;
  EXPECT_TRUE(serve::check_move(files, *league, batter, batter_line.line).accepted);
}
