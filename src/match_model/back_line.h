#pragma once

struct TEAM;

// A team's attacking back line. Only its team pointer and the rebuild request exist so far; the
// back-line work fills this in.
struct BACK_LINE {
  TEAM* team = nullptr;
  // A player became free, so the line is rebuilt at its next update.
  unsigned char rebuild_needed = 0;
};
