/*
 * Plays the crowd of a match: a looping murmur whose level follows the ball's distance from x = 0,
 * chants, looped cheers, applause and boos that fade in and out, and one-shot reactions.
 * start_match() has to come first, because it sets enabled, clears the state and loads the
 * samples. After that update() takes one situation per call, sets fade targets and hands murmurs
 * and chants over between paired channels, while step_fades() advances the fades by a frame count.
 * A snapshot carries the channels across an interruption, and unload() stops and releases the
 * samples.
 */
#include "audio/crowd.h"

#include <cmath>
#include <new>

#include "audio/carrier_tracker.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "core/sound_library.h"
#include "match_flow/audio_seam.h"
#include "match_flow/match.h"
#include "match_model/ball.h"
#include "match_model/player.h"

namespace {

constexpr int32_t PHASE_OPEN_PLAY = 11;
constexpr int32_t PHASE_PENALTY_GOAL_KICK = 29;
constexpr int32_t PHASE_CONVERSION_KICK = 51;
constexpr int32_t GAME_MODE_TRAINING = 3;
constexpr int32_t GAME_MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr float DEEP_ATTACK_X = 15.0f;
constexpr float LOOSE_BALL_CHEER_X = 20.0f;
constexpr int32_t BOO_LOOP_RECORD = 11;
constexpr int32_t GROAN_RECORD = 5;
constexpr int32_t BOO_RECORD = 6;
constexpr int32_t LOW_GROAN_RECORD = 7;
// The rows a lookup walks; the last row, at the dead-ball line, is never reached by one.
constexpr int32_t WALKED_ROWS = 8;

// Level k is the crowd volume times factor k, truncated.
constexpr double level_factors[CROWD_LEVEL_COUNT] = {1.0,  0.75, 0.65, 0.92, 0.82, 1.0, 0.78,
                                                     0.82, 0.85, 0.88, 0.96, 0.98, 1.0};
// Level index for each distance row. The factor climbs from 0.75 in row 0 (level 1) to 1.0 in row
// 7 (level 12), which covers distances from 43.75 up to 50.
constexpr int32_t row_levels[CROWD_DISTANCE_ROWS] = {1, 6, 7, 8, 9, 10, 11, 12, 0};
constexpr float DEAD_BALL_LINE = 72.5f;
// Drawn at random for each chant; start_chant() adds 7 seconds more.
constexpr float chant_extra_seconds[4] = {10.0f, 15.0f, 20.0f, 25.0f};
// Seconds from the start of one chant until the next is due, drawn anew whenever update() starts
// one.
constexpr float chant_intervals[6] = {29.0f, 34.0f, 45.0f, 55.0f, 65.0f, 80.0f};
// Phases in which the crowd settles back to its murmur on every tick.
constexpr int32_t settling_phases[] = {0, 2, 7, 17, 25, 26, 31, 32, 34, 38, 53, 54, 58, 63};

bool loaded = false;

int32_t null_crowd_on() { return 1; }
int32_t null_crowd_volume() { return 114; }
constexpr CROWD_SEAM null_seam = {null_crowd_on, null_crowd_volume};

int32_t game_mode() { return match.options().game_mode; }
// reset() also runs from the constructor, when there may be no match record; the venue then counts
// as 0.
int32_t venue() { return match.match_record != nullptr ? match.match_record[MATCH_RECORD_VENUE_WORD] : 0; }
const CROWD_SEAM* installed_seam = &null_seam;

bool is_settling_phase(int32_t phase) {
  for (int32_t p : settling_phases) {
    if (p == phase) return true;
  }
  return false;
}

int32_t rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

float ball_x() { return ball.body.position.x; }

}  // namespace

// Keeps the pointer, not a copy, so the seam must outlive its use. Null brings back the defaults:
// crowd on, volume 114.
void install_crowd_seam(const CROWD_SEAM* seam) { installed_seam = seam != nullptr ? seam : &null_seam; }
const CROWD_SEAM& crowd_seam() { return *installed_seam; }

CROWD crowd;

