/*
 * Turns the tick's situation and the last phrase said into commentary requests, and guards the
 * ways a request can reach the speaker. choose_commentary() gives some situations to a handler of
 * their own, while the others try a topic and can fall through to the thirty-second remark. Topics
 * and remarks pass through request_once(), which uses a topic up only after the speaker's queue
 * has taken it. Pacing times and the follow-up's state live in commentary_director and the last
 * notable happening in commentary_situations, both shared with the director's update. A follow-up
 * is kept only if arm_wait_group() has run before set_follow_up().
 */
#include "audio/commentary_choice.h"

#include <cmath>
#include <initializer_list>

#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_situations.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "core/random.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr int32_t INTERRUPT_PRIORITY = 97;
constexpr int32_t FIRST_STAGE_PRIORITY = 64;
constexpr int32_t LAST_TOPIC_PRIORITY = 95;
constexpr float TWENTY_TWO_DISTANCE = 28.0f;
constexpr float TIME_TO_SAY_ONE = 30.0f;

COMMENTARY_REQUEST fixed_request(int32_t group, int32_t priority) {
  COMMENTARY_REQUEST r;
  r.set(group, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, priority);
  return r;
}

bool ball_in_goal_in_open_play() {
  return match.current_phase_id() == PHASE_OPEN_PLAY && ball.zone == ZONE_IN_GOAL;
}

}  // namespace

namespace {

bool offer_to_list(const COMMENTARY_REQUEST& request, float delay);

}  // namespace

// offer_to_list() decides, and this wrapper reports acceptance and refusal alike to the watcher. A
// request without a group returns earlier and leaves no event.
bool offer_commentary_candidate(const COMMENTARY_REQUEST& request, float delay) {
  if (request.group() == COMMENTARY_NO_GROUP) return false;
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::offer;
  e.code = request.group();
  e.priority = request.priority();
  e.delay = delay;
  e.accepted = offer_to_list(request, delay);
  tell_director_watcher(e);
  return e.accepted;
}

