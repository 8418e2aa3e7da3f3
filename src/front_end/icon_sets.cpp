/*
 * Loads and frees sprite banks so that the loaded sets match the mask a screen asks for. A mask
 * runs over the file table once per loader; wanted sets are loaded, the loader's others are freed,
 * and sets already in the right state are left alone. The busy and coin toss sets belong to
 * neither loader, so masks never touch them. Each set's frame array has a fixed address, which
 * templates can hold across loads.
 */
#include "front_end/icon_sets.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "front_end/game_settings.h"
#include "menu/sprite_banks.h"

namespace {

struct LOADED_SET {
  int32_t handle = -1;
  SPRITE_TABLE_WORD table[MOST_SET_FRAMES] = {};
  // What the templates read: the handles while loaded, null otherwise.
  const void* frames[MOST_SET_FRAMES] = {};
};

LOADED_SET sets[ICON_SET_COUNT];

constexpr bool fits_tables() {
  for (const ICON_SET_FILE& f : ICON_SET_FILES) {
    if (f.frame_count < 1 || f.frame_count > MOST_SET_FRAMES) return false;
  }
  return true;
}
static_assert(fits_tables(), "a set's frames must fit its sprite table");

// load_set and free_set index by id, while apply_mask walks the table and passes each file's id
// on; a row out of order would load the wrong file.
constexpr bool listed_in_order() {
  for (int32_t i = 0; i < ICON_SET_COUNT; ++i) {
    if (ICON_SET_FILES[i].id != i) return false;
  }
  return true;
}
static_assert(listed_in_order(), "the set files are listed by their ids");

void load_set(ICON_SET_ID id) {
  LOADED_SET& set = sets[id];
  if (set.handle >= 0) return;
  const ICON_SET_FILE& file = ICON_SET_FILES[id];
  // A fresh table of frame offsets; the loader turns them into handles.
  for (int32_t i = 0; i < MOST_SET_FRAMES; ++i) set.table[i] = 0;
  set.handle = load_sprite_bank(file.path, set.table, file.frame_count);
  if (set.handle < 0) {
    // Without a bank the table keeps file offsets, which the templates would draw as handles.
    char text[300];
    std::snprintf(text, sizeof text, "No sprite bank slot is free for the icon set %s", file.path);
    fatal_error_text(text, 0, 0, __FILE__, __LINE__);
  }
  const SPRITE_ENTRY* bank = sprite_bank(set.handle);
  // Only entries the bank reports as relocated are handles; the rest of the array is set to null.
  const int32_t handles = bank != nullptr ? bank->relocated : 0;
  for (int32_t i = 0; i < MOST_SET_FRAMES; ++i) {
    set.frames[i] = i < handles ? reinterpret_cast<const void*>(set.table[i]) : nullptr;
  }
}

void free_set(ICON_SET_ID id) {
  LOADED_SET& set = sets[id];
  if (set.handle < 0) return;
  // The array itself stays, so a template still pointing into it reads null instead of a handle
  // from the freed bank.
  for (const void*& frame : set.frames) frame = nullptr;
  free_sprite_bank(set.handle);
  set.handle = -1;
}

void apply_mask(ICON_SET_LOADER loader, uint32_t mask) {
  for (const ICON_SET_FILE& file : ICON_SET_FILES) {
    if (file.loader != loader) continue;
    // The two team name files share bit 0x80: with language 1 the English set fails this test and
    // is freed, and the French one is loaded. A language change therefore takes effect at the next
    // mask applied.
    const bool wanted =
        (mask & file.mask_bit) != 0 && (file.language < 0 || file.language == game_settings.language);
    if (wanted) {
      load_set(file.id);
    } else {
      free_set(file.id);
    }
  }
}

// Each screen's mask goes to both loaders.
void apply_both(uint32_t mask) {
  // Each loader skips the other's sets, so both must run for sets outside the mask to be freed.
  load_icon_sets(mask);
  load_igm_icon_sets(mask);
}

}  // namespace

void load_icon_sets(uint32_t mask) { apply_mask(ICON_SET_LOADER::front_end, mask); }
void unload_icon_sets() { load_icon_sets(0); }
void load_igm_icon_sets(uint32_t mask) { apply_mask(ICON_SET_LOADER::in_game, mask); }
void unload_igm_icon_sets() { load_igm_icon_sets(0); }

void load_busy_icon(int32_t type) {
  if (type == 0) {
    load_set(SET_BUSY);
  } else {
    free_set(SET_BUSY);
  }
  free_set(SET_COIN_TOSS);
}

void unload_busy_icon() {
  free_set(SET_BUSY);
  free_set(SET_COIN_TOSS);
}

void load_coin_toss_icons() {
  load_set(SET_COIN_TOSS);
  load_set(SET_COMMON_RED);
}

void unload_coin_toss_icons() {
  free_set(SET_COIN_TOSS);
  load_set(SET_COMMON_RED);
}

void load_main_menu_icons() { apply_both(MAIN_MENU_ICONS); }
void load_main_menu_icons_series() { apply_both(MAIN_MENU_ICONS_SERIES); }

void load_team_select_icons(int32_t with_headings) {
  // 0x25 is the common set (0x1), the blue set (0x4) and the team logos (0x20); headings add the
  // player statistics set of the current language.
  uint32_t mask = 0x25;
  if (with_headings != 0) mask |= game_settings.language == 1 ? 0x1000 : 0x800;
  apply_both(mask);
}

// 0xC5 is common, blue, cropped logos and team names; the top bit picks the French (0x1000) or
// English (0x800) statistics set.
void load_squad_icons() { apply_both(game_settings.language == 1 ? 0x10C5 : 0x8C5); }
void load_statistics_icons() { apply_both(STATISTICS_ICONS); }
void load_igm_common_icons() { apply_both(IGM_COMMON_ICONS); }
void load_igm_play_selection_icons() { apply_both(IGM_PLAY_SELECTION_ICONS); }
void load_igm_infringement_icons() { apply_both(IGM_INFRINGEMENT_ICONS); }
void load_igm_replay_icons() { apply_both(IGM_REPLAY_ICONS); }
void load_igm_settings_icons() { apply_both(IGM_SETTINGS_ICONS); }
void load_igm_coin_toss_icons() { apply_both(IGM_COIN_TOSS_ICONS); }
void load_igm_statistics_icons() { apply_both(IGM_STATISTICS_ICONS); }

bool is_icon_set_loaded(ICON_SET_ID set) { return set >= 0 && set < ICON_SET_COUNT && sets[set].handle >= 0; }

const void* const* icon_set_frames(ICON_SET_ID set, int32_t first) {
  // The limit is the table size, not the set's own frame count, so an index past the set's last
  // frame gives the address of a null entry.
  if (set < 0 || set >= ICON_SET_COUNT || first < 0 || first >= MOST_SET_FRAMES) return nullptr;
  return &sets[set].frames[first];
}

void icon_sets_reset() {
  for (int32_t id = 0; id < ICON_SET_COUNT; ++id) free_set(static_cast<ICON_SET_ID>(id));
}