// The snapshot pointer has to be null before reset() runs, because reset() frees one that is not.
// The named sample pointers are fixed aliases into the record arrays, so reset() leaves them
// alone.
CROWD::CROWD()
    : enabled(0),
      game_time(0.0f),
      high_murmur_large(&loop_samples[6]),
      low_murmur_large(&loop_samples[4]),
      high_murmur_small(&loop_samples[3]),
      low_murmur_small(&loop_samples[1]),
      cheer_loop_small(&loop_samples[8]),
      cheer_loop_large(&loop_samples[7]),
      cheer_large(&one_shot_samples[2]),
      cheer_small(&one_shot_samples[4]),
      big_cheer_large(&one_shot_samples[1]),
      big_cheer_small(&one_shot_samples[3]),
      applause_large(&loop_samples[9]),
      applause_small(&loop_samples[10]),
      snapshot(nullptr) {
  reset();
}

bool CROWD::is_loaded() { return loaded; }

template <class F>
void CROWD::for_each_record(F f) {
  for (CROWD_SAMPLE& s : chant_samples) f(s);
  for (CROWD_SAMPLE& s : one_shot_samples) f(s);
  for (CROWD_SAMPLE& s : loop_samples) f(s);
}

// With b at 114, level 1 is 85.5 cut to 85 and level 3 is 104.88 cut to 104.
void CROWD::derive_levels() {
  const uint8_t b = clamp_sfx_volume(crowd_seam().crowd_volume());
  for (int32_t k = 0; k < CROWD_LEVEL_COUNT; ++k) levels[k] = static_cast<uint8_t>(b * level_factors[k]);
}

// Leaves every level at 1, so derive_levels() has to follow before a level is used for playing.
void CROWD::reset() {
  loaded = false;
  for (uint8_t& level : levels) level = 1;
  for (int32_t row = 0; row < CROWD_DISTANCE_ROWS; ++row) {
    const float distance = row < WALKED_ROWS ? 50.0f * 0.125f * static_cast<float>(row + 1) : DEAD_BALL_LINE;
    // Walked rows end at 6.25, 12.5 and so on up to 50. Each row points into levels rather than
    // holding a value, so a changed volume is seen at the next lookup without rebuilding the
    // table.
    distance_steps[row] = {distance, &levels[row_levels[row]]};
  }
  for_each_record([](CROWD_SAMPLE& s) {
    s.reset(1);
    s.looping = 0;
  });
  frame_counter = 0;
  background_hold_time = 0.0f;
  old_chant_hold_time = 0.0f;
  chant_end_time = 0.0f;
  distance_step = 0;
  for (CROWD_CHANNEL& channel : channels) channel = CROWD_CHANNEL{};
  background = previous_background = chant = old_chant = nullptr;
  fade_flags = 0;
  // A snapshot left by a match that was never unloaded is given back rather than lost.
  if (snapshot != nullptr) mem_free(snapshot);
  snapshot = nullptr;
  snapshot_state = 0;
  phase_id = 0;
  // With last_chant_time at 0, the first chant falls due once the match clock passes 10 seconds.
  chant_interval = 10.0f;
  last_chant_time = 0.0f;
  chant_active = kick_at_goal = possession_changed = clean_break = 0;
  large_crowd = crowd_venue_is_small(venue()) ? 0 : 1;
}

// The order matters: reset() picks the crowd size and wipes the levels, derive_levels() fills
// them, and load_samples() uses both. When the crowd is off or the mode is training, the old state
// stays untouched and enabled = 0 keeps the other calls quiet.
void CROWD::start_match() {
  enabled = crowd_seam().crowd_on() == 1 && game_mode() != GAME_MODE_TRAINING ? 1 : 0;
  if (enabled == 0) return;
  reset();
  derive_levels();
  load_samples();
}