namespace {

bool offer_to_list(const COMMENTARY_REQUEST& request, float delay) {
  const int32_t group = request.group();
  // The repeat test covers positive groups only; a group at or below zero can be offered again
  // straight after itself.
  if (group > 0 && (group == commentary_last_said.group() || group == current_phrase()->group())) return false;
  if (ball_in_goal_in_open_play() && request.priority() < INTERRUPT_PRIORITY) return false;
  // Rows fill from the front and are cleared together, so the first empty row ends the list and
  // each listed group has been compared by then. A duplicate is refused even when its priority is
  // higher than the listed one's.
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

}  // namespace

namespace {

bool queue_once(const COMMENTARY_REQUEST& request);

}  // namespace

bool request_once(const COMMENTARY_REQUEST& request) {
  if (request.group() == COMMENTARY_NO_GROUP) return false;
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::once;
  e.code = request.group();
  e.priority = request.priority();
  e.accepted = queue_once(request);
  tell_director_watcher(e);
  return e.accepted;
}

namespace {

bool queue_once(const COMMENTARY_REQUEST& request) {
  const int32_t group = request.group();
  // Stricter than the candidate list: here no priority gets through while the ball is in-goal in
  // open play.
  if (group == COMMENTARY_NO_GROUP || ball_in_goal_in_open_play()) return false;
  if (ball.zone == ZONE_FIELD_OF_PLAY && std::fabs(ball.body.position.x) > TWENTY_TWO_DISTANCE) return false;
  const float left = match.get_time_left_in_half();
  // Time left goes negative once the half has run out, so adding the added time gives what
  // remains. With -50 left and 70 added, 20 s remain and the request is refused; with 90 added, 40
  // s remain and it passes.
  if (match.is_time_up() && left < 0.0f && left + match.get_added_time() < TIME_TO_SAY_ONE) return false;
  const int32_t p = request.priority();
  COMMENTARY_TOPICS& topics = commentary_topics;
  // The priority doubles as the topic number. Below 64 both the group and the general topic must
  // be unused, 64 itself is refused, 65 to 95 need an unused stage topic, and anything above 95
  // passes without a topic check.
  if (p < FIRST_STAGE_PRIORITY) {
    if (!topics.group_not_yet_said(group) || !topics.general_topic_available(p)) return false;
  } else if (p == FIRST_STAGE_PRIORITY) {
    return false;
  } else if (p <= LAST_TOPIC_PRIORITY && !topics.stage_topic_available(p)) {
    return false;
  }
  // Queue first, mark as used afterwards: a request the speaker refuses keeps its group and topic
  // for a later try.
  if (!queue_phrase_request(group, request.variant(), request.player(), request.other_player(), p)) return false;
  // A topic is not a group said once.
  if (p < FIRST_STAGE_PRIORITY) topics.remember_said_group(group);
  topics.drop_general_topic(p);
  topics.drop_stage_topic(p);
  commentary_director.once_time = commentary_clock();
  return true;
}

}  // namespace

// Makes none of request_once()'s checks on place, time or topic and marks nothing as used, so the
// same group can be requested again later.
bool queue_commentary_request(const COMMENTARY_REQUEST& request) {
  if (request.group() == COMMENTARY_NO_GROUP) return false;
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::queue;
  e.code = request.group();
  e.priority = request.priority();
  e.accepted = queue_phrase_request(request.group(), request.variant(), request.player(), request.other_player(),
                                    request.priority());
  tell_director_watcher(e);
  return e.accepted;
}

void arm_wait_group(int32_t group) {
  // The first caller wins: a wait group already set stays until drop_follow_up() zeroes it.
  if (commentary_director.wait_group == 0) commentary_director.wait_group = group;
}

void set_follow_up(const COMMENTARY_REQUEST& request) {
  if (commentary_follow_up.group() != COMMENTARY_NO_GROUP || commentary_director.wait_group == 0) return;
  if (request.group() == COMMENTARY_NO_GROUP) return;
  const int32_t priority = request.priority() == COMMENTARY_NO_PRIORITY ? 7 : request.priority();
  commentary_follow_up.set(request.group(), request.variant(), request.player(), request.other_player(), priority);
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::follow_up;
  e.code = commentary_follow_up.group();
  e.priority = commentary_follow_up.priority();
  tell_director_watcher(e);
}

void drop_follow_up() {
  // The watcher is told while the group is still held, since the clear below erases it. When the
  // follow-up was emptied beforehand no drop is reported, which is how queue_follow_up() tidies up
  // after a successful one.
  if (commentary_follow_up.group() != COMMENTARY_NO_GROUP) {
    DIRECTOR_EVENT e;
    e.kind = DIRECTOR_EVENT_KIND::follow_up_dropped;
    e.code = commentary_follow_up.group();
    tell_director_watcher(e);
  }
  commentary_director.wait_group = 0;
  commentary_director.follow_up_armed = 0;
  commentary_follow_up.clear();
}

namespace {

constexpr float TOPIC_SPACING = 30.0f;
constexpr int32_t NO_MODE = -1;

float now() { return commentary_clock(); }
const COMMENTARY_RULES& rules() { return commentary_rules(); }

bool any_of(int32_t value, std::initializer_list<int32_t> list) {
  for (int32_t v : list) {
    if (v == value) return true;
  }
  return false;
}

// The topic number goes in as the priority and the rule fills in the rest. Callers test the result
// with usable(), which reads the priority back instead of assuming it still equals the topic.
COMMENTARY_REQUEST topic_request(int32_t topic, int32_t mode) {
  COMMENTARY_REQUEST r;
  r.set_priority(topic);
  rules().rule_stage_topic(r, mode);
  return r;
}

// Tells usable() whether a topic was picked to fit the moment or came from the fixed list, because
// the two have different thresholds.
enum class TOPIC_TRY { preferred, walk };

// What the rule gave is worth saying: a group, a priority that reaches the try's threshold, and a
// topic not used yet.
bool usable(const COMMENTARY_REQUEST& r, int32_t topic, TOPIC_TRY kind) {
  if (r.group() == COMMENTARY_NO_GROUP) return false;
  const int32_t p = r.priority();
  // The thresholds differ only at the edge: a result of exactly 44 passes for a preferred topic
  // such as 84, but not for 78 or 79, nor for a topic of the walk. Topic 71 accepts any priority
  // from 0 up.
  const bool reaches = topic == 71 ? p >= 0 : (kind == TOPIC_TRY::preferred && topic != 78 && topic != 79) ? p >= 44 : p > 44;
  return reaches && commentary_topics.general_topic_available(p) && commentary_topics.stage_topic_available(p);
}

// The spacing clock moves only when the request was queued, so a refused topic does not cost the
// next one its 30 s.
bool say_topic(const COMMENTARY_REQUEST& r) {
  if (!request_once(r)) return false;
  commentary_director.topic_time = now();
  return true;
}

// The list of topics tried in turn, each in the first mode and, when that gives nothing usable, in
// the second. The first usable one is tried; with none, the last one filled still is.
bool walk_topics(int32_t mode, int32_t second_mode) {
  static constexpr int32_t WALK[] = {68, 69, 70, 72, 74, 75, 77, 82, 85, 86, 87, 90, 76, 0};
  COMMENTARY_REQUEST last;
  for (int32_t topic : WALK) {
    last = topic_request(topic, mode);
    // The walk ends at the first usable result even if request_once() then refuses it; later
    // topics are not tried in this call.
    if (usable(last, topic, TOPIC_TRY::walk)) return say_topic(last);
    if (second_mode == NO_MODE) continue;
    last = topic_request(topic, second_mode);
    if (usable(last, topic, TOPIC_TRY::walk)) return say_topic(last);
  }
  // The list ends in 0, so this is topic 0's request, in the second mode if there is one. It has
  // failed usable(), and request_once() alone decides whether it is queued.
  return say_topic(last);
}

// The topic time starts at 0 with each match, so no topic is due before the clock reaches 30.
bool topics_due() { return now() - commentary_director.topic_time >= TOPIC_SPACING; }

// Play has stopped: a topic fitting what was just said.
bool topic_after_open_play() {
  const int32_t last = commentary_last_said.priority();
  // Maps the priority of the last phrase to a topic. After a phrase of priority 17, topic 84 is
  // asked for in mode 3; if that is not usable and the phase is 34, topic 88 is asked for in mode
  // 1, and then the walk begins.
  const int32_t topic = last >= 11 && last <= 14   ? 71
                        : last >= 16 && last <= 18 ? 84
                        : last == 23               ? 83
                        : last == 25 || last == 26 ? 72
                        : last == 106              ? 79
                                                   : COMMENTARY_NO_PRIORITY;
  COMMENTARY_REQUEST r = topic_request(topic, 3);
  if (usable(r, topic, TOPIC_TRY::preferred)) return say_topic(r);
  const int32_t phase = match_review.phase;
  const int32_t again = phase == 34 ? 88 : phase == 38 ? 81 : topic;
  r = topic_request(again, 1);
  if (usable(r, again, TOPIC_TRY::preferred)) return say_topic(r);
  return walk_topics(3, 1);
}

bool topic_back_in_open_play() {
  // Starts a spell only when none is running, so one in progress keeps its counts.
  if (ball.holder != nullptr && !possession_spell.running()) start_possession_spell(*ball.holder);
  const int32_t before = match_review.previous_phase;
  const int32_t topic = before == 35 || before == 36   ? 88
                        : before == 42 || before == 43 ? 81
                        : before == 48                 ? 80
                                                       : COMMENTARY_NO_PRIORITY;
  const COMMENTARY_REQUEST r = topic_request(topic, 2);
  if (usable(r, topic, TOPIC_TRY::preferred)) return say_topic(r);
  return walk_topics(2, NO_MODE);
}

bool nothing_pending() {
  return !is_speaking() && !has_queued_phrase() && commentary_director.waiting == 0;
}

bool topic_after_score() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  // Waiting for silence and an empty queue comes before last_notable is cleared, so a score noted
  // during speech is kept for a later tick.
  if (!topics_due() || !any_of(s.last_notable, {21, 22, 23, 24, 26, 27, 28}) || !nothing_pending()) return false;
  // Cleared before any topic is tried: one notable gets one attempt, and the thirty-second remark
  // later in this tick no longer sees it.
  s.last_notable = 0;
  const int32_t before = match.previous_phase_id;
  const int32_t mode = before == 56 || before == 32 ? 5 : 4;
  for (int32_t topic : {78, 71, 79}) {
    const COMMENTARY_REQUEST r = topic_request(topic, mode);
    // Here a refusal by request_once() moves on to the next topic, where the other topic choosers
    // stop at the first usable one.
    if (usable(r, topic, TOPIC_TRY::preferred) && say_topic(r)) return true;
  }
  return walk_topics(mode, NO_MODE);
}

// The notable happening decides first, and the last phrase only when no range matches. With
// notable 26, a last phrase of priority 22 and previous phase 42, the result is 52; with nothing
// matching it is 61.
int32_t remark_priority() {
  const int32_t notable = commentary_situations.last_notable;
  if (notable == 1) return 47;
  if (notable >= 2 && notable <= 11) return 46;
  if (notable >= 21 && notable <= 24) return 50;
  if (notable >= 30 && notable <= 32) return 48;
  if (notable == 33) return possession_spell.contests_won > 1 && match.decision.live.type == 25 ? 59 : 51;
  if (notable == 50) return (random_int() & 1) != 0 ? 55 : 56;
  const int32_t last = commentary_last_said.priority();
  if (last == 11 || last == 13 || last == 14) return 57;
  if (last == 21 || last == 22) {
    const int32_t before = match_review.previous_phase;
    if (before == 48 && contest_tracker.kind() == CONTEST_MAUL) return 54;
    return before == 42 || before == 43 ? 52 : 53;
  }
  if (last == 25 || last == 26) return 49;
  return 61;
}

// Every 30 s a general remark about what last happened, away from the 22s.
bool remark_every_thirty_seconds() {
  COMMENTARY_DIRECTOR& d = commentary_director;
  if (!(now() - d.remark_time > TOPIC_SPACING)) return false;
  if (std::fabs(ball.body.position.x) > 28.0f) {
    // Backdating by 29 s makes the next try come just over a second later: set at 100, the time
    // becomes 71, and the 30 s spacing is exceeded once the clock passes 101.
    d.remark_time = now() - 29.0f;
    return false;
  }
  // Must be read before last_notable is cleared below, since the priority depends on it.
  const int32_t priority = remark_priority();
  COMMENTARY_SITUATIONS& s = commentary_situations;
  if (s.last_notable != 0 && nothing_pending()) {
    s.last_notable = 0;
    COMMENTARY_REQUEST r;
    r.set_priority(priority);
    rules().rule_general_topic(r);
    if (r.group() != COMMENTARY_NO_GROUP && request_once(r)) {
      d.remark_time = now();
      return true;
    }
  }
  d.remark_time = now() - 29.0f;
  return false;
}

COMMENTARY_REQUEST without_players(COMMENTARY_REQUEST r) {
  r.set_player(nullptr);
  r.set_other_player(nullptr);
  return r;
}

// Picks one of three paths. After a phrase of priority 100 only the weather follow-up is queued;
// an intro of priority 93 is queued alone; otherwise a match-up goes first with the intro as its
// follow-up, or the intro goes alone when there is no match-up.
void after_kick_off() {
  if (commentary_last_said.priority() == 100) {
    COMMENTARY_REQUEST r;
    rules().rule_weather_follow_up(r);
    queue_commentary_request(without_players(r));
    return;
  }
  COMMENTARY_REQUEST intro;
  rules().rule_competition_intro(intro);
  COMMENTARY_REQUEST match_up;
  if (intro.priority() != 93) rules().rule_match_up(match_up);
  if (intro.priority() != 93 && match_up.group() != COMMENTARY_NO_GROUP) {
    // Arming comes before set_follow_up(), which ignores a request while no wait group is set.
    arm_wait_group(match_up.group());
    queue_commentary_request(without_players(match_up));
    if (intro.group() != COMMENTARY_NO_GROUP) {
      set_follow_up(intro);
    } else {
      commentary_situations.after_opening_armed = 1;
    }
    return;
  }
  queue_commentary_request(without_players(intro));
}

void after_summary() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  COMMENTARY_REQUEST first;
  COMMENTARY_REQUEST second;
  if (commentary_last_said.priority() == 42) {
    rules().rule_leader_topic(first);
    rules().rule_competition_stakes(second);
  } else {
    rules().rule_summary_topic(first);
  }
  // A silent group counts as no first line. The second line was filled only on the priority 42
  // path, so only there can it take the first one's place.
  if (first.group() == COMMENTARY_NO_GROUP || is_phrase_group_silent(first.group())) {
    s.summary_refused = 1;
    if (second.group() != COMMENTARY_NO_GROUP) {
      queue_commentary_request(second);
      return;
    }
  } else {
    queue_commentary_request(first);
    // Starts from an empty request, because the 42 path may have filled it already and old fields
    // would otherwise reach the rule.
    second = COMMENTARY_REQUEST();
    rules().rule_competition_stakes(second);
    if (second.group() != COMMENTARY_NO_GROUP && !is_phrase_group_silent(second.group())) {
      arm_wait_group(first.group());
      set_follow_up(second);
      return;
    }
  }
  // Reached only when no second line was queued or kept as a follow-up; both of those paths return
  // before it.
  s.summary_done = 1;
}

