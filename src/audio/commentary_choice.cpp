#include "audio/commentary_choice.h"

#include <cmath>

#include "audio/commentary_director.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"

namespace {

constexpr int32_t INTERRUPT_PRIORITY = 97;
constexpr int32_t FIRST_STAGE_PRIORITY = 64;
constexpr int32_t LAST_TOPIC_PRIORITY = 95;
constexpr float TWENTY_TWO_DISTANCE = 28.0f;
constexpr float TIME_TO_SAY_ONE = 30.0f;

bool ball_in_goal_in_open_play() {
  return match.current_phase_id() == PHASE_OPEN_PLAY && ball.zone == ZONE_IN_GOAL;
}

}  // namespace

bool offer_commentary_candidate(const COMMENTARY_REQUEST& request, float delay) {
  const int32_t group = request.group();
  if (group == COMMENTARY_NO_GROUP) return false;
  if (group > 0 && (group == commentary_last_said.group() || group == current_phrase()->group())) return false;
  if (ball_in_goal_in_open_play() && request.priority() < INTERRUPT_PRIORITY) return false;
  for (COMMENTARY_CANDIDATE& row : commentary_candidates) {
    if (row.group() == group) return false;
    if (row.group() == COMMENTARY_NO_GROUP) {
      row.delay = delay;
      row.assign(&request);
      return true;
    }
  }
  return false;
}

bool request_once(const COMMENTARY_REQUEST& request) {
  const int32_t group = request.group();
  if (group == COMMENTARY_NO_GROUP || ball_in_goal_in_open_play()) return false;
  if (ball.zone == ZONE_FIELD_OF_PLAY && std::fabs(ball.body.position.x) > TWENTY_TWO_DISTANCE) return false;
  const float left = match.get_time_left_in_half();
  if (match.is_time_up() && left < 0.0f && left + match.get_added_time() < TIME_TO_SAY_ONE) return false;
  const int32_t p = request.priority();
  COMMENTARY_TOPICS& topics = commentary_topics;
  if (p < FIRST_STAGE_PRIORITY) {
    if (!topics.group_not_yet_said(group) || !topics.general_topic_available(p)) return false;
  } else if (p == FIRST_STAGE_PRIORITY) {
    return false;
  } else if (p <= LAST_TOPIC_PRIORITY && !topics.stage_topic_available(p)) {
    return false;
  }
  if (!queue_phrase_request(group, request.variant(), request.player(), request.other_player(), p)) return false;
  // A topic is not a group said once.
  if (p < FIRST_STAGE_PRIORITY) topics.remember_said_group(group);
  topics.drop_general_topic(p);
  topics.drop_stage_topic(p);
  commentary_director.once_time = commentary_clock();
  return true;
}