// Names every record but loads only the murmurs, cheers and applause of the current crowd size;
// boos, groans and chants are shared by both sizes. Code that plays a sized sample must therefore
// choose by large_crowd too.
void CROWD::load_samples() {
  if (enabled == 0) return;
  for (int32_t i = 0; i < CROWD_CHANT_RECORDS; ++i) chant_samples[i].set_name(crowd_chant_names[i], 1);
  for (int32_t i = 0; i < CROWD_ONE_SHOT_RECORDS; ++i) one_shot_samples[i].set_name(crowd_one_shot_names[i], 0);
  for (int32_t i = 0; i < CROWD_LOOP_RECORDS; ++i) loop_samples[i].set_name(crowd_loop_names[i], 1);

  if (large_crowd != 0) {
    for (CROWD_SAMPLE* s : {high_murmur_large, low_murmur_large, cheer_loop_large, applause_large, cheer_large,
                            big_cheer_large}) {
      s->load();
    }
  } else {
    for (CROWD_SAMPLE* s : {high_murmur_small, low_murmur_small, cheer_loop_small, applause_small, cheer_small,
                            big_cheer_small}) {
      s->load();
    }
  }
  loop_samples[BOO_LOOP_RECORD].load();
  for (CROWD_SAMPLE& s : chant_samples) s.load();
  for (int32_t i : {GROAN_RECORD, BOO_RECORD, LOW_GROAN_RECORD}) one_shot_samples[i].load();

  background = &channels[0];
  settle_to_murmur();
  loaded = true;
  cheer_channel().bind(large_crowd != 0 ? cheer_loop_large : cheer_loop_small, 1, -1);
  applause_channel().bind(large_crowd != 0 ? applause_large : applause_small, 1, -1);
  boo_channel().bind(&loop_samples[BOO_LOOP_RECORD], 1, -1);
}

// Moves the running chant into the old_chant role, where update() fades it out. If an earlier
// chant still holds that role nothing changes, and chant_active stays set so that update() tries
// again on a later tick.
void CROWD::retire_chant() {
  if (chant != nullptr && old_chant == nullptr) {
    old_chant = chant;
    chant = nullptr;
    fade_flags |= CROWD_FADE_OLD_CHANT;
    chant_active = 0;
  } else if (chant == nullptr) {
    chant_active = 0;
  }
}

// Brings in a murmur on one of channels 0 and 1 and leaves the outgoing one to update() as
// previous_background. Asking for the murmur already in place swaps nothing, so background and
// previous_background stay different channels.
void CROWD::switch_background(CROWD_SAMPLE* murmur, bool retire_always) {
  frame_counter = 0;
  if (background == nullptr) background = &channels[0];
  // A channel that holds no murmur yet takes this one; only a different murmur moves to the other.
  if (background->sample != nullptr && background->sample != murmur) {
    previous_background = background;
    background = background == &channels[0] ? &channels[1] : &channels[0];
  }
  background->sample = murmur;
  background->start(1, true);
  fade_flags |= CROWD_FADE_PREVIOUS_BACKGROUND;
  if (retire_always || chant_active != 0) retire_chant();
}

// Runs at load and, in the settling phases, on each update() that reaches its default case, so it
// has to bear being repeated. It also retires a chant that began earlier in the same tick.
void CROWD::settle_to_murmur() {
  if (enabled == 0) return;
  switch_background(high_murmur(), true);
  cheer_channel().fade_to(1, 7.0f);
  boo_channel().fade_to(1, 7.0f);
  applause_channel().fade_to(1, 7.0f);
  background->fade_to(levels[1], 1.0f);
}

// Uses the low murmur, which follow_ball() leaves alone, so the hush holds while the ball moves.
void CROWD::hush_for_kick() {
  if (enabled == 0) return;
  switch_background(low_murmur(), false);
  cheer_channel().fade_to(1, 15.0f);
  boo_channel().fade_to(1, 10.0f);
  applause_channel().fade_to(1, 10.0f);
  background->fade_to(levels[2], 2.0f);
}

// A ball at x = -20 has distance 20; rows 0 to 2 end at 18.75, so row 3 (up to 25) is returned. A
// distance exactly on a limit belongs to the next row, and 50 or more gives -1.
int32_t CROWD::row_for_ball() const {
  const float x = std::fabs(ball_x());
  for (int32_t row = 0; row < WALKED_ROWS; ++row) {
    if (distance_steps[row].distance > x) return row;
  }
  return -1;
}

