/*
 * Gives each person on the pitch a looks record from a fixed pool, holding the words that pick his
 * textures and objects and one body instance per level of detail. Words are built first and
 * survive rebuilds; building the appearance then picks a kit folder and body set and makes the
 * instances from body models shared by everyone. The first built appearance loads those shared
 * models and the last one freed releases them, so the user count must match the builds exactly.
 * Once built, the texture coordinates of each kit region are remembered, which lets mud be applied
 * later by rebinding them with a changed kit word.
 */
#include "presentation/player_looks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/fatal_error.h"
#include "engine/draw_interface.h"
#include "match_model/animation_seam.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "presentation/match_sources.h"
#include "presentation/match_world.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/model_variant.h"

namespace {

constexpr int32_t KIT_TEAM_COUNT = 22;
// Home and away kit colour codes by team id; 21 the officials.
constexpr int32_t KIT_COLOURS[KIT_TEAM_COUNT][2] = {
    {9, 9}, {4, 1}, {3, 1}, {1, 6}, {1, 1},  {6, 1}, {5, 5},  {6, 1}, {13, 6}, {6, 1}, {0, 1},
    {4, 3}, {6, 4}, {5, 1}, {3, 6}, {3, 6}, {6, 6}, {10, 9}, {3, 8}, {6, 1}, {6, 4}, {7, 2}};
// Training kits are worn as these colours, for the officials' kit choice.
constexpr int32_t TRAINING_HOME_COLOUR = 3;
constexpr int32_t TRAINING_AWAY_COLOUR = 5;

// The modes from this one to the next constant, both included, take the competition kit subfolder.
constexpr int32_t GAME_MODE_TRI_NATIONS = 7;
constexpr int32_t GAME_MODE_CALCUTTA_CUP = 10;

const char* const KIT_STATE_WORDS[2] = {"CLEAN", "MUDDY"};
const char* const HEADGEAR_WORDS[] = {"NONE", "BAND", "HELMET"};
const char* const FACE_WORDS[] = {"FAIR1",     "FAIR2",     "FAIR3",     "FAIR4",     "TAN1",     "TAN2",    "TAN3",
                                  "TAN4",      "ORIENTAL1", "ORIENTAL2", "ORIENTAL3", "ORIENTAL4", "PACIFIC1", "PACIFIC2",
                                  "PACIFIC3",  "PACIFIC4",  "DARK1",     "DARK2",     "DARK3",     "DARK4"};
const char* const FACIAL_HAIR_WORDS[] = {"NONE", "TASHE", "GOATEE", "BEARD"};
const char* const SKIN_WORDS[] = {"FAIR", "TAN", "ORIENTAL", "PACIFIC", "DARK"};
const char* const HAIR_COLOUR_WORDS[] = {"BLONDE", "BROWN", "BLACK", "GINGER"};
const char* const HAIR_STYLE_WORDS[] = {"BALD", "STUBBLE", "SHORT"};
const char* const SHIRT_WORDS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
const char* const FLAG_WORD = "FLAG";

// A region's position here is its bit number in the tackle mud table, so reordering the rows would
// move the mud. Unused entries are null and are skipped when the names are looked up.
const char* const KIT_REGIONS[KIT_REGION_COUNT][KIT_REGION_ENTRIES] = {
    {"flexi_sleeveleft", "flexi_farmleft", "FARM_LEFT", "SLEEVE_LEFT", nullptr},
    {"flexi_sleeveright", "flexi_farmright", "FARM_RIGHT", "SLEEVE_RIGHT", nullptr},
    {"PELVIS", "flexi_shortleft", "flexi_shortright", "SHORT_LEFT", "SHORT_RIGHT"},
    {"flexi_thighleft", "KNEE_LEFT", "flexi_sockleft", "THIGH_LEFT", "SOCK_LEFT"},
    {"flexi_thighright", "KNEE_RIGHT", "flexi_sockright", "THIGH_RIGHT", "SOCK_RIGHT"},
    {"BOOT_LEFT", nullptr, nullptr, nullptr, nullptr},
    {"BOOT_RIGHT", nullptr, nullptr, nullptr, nullptr},
    {"TORSO", "flexi_waist", "flexi_torso", "Number", nullptr}};

// The regions each contact kind 0-21 muddies, as bits.
constexpr uint8_t region_bits(std::initializer_list<int> regions) {
  uint8_t bits = 0;
  for (int r : regions) bits = static_cast<uint8_t>(bits | (1u << r));
  return bits;
}
constexpr int32_t CONTACT_KIND_COUNT = 22;
constexpr uint8_t TACKLE_MUD[CONTACT_KIND_COUNT] = {
    region_bits({0, 2, 3, 4, 5, 6, 7}), region_bits({0, 1, 2, 3, 4, 6, 7}), region_bits({0, 1, 2, 3, 4, 5, 7}),
    region_bits({0, 2, 3, 5, 7}),       region_bits({1, 2, 4, 6, 7}),       region_bits({0, 1, 2, 3, 4, 6, 7}),
    region_bits({1, 2, 4, 6, 7}),       region_bits({0, 1, 2, 3, 4, 5}),    region_bits({0, 1, 2, 3, 4, 6}),
    region_bits({1, 2, 3, 5, 7}),       region_bits({0, 1, 2, 3, 4, 5}),    region_bits({0, 2, 4, 6, 7}),
    region_bits({0, 1, 4, 6}),          region_bits({0, 1, 4, 6}),          region_bits({3, 4}),
    region_bits({1, 2, 4, 6}),          region_bits({0, 2, 3, 5}),          region_bits({0, 2, 3, 5}),
    region_bits({0, 2, 3, 5}),          region_bits({0, 2, 5}),             region_bits({1, 2, 4, 6}),
    region_bits({0, 1, 2, 3, 5, 6, 7})};

// Live and replay thresholds (levels 0-3, the fifth always 0) and the shadow quality of each level.
struct LOD_ROW {
  float live[4];
  float replay[4];
  int32_t shadow[PLAYER_LOD_COUNT];
};
constexpr LOD_ROW SOFTWARE_LOD_ROWS[4] = {
    {{100, 0.8f, 0.65f, 0.13f}, {100, 0.8f, 0.65f, 0.13f}, {2, 2, 2, 2, 2}},
    {{100, 0.8f, 0.65f, 0.13f}, {100, 0.8f, 0.65f, 0.13f}, {2, 2, 2, 2, 2}},
    {{100, 0.4f, 0.15f, 0.07f}, {100, 0.4f, 0.15f, 0.07f}, {1, 1, 2, 2, 2}},
    {{0.4f, 0.15f, 0.07f, 0}, {0.4f, 0.15f, 0.07f, 0}, {0, 1, 2, 2, 2}}};
constexpr LOD_ROW HARDWARE_LOD_ROWS[4] = {
    {{100, 0.6f, 0.4f, 0.15f}, {100, 0.4f, 0.15f, 0.07f}, {2, 2, 2, 2, 2}},
    {{100, 0.4f, 0.15f, 0.07f}, {0.4f, 0.15f, 0.07f, 0}, {1, 1, 2, 2, 2}},
    {{0.4f, 0.15f, 0.07f, 0}, {0.4f, 0.15f, 0.07f, 0}, {1, 1, 2, 2, 2}},
    {{0.4f, 0.15f, 0.07f, 0}, {0.4f, 0.15f, 0.07f, 0}, {0, 1, 2, 2, 2}}};

// An appearance handle is an index into this pool. The pool never moves, so pointers to a record's
// models stay usable until the record is released.
PLAYER_LOOKS looks_records[LOOKS_RECORD_COUNT];
// Shared source models, laid out as body set times BODY_LEVEL_COUNT plus level. The players'
// instances are built from them, so they must outlive every built appearance.
QRM_MODEL* lod_models[BODY_SET_COUNT * BODY_LEVEL_COUNT] = {};
// Counts built appearances, not claimed records: someone who has only words is not a user.
int32_t appearance_users = 0;
int32_t officials_built = 0;
DRAW_PACKET* carrier_packet = nullptr;
float lod_live[PLAYER_LOD_COUNT] = {};
float lod_replay[PLAYER_LOD_COUNT] = {};
int32_t lod_shadow[PLAYER_LOD_COUNT] = {};

template <size_t N>
const char* word_from(const char* const (&table)[N], int32_t code) {
  return code >= 0 && static_cast<size_t>(code) < N ? table[code] : nullptr;
}

// Keeps the pointer, not a copy of the text, so words must be permanent strings such as the tables
// above. A full list drops further words silently.
void add_word(const char** list, int32_t& count, const char* word) {
  if (word != nullptr && count < LOOKS_WORD_LIMIT) list[count++] = word;
}

// The record a handle names, taking a free one for a person who has none yet.
PLAYER_LOOKS& looks_for_words(PLAYER_APPEARANCE& appearance) {
  if (PLAYER_LOOKS* looks = appearance_looks(appearance)) return *looks;
  for (int32_t i = 0; i < LOOKS_RECORD_COUNT; ++i) {
    if (looks_records[i].in_use != 0) continue;
    looks_records[i] = PLAYER_LOOKS{};
    looks_records[i].in_use = 1;
    appearance.looks = i;
    return looks_records[i];
  }
  fatal_error_text("Too many player appearances", 0, 0, __FILE__, __LINE__);
}

// Picks the first officials' kit that avoids the worn colours: 0 unless a team wears 6, then 1
// unless a team wears 4, then 2. Colours 6 and 1 give kit 1, colours 6 and 4 give kit 2. Unknown
// colours of -1 clash with nothing and give 0.
int32_t worn_official_kit(int32_t home_colour, int32_t away_colour) {
  if (home_colour != 6 && away_colour != 6) return 0;
  if (home_colour != 4 && away_colour != 4) return 1;
  return 2;
}

// The quiet counterpart of check_kit_team: a fixture team without a colour row only skips the
// clash test, while asking for the kit of an unknown team is fatal.
bool has_kit_colours(int32_t team_id) { return team_id >= 0 && team_id < KIT_TEAM_COUNT; }

void check_kit_team(int32_t team_id) {
  if (team_id >= 0 && team_id <= OFFICIAL_TEAM_ID) return;
  char text[64];
  std::snprintf(text, sizeof text, "Team id %d has no kit", static_cast<int>(team_id));
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

const char* team_folder(int32_t team_id) {
  return TEAM_TEXTURE_FOLDERS[team_id == OFFICIAL_TEAM_ID ? OFFICIALS_TEAM_FOLDER : team_id];
}

// Built models must be freed before this, because overwriting the record forgets them. The
// instance pointers are cleared too, as they point into the record.
void release_looks(PLAYER_APPEARANCE& appearance) {
  if (PLAYER_LOOKS* looks = appearance_looks(appearance)) *looks = PLAYER_LOOKS{};
  appearance.looks = -1;
  std::fill(std::begin(appearance.lod_instances), std::end(appearance.lod_instances), nullptr);
}

// Everything one software packet of the body can hold: all its objects and skin groups.
void body_totals(const QRM_MODEL& model, int32_t& vertices, int32_t& triangles) {
  vertices = 0;
  triangles = 0;
  for (int32_t o = 0; o < model.object_count; ++o) {
    vertices += model.objects[o].vertex_count;
    triangles += model.objects[o].face_count;
  }
  for (int32_t g = 0; g < model.group_count; ++g) {
    vertices += model.groups[g].vertex_count;
    triangles += model.groups[g].triangle_count;
  }
}

// Coordinates at the target of an option row: one per vertex of its object or group.
int32_t option_target_size(const QRM_MODEL& model, int32_t row) {
  if (row < 0 || row >= model.option_count) return 0;
  const QRM_UV_OPTION& option = model.options[row];
  if (option.target_is_group == 0) {
    return option.target >= 0 && option.target < model.object_count ? model.objects[option.target].vertex_count : 0;
  }
  return option.target >= 0 && option.target < model.group_count ? model.groups[option.target].vertex_count : 0;
}

}  // namespace

KIT_CONTEXT current_kit_context() {
  KIT_CONTEXT context;
  context.home_team = settings_seam().home_team_id();
  context.away_team = settings_seam().away_team_id();
  context.game_mode = match_world.settings.game_mode;
  context.training = replay_sources().is_referee_off();
  return context;
}

// The one gate from handle to record: a handle out of range or a record not in use gives null,
// which callers take as no looks.
PLAYER_LOOKS* appearance_looks(const PLAYER_APPEARANCE& appearance) {
  if (appearance.looks < 0 || appearance.looks >= LOOKS_RECORD_COUNT) return nullptr;
  PLAYER_LOOKS& looks = looks_records[appearance.looks];
  return looks.in_use != 0 ? &looks : nullptr;
}

void build_appearance_words(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player) {
  if (player == nullptr) return;
  PLAYER_LOOKS& looks = looks_for_words(appearance);
  looks.word_count = 0;
  looks.swap_count = 0;
  // The kit state has to be the first word, because set_kit_region_state overwrites words[0] when
  // the kit gets dirty.
  add_word(looks.words, looks.word_count, KIT_STATE_WORDS[player->kit_state == 1 ? KIT_MUDDY : KIT_CLEAN]);
  add_word(looks.words, looks.word_count, word_from(FACE_WORDS, player->face_texture));
  add_word(looks.words, looks.word_count, word_from(FACIAL_HAIR_WORDS, player->facial_hair));
  add_word(looks.words, looks.word_count, word_from(SKIN_WORDS, player->skin));
  add_word(looks.words, looks.word_count, word_from(HAIR_COLOUR_WORDS, player->hair_colour));
  add_word(looks.words, looks.word_count, word_from(HAIR_STYLE_WORDS, player->hair_length));
  // Without a headgear word the bodies keep every alternative object and refuse themselves.
  const char* headgear = word_from(HEADGEAR_WORDS, player->headgear);
  add_word(looks.swap_words, looks.swap_count, headgear != nullptr ? headgear : HEADGEAR_WORDS[0]);
}

// The index counts from zero: 0 gives shirt \"1\" and 14 gives \"15\", and anything outside leaves
// the number out. Call it before build_player_appearance, which makes unnumbered words only when
// there are none yet.
void build_numbered_appearance_words(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t shirt_index) {
  if (player == nullptr) return;
  build_appearance_words(appearance, player);
  PLAYER_LOOKS& looks = *appearance_looks(appearance);
  add_word(looks.words, looks.word_count, word_from(SHIRT_WORDS, shirt_index));
}

// The fixture decides who changes, and the home flag then says which side this player is on. The
// colours worked out along the way matter only to the officials, whose kit must differ from what
// both teams end up wearing.
std::string choose_kit_folder(const KIT_CONTEXT& context, int32_t team_id, int32_t home_flag) {
  check_kit_team(team_id);
  const bool official = team_id == OFFICIAL_TEAM_ID;
  bool home_changes = false;
  bool away_changes = false;
  int32_t home_colour = -1;
  int32_t away_colour = -1;
  std::string folder;
  if (context.training != 0) {
    folder = official ? team_folder(OFFICIAL_TEAM_ID) : TRAINING_TEXTURE_FOLDER;
    // Training sides share one folder, so the away side is always sent to the away subfolder to
    // tell them apart.
    away_changes = true;
    home_colour = TRAINING_HOME_COLOUR;
    away_colour = TRAINING_AWAY_COLOUR;
  } else {
    folder = team_folder(team_id);
    if (!official && context.game_mode >= GAME_MODE_TRI_NATIONS && context.game_mode <= GAME_MODE_CALCUTTA_CUP) {
      folder += COMPETITION_KIT_SUBFOLDER;
    }
    // If either team has no colour row, nobody changes and the officials get kit 0.
    if (has_kit_colours(context.home_team) && has_kit_colours(context.away_team)) {
      const int32_t* home = KIT_COLOURS[context.home_team];
      const int32_t* away = KIT_COLOURS[context.away_team];
      home_colour = home[0];
      away_colour = away[0];
      // Home {6, 1} against away {6, 1}: the away team changes to 1. Home {6, 1} against away {6,
      // 6}: changing the away team would not help, so the home team goes to 1 and the away team
      // stays in 6.
      if (home[0] == away[0]) {
        away_changes = true;
        away_colour = away[1];
        if (home[0] == away[1]) {
          // The away kit clashes too: the away team keeps its home kit and the home team changes.
          away_changes = false;
          away_colour = away[0];
          home_changes = true;
          home_colour = home[1];
        }
      }
    }
  }
  if (official) return folder + OFFICIALS_KIT_SUBFOLDERS[worn_official_kit(home_colour, away_colour)];
  const bool changes = home_flag != 0 ? home_changes : away_changes;
  return folder + (changes ? AWAY_KIT_SUBFOLDER : HOME_KIT_SUBFOLDER);
}

// Chooses by kilograms per metre of height, not by body mass index. At 180 cm, 95 kg gives about
// 52.8 and the large body, 80 kg about 44.4 and the standard one, 70 kg about 38.9 and the thin
// one.
int32_t choose_body_set(int32_t height_cm, int32_t weight_kg) {
  // The height in single precision, as the bodies were chosen; the division in double.
  const float height = static_cast<float>(height_cm) * 0.01f;
  // Catches a missing height before the division.
  if (!(height > 0.0f)) return BODY_THIN;
  const double ratio = static_cast<double>(weight_kg) / static_cast<double>(height);
  if (ratio > 50.0) return BODY_LARGE;
  if (ratio >= 41.0) return BODY_STANDARD;
  return BODY_THIN;
}

// Safe to call again for the same person: the old instances are returned, the words are kept, and
// kit, body and instances are chosen anew from the current fixture.
void build_player_appearance(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t home_flag) {
  if (player == nullptr) return;
  PLAYER_LOOKS* existing = appearance_looks(appearance);
  if (existing == nullptr) {
    build_appearance_words(appearance, player);
    existing = appearance_looks(appearance);
  } else if (existing->built != 0) {
    // A rebuild (a kit change, the next match) gives the old instances back first; the words stay.
    for (PLAYER_MODEL& model : existing->models) free_player_model(model);
    existing->built = 0;
    // Balances the increment below, so a rebuild leaves the count unchanged. If this was the only
    // user the count touches zero, and the setup for a first user runs again without reloading
    // models already held.
    --appearance_users;
  }
  PLAYER_LOOKS& looks = *existing;
  const std::string kit_folder = choose_kit_folder(current_kit_context(), player->team_id, home_flag);
  // Has to come before the instances are built, since they take the shared models and the shadow
  // qualities set up here.
  if (appearance_users == 0) {
    load_player_lod_models();
    officials_built = 0;
    // set_lod_thresholds ignores a detail level outside 0 to 3, so this first puts level 1 in
    // place as the fallback.
    reset_lod_thresholds(is_software());
    set_lod_thresholds(is_software(), match_world.settings.detail_level);
  }
  ++appearance_users;
  if (player->team_id == OFFICIAL_TEAM_ID) {
    looks.body_set = BODY_REFEREE;
    // Every official after the first built is a touch judge with his flag.
    if (officials_built > 0) {
      bool has_flag = false;
      // Comparing pointers is enough, as the flag is only ever added as this same constant. The
      // check matters on a rebuild, where the swap words are kept and would otherwise gain a
      // second flag.
      for (int32_t i = 0; i < looks.swap_count; ++i) has_flag = has_flag || looks.swap_words[i] == FLAG_WORD;
      if (!has_flag) add_word(looks.swap_words, looks.swap_count, FLAG_WORD);
    }
    ++officials_built;
  } else {
    looks.body_set = choose_body_set(player->height_cm, player->weight_kg);
  }
  const float size_factor = static_cast<float>(player->height_cm) * 0.01f / PLAYER_MODEL_STANDARD_HEIGHT;
  for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
    const int32_t index = looks.body_set * BODY_LEVEL_COUNT + level;
    build_player_model(looks.models[level], BODY_MODEL_PATHS[index], size_factor, lod_models[index], kit_folder.c_str(),
                       looks.swap_words, looks.swap_count, looks.words, looks.word_count, lod_shadow[level]);
    appearance.lod_instances[level] = &looks.models[level];
  }
  looks.built = 1;
  // Needs the finished models, because it stores pointers to their texture coordinates; after a
  // rebuild the earlier pointers would refer to freed instances.
  bind_kit_regions(looks);
}

