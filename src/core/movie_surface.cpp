#include "core/movie_surface.h"

#include <cstring>

#include "core/fatal_error.h"
#include "core/file_log.h"
#include "platform/system.h"

using namespace platform;

namespace {

// The longest path the stream takes, with its terminator.
constexpr size_t MOVIE_PATH_CAPACITY = 260;

// Clips a copy to the target as a device context would, moving the source edges in proportion when
// the copy stretches. False when nothing of it lands on the target.
bool clip_copy(RECT_I* destination, RECT_I* source, int32_t target_width, int32_t target_height) {
  const int64_t dw = destination->right - destination->left, dh = destination->bottom - destination->top;
  const int64_t sw = source->right - source->left, sh = source->bottom - source->top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  RECT_I d = *destination, s = *source;
  if (d.left < 0) {
    s.left += static_cast<int32_t>(-static_cast<int64_t>(d.left) * sw / dw);
    d.left = 0;
  }
  if (d.top < 0) {
    s.top += static_cast<int32_t>(-static_cast<int64_t>(d.top) * sh / dh);
    d.top = 0;
  }
  if (d.right > target_width) {
    s.right -= static_cast<int32_t>((static_cast<int64_t>(d.right) - target_width) * sw / dw);
    d.right = target_width;
  }
  if (d.bottom > target_height) {
    s.bottom -= static_cast<int32_t>((static_cast<int64_t>(d.bottom) - target_height) * sh / dh);
    d.bottom = target_height;
  }
  if (d.right <= d.left || d.bottom <= d.top || s.right <= s.left || s.bottom <= s.top) return false;
  *destination = d;
  *source = s;
  return true;
}

}  // namespace

SURFACE_REF::SURFACE_REF(SURFACE* target) : surface(target), borrowed(1) {}

SURFACE_REF::~SURFACE_REF() {
  if (borrowed == 0 && surface != nullptr) surface_release(surface);
}

bool MOVIE::set_target_rect(int32_t, int32_t) { return false; }
bool MOVIE::update() { return true; }
bool MOVIE::stop() { return false; }
bool MOVIE::play(int32_t) { return false; }
bool MOVIE::is_playing() { return playing != 0; }

MOVIE_SURFACE::MOVIE_SURFACE(const char* path, const SURFACE_REF& target, const RECT_I* rect) {
  if (rect != nullptr) {
    target_left = rect->left;
    target_top = rect->top;
    target_right = rect->right;
    target_bottom = rect->bottom;
  }
  char movie_path[MOVIE_PATH_CAPACITY] = {};
  if (path != nullptr) std::strncpy(movie_path, path, MOVIE_PATH_CAPACITY - 1);

  RESULT r = movie_stream_create(&stream);
  if (r != RESULT_OK) fatal_error_text("Can't initialise movie", r, 2, __FILE__, __LINE__);
  r = stream->add_video_stream();
  if (r != RESULT_OK) fatal_error_text("Can't add video stream for movie", r, 2, __FILE__, __LINE__);
  // Without a sound track the movie simply plays silent.
  stream->add_audio_stream();
  r = stream->open_file(movie_path);
  file_log_attempt(movie_path, false, r == RESULT_OK);
  if (r != RESULT_OK) fatal_error_text("Movie file not found", r, 2, __FILE__, __LINE__);

  target_surface = target.surface;
  set_up_sample();
}

MOVIE_SURFACE::~MOVIE_SURFACE() { release_all(); }

// A movie stretched over the target is scaled by the decoder to the rectangle it covers, in the
// target's own format; one of the target's size comes at its own size, in that format too. Either
// way the copy to the target moves rows only. A target the decoder cannot write gets 32-bit frames
// of the movie's size and a copy between formats.
void MOVIE_SURFACE::set_up_sample() {
  if (target_surface == nullptr) return;
  SURFACE_DESC desc;
  if (stream->get_video_format(&desc.width, &desc.height, &desc.format) != RESULT_OK) return;
  movie_width = desc.width;
  movie_height = desc.height;
  target_width = target_surface->desc.width;
  target_height = target_surface->desc.height;
  desc.caps = SURFACE_OFFSCREEN | SURFACE_SYSTEM_MEMORY;
  SURFACE_DESC scaled = desc;
  scaled.format = target_surface->desc.format;
  if (target_width != movie_width || target_height != movie_height) {
    const bool whole_target = target_left == 0 && target_top == 0 && target_right == 0 && target_bottom == 0;
    const int32_t w = whole_target ? target_width : target_right - target_left;
    const int32_t h = whole_target ? target_height : target_bottom - target_top;
    if (w > 0 && h > 0) {
      scaled.width = w;
      scaled.height = h;
    }
  }
  movie_surface = surface_create(scaled);
  if (movie_surface != nullptr &&
      stream->create_scaled_sample(movie_surface, RECT_I{0, 0, scaled.width, scaled.height}) == RESULT_OK) {
    ready = 1;
    return;
  }
  surface_release(movie_surface);
  movie_surface = surface_create(desc);
  if (movie_surface == nullptr) return;
  if (stream->create_sample(movie_surface, nullptr) == RESULT_OK) ready = 1;
}

