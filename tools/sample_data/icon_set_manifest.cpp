#include "sample_data/icon_set_manifest.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "front_end/icon_sets.h"

namespace {

struct SHAPE {
  int32_t width, height;
};
// The bottom bar's buttons sit 64 pixels apart (back at 512, next at 576), so they are narrower.
constexpr SHAPE BAR_BUTTON{60, 36};
constexpr SHAPE TAB{56, 36};
constexpr SHAPE ARROW{28, 28};
constexpr SHAPE CHECK_BOX{24, 24};
constexpr SHAPE SMALL{24, 24};
constexpr SHAPE MARKER{20, 20};
constexpr SHAPE SLIDER_BAR{128, 16};
constexpr SHAPE SLIDER_KNOB{16, 24};
constexpr SHAPE TOOLTIP{128, 24};
constexpr SHAPE LOGO{64, 64};
constexpr SHAPE NAME_PLATE{160, 24};
constexpr SHAPE HEADING{112, 18};
constexpr SHAPE INDICATOR{28, 28};
constexpr SHAPE CONTROLLER{88, 44};
constexpr SHAPE COIN{64, 64};
constexpr SHAPE BALL{32, 32};
constexpr SHAPE POINTER{32, 32};
constexpr SHAPE IGM_BUTTON{60, 36};
// The set-play instructions slide in from 80 pixels beyond either edge of the screen; an icon lying
// wholly off the screen is clipped and takes no step, so they are wide enough to reach onto it.
constexpr SHAPE PLAY_INSTRUCTIONS{176, 48};
constexpr SHAPE IGM_PICTURE{64, 48};
// The jog dial's ring reaches 38 pixels out (its outer radius squared is 1444), its play button 15.
constexpr SHAPE REPLAY_DIAL{80, 80};
constexpr SHAPE REPLAY_BUTTON{30, 30};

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

std::vector<ICON_FRAME_SPEC> joined(std::initializer_list<std::vector<ICON_FRAME_SPEC>> parts) {
  std::vector<ICON_FRAME_SPEC> all;
  for (const std::vector<ICON_FRAME_SPEC>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The common sets share one layout, so a frame of the red set is the focused twin of the same
// frame of the plain set and the blue set is the same again in blue. The screens name frame 0
// (quit), 1 and 2 (the coin toss's next button), 2 (the main menu's next), 24 to 26 (check box
// off, on and disabled), 38 (the plain button behind idle bottom buttons and tabs) and 39 to 42
// (the configuration tabs); 43 is the mouse pointer, its tip at the frame's centre, where every
// frame's hot spot is; the worded buttons have French twins.
std::vector<ICON_FRAME_SPEC> common_frames() {
  return joined({
      frames_of({"quit_button", "continue_button", "next_button", "back_button", "done_button", "ok_button", "yes_button",
                 "no_button", "quit_button_french", "next_button_french", "back_button_french", "done_button_french",
                 "ok_button_french", "continue_button_french"},
                BAR_BUTTON),
      frames_of({"arrow_left", "arrow_right", "arrow_up", "arrow_down"}, ARROW),
      frames_of({"slider_bar"}, SLIDER_BAR),
      frames_of({"slider_knob"}, SLIDER_KNOB),
      frames_of({"test_button", "test_button_playing"}, ARROW),
      frames_of({"swap_button"}, BAR_BUTTON),
      frames_of({"kicker_marker"}, MARKER),
      frames_of({"check_box_off", "check_box_on", "check_box_disabled"}, CHECK_BOX),
      frames_of({"position_marker", "position_marker_current"}, MARKER),
      frames_of({"list_arrow_up", "list_arrow_down"}, SMALL),
      frames_of({"yes_button_french", "no_button_french", "save_button", "save_button_french", "info_button"}, BAR_BUTTON),
      frames_of({"kicker_select_marker"}, MARKER),
      frames_of({"tooltip_box"}, TOOLTIP),
      frames_of({"plain_button"}, BAR_BUTTON),
      frames_of({"tab_audio", "tab_controller", "tab_game_settings", "tab_video"}, TAB),
      frames_of({"pointer"}, POINTER),
  });
}

// The frames each set is drawn with, by the front end's set; the paths and frame counts are the
// front end's own.
std::vector<std::pair<ICON_SET_ID, std::vector<ICON_FRAME_SPEC>>> set_frames() {
  constexpr int32_t TEAMS = 21;
  return {
      {SET_COMMON, common_frames()},
      {SET_COMMON_RED, common_frames()},
      {SET_COMMON_BLUE, common_frames()},
      {SET_CONTROLLER_ICONS,
       frames_of({"keyboard_picture", "mouse_picture", "joystick_picture", "gamepad_picture"}, CONTROLLER)},
      {SET_TEAM_LOGOS, numbered("team_logo_", TEAMS, LOGO)},
      {SET_TEAM_LOGOS_CROPPED,
       joined({numbered("team_crest_", TEAMS, LOGO), frames_of({"team_crest_alt_06", "team_crest_alt_07", "team_crest_alt_18"}, LOGO)})},
      {SET_TEAM_NAMES, numbered("team_name_", TEAMS, NAME_PLATE)},
      {SET_TEAM_NAMES_FRENCH,
       numbered("team_name_french_", TEAMS, NAME_PLATE)},
      {SET_PLAYER_STATS,
       frames_of({"forwards_heading", "scrummaging_heading", "lineout_heading", "rucking_heading", "mauling_heading",
                  "forward_tackling_heading", "strength_heading", "backs_heading", "pace_heading", "handling_heading",
                  "passing_heading", "kicking_heading", "back_tackling_heading", "awareness_heading"},
                 HEADING)},
      {SET_PLAYER_STATS_FRENCH,
       frames_of({"forwards_heading_french", "scrummaging_heading_french", "lineout_heading_french", "rucking_heading_french",
                  "mauling_heading_french", "forward_tackling_heading_french", "strength_heading_french", "backs_heading_french",
                  "pace_heading_french", "handling_heading_french", "passing_heading_french", "kicking_heading_french",
                  "back_tackling_heading_french", "awareness_heading_french"},
                 HEADING)},
      // Frames 0 to 3 are the indicators 36 to 39 of the controllers sent to a side.
      {SET_CONTROLLER_INDICATORS,
       frames_of({"red_indicator", "blue_indicator", "green_indicator", "yellow_indicator"}, INDICATOR)},
      {SET_IGM_COMMON,
       joined({frames_of({"igm_yes_button", "igm_no_button", "igm_done_button", "igm_back_button"}, IGM_BUTTON),
               frames_of({"igm_replay_indicator"}, IGM_PICTURE),
               frames_of({"igm_arrow_left", "igm_arrow_right", "igm_arrow_up", "igm_arrow_down"}, ARROW),
               frames_of({"igm_check_box_off", "igm_check_box_on"}, CHECK_BOX),
               frames_of({"igm_yes_button_lit", "igm_no_button_lit", "igm_done_button_lit"}, IGM_BUTTON)})},
      // Frames 0 to 3 the arrows up, right, down and left; 4 the highlight; 5 and 6 the left and
      // right instructions, 7 and 8 their French twins.
      {SET_IGM_PLAY_SELECTION,
       joined({frames_of({"set_play_arrow_up", "set_play_arrow_right", "set_play_arrow_down", "set_play_arrow_left",
                          "set_play_highlight"},
                         ARROW),
               frames_of({"set_play_left_instructions", "set_play_right_instructions", "set_play_left_instructions_french",
                          "set_play_right_instructions_french"},
                         PLAY_INSTRUCTIONS)})},
      {SET_IGM_INFRINGEMENT,
       frames_of({"scrum_picture", "penalty_kick_picture", "kick_for_touch_picture", "tap_penalty_picture", "drop_out_picture",
                  "lineout_picture"},
                 IGM_PICTURE)},
      {SET_IGM_CONTROLLER_SELECTION,
       frames_of({"igm_keyboard_picture", "igm_mouse_picture", "igm_joystick_picture", "igm_gamepad_picture", "igm_home_side",
                  "igm_away_side"},
                 IGM_PICTURE)},
      {SET_IGM_REPLAY,
       joined({frames_of({"replay_dial"}, REPLAY_DIAL), frames_of({"replay_knob"}, REPLAY_DIAL),
               frames_of({"replay_play", "replay_play_active"}, REPLAY_BUTTON),
               frames_of({"replay_slider_label"}, SLIDER_BAR), frames_of({"replay_exit", "replay_extra"}, ARROW),
               frames_of({"replay_marker"}, IGM_PICTURE)})},
      {SET_BUSY, numbered("spinning_ball_", 8, BALL)},
      // Eighteen steps of a turning coin: frame 0 the heads face, frame 9 the tails face.
      {SET_COIN_TOSS, numbered("coin_turn_", 18, COIN)},
  };
}

// A set drawn with other frames than the front end counts would put the screens' pictures out
// of step with its files: the generator stops, naming it.
std::vector<ICON_SET_SPEC> build_manifest() {
  std::vector<ICON_SET_SPEC> manifest;
  for (auto& [id, frames] : set_frames()) {
    const ICON_SET_FILE& file = ICON_SET_FILES[id];
    if (static_cast<int32_t>(frames.size()) != file.frame_count) {
      std::fprintf(stderr, "sample_data: %s is drawn with %zu frames, the front end shows %d\n", file.path, frames.size(),
                   static_cast<int>(file.frame_count));
      std::exit(1);
    }
    manifest.push_back({file.path, std::move(frames)});
  }
  if (manifest.size() != static_cast<size_t>(ICON_SET_COUNT)) {
    std::fprintf(stderr, "sample_data: %zu icon sets drawn, the front end loads %d\n", manifest.size(),
                 static_cast<int>(ICON_SET_COUNT));
    std::exit(1);
  }
  return manifest;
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