// Side 0 attacks towards positive x and side 1 towards negative x. A loose ball counts as no
// attack.
bool CROWD::holder_attacks_deep() const {
  const PLAYER* holder = ball.holder;
  if (holder == nullptr) return false;
  const float x = holder->kinematics.position.x;
  return (holder->side == 0 && x > DEEP_ATTACK_X) || (holder->side == 1 && x < -DEEP_ATTACK_X);
}

void CROWD::follow_ball() {
  if (enabled == 0 || match.is_full_time()) return;
  const int32_t row = row_for_ball();
  // Acts only when the ball enters another walked row, so a fade is not begun again on every tick.
  // Past the last walked row the previous level simply stays.
  if (row < 0 || row == distance_step) return;
  const int32_t level = *distance_steps[row].level;
  if (background != nullptr && background->sample == high_murmur()) background->fade_to(level, 0.5f);
  CROWD_CHANNEL& cheer = cheer_channel();
  if (cheer.is_playing()) {
    const bool open_play = match.current_phase_id() == PHASE_OPEN_PLAY;
    // The cheer loop follows the ball only during a deep attack in open play. Otherwise it dies
    // away, faster while play is open.
    if (open_play && holder_attacks_deep()) {
      cheer.fade_to(level, 0.5f);
    } else if (open_play) {
      cheer.fade_to(1, 5.0f);
    } else {
      cheer.fade_to(1, 10.0f);
    }
  }
  distance_step = row;
}

// Reports at most one event per call, in a fixed order of precedence, and remembers what it has
// reported so that each event is not repeated every tick. Entering phase 51, for instance, gives
// CROWD_PHASE_CHANGED on the first call and CROWD_KICK_AT_GOAL_BEGINS on the second.
int32_t CROWD::classify_situation() {
  const int32_t current = match.current_phase_id();
  if (current != phase_id) {
    phase_id = current;
    return CROWD_PHASE_CHANGED;
  }
  if ((current == PHASE_CONVERSION_KICK || current == PHASE_PENALTY_GOAL_KICK) && kick_at_goal == 0) {
    kick_at_goal = 1;
    return CROWD_KICK_AT_GOAL_BEGINS;
  }
  if (kick_at_goal != 0 && ball.has_state(BALL_KICKED)) {
    kick_at_goal = 0;
    return CROWD_KICK_AT_GOAL_STRUCK;
  }
  const PLAYER* holder = ball.holder;
  const PLAYER* previous = ball.previous_holder;
  if (holder != nullptr && previous != nullptr) {
    // A turnover is reported once and armed again only when holder and previous holder are of the
    // same team. While nobody holds the ball the flag keeps its value.
    if (holder->team_index != previous->team_index) {
      if (possession_changed == 0) {
        possession_changed = 1;
        return CROWD_TURNOVER;
      }
    } else {
      possession_changed = 0;
    }
  }
  if (carrier_tracker.carrier_clean_break()) {
    if (clean_break == 0) {
      clean_break = 1;
      return CROWD_CLEAN_BREAK;
    }
  } else {
    clean_break = 0;
  }
  return CROWD_NOTHING_NEW;
}

void CROWD::cheer_rise() {
  if (enabled == 0 || match.is_full_time()) return;
  // Beyond the walked rows the ball is deep in the opponents' half: the last walked row's level.
  const int32_t row = row_for_ball();
  const int32_t level = *distance_steps[row < 0 ? WALKED_ROWS - 1 : row].level;
  CROWD_CHANNEL& cheer = cheer_channel();
  // Starts from the loop's present volume instead of 1, so a cheer that is already sounding rises
  // without first dropping.
  cheer.start(cheer.volume, true);
  cheer.fade_to(level, 1.0f);
}