void opening() {
  COMMENTARY_REQUEST first;
  rules().rule_opening(first);
  if (first.group() != COMMENTARY_NO_GROUP) {
    // Said at once and not queued, which leaves the speaker's queue for the second line below.
    say_phrase_on_demand(first.group(), first.variant(), nullptr, nullptr, first.priority());
  }
  if (first.priority() == 99) return;
  COMMENTARY_REQUEST second;
  rules().rule_opening_follow_up(second);
  if (second.group() != COMMENTARY_NO_GROUP) {
    queue_commentary_request(without_players(second));
  } else {
    commentary_situations.after_kick_off_armed = 1;
  }
}

// The lead waits 2.5 s in the candidate list and the second line is kept until the lead's group
// plays. The note is copied to the review and emptied last, after both rules have had their use of
// it.
void substitution() {
  SUBSTITUTION_NOTE& note = substitution_note;
  COMMENTARY_REQUEST lead;
  lead.set_player(note.player);
  // The rows were reloaded when the substitution was carried out; again here as the chooser does.
  note.reload_names();
  rules().rule_substitution_lead(lead);
  COMMENTARY_REQUEST follow;
  rules().rule_substitution_follow_up(follow, note);
  offer_commentary_candidate(lead, 2.5f);
  arm_wait_group(lead.group());
  set_follow_up(follow);
  match_review.substitution_copy = note;
  note = SUBSTITUTION_NOTE();
}

