/*
 * Plays the coin toss as one menu screen: the first team calls, the coin spins to a result already
 * drawn, and the winner and loser settle kick-off and ends. run_coin_toss stores the teams and
 * options in the shared toss state, then runs the screen, whose open handler sets up the icons.
 * From there button callbacks and the end of the throw's animation move things on, while the frame
 * handler shows or hides the Next button. The outcome goes to game_state as team indices 0 and 1,
 * and a record of the last toss stays readable afterwards.
 */
#include "front_end/coin_toss.h"

#include <cstdarg>
#include <cstdio>

#include "core/labelled_allocator.h"
#include "core/random.h"
#include "engine/draw_interface.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_animation.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "menu/palette_tints.h"
#include "menu/screen_runner.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

constexpr int32_t STRING_WINS_THE_TOSS = 173, STRING_CALLS = 174, STRING_HEADS = 175, STRING_TAILS = 176,
                  STRING_ITS_HEADS = 177, STRING_ITS_TAILS = 178, STRING_CHANGE_CALL = 179, STRING_PERFORM = 180,
                  STRING_ELECTS = 181, STRING_FIRST_HALF = 182, STRING_TAKING_KICKOFF = 183,
                  STRING_DECIDED_KICKOFF = 184, STRING_CHOOSE_END = 185, STRING_TAKE_KICKOFF = 186,
                  STRING_PLAY_LEFT = 187, STRING_PLAY_RIGHT = 188, STRING_LEFT = 66, STRING_RIGHT = 67;

// The throw counts a half-turn whenever the frame is a multiple of nine, so both faces must sit on
// such multiples.
constexpr int32_t HEADS_FRAME = 0;
constexpr int32_t TAILS_FRAME = 9;
constexpr int32_t HALF_TURN_FRAMES = 9;
// Icon scale runs against size: 256 is natural size, 256 / 213 is about 1.2 and 256 / 341 about
// 0.75.
constexpr uint16_t ZOOM_ONE = 256;
constexpr uint16_t ZOOM_HIGHLIGHTED = 213;  // 1.2 times larger
constexpr uint16_t ZOOM_OTHER = 341;        // 0.75 times
constexpr int32_t HIGHLIGHT_STEPS = 10;
constexpr float THROW_DIVISOR = 4.0f;
constexpr float THROW_ACCELERATION = 2.0f;
constexpr int32_t NEXT_X = 320, NEXT_Y = 415;
// Left of the screen edge. place_next_button uses it unscaled, so the button is out of sight at
// whatever resolution.
constexpr int32_t HIDDEN_X = -100;

// Progress of the current toss. Slot 0 of teams, human and logos is the calling team, slot 1 its
// opponent.
struct TOSS {
  int32_t teams[2] = {0, 0};
  bool human[2] = {false, false};
  // When not zero, continue_toss returns at once, before it offers or makes a choice.
  int32_t hold = 0;
  int32_t caller = 0;
  int32_t call = COIN_HEADS;
  int32_t outcome = COIN_HEADS;
  // 20 or 19: from a coin showing heads, an even count ends on heads and an odd one on tails.
  int32_t half_turns = 20;
  int32_t final_frame = HEADS_FRAME;
  // winner_index is a slot in teams, while winner and loser are team ids used for names.
  int32_t winner_index = 0, winner = 0, loser = 0;
  // Slot of the team last highlighted. choose_end credits the end to this team, so highlight must
  // run before ends are offered to the other side.
  int32_t chooser = 0;
  int32_t state = TOSS_DECIDING;
  bool throwing = false;
  int32_t turn_counter = 0;
  int32_t target_frame = HEADS_FRAME;
  bool turning = false;
  bool choice_offered = false;
  // Lets toss_frame bring the Next button back once after the decision instead of taking the focus
  // on each frame.
  bool decided_shown = false;
  bool coin_shown = false;
  const TEXT_STYLE* style = &FRONT_END_TEXT_STYLE;
  // Icons point straight into these buffers, so they must outlive the icons, and rewriting one
  // changes what its icon shows.
  char call_word[COIN_TOSS_TEXT_BYTES] = "";
  char result_line[COIN_TOSS_TEXT_BYTES] = "";
  char caller_line[COIN_TOSS_TEXT_BYTES] = "";
  char decision_1[COIN_TOSS_TEXT_BYTES] = "";
  char decision_2[COIN_TOSS_TEXT_BYTES] = "";
  // These icons are created on demand, stay allocated while off screen and are freed together in
  // toss_close.
  MENU_ICON* logos[2] = {};
  MENU_ICON* change_call = nullptr;
  MENU_ICON* perform = nullptr;
  MENU_ICON* take_kickoff = nullptr;
  MENU_ICON* play_left = nullptr;
  MENU_ICON* play_right = nullptr;
  MENU_ICON* winner_choice = nullptr;
  MENU_ICON* loser_choice = nullptr;
};

