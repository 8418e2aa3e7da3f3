// A movie played onto a surface: the platform's movie stream decodes each frame into an off-screen
// surface, scaled to the rectangle it covers on the target and in the target's format, and update
// copies its rows onto the target surface. The front end's movie player makes one for each intro
// movie and calls update once a frame between the message pump and the present.
#pragma once
#include <cstdint>

#include "platform/movie_stream.h"
#include "platform/surface.h"

// How a target surface is handed over; a borrowed surface is never released by the holder.
struct SURFACE_REF {
  platform::SURFACE* surface = nullptr;
  uint8_t borrowed = 0;
  explicit SURFACE_REF(platform::SURFACE* target);
  ~SURFACE_REF();
  SURFACE_REF(const SURFACE_REF&) = delete;
  SURFACE_REF& operator=(const SURFACE_REF&) = delete;
};

// What every movie offers.
class MOVIE {
 public:
  virtual bool set_target_rect(int32_t x, int32_t y);
  // False when there is nothing more to show.
  virtual bool update();
  virtual bool stop();
  virtual bool play(int32_t loop);
  virtual bool is_playing();
  // Frees what the movie holds, and the object itself when bit 0 of the flag is set.
  virtual void destroy(uint32_t delete_flag) = 0;

  int32_t movie_height = 0;
  int32_t movie_width = 0;
  // All zero: the whole target.
  int32_t target_left = 0, target_top = 0, target_right = 0, target_bottom = 0;
  uint8_t ready = 0;
  uint8_t playing = 0;
  int32_t loop = 0;

 protected:
  MOVIE() = default;
  ~MOVIE() = default;
};

class MOVIE_SURFACE final : public MOVIE {
 public:
  // Opens the movie for the target. A movie file that cannot be opened is fatal "Movie file not
  // found" with the result code; a movie whose frames cannot be set up stays not ready and is
  // skipped by the first update.
  MOVIE_SURFACE(const char* path, const SURFACE_REF& target, const platform::RECT_I* rect = nullptr);
  ~MOVIE_SURFACE();
  MOVIE_SURFACE(const MOVIE_SURFACE&) = delete;
  MOVIE_SURFACE& operator=(const MOVIE_SURFACE&) = delete;

  bool set_target_rect(int32_t x, int32_t y) override;
  bool update() override;
  bool stop() override;
  bool play(int32_t loop_flag) override;
  bool is_playing() override;
  void destroy(uint32_t delete_flag) override;
  // Seeks to the time divided by 10, in the stream's 100 ns units.
  virtual bool seek(int64_t time);

  platform::MOVIE_STREAM* stream = nullptr;
  platform::SURFACE* target_surface = nullptr;  // borrowed
  platform::SURFACE* movie_surface = nullptr;  // the frames, as the decoder writes them
  int32_t target_width = 0;
  int32_t target_height = 0;
  // The failed copy's box is shown once per movie, not once per frame.
  bool copy_error_shown = false;

 private:
  void set_up_sample();
  void copy_to_target();
  void release_all();
};
