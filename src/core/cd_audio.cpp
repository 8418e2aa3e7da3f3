/*
 * Keeps the CD music state: device flags, the last packed volume and a playing mark. The playing
 * mark is set by the caller alone; the play and stop commands don't touch it.
 */
#include "core/cd_audio.h"

namespace {
bool playing = false;
bool device_open = false;
bool aux_device_found = false;
// No packed volume can equal this, since the low byte of each half is always 0.
uint32_t last_volume = 0xFFFFFFFF;

void close_device() { device_open = false; }
}  // namespace

uint32_t cd_play_track(int32_t /*track*/) {
  if (!device_open) {
    close_device();
    return CD_ERR_DEVICE_NOT_OPEN;
  }
  return 0;
}

uint32_t cd_stop() { return device_open ? 0 : CD_ERR_DEVICE_NOT_OPEN; }

void cd_set_volume(uint32_t left, uint32_t right) {
  // Left goes in the low 16 bits and right in the high 16: 128 and 64 give 0x40008000.
  const uint32_t value = (left * 256 & 0xFFFF) | ((right * 256 & 0xFFFF) << 16);
  if (!aux_device_found || value == last_volume) return;
  last_volume = value;
}

void cd_mark_playing() { playing = true; }
void cd_mark_stopped() { playing = false; }
bool cd_is_playing() { return playing; }