// A case that returns false ends the choice for this tick, while one that breaks still gives the
// thirty-second remark its chance. Candidates offered here are weighed on the next tick, as
// speak_best_candidate() has already run.
bool choose_by_situation() {
  const int32_t code = commentary_situations.situation;
  switch (code) {
    case 12: case 13: case 18: case 17: {
      COMMENTARY_REQUEST r;
      rules().rule_spell_event(r, possession_spell, code);
      // Situation 17 goes straight to the queue, while the other three wait a second in the list,
      // where a higher priority can beat them.
      if (code == 17) {
        queue_commentary_request(r);
      } else {
        offer_commentary_candidate(r, 1.0f);
      }
      return false;
    }
    case 36:
      if (topics_due() && topic_after_open_play()) return true;
      break;
    case 37: case 44:
      if (topics_due() && topic_back_in_open_play()) return true;
      break;
    case 39: {
      const int32_t last = commentary_last_said.priority();
      if (match_review.phase == 2 && (last == 93 || last == 94)) {
        COMMENTARY_REQUEST r;
        rules().rule_segue(r);
        offer_commentary_candidate(r, 1.0f);
      }
      return false;
    }
    case 53:
      after_kick_off();
      return false;
    case 54:
      after_summary();
      return false;
    case 56:
      opening();
      return false;
    case 58:
      substitution();
      return false;
    case 62:
      if (!match.is_first_half()) offer_commentary_candidate(fixed_request(376, 38), 1.0f);
      return false;
    default:
      if (topic_after_score()) return true;
      break;
  }
  return remark_every_thirty_seconds();
}

