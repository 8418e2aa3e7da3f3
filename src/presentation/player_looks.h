// Player looks: every player and official is drawn from five level-of-detail instances of one of
// twenty shared body models, textured from a kit folder chosen by team, game mode and kit clash,
// with coordinates chosen by his appearance words (kit state, face, facial hair, skin, hair, shirt
// number) and alternative objects swapped in by his headgear and a touch judge's flag. Parts of
// the kit turn muddy in tackles.
//
// A person carries only the handle (PLAYER_APPEARANCE: the looks record's number and his five
// instances); the records live here, one per person, taken when his words are first built and
// given back when his appearance is freed. Nothing is allocated per frame.
#pragma once
#include <cstdint>
#include <string>

#include "match_model/presentation_seam.h"
#include "presentation/player_model.h"

struct SQUAD_PLAYER;
struct POSE_FRAME;

constexpr int32_t LOOKS_WORD_LIMIT = 9;
constexpr int32_t KIT_REGION_COUNT = 8;
constexpr int32_t KIT_REGION_ENTRIES = 5;
// The 30 players and the three officials, with room for a few more (tools and tests).
constexpr int32_t LOOKS_RECORD_COUNT = 40;

enum BODY_SET : int32_t { BODY_THIN = 0, BODY_STANDARD = 1, BODY_LARGE = 2, BODY_REFEREE = 3 };
constexpr int32_t KIT_CLEAN = 0;
constexpr int32_t KIT_MUDDY = 1;

struct PLAYER_LOOKS {
  PLAYER_MODEL models[PLAYER_LOD_COUNT];
  // The first word is always the kit state, "CLEAN" or "MUDDY".
  int32_t word_count = 0;
  const char* words[LOOKS_WORD_LIMIT] = {};
  // The headgear ("NONE" when the code names none) and a touch judge's "FLAG".
  int32_t swap_count = 0;
  const char* swap_words[LOOKS_WORD_LIMIT] = {};
  int32_t body_set = BODY_STANDARD;
  // Per level, region and entry: where the entry's option row writes in the instance, that row and
  // the number of coordinates there (-1 and none when the entry is empty).
  float* region_texcoords[PLAYER_LOD_COUNT][KIT_REGION_COUNT][KIT_REGION_ENTRIES] = {};
  int32_t region_options[PLAYER_LOD_COUNT][KIT_REGION_COUNT][KIT_REGION_ENTRIES] = {};
  int32_t region_sizes[PLAYER_LOD_COUNT][KIT_REGION_COUNT][KIT_REGION_ENTRIES] = {};
  uint8_t in_use = 0;
  uint8_t built = 0;
};

// What the kit choice reads of the game: the two team ids of the match record (-1: none), the game
// mode and whether the referee is off (training).
struct KIT_CONTEXT {
  int32_t home_team = -1;
  int32_t away_team = -1;
  int32_t game_mode = 4;
  int32_t training = 0;
};
// The match's: the settings seam's team ids, the venue's game mode, the referee off by the sources.
KIT_CONTEXT current_kit_context();

// The looks record a handle names; none when it names none.
PLAYER_LOOKS* appearance_looks(const PLAYER_APPEARANCE& appearance);

// Both word lists from the squad record's appearance codes (codes outside a table add no word).
void build_appearance_words(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player);
// The same, then for a shirt index 0-14 the number index + 1.
void build_numbered_appearance_words(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t shirt_index);
// Kit folder, body set and the five instances; the shared models are loaded by the first. A person
// whose appearance is built already is freed first, so a kit change counts once. A missing or
// malformed body or kit texture is fatal naming the file; a team id without a kit is fatal naming it.
void build_player_appearance(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t home_flag);
// The five instances and the record given back; the last live appearance frees the shared models.
// The one owner of the shared models' user count: a second free of the same appearance does nothing.
void free_player_appearance(PLAYER_APPEARANCE& appearance);

// The kit folder a person wears ("game/data/textures/player_textures/england/home/").
std::string choose_kit_folder(const KIT_CONTEXT& context, int32_t team_id, int32_t home_flag);
// From weight (kg) over height (cm x 0.01 in single precision): above 50 large, from 41 standard.
int32_t choose_body_set(int32_t height_cm, int32_t weight_kg);

// One level's instance queued for the frame; under the software renderer the ball carrier's packet
// is noted for the world frame's merge instead.
void draw_player_lod(PLAYER_APPEARANCE& appearance, const POSE_FRAME* frames, int32_t mirrored,
                     int32_t no_ball_bone, const VECTOR_3D& position, int32_t carrier, int32_t level);
// The carrier's packet noted this frame, or none; the world frame clears it once merged.
DRAW_PACKET* noted_carrier_packet();
void clear_carrier_packet();

// The first packet of the level-0 instance.
void get_appearance_packet_sizes(const PLAYER_APPEARANCE& appearance, int32_t& vertices, int32_t& triangles);
// The largest level-0 body of any body set, whatever its words: what one software packet of it can
// hold. 0 and 0 while the shared models are not loaded.
void largest_body_packet_sizes(int32_t& vertices, int32_t& triangles);

void load_player_lod_models();
void free_player_lod_models();
int32_t appearance_user_count();
// The shared models in use (tests).
QRM_MODEL* player_lod_model(int32_t body_set, int32_t level);

// Both threshold rows and the shadow qualities by renderer and detail level; a detail level outside
// 0-3 leaves them as they are.
void set_lod_thresholds(int32_t software, int32_t detail_level);
// Back to the renderer's detail-1 values, as every first load starts.
void reset_lod_thresholds(int32_t software);
// Five floats (the first four compared), live or replay.
const float* lod_thresholds(int32_t replay);
int32_t lod_shadow_quality(int32_t level);

void bind_kit_regions(PLAYER_LOOKS& looks);
// The kit state word becomes "CLEAN" (0) or "MUDDY" (1); then each entry of the region is
// re-applied at every level with the looks' words.
void set_kit_region_state(PLAYER_APPEARANCE& appearance, int32_t region, int32_t state);
void muddy_all_kit_regions(PLAYER_APPEARANCE& appearance);
// The regions a contact kind (0-21) muddies; kinds outside change nothing.
void apply_tackle_mud(PLAYER_APPEARANCE& appearance, int32_t contact_kind);
