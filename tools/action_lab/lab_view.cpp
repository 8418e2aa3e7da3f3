/*
 * Draws the lab's people, the pitch and a carried ball on a headless display and saves chosen
 * frames as PNG files. start() opens the display and loads the shared models, draw() adds a figure
 * for each new person and renders one frame, and stop() releases it all; until start() has
 * finished, draw() and stop() do nothing. The models and texture folders live in file-level
 * variables, so there is one such view at a time. A person is tied to his figure by his index in
 * the list passed to draw().
 */
#include "action_lab/lab_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/locomotion.h"
#include "animation/anim_table.h"
#include "animation/animation_services.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "presentation/match_world_display.h"
#include "presentation/model_instance.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/player_model.h"
#include "presentation/scene_lights.h"

LAB_VIEW lab_view;

namespace {

constexpr int32_t STANDARD_HIGH_BODY = 5;
constexpr int32_t ENGLAND = 3;
// The other side, in a kit that stands out against England's.
constexpr int32_t NEW_ZEALAND = 10;
constexpr int32_t TWICKENHAM = 21;
// The negative number wraps round in the cast to 4294967275.
constexpr uint32_t PITCH_KEY = static_cast<uint32_t>(-21);

struct LAB_FIGURE {
  PLAYER_MODEL model;
  // Handed to the pose's evaluate() and kept from frame to frame, so it belongs to one figure and
  // must not be shared.
  int32_t cached_key = 0;
};

// Loaded once and passed to every figure's build; stop() frees it after the figures.
QRM_MODEL* body = nullptr;
// Held by pointer, so a figure keeps its address when the list grows.
std::vector<std::unique_ptr<LAB_FIGURE>> figures;
MODEL_INSTANCE pitch;
MODEL_INSTANCE ball_model;
MERGE_PACKET merge;
std::string kit_folder;
std::string other_kit_folder;
std::string ball_folder;

// The four tables are read with one index, so their columns belong together. A new look needs an
// entry in each, and the 6 in build_figure() changed.
const char* const FACES[] = {"FAIR1", "TAN2", "FAIR3", "DARK1", "PACIFIC2", "ORIENTAL1"};
const char* const SKINS[] = {"FAIR", "TAN", "FAIR", "DARK", "PACIFIC", "ORIENTAL"};
const char* const HAIR_COLOURS[] = {"BROWN", "BLACK", "BLONDE", "BLACK", "BLACK", "GINGER"};
const char* const HAIR_STYLES[] = {"SHORT", "SHORT", "STUBBLE", "BALD", "SHORT", "SHORT"};

// Figure i: the standard high body, clean home kit (England, New Zealand for team 1), its own face and
// hair and shirt i + 1.
void build_figure(LAB_FIGURE& figure, size_t i, const PERSON& p) {
  // Looks repeat after 6 figures and shirts after 15: figure 16 gets look 4, PACIFIC2 with short
  // black hair, and shirt 2.
  const size_t look = i % 6;
  // Must stay a named variable: the word list points into its characters until the build is done.
  const std::string number = std::to_string(i % 15 + 1);
  const char* words[] = {"CLEAN", number.c_str(), FACES[look], "NONE", SKINS[look], HAIR_COLOURS[look], HAIR_STYLES[look]};
  const char* parts[] = {"NONE"};
  const std::string& kit = p.team_index == 1 ? other_kit_folder : kit_folder;
  build_player_model(figure.model, BODY_MODEL_PATHS[STANDARD_HIGH_BODY], p.body_scale, body, kit.c_str(), parts, 1,
                     words, 7, 0);
}

// The merged carrier and ball must hold the largest body with the ball.
void size_merge_packet() {
  int32_t vertices = 0;
  int32_t triangles = 0;
  for (const auto& figure : figures) {
    // The two maxima are taken apart, as the most vertices and the most triangles may come from
    // different figures.
    vertices = std::max(vertices, figure->model.rigid[0].vertex_count);
    triangles = std::max(triangles, figure->model.rigid[0].triangle_count);
  }
  alloc_merge_packet(merge, vertices + ball_model.packets[0].vertex_count, triangles + ball_model.packets[0].triangle_count);
}

// Turns metres into the engine's units, a hundred to the metre, with x and y reversed: (5, 2, 10)
// becomes (-500, -200, 1000).
VECTOR_3D engine_point(const VECTOR_3D& metres) { return VECTOR_3D(-100.0f * metres.x, -100.0f * metres.y, 100.0f * metres.z); }

}  // namespace

