// The phrase groups of one run: for every group of the phrase table, its slots (one per variant,
// holding the loaded sample or the mark of a streamed file), how many variants stay loaded for the
// whole match, and the rotation that chooses the next variant. The speaker fills and empties the
// slots; the groups themselves live from start-up to exit.
#pragma once
#include <cstdint>

#include "audio/phrase_table.h"

constexpr int32_t PHRASE_SLOT_NOT_LOADED = -3;
constexpr int32_t PHRASE_SLOT_STREAMED = -2;

struct PHRASE_SLOT {
  int32_t sample = PHRASE_SLOT_NOT_LOADED;  // a sound-library slot when 0 or more
  uint8_t kind = 0;                         // the name kind of the variant loaded here
  int32_t data_bytes = 0;                   // of the loaded compressed sample; 0 otherwise
  const char* folder = nullptr;             // where the loaded or streamed file was found
  int32_t name_index = -1;                  // the group's variant whose file that is
};

struct PHRASE_GROUP {
  int32_t resident_count = 0;
  int32_t rotation = 0;  // the last variant said
  int32_t start_rotation = 0;  // the rotation drawn at start-up, where each match starts
  PHRASE_SLOT* slots = nullptr;
  int32_t variant_count = 0;

  // One slot per variant (from mem_alloc), all not loaded; the rotation starts at a random variant
  // (one draw); the group registers itself in phrase_groups.
  PHRASE_GROUP(int32_t id, int32_t resident);
  ~PHRASE_GROUP();
  PHRASE_GROUP(const PHRASE_GROUP&) = delete;
  PHRASE_GROUP& operator=(const PHRASE_GROUP&) = delete;
};

// By group id; null until build_phrase_groups.
extern PHRASE_GROUP* phrase_groups[PHRASE_GROUP_COUNT];

void reset_phrase_group_table();
// Builds the 851 groups in id order, so their starting rotations are the generator's next 851
// draws (taken before it is seeded, they are the same on every run). A second build frees the
// first one's groups. The groups are freed at exit.
void build_phrase_groups();
// Frees every group's slots and empties the table.
void release_phrase_groups();
// The group of an id, or null.
PHRASE_GROUP* phrase_group(int32_t group);
// Every group back to its start-up rotation, so that each match says its phrases in the same
// turns whatever was said before it.
void restore_phrase_rotations();