// Kept between runs: run_coin_toss fills in teams, humans, hold and style, and toss_open with
// put_coin resets the progress.
TOSS toss;
COIN_TOSS_RECORD record;

void change_call(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*);
void perform_toss(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*);
void continue_toss(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*);
void take_kickoff(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*);
void choose_end(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*);

int32_t draw_coin() { return random_int() % 2; }
const char* long_name(int32_t team_index) { return team_long_name(toss.teams[team_index]); }
MENU_ICON& coin() { return icon_template(TEMPLATE_COIN); }
MENU_ICON* next_button() { return coin_toss_screen.placements[0].live; }

// Null counts as not on screen, so take_away can be given an icon that was not created.
bool on_screen(const MENU_ICON* icon) { return icon != nullptr && find_icon_slot(icon) >= 0; }

// Creates the text icon when missing and puts it on screen, centred on x.
MENU_ICON* show_text(MENU_ICON*& icon, const char* text, int32_t x, int32_t y, int32_t group, bool selectable,
                     ICON_CALLBACK callback, const char* label) {
  // The style counts only when the icon is created; later calls reuse the icon and change its
  // text, flag and callback.
  if (icon == nullptr) icon = new_text_icon(*toss.style, text, 0, label);
  // Only the pointer is stored, so the text must stay valid for as long as the icon shows it.
  icon->text_ptr = text;
  icon->flags = selectable ? (icon->flags | ICON_SELECTABLE) : (icon->flags & ~ICON_SELECTABLE);
  icon->slots[ICON_ACTIVATED].event = callback;
  // The y position and group apply only when the icon is added; one already on screen keeps its
  // place and is just centred again for its new text.
  if (!on_screen(icon)) add_icon(icon, scale_x(x), scale_y(y), group);
  center_text_icon_at(icon, scale_x(x));
  return icon;
}

void take_away(MENU_ICON* icon) {
  if (on_screen(icon)) remove_icon(icon);
}

