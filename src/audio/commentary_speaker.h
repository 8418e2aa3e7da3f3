// The commentary speaker and its phrase bank. At match start it loads both teams' name samples
// and the resident variants of the phrase groups, and builds the one sound buffer in which a
// phrase and a name are joined. During the match it says one phrase at a time, timed by the sizes
// of its samples: a loaded variant alone, a variant streamed from its wave file, a variant joined
// to a player's or a team's name, or a name on its own. While speech runs it holds one request
// back, and it keeps the director's one-deep queue. Main thread only; the stream's refill runs on
// the sound library's timer.
#pragma once
#include <cstdint>

#include "audio/commentary_request.h"

struct PLAYER;

// Where the phrase and name files are.
extern const char* const PLAY_BY_PLAY_FOLDER;  // the resident variants
extern const char* const COLOUR_FOLDER;        // everything said on demand, the name substitutes
extern const char* const ENG_CD_FOLDER;        // the teams' name files; a phrase found here wins

// What the speaker reads of the settings; the front end installs it. Until then commentary is
// on at full volume.
struct COMMENTARY_SETTINGS_SEAM {
  int32_t (*commentary_on)();
  int32_t (*commentary_volume)();  // 0..127
};
void install_commentary_settings_seam(const COMMENTARY_SETTINGS_SEAM* seam);
const COMMENTARY_SETTINGS_SEAM& commentary_settings();

constexpr int32_t SPEECH_NO_SAMPLE = -3;
constexpr int32_t SPEECH_STREAM = -2;
constexpr int32_t TEAM_CODE_COUNT = 20;
// The team id's code names its name file ("TEAM01" for team id 0); null for an id without one.
const char* commentary_team_code(int32_t team_id);

// Name rows: 56 a team (base 0 for team index 0, 56 for team index 1). Rows 3i, 3i+1, 3i+2 are
// the player of on-field slot i said alone, after a phrase about him, and as the other player;
// rows 45-55 the team's own samples.
constexpr int32_t NAME_ROWS_PER_TEAM = 56;
constexpr int32_t NAME_ROW_COUNT = 2 * NAME_ROWS_PER_TEAM;
constexpr int32_t TEAM_SAMPLE_ROW = 45;
constexpr int32_t TEAM_SAMPLE_ROWS = 11;
constexpr int32_t SQUAD_NAME_RECORDS = 135;  // three a squad member, members 0-44
// A player's own name after a phrase needs this much data; a shorter one takes a substitute.
constexpr int32_t MIN_NAME_BYTES = 100;

struct NAME_SLOT {
  int32_t sample = SPEECH_NO_SAMPLE;
  int32_t data_bytes = 0;
};

struct HELD_REQUEST {
  int32_t group = 0;
  int32_t variant = -1;
  PLAYER* player = nullptr;
  PLAYER* other_player = nullptr;
  int32_t priority = -1;  // -1: nothing is held
};

// The speaker's state: one speaker in the program.
struct COMMENTARY_SPEAKER {
  uint8_t bank_loaded = 0;
  uint8_t commentary_enabled = 0;
  uint8_t commentary_volume = 1;  // 1..126, since the sound library plays 0 at full volume
  STAMPED_REQUEST current_phrase;
  float speech_duration = 0.0f;
  float speech_gap = 0.0f;
  HELD_REQUEST pending;
  HELD_REQUEST queued;  // group 0: nothing queued
  int32_t last_group_said = 0;
  PLAYER* last_named_player = nullptr;
  int32_t last_on_demand_group = 0;
  int32_t last_sample = SPEECH_NO_SAMPLE;  // the slot last started, SPEECH_STREAM or none
  int32_t substitute_sample = SPEECH_NO_SAMPLE;
  uint8_t substitute_toggle = 0;
  int32_t concat_slot = SPEECH_NO_SAMPLE;  // the join buffer's sample slot
  int32_t concat_size = 0;                 // its bytes of 16-bit samples
  int32_t max_phrase_size = 0;
  int32_t max_name_size = 0;
  NAME_SLOT name_slots[NAME_ROW_COUNT];
};
extern COMMENTARY_SPEAKER speaker;

