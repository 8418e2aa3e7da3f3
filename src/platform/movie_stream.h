// Movie files decoded frame by frame, shaped like the multimedia stream the movie surface was
// written for: a stream object is given its video and audio streams, opened on a file, and hands
// out one sample that decodes each next frame into a 32-bit surface at the frame's own time. The
// sound track is resampled to the mixer's rate and plays through a sound buffer of its own.
//
// Timing: a running stream's frames fall due at the clock time playback started plus their time
// stamp. The SDL backend sleeps until a frame is due; headless advances the manual clock to it,
// so a headless run shows every frame at its time and repeats exactly. A late frame is shown at
// once. Main thread only: decoding happens inside update_sample.
//
// Built without movie support (CMake option TRYZONE_MOVIES off) the stream only checks that the
// file exists; it has no video size and no sample, so a movie is skipped.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace platform {

// Result codes, with the values of the service these calls stand in for.
constexpr RESULT RESULT_MOVIE_FILE_NOT_FOUND = 0x80070002u;
constexpr RESULT RESULT_MOVIE_BAD_FORMAT = 0x8004022Fu;  // a file this stream cannot decode
constexpr RESULT RESULT_MOVIE_NO_STREAM = 0x80040265u;   // no video, or no file open yet
constexpr RESULT RESULT_MOVIE_NOT_RUNNING = 0x80040202u; // a sample update while stopped
constexpr RESULT RESULT_MOVIE_END_OF_STREAM = 0x00040104u;  // success code: no frame left

// Stream times in units of 100 ns.
constexpr int64_t MOVIE_TIME_UNITS_PER_SECOND = 10000000;

// True when this build decodes movies.
bool movie_decoding_available();

class MOVIE_STREAM {
 public:
  // The video stream is needed; without an audio stream the movie plays silent. Both are added
  // before the file is opened.
  RESULT add_video_stream();
  RESULT add_audio_stream();
  // The path as the program names it (resolved without regard to case). A missing file gives
  // RESULT_MOVIE_FILE_NOT_FOUND, one without a decodable video stream RESULT_MOVIE_BAD_FORMAT.
  RESULT open_file(const char* path);
  // The video's size and the pixel format of its frames (32-bit x888).
  RESULT get_video_format(int32_t* width, int32_t* height, PIXEL_FORMAT* format);
  // The one sample: it decodes into this rectangle of the surface (null: the top-left corner), which
  // must lie inside the surface and have the video's size. The surface is borrowed.
  RESULT create_sample(SURFACE* surface, const RECT_I* rect);
  // A sample whose frames are scaled to the rectangle's size, written in the surface's own format:
  // 32-bit x888, or 16-bit 565 or 555, so a 16-bit target takes them with row copies only.
  // RESULT_UNSUPPORTED for another format; the rectangle must lie inside the surface.
  RESULT create_scaled_sample(SURFACE* surface, const RECT_I& rect);
  bool has_sample() const;
  // Moves the sample's frames; the rectangle keeps their size.
  RESULT set_sample_rect(const RECT_I& rect);
  // Decodes the next frame into the sample at its time: RESULT_OK with a new frame,
  // RESULT_MOVIE_END_OF_STREAM once every frame has been shown, a failure code otherwise.
  RESULT update_sample();
  // Running starts the clock of the stream (and its sound) from where it stands; stopped holds it.
  RESULT set_running(bool running);
  bool is_running() const;
  // Moves the stream to a time (100 ns units); the next update shows the frame at that time.
  RESULT seek(int64_t time);
  bool has_audio_track() const;
  // Stops the stream and frees it with its sample, decoder and sound buffer.
  void release();

 private:
  friend RESULT movie_stream_create(MOVIE_STREAM** stream);
  struct DECODER;
  MOVIE_STREAM() = default;
  ~MOVIE_STREAM();
  bool want_video = false;
  bool want_audio = false;
  bool file_open = false;
  bool running = false;
  uint32_t clock_start_ms = 0;  // clock time of stream time 0 while running
  int64_t position_ms = 0;      // stream time while stopped
  SURFACE* sample_surface = nullptr;
  RECT_I sample_rect;
  int32_t frame_width = 0, frame_height = 0;  // of the sample's frames
  DECODER* decoder = nullptr;
};

// A new stream with no file; RESULT_OUT_OF_MEMORY when it cannot be had.
RESULT movie_stream_create(MOVIE_STREAM** stream);

}  // namespace platform