// Also accepts an appearance with only words, which then just gives its record back. For a built
// one, his own instances go first and the shared models only after the last user has left.
void free_player_appearance(PLAYER_APPEARANCE& appearance) {
  PLAYER_LOOKS* looks = appearance_looks(appearance);
  if (looks == nullptr) {
    appearance.looks = -1;
    return;
  }
  if (looks->built != 0) {
    --appearance_users;
    for (PLAYER_MODEL& model : looks->models) free_player_model(model);
    if (appearance_users <= 0) {
      appearance_users = 0;
      free_player_lod_models();
    }
  }
  release_looks(appearance);
}

void draw_player_lod(PLAYER_APPEARANCE& appearance, const POSE_FRAME* frames, int32_t mirrored, int32_t,
                     const VECTOR_3D& position, int32_t carrier, int32_t level) {
  PLAYER_LOOKS* looks = appearance_looks(appearance);
  if (looks == nullptr || looks->built == 0 || frames == nullptr || level < 0 || level >= PLAYER_LOD_COUNT) return;
  static_assert(POSE_FRAME_COUNT == PLAYER_MODEL_BONES, "a model bone for every frame of the pose");
  MODEL_BONE_FRAME bones[PLAYER_MODEL_BONES];
  for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) bones[b] = {frames[b].position, frames[b].rotation};
  PLAYER_MODEL& model = looks->models[level];
  // Merging is asked for only for the ball carrier under the software renderer.
  const int32_t merged = carrier != 0 && is_software() != 0 ? 1 : 0;
  draw_player_model(model, bones, mirrored, position, merged);
  // Notes the packet itself, not a copy, for noted_carrier_packet. It stays noted until another
  // carrier is drawn this way or clear_carrier_packet is called.
  if (merged != 0 && model.rigid_count > 0) carrier_packet = &model.rigid[0];
}