// Chants alternate between channels 2 and 3. A running chant is moved to old_chant and held there
// for a while under the new one; if both channels are taken, the call does nothing.
void CROWD::start_chant(float extra_seconds) {
  if (enabled == 0) return;
  if (chant != nullptr) {
    if (old_chant != nullptr) return;
    old_chant = chant;
    chant = chant == &channels[2] ? &channels[3] : &channels[2];
    fade_flags |= CROWD_FADE_OLD_CHANT | CROWD_HOLD_OLD_CHANT;
  } else {
    chant = old_chant == &channels[2] ? &channels[3] : &channels[2];
  }
  // For a non-negative draw this is one of records 1 to 6: a draw of 13 gives record 2.
  CROWD_SAMPLE& record = chant_samples[1 + random_int() % 6];
  chant->bind(&record, 1, -1);
  chant->start(1, true);
  chant->fade_to(levels[4], 10.0f);
  chant_active = 1;
  // A chant begun at 100 with 15 extra seconds ends at 122. Without extra time it is due to retire
  // at the first update after game_time.
  chant_end_time = extra_seconds > 0.0f ? game_time + extra_seconds + 7.0f : game_time;
}

// Works in three stages: react to the situation, deal with a snapshot, then run the handovers and
// fades. The first stage only sets targets and roles; the channels are stepped afterwards.
void CROWD::update(float total_time) {
  if (!loaded || enabled == 0) return;
  const float t = total_time;
  game_time = t;
  follow_ball();
  const int32_t situation = classify_situation();
  const bool open_play = phase_id == PHASE_OPEN_PLAY;
  switch (situation) {
    case CROWD_KICK_AT_GOAL_STRUCK:
      if (background != nullptr) {
        background->fade_to(levels[5], 2.0f);
        // Holds back the replanning of an outgoing murmur's fade for a second after the kick.
        background_hold_time = t + 1.0f;
      }
      break;
    case CROWD_PHASE_CHANGED:
      if (boo_channel().is_playing()) boo_channel().fade_to(1, 15.0f);
      break;
    case CROWD_TURNOVER:
    case CROWD_CLEAN_BREAK:
      if (open_play && holder_attacks_deep()) cheer_rise();
      break;
    default: {
      bool rest_skipped = false;
      if (t - last_chant_time > chant_interval) {
        // Drawn before the tests below, so an overdue chant that has to wait uses up a random
        // number on each such tick. last_chant_time stays as it was meanwhile, and the chant
        // starts as soon as the tests allow.
        const float extra = chant_extra_seconds[random_int() % 4];
        if (phase_id == PHASE_CONVERSION_KICK || phase_id == PHASE_PENALTY_GOAL_KICK) {
          rest_skipped = true;
        } else if (chant == nullptr) {
          start_chant(extra);
          last_chant_time = t;
          chant_interval = chant_intervals[random_int() % 6];
        }
      }
      if (rest_skipped) break;
      if (ball.holder != nullptr) {
        if (open_play && holder_attacks_deep() && !cheer_channel().is_playing()) cheer_rise();
      } else if (open_play && !cheer_channel().is_playing() && ball.has_state(BALL_BOUNCED) &&
                 std::fabs(ball_x()) > LOOSE_BALL_CHEER_X) {
        cheer_rise();
      }
      if (is_settling_phase(phase_id)) settle_to_murmur();
      break;
    }
  }

  // While the snapshot is held, the handovers below stand still and only the channels' time is
  // advanced.
  if (snapshot_state == 1) {
    for (CROWD_CHANNEL& channel : channels) channel.step_time(t);
    return;
  }
  // Restoring finishes here: the saved channels overwrite whatever was done to the live ones
  // since, and the handovers resume on the next update.
  if (snapshot_state == 2) {
    for (int32_t i = 0; i < CROWD_CHANNEL_COUNT; ++i) channels[i] = snapshot[i];
    mem_free(snapshot);
    snapshot = nullptr;
    snapshot_state = 0;
    return;
  }
  if ((background != nullptr && background == previous_background) || (chant != nullptr && chant == old_chant)) return;

  if (previous_background != nullptr) {
    if ((fade_flags & CROWD_FADE_PREVIOUS_BACKGROUND) != 0) {
      fade_flags &= static_cast<uint8_t>(~CROWD_FADE_PREVIOUS_BACKGROUND);
      previous_background->fade_to(1, 5.0f);
    }
    if (t > background_hold_time) {
      // The outgoing murmur takes on the fade length of the incoming one, so the two cross over
      // together. With no hold set this replaces the 5 seconds given just above in the same tick.
      previous_background->fade_seconds = background != nullptr ? background->fade_seconds : 2.0f;
      previous_background->target = 1;
      previous_background->plan_fade();
      background_hold_time = 0.0f;
    }
  }
  if (old_chant != nullptr) {
    if ((fade_flags & CROWD_FADE_OLD_CHANT) != 0) {
      fade_flags &= static_cast<uint8_t>(~CROWD_FADE_OLD_CHANT);
      // A chant displaced by a new one keeps going for 6 seconds before it fades; one that was
      // merely retired fades at once.
      if ((fade_flags & CROWD_HOLD_OLD_CHANT) != 0) {
        fade_flags &= static_cast<uint8_t>(~CROWD_HOLD_OLD_CHANT);
        old_chant_hold_time = t + 6.0f;
      } else {
        old_chant->fade_to(1, 5.0f);
      }
    }
    // A held chant can be resting at its own target when the hold ends. Setting the target to 1
    // before the channels are stepped keeps the release test further down from dropping it while
    // it is still loud.
    if (t > old_chant_hold_time && old_chant->volume == old_chant->target) {
      old_chant->fade_seconds = chant != nullptr ? chant->fade_seconds : 2.0f;
      old_chant->target = 1;
      old_chant->plan_fade();
      old_chant_hold_time = 0.0f;
    }
  }
  for (CROWD_CHANNEL& channel : channels) channel.step_time(t);
  // Tested after the stepping, so a murmur that reaches its target in this tick gives up its role
  // at once.
  if (previous_background != nullptr && background_hold_time < t &&
      previous_background->volume == previous_background->target) {
    previous_background = nullptr;
  }
  if (old_chant != nullptr && old_chant_hold_time < t && old_chant->volume == old_chant->target) old_chant = nullptr;
  // Comes last, so a chant released just above has already made room. The retired chant's fade
  // begins on the next update.
  if (chant_active != 0 && t > chant_end_time) retire_chant();
}

