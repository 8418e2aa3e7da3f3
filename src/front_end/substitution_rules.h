// The rules a rearranged matchday squad keeps, shared by the squad list's two forms: of the two
// slots of a move the lower holds the player replaced, the higher the one who takes his place; a
// forward, the scrum-half and a back may each only be replaced by their own kind, except from the
// bench in a match once the bench holds no unused player of the replaced kind. A broken rule
// names one of the messages below.
#pragma once
#include <cstdint>

// 47, the squad's capacity, stands for no player.
constexpr int32_t NO_SQUAD_SLOT = 47;
constexpr int32_t FIRST_REPLACEMENT_SLOT = 15;
constexpr int32_t MATCHDAY_SQUAD_SLOTS = 22;

enum PLAYER_CLASS : int32_t { CLASS_NONE = -1, CLASS_FORWARD = 0, CLASS_SCRUM_HALF = 1, CLASS_BACK = 2 };
// The class of a playing position: 0-7 forwards, 8 the scrum-half, 9-14 backs; the replacements'
// positions by what they cover (15 the half back, 16 and 17 backs, 18-21 forwards); none else.
int32_t position_class(int32_t position);
// The class of the player in a slot of the team's loaded squad.
int32_t squad_slot_class(int32_t team_id, int32_t slot);

constexpr int32_t SQUAD_FORM_IN_GAME = 0;
constexpr int32_t SQUAD_FORM_FRONT_END = 1;

// What the rules make of a move.
constexpr int32_t MOVE_IGNORED = -2;
constexpr int32_t MOVE_LEGAL = -1;
enum SUBSTITUTION_MESSAGE : int32_t {
  MESSAGE_BALL_NOT_DEAD = 0,
  MESSAGE_FORWARD_FOR_BACK = 1,
  MESSAGE_BACK_FOR_FORWARD = 2,
  MESSAGE_SCRUM_HALF_FOR_BACK = 3,
  MESSAGE_SCRUM_HALF_FOR_FORWARD = 4,
  MESSAGE_NOT_FOR_SCRUM_HALF = 5,
  SUBSTITUTION_MESSAGES = 6,
};

// Each rule of a move of low (replaced) and high (coming in): its message, or MOVE_LEGAL.
int32_t is_illegal_back_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high);
int32_t is_illegal_forward_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high);
int32_t is_illegal_scrum_half_replacement(int32_t form, int32_t team_id, int32_t low, int32_t high);
// The rules in their order for a drop of slot a onto slot b: MOVE_IGNORED (the same slot, or two
// replacements in game), a message, or MOVE_LEGAL. Slots outside the squad are ignored.
int32_t substitution_rule_result(int32_t form, int32_t team_id, int32_t a, int32_t b);
// Whether an unused replacement (slots 15-21) of the class, or of any class for CLASS_NONE, waits
// on the bench.
bool bench_holds_unused(int32_t team_id, int32_t player_class);
// The string ids of a message's two lines (line 0 or 1); -1 outside.
int32_t substitution_message_string(int32_t message, int32_t line);