DRAW_PACKET* noted_carrier_packet() { return carrier_packet; }

void clear_carrier_packet() { carrier_packet = nullptr; }

void get_appearance_packet_sizes(const PLAYER_APPEARANCE& appearance, int32_t& vertices, int32_t& triangles) {
  vertices = 0;
  triangles = 0;
  const PLAYER_LOOKS* looks = appearance_looks(appearance);
  if (looks == nullptr || looks->built == 0) return;
  // Reads the first rigid packet of the most detailed level; an appearance not yet built reports
  // zero for both sizes.
  vertices = looks->models[0].rigid[0].vertex_count;
  triangles = looks->models[0].rigid[0].triangle_count;
}

// The two maxima are taken separately and may come from different bodies, so a packet with room
// for both holds any of them. Only level 0 of each set is measured, and both stay zero while no
// models are loaded.
void largest_body_packet_sizes(int32_t& vertices, int32_t& triangles) {
  vertices = 0;
  triangles = 0;
  for (int32_t set = 0; set < BODY_SET_COUNT; ++set) {
    const QRM_MODEL* model = lod_models[set * BODY_LEVEL_COUNT];
    if (model == nullptr) continue;
    int32_t v = 0;
    int32_t t = 0;
    body_totals(*model, v, t);
    vertices = std::max(vertices, v);
    triangles = std::max(triangles, t);
  }
}