// Match start: resets the speaker, reads the volume and the switch, loads both teams' name
// samples and the resident variants, and builds the join buffer. False, loading nothing, while the
// sound system is off, commentary is off or the bank is already loaded.
bool load_commentary();
// Match end: stops the stream and frees every sample the speaker holds.
void unload_commentary();

// Loads the group's resident variants: drawn at random without repeats, or the first ones.
void load_phrase_group(int32_t group, bool random);
// Loads variant name_index of the group into slot slot_index: an eng_cd ".FKA" first, else the
// folder's (play_by_play while the bank loads, colour afterwards), else a ".WAV" there is marked
// for streaming. A missing or refused file leaves the slot as it was.
void load_phrase_variant(int32_t group, int32_t name_index, int32_t slot_index);
// Frees the group's loaded samples; every slot back to not loaded. Never group 0.
void unload_phrase_group(int32_t group);
int32_t group_resident_count(int32_t group);
// Advances the group's rotation: over its resident slots, or over all variants of an on-demand
// group. -1 for a group whose only name is empty.
int32_t next_phrase_variant(int32_t group);

// Says a phrase now, or holds it while speech runs (true), or refuses (false). Group -2 says the
// player's own name, -1 the other player's, -3 the held request, -4 drops it.
bool say_phrase(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority);
// Loads one variant of an on-demand group (freeing the last one) and says it. Refused while the
// current phrase still holds a group.
bool say_phrase_on_demand(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority);
// Loads a position word (kind 1 or 2, every other call) or a shirt-number phrase in place of a
// player's name; its slot, or SPEECH_NO_SAMPLE.
int32_t choose_name_substitute(PLAYER* player, int32_t kind);

// Reads the team's name file into its 56 rows; false for a team without a file of its own. A
// missing file is fatal; a record that runs past the end or is not compressed is fatal naming it.
bool load_team_name_samples(int32_t team_index, int32_t base);
// Two on-field slots of a team changed places: their three rows change places too.
void swap_name_samples(int32_t team_index, int32_t slot_a, int32_t slot_b);
// A replacement came on at an on-field slot: his squad member's three records replace the rows
// of that slot that hold a sample.
void reload_player_name_samples(int32_t team_index, int32_t slot, int32_t squad_index);

// The largest phrase that may be joined plus the largest name; 0 when nothing can be joined.
int32_t size_concat_buffer();
// Decodes the phrase and then the name into the join buffer and plays it; false (nothing played)
// without a join buffer or when either slot does not hold a compressed sample.
bool play_concatenated_sample(int32_t phrase_sample, int32_t name_sample);
// Builds the join buffer anew for the current maxima.
void grow_concat_buffer();

// The director's one-deep queue: a lower priority than the queued one is refused.
bool queue_phrase_request(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority);
// Tries the queued request; true when the queue is empty afterwards.
bool flush_phrase_request();
bool has_queued_phrase();
void clear_queued_phrase();

// True for no group, or a one-variant group whose slot is not loaded.
bool is_phrase_group_silent(int32_t group);
void apply_commentary_volume();
void stop_speaking();
void forget_last_sample();
void clear_current_phrase();
STAMPED_REQUEST* current_phrase();
// The current phrase's duration plus its gap.
float speech_length();
bool is_speaking();
int32_t pending_priority();
void commentary_enable();
void commentary_disable();
bool is_commentary_enabled();

// What the speaker does, for a watcher that logs it (the match runner); nothing watches in the
// game.
enum class SPEECH_EVENT_KIND { load, say, join, stream, hold, drop, queue, flush, refuse };
struct SPEECH_EVENT {
  SPEECH_EVENT_KIND kind = SPEECH_EVENT_KIND::say;
  float clock = 0.0f;
  int32_t group = 0;
  int32_t variant = -1;
  const char* name = "";  // the variant's name; "" for a name alone
  int32_t name_kind = 0;
  int32_t row = -1;       // the name row said or joined; -1 for none
  float duration = 0.0f;
  float gap = 0.0f;
  int32_t priority = -1;
  const char* reason = "";  // why a request was dropped or refused
  // load: what match start loaded.
  int32_t phrase_slots = 0;
  int32_t name_rows = 0;
  int32_t join_bytes = 0;
};
using SPEECH_WATCHER = void (*)(const SPEECH_EVENT& event);
void install_speech_watcher(SPEECH_WATCHER watcher);
