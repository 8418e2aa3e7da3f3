// The action lab's picture: when asked for a capture, every tick is also drawn as the game draws its
// world frame, on the headless backend with the display started as the game starts it. Everybody
// is a skinned model of the standard high body in the England home kit on the day pitch, the ball
// in the carrier's hand; the back surface after each asked frame is written as a PNG file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match_model/player.h"

struct LAB_VIEW {
  bool enabled = false;
  int32_t software = 0;
  VECTOR_3D eye{0.0f, 1.2f, -9.0f};  // pitch metres
  VECTOR_3D target{0.0f, 1.0f, 0.0f};
  // The frames asked for (counted from 1), each with its file; written when drawn.
  struct CAPTURE {
    int32_t frame = 0;
    std::string path;
    bool written = false;
  };
  std::vector<CAPTURE> captures;
  int32_t frames_drawn = 0;

  // Headless backend, the display, the pitch, the ball and the shared body (a missing file is fatal).
  void start();
  // One world frame of the people after a tick, captured when it is an asked one.
  void draw(const std::vector<PERSON*>& people);
  void stop();
};

extern LAB_VIEW lab_view;