void load_player_lod_models() {
  // Each entry is its own model, so a file named twice is loaded twice.
  for (int32_t i = 0; i < BODY_SET_COUNT * BODY_LEVEL_COUNT; ++i) {
    // Loads only the empty entries, so a repeated call costs nothing and leaks nothing.
    if (lod_models[i] == nullptr) load_model(BODY_MODEL_PATHS[i], lod_models[i]);
  }
}

void free_player_lod_models() {
  for (QRM_MODEL*& model : lod_models) {
    free_model(model);
    // The null marks the entry as empty, which is what makes the next load fill it again.
    model = nullptr;
  }
}

int32_t appearance_user_count() { return appearance_users; }

QRM_MODEL* player_lod_model(int32_t body_set, int32_t level) {
  if (body_set < 0 || body_set >= BODY_SET_COUNT || level < 0 || level >= BODY_LEVEL_COUNT) return nullptr;
  return lod_models[body_set * BODY_LEVEL_COUNT + level];
}

// A detail level outside 0 to 3 leaves the current thresholds alone. The shadow qualities are
// handed to bodies when they are built, so a change here reaches those already built only through
// a rebuild.
void set_lod_thresholds(int32_t software, int32_t detail_level) {
  if (detail_level < 0 || detail_level > 3) return;
  const LOD_ROW& row = (software != 0 ? SOFTWARE_LOD_ROWS : HARDWARE_LOD_ROWS)[detail_level];
  for (int32_t k = 0; k < 4; ++k) {
    lod_live[k] = row.live[k];
    lod_replay[k] = row.replay[k];
  }
  lod_live[4] = 0.0f;
  lod_replay[4] = 0.0f;
  std::copy(std::begin(row.shadow), std::end(row.shadow), std::begin(lod_shadow));
}

