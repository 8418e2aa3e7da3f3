// Which frames of which icon set each picture template shows in each of its five states, in English
// and in French, and how long a frame lasts. The templates take their frame tables from here when
// the language is applied; the sample data generator checks its sets against the same rows, so a
// set that lost a frame a screen shows is found in the tree.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "front_end/icon_sets.h"
#include "match_model/team_ids.h"

// The picture templates, by number.
enum ICON_TEMPLATE_ID : int32_t {
  TEMPLATE_NEXT_BUTTON = 0,  // the main menu's bottom-right button
  TEMPLATE_QUIT_BUTTON,      // bottom left of every front-end screen
  TEMPLATE_BACK_BUTTON,
  TEMPLATE_DONE_BUTTON,
  TEMPLATE_OK_ARROW,   // the report box's buttons
  TEMPLATE_YES_ARROW,
  TEMPLATE_NO_ARROW,
  TEMPLATE_COIN_TOSS_NEXT,
  TEMPLATE_ARROW_LEFT,
  TEMPLATE_ARROW_RIGHT,
  TEMPLATE_KEYBOARD_PICTURE,
  TEMPLATE_MOUSE_PICTURE,
  TEMPLATE_JOYSTICK_PICTURE,
  TEMPLATE_GAMEPAD_PICTURE,
  TEMPLATE_INDICATOR_FIRST,  // indicators 36 to 39
  TEMPLATE_BUSY_BALL = TEMPLATE_INDICATOR_FIRST + 4,
  TEMPLATE_COIN,
  TEMPLATE_POINTER,
  TEMPLATE_TEAM_LOGO_FIRST,                               // team ids 0 to 20
  TEMPLATE_TEAM_CROPPED_FIRST = TEMPLATE_TEAM_LOGO_FIRST + 21,
  TEMPLATE_TEAM_CROPPED_ALTERNATIVE_FIRST = TEMPLATE_TEAM_CROPPED_FIRST + 21,  // team ids 6, 7 and 18
  TEMPLATE_TEAM_NAME_FIRST = TEMPLATE_TEAM_CROPPED_ALTERNATIVE_FIRST + 3,
  TEMPLATE_IGM_YES = TEMPLATE_TEAM_NAME_FIRST + 21,  // the in-game common set's buttons
  TEMPLATE_IGM_NO,
  TEMPLATE_IGM_DONE,
  TEMPLATE_IGM_REPLAY_INDICATOR,
  TEMPLATE_INFRINGEMENT_FIRST,  // restart options 1 to 7
  TEMPLATE_PLAY_ARROW_FIRST = TEMPLATE_INFRINGEMENT_FIRST + 7,  // the set-play arrows up, right, down, left
  TEMPLATE_PLAY_HIGHLIGHT = TEMPLATE_PLAY_ARROW_FIRST + 4,
  TEMPLATE_PLAY_LEFT_INSTRUCTIONS,
  TEMPLATE_PLAY_RIGHT_INSTRUCTIONS,
  TEMPLATE_SLIDER_TRACK,  // the common sets' slider, test button and check box
  TEMPLATE_SLIDER_KNOB,
  TEMPLATE_TEST_BUTTON,  // frame 1 of each state while its test plays
  TEMPLATE_CHECK_BOX,    // frame 0 off, 1 on in every state; disabled shows the disabled box
  TEMPLATE_REPLAY_DIAL,  // the replay controls' set
  TEMPLATE_REPLAY_KNOB,
  TEMPLATE_REPLAY_PLAY,
  TEMPLATE_REPLAY_SLIDER_LABEL,
  TEMPLATE_REPLAY_EXIT,
  TEMPLATE_REPLAY_EXTRA,
  TEMPLATE_REPLAY_MARKER,
  TEMPLATE_SQUAD_SWAP,  // the squad list's swap button, kicker selector and position markers
  TEMPLATE_KICKER_INSTRUCTION_MARKER,
  TEMPLATE_KICKER_SELECT,
  TEMPLATE_KICKER_UP,
  TEMPLATE_KICKER_DOWN,
  TEMPLATE_POSITION_MARKER,
  TEMPLATE_STAT_BAR_MARKER_WIDE,  // the rating bars' markers: bar types 3 to 5, and the others
  TEMPLATE_STAT_BAR_MARKER,
  TEMPLATE_PLAYER_STAT_FIRST,  // the player statistics' headings: the forwards' 7, then the backs' 7
  TEMPLATE_PLAYER_STAT_LAST = TEMPLATE_PLAYER_STAT_FIRST + 13,
  // The configuration tabs 1 to 4: audio, video, game settings, controllers.
  TEMPLATE_TAB_FIRST,
  TEMPLATE_TAB_LAST = TEMPLATE_TAB_FIRST + 3,
  ICON_TEMPLATE_COUNT,
};

