// The pause menu's camera page: the four user cameras and Cancel over a panel. The current camera
// is shown marked and cannot be chosen again; a choice becomes the user camera of the settings and
// of the running match, and the camera switches to it when a user camera is showing.
#pragma once
#include <cstdint>

constexpr int32_t CAMERA_PAGE_ENTRIES = 5;
constexpr int32_t CAMERA_PAGE_CANCEL = 19;

void igm_camera_open();
// Escape: back to the pause menu at once, nothing changed.
void igm_camera_cancel();

// The page's lines, for inspection and scripted use.
struct CAMERA_PAGE_VIEW {
  bool open = false;
  int32_t count = 0;
  const char* texts[CAMERA_PAGE_ENTRIES] = {};
  int32_t x[CAMERA_PAGE_ENTRIES] = {}, y[CAMERA_PAGE_ENTRIES] = {};
  bool choosable[CAMERA_PAGE_ENTRIES] = {};
  bool marked[CAMERA_PAGE_ENTRIES] = {};
  int32_t focused = -1;
  int32_t panel = -1;
  const char* title = nullptr;
};
CAMERA_PAGE_VIEW camera_page_view();
// Activates line i as a press would (nothing for the marked line).
void choose_camera_page_line(int32_t line);

void camera_page_reset();
