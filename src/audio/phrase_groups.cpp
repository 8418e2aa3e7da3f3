/*
 * Builds every phrase group in static storage and publishes each through a table indexed by id.
 * The constructor allocates a group's slots and enters it in the table; release destroys the
 * groups and empties the table, so lookups then give null until the next build.
 */
#include "audio/phrase_groups.h"

#include <cstdlib>
#include <new>

#include "core/labelled_allocator.h"
#include "core/random.h"

PHRASE_GROUP* phrase_groups[PHRASE_GROUP_COUNT] = {};

namespace {

// The 851 group objects, built in place in id order by build_phrase_groups.
alignas(PHRASE_GROUP) unsigned char group_storage[PHRASE_GROUP_COUNT][sizeof(PHRASE_GROUP)];
bool exit_release_registered = false;

}  // namespace

PHRASE_GROUP::PHRASE_GROUP(int32_t id, int32_t resident)
    : resident_count(resident), variant_count(phrase_variant_count(id)) {
  slots = static_cast<PHRASE_SLOT*>(mem_alloc(variant_count * static_cast<int32_t>(sizeof(PHRASE_SLOT)),
                                               "loaded group allocation"));
  for (int32_t i = 0; i < variant_count; ++i) new (&slots[i]) PHRASE_SLOT();
  // The modulo is skipped for an empty group, which would divide by zero; with 4 variants a draw
  // of 10 starts at 2.
  rotation = variant_count > 0 ? random_int() % variant_count : 0;
  start_rotation = rotation;
  if (id >= 0 && id < PHRASE_GROUP_COUNT) phrase_groups[id] = this;
}

PHRASE_GROUP::~PHRASE_GROUP() {
  if (slots != nullptr) mem_free(slots);
  slots = nullptr;
}

// Frees nothing: groups still in the table would lose their slot memory, so release them first.
void reset_phrase_group_table() {
  for (PHRASE_GROUP*& group : phrase_groups) group = nullptr;
}

void release_phrase_groups() {
  for (PHRASE_GROUP*& group : phrase_groups) {
    // Placement-built objects need an explicit destructor call; nulling the entry makes a repeated
    // release harmless.
    if (group != nullptr) group->~PHRASE_GROUP();
    group = nullptr;
  }
}

void build_phrase_groups() {
  release_phrase_groups();
  reset_phrase_group_table();
  for (int32_t id = 0; id < PHRASE_GROUP_COUNT; ++id) {
    new (group_storage[id]) PHRASE_GROUP(id, phrase_resident_count(id));
  }
  if (!exit_release_registered) {
    exit_release_registered = true;
    std::atexit(release_phrase_groups);
  }
}

PHRASE_GROUP* phrase_group(int32_t group) {
  return group >= 0 && group < PHRASE_GROUP_COUNT ? phrase_groups[group] : nullptr;
}

void restore_phrase_rotations() {
  for (PHRASE_GROUP* group : phrase_groups) {
    if (group != nullptr) group->rotation = group->start_rotation;
  }
}
