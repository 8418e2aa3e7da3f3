// Substitutions and injury replacements: two players on the field swap slots at once; a player
// from the bench is queued and comes on at the next stoppage in the outgoing player's place and
// shirt, with an announcement; an injured player is replaced from a page a person answers or, for
// the computer, from a fixed order for his position.
#include <string>
#include <utility>

#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"
#include "match_model/commentary_seam.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/ratings.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

// Splits the squad numbers in two: 0-14 are on the field and 15-21 on the bench, so this must stay
// equal to TEAM_SIZE, which sizes the players array that field slots index.
constexpr int32_t FIRST_BENCH_SLOT = 15;
constexpr int32_t LAST_SQUAD_SLOT = 21;
constexpr int32_t PLAYER_STATISTICS = 9;
constexpr float ADDED_SECONDS = 10.0f;
constexpr int32_t FLY_HALF_SLOT = 9;
constexpr int32_t SUBSTITUTION_FOR_TEXT = 57;
constexpr int32_t COMES_ON_FOR_TEXT = 58;
constexpr float ANNOUNCEMENT_SECONDS = 5.0f;
// Goes to the commentary, so sharing the number 58 with COMES_ON_FOR_TEXT, an info string, means
// nothing.
constexpr int32_t SUBSTITUTION_EVENT = 58;
constexpr int32_t INJURY_PAGE = 1;
constexpr int32_t REPLACEMENTS = 7;

// The bench slots tried in turn for an injured player of each field slot.
constexpr int32_t INJURY_ORDER[TEAM_SIZE][REPLACEMENTS] = {
    {20, 19, 21, 18, 17, 16, 15}, {21, 20, 19, 18, 17, 16, 15}, {20, 19, 21, 18, 17, 16, 15},
    {19, 18, 20, 21, 17, 16, 15}, {19, 18, 20, 21, 17, 16, 15}, {18, 19, 20, 21, 17, 16, 15},
    {18, 19, 20, 21, 17, 16, 15}, {17, 18, 19, 20, 21, 16, 15}, {17, 18, 16, 19, 20, 21, 15},
    {17, 18, 16, 19, 20, 21, 15}, {15, 16, 17, 18, 19, 20, 21}, {16, 15, 17, 18, 19, 20, 21},
    {16, 15, 17, 18, 19, 20, 21}, {15, 16, 17, 18, 19, 20, 21}, {15, 16, 17, 18, 19, 20, 21},
};

bool squad_slot(int32_t s) { return s >= 0 && s <= LAST_SQUAD_SLOT; }
bool field_slot(int32_t s) { return s >= 0 && s < FIRST_BENCH_SLOT; }

// The same choice of kit as TEAM::init makes, so a player rebuilt in mid-match is dressed like the
// rest of his side.
int32_t kit_flag_of(const TEAM& team) { return team.team_index == 0 ? 1 : 0; }

}  // namespace

// Statistics are kept by squad slot, so whenever two records change slots this must run too, or
// each man would inherit the other's figures. The values are exchanged in place through the seam's
// pointers; if either is null, nothing moves.
void TEAM::swap_player_stats(int32_t a, int32_t b) {
  if (!squad_slot(a) || !squad_slot(b) || a == b) return;
  int32_t* first = match_seam().player_statistics(team_index, a);
  int32_t* second = match_seam().player_statistics(team_index, b);
  if (first == nullptr || second == nullptr) return;
  for (int32_t k = 0; k < PLAYER_STATISTICS; ++k) std::swap(first[k], second[k]);
}

// The order of the arguments does not matter: slots 3 and 17, either way round, give bench 17 and
// field 3.
int32_t TEAM::request_substitution(int32_t a, int32_t b) {
  if (a == b || !squad_slot(a) || !squad_slot(b)) return 0;
  const bool a_on = field_slot(a);
  const bool b_on = field_slot(b);
  if (a_on != b_on) {
    const int32_t bench = a_on ? b : a;
    const int32_t field = a_on ? a : b;
    substitution_slots[0] = bench;
    substitution_slots[1] = field;
    if (injured_slot != 0) injury_pending = 0;
    ball_services().substitution_note_set(team_index, field, bench);
    // One pair is held at a time, so a second request before carry_out_substitution runs
    // overwrites the first.
    substitution_pending = 1;
  } else if (a_on) {
    swap_players(a, b);
  }
  reload_kicker();
  match_seam().add_added_time(ADDED_SECONDS);
  return 1;
}

// A PLAYER object belongs to a slot, not to a man. The records trade slots, both objects are
// rebuilt from their new records, and whatever referred to a man by slot or pointer is then moved
// to his new object.
void TEAM::swap_players(int32_t a, int32_t b) {
  if (!field_slot(a) || !field_slot(b) || a == b || squad == nullptr) return;
  // Copied before the loop, because init and reset_state work on the same objects and would leave
  // nothing to restore.
  const KINEMATIC_STATE moved[2] = {players[a].kinematics, players[b].kinematics};
  PLAYER* const held_by = ball.get_holder();
  const PLAYER* const kicking = kick_state.kicker;
  swap_squad_players(*squad, a, b);
  swap_player_stats(a, b);
  // The injury follows the man: with slot 3 injured, swapping 3 and 7 makes injured_slot 7.
  if (injury_pending != 0 && (injured_slot == a || injured_slot == b)) injured_slot = injured_slot == a ? b : a;
  const float strength = match_seam().team_strength(team_index);
  const int32_t slots[2] = {a, b};
  for (int32_t i = 0; i < 2; ++i) {
    PLAYER& p = players[slots[i]];
    p.release_model();
    p.init(team_index, slots[i], side);
    p.squad_player = squad->player(slots[i]);
    // The shirt number is taken from the record, not from the slot, so it goes with the man;
    // TEAM::init passes the slot instead.
    presentation_seam().build_numbered_appearance_words(p.appearance, p.squad_player, p.squad_player->squad_index);
    p.reset_state(strength, kit_flag_of(*this), p.kinematics.position);
    // He stays where he was and as he was moving: the other slot's state is his.
    p.kinematics = moved[1 - i];
  }
  // The kicker is tracked by object address, so it has to point to the object that now stands for
  // the same man. The holder saved above needs the same treatment, done through the ball.
  if (kicking == &players[a] || kicking == &players[b]) kick_state.kicker = kicking == &players[a] ? &players[b] : &players[a];
  if (held_by == &players[a] || held_by == &players[b]) {
    ball.give_to_player(held_by == &players[a] ? players[b] : players[a], 0.0f);
  }
  reload_kicker();
  commentary_seam().swap_name_samples(team_index, a, b);
}