void CROWD::step_fades() {
  if (!loaded || enabled == 0) return;
  // switch_background() sets this count back to 0, so it measures frames since the last murmur
  // request and not since the match began.
  ++frame_counter;
  for (CROWD_CHANNEL& channel : channels) channel.step_frame(frame_counter);
}

// Plays straight from the record without a channel, so fades do not touch it and take_snapshot()
// does not stop it.
void CROWD::play_one_shot(CROWD_SAMPLE& sample, int32_t volume) {
  sample.volume = clamp_sfx_volume(volume);
  play_sample(sample.handle, -1, 0, sample.volume, 0, 0);
}

// The applause loop starts at volume 1 and swells under the one-shot within a second.
void CROWD::play_big_cheer() {
  if (!loaded || enabled == 0) return;
  play_one_shot(*(large_crowd != 0 ? big_cheer_large : big_cheer_small), levels[5]);
  applause_channel().start(1, true);
  applause_channel().fade_to(levels[3], 1.0f);
}

void CROWD::play_cheer() {
  if (!loaded || enabled == 0) return;
  // With levels[5] at 114 this is 100.32, rounded to 100.
  play_one_shot(*(large_crowd != 0 ? cheer_large : cheer_small), rounded(0.88 * levels[5]));
}

void CROWD::play_end_of_period_cheer() {
  if (!loaded || enabled == 0) return;
  // A knockout match gets the full level, other modes 0.88 of it.
  const int32_t volume =
      game_mode() == GAME_MODE_WORLD_CUP_KNOCKOUTS ? levels[5] : rounded(0.88 * levels[5]);
  play_one_shot(*(large_crowd != 0 ? cheer_large : cheer_small), volume);
  cheer_channel().fade_to(1, 6.0f);
  applause_channel().start(1, true);
  applause_channel().fade_to(rounded(0.88 * levels[3]), 1.0f);
}

void CROWD::play_groan() {
  if (!loaded || enabled == 0) return;
  play_one_shot(one_shot_samples[GROAN_RECORD], levels[5]);
}