// Every line is cut to its 256-byte buffer.
void format_line(char* to, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The size of the target is not passed in, so each target must hold COIN_TOSS_TEXT_BYTES bytes.
void format_line(char* to, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(to, COIN_TOSS_TEXT_BYTES, format, arguments);
  va_end(arguments);
}

// Going through "%s" keeps a percent sign in the text from being read as a format.
void copy_text(char* to, const char* from) { format_line(to, "%s", from); }

// The coin is the shared template itself, not a copy, so frames, step callbacks and scale left
// from an earlier turn or throw are reset here. The throw relies on this start from heads.
void put_coin() {
  MENU_ICON& c = coin();
  for (ICON_STATE_SLOT& slot : c.slots) {
    slot.frame = HEADS_FRAME;
    slot.step = nullptr;
  }
  c.scale = ZOOM_ONE;
  toss.turning = false;
  // Adding is tied to coin_shown because perform_toss calls this again while the coin is already
  // on screen.
  if (!toss.coin_shown) add_icon(&c, scale_x(320), scale_y(240), 0);
  c.x = static_cast<int16_t>(scale_x(320));
  c.y = static_cast<int16_t>(scale_y(240));
  compute_icon_box(&c);
  toss.coin_shown = true;
}

// Can be called twice: toss_close calls it even when continue_toss has already removed the coin.
void take_coin_away() {
  if (!toss.coin_shown) return;
  end_icon_animation(&coin());
  remove_icon(&coin());
  toss.coin_shown = false;
}

void set_coin_frame(int32_t frame) {
  // Each state slot gets the frame, so the face doesn't depend on which state the icon is in.
  for (ICON_STATE_SLOT& slot : coin().slots) slot.frame = static_cast<uint8_t>(frame);
}

void animate_logo(int32_t index, int32_t end_x, int32_t end_y, uint16_t zoom) {
  MENU_ICON* logo = toss.logos[index];
  if (logo == nullptr) return;
  ICON_ANIMATION_REQUEST r;
  r.icon = logo;
  r.start_x = logo->x;
  r.start_y = logo->y;
  r.end_x = end_x;
  r.end_y = end_y;
  r.steps = HIGHLIGHT_STEPS;
  r.scale_mode = SCALE_LINEAR;
  // The divisor is relative to the logo's present scale, so a highlight can follow an earlier one:
  // 256 to 213 gives about 1.2, and 213 back to 256 about 0.83.
  r.scale_divisor = static_cast<float>(logo->scale) / static_cast<float>(zoom);
  r.scale_steps = HIGHLIGHT_STEPS;
  start_icon_animation(r);
}

// The team's logo larger, the other one smaller; with centring the team's logo moves to the middle
// and the other one steps aside by its own width.
void highlight(int32_t team_index, bool centring) {
  // Set before the logo check, so the right team gets the choice even when a logo is missing.
  toss.chooser = team_index;
  MENU_ICON* chosen = toss.logos[team_index];
  MENU_ICON* other = toss.logos[1 - team_index];
  if (chosen == nullptr || other == nullptr) return;
  if (centring) {
    const int32_t width = other->box_right - other->box_left;
    // The other logo moves away from the centre: with team 0 centred, the right-hand logo goes
    // further right by its width; with team 1 centred, the left-hand one goes further left.
    const int32_t other_x = team_index == 1 ? other->x - width : other->x + width;
    const int32_t top = chosen->box_top;
    animate_logo(team_index, scale_x(320), chosen->y, ZOOM_HIGHLIGHTED);
    animate_logo(1 - team_index, other_x, top, ZOOM_OTHER);
  } else {
    animate_logo(team_index, chosen->x, chosen->y, ZOOM_HIGHLIGHTED);
    animate_logo(1 - team_index, other->x, other->y, ZOOM_OTHER);
  }
}

void create_texts() {
  copy_text(toss.call_word, string_text(STRING_HEADS));
  copy_text(toss.caller_line, string_text(STRING_CHANGE_CALL));
  copy_text(toss.result_line, string_text(STRING_PERFORM));
  // This icon shows caller_line, so when decide rewrites that buffer the button's text turns into
  // the announcement of the call.
  show_text(toss.change_call, toss.caller_line, 320, 290, 2, true, change_call, "coin_change_call");
  show_text(toss.perform, toss.result_line, 320, 320, 2, true, perform_toss, "igm_swap_team_duty");
  focus_icon(toss.perform);
}

// Settles call, outcome and winner before the coin moves; the throw only acts out the result. It
// must run before start_throw, which reads half_turns and winner_index.
void decide() {
  // A person's call stands as change_call left it; a computer team's call is drawn.
  toss.call = toss.human[0] ? toss.call : draw_coin();
  copy_text(toss.call_word, string_text(toss.call == COIN_TAILS ? STRING_TAILS : STRING_HEADS));
  toss.outcome = draw_coin();
  // An outcome of 0 gives 20 half-turns, back to heads; an outcome of 1 gives 19, ending on tails.
  toss.half_turns = 20 - toss.outcome;
  const char* result_word = string_text(toss.outcome == COIN_TAILS ? STRING_ITS_TAILS : STRING_ITS_HEADS);
  toss.final_frame = toss.outcome == COIN_TAILS ? TAILS_FRAME : HEADS_FRAME;
  // Slot 0 made the call, so a match means slot 0 wins and anything else means slot 1 does.
  if (toss.outcome == toss.call) {
    toss.winner_index = 0;
    toss.winner = toss.caller;
    toss.loser = toss.teams[1];
  } else {
    toss.winner_index = 1;
    toss.winner = toss.teams[1];
    toss.loser = toss.caller;
  }
  format_line(toss.result_line, "%s %s %s", result_word, team_long_name(toss.winner),
                string_text(STRING_WINS_THE_TOSS));
  // Without its callback and selectable flag the button cannot start a second throw, and
  // toss_frame no longer hides the Next button on its account.
  if (toss.perform != nullptr) {
    toss.perform->slots[ICON_ACTIVATED].event = nullptr;
    toss.perform->flags &= ~ICON_SELECTABLE;
  }
  format_line(toss.caller_line, "%s %s %s", team_long_name(toss.caller),
                string_text(STRING_CALLS), toss.call_word);
  if (toss.change_call != nullptr) {
    toss.change_call->flags &= ~ICON_SELECTABLE;
    toss.change_call->slots[ICON_ACTIVATED].event = nullptr;
    // The new text in caller_line has another width, so the icon is centred again.
    center_text_icon_at(toss.change_call, scale_x(320));
  }
  record.call = toss.call;
  record.outcome = toss.outcome;
  record.winner_index = toss.winner_index;
}

// The coin shows its next frame at every step of the throw until it has made its half-turns.
void throw_step(ICON_STATE_SLOT* slot, MENU_ICON*, MENU_SCREEN*) {
  // Holds the face reached if the animation still has steps left after the last half-turn.
  if (toss.turn_counter >= toss.half_turns) return;
  const int32_t frame = (slot->frame + 1) % COIN_FRAMES;
  set_coin_frame(frame);
  ++record.coin_frames_shown;
  // From frame 0 the ninth step reaches frame 9 and counts one half-turn, so 19 half-turns take
  // 171 steps.
  if (frame % HALF_TURN_FRAMES == 0) ++toss.turn_counter;
}

void place_next_button(int32_t x, bool selectable, int32_t result, ICON_CALLBACK callback) {
  MENU_ICON* next = next_button();
  if (next == nullptr) return;
  // Only real positions are scaled; the hidden one passes through as it is.
  next->x = static_cast<int16_t>(x == HIDDEN_X ? HIDDEN_X : scale_x(x));
  next->y = static_cast<int16_t>(scale_y(NEXT_Y));
  next->flags = selectable ? (next->flags | ICON_SELECTABLE) : (next->flags & ~ICON_SELECTABLE);
  next->result = static_cast<uint8_t>(result);
  next->slots[ICON_ACTIVATED].event = callback;
  // The position was changed directly, so the icon's box has to be worked out again.
  compute_icon_box(next);
}

// Runs once the throw's animation has ended: the coin lands on its face.
void throw_finished(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  for (ICON_STATE_SLOT& slot : coin().slots) slot.step = nullptr;
  // Sets the face from the drawn outcome, whatever frame the steps reached.
  set_coin_frame(toss.final_frame);
  toss.turn_counter = 0;
  // Must be cleared here, as toss_frame hides the Next button on each frame while a throw is on.
  toss.throwing = false;
  // The perform button's icon, taken away before the throw, returns as a plain line with the
  // result that decide wrote.
  show_text(toss.perform, toss.result_line, 320, 320, 0, false, nullptr, "igm_swap_team_duty");
  highlight(toss.winner_index, false);
  toss.state = TOSS_DECIDING;
  place_next_button(NEXT_X, true, 0, continue_toss);
  focus_icon(next_button());
}

// Sends both logos back to their opening places at natural size, then pulses the coin on the spot.
// throw_step turns it during the pulse and throw_finished ends it.
void start_throw() {
  animate_logo(0, scale_x(220), scale_y(140), ZOOM_ONE);
  animate_logo(1, scale_x(420), scale_y(140), ZOOM_ONE);
  MENU_ICON& c = coin();
  c.scale = ZOOM_ONE;
  ICON_ANIMATION_REQUEST r;
  r.icon = &c;
  r.start_x = r.end_x = c.x;
  r.start_y = r.end_y = c.y;
  r.scale_mode = SCALE_PULSE_ONCE;
  r.scale_divisor = THROW_DIVISOR;
  r.acceleration = THROW_ACCELERATION;
  // Nine steps for each half-turn: 180 for heads, 171 for tails.
  r.scale_steps = HALF_TURN_FRAMES * toss.half_turns;
  r.scale_callback = throw_step;
  r.step_override = throw_finished;
  record.coin_frames_shown = 0;
  start_icon_animation(r);
  toss.throwing = true;
  // The winner is already known, so a human winner's side gets the menu controls ready for the
  // choice.
  if (toss.human[toss.winner_index]) set_menu_joysticks_for_side(toss.winner_index == 1);
}

void remove_choices() {
  take_away(toss.take_kickoff);
  take_away(toss.play_left);
  take_away(toss.play_right);
  take_away(toss.winner_choice);
  take_away(toss.loser_choice);
}

void show_decision(const char* first, const char* second) {
  // Copied first because callers pass local arrays, while the icons keep pointers to the text.
  copy_text(toss.decision_1, first);
  copy_text(toss.decision_2, second);
  copy_text(record.decision_1, first);
  copy_text(record.decision_2, second);
  remove_choices();
  show_text(toss.winner_choice, toss.decision_1, 320, 350, 2, false, nullptr, "coin_toss_winner_choice");
  show_text(toss.loser_choice, toss.decision_2, 320, 380, 2, false, nullptr, "coin_toss_loser_choice");
  // From this state toss_frame brings back the Next button, now with the OK result.
  toss.state = TOSS_DECIDED;
}

// Writes the two lines for a team that picks an end, which leaves the kick-off to its opponent.
void end_lines(int32_t team_index, int32_t side_string, char* electing, char* kicking) {
  format_line(electing, "%s %s %s %s", long_name(team_index), string_text(STRING_ELECTS),
                string_text(side_string), string_text(STRING_FIRST_HALF));
  format_line(kicking, "%s %s", long_name(1 - team_index), string_text(STRING_TAKING_KICKOFF));
}

// The given team picks a random end and the other team kicks off. Right puts the choosing team on
// side 0, left its opponent: team 1 choosing left gives side 0 to team 0, which also kicks off.
void computer_end_choice(int32_t team_index, bool decision_first) {
  const int32_t other = 1 - team_index;
  const bool right = draw_coin() == 1;
  game_state.first_half_side0_team = right ? team_index : other;
  game_state.kick_off_team = other;
  char electing[COIN_TOSS_TEXT_BYTES], kicking[COIN_TOSS_TEXT_BYTES];
  end_lines(team_index, right ? STRING_RIGHT : STRING_LEFT, electing, kicking);
  // The toss winner's line comes first: the end when the winner chose it, the kick-off when the
  // loser is choosing the end.
  if (decision_first) {
    show_decision(electing, kicking);
  } else {
    show_decision(kicking, electing);
  }
}

void offer_ends() {
  show_text(toss.play_left, string_text(STRING_PLAY_LEFT), 240, 220, 2, true, choose_end,
            "coin_choose_left_end");
  show_text(toss.play_right, string_text(STRING_PLAY_RIGHT), 400, 220, 2, true, choose_end,
            "coin_choose_right_end");
  // Stops a further continue_toss from running while a person is choosing.
  toss.choice_offered = true;
  focus_icon(toss.play_left);
}

void continue_toss(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  if (toss.hold != 0 || toss.state != TOSS_DECIDING || toss.choice_offered) return;
  // Ends any highlight still running before the logos are animated again.
  end_icon_animation(toss.logos[0]);
  end_icon_animation(toss.logos[1]);
  menu_result = 0;
  place_next_button(HIDDEN_X, false, 0, nullptr);
  const int32_t loser_index = 1 - toss.winner_index;
  if (toss.human[toss.winner_index]) {
    offer_ends();
    show_text(toss.take_kickoff, string_text(STRING_TAKE_KICKOFF), 320, 240, 2, true, take_kickoff,
              "coin_take_kickoff");
    // Adding the third choice comes after offer_ends, so the focus is put back on the left end.
    focus_icon(toss.play_left);
  } else if (draw_coin() == 0) {
    computer_end_choice(toss.winner_index, true);
  } else {
    game_state.kick_off_team = toss.winner_index;
    if (!toss.human[loser_index]) {
      computer_end_choice(loser_index, false);
    } else {
      char first[COIN_TOSS_TEXT_BYTES];
      format_line(first, "%s %s", long_name(toss.winner_index), string_text(STRING_DECIDED_KICKOFF));
      copy_text(toss.decision_1, first);
      copy_text(toss.decision_2, string_text(STRING_CHOOSE_END));
      show_text(toss.winner_choice, toss.decision_1, 320, 350, 2, false, nullptr, "coin_toss_winner_choice");
      show_text(toss.loser_choice, toss.decision_2, 320, 380, 2, false, nullptr, "coin_toss_loser_choice");
      // Makes the loser the chooser, so choose_end gives the end to that team. The state stays
      // TOSS_DECIDING until then.
      highlight(loser_index, false);
      offer_ends();
    }
  }
  take_coin_away();
}

// A human winner takes the kick-off, so the loser picks the end. kick_off_team is not set here:
// computer_end_choice or choose_end sets it to the opponent of the team choosing, which is the
// winner.
void take_kickoff(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  take_away(toss.take_kickoff);
  const int32_t loser_index = 1 - toss.winner_index;
  if (!toss.human[loser_index]) {
    computer_end_choice(loser_index, false);
    return;
  }
  highlight(loser_index, false);
  // The end buttons are already on screen for the winner; this call refreshes them and moves the
  // focus.
  offer_ends();
  set_menu_joysticks_for_side(loser_index == 1);
}

void choose_end(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  const int32_t c = toss.chooser;
  // Both end buttons share this callback, and the icon that was activated tells them apart.
  const bool left = icon == toss.play_left;
  const int32_t other = c == 0 ? 1 : 0;
  // The same rule as computer_end_choice: if team 0 picks left, team 1 is on side 0 and kicks off.
  game_state.first_half_side0_team = left ? other : c;
  game_state.kick_off_team = other;
  char electing[COIN_TOSS_TEXT_BYTES], kicking[COIN_TOSS_TEXT_BYTES];
  end_lines(c, left ? STRING_LEFT : STRING_RIGHT, electing, kicking);
  show_decision(electing, kicking);
}

// Turns the coin a frame a step toward the face the person called.
void turn_to_call(ICON_STATE_SLOT* slot, MENU_ICON*, MENU_SCREEN*) {
  int32_t countdown = slot->countdown - menu_frame_time;
  int32_t frame = slot->frame;
  // A long menu frame can pass several coin frames at once, but the loop stops on the target face
  // so it cannot overshoot.
  while (countdown <= 0 && frame != toss.target_frame) {
    countdown += COIN_FRAME_MS;
    frame = (frame + 1) % COIN_FRAMES;
  }
  // Stopping at the target can leave a large negative remainder, and the slot's countdown is only
  // eight bits, so both ends are limited to 127.
  if (countdown < -127) countdown = -127;
  set_coin_frame(frame);
  for (ICON_STATE_SLOT& s : coin().slots) s.countdown = static_cast<int8_t>(countdown > 127 ? 127 : countdown);
  if (frame == toss.target_frame) {
    for (ICON_STATE_SLOT& s : coin().slots) s.step = nullptr;
    toss.turning = false;
  }
}

void change_call(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  // A press during a turn or a throw is ignored, so the target face stays fixed while the coin
  // moves.
  if (toss.turning || toss.throwing) return;
  toss.call = toss.call == COIN_HEADS ? COIN_TAILS : COIN_HEADS;
  copy_text(toss.call_word, string_text(toss.call == COIN_TAILS ? STRING_TAILS : STRING_HEADS));
  toss.target_frame = toss.call == COIN_TAILS ? TAILS_FRAME : HEADS_FRAME;
  toss.turning = true;
  for (ICON_STATE_SLOT& slot : coin().slots) {
    slot.countdown = COIN_FRAME_MS;
    slot.step = turn_to_call;
  }
}

void perform_toss(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  toss.caller_line[0] = '\0';
  // The coin may be showing tails after a changed call; it must be back on heads for the count of
  // half-turns to land on the right face.
  put_coin();
  take_away(toss.perform);
  take_away(toss.winner_choice);
  take_away(toss.loser_choice);
  decide();
  start_throw();
}

void toss_open(MENU_SCREEN*) {
  toss.caller = toss.teams[0];
  escape_callback = menu_result_none;
  toss.throwing = false;
  toss.turn_counter = 0;
  toss.call = COIN_HEADS;
  toss.state = TOSS_DECIDING;
  toss.choice_offered = false;
  toss.decided_shown = false;
  toss.coin_shown = false;
  toss.decision_1[0] = toss.decision_2[0] = '\0';
  record = COIN_TOSS_RECORD{};
  // -1 means undecided until an end or the kick-off is chosen.
  game_state.kick_off_team = -1;
  game_state.first_half_side0_team = -1;
  MENU_ICON* next = next_button();
  next->result = 0;
  focus_icon(next);
  const char* const labels[2] = {"coin_toss_team_1_logo", "coin_toss_team_2_logo"};
  for (int32_t i = 0; i < 2; ++i) {
    const MENU_ICON* source = team_cropped_logo_icon(game_state.game_mode, toss.teams[i]);
    if (source == nullptr) continue;
    // A copy, so changing the scale and flags leaves the source icon as it was.
    MENU_ICON* logo = copy_icon(source, labels[i]);
    logo->scale = ZOOM_ONE;
    logo->flags &= ~ICON_SELECTABLE;
    add_icon(logo, scale_x(i == 0 ? 220 : 420), scale_y(140), 0);
    toss.logos[i] = logo;
  }
  // A human caller gets the buttons and the throw waits for a press; a computer caller is decided
  // and thrown at once. The texts are created either way, as the same icons later carry the call
  // and the result.
  if (toss.human[0]) {
    highlight(0, true);
    put_coin();
    create_texts();
    set_menu_joysticks_for_side(false);
  } else {
    highlight(0, false);
    put_coin();
    create_texts();
    take_away(toss.perform);
    decide();
    start_throw();
  }
  toss.state = TOSS_DECIDING;
}

void toss_frame(MENU_SCREEN*) {
  if (toss.throwing) {
    place_next_button(HIDDEN_X, false, 0, nullptr);
  } else if (toss.state == TOSS_DECIDED) {
    if (!toss.decided_shown) {
      place_next_button(NEXT_X, true, MENU_RESULT_OK, nullptr);
      focus_icon(next_button());
      set_menu_joysticks(true);
      toss.decided_shown = true;
    }
  } else if (toss.human[0] && toss.perform != nullptr && (toss.perform->flags & ICON_SELECTABLE) != 0) {
    place_next_button(HIDDEN_X, false, 0, nullptr);
  }
}

void toss_close(MENU_SCREEN*) {
  take_coin_away();
  if (is_icon_set_loaded(SET_COIN_TOSS)) unload_coin_toss_icons();
  // Covers icons taken off the screen earlier as well, since take_away doesn't free them.
  for (MENU_ICON** icon : {&toss.logos[0], &toss.logos[1], &toss.change_call, &toss.perform, &toss.take_kickoff,
                           &toss.play_left, &toss.play_right, &toss.winner_choice, &toss.loser_choice}) {
    free_live_icon(*icon);
  }
  // Saved at closing, so the record tells whether a decision was reached.
  record.state = toss.state;
  copy_text(record.result_line, toss.result_line);
  copy_text(record.caller_line, toss.caller_line);
}

MENU_ICON* coin_toss_next_template() { return &icon_template(TEMPLATE_COIN_TOSS_NEXT); }
ICON_PLACEMENT placements[1] = {{1, coin_toss_next_template(), NEXT_X, NEXT_Y, nullptr}};
// The screen holds a pointer to this array, so run_coin_toss picks the backdrop by filling it
// before the screen runs.
const char* backdrop_names[3] = {nullptr, nullptr, nullptr};

constexpr uint16_t OVER_MENU_FLAGS =
    SCREEN_POINTER | SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_OWN_TEXT | SCREEN_BACKDROP | SCREEN_SUBSCREEN;
constexpr uint16_t FULL_SCREEN_FLAGS = SCREEN_POINTER | SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_OWN_TEXT | SCREEN_BACKDROP;

}  // namespace