void reset_lod_thresholds(int32_t software) { set_lod_thresholds(software, 1); }

// Gives the live table, not a copy, so its values change with the next set_lod_thresholds.
const float* lod_thresholds(int32_t replay) { return replay != 0 ? lod_replay : lod_live; }

int32_t lod_shadow_quality(int32_t level) { return level >= 0 && level < PLAYER_LOD_COUNT ? lod_shadow[level] : 2; }

// Looks the region names up once per level and keeps the coordinate pointer, option row and size
// of each match, so that later mud needs no name search. Each entry is emptied first, and a name
// the body lacks stays empty and is skipped when rebinding.
void bind_kit_regions(PLAYER_LOOKS& looks) {
  for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
    const PLAYER_MODEL& model = looks.models[level];
    for (int32_t region = 0; region < KIT_REGION_COUNT; ++region) {
      for (int32_t entry = 0; entry < KIT_REGION_ENTRIES; ++entry) {
        float*& slot = looks.region_texcoords[level][region][entry];
        int32_t& option = looks.region_options[level][region][entry];
        slot = nullptr;
        option = -1;
        looks.region_sizes[level][region][entry] = 0;
        const char* name = KIT_REGIONS[region][entry];
        if (name == nullptr || model.source_model == nullptr) continue;
        const int32_t row = find_uv_option(*model.source_model, 0, name);
        if (row < 0 || row >= PLAYER_MODEL_ROWS || model.texcoord_rows[row] == nullptr) continue;
        slot = model.texcoord_rows[row];
        option = row;
        looks.region_sizes[level][region][entry] = option_target_size(*model.source_model, row);
      }
    }
  }
}

