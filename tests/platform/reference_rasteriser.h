// The CPU 3D device's first rasteriser, kept as it stood to check the fast one against: every pixel
// of a triangle's bounding box is tested against its three edges in double precision and shaded
// through the general pixel path, reading and writing through surface_read_pixel and
// surface_write_pixel. Only tests and benchmarks link it; the device draws with the fast one.
#pragma once
#include <cstdint>

#include "platform/device_rasteriser.h"

namespace platform {

// What a draw reads of a device: its target (with the attached z-buffer), viewport, states and the
// stage-0 texture.
struct REFERENCE_DEVICE {
  SURFACE* target = nullptr;
  RECT_I viewport;
  const uint32_t* render_states = nullptr;  // RS_COUNT values
  const uint32_t* stage_states = nullptr;   // SS_COUNT values of stage 0
  SURFACE* texture = nullptr;
};

// Triangle lists and fans, as device_draw_primitive draws them.
void reference_draw_primitive(const REFERENCE_DEVICE& device, PRIMITIVE_TYPE type, const TL_VERTEX* vertices,
                              int32_t count);
// A recorded draw under its own states, into the target and its viewport.
void reference_draw_recorded(SURFACE* target, const RECT_I& viewport, const RECORDED_DRAW& draw);

}  // namespace platform
