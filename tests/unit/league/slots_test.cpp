// Fielding positions and the slot table.

#include "league/slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "playerdb/positions.h"
#include "tests/unit/test_support.h"

namespace {

using testing_support::error_text;

// These tests fill a slot table through the text of the "slot" command or by calling add directly,
// then read it back through one const accessor. Commands return their message text, so an empty
// string means silent success. A slot's index is its place in the order of definition, which is
// why many checks depend on the order of the commands before them. The position tests need no
// league, since the position table and its lookups stand on their own.
class SlotsTest : public testing_support::LeagueTest {
 protected:
  const SlotTable& slots() { return league().slots; }
};

// ---------------------------------------------------------------------------------------------
// Position table and lookups

TEST(PositionTable, RowsInOrder) {
  struct Row {
    const char* code;
    uint16_t bit;
    const char* title;
  };
  // Each row's bit is 1 shifted left by the row number, so row 5, "SS", has 1 << 5 = 0x0020. One
  // bit per position lets a mask hold several positions at once.
  const Row expected[8] = {
      {"P", 0x0001, "Pitcher"},     {"C", 0x0002, "Catcher"},
      {"1B", 0x0004, "First Base"}, {"2B", 0x0008, "Second Base"},
      {"3B", 0x0010, "Third Base"}, {"SS", 0x0020, "Shortstop"},
      {"OF", 0x0040, "Outfield"},   {"DH", 0x0080, "Designated Hitter"},
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_STREQ(position_table[i].code, expected[i].code) << i;
    EXPECT_EQ(position_table[i].bit, expected[i].bit) << i;
    EXPECT_STREQ(position_table[i].title, expected[i].title) << i;
  }
}

TEST(PositionTable, MaskIgnoresCaseAndRefusesOtherWords) {
  struct Case {
    const char* word;
    uint16_t mask;
  };
  // A code has to match as a whole: the title "OUTFIELD", the shorter "O" and the longer "OFX"
  // give 0. No position has the mask 0, so it can stand for an unknown word.
  const std::vector<Case> cases = {
      {"OF", 0x0040}, {"of", 0x0040}, {"Of", 0x0040}, {"oF", 0x0040},
      {"p", 0x0001},  {"1b", 0x0004}, {"2B", 0x0008}, {"3b", 0x0010},
      {"ss", 0x0020}, {"Dh", 0x0080}, {"c", 0x0002},  {"OUTFIELD", 0},
      {"O", 0},       {"OFX", 0},     {"", 0},        {"4B", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(position_mask(c.word), c.mask) << c.word;
}

TEST(PositionTable, CodeAndTitleNeedExactlyOneBit) {
  EXPECT_STREQ(position_code(0x0020), "SS");
  EXPECT_STREQ(position_title(0x0020), "Shortstop");
  EXPECT_STREQ(position_code(0x0080), "DH");
  EXPECT_STREQ(position_title(0x0001), "Pitcher");
  // 0x0028 is 2B plus SS and 0x0003 is P plus C, so neither has a single name. 0x0100 is one bit
  // but lies past the eight rows. A caller must expect nullptr for the mask of a slot with several
  // positions.
  for (int mask : {0x0000, 0x0028, 0x0003, 0x0100, 0xFFFF}) {
    EXPECT_EQ(position_code(static_cast<uint16_t>(mask)), nullptr) << mask;
    EXPECT_EQ(position_title(static_cast<uint16_t>(mask)), nullptr) << mask;
  }
}

// ---------------------------------------------------------------------------------------------
// slot command

TEST_F(SlotsTest, SlotNameIsCutToThreeAndFoundWithoutRegardToCase) {
  EXPECT_EQ(run("slot UTIL C 1B"), "");
  ASSERT_EQ(slots().count(), 1);
  const SlotDef* def = slots().def(0);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->name, "UTI");
  // C is 0x0002 and 1B is 0x0004, together 0x0006.
  EXPECT_EQ(def->positions, 0x0006);
  EXPECT_EQ(slots().index("UTI"), 0);
  EXPECT_EQ(slots().index("uti"), 0);
  EXPECT_EQ(slots().index("Uti"), 0);
  EXPECT_EQ(slots().index("UTIL"), -1);  // over 3 characters never matches
  // A shorter word does not match as a prefix either; the whole stored name is compared.
  EXPECT_EQ(slots().index("UT"), -1);
}

TEST_F(SlotsTest, SlotNameIsStoredAsWritten) {
  run("slot of OF");
  EXPECT_EQ(slots().def(0)->name, "of");
  EXPECT_EQ(slots().index("OF"), 0);
}

TEST_F(SlotsTest, PositionsOfASlotAreCollected) {
  // A comma and a blank both separate position words, and 2B (0x0008) with SS (0x0020) gives
  // 0x0028.
  run("slot MI 2B,ss");
  ASSERT_EQ(slots().count(), 1);
  EXPECT_EQ(slots().def(0)->positions, 0x0028);
  EXPECT_EQ(position_code(slots().def(0)->positions), nullptr);
}

TEST_F(SlotsTest, UnknownPositionWordIsReportedAndSkipped) {
  // The bad word costs only itself: OF (0x0040) and DH (0x0080) after it still give 0x00C0.
  EXPECT_EQ(run("slot OF OUTFIELD OF dh"), error_text("Unknown position: ", "OUTFIELD"));
  ASSERT_EQ(slots().count(), 1);
  EXPECT_EQ(slots().def(0)->positions, 0x00C0);
}

TEST_F(SlotsTest, SlotWithoutValidPositionsIsNotAdded) {
  // Messages follow the order of the words. The last one shows the name already cut from "ABCD" to
  // "ABC".
  EXPECT_EQ(run("slot ABCD Q Z"), error_text("Unknown position: ", "Q") +
                                      error_text("Unknown position: ", "Z") +
                                      error_text("Slot has no valid positions: ", "ABC"));
  EXPECT_EQ(slots().count(), 0);
  EXPECT_EQ(slots().index("ABC"), -1);
}

TEST_F(SlotsTest, SlotWithANameAndNoPositionWordsIsNotAdded) {
  // The first word is taken as the name even when it is also a position code, so no position is
  // left here.
  EXPECT_EQ(run("slot C"), error_text("Slot has no valid positions: ", "C"));
  EXPECT_EQ(slots().count(), 0);
}

TEST_F(SlotsTest, SlotWithoutANameIsAUsageError) {
  EXPECT_EQ(run("slot"), error_text("Not enough paramters.  Usage:\n", "slot") +
                             error_text(" ", "SlotName Positions - Roster slot description."));
  EXPECT_EQ(slots().count(), 0);
}

TEST_F(SlotsTest, FirstDefinitionOfANameWinsSilently) {
  run("slot P P");
  EXPECT_EQ(run("slot p OF"), "");
  EXPECT_EQ(run("slot Pxy C"), "");  // cut to "Pxy": a different name
  ASSERT_EQ(slots().count(), 2);
  EXPECT_EQ(slots().def(0)->name, "P");
  EXPECT_EQ(slots().def(0)->positions, 0x0001);
  // The match with "Pxy" leaves slot 1 with its catcher bit 0x0002; the OF given here is dropped.
  EXPECT_EQ(run("slot PXYZ OF"), "");  // cut to "PXY", the same name as "Pxy"
  EXPECT_EQ(slots().count(), 2);
  EXPECT_EQ(slots().def(1)->positions, 0x0002);
}

TEST_F(SlotsTest, SlotAddIgnoresANameAlreadyThereInAnyCase) {
  // Calling add without the command shows that the check for an existing name lies in the table
  // itself.
  league().slots.add(SlotDef{"OF", 0x0040}, diag());
  league().slots.add(SlotDef{"of", 0x0002}, diag());
  EXPECT_EQ(slots().count(), 1);
  EXPECT_EQ(slots().def(0)->positions, 0x0040);
}

TEST_F(SlotsTest, TableGrowsByTenAndKeepsItsRows) {
  EXPECT_EQ(slots().capacity(), 0);
  const char* names[] = {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "SA"};
  for (int i = 0; i < 11; ++i) {
    // The shift wraps after eight slots, so slot 8 gets 0x0001 again and no mask is zero.
    league().slots.add(SlotDef{names[i], static_cast<uint16_t>(1u << (i % 8))}, diag());
    EXPECT_EQ(slots().count(), i + 1);
    EXPECT_EQ(slots().capacity(), i < 10 ? 10 : 20) << "after slot " << i;
  }
  // The eleventh add raised the capacity from 10 to 20; names, masks and indices from before that
  // growth must still be the same.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(slots().index(names[i]), i);
    ASSERT_NE(slots().def(i), nullptr);
    EXPECT_EQ(slots().def(i)->name, names[i]);
    EXPECT_EQ(slots().def(i)->positions, 1u << (i % 8));
  }
}

// A roster entry names its slot in a signed 8-bit field, so the table stops at 128 slots: a later
// slot would lose its name or alias the first one.
TEST_F(SlotsTest, TableStopsAtTheSlotsAnEntryCanName) {
  // Names of three characters: S00, S01, ... S3J is the 128th, P3K (a pitcher's slot) the 129th.
  const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The number is written in base 36 after the first letter: 127 = 3 * 36 + 19 gives "3J", and 128
  // gives "3K".
  auto name = [&](int i) {
    return std::string{i == 128 ? 'P' : 'S', digits[i / 36], digits[i % 36]};
  };
  std::string errors;
  for (int i = 0; i < 130; ++i) errors += run("slot " + name(i) + (i == 128 ? " P" : " OF"));
  // The largest signed 8-bit value is 127, so the indices 0 to 127 make 128 slots. Numbers 128 and
  // 129 are refused with one message each.
  EXPECT_EQ(slots().count(), 128);
  EXPECT_EQ(errors, error_text("Can't allocate slots table.", "") +
                        error_text("Can't allocate slots table.", ""));
  EXPECT_EQ(slots().index("S3J"), 127);
  EXPECT_EQ(slots().def(127)->name, "S3J");
  EXPECT_EQ(slots().index("P3K"), -1);
  // A name already there is still ignored without a message.
  EXPECT_EQ(run("slot S00 C"), "");
  // The slot that was refused is unknown to the roster commands.
  run("team TT Tiny Team");
  // This command and the next differ only in the slot word, so the refusal comes from the slot
  // alone. The second one uses index 127, the highest an entry can hold.
  EXPECT_EQ(run("add TT DOE J P3K 25 a John Doe"), error_text("Add - Invalid Slot.", "P3K"));
  EXPECT_EQ(run("add TT DOE J S3J 25 a John Doe"), "");
}

TEST_F(SlotsTest, SlotDefOutsideTheTableIsNone) {
  run("slot C C");
  run("slot OF OF");
  EXPECT_NE(slots().def(0), nullptr);
  EXPECT_NE(slots().def(1), nullptr);
  // index gives -1 for an unknown name, so its result can be passed to def without a check,
  // provided the caller tests for nullptr.
  EXPECT_EQ(slots().def(-1), nullptr);
  // Index 2 equals the count, so the limit is the number of slots in use and not the capacity.
  EXPECT_EQ(slots().def(2), nullptr);
  EXPECT_EQ(slots().def(100), nullptr);
}

TEST_F(SlotsTest, PitcherSlotIsDecidedByACapitalPInTheName) {
  run("slot P P");
  run("slot SP P");
  run("slot pk P");  // small p: a batter's slot although it holds pitchers
  run("slot PX C");  // capital P: a pitcher's slot although it holds catchers
  run("slot Pitcher P");
  struct Case {
    int index;
    bool pitcher;
  };
  // Only the first letter counts: "SP" at index 1 has its capital P in second place and is no
  // pitcher's slot, while "Pitcher", cut to "Pit", is one. Indices outside the table, such as -1
  // and 5, give false.
  const std::vector<Case> cases = {{0, true}, {1, false},  {2, false}, {3, true},
                                   {4, true}, {-1, false}, {5, false}, {100, false}};
  for (const Case& c : cases) EXPECT_EQ(slots().is_pitcher_slot(c.index), c.pitcher) << c.index;
}

TEST_F(SlotsTest, SlotTraceAtVerboseFour) {
  diag().verbosity = 4;
  // The trace lists the collected positions joined by a comma and a blank, although the command
  // separated them by a blank only.
  EXPECT_EQ(run("slot MI 2B SS"), "Define slot MI; position list: 2B, SS\n");
  // The trace comes before the check for positions, so a slot that is then refused still appears
  // with an empty list.
  EXPECT_EQ(run("slot CF"), "Define slot CF; position list: \n" +
                                error_text("Slot has no valid positions: ", "CF"));
  // At level 3 the trace is silent, so 4 is the lowest level that shows it.
  diag().verbosity = 3;
  EXPECT_EQ(run("slot OF OF"), "");
}

}  // namespace
