// What the teams and players ask of the match presentation: a player's looks and models and their
// drawing, the 3D markers, the replay recorder's note that players jumped, the camera's view, the
// visibility of a box, the projection of a point and the kit's mud. The presentation installs its
// implementation at start-up; until then the null one builds and draws nothing, shows nothing,
// records nothing, looks nowhere (a zero view, no projection), sees every box, projects every point
// to the screen's corner and muddies no kit.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct SQUAD_PLAYER;
struct PLAYER;
struct POSE_FRAME;

constexpr int PLAYER_LOD_COUNT = 5;

// Owned by the presentation; the match model only carries it.
struct PLAYER_APPEARANCE {
  void* lod_instances[PLAYER_LOD_COUNT] = {};
  uint32_t model_word = 0;
  int32_t looks = -1;
};

struct PRESENTATION_SEAM {
  // The player's looks and his five level-of-detail models (shared models loaded on first use).
  void (*build_player_appearance)(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player, int32_t kit_flag);
  // The looks' texture-name words and, for an index 0-14, the shirt number index + 1.
  void (*build_numbered_appearance_words)(PLAYER_APPEARANCE& appearance, const SQUAD_PLAYER* player,
                                          int32_t number_index);
  // Shows marker n (0-57; others are ignored) this frame at the position, turned about the
  // vertical by about_y (a heading), then about x and z, scaled when a scale is given.
  void (*place_marker)(int32_t n, const VECTOR_3D& position, float about_y, float about_x, float about_z,
                       const VECTOR_3D* scale);
  // The recorder learns that a team was put in place at once.
  void (*set_replay_placement_flag)();
  // From the camera's eye to its target, in pitch axes and metres.
  void (*camera_view_vector)(VECTOR_3D& out);
  // Whether any of the box's eight corners (engine units) can be in view: false only when all
  // eight lie outside one and the same clip plane.
  bool (*is_box_visible)(const VECTOR_3D corners[8]);
  // Builds and places marker 41, an arrow at the screen's edge toward each of the count players,
  // in the colour of its controller's indicator (36-39).
  void (*build_offscreen_arrows_marker)(int32_t count, PLAYER* const* players, const int32_t* indicators);
  // His looks and five models given back; the last live appearance frees the shared models. The one
  // owner of their user count: a second free of the same appearance does nothing.
  void (*free_player_appearance)(PLAYER_APPEARANCE& appearance);
  // The engine camera's eye (engine units) and its projection scale (minus the focal length in
  // pixels, so negative).
  void (*camera_eye)(VECTOR_3D& out);
  float (*projection_scale)();
  // The level-of-detail size thresholds, live (0) or during replay playback (1): five floats, the
  // first four compared.
  const float* (*lod_thresholds)(int32_t replay);
  // Queues one level of detail (0-4) of the person for this frame's world draw from his 19 bone
  // frames; nothing is drawn before the world frame flushes. The carrier's model sorts with the ball.
  void (*draw_player_lod)(PLAYER_APPEARANCE& appearance, const POSE_FRAME* frames, int32_t mirrored,
                          int32_t no_ball_bone, const VECTOR_3D& position, int32_t carrier, int32_t level);
  // A point (engine units) to a screen pixel: 1 when it is on screen, else 0 with the pixel pulled
  // to the screen's border.
  int32_t (*project_clamped)(const VECTOR_3D& point, int32_t& x, int32_t& y);
  // Kit region 0-7 of the player's looks takes the texture state (1 muddy) on all five models.
  void (*set_kit_region_state)(PLAYER_APPEARANCE& appearance, int32_t region, int32_t state);
  // Mud on the player's kit: the kind of a tackle's fall, or every region of it.
  void (*apply_tackle_mud)(PLAYER& player, int32_t kind);
  void (*muddy_all_kit_regions)(PLAYER& player);
  // Shows marker n this frame where it was last placed.
  void (*show_marker)(int32_t n);
  // Marker 51, the flight arc of the ball's prepared kick sampled over the horizon (seconds), and
  // marker 52, the touch-kick guide from a launch velocity and the kick's curve.
  void (*build_flight_arc_marker)(float horizon);
  void (*build_kick_guide_marker)(const VECTOR_3D& velocity, float curve);
  // In-game information text n ("" for none).
  const char* (*info_string)(int32_t n);
};

// Copies the table; entries it leaves null, and a null table, take the null implementation's.
void install_presentation_seam(const PRESENTATION_SEAM* seam);
const PRESENTATION_SEAM& presentation_seam();