void set_kit_region_state(PLAYER_APPEARANCE& appearance, int32_t region, int32_t state) {
  PLAYER_LOOKS* looks = appearance_looks(appearance);
  if (looks == nullptr || region < 0 || region >= KIT_REGION_COUNT) return;
  // The word is shared by the whole record although only one region is rebound below, so other
  // regions keep their look for now. It also stays in the list, and the next build is handed the
  // last state set for any region.
  if (looks->word_count > 0) looks->words[0] = KIT_STATE_WORDS[state == KIT_MUDDY ? KIT_MUDDY : KIT_CLEAN];
  if (looks->built == 0) return;
  for (int32_t level = 0; level < PLAYER_LOD_COUNT; ++level) {
    const QRM_MODEL* source = looks->models[level].source_model;
    if (source == nullptr) continue;
    for (int32_t entry = 0; entry < KIT_REGION_ENTRIES; ++entry) {
      float* texcoords = looks->region_texcoords[level][region][entry];
      if (texcoords == nullptr) continue;
      // Searches again with the full word list, in which only the kit state differs, and writes
      // the result over the coordinates the body already uses.
      bind_packet_texcoords(texcoords, looks->region_sizes[level][region][entry], *source,
                            looks->region_options[level][region][entry], looks->words, looks->word_count);
    }
  }
}

void muddy_all_kit_regions(PLAYER_APPEARANCE& appearance) {
  for (int32_t region = 0; region < KIT_REGION_COUNT; ++region) set_kit_region_state(appearance, region, KIT_MUDDY);
}

// Mud only builds up: regions outside the contact's mask are left as they are, not cleaned. Kind
// 14 has bits 3 and 4, which muddies both thighs, knees and socks and nothing else.
void apply_tackle_mud(PLAYER_APPEARANCE& appearance, int32_t contact_kind) {
  if (contact_kind < 0 || contact_kind >= CONTACT_KIND_COUNT) return;
  for (int32_t region = 0; region < KIT_REGION_COUNT; ++region) {
    if ((TACKLE_MUD[contact_kind] >> region & 1u) != 0) set_kit_region_state(appearance, region, KIT_MUDDY);
  }
}