MENU_SCREEN coin_toss_screen = [] {
  MENU_SCREEN s;
  s.placement_count = 1;
  s.flags = FULL_SCREEN_FLAGS;
  s.backdrop_names = backdrop_names;
  s.transition = TRANSITION_RANDOM;
  s.focus = &placements[0];
  s.open = toss_open;
  s.close = toss_close;
  s.frame_handler = toss_frame;
  s.placements = placements;
  return s;
}();

// Blocks until the screen closes. With over_menu the toss runs as a subscreen over a tinted box
// without a backdrop; otherwise it has its own backdrop, chosen by language. Sprite filtering is
// switched on for the toss and the caller's setting put back at the end.
void run_coin_toss(int32_t home_team_id, int32_t away_team_id, bool home_human, bool away_human, int32_t hold,
                   bool over_menu, bool front_end_style) {
  const int32_t filtering = get_sprite_filtering();
  set_sprite_filtering(1);
  toss.teams[0] = home_team_id;
  toss.teams[1] = away_team_id;
  toss.human[0] = home_human;
  toss.human[1] = away_human;
  toss.hold = hold;
  load_coin_toss_icons();
  // Must be set before the screen opens, as text icons take their style when created.
  toss.style = front_end_style ? &FRONT_END_TEXT_STYLE : &IN_GAME_TEXT_STYLE;
  if (over_menu) {
    auto* tints = static_cast<uint8_t(*)[256]>(mem_alloc(REPORT_TINT_TABLE_BYTES, "Tint lookup table"));
    make_tint_tables(&master_palette[0][0], tints, REPORT_TINT_COLOUR);
    if (is_software() == 0) set_tint_box(scale_y(40), scale_x(95), scale_x(450), scale_y(400), REPORT_TINT_CODE);
    set_subscreen_texture("front_end\\gfx\\loading_screens\\tintbox.tga");
    coin_toss_screen.flags = OVER_MENU_FLAGS;
    backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = nullptr;
    run_traced_screen(&coin_toss_screen, "coin_toss_screen");
    // The tables are released only after the screen has finished running.
    mem_free(tints);
    // The menu underneath gets OK whatever result the toss screen ended with.
    menu_result = MENU_RESULT_OK;
  } else {
    coin_toss_screen.flags = FULL_SCREEN_FLAGS;
    const char* name = game_settings.language == 1 ? "front_end\\gfx\\Francais\\backdrops\\fr_coin_toss.tga"
                                                   : "front_end\\gfx\\backdrops\\coin_toss.tga";
    backdrop_names[0] = backdrop_names[1] = backdrop_names[2] = name;
    run_traced_screen(&coin_toss_screen, "coin_toss_screen");
  }
  trace_front_end("coin call %d outcome %d kick_off_team %d side0 %d", static_cast<int>(record.call),
                  static_cast<int>(record.outcome), static_cast<int>(game_state.kick_off_team),
                  static_cast<int>(game_state.first_half_side0_team));
  set_sprite_filtering(filtering);
}

// Refers to the one shared record, which the next toss clears when it opens; copy it to keep it.
const COIN_TOSS_RECORD& last_coin_toss() { return record; }