void CROWD::play_boo() {
  if (!loaded || enabled == 0) return;
  // An odd draw plays the boo, an even one the low groan. The boo loop rises under either, and
  // update() fades it over 15 seconds when the phase changes.
  play_one_shot(one_shot_samples[random_int() % 2 == 1 ? BOO_RECORD : LOW_GROAN_RECORD], levels[5]);
  boo_channel().start(1, true);
  boo_channel().fade_to(levels[3], 1.0f);
}

// Copies the channels and silences them. In state 2, when a restore still waits for update(), the
// old copy is discarded and a new one is taken from the live channels.
void CROWD::take_snapshot() {
  if (enabled == 0) return;
  // A second opening before play resumed keeps the first snapshot: the channels are already silent.
  if (snapshot != nullptr && snapshot_state == 1) return;
  if (snapshot != nullptr) mem_free(snapshot);
  snapshot = static_cast<CROWD_CHANNEL*>(mem_alloc(sizeof(CROWD_CHANNEL) * CROWD_CHANNEL_COUNT, "Crowd Snapshot"));
  // mem_alloc() returns raw memory, so each copy is constructed in place. The block is later freed
  // without destructor calls, so a channel must not come to own anything.
  for (int32_t i = 0; i < CROWD_CHANNEL_COUNT; ++i) new (&snapshot[i]) CROWD_CHANNEL(channels[i]);
  for (CROWD_CHANNEL& channel : channels) {
    if (channel.handle() >= 0) stop_sample(channel.handle());
  }
  snapshot_state = 1;
}

// Restarts the sound at the saved volumes but leaves the fade state to the next update(), which
// copies the snapshot back. Channels without a sample are skipped.
void CROWD::restore_snapshot() {
  if (enabled == 0 || snapshot == nullptr) return;
  for (int32_t i = 0; i < CROWD_CHANNEL_COUNT; ++i) {
    CROWD_CHANNEL& channel = channels[i];
    if (channel.handle() < 0) continue;
    channel.voice = play_sample(channel.handle(), -1, 0, clamp_sfx_volume(snapshot[i].volume), 0, 1);
    // The copy put back by the next update must name the voice that now plays.
    snapshot[i].voice = channel.voice;
  }
  snapshot_state = 2;
}

void CROWD::apply_volume_setting() {
  if (enabled == 0) return;
  derive_levels();
}

void CROWD::stop_all() {
  for_each_record([](CROWD_SAMPLE& s) {
    if (s.handle >= 0 && is_sample_playing(s.handle) != 0) stop_sample(s.handle);
  });
}

// Goes by loaded alone, so samples are still released if a later start_match() switched the crowd
// off. Playback is stopped before the handles are released, and a second call does nothing.
void CROWD::unload() {
  if (!loaded) return;
  stop_all();
  if (snapshot != nullptr) mem_free(snapshot);
  snapshot = nullptr;
  snapshot_state = 0;
  for_each_record([](CROWD_SAMPLE& s) { s.release(); });
  loaded = false;
}

// The lambdas capture nothing and act on the one global crowd. Seam entries not named here keep
// what they held.
void crowd_fill_audio_seam(MATCH_AUDIO_SEAM& seam) {
  seam.crowd_start_match = [] { crowd.start_match(); };
  seam.crowd_unload = [] { crowd.unload(); };
  seam.crowd_update = [](float total_time) { crowd.update(total_time); };
  seam.crowd_step_fades = [] { crowd.step_fades(); };
  seam.crowd_play_big_cheer = [] { crowd.play_big_cheer(); };
  seam.crowd_play_cheer = [] { crowd.play_cheer(); };
  seam.crowd_play_groan = [] { crowd.play_groan(); };
  seam.crowd_take_snapshot = [] { crowd.take_snapshot(); };
  seam.crowd_restore_snapshot = [] { crowd.restore_snapshot(); };
  seam.crowd_apply_volume_setting = [] { crowd.apply_volume_setting(); };
  seam.crowd_play_boo = [] { crowd.play_boo(); };
  seam.crowd_play_end_of_period_cheer = [] { crowd.play_end_of_period_cheer(); };
  seam.crowd_hush_for_kick = [] { crowd.hush_for_kick(); };
  seam.crowd_settle_to_murmur = [] { crowd.settle_to_murmur(); };
}
