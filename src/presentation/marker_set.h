// The 3D markers of the match: 58 slots, each a preloaded one-packet model with this frame's
// placement. The simulation places markers during a tick (every tick starts with none shown); the
// world frame draws the shown ones after the shadows are cast. Three slots are meshes built here:
// the off-screen arrows (41), the kick's flight arc (51) and the touch kick's guide (52).
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/model_instance.h"

constexpr int32_t MARKER_SLOTS = 58;
constexpr int32_t OFFSCREEN_ARROWS_SLOT = 41;
constexpr int32_t PIP_SLOT = 42;
constexpr int32_t FLIGHT_ARC_SLOT = 51;
constexpr int32_t KICK_GUIDE_SLOT = 52;
constexpr int32_t WIND_POINTER_SLOT = 53;
constexpr int32_t WIND_SAIL_SLOT = 54;
constexpr int32_t OFFSCREEN_ARROWS_MAX = 10;
constexpr uint32_t MARKER_SORTED_KEY = static_cast<uint32_t>(-41);
inline constexpr const char* MARKER_MODEL_FOLDER = "game/data/qrms/";

struct PLAYER;

struct MARKER_SET {
  uint8_t visible[8] = {};
  SMALL_MODEL_INSTANCE slots[MARKER_SLOTS];
  VECTOR_3D positions[MARKER_SLOTS];
  VECTOR_3D scales[MARKER_SLOTS];
  uint8_t has_scale[MARKER_SLOTS] = {};
  MATRIX_3x3 rotations[MARKER_SLOTS];
  uint8_t wind_pointer_on = 0;
  VECTOR_3D wind_vector;

  bool is_visible(int32_t n) const { return n >= 0 && n < MARKER_SLOTS && (visible[n / 8] & (1u << (n % 8))) != 0; }
};

extern MARKER_SET marker_set;
// The wind sail's spin (radians): it keeps turning across frames and matches.
extern float wind_sail_spin;

// Venue load, by renderer: every slot's model (a missing or malformed file, or one of other than
// one object, is fatal naming it) and the built meshes' fixed parts.
void load_markers();
void load_markers_sw();
void free_markers();

// Slot n (0-57; others are ignored) shown this frame at the position (metres), turned by
// Rz(about z) Ry(about y) Rx(about x), scaled only when a scale is given.
void place_marker(int32_t n, const VECTOR_3D& position, float about_x, float about_y, float about_z, const VECTOR_3D* scale);
// Shown again with its last placement.
void show_marker(int32_t n);
void set_marker_transform(int32_t n, const VECTOR_3D& position, const MATRIX_3x3& rotation, const VECTOR_3D& scale);
// No marker and no wind pointer: each tick's start and an instant replay's.
void clear_markers();
// The wind pointer and sail in front of the camera this frame, pointing with the wind (m/s).
void show_wind_pointer(const VECTOR_3D& wind);
// The shown markers queued for the world frame, the wind pointer placed first when shown.
void draw_markers();
void draw_wind_pointer();

// The kick's flight over the horizon (seconds) from the ball's stored kick; the touch kick's guide
// from its launch vector and swerve; arrows at the screen's border toward each of up to 10
// players, coloured by their controller's marker slot (36-39). Each places its slot.
void build_flight_arc_marker(float horizon);
void build_kick_guide_marker(const VECTOR_3D& launch, float swerve);
void build_offscreen_arrows_marker(int32_t count, PLAYER* const* players, const int32_t* marker_slots);

// The rotation a placement builds: Rz(az) Ry(ay) Rx(ax), rows first.
MATRIX_3x3 marker_rotation(float about_x, float about_y, float about_z);
