// Replay playback: the recorder's rings turned back into a moving scene. A play time moves through
// the kept frames at a speed in steps of 0.5 % of real time (200 = real time, negative backwards),
// by whole frames or smoothly: positions and headings interpolate, clip changes blend, formation
// placements jump whole frames. The people are written from the frames; the ball is rebuilt from
// the events in its display copy, so the live ball is never touched. A replay keeps ticks, not
// seconds: how much match time it holds follows the frame rate.
#pragma once
#include <cstdint>

// Once per frame while the match plays a replay back.
void update_replay_playback();
// The replay screen opens: the oldest kept frame shown, paused, stepping by whole frames.
void restart_replay();
// The automatic replay: from the newest frame it rewinds fast until the play that led to the
// ball's last trip beyond 50 m began, then plays forward at 40 %.
void start_instant_replay();
// The people back exactly as in the newest frame (where the match left them), the display ball
// back to the live ball's saved body, playback reset.
void finish_replay();
// The instant replay has played to its end (at once when nothing was recorded).
bool is_replay_finished();
// The display ball as it was at the start of the kept past.
void restore_replay_carrier();
// The current frame, exact or interpolated, written into all 33 people.
void apply_replay_frame();

// Playback speeds.
constexpr int32_t REPLAY_SPEED_REAL_TIME = 200;
constexpr int32_t REPLAY_SPEED_REWIND = -1000;
constexpr int32_t REPLAY_SPEED_SLOW = 80;
// Rain drops shown while a replay runs outside the instant replay's overlay.
constexpr int32_t REPLAY_RAIN_DROPS = 300;
