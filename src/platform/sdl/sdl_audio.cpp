/*
 * Opens one SDL output device under a lock, after which SDL's audio thread pulls its samples from
 * the mixer through the callback. A failed open leaves the id at 0, so the next call tries again.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <mutex>

#include "platform/sound_buffers.h"

namespace platform {
namespace {

std::mutex open_mutex;
SDL_AudioDeviceID device = 0;

void SDLCALL fill_audio(void* /*user*/, Uint8* stream, int bytes) {
  sound_mixer_render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(bytes) / 2);
}

}  // namespace

bool sdl_audio_open() {
  std::lock_guard<std::mutex> guard(open_mutex);
  if (device != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = static_cast<int>(MIXER_RATE);
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = fill_audio;
  SDL_AudioSpec obtained;
  // No changes are allowed, so SDL converts for the hardware and the callback still gets 16-bit
  // mono.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; the callback runs only after this.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

}  // namespace platform
