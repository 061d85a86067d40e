// A hash index over the player records for lookups by a full key (one with a first name). Such a
// key equals at most one player, the one the tree's search finds, so the index gives the same
// answers in one probe. Keys without a first name match by the tree's search path and never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/words.h"

struct PlayerStatNode;
struct PlayerKey;

/// Names equal without regard to case.
bool same_name(const char* a, const char* b);

/// A player's names with a-z raised and the rest of each field zero: two names are equal as
/// same_name has it exactly when their folded forms are, and memcmp orders them as
/// compare_nocase does.
struct FoldedName {
  char last[16];  // 15 characters at most
  char first[4];  // 3 characters at most
};

/// What a full-key lookup compares: the folded names, the kind, and their hash.
struct FoldedKey {
  FoldedName name;
  uint8_t is_batter;
  uint32_t hash;
};

/// Folds `last_length` characters of `last` (at most 15) and `first_length` of `first` (at most
/// 3) and hashes them with the kind.
void fold_key(FoldedKey* key, const char* last, std::size_t last_length, const char* first,
              std::size_t first_length, uint8_t is_batter);
/// The same from two words that are followed by at least 16 readable bytes, as the words of a
/// read block are, except that the hash is left 0: a line's player is mostly found without it.
inline void fold_names_in_block(FoldedKey* key, const WordSpan& last, const WordSpan& first,
                                uint8_t is_batter);
/// The hash of folded names and a kind, as the index hashes a key.
uint32_t folded_hash(const FoldedName& name, uint8_t is_batter);
/// The same from NUL-terminated names, each cut to its field.
void fold_key(FoldedKey* key, const char* last, const char* first, uint8_t is_batter);
/// True when the record is the player of the folded key.
bool folded_match(const PlayerStatNode* node, const FoldedKey& key);

class PlayerIndex {
 public:
  /// An empty index. It may be unable to serve (no memory): ready() tells.
  PlayerIndex();
  bool ready() const { return ready_; }
  void add(PlayerStatNode* node);
  /// Makes room for `players` records in all, so that adding them needs no growing; nothing
  /// changes when memory is short.
  void reserve(std::size_t players);
  /// The player whose names equal the key's without regard to case, of the key's kind; nullptr
  /// when none. REQUIRES: key->first is not empty, ready().
  PlayerStatNode* find(const PlayerKey* key) const;
  PlayerStatNode* find(const FoldedKey& key) const;

 private:
  void place(PlayerStatNode* node);
  void give_up();
  bool grow(std::size_t size);

  // Open addressing with linear probing; the table is kept at most half full when memory allows.
  std::vector<PlayerStatNode*> slots_;
  std::size_t used_ = 0;
  bool ready_ = false;
};

#if defined(__SSE2__)
namespace player_index_detail {

// The first `length` bytes of `text` (16 are read), a-z raised, the rest zero.
inline __m128i fold_bytes(const char* text, std::size_t length) {
  const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  bytes = _mm_and_si128(bytes, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(length)), iota));
  __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
  return _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
}

}  // namespace player_index_detail

inline void fold_names_in_block(FoldedKey* key, const WordSpan& last, const WordSpan& first,
                                uint8_t is_batter) {
  constexpr std::size_t kLast = sizeof key->name.last - 1;
  constexpr std::size_t kFirst = sizeof key->name.first - 1;
  using player_index_detail::fold_bytes;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(key->name.last),
                   fold_bytes(last.text, last.length < kLast ? last.length : kLast));
  auto first_bytes = static_cast<uint32_t>(
      _mm_cvtsi128_si32(fold_bytes(first.text, first.length < kFirst ? first.length : kFirst)));
  std::memcpy(key->name.first, &first_bytes, sizeof key->name.first);
  key->is_batter = is_batter;
  key->hash = 0;
}
#else
inline void fold_names_in_block(FoldedKey* key, const WordSpan& last, const WordSpan& first,
                                uint8_t is_batter) {
  fold_key(key, last.text, last.length, first.text, first.length, is_batter);
  key->hash = 0;
}
#endif
