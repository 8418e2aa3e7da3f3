#include "match_flow/match_officials.h"

#include "match_model/animation_seam.h"
#include "match_model/presentation_seam.h"

MATCH_OFFICIALS match_officials;

namespace {

constexpr float OFFICIAL_SKILL = 0.5f;
constexpr float WALK_OUT_HEADING = 3.1415927f;
// Side by side on the z > 0 touchline, the referee in the middle.
constexpr VECTOR_3D WALK_OUT_PLACES[MATCH_OFFICIAL_COUNT] = {{0.0f, 0.0f, 36.5f}, {-1.0f, 0.0f, 36.5f}, {1.0f, 0.0f, 36.5f}};

}  // namespace

MATCH_OFFICIALS::MATCH_OFFICIALS() {
  for (int32_t i = 0; i < MATCH_OFFICIAL_COUNT; ++i) {
    officials[i].index = i;
    officials[i].pose = TEAM_POSE_COUNT + i;
  }
}

void MATCH_OFFICIALS::start(SQUAD_PLAYER* referee, SQUAD_PLAYER* judge_1, SQUAD_PLAYER* judge_2) {
  SQUAD_PLAYER* const records[MATCH_OFFICIAL_COUNT] = {referee, judge_1, judge_2};
  for (int32_t i = 0; i < MATCH_OFFICIAL_COUNT; ++i) {
    OFFICIAL& o = officials[i];
    o.squad_player = records[i];
    // Unnumbered: an official wears no shirt number.
    presentation_seam().build_numbered_appearance_words(o.appearance, o.squad_player, -1);
    o.reset_state(OFFICIAL_SKILL, 0, WALK_OUT_PLACES[i]);
    o.kinematics.set_position(WALK_OUT_PLACES[i]);
    o.kinematics.heading = WALK_OUT_HEADING;
  }
  on_pitch = 1;
  referee_signal_flag = 0;
  touch_judge_flag[0] = 0;
  touch_judge_flag[1] = 0;
}

void MATCH_OFFICIALS::end() {
  for (OFFICIAL& o : officials) o.release_model();
  on_pitch = 0;
}

void MATCH_OFFICIALS::give_standing_orders() {}

void MATCH_OFFICIALS::clear_order_flags() {
  if (on_pitch == 0) return;
  for (OFFICIAL& o : officials) o.close_action_window();
}

void MATCH_OFFICIALS::replace_finished_orders() {
  if (on_pitch == 0) return;
  for (OFFICIAL& o : officials) o.drop_finished_action();
}

void MATCH_OFFICIALS::run_to_formation() {}

void MATCH_OFFICIALS::set_formation(int32_t, const VECTOR_3D&, int32_t) {}

PERSON* MATCH_OFFICIALS::official(int32_t index) {
  if (on_pitch == 0 || index < 0 || index >= MATCH_OFFICIAL_COUNT || officials[index].squad_player == nullptr) return nullptr;
  return &officials[index];
}

uint8_t update_officials() { return 0; }