bool MOVIE_SURFACE::play(int32_t loop_flag) {
  loop = loop_flag;
  if (stream == nullptr || stream->set_running(true) != RESULT_OK) return false;
  playing = 1;
  return true;
}

bool MOVIE_SURFACE::stop() { return stream != nullptr && stream->set_running(false) == RESULT_OK; }

bool MOVIE_SURFACE::is_playing() { return playing != 0; }

bool MOVIE_SURFACE::update() {
  if (ready == 0 || stream == nullptr || !stream->has_sample()) return false;
  RESULT r = stream->update_sample();
  if (r == RESULT_MOVIE_END_OF_STREAM && loop != 0 && stream->seek(0) == RESULT_OK) r = stream->update_sample();
  if (r != RESULT_OK) {
    playing = 0;
    return false;
  }
  copy_to_target();
  return true;
}

namespace {

// Row copies where the frames are in the target's format (a stretch only when the rectangle
// changed since they were sized), else a copy between formats.
RESULT copy_frame(SURFACE* target, const RECT_I& destination, SURFACE* frames, const RECT_I& source) {
  if (pixel_format_equal(target->desc.format, frames->desc.format)) return surface_blit(target, &destination, frames, &source);
  return surface_copy_between_formats(target, &destination, frames, &source);
}

}  // namespace

void MOVIE_SURFACE::copy_to_target() {
  const bool whole_target = target_left == 0 && target_top == 0 && target_right == 0 && target_bottom == 0;
  RECT_I source{0, 0, movie_surface->desc.width, movie_surface->desc.height};
  RECT_I destination{target_left, target_top, target_right, target_bottom};
  if (target_width != movie_width || target_height != movie_height) {
    if (whole_target) destination = RECT_I{0, 0, target_width, target_height};
    if (clip_copy(&destination, &source, target_width, target_height)) {
      copy_frame(target_surface, destination, movie_surface, source);
    }
    return;
  }
  if (!whole_target) {
    // Unscaled into the rectangle: its width and height pick the part of the movie shown.
    source = RECT_I{0, 0, target_right - target_left, target_bottom - target_top};
    if (clip_copy(&destination, &source, target_width, target_height)) {
      copy_frame(target_surface, destination, movie_surface, source);
    }
    return;
  }
  destination = RECT_I{0, 0, movie_width, movie_height};
  const RESULT r = copy_frame(target_surface, destination, movie_surface, source);
  if (result_failed(r) && !copy_error_shown) {
    copy_error_shown = true;
    System::message_box("Error", System::last_error_text().c_str(), MB_ICON_INFO);
  }
}

bool MOVIE_SURFACE::set_target_rect(int32_t x, int32_t y) {
  target_left = x;
  target_top = y;
  target_right = x + movie_width;
  target_bottom = y + movie_height;
  return stream != nullptr && stream->has_sample() &&
         stream->set_sample_rect(RECT_I{x, y, target_right, target_bottom}) == RESULT_OK;
}

bool MOVIE_SURFACE::seek(int64_t time) { return stream != nullptr && stream->seek(time / 10) == RESULT_OK; }

void MOVIE_SURFACE::release_all() {
  if (stream != nullptr) {
    stream->set_running(false);
    stream->release();
    stream = nullptr;
  }
  if (movie_surface != nullptr) {
    surface_release(movie_surface);
    movie_surface = nullptr;
  }
  target_surface = nullptr;
  ready = 0;
  playing = 0;
}

void MOVIE_SURFACE::destroy(uint32_t delete_flag) {
  release_all();
  if ((delete_flag & 1) != 0) delete this;
}
