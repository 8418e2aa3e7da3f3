// The restart options a person's team chooses from when the referee awards it a restart: picture
// buttons over the frozen match with a title naming the award, the focused option's label below
// them. The choice goes into info_text.restart_option_choice, which the waiting restart phase
// reads; there is no way out without choosing.
#pragma once
#include <cstdint>

constexpr int32_t RESTART_OPTION_TYPES = 8;  // 0 none, 1-7 the options
constexpr int32_t MOST_RESTART_OPTIONS = 4;

// Called by the restart phases in their tick; nothing while a list is shown.
void igm_show_infringement_list(const int32_t* options, int32_t count);
bool igm_is_infringement_list_requested();
bool igm_is_infringement_list_shown();
// Lays the requested list out over the frozen match (the match screen's frame calls it).
void igm_open_infringement_list();
// The label of an option type 0-7; none outside.
const char* infringement_option_label(int32_t type);

// What the list shows (tests).
struct INFRINGEMENT_VIEW {
  int32_t count = 0;
  int32_t types[MOST_RESTART_OPTIONS] = {};
  int32_t x[MOST_RESTART_OPTIONS] = {};
  int32_t y[MOST_RESTART_OPTIONS] = {};
  int32_t focused = -1;  // index of the focused option
  const char* description = nullptr;
  int32_t panel = -1;
};
INFRINGEMENT_VIEW infringement_view();
// The title for an award: "Play Options" for a mark, else the distance to the try line the
// awarded team attacks.
void compose_infringement_title(int32_t decision_type, float metres_to_goal, char* out, int32_t size);
// Chooses the option at the index as its button's activation would.
void choose_infringement_option(int32_t index);

void infringement_list_reset();
