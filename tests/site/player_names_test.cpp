// The key of a player's page and the name the site shows him by, from his names as the player
// database holds them.
#include "site/model/player_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayerNames, TheKeyIsTheKindAndTheFoldedNamesWithOtherBytesInHex) {
  struct Case {
    const char* last;
    const char* first;
    bool pitcher;
    const char* key;
  };
  const Case cases[] = {
      {"McCrocuze", "TP", true, "p-mccrocuze-tp"},
      {"MCCROCUZE", "tp", true, "p-mccrocuze-tp"},  // the same player whatever the case
      {"McCrocuze", "TP", false, "b-mccrocuze-tp"},
      {"Smith", "", false, "b-smith-"},
      {"Jones2", "A", false, "b-jones2-a"},
      {"O'Neil", "J", false, "b-o_27neil-j"},
      {"De La", "X.", false, "b-de_20la-x_2e"},
      {"Pe\xC3\xB1"
       "a",
       "J", false, "b-pe_c3_b1a-j"},  // UTF-8, byte by byte
      {"Pe\xF1"
       "a",
       "J", false, "b-pe_f1a-j"},              // a Latin-1 byte
      {"A-B_C", "D", false, "b-a_2db_5fc-d"},  // '-' and '_' too, so parts stay apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(player_page_key(c.last, c.first, c.pitcher), c.key) << c.last << ", " << c.first;
  }
}

TEST(PlayerNames, TheNameIsTheInitialsAsCapitalsWithPointsThenTheLastName) {
  struct Case {
    const char* last;
    const char* first;
    const char* name;
  };
  const Case cases[] = {
      {"McCrocuze", "TP", "T.P. McCrocuze"},
      {"Cedinro", "Me", "M.E. Cedinro"},
      {"Smith", "", "Smith"},
      {"Kodoudeaberg", ".", "Kodoudeaberg"},  // the weekly files' stand-in for no first name
      {"Pe\xC3\xB1"
       "a",
       "\xC3\x91o",
       "\xC3\x91.O. Pe\xC3\xB1"
       "a"},                                   // a UTF-8 letter whole
      {"Dupr\xE9", "\xE9", "\xE9. Dupr\xE9"},  // a Latin-1 byte alone
      {"Cut",
       "\xC3"
       "a",
       "\xC3.A. Cut"},  // a UTF-8 lead byte without its follower
      {"Odd", "1x", "1.X. Odd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initials_name(c.last, c.first), c.name) << c.last << ", " << c.first;
  }
}

}  // namespace
