/*
 * Judges a move between two slots of a team's squad. substitution_rule_result drops slot pairs the
 * form does not deal with, orders the rest into replaced and coming in, and asks the three class
 * rules in turn. Every rule compares the classes of the two players, then lets refused decide
 * whether the mismatch matters in this form. The code keeps no state of its own: classes and used
 * marks are read from the loaded squad at each call, so an answer holds until that squad changes.
 */
#include "front_end/substitution_rules.h"

#include <algorithm>

#include "match_model/squad.h"

namespace {

constexpr int32_t LAST_FORWARD_POSITION = 7;
constexpr int32_t SCRUM_HALF_POSITION = 8;
constexpr int32_t HALF_BACK_REPLACEMENT = 15;
constexpr int32_t LAST_BACK_REPLACEMENT = 17;
constexpr int32_t LAST_REPLACEMENT_POSITION = 21;
constexpr int32_t FIRST_MESSAGE_STRING = 230;

bool in_squad(int32_t slot) { return slot >= 0 && slot < SQUAD_CAPACITY; }
// The front end's list holds the whole squad, a match's only its matchday slots.
bool in_form(int32_t form, int32_t slot) {
  // The front end accepts 0-46, a match 0-21; 47, the mark for no player, fails both tests.
  return form == SQUAD_FORM_IN_GAME ? slot >= 0 && slot < MATCHDAY_SQUAD_SLOTS : in_squad(slot);
}
bool on_bench(int32_t slot) { return slot >= FIRST_REPLACEMENT_SLOT && slot < MATCHDAY_SQUAD_SLOTS; }

// Whether a rule's broken move is refused: always between two players on the field and in the
// front end; from the bench in a match only while an unused player of the replaced class waits.
bool refused(int32_t form, int32_t team_id, int32_t high, int32_t replaced_class) {
  // A high slot off the bench means two players on the field in a match, where waiting
  // replacements make no difference.
  if (form != SQUAD_FORM_IN_GAME || !on_bench(high)) return true;
  return bench_holds_unused(team_id, replaced_class);
}

// The scrum-half wording is kept for one coming off the bench; from the field or the unselected
// players he gets the general message.
int32_t scrum_half_from_bench_or(int32_t team_id, int32_t high, int32_t message, int32_t scrum_half_message) {
  return on_bench(high) && squad_slot_class(team_id, high) == CLASS_SCRUM_HALF ? scrum_half_message : message;
}

}  // namespace

int32_t position_class(int32_t position) {
  if (position < 0) return CLASS_NONE;
  if (position <= LAST_FORWARD_POSITION) return CLASS_FORWARD;
  // This test must stay ahead of the next one: 15 is also below LAST_BACK_REPLACEMENT and would
  // come out as a back.
  if (position == SCRUM_HALF_POSITION || position == HALF_BACK_REPLACEMENT) return CLASS_SCRUM_HALF;
  if (position <= LAST_BACK_REPLACEMENT) return CLASS_BACK;
  if (position <= LAST_REPLACEMENT_POSITION) return CLASS_FORWARD;
  return CLASS_NONE;
}

// The class follows the playing position of the man now in the slot, not the slot number, so it
// moves with him when slots are exchanged.
int32_t squad_slot_class(int32_t team_id, int32_t slot) {
  if (!in_squad(slot)) return CLASS_NONE;
  return position_class(squad_player_position(team_id, slot));
}

bool bench_holds_unused(int32_t team_id, int32_t player_class) {
  for (int32_t slot = FIRST_REPLACEMENT_SLOT; slot < MATCHDAY_SQUAD_SLOTS; ++slot) {
    const int32_t waiting = squad_slot_class(team_id, slot);
    // Empty slots and marked players do not count as waiting, whichever class was asked for.
    if (waiting == CLASS_NONE || squad_player_marked(team_id, slot)) continue;
    if (player_class == CLASS_NONE || waiting == player_class) return true;
  }
  return false;
}

int32_t is_illegal_back_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high) {
  const int32_t in = squad_slot_class(team_id, high);
  // A player of no class passes this rule, as he is neither forward nor scrum-half. Example in a
  // match: a back in slot 11 and a forward in slot 19 get as far as refused, which gives
  // MESSAGE_FORWARD_FOR_BACK while an unmarked back sits on the bench and lets the move through
  // once none does.
  if (squad_slot_class(team_id, low) != CLASS_BACK || (in != CLASS_FORWARD && in != CLASS_SCRUM_HALF)) return MOVE_LEGAL;
  if (!refused(form, team_id, high, CLASS_BACK)) return MOVE_LEGAL;
  return scrum_half_from_bench_or(team_id, high, MESSAGE_FORWARD_FOR_BACK, MESSAGE_SCRUM_HALF_FOR_BACK);
}

int32_t is_illegal_forward_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high) {
  const int32_t in = squad_slot_class(team_id, high);
  if (squad_slot_class(team_id, low) != CLASS_FORWARD || (in != CLASS_BACK && in != CLASS_SCRUM_HALF)) return MOVE_LEGAL;
  if (!refused(form, team_id, high, CLASS_FORWARD)) return MOVE_LEGAL;
  return scrum_half_from_bench_or(team_id, high, MESSAGE_BACK_FOR_FORWARD, MESSAGE_SCRUM_HALF_FOR_FORWARD);
}

int32_t is_illegal_scrum_half_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high) {
  // Unlike the other two rules, this one also stops a player of no class.
  if (squad_slot_class(team_id, low) != CLASS_SCRUM_HALF || squad_slot_class(team_id, high) == CLASS_SCRUM_HALF)
    return MOVE_LEGAL;
  if (!refused(form, team_id, high, CLASS_SCRUM_HALF)) return MOVE_LEGAL;
  return MESSAGE_NOT_FOR_SCRUM_HALF;
}

int32_t substitution_rule_result(int32_t form, int32_t team_id, int32_t a, int32_t b) {
  if (!in_form(form, a) || !in_form(form, b) || a == b) return MOVE_IGNORED;
  // Two front-end replacements go on to the rules instead.
  if (form == SQUAD_FORM_IN_GAME && on_bench(a) && on_bench(b)) return MOVE_IGNORED;
  // The direction of the drag has no effect: 16 onto 3 and 3 onto 16 both give low 3, high 16.
  const int32_t low = std::min(a, b), high = std::max(a, b);
  // Each rule wants a different class in the low slot, so at most one can answer and their order
  // does not change the result.
  for (auto rule : {is_illegal_back_replacement, is_illegal_forward_replacement, is_illegal_scrum_half_replacement}) {
    const int32_t message = rule(form, team_id, low, high);
    if (message != MOVE_LEGAL) return message;
  }
  return MOVE_LEGAL;
}

int32_t substitution_message_string(int32_t message, int32_t line) {
  if (message < 0 || message >= SUBSTITUTION_MESSAGES || line < 0 || line > 1) return -1;
  return FIRST_MESSAGE_STRING + 2 * message + line;
}
