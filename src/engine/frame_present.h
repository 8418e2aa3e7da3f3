// The end of every frame: show the back buffer, prepare the next one (cleared, or on the software
// renderer filled from the back-buffer snapshot), and let the window's messages through. The
// snapshot survives a device rebuild by a copy in system memory.
#pragma once
#include <cstdint>

#include "platform/surface.h"

struct BACKBUFFER_SNAPSHOT {
  platform::SURFACE* surface = nullptr;
  uint8_t* memory_copy = nullptr;  // height x width x 2 bytes, rows packed
  uint8_t saved = 0;
};

void frame_present();
// 1 when the back buffer was copied into the snapshot.
int32_t backbuffer_snapshot();
void backbuffer_snapshot_free();
void snapshot_on_device_lost();
void snapshot_save_to_memory();
void snapshot_restore_from_memory();
const BACKBUFFER_SNAPSHOT& backbuffer_snapshot_state();
