// Fielding positions: the bit of each position in a player's or a slot's position set, its code
// in files and its title in the free-agent list.
#pragma once

#include <cstdint>

constexpr uint16_t kPitcherBit = 0x0001;
constexpr uint16_t kCatcherBit = 0x0002;
constexpr uint16_t kFirstBaseBit = 0x0004;
constexpr uint16_t kSecondBaseBit = 0x0008;
constexpr uint16_t kThirdBaseBit = 0x0010;
constexpr uint16_t kShortstopBit = 0x0020;
constexpr uint16_t kOutfieldBit = 0x0040;
constexpr uint16_t kDesignatedHitterBit = 0x0080;

struct PositionDef {
  const char* code;
  uint16_t bit;
  const char* title;
};

/// The positions in the order of their bits.
inline constexpr PositionDef position_table[8] = {
    {"P", kPitcherBit, "Pitcher"},       {"C", kCatcherBit, "Catcher"},
    {"1B", kFirstBaseBit, "First Base"}, {"2B", kSecondBaseBit, "Second Base"},
    {"3B", kThirdBaseBit, "Third Base"}, {"SS", kShortstopBit, "Shortstop"},
    {"OF", kOutfieldBit, "Outfield"},    {"DH", kDesignatedHitterBit, "Designated Hitter"},
};

/// The bit of a position code, letters compared without regard to case; 0 when none.
uint16_t position_mask(const char* code);
/// The code and title of a single position bit; nullptr when no position has that bit.
const char* position_code(uint16_t mask);
const char* position_title(uint16_t mask);
