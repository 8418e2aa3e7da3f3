/*
 * Loads the crowd's samples and moves each channel's volume towards a target in small steps.
 * fade_to plans the steps, then step_time or step_frame calls step_volume, which passes the new
 * level to the sound library. A channel needs a bound sample, and start, before a fade can be
 * heard: a step that would change the volume of a silent channel cancels the fade instead.
 */
#include "audio/crowd_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/crowd_names.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/sound_library.h"

namespace {

constexpr int32_t USER_VALUE_LOOP = 6;
constexpr int32_t USER_VALUE_ONE_SHOT = 2;

}  // namespace

void CROWD_SAMPLE::set_name(const char* sample_name, uint8_t looping_byte) {
  looping = looping_byte;
  // A null name and an empty one both store an empty name without the extension, because load
  // recognises a record with no sample by its empty first character.
  if (sample_name == nullptr || sample_name[0] == '\0') {
    SFX_SAMPLE::set_name("");
    return;
  }
  SFX_SAMPLE::set_name((std::string(sample_name) + CROWD_SAMPLE_EXTENSION).c_str());
}

void CROWD_SAMPLE::load() {
  if (name[0] == '\0') return;
  // A file too short for its size word is refused by the library; it has no size to keep either.
  handle = install_sample_file(name, -1, looping != 0 ? USER_VALUE_LOOP : USER_VALUE_ONE_SHOT, &data_size);
  if (handle < 0) report_refused_sample(name);
}

int32_t CROWD_CHANNEL::handle() const { return sample != nullptr ? sample->handle : SFX_NO_HANDLE; }

bool CROWD_CHANNEL::is_playing() const {
  return sample != nullptr && sample->handle >= 0 && is_sample_playing(sample->handle) != 0;
}

void CROWD_CHANNEL::bind(CROWD_SAMPLE* new_sample, int32_t new_volume, int32_t new_voice) {
  sample = new_sample;
  volume = clamp_sfx_volume(new_volume);
  if (sample != nullptr) sample->volume = volume;
  voice = new_voice;
}

void CROWD_CHANNEL::fade_to(int32_t new_target, float seconds) {
  target = clamp_sfx_volume(new_target);
  fade_seconds = seconds;
  plan_fade();
}

// Leaves at most one of step_size and frames_per_step above zero, and step_volume picks its method
// by that. From 114 to 1 in one second is 113 levels in 60 frames, so step_size is 2; 30 levels in
// two seconds is 120 frames, so one level every 4 frames.
void CROWD_CHANNEL::plan_fade() {
  frames_per_step = 0;
  step_size = 0;
  const int32_t distance = std::abs(static_cast<int32_t>(target) - static_cast<int32_t>(volume));
  if (distance == 0) return;
  const float frames = fade_seconds * CROWD_FRAMES_PER_SECOND;
  // No time to fade in: the volume stays where it is (and nothing divides by zero).
  if (!(frames > 0.0f)) return;
  if (static_cast<float>(distance) > frames) {
    step_size = static_cast<int32_t>(std::lround(static_cast<float>(distance) / frames));
  } else {
    // The distance is at most the frame count here, so the truncated quotient is at least 1 and
    // the modulo in step_volume cannot divide by zero.
    frames_per_step = static_cast<int32_t>(frames / static_cast<float>(distance));
  }
  counter = 0;
}

void CROWD_CHANNEL::start(int32_t start_volume, bool loop) {
  if (sample == nullptr || is_playing()) return;
  voice = play_sample(sample->handle, -1, 0, clamp_sfx_volume(start_volume), 0, loop ? 1 : 0);
}

void CROWD_CHANNEL::cancel_fade() {
  fade_seconds = 0.0f;
  step_size = 0;
  frames_per_step = 0;
  counter = 0;
  target = volume;
}

bool CROWD_CHANNEL::step_volume() {
  const uint8_t before = volume;
  const bool falling = volume > target;
  if (step_size > 0) {
    if (falling) {
      volume = static_cast<uint8_t>(std::max(1, volume - step_size));
    } else {
      volume = volume + step_size >= target ? target : static_cast<uint8_t>(std::min(126, volume + step_size));
    }
  } else if (frames_per_step > 0 && counter % frames_per_step == 0) {
    if (falling && volume > 1) --volume;
    if (!falling && volume < SFX_VOLUME_MAX) ++volume;
    if (sample != nullptr) sample->volume = volume;
  }
  // A gentle fade between two of its steps ends here; returning true lets the caller advance the
  // counter towards the next one.
  if (volume == before) return true;
  if (!is_playing()) {
    cancel_fade();
    return false;
  }
  set_sample_volume(sample->handle, voice, volume);
  sample->volume = volume;
  // Level 1 is the floor of a fade. Cancelling sets the target to the current volume, so later
  // steps return early on the stopped sample.
  if (volume <= 1) {
    cancel_fade();
    stop_sample(sample->handle);
  }
  return true;
}

void CROWD_CHANNEL::step_time(float game_time) {
  time = game_time;
  // A time that has not moved on takes no step, so repeated calls within a tick, or with the clock
  // stopped, do not speed up the fade.
  if (volume == target || !(game_time > last_step_time)) return;
  if (!step_volume()) {
    last_step_time = game_time;
    counter = 1;
    return;
  }
  ++counter;
  last_step_time = game_time;
}

void CROWD_CHANNEL::step_frame(int32_t frame) {
  if (volume == target || frame <= last_step_frame) return;
  if (!step_volume()) return;
  ++counter;
  last_step_frame = frame;
}