void LAB_VIEW::start() {
  // The headless backend has to be chosen before the display starts.
  platform::select_backend(platform::BACKEND_KIND::headless);
  platform::headless_clock::set_present_step(16);
  start_display(software);
  init_lights();
  render_list.reset();
  // Emptied before the pitch is built, since the pitch is placed as static sorted.
  render_list.clear_static_sorted();
  kit_folder = std::string(TEAM_TEXTURE_FOLDERS[ENGLAND]) + HOME_KIT_SUBFOLDER;
  other_kit_folder = std::string(TEAM_TEXTURE_FOLDERS[NEW_ZEALAND]) + HOME_KIT_SUBFOLDER;
  ball_folder = std::string(BALL_TEXTURE_ROOT) + VENUE_BALL_FOLDERS[TWICKENHAM] + BALL_CLEAN_SUBFOLDER;
  pitch.build(PITCH_DAY_MODEL, SUNDRIES_DAY_FOLDER, nullptr, 0, PLACE_STATIC_SORTED, PITCH_KEY, nullptr, nullptr, nullptr,
              COLOUR_WHITE, LOOKUP_FOLDER, GRADIENT_NONE);
  ball_model.build(BALL_MODEL, ball_folder.c_str(), nullptr, 0, PLACE_DYNAMIC, 0, nullptr, nullptr, nullptr, COLOUR_LIT,
                   LOOKUP_FOLDER, GRADIENT_NONE);
  load_model(BODY_MODEL_PATHS[STANDARD_HIGH_BODY], body);
  frame_present();  // a cleared back buffer for the first frame
  enabled = true;
}

void LAB_VIEW::draw(const std::vector<PERSON*>& people) {
  if (!enabled) return;
  bool built = false;
  // Figures are added but never rebuilt here, so kit, shirt and body scale stay those of the first
  // person drawn at that index.
  while (figures.size() < people.size()) {
    figures.push_back(std::make_unique<LAB_FIGURE>());
    build_figure(*figures.back(), figures.size() - 1, *people[figures.size() - 1]);
    built = true;
  }
  if (built && software != 0) size_merge_packet();

  const VECTOR_3D eye_units = engine_point(eye);
  const VECTOR_3D target_units = engine_point(target);
  frame_begin();
  camera_set(&eye_units, &target_units, 0.0f);
  sort_render_list();
  for (size_t i = 0; i < people.size(); ++i) {
    const PERSON& p = *people[i];
    LAB_FIGURE& figure = *figures[i];
    SKELETON_POSE* pose = person_pose(p.pose);
    if (pose == nullptr) continue;
    pose->evaluate(p.anim_state.anim, p.anim_state.time, figure.cached_key, p.kinematics.position, p.kinematics.heading,
                   p.anim_state.get_blend_fraction());
    MODEL_BONE_FRAME frames[PLAYER_MODEL_BONES];
    for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) frames[b] = {pose->bone_frames[b].position, pose->bone_frames[b].rotation};
    const bool carrier = is_carrying(p);
    // With the software display a carrier and his ball go into one merged packet; otherwise each
    // is drawn by itself.
    const int32_t merged = carrier && software != 0 ? 1 : 0;
    draw_player_model(figure.model, frames, anim_slot(p.anim_state.anim).mirrored, p.kinematics.position, merged);
    if (!carrier) continue;
    const MODEL_BONE_FRAME& hand = frames[BONE_WEAPON];
    // The factor 0.01 undoes the hundred units to the metre, but no axis is reversed.
    ball_model.draw(hand.position * 0.01f, hand.rotation.m, merged, nullptr);
    if (merged != 0) {
      // Comes after both draws, because it joins the packets of the body and the ball.
      merge_carrier_ball_packet(merge, figure.model.rigid[0], ball_model.packets[0]);
      insert_draw_packet(&merge.packet);
    }
  }
  flush_render_list();
  frame_end();
  // Counted before the captures are compared, so the first frame is number 1.
  ++frames_drawn;
  for (CAPTURE& c : captures) {
    if (c.frame != frames_drawn) continue;
    // Saved before frame_present(), while the back surface still holds this frame. A failed save
    // is reported, and the capture stays unwritten.
    if (!platform::surface_save_png(engine_back_surface(), c.path.c_str())) {
      std::fprintf(stderr, "action_lab: cannot write %s\n", c.path.c_str());
    } else {
      c.written = true;
    }
  }
  frame_present();
}

void LAB_VIEW::stop() {
  if (!enabled) return;
  // What was built on the display is released first and the display is stopped last.
  for (auto& figure : figures) free_player_model(figure->model);
  figures.clear();
  free_merge_packet(merge);
  ball_model.free();
  pitch.free();
  free_model(body);
  body = nullptr;
  render_list.release_textures();
  render_list.clear_static_sorted();
  stop_display();
  enabled = false;
}
