// The match runner's picture: the display started and the match's presentation installed as the
// game has them, the venue chosen by the options, and chosen frames drawn headless and saved as
// PNG files. Drawing does not change the match: its road is the same with and without pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match_model/vector_maths.h"

struct MATCH_OPTIONS_VIEW;

struct RUNNER_CAPTURE {
  long frame = 0;  // after this step (1 the first)
  std::string path;
};

struct RUNNER_VIEW_OPTIONS {
  bool software = false;
  int32_t hour = 0;
  int32_t detail = 1;
  int32_t mode = 4;
  bool mode_given = false;
  bool has_view = false;
  VECTOR_3D eye;  // pitch metres
  VECTOR_3D target;
  std::vector<RUNNER_CAPTURE> captures;
  bool draw_all = false;
};

// The options' part of the usage text.
extern const char* const RUNNER_VIEW_USAGE;

// Reads the view option at argv[i], moving i past its values: 1 read, 0 not a view option, -1 a bad
// or missing value. Capture paths are made absolute, since the runner changes folder.
int parse_view_option(int argc, char** argv, int& i, RUNNER_VIEW_OPTIONS& o);

// Before start_match, in the data folder: the display on the renderer asked for, the match's
// presentation, the team ids the looks read, and the venue's options.
void begin_match_view(const RUNNER_VIEW_OPTIONS& o, int32_t home_team, int32_t away_team, int32_t venue,
                      MATCH_OPTIONS_VIEW& options);
// After step n: the frame drawn when asked for, and saved when captured. False when a picture could
// not be written.
bool draw_runner_frame(const RUNNER_VIEW_OPTIONS& o, long step);
// After end_match.
void finish_match_view();
