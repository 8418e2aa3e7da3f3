// The CPU 3D device behind platform/display_device.h: its state record and the entry points the
// display stand-in creates and clears it through. Draws are set up at once and drawn in bands by
// the device's threads when anything next needs the target or z-buffer (a present, lock, blit,
// clear or read of either) and at the end of the scene; see raster_queue.h.
#pragma once
#include "platform/display_device.h"

namespace platform {

// Compare functions, shade modes, stage operations, arguments and the device values of the blend
// factors (factor number + 1).
enum COMPARE_FUNC : uint32_t { CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESS_EQUAL, CMP_GREATER, CMP_NOT_EQUAL,
                               CMP_GREATER_EQUAL, CMP_ALWAYS };
enum SHADE_MODE : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
enum STAGE_OP : uint32_t { OP_DISABLE = 1, OP_SELECT_ARG1 = 2, OP_SELECT_ARG2 = 3, OP_MODULATE = 4 };
enum STAGE_ARG : uint32_t { ARG_DIFFUSE = 0, ARG_CURRENT = 1, ARG_TEXTURE = 2 };
enum BLEND_VALUE : uint32_t { BLEND_ZERO = 1, BLEND_ONE, BLEND_SRC_COLOUR, BLEND_INV_SRC_COLOUR, BLEND_SRC_ALPHA,
                              BLEND_INV_SRC_ALPHA, BLEND_DEST_ALPHA, BLEND_INV_DEST_ALPHA, BLEND_DEST_COLOUR,
                              BLEND_INV_DEST_COLOUR, BLEND_SRC_ALPHA_SAT };
// The legacy texture-map blend values this device maps onto stage 0.
enum TEXTURE_MAP_BLEND : uint32_t { TMB_DECAL = 1, TMB_MODULATE = 2, TMB_DECAL_ALPHA = 3, TMB_MODULATE_ALPHA = 4 };

constexpr int32_t STAGE_COUNT = 8;

class RASTER_QUEUE;

struct DEVICE_3D {
  SURFACE* target = nullptr;
  bool hardware = false;
  DEVICE_3D_DESC caps;
  int32_t references = 1;
  bool in_scene = false;
  RECT_I viewport;
  uint32_t render_states[RS_COUNT] = {};
  uint32_t stage_states[STAGE_COUNT][SS_COUNT] = {};
  SURFACE* textures[STAGE_COUNT] = {};
  int32_t primitives = 0;
  std::vector<RECORDED_DRAW>* recording = nullptr;
  RASTER_QUEUE* queue = nullptr;
  // The queue's last state still describes the device's states (and the surfaces behind them).
  bool state_current = false;
  std::vector<SURFACE*> hooked;  // surfaces whose pending drawing is ours
};

DEVICE_3D* rasteriser_device_create(SURFACE* target, bool hardware, const DEVICE_3D_DESC& caps);
void rasteriser_set_viewport(DEVICE_3D* device, int32_t x, int32_t y, int32_t width, int32_t height);
RESULT rasteriser_clear(DEVICE_3D* device, const RECT_I& rect, uint32_t flags, uint32_t colour, float z);
// The band threads drawing for the device (1: the calling thread alone); setting finishes what is
// queued first. At most one thread per 32 rows of the target.
int32_t rasteriser_threads(DEVICE_3D* device);
void rasteriser_set_threads(DEVICE_3D* device, int32_t count);

}  // namespace platform