// The referee's phrase keeps drawing an aside while it plays, each even draw souring his mood.
void referee_phrase_aside() {
  const int32_t group = current_phrase()->group();
  if (group < 522 || group > 524) return;
  static constexpr int32_t DRAW[2] = {1, 0};
  int32_t aside = 0;
  // An even draw such as 4 picks DRAW[0], which is 1, so the mood drops by one and the aside is
  // 695 or 696. An odd draw leaves the mood alone and gives 697 or 698. The mood changes whether
  // or not the aside is then queued.
  if (DRAW[random_int() & 1] == 1) {
    --match_review.referee_mood;
    aside = (random_int() & 1) != 0 ? 695 : 696;
  } else {
    aside = (random_int() & 1) != 0 ? 697 : 698;
  }
  queue_commentary_request(fixed_request(aside, 3));
}

}  // namespace

bool offer_periodic_topic() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  COMMENTARY_DIRECTOR& d = commentary_director;
  if (s.periodic_armed == 0) return false;
  const int32_t phase = match_review.phase;
  if (phase == 20 || (phase >= 28 && phase <= 32) || phase == 49 || (phase >= 51 && phase <= 56)) return false;
  // The tests down to the clock mark leave the pulse armed and its time unchanged, so a tick that
  // fails one of them can be followed by another try on the next.
  if (!(now() - d.periodic_topic_time > TOPIC_SPACING)) return false;
  const float x = ball.body.position.x;
  if (!(x > -28.0f && x < 28.0f) || !(match.get_match_time() > 60.0f)) return false;
  if (!rules().rule_clock_mark()) return false;
  if (match.is_second_half() && commentary_topics.general_topic_available(63) && !match.is_time_up() &&
      match.get_time_left_in_match() < 150.0f) {
    COMMENTARY_REQUEST r;
    rules().rule_late_topic(r);
    queue_commentary_request(r);
    // Dropped whatever the queue answered, so the late topic gets a single attempt.
    commentary_topics.drop_general_topic(r.priority());
  }
  d.periodic_topic_time = now();
  // One arming gives one pulse; periodic_armed must be set again before the next.
  s.periodic_armed = 0;
  commentary_raise_event(50);
  return true;
}

// The aside comes after the choice and does not count in the result, so false can be returned on a
// tick that queued one.
bool choose_commentary() {
  const bool said = choose_by_situation();
  referee_phrase_aside();
  return said;
}