void TEAM::carry_out_substitution() {
  const int32_t incoming = substitution_slots[0];
  const int32_t outgoing = substitution_slots[1];
  if (!squad_slot(incoming) || !field_slot(outgoing) || incoming == outgoing || squad == nullptr) return;
  PLAYER& p = players[outgoing];
  actions_seam().stop_animated_move(p);
  // Shirt and name are copied out first: once the records are swapped, this slot's record
  // describes the incoming player.
  const uint8_t shirt = p.squad_player->squad_index;
  const std::string outgoing_name = p.squad_player->name != nullptr ? p.squad_player->name : "";
  swap_squad_players(*squad, outgoing, incoming);
  swap_player_stats(outgoing, incoming);

  // Only his looks change: he keeps the outgoing player's place, motion, action, attributes and
  // speeds.
  p.release_model();
  p.init(team_index, outgoing, side);
  p.squad_player = squad->player(outgoing);
  p.attributes.entry_time = match_seam().elapsed_match_time();
  presentation_seam().build_numbered_appearance_words(p.appearance, p.squad_player, shirt);
  // Stored in the record as well as shown, because swap_players rebuilds the appearance from
  // squad_index.
  p.squad_player->squad_index = shirt;
  p.set_kit(kit_flag_of(*this));

  substitution_pending = 0;
  // The records have already changed hands, so if slot 9 or 14 was the one replaced, the
  // newcomer's rating is compared. The full-back must be strictly better: at 80 against 80 the
  // fly-half's slot kicks.
  if (outgoing == kicker_slot) {
    const SQUAD_PLAYER* fly_half = squad->player(FLY_HALF_SLOT);
    const SQUAD_PLAYER* full_back = squad->player(FULL_BACK_SLOT);
    const bool full_back_kicks_better = fly_half != nullptr && full_back != nullptr &&
                                        full_back->ratings[RATING_KICKING] > fly_half->ratings[RATING_KICKING];
    squad->kicker_slot = full_back_kicks_better ? FULL_BACK_SLOT : FLY_HALF_SLOT;
  }
  ++substitution_count;

  const PRESENTATION_SEAM& presentation = presentation_seam();
  const SETTINGS_SEAM& settings = settings_seam();
  const char* incoming_name = p.squad_player->name != nullptr ? p.squad_player->name : "";
  // Gives two lines: text 57 with the team's name, then the incoming name, text 58 and the
  // outgoing name.
  const std::string text = std::string(presentation.info_string(SUBSTITUTION_FOR_TEXT)) + " " +
                           settings.team_name(get_team_id()) + ".\n" + incoming_name + " " +
                           presentation.info_string(COMES_ON_FOR_TEXT) + " " + outgoing_name + ".";
  settings.close_dialogue_box();
  settings.show_dialogue_text(text.c_str(), ANNOUNCEMENT_SECONDS);

  const BALL_SERVICES_SEAM& services = ball_services();
  services.substitution_note_set_player(&p);
  services.substitution_note_done();
  services.commentary_raise_event(SUBSTITUTION_EVENT);
}

void TEAM::handle_injury() {
  substitution_pending = 0;
  match_seam().add_added_time(ADDED_SECONDS);
  // With a person in charge this only opens the page; injury_pending is left set until a
  // replacement is made or the flags are cleared.
  if (get_controller_count() > 0) {
    settings_seam().request_substitution(INJURY_PAGE, team_index, injured_slot);
    return;
  }
  if (!field_slot(injured_slot) || squad == nullptr) return;
  // For slot 10 the order starts 15, 16, 17, so if 15 is marked, 16 comes on.
  for (int32_t candidate : INJURY_ORDER[injured_slot]) {
    const SQUAD_PLAYER* record = squad->player(candidate);
    if (record == nullptr || record->marked != 0) continue;
    replace_injured_with(candidate);
    return;
  }
}

// Fills the same slot pair as a queued substitution but carries it out at once, without setting
// substitution_pending.
void TEAM::replace_injured_with(int32_t bench_slot) {
  if (!squad_slot(bench_slot) || !field_slot(injured_slot) || squad == nullptr) return;
  substitution_slots[0] = bench_slot;
  substitution_slots[1] = injured_slot;
  ball_services().substitution_note_set(team_index, injured_slot, bench_slot);
  // Must come before the swap, while injured_slot still leads to the injured man's record;
  // afterwards it leads to his replacement. handle_injury passes over marked records.
  if (SQUAD_PLAYER* injured = squad->player(injured_slot)) injured->marked = 1;
  carry_out_substitution();
  injury_pending = 0;
}
