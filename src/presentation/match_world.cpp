/*
 * Builds and releases the scenery, pitch, ball, adverts and markers of a match in the global
 * match_world. load_venue and load_venue_sw are the two whole-venue paths, for the hardware and
 * the software renderer; each stores the settings, derives the texture folders and builds its
 * pieces through the helpers here. Helpers shared by both ask is_software() which models to use,
 * so the renderer has to be chosen before a load. alloc_sw_merge_buffers measures the ball, so it
 * comes after the load, and each loader is undone by the free function of the same suffix.
 */
#include "presentation/match_world.h"

#include <algorithm>
#include <cstdio>

#include "core/fatal_error.h"
#include "engine/draw_interface.h"
#include "presentation/marker_set.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/pitch_shadows.h"
#include "presentation/player_looks.h"
#include "presentation/scene_lights.h"

MATCH_WORLD match_world;

namespace {

// Fixed depth keys: larger keys draw first, so the sky is behind everything.
constexpr uint32_t KEY_SKY = static_cast<uint32_t>(-11);
// Cast to unsigned, the negative numbers wrap to the top of the range: -11 is 4294967285 and -21
// is 4294967275. The order is therefore sky, pitch, stadium, markings, posts, and the markings
// land on top of the pitch.
constexpr uint32_t KEY_PITCH = static_cast<uint32_t>(-21);
constexpr uint32_t KEY_STADIUM = static_cast<uint32_t>(-31);
constexpr uint32_t KEY_MARKINGS = static_cast<uint32_t>(-32);
constexpr uint32_t KEY_POSTS = static_cast<uint32_t>(-41);

constexpr int32_t KIND_PLAIN = 0;
constexpr int32_t KIND_BLENDED = 1;
constexpr int32_t KIND_SOFTWARE_FILL = 5;
constexpr int32_t KIND_VERTEX_COLOURS = 8;

constexpr int32_t GAME_MODE_WORLD_CUP_POOLS = 5;
constexpr int32_t GAME_MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr int32_t GAME_MODE_TRI_NATIONS = 7;
constexpr int32_t GAME_MODE_SIX_NATIONS = 8;
constexpr int32_t GAME_MODE_BLEDISLOE_CUP = 9;
constexpr int32_t GAME_MODE_CALCUTTA_CUP = 10;

constexpr float CORNER_FLAG_SCALE = 0.65f;
constexpr uint8_t MARKINGS_ALPHA = 80;

bool is_wide_beam_venue(int32_t venue) {
  return std::find(std::begin(WIDE_BEAM_VENUES), std::end(WIDE_BEAM_VENUES), venue) != std::end(WIDE_BEAM_VENUES);
}

bool is_rail_venue(int32_t venue) {
  return std::find(std::begin(RAIL_VENUES), std::end(RAIL_VENUES), venue) != std::end(RAIL_VENUES);
}

// Guards the plain array lookup in venue_texture_folder. The longest message, with -2147483648 as
// the venue, is 32 characters and a terminator, so it fits the 64 bytes.
void check_venue(int32_t venue) {
  if (venue >= 0 && venue < VENUE_COUNT) return;
  char text[64];
  std::snprintf(text, sizeof text, "Venue %d has no stadium", static_cast<int>(venue));
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// A scenery piece in the venue's folder, placed where its model puts it.
void build_venue_piece(MODEL_INSTANCE& instance, const std::string& folder, const char* model, int32_t placement,
                       uint32_t key, int32_t light) {
  const std::string path = folder + model;
  instance.build(path.c_str(), folder.c_str(), nullptr, KIND_PLAIN, placement, key, nullptr, nullptr, nullptr, light,
                 LOOKUP_FOLDER, GRADIENT_NONE);
}

// Venue 8 has three extras sorted behind the stadium; venues 1, 10, 14 and 22 one among the stands.
void build_venue_extras(const std::string& folder, int32_t venue, int32_t light) {
  MODEL_INSTANCE* slots[3] = {&match_world.extra_1, &match_world.extra_2, &match_world.extra_3};
  const uint32_t sorted_keys[3] = {KEY_PITCH, KEY_STADIUM, KEY_MARKINGS};
  int32_t n = 0;
  for (const VENUE_EXTRA& extra : VENUE_EXTRAS) {
    // Entries past the third are skipped, since there are three slots. A fourth would need a new
    // instance in MATCH_WORLD, here and in free_venue_tail.
    if (extra.venue != venue || n >= 3) continue;
    if (venue == 8) {
      build_venue_piece(*slots[n], folder, extra.model, PLACE_STATIC_SORTED, sorted_keys[n], light);
    } else {
      build_venue_piece(*slots[n], folder, extra.model, PLACE_STATIC, KEY_PITCH, light);
    }
    ++n;
  }
}

void build_stadium(const std::string& folder, int32_t empty_stadium, int32_t light) {
  build_venue_piece(match_world.stadium, folder, empty_stadium != 0 ? VENUE_EMPTY_STADIUM_MODEL : VENUE_STADIUM_MODEL,
                    PLACE_STATIC, KEY_STADIUM, light);
}

// A piece from a sundries model at a place on the pitch (metres), lit.
void build_post_piece(MODEL_INSTANCE& instance, const char* model, const char* folder, const VECTOR_3D& position,
                      const VECTOR_3D* scale, int32_t placement) {
  instance.build(model, folder, nullptr, KIND_PLAIN, placement, KEY_POSTS, scale, &position, nullptr, COLOUR_LIT,
                 LOOKUP_FOLDER, GRADIENT_NONE);
}

// The grass of the software renderer, one flat colour.
void build_pitch_colour(const char* folder, uint8_t red, uint8_t green, uint8_t blue) {
  match_world.pitch_colour.build(PITCH_SW_GREEN_MODEL, folder, nullptr, KIND_VERTEX_COLOURS, PLACE_STATIC_SORTED,
                                 KEY_PITCH, nullptr, nullptr, nullptr, COLOUR_VERTEX, LOOKUP_NONE, GRADIENT_NONE);
  match_world.pitch_colour.set_colour(255, 1, red, green, blue);
}

// The software sky: textured at detail 2 and 3, one flat colour below.
void build_sw_sky(const char* folder, int32_t detail, uint8_t red, uint8_t green, uint8_t blue) {
  // A detail outside 0 to 3 matches neither branch and builds no sky. The colour arguments count
  // only at 0 and 1, where the kind is switched to vertex colours.
  if (detail == 2 || detail == 3) {
    match_world.sky.build(SKY_MODEL, folder, nullptr, KIND_PLAIN, PLACE_STATIC_SORTED, KEY_SKY, nullptr, nullptr, nullptr,
                          COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
  } else if (detail == 0 || detail == 1) {
    match_world.sky.build(SKY_MODEL, folder, nullptr, KIND_VERTEX_COLOURS, PLACE_STATIC_SORTED, KEY_SKY, nullptr, nullptr,
                          nullptr, COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
    match_world.sky.set_colour(255, 1, red, green, blue);
  }
}

// The cloth spans 110 to 80 at the pole and 105 to 85 at its free end, so it narrows from 30 to
// 20. The 0.65 scale of the flag models is not applied to these numbers.
void store_flag_cloth() {
  match_world.flag_cloth[0] = VECTOR_3D(0.0f, 110.0f, 0.0f);
  match_world.flag_cloth[1] = VECTOR_3D(0.0f, 80.0f, 0.0f);
  match_world.flag_cloth[2] = VECTOR_3D(-25.0f, 105.0f, 0.0f);
  match_world.flag_cloth[3] = VECTOR_3D(-25.0f, 85.0f, 0.0f);
}

}  // namespace

// Hour 13 is still day and 14 is night. The texture folders, the light and the beams all depend on
// this one test, which keeps them in step.
bool is_night_venue(const VENUE_SETTINGS& settings) { return settings.kickoff_hour >= NIGHT_FROM_HOUR; }

std::string venue_texture_folder(const VENUE_SETTINGS& settings) {
  check_venue(settings.venue);
  return std::string(VENUE_FOLDERS[settings.venue]) + (is_night_venue(settings) ? VENUE_NIGHT_SUBFOLDER : VENUE_DAY_SUBFOLDER);
}

const char* sundries_texture_folder(const VENUE_SETTINGS& settings) {
  // Night is tested first and hides the weather: weather 2 at hour 15 gives the night folder, at
  // hour 10 the rain folder. A weather outside 0 to 3 counts as dry.
  if (is_night_venue(settings)) return SUNDRIES_NIGHT_FOLDER;
  if (settings.weather >= 1 && settings.weather <= 3) return SUNDRIES_RAIN_FOLDER;
  return SUNDRIES_DAY_FOLDER;
}

// The competition outranks the venue: mode 5 at venue 3 gives the World Cup ball, mode 4 at venue
// 3 the ball listed for that venue. A venue outside the table is not fatal here and takes
// OTHER_BALL_FOLDER.
std::string ball_texture_folder(int32_t game_mode, int32_t venue, int32_t dirty) {
  const char* ball = OTHER_BALL_FOLDER;
  if (game_mode == GAME_MODE_WORLD_CUP_POOLS || game_mode == GAME_MODE_WORLD_CUP_KNOCKOUTS) {
    ball = WORLD_CUP_BALL_FOLDER;
  } else if (venue >= 0 && venue < VENUE_COUNT) {
    ball = VENUE_BALL_FOLDERS[venue];
  }
  return std::string(BALL_TEXTURE_ROOT) + ball + (dirty != 0 ? BALL_DIRTY_SUBFOLDER : BALL_CLEAN_SUBFOLDER);
}

// The game mode picks the group and the venue picks within it, so one ground can show different
// boards: venue 21 gives 10 in mode 5, 17 in mode 7, 16 in mode 8, 0 in mode 9 and 9 in mode 4.
// Each switch has a default, so the result stays in 0 to 19 for any input; load_adverts indexes
// with it unchecked.
int32_t advert_folder_index(int32_t game_mode, int32_t venue) {
  switch (game_mode) {
    case GAME_MODE_WORLD_CUP_POOLS:
    case GAME_MODE_WORLD_CUP_KNOCKOUTS:
      return 10;
    case GAME_MODE_TRI_NATIONS:
      if (venue == 7) return 19;
      if (venue == 15 || venue == 19) return 18;
      return 17;
    case GAME_MODE_SIX_NATIONS:
    case GAME_MODE_CALCUTTA_CUP:
      switch (venue) {
        case 5: return 11;
        case 6: return 12;
        case 16: return 13;
        case 17: return 14;
        case 18: return 15;
        case 21: return 16;
        default: return 5;
      }
    case GAME_MODE_BLEDISLOE_CUP:
      return venue == 15 || venue == 19 ? 1 : 0;
    default:
      switch (venue) {
        case 0: return 2;
        case 7: return 3;
        case 16: return 4;
        case 17: return 6;
        case 19: return 8;
        case 21: return 9;
        default: return 7;
      }
  }
}

// Builds the hardware renderer's world. Detail 0 takes one pitch model for all hours and weathers,
// shadows by objects and no separate markings; any other detail takes a pitch model for the hour
// and weather, shadows over the whole pitch and a blended markings piece on top.
void load_venue(const VENUE_SETTINGS& settings, int32_t empty_stadium) {
  match_world.settings = settings;
  const bool night = is_night_venue(settings);
  const int32_t light = night ? COLOUR_WHITE : COLOUR_VERTEX_BRIGHT;
  const std::string venue_folder = venue_texture_folder(settings);
  const char* sundries = sundries_texture_folder(settings);
  if (night) {
    // venue_folder is the night folder in this branch, and the model is read from there. Key 0 is
    // the smallest, so the blended beams are drawn after the keyed scenery behind them.
    const std::string beams = venue_folder + VENUE_BEAMS_MODEL;
    match_world.beams.build(beams.c_str(), nullptr, nullptr, KIND_BLENDED, PLACE_STATIC_SORTED, 0, nullptr, nullptr, nullptr,
                            COLOUR_WHITE, LOOKUP_NONE, is_wide_beam_venue(settings.venue) ? GRADIENT_ALONG_Z : GRADIENT_RADIAL);
  }
  init_lights();
  match_world.sky.build(SKY_MODEL, sundries, nullptr, KIND_PLAIN, PLACE_STATIC_SORTED, KEY_SKY, nullptr, nullptr, nullptr,
                        COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
  build_venue_extras(venue_folder, settings.venue, light);
  build_stadium(venue_folder, empty_stadium, light);
  if (is_rail_venue(settings.venue)) {
    // The rails use extra_1, the first slot build_venue_extras fills, so a venue belongs in
    // RAIL_VENUES or VENUE_EXTRAS but not both.
    build_venue_piece(match_world.extra_1, venue_folder, VENUE_RAILS_MODEL, PLACE_STATIC, KEY_PITCH, light);
  }
  load_posts_and_flags(sundries);
  load_adverts(settings, venue_folder.c_str());
  load_ball_model(settings, 0);

  // Loaded by hand and passed to build in place of a path, because the shadows are set up from the
  // same model; it is freed once both are done.
  QRM_MODEL* pitch_model = nullptr;
  if (settings.detail_level == 0) {
    load_model(PITCH_MODEL, pitch_model);
    match_world.pitch.build(nullptr, sundries, pitch_model, KIND_PLAIN, PLACE_STATIC_SORTED, KEY_PITCH, nullptr, nullptr,
                            nullptr, COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
    pitch_shadows.init_pitch_shadows(match_world.pitch, *pitch_model, PITCH_SHADOWS_BY_OBJECTS, nullptr);
  } else {
    // Dirty picks the pitch model at any hour, but the folder only by day: weather 2 at hour 15
    // takes the dirty night model with the night folder, at hour 10 the dirty day model with the
    // rain folder.
    const bool dirty = settings.weather != 0;
    const char* model = night ? (dirty ? PITCH_NIGHT_DIRTY_MODEL : PITCH_NIGHT_MODEL) : (dirty ? PITCH_DAY_DIRTY_MODEL : PITCH_DAY_MODEL);
    const char* folder = night ? SUNDRIES_NIGHT_FOLDER : (dirty ? SUNDRIES_RAIN_FOLDER : SUNDRIES_DAY_FOLDER);
    load_model(model, pitch_model);
    match_world.pitch.build(nullptr, folder, pitch_model, KIND_PLAIN, PLACE_STATIC_SORTED, KEY_PITCH, nullptr, nullptr,
                            nullptr, COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
    pitch_shadows.init_pitch_shadows(match_world.pitch, *pitch_model, PITCH_SHADOWS_WHOLE_PITCH, nullptr);
    if (night) pitch_shadows.set_shadow_colour(SHADOW_NIGHT_COLOUR);
    // Their texture comes from the day folder whatever the hour or weather. The key is below the
    // pitch's, so they are drawn after it.
    match_world.pitch_markings.build(PITCH_MARKINGS_MODEL, SUNDRIES_DAY_FOLDER, nullptr, KIND_BLENDED, PLACE_STATIC_SORTED,
                                     KEY_MARKINGS, nullptr, nullptr, nullptr, COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
    match_world.pitch_markings.set_colour(MARKINGS_ALPHA, 0, 0, 0, 0);
  }
  // The instance and the shadows keep what they need of the pitch.
  free_model(pitch_model);
  // The model is gone by now, so the instance must not keep a pointer to it.
  match_world.pitch.model = nullptr;
  load_markers();
}

// Builds the software renderer's world. It has no beams, rails or separate markings; a
// flat-coloured grass piece is added under the pitch's own key. The venue's extras and a textured
// sky are kept for detail 2 and 3.
void load_venue_sw(const VENUE_SETTINGS& settings, int32_t empty_stadium) {
  match_world.settings = settings;
  const bool night = is_night_venue(settings);
  const int32_t light = night ? COLOUR_WHITE : COLOUR_VERTEX;
  const std::string venue_folder = venue_texture_folder(settings);
  const char* sundries = sundries_texture_folder(settings);
  const int32_t detail = settings.detail_level;
  if (!night) {
    if (settings.weather >= 1 && settings.weather <= 3) {
      build_pitch_colour(sundries, 23, 82, 0);
    } else {
      build_pitch_colour(sundries, 63, 124, 6);
    }
    build_sw_sky(sundries, detail, 64, 103, 191);
  } else {
    build_sw_sky(sundries, detail, 23, 30, 63);
    build_pitch_colour(sundries, 43, 87, 4);
  }
  init_lights();
  build_stadium(venue_folder, empty_stadium, light);
  load_posts_and_flags(sundries);
  load_adverts(settings, venue_folder.c_str());
  if (detail == 2 || detail == 3) build_venue_extras(venue_folder, settings.venue, light);
  load_ball_model(settings, 0);

  QRM_MODEL* pitch_model = nullptr;
  load_model(PITCH_SW_MODEL, pitch_model);
  match_world.pitch.build(nullptr, sundries, pitch_model, KIND_SOFTWARE_FILL, PLACE_STATIC_SORTED, KEY_PITCH, nullptr,
                          nullptr, nullptr, COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
  const std::string shadow_folder = std::string(sundries) + SHADOW_TEXTURE_SUBFOLDER;
  pitch_shadows.init_pitch_shadows(match_world.pitch, *pitch_model, PITCH_SHADOWS_BY_OBJECTS, shadow_folder.c_str());
  free_model(pitch_model);
  match_world.pitch.model = nullptr;
  load_markers_sw();
}

// Each goal is one static piece on hardware, but two uprights and a crossbar on software, each
// sorted on its own. The branches fill different instances, which is why free_venue and
// free_venue_sw release different ones.
void load_posts_and_flags(const char* sundries_folder) {
  const VECTOR_3D flag_scale(CORNER_FLAG_SCALE, CORNER_FLAG_SCALE, CORNER_FLAG_SCALE);
  if (is_software() == 0) {
    build_post_piece(match_world.goal_1, POSTS_MODEL, sundries_folder, VECTOR_3D(50.0f, 0.0f, 0.0f), nullptr, PLACE_STATIC);
    build_post_piece(match_world.goal_2, POSTS_MODEL, sundries_folder, VECTOR_3D(-50.0f, 0.0f, 0.0f), nullptr, PLACE_STATIC);
    for (int32_t i = 0; i < CORNER_FLAG_COUNT; ++i) {
      build_post_piece(match_world.flags[i], CORNER_FLAG_MODEL, sundries_folder, CORNER_FLAG_FEET[i], &flag_scale,
                       PLACE_STATIC);
    }
  } else {
    // Half the gap: the uprights stand at z = 2.8 and z = -2.8, 5.6 metres apart and centred on
    // the pitch.
    const float uprights_z = 2.8f;
    build_post_piece(match_world.upright_1, POSTS_UPRIGHT_SW_MODEL, sundries_folder, VECTOR_3D(50.0f, 0.0f, uprights_z),
                     nullptr, PLACE_DYNAMIC_SORTED);
    build_post_piece(match_world.upright_2, POSTS_UPRIGHT_SW_MODEL, sundries_folder, VECTOR_3D(50.0f, 0.0f, -uprights_z),
                     nullptr, PLACE_DYNAMIC_SORTED);
    build_post_piece(match_world.upright_3, POSTS_UPRIGHT_SW_MODEL, sundries_folder, VECTOR_3D(-50.0f, 0.0f, uprights_z),
                     nullptr, PLACE_DYNAMIC_SORTED);
    build_post_piece(match_world.upright_4, POSTS_UPRIGHT_SW_MODEL, sundries_folder, VECTOR_3D(-50.0f, 0.0f, -uprights_z),
                     nullptr, PLACE_DYNAMIC_SORTED);
    build_post_piece(match_world.crossbar_1, POSTS_CROSSBAR_SW_MODEL, sundries_folder, VECTOR_3D(50.0f, 0.0f, 0.0f),
                     nullptr, PLACE_DYNAMIC_SORTED);
    build_post_piece(match_world.crossbar_2, POSTS_CROSSBAR_SW_MODEL, sundries_folder, VECTOR_3D(-50.0f, 0.0f, 0.0f),
                     nullptr, PLACE_DYNAMIC_SORTED);
    for (int32_t i = 0; i < CORNER_FLAG_COUNT; ++i) {
      build_post_piece(match_world.flags[i], CORNER_FLAG_MODEL, sundries_folder, CORNER_FLAG_FEET[i], &flag_scale,
                       PLACE_DYNAMIC_SORTED);
    }
  }
  store_flag_cloth();
}

void load_adverts(const VENUE_SETTINGS& settings, const char* venue_folder) {
  const std::string advert_folder =
      std::string(ADVERT_TEXTURE_ROOT) + ADVERT_FOLDERS[advert_folder_index(settings.game_mode, settings.venue)];
  match_world.adverts.build_with_folders(is_software() != 0 ? ADVERTS_SW_MODEL : ADVERTS_MODEL, advert_folder.c_str(),
                                         venue_folder, KIND_PLAIN, PLACE_STATIC, KEY_POSTS, COLOUR_VERTEX);
}

void load_ball_model(const VENUE_SETTINGS& settings, int32_t dirty) {
  const std::string folder = ball_texture_folder(settings.game_mode, settings.venue, dirty);
  match_world.ball.build(BALL_MODEL, folder.c_str(), nullptr, KIND_PLAIN, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr,
                         COLOUR_LIT, LOOKUP_FOLDER, GRADIENT_NONE);
}

void alloc_sw_merge_buffers() {
  int32_t vertices = 0;
  int32_t triangles = 0;
  largest_body_packet_sizes(vertices, triangles);
  // The ball has to be built by now, as its first packet is measured here. The packet is sized for
  // the sum: a body of 500 vertices and a ball of 60 need room for 560.
  const DRAW_PACKET& ball = match_world.ball.packets[0];
  alloc_merge_packet(match_world.merge, vertices + ball.vertex_count, triangles + ball.triangle_count);
  match_world.merge.packet.kind = KIND_PLAIN;
}

namespace {

void free_common_pieces() {
  for (MODEL_INSTANCE& flag : match_world.flags) flag.free();
  match_world.sky.free();
  match_world.pitch.free();
}

void free_venue_tail() {
  match_world.stadium.free();
  match_world.extra_1.free();
  match_world.extra_2.free();
  match_world.extra_3.free();
  match_world.adverts.free();
}

}  // namespace

void free_venue() {
  // The shadows were set up on the pitch instance, so they go before it does.
  pitch_shadows.free_pitch_shadows();
  free_markers();
  match_world.goal_1.free();
  match_world.goal_2.free();
  free_common_pieces();
  match_world.pitch_markings.free();
  free_venue_tail();
  match_world.beams.free();
  match_world.ball.free();
  render_list.clear_static_sorted();
}

// Undoes load_venue_sw and also frees the merge packet, which alloc_sw_merge_buffers made and the
// loader did not.
void free_venue_sw() {
  pitch_shadows.free_pitch_shadows();
  free_markers();
  for (MODEL_INSTANCE* piece : {&match_world.upright_1, &match_world.upright_2, &match_world.crossbar_1,
                                &match_world.upright_3, &match_world.upright_4, &match_world.crossbar_2}) {
    piece->free();
  }
  free_common_pieces();
  match_world.pitch_colour.free();
  free_venue_tail();
  match_world.ball.free();
  free_merge_packet(match_world.merge);
  render_list.clear_static_sorted();
}

void find_farthest_vertex(VECTOR_3D& out) {
  // Squared lengths are compared, which gives the same order without a square root: (3, 4, 0)
  // counts 25 and beats (0, 0, 4.5) at 20.25. With the strict test, the first of two equal
  // vertices wins.
  float largest = 0.0f;
  const MODEL_INSTANCE& ball = match_world.ball;
  for (int32_t p = 0; p < ball.packet_count; ++p) {
    const DRAW_PACKET& packet = ball.packets[p];
    if (packet.vertices == nullptr) continue;
    for (int32_t v = 0; v < packet.vertex_count; ++v) {
      const VECTOR_3D& vertex = packet.vertices[v];
      const float length = vertex.x * vertex.x + vertex.y * vertex.y + vertex.z * vertex.z;
      if (length > largest) {
        largest = length;
        out = vertex;
      }
    }
  }
}

void reset_texture_pages() { render_list.reset(); }

void release_texture_pages() { render_list.release_textures(); }

void suspend_texture_pages() { render_list.suspend_textures(); }

void resume_texture_pages() { render_list.resume_textures(); }
