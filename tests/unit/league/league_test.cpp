// The league name, the RotoTeams and their owners.

#include "league/league.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/test_support.h"

namespace {

using testing_support::error_text;
using testing_support::LeagueTest;
using testing_support::letters;
using testing_support::TestLeague;
using testing_support::usage_text;

// ---------------------------------------------------------------------------------------------
// league

TEST_F(LeagueTest, LeagueWordsAreAppendedWithALeadingSpaceAcrossLines) {
  // An empty result means that the command gave no message. The words are rejoined with single
  // spaces, whatever stood between them, and a second line goes on with the same name instead of
  // replacing it.
  EXPECT_EQ(run("league Mid   Atlantic"), "");
  EXPECT_EQ(league().name, " Mid Atlantic");
  EXPECT_EQ(run("league Rotisserie"), "");
  EXPECT_EQ(league().name, " Mid Atlantic Rotisserie");
}

TEST_F(LeagueTest, LeagueNameMayReachExactlyThirtyNineCharacters) {
  // The leading spaces count: 1 + 30 + 1 + 7 = 39.
  EXPECT_EQ(run("league " + letters('A', 30) + " " + letters('B', 7)), "");
  EXPECT_EQ(league().name.size(), 39u);
  EXPECT_EQ(league().name, " " + letters('A', 30) + " " + letters('B', 7));
}

TEST_F(LeagueTest, LeagueWordThatDoesNotFitWarnsOnceAndDropsTheRestOfTheLine) {
  // The third word would fit on its own, but everything after the first misfit is dropped.
  std::string err = run("league " + letters('A', 30) + " " + letters('B', 8) + " C D");
  // 31 characters are stored, and a space with eight more would make 40. C would need only two,
  // but it is dropped with D, and there is one warning for all three words.
  EXPECT_EQ(err, "!WARNING!League name truncated.\n");
  EXPECT_EQ(league().name, " " + letters('A', 30));
}

TEST_F(LeagueTest, SecondLeagueLineWarnsWhenTheNameIsFull) {
  run("league " + letters('A', 38));
  // 1 + 38 fills the name, so even a one-letter word on a later line no longer fits, and the
  // warning comes again for that line.
  ASSERT_EQ(league().name.size(), 39u);
  EXPECT_EQ(run("league X"), "!WARNING!League name truncated.\n");
  EXPECT_EQ(league().name.size(), 39u);
}

TEST_F(LeagueTest, LeagueWithoutWordsIsAUsageError) {
  EXPECT_EQ(run("league"), usage_text("league", "FullName - Give name and description to league."));
  // The usage error must leave the name untouched.
  EXPECT_EQ(league().name, "");
}

// ---------------------------------------------------------------------------------------------
// team and find_team

TEST_F(LeagueTest, TeamCutsItsKeywordToFourAndJoinsTheNameWithSingleSpaces) {
  EXPECT_EQ(run("team TIGERS Detroit,,Tigers:of   1984"), "");
  ASSERT_EQ(league().teams.size(), 1u);
  // The keyword is cut when it is stored, so later commands have to use "TIGE".
  EXPECT_EQ(league().teams[0].keyword, "TIGE");
  EXPECT_EQ(league().teams[0].name, "Detroit Tigers of 1984");
  EXPECT_EQ(league().teams[0].owner, "");
  EXPECT_TRUE(league().teams[0].roster.empty());
}

TEST_F(LeagueTest, FindTeamMatchesTheWholeKeywordWithCaseSignificant) {
  run("team Tig Tigers");
  run("team TIGERS Detroit");
  struct Case {
    const char* word;
    int team;  // index in teams, -1 for none
  };
  // Whole-word matching rules out a prefix such as "Ti" and a longer word such as "Tigx". "TIGERS"
  // finds nothing although the team was entered that way, because the stored keyword is "TIGE" and
  // the searched word is not cut.
  const std::vector<Case> cases = {
      {"Tig", 0},   {"TIG", -1}, {"tig", -1},    {"Ti", -1},
      {"Tigx", -1}, {"TIGE", 1}, {"TIGERS", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    // Comparing addresses shows that the result is the team inside the league, so a change through
    // it reaches the stored team.
    RotoTeam* expected = c.team < 0 ? nullptr : &league().teams[static_cast<std::size_t>(c.team)];
    EXPECT_EQ(find_team(league(), c.word), expected) << c.word;
  }
}

TEST_F(LeagueTest, DuplicateKeywordsMakeTwoTeamsAndOnlyTheFirstIsFound) {
  run("team ABC First");
  run("team ABC Second");
  ASSERT_EQ(league().teams.size(), 2u);
  EXPECT_EQ(league().teams[0].name, "First");
  EXPECT_EQ(league().teams[1].name, "Second");
  EXPECT_EQ(find_team(league(), "ABC"), &league().teams[0]);
  // The owner command resolves the keyword the same way, so the second ABC team stays without an
  // owner.
  EXPECT_EQ(run("owner ABC Jones"), "");
  EXPECT_EQ(league().teams[0].owner, "Jones");
  EXPECT_EQ(league().teams[1].owner, "");
}

TEST_F(LeagueTest, TeamWithOnlyAKeywordIsAUsageErrorAndMakesNoTeam) {
  EXPECT_EQ(run("team TIG"), usage_text("team", "RotoTeam FullName - Name a rotisserie team."));
  // The keyword alone must not leave a half-made team behind.
  EXPECT_TRUE(league().teams.empty());
}

// The team name and the owner share one rule: a space before every word but the first, then the
// word only if it fits in 39 characters; the first misfit ends the line's words silently.
struct TextLimitCase {
  // Printed with a failure, since both limit tests run the whole table in a loop.
  const char* label;
  std::vector<std::string> words;
  std::string expected;
};

// 30 + 1 + 8 = 39 fits. With nine letters the space is already in place when the word turns out
// too long, so 31 characters remain. After 39 letters there is no room for the space either. A
// first word of 40 is refused, and the C after it is not tried.
std::vector<TextLimitCase> text_limit_cases() {
  return {
      {"exactly 39 fits",
       {letters('A', 30), letters('B', 8)},
       letters('A', 30) + " " + letters('B', 8)},
      {"misfit leaves the trailing space",
       {letters('A', 30), letters('B', 9), "C"},
       letters('A', 30) + " "},
      {"full name gets no trailing space", {letters('A', 39), "C"}, letters('A', 39)},
      {"first word too long leaves it empty", {letters('A', 40), "C"}, ""},
      {"words joined by one space", {"Jones", "and", "Smith"}, "Jones and Smith"},
  };
}

std::string join(const std::vector<std::string>& words) {
  std::string line;
  // The space goes before each word, so the result can be put directly behind "team TIG" or "owner
  // TIG".
  for (const std::string& w : words) line += " " + w;
  return line;
}

TEST_F(LeagueTest, TeamNameLimit) {
  for (const TextLimitCase& c : text_limit_cases()) {
    // A new league for each case, as a second team line would add another team and the first would
    // still be at index 0.
    TestLeague fresh;
    EXPECT_EQ(fresh.run("team TIG" + join(c.words)), "") << c.label;
    ASSERT_EQ(fresh.season.league.teams.size(), 1u) << c.label;
    EXPECT_EQ(fresh.season.league.teams[0].name, c.expected) << c.label;
  }
}

TEST_F(LeagueTest, OwnerLimit) {
  for (const TextLimitCase& c : text_limit_cases()) {
    // Owner text builds up over several lines, so a league shared between the cases would carry
    // one case's owner into the next.
    TestLeague fresh;
    fresh.run("team TIG Tigers");
    EXPECT_EQ(fresh.run("owner TIG" + join(c.words)), "") << c.label;
    EXPECT_EQ(fresh.season.league.teams[0].owner, c.expected) << c.label;
  }
}

// ---------------------------------------------------------------------------------------------
// owner

TEST_F(LeagueTest, SecondOwnerLineGluesItsFirstWordToTheOwnerText) {
  run("team TIG Tigers");
  run("owner TIG Jones");
  run("owner TIG Smith and Brown");
  // The space depends on the word's place in its line, not on whether the owner already has text.
  // That is why Smith follows Jones directly while the later words are spaced.
  EXPECT_EQ(league().teams[0].owner, "JonesSmith and Brown");
}

TEST_F(LeagueTest, GluedOwnerWordStillRespectsTheLimit) {
  run("team TIG Tigers");
  run("owner TIG " + letters('J', 35));
  run("owner TIG ABCDE");  // 35 + 5 is over 39
  // The refused word leaves the text as it was, with no trailing space, because a line's first
  // word gets none. The four letters that remain can still be filled by a later line.
  EXPECT_EQ(league().teams[0].owner, letters('J', 35));
  run("owner TIG ABCD");  // 35 + 4 is exactly 39
  EXPECT_EQ(league().teams[0].owner, letters('J', 35) + "ABCD");
}

TEST_F(LeagueTest, OwnerReachesOnlyTheKeywordAsStored) {
  run("team TIGERS Detroit");
  // The message repeats the word as typed, not cut to four letters, and the failed lookup changes
  // no owner.
  EXPECT_EQ(run("owner TIGERS Jones"), error_text("Owner  - Team Keyword Not Found: ", "TIGERS"));
  EXPECT_EQ(run("owner tige Jones"), error_text("Owner  - Team Keyword Not Found: ", "tige"));
  EXPECT_EQ(league().teams[0].owner, "");
  EXPECT_EQ(run("owner TIGE Jones"), "");
  EXPECT_EQ(league().teams[0].owner, "Jones");
}

TEST_F(LeagueTest, OwnerWithoutOwnerWordsIsAUsageError) {
  run("team TIG Tigers");
  // The team exists, so the usage error comes from the lack of owner words and not from the
  // keyword.
  EXPECT_EQ(run("owner TIG"),
            usage_text("owner", "RotoTeam FullName - assign owner(s) to RotoTeam."));
  EXPECT_EQ(league().teams[0].owner, "");
}

TEST_F(LeagueTest, OwnerTraceAtVerboseFive) {
  run("team TIG Tigers");
  diag().verbosity = 5;
  // The trace names just the first owner word, Jones, although Smith is given too.
  EXPECT_EQ(run("owner TIG Jones Smith"), "Owner of TIG is Jones.\n");
  // One level lower the same command is silent, so 5 is the lowest level that shows the trace.
  diag().verbosity = 4;
  EXPECT_EQ(run("owner TIG Brown"), "");
}

}  // namespace