constexpr int32_t COIN_FRAMES = 18;
constexpr int32_t COIN_FRAME_MS = 20;
constexpr int32_t BUSY_BALL_FRAME_MS = 60;
// One step of a logo's moves and zooms.
constexpr int32_t LOGO_STEP_MS = 20;
// One step of the set-play overlay's slides.
constexpr int32_t PLAY_SLIDE_STEP_MS = 20;
// The team ids whose cropped logo has an alternative picture in the Six Nations.
inline constexpr int32_t ALTERNATIVE_LOGO_TEAMS[3] = {6, 7, 18};

// A run of frames of one set; a frame time of 0 or less stands still.
struct FRAME_RUN {
  int8_t set = -1;  // ICON_SET_ID, -1 for none
  uint8_t first = 0;
  uint8_t count = 0;
  int8_t frame_time = 0;
};

struct ICON_FRAME_ROW {
  int32_t icon = 0;  // ICON_TEMPLATE_ID
  FRAME_RUN english[5];  // idle, disabled, focused, activated, held
  FRAME_RUN french[5];
};

namespace icon_frame_map_detail {

constexpr FRAME_RUN frames(ICON_SET_ID set, int32_t first, int32_t count, int32_t frame_time) {
  return FRAME_RUN{static_cast<int8_t>(set), static_cast<uint8_t>(first), static_cast<uint8_t>(count),
                   static_cast<int8_t>(frame_time)};
}

constexpr FRAME_RUN still(ICON_SET_ID set, int32_t frame) { return frames(set, frame, 1, 0); }

// Idle and disabled show one frame, focused, activated and held another, in both languages.
constexpr ICON_FRAME_ROW button(int32_t icon, FRAME_RUN plain, FRAME_RUN lit, FRAME_RUN plain_french,
                                FRAME_RUN lit_french) {
  return ICON_FRAME_ROW{icon, {plain, plain, lit, lit, lit}, {plain_french, plain_french, lit_french, lit_french, lit_french}};
}

constexpr ICON_FRAME_ROW picture(int32_t icon, FRAME_RUN run) { return button(icon, run, run, run, run); }

// The common sets' frame numbers: the red set is the focused twin of the plain one.
constexpr int32_t QUIT = 0, CONTINUE = 1, NEXT = 2, BACK = 3, DONE = 4, OK = 5, YES = 6, NO = 7, QUIT_FR = 8,
                  NEXT_FR = 9, BACK_FR = 10, DONE_FR = 11, OK_FR = 12, CONTINUE_FR = 13, ARROW_LEFT = 14,
                  ARROW_RIGHT = 15, ARROW_UP = 16, ARROW_DOWN = 17, SWAP = 22, KICKER_MARKER = 23,
                  POSITION_MARKER = 27, POSITION_MARKER_CURRENT = 28, YES_FR = 31, NO_FR = 32, KICKER_SELECT = 36,
                  PLAIN = 38, POINTER = 43;
// The in-game common set: Yes, No and Done at rest, the replay indicator, and the three lit.
constexpr int32_t IGM_YES = 0, IGM_NO = 1, IGM_DONE = 2, IGM_REPLAY_INDICATOR = 4, IGM_YES_LIT = 11, IGM_NO_LIT = 12,
                  IGM_DONE_LIT = 13;
constexpr int32_t SLIDER_BAR = 18, SLIDER_KNOB = 19, TEST_BUTTON = 20, CHECK_BOX_OFF = 24, CHECK_BOX_DISABLED = 26;
// The set-play set: the four arrows, the highlight, the two instructions and their French twins.
constexpr int32_t PLAY_HIGHLIGHT = 4, PLAY_LEFT_INSTRUCTIONS = 5, PLAY_RIGHT_INSTRUCTIONS = 6,
                  PLAY_LEFT_INSTRUCTIONS_FR = 7, PLAY_RIGHT_INSTRUCTIONS_FR = 8;
// The replay controls' set; the exit icon's frame is the index the page asks of its exit.
constexpr int32_t REPLAY_DIAL = 0, REPLAY_KNOB = 1, REPLAY_PLAY = 2, REPLAY_PLAY_ACTIVE = 3, REPLAY_SLIDER_LABEL = 4,
                  REPLAY_EXIT = 5, REPLAY_EXTRA = 6, REPLAY_MARKER = 7;

constexpr auto build() {
  std::array<ICON_FRAME_ROW, ICON_TEMPLATE_COUNT> rows{};
  int32_t n = 0;
  const auto bar_button = [&](int32_t icon, int32_t english, int32_t french) {
    rows[n++] = button(icon, still(SET_COMMON, PLAIN), still(SET_COMMON_RED, english), still(SET_COMMON, PLAIN),
                       still(SET_COMMON_RED, french));
  };
  const auto worded = [&](int32_t icon, int32_t english, int32_t french) {
    rows[n++] = button(icon, still(SET_COMMON, english), still(SET_COMMON_RED, english), still(SET_COMMON, french),
                       still(SET_COMMON_RED, french));
  };
  bar_button(TEMPLATE_NEXT_BUTTON, NEXT, NEXT_FR);
  bar_button(TEMPLATE_QUIT_BUTTON, QUIT, QUIT_FR);
  bar_button(TEMPLATE_BACK_BUTTON, BACK, BACK_FR);
  bar_button(TEMPLATE_DONE_BUTTON, DONE, DONE_FR);
  worded(TEMPLATE_OK_ARROW, OK, OK_FR);
  worded(TEMPLATE_YES_ARROW, YES, YES_FR);
  worded(TEMPLATE_NO_ARROW, NO, NO_FR);
  // The coin toss's next button shows frame 1 of the common set at rest and frame 2 when lit.
  rows[n++] = button(TEMPLATE_COIN_TOSS_NEXT, still(SET_COMMON, CONTINUE), still(SET_COMMON, NEXT),
                     still(SET_COMMON, CONTINUE_FR), still(SET_COMMON, NEXT_FR));
  rows[n++] = button(TEMPLATE_ARROW_LEFT, still(SET_COMMON, ARROW_LEFT), still(SET_COMMON_RED, ARROW_LEFT),
                     still(SET_COMMON, ARROW_LEFT), still(SET_COMMON_RED, ARROW_LEFT));
  rows[n++] = button(TEMPLATE_ARROW_RIGHT, still(SET_COMMON, ARROW_RIGHT), still(SET_COMMON_RED, ARROW_RIGHT),
                     still(SET_COMMON, ARROW_RIGHT), still(SET_COMMON_RED, ARROW_RIGHT));
  for (int32_t kind = 0; kind < 4; ++kind) rows[n++] = picture(TEMPLATE_KEYBOARD_PICTURE + kind, still(SET_CONTROLLER_ICONS, kind));
  for (int32_t i = 0; i < 4; ++i) rows[n++] = picture(TEMPLATE_INDICATOR_FIRST + i, still(SET_CONTROLLER_INDICATORS, i));
  rows[n++] = picture(TEMPLATE_BUSY_BALL, frames(SET_BUSY, 0, 8, BUSY_BALL_FRAME_MS));
  rows[n++] = picture(TEMPLATE_COIN, frames(SET_COIN_TOSS, 0, COIN_FRAMES, COIN_FRAME_MS));
  rows[n++] = picture(TEMPLATE_POINTER, still(SET_COMMON, POINTER));
  for (int32_t team = 0; team < TEAM_ID_COUNT; ++team) {
    rows[n++] = picture(TEMPLATE_TEAM_LOGO_FIRST + team, frames(SET_TEAM_LOGOS, team, 1, LOGO_STEP_MS));
  }
  for (int32_t team = 0; team < TEAM_ID_COUNT; ++team) {
    rows[n++] = picture(TEMPLATE_TEAM_CROPPED_FIRST + team, frames(SET_TEAM_LOGOS_CROPPED, team, 1, LOGO_STEP_MS));
  }
  for (int32_t i = 0; i < 3; ++i) {
    rows[n++] = picture(TEMPLATE_TEAM_CROPPED_ALTERNATIVE_FIRST + i,
                        frames(SET_TEAM_LOGOS_CROPPED, TEAM_ID_COUNT + i, 1, LOGO_STEP_MS));
  }
  for (int32_t team = 0; team < TEAM_ID_COUNT; ++team) {
    const FRAME_RUN english = still(SET_TEAM_NAMES, team), french = still(SET_TEAM_NAMES_FRENCH, team);
    rows[n++] = button(TEMPLATE_TEAM_NAME_FIRST + team, english, english, french, french);
  }
  const auto in_game = [&](int32_t icon, int32_t plain, int32_t lit) {
    rows[n++] = button(icon, still(SET_IGM_COMMON, plain), still(SET_IGM_COMMON, lit), still(SET_IGM_COMMON, plain),
                       still(SET_IGM_COMMON, lit));
  };
  in_game(TEMPLATE_IGM_YES, IGM_YES, IGM_YES_LIT);
  in_game(TEMPLATE_IGM_NO, IGM_NO, IGM_NO_LIT);
  in_game(TEMPLATE_IGM_DONE, IGM_DONE, IGM_DONE_LIT);
  rows[n++] = picture(TEMPLATE_IGM_REPLAY_INDICATOR, still(SET_IGM_COMMON, IGM_REPLAY_INDICATOR));
  // The restart options' pictures; the two retaken kicks share one.
  constexpr int32_t OPTION_PICTURES[7] = {4, 4, 5, 0, 1, 2, 3};
  for (int32_t option = 0; option < 7; ++option) {
    rows[n++] = picture(TEMPLATE_INFRINGEMENT_FIRST + option, still(SET_IGM_INFRINGEMENT, OPTION_PICTURES[option]));
  }
  for (int32_t direction = 0; direction < 4; ++direction) {
    rows[n++] = picture(TEMPLATE_PLAY_ARROW_FIRST + direction, frames(SET_IGM_PLAY_SELECTION, direction, 1, PLAY_SLIDE_STEP_MS));
  }
  rows[n++] = picture(TEMPLATE_PLAY_HIGHLIGHT, frames(SET_IGM_PLAY_SELECTION, PLAY_HIGHLIGHT, 1, PLAY_SLIDE_STEP_MS));
  const auto instructions = [&](int32_t icon, int32_t english, int32_t french) {
    const FRAME_RUN e = frames(SET_IGM_PLAY_SELECTION, english, 1, PLAY_SLIDE_STEP_MS);
    const FRAME_RUN f = frames(SET_IGM_PLAY_SELECTION, french, 1, PLAY_SLIDE_STEP_MS);
    rows[n++] = button(icon, e, e, f, f);
  };
  instructions(TEMPLATE_PLAY_LEFT_INSTRUCTIONS, PLAY_LEFT_INSTRUCTIONS, PLAY_LEFT_INSTRUCTIONS_FR);
  instructions(TEMPLATE_PLAY_RIGHT_INSTRUCTIONS, PLAY_RIGHT_INSTRUCTIONS, PLAY_RIGHT_INSTRUCTIONS_FR);
  rows[n++] = picture(TEMPLATE_SLIDER_TRACK, still(SET_COMMON, SLIDER_BAR));
  rows[n++] = button(TEMPLATE_SLIDER_KNOB, still(SET_COMMON, SLIDER_KNOB), still(SET_COMMON_RED, SLIDER_KNOB),
                     still(SET_COMMON, SLIDER_KNOB), still(SET_COMMON_RED, SLIDER_KNOB));
  // Two-frame tables: the page picks the frame, the clock never turns them.
  const FRAME_RUN test = frames(SET_COMMON, TEST_BUTTON, 2, 0), test_lit = frames(SET_COMMON_RED, TEST_BUTTON, 2, 0);
  rows[n++] = button(TEMPLATE_TEST_BUTTON, test, test_lit, test, test_lit);
  const FRAME_RUN box = frames(SET_COMMON_RED, CHECK_BOX_OFF, 2, 0), disabled = still(SET_COMMON_RED, CHECK_BOX_DISABLED);
  rows[n++] = ICON_FRAME_ROW{TEMPLATE_CHECK_BOX, {box, disabled, box, box, box}, {box, disabled, box, box, box}};
  rows[n++] = picture(TEMPLATE_REPLAY_DIAL, still(SET_IGM_REPLAY, REPLAY_DIAL));
  rows[n++] = picture(TEMPLATE_REPLAY_KNOB, still(SET_IGM_REPLAY, REPLAY_KNOB));
  rows[n++] = picture(TEMPLATE_REPLAY_PLAY, still(SET_IGM_REPLAY, REPLAY_PLAY));
  rows[n++] = picture(TEMPLATE_REPLAY_SLIDER_LABEL, still(SET_IGM_REPLAY, REPLAY_SLIDER_LABEL));
  rows[n++] = picture(TEMPLATE_REPLAY_EXIT, still(SET_IGM_REPLAY, REPLAY_EXIT));
  rows[n++] = picture(TEMPLATE_REPLAY_EXTRA, still(SET_IGM_REPLAY, REPLAY_EXTRA));
  rows[n++] = picture(TEMPLATE_REPLAY_MARKER, still(SET_IGM_REPLAY, REPLAY_MARKER));
  const auto lit_in_red = [&](int32_t icon, int32_t frame) {
    rows[n++] = button(icon, still(SET_COMMON, frame), still(SET_COMMON_RED, frame), still(SET_COMMON, frame),
                       still(SET_COMMON_RED, frame));
  };
  lit_in_red(TEMPLATE_SQUAD_SWAP, SWAP);
  rows[n++] = picture(TEMPLATE_KICKER_INSTRUCTION_MARKER, still(SET_COMMON, KICKER_MARKER));
  rows[n++] = picture(TEMPLATE_KICKER_SELECT, still(SET_COMMON, KICKER_SELECT));
  lit_in_red(TEMPLATE_KICKER_UP, ARROW_UP);
  lit_in_red(TEMPLATE_KICKER_DOWN, ARROW_DOWN);
  rows[n++] = button(TEMPLATE_POSITION_MARKER, still(SET_COMMON, POSITION_MARKER), still(SET_COMMON, POSITION_MARKER_CURRENT),
                     still(SET_COMMON, POSITION_MARKER), still(SET_COMMON, POSITION_MARKER_CURRENT));
  rows[n++] = picture(TEMPLATE_STAT_BAR_MARKER_WIDE, still(SET_COMMON_BLUE, SLIDER_KNOB));
  rows[n++] = picture(TEMPLATE_STAT_BAR_MARKER, still(SET_COMMON_BLUE, POSITION_MARKER));
  for (int32_t heading = 0; heading < 14; ++heading) {
    const FRAME_RUN english = still(SET_PLAYER_STATS, heading), french = still(SET_PLAYER_STATS_FRENCH, heading);
    rows[n++] = button(TEMPLATE_PLAYER_STAT_FIRST + heading, english, english, french, french);
  }
  // A tab at rest is the plain button; focused it shows its page's picture.
  constexpr int32_t TAB_PICTURES[4] = {39, 42, 41, 40};
  for (int32_t tab = 0; tab < 4; ++tab) {
    rows[n++] = button(TEMPLATE_TAB_FIRST + tab, still(SET_COMMON, PLAIN), still(SET_COMMON, TAB_PICTURES[tab]),
                       still(SET_COMMON, PLAIN), still(SET_COMMON, TAB_PICTURES[tab]));
  }
  return rows;
}

}  // namespace icon_frame_map_detail

inline constexpr std::array<ICON_FRAME_ROW, ICON_TEMPLATE_COUNT> ICON_FRAME_MAP = icon_frame_map_detail::build();

// Every template has one row, at its own number, and every run lies inside its set.
constexpr bool icon_frame_map_is_whole() {
  for (int32_t i = 0; i < ICON_TEMPLATE_COUNT; ++i) {
    const ICON_FRAME_ROW& row = ICON_FRAME_MAP[static_cast<std::size_t>(i)];
    if (row.icon != i) return false;
    for (int32_t language = 0; language < 2; ++language) {
      for (const FRAME_RUN& run : language == 0 ? row.english : row.french) {
        if (run.set < 0 || run.set >= ICON_SET_COUNT || run.count == 0) return false;
        if (run.first + run.count > ICON_SET_FILES[run.set].frame_count) return false;
      }
    }
  }
  return true;
}
static_assert(icon_frame_map_is_whole(), "a template row for every template, inside its set");
