// Overlay planes: colour gradients over the whole screen in the 2D overlay camera's coordinates
// (origin at the screen centre, y downward), with a colour at each corner and a timed fade of the
// corners from one set to another. The backdrop lights its pieces with them. Colours are three
// floats on a 0 to 255 scale. An index of -1 names every existing plane.
#pragma once
#include <cstdint>

constexpr int32_t OVERLAY_PLANE_SLOTS = 10;
constexpr int32_t ALL_PLANES = -1;

struct PLANE_COLOUR {
  float c[3] = {255.0f, 255.0f, 255.0f};
};

// Corner order everywhere: top-left, top-right, bottom-right, bottom-left.
struct PLANE_CORNERS {
  PLANE_COLOUR corner[4];
};

struct OVERLAY_PLANE {
  PLANE_CORNERS now;
  int32_t references = 1;
  float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  float inv_width = 0, inv_height = 0;
  PLANE_CORNERS from;
  PLANE_CORNERS to;
  PLANE_COLOUR top_delta{{0, 0, 0}};
  PLANE_COLOUR bottom_delta{{0, 0, 0}};
  PLANE_COLOUR low{{0, 0, 0}};
  PLANE_COLOUR high{{255, 255, 255}};
  float durations[3] = {0, 0, 0};
  uint8_t active = 0;
  uint8_t animating = 0;
  int32_t timer = -1;
  uint8_t uniform = 1;

  // True when the fade has reached its end.
  bool advance();
  PLANE_COLOUR colour_at(float x, float y) const;
};

// -1 when all ten slots hold a plane.
int32_t create_overlay_plane();
void release_overlay_plane(int32_t index);
void set_plane_corners(int32_t index, const PLANE_CORNERS& corners);
void set_plane_target(int32_t index, const float durations[3], const PLANE_CORNERS& target, const PLANE_COLOUR& low,
                      const PLANE_COLOUR& high);
void start_plane(int32_t index);
void stop_plane(int32_t index);
void activate_plane(int32_t index);
// One plane: 0 when it is not animating, else 1 once its fade has ended. -1: 1 when at least one
// plane animates and all the animating ones have ended.
int32_t update_planes(int32_t index);
void plane_colour(int32_t index, float x, float y, PLANE_COLOUR* out);
void clamp_to_low(PLANE_COLOUR& colour, const PLANE_COLOUR& low);
void clamp_to_high(PLANE_COLOUR& colour, const PLANE_COLOUR& high);

// The plane in a slot, or null.
OVERLAY_PLANE* overlay_plane(int32_t index);
int32_t overlay_plane_count();
// Frees every plane and forgets the screen rectangle (tests).
void overlay_planes_reset();
