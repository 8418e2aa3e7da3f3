#include "sample_data/icon_set_manifest.h"

#include <cstdio>

namespace {

struct SHAPE {
  int32_t width, height;
};
constexpr SHAPE BUTTON{96, 32};
constexpr SHAPE SMALL{32, 32};
constexpr SHAPE LOGO{64, 64};
constexpr SHAPE NAME_PLATE{160, 24};
constexpr SHAPE HEADING{96, 20};
constexpr SHAPE INDICATOR{24, 24};
constexpr SHAPE COIN{64, 64};

std::vector<ICON_FRAME_SPEC> frames_of(std::initializer_list<const char*> labels, SHAPE shape) {
  std::vector<ICON_FRAME_SPEC> frames;
  for (const char* label : labels) frames.push_back({label, shape.width, shape.height});
  return frames;
}

std::vector<ICON_FRAME_SPEC> numbered(const char* prefix, int32_t count, SHAPE shape) {
  std::vector<ICON_FRAME_SPEC> frames;
  for (int32_t i = 0; i < count; ++i) {
    char label[64];
    std::snprintf(label, sizeof label, "%s%02d", prefix, i);
    frames.push_back({label, shape.width, shape.height});
  }
  return frames;
}

std::vector<ICON_FRAME_SPEC> joined(std::vector<ICON_FRAME_SPEC> a, const std::vector<ICON_FRAME_SPEC>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<ICON_SET_SPEC> build_manifest() {
  const auto buttons = [] {
    return joined(frames_of({"done", "back", "quit", "next", "previous", "button", "button_focus"}, BUTTON),
                  frames_of({"arrow_up", "arrow_down", "arrow_left", "arrow_right", "tick", "cross"}, SMALL));
  };
  constexpr int32_t TEAMS = 21;
  const std::vector<ICON_FRAME_SPEC> stats =
      frames_of({"pace", "strength", "handling", "kicking", "tackling", "stamina", "discipline", "form"}, HEADING);
  return {
      {"front_end\\gfx\\icons\\common\\common.sph",
       joined(buttons(), frames_of({"slider_bar", "tab", "tooltip_box"}, BUTTON))},
      {"front_end\\gfx\\icons\\common_red\\common_red.sph", buttons()},
      {"front_end\\gfx\\icons\\common_blue\\common_blue.sph", buttons()},
      {"front_end\\gfx\\icons\\controller_icons\\controller_icons.sph",
       joined(frames_of({"keyboard", "mouse", "joystick_1", "joystick_2", "joystick_3", "joystick_4", "gamepad"}, LOGO),
              frames_of({"slide_left", "slide_right"}, SMALL))},
      {"front_end\\gfx\\icons\\team_logo_icons\\team_logo_icons.sph", numbered("logo_", TEAMS, LOGO)},
      {"front_end\\gfx\\icons\\team_logo_icons_cropped\\team_logo_icons_cropped.sph",
       joined(numbered("cropped_", TEAMS, LOGO), frames_of({"cropped_alt_06", "cropped_alt_07", "cropped_alt_18"}, LOGO))},
      {"front_end\\gfx\\icons\\team_selection_wc_names\\team_select_wc_names.sph", numbered("name_", TEAMS, NAME_PLATE)},
      {"front_end\\gfx\\francais\\icons\\team_select_wc_names_french\\team_select_wc_names_french.sph",
       numbered("nom_", TEAMS, NAME_PLATE)},
      {"front_end\\gfx\\icons\\player_stats_icons\\player_stats_icons.sph", stats},
      {"front_end\\gfx\\Francais\\icons\\player_stats_icons_french\\player_stats_icons_french.sph",
       frames_of({"vitesse", "force", "jeu_a_la_main", "jeu_au_pied", "plaquage", "endurance", "discipline", "forme"},
                 HEADING)},
      {"front_end\\gfx\\icons\\controller_colour_indicator\\controller_colour_indicator_icons.sph",
       frames_of({"red", "blue", "green", "yellow", "none"}, INDICATOR)},
      {"front_end\\gfx\\igm_icons\\igm_common_icons\\igm_common_icons.sph",
       joined(frames_of({"resume", "replay", "camera", "statistics", "substitutions", "audio", "game", "controllers",
                         "exit", "done", "back"},
                        BUTTON),
              frames_of({"arrow_left", "arrow_right"}, SMALL))},
      {"front_end\\gfx\\igm_icons\\igm_dtc_selection_icons\\igm_dtc_selection_icons.sph",
       numbered("set_play_", 8, BUTTON)},
      {"front_end\\gfx\\igm_icons\\igm_infringement_icons\\igm_infringement_icons.sph",
       frames_of({"scrum", "penalty_kick", "kick_for_touch", "tap_penalty", "drop_out"}, BUTTON)},
      {"front_end\\gfx\\igm_icons\\igm_controller_selection_icons\\igm_controller_selection_icons.sph",
       frames_of({"keyboard", "mouse", "joystick", "gamepad", "home", "away"}, LOGO)},
      {"front_end\\gfx\\igm_icons\\igm_replay_icons\\igm_replay_icons.sph",
       frames_of({"play", "pause", "rewind", "fast_forward", "frame_back", "frame_forward", "exit"}, SMALL)},
      {"front_end\\gfx\\icons\\animating\\spin_ball_xo\\spin_ball_xo.sph", numbered("spin_", 8, SMALL)},
      {"front_end\\gfx\\icons\\coin_toss_icons\\coin_toss_icons.sph",
       joined(frames_of({"heads", "tails"}, COIN), joined(numbered("coin_", 6, COIN), frames_of({"kick", "receive"}, BUTTON)))},
  };
}

}  // namespace

const std::vector<ICON_SET_SPEC>& icon_set_manifest() {
  static const std::vector<ICON_SET_SPEC> manifest = build_manifest();
  return manifest;
}

int32_t icon_set_frame(const ICON_SET_SPEC& set, const std::string& label) {
  for (size_t i = 0; i < set.frames.size(); ++i) {
    if (set.frames[i].label == label) return static_cast<int32_t>(i);
  }
  return -1;
}
