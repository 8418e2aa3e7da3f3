// The built-in phrase table: everything the commentary can say, as 851 groups of variant names.
// The table is kept in phrase_table.txt and built into constexpr arrays at build time, so the
// speaker, its tests and the sample generator read the same rows.
#pragma once
#include <cstdint>

constexpr int32_t PHRASE_GROUP_COUNT = 851;
// Ids 1..850 name groups; 0 is "none".
constexpr int32_t PHRASE_LAST_GROUP = PHRASE_GROUP_COUNT - 1;
constexpr int32_t PHRASE_NAME_CHARS = 32;

// One variant: the stem of its sample file ("" when the variant does not exist) and the kind of
// name sample joined behind it (0 none; 1, 2 a player; 3-10, 13 a team).
struct PHRASE_NAME {
  char name[PHRASE_NAME_CHARS];
  uint8_t kind;
};
static_assert(sizeof(PHRASE_NAME) == 33);

struct PHRASE_TABLE_ROW {
  int32_t variant_count;
  const PHRASE_NAME* names;
};

#include "audio/phrase_table_data.h"

// Group ids outside 0..850 have no variants.
constexpr int32_t phrase_variant_count(int32_t group) {
  return group >= 0 && group < PHRASE_GROUP_COUNT ? phrase_table[group].variant_count : 0;
}
// The name of a variant; null outside the group.
constexpr const PHRASE_NAME* phrase_name(int32_t group, int32_t variant) {
  return variant >= 0 && variant < phrase_variant_count(group) ? &phrase_table[group].names[variant] : nullptr;
}
// How many variants stay loaded for the whole match (0: said one at a time on demand).
constexpr int32_t phrase_resident_count(int32_t group) {
  return group >= 0 && group < PHRASE_GROUP_COUNT ? PHRASE_RESIDENT_COUNTS[group] : 0;
}

// The venues of the opening leads, in variant order: the World Cup's grounds are the first 18 (the
// leads of groups 412-415), every venue the 23 of groups 408-411.
constexpr int32_t OPENING_VENUE_COUNT = 23;
constexpr int32_t WORLD_CUP_VENUE_COUNT = 18;
inline constexpr int32_t OPENING_VENUE_ORDER[OPENING_VENUE_COUNT] = {5,  22, 14, 21, 10, 11, 4, 16, 9,  8,  6, 1,
                                                                     13, 17, 2,  3,  12, 20, 19, 15, 7,  18, 0};
