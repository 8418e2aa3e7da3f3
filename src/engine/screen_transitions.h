// Screen transitions: the viewport shrinks over a given time into a 4-pixel box at the centre, a
// 4-pixel strip at one edge or through the middle, or grows back out of it. Nothing is drawn; the
// picture drawn through the viewport shrinks with it. Whoever starts one steps it once per frame.
#pragma once
#include <cstdint>

struct VIEW_BOX {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

class SCREEN_TRANSITION {
 public:
  virtual ~SCREEN_TRANSITION() = default;
  void start(uint32_t duration, int32_t reverse);
  virtual void step();
  void end();

 protected:
  // The closed box of this kind for a full view of width by height.
  virtual VIEW_BOX closed_box(int32_t width, int32_t height) const = 0;

  int32_t timer = -1;
  uint32_t duration = 0;
  VIEW_BOX full;
  VIEW_BOX small;
};

constexpr int32_t TRANSITION_KINDS = 7;

// kind 0 centre box, 1 right strip, 2 left strip, 3 top strip, 4 bottom strip, 5 horizontal middle
// strip, 6 vertical middle strip; reverse 0 closes, 1 opens. A transition still running is ended
// first. Another kind is ignored.
void transition_start(int32_t kind, uint32_t duration, int32_t reverse);
void transition_step();
void transition_finish();
int32_t transition_active();
void transition_restore_viewport();
