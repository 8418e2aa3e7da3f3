/*
 * Speaks the commentary: it keeps a bank of phrase and name samples, decides whether a request may
 * sound now, and joins phrase and name in one buffer when the phrase carries a name.
 * load_commentary() has to fill the bank before anything is said, and unload_commentary() gives it
 * back. Requests enter through say_phrase(), or say_phrase_on_demand() for groups with no resident
 * slots, and share the state in speaker. Whether it is busy is worked out from the current
 * phrase's stamp and length; meanwhile one request can be held, and a separate one-place queue
 * waits for flush_phrase_request().
 */
#include "audio/commentary_speaker.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/commentary_director.h"
#include "audio/commentary_rule_support.h"
#include "audio/name_file.h"
#include "audio/phrase_groups.h"
#include "audio/sfx_bank.h"
#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "core/random.h"
#include "core/sound_library.h"
#include "core/stream_player.h"
#include "match_model/player.h"
#include "match_model/squad.h"
#include "match_model/team.h"

const char* const PLAY_BY_PLAY_FOLDER = "english_commentary\\play_by_play\\";
const char* const COLOUR_FOLDER = "english_commentary\\colour\\";
const char* const ENG_CD_FOLDER = "english_commentary\\eng_cd\\";

COMMENTARY_SPEAKER speaker;

namespace {

constexpr int32_t ERR_WAV_LOAD = 215;
constexpr int32_t SPEECH_USER_VALUE = 1;
constexpr uint16_t SPEECH_RATE = 22050;
// Seconds of quiet counted after a phrase before the speaker is free again. Holding a request cuts
// the running gap to HELD_GAP, so after a 2.0 s sample the next phrase may start at 2.05 s instead
// of 2.1 s.
constexpr float PHRASE_GAP = 0.1f;
constexpr float HELD_GAP = 0.05f;
constexpr float STREAM_GAP = 0.2f;
constexpr uint8_t VOLUME_MIN = 1;
constexpr uint8_t VOLUME_MAX = 126;
// Both tables are indexed by name kind, and entry 0 is never read because choose_name_substitute()
// accepts only kinds 1 and 2. The groups at 1 and 2 are listed again in size_concat_buffer();
// change them together or a substitute may outgrow the join buffer.
constexpr int32_t POSITION_WORD_GROUP[3] = {0, 1, 3};  // by substitute kind
constexpr int32_t SHIRT_NUMBER_GROUP[3] = {0, 4, 6};
constexpr int32_t SHIRT_NUMBER_COUNT = 22;

// The position is the team id and the text is the stem of that team's name file, so id 0 reads
// TEAM01.DAT. Reordering the entries gives teams each other's names.
const char* const TEAM_CODES[TEAM_CODE_COUNT] = {"TEAM01", "TEAM02", "TEAM03", "TEAM04", "TEAM05",
                                                 "TEAM06", "TEAM07", "TEAM08", "TEAM09", "TEAM10",
                                                 "TEAM11", "TEAM12", "TEAM13", "TEAM14", "TEAM15",
                                                 "TEAM16", "TEAM17", "TEAM18", "TEAM19", "TEAM20"};

int32_t setting_on() { return 1; }
int32_t setting_volume() { return 127; }
// In force until a seam is installed, and again when a null one is: commentary on, volume 127,
// which clamp_volume() brings down to 126.
const COMMENTARY_SETTINGS_SEAM default_settings = {setting_on, setting_volume};
const COMMENTARY_SETTINGS_SEAM* installed_settings = &default_settings;
SPEECH_WATCHER watcher = nullptr;

// Keeps the volume within 1..126, so a setting of 0 becomes 1 and 127 becomes 126. Turning
// commentary off is the job of commentary_enabled, not of a zero volume.
uint8_t clamp_volume(int32_t volume) {
  return static_cast<uint8_t>(std::clamp<int32_t>(volume, VOLUME_MIN, VOLUME_MAX));
}

float now() { return commentary_clock(); }

// Takes the event by value so that it can stamp the clock on its own copy. Without a watcher
// nothing is stamped or sent.
void tell(SPEECH_EVENT event) {
  if (watcher == nullptr) return;
  event.clock = now();
  watcher(event);
}

// Reports a refusal and returns false, so a say call can refuse and leave in a single return
// statement. It leaves the speaker's state alone.
bool refuse(int32_t group, int32_t variant, int32_t priority, const char* reason) {
  SPEECH_EVENT event;
  event.kind = SPEECH_EVENT_KIND::refuse;
  event.group = group;
  event.variant = variant;
  event.priority = priority;
  event.reason = reason;
  tell(event);
  return false;
}

bool may_speak() { return sound_available() != 0 && speaker.bank_loaded != 0 && speaker.commentary_enabled != 0; }

// Why the say calls refuse before they look at the request; null when they may go on.
const char* speaking_refusal() {
  if (sound_available() == 0) return "sound off";
  if (speaker.bank_loaded == 0) return "bank not loaded";
  if (speaker.commentary_enabled == 0) return "commentary off";
  return nullptr;
}

std::string file_path(const char* folder, const char* name, const char* extension) {
  return std::string(folder) + name + extension;
}

bool exists(const std::string& path) { return file_exists(path_resolve(path.c_str())) != 0; }

// Loads a one-record sample file into a new slot; SPEECH_NO_SAMPLE, with a line naming the file,
// when it is refused. data_bytes takes the record's data size.
int32_t load_sample_file(const std::string& path, int32_t* data_bytes) {
  // first_word receives the data size that sample_seconds() later needs for the length. The new
  // slot belongs to the caller, who has to free it.
  int32_t first_word = 0;
  const int32_t slot = install_sample_file(path_resolve(path.c_str()), -1, SPEECH_USER_VALUE, &first_word);
  if (slot < 0) {
    report_refused_sample(path.c_str());
    return SPEECH_NO_SAMPLE;
  }
  if (data_bytes != nullptr) *data_bytes = first_word;
  return slot;
}

// Seconds a loaded sample lasts: four bits a sample when compressed, two bytes when not.
float sample_seconds(int32_t slot, int32_t data_bytes) {
  // A compressed byte holds two samples and an uncompressed sample takes two bytes. At 22050
  // samples a second, 11025 compressed bytes or 44100 uncompressed bytes both last one second.
  const bool compressed = slot >= 0 && sample_slot(slot).compressed != nullptr;
  const int32_t samples = compressed ? 2 * data_bytes : data_bytes / 2;
  return static_cast<float>(samples) / static_cast<float>(SPEECH_RATE);
}

// First name row of the player's team. A null player, or a team index other than 1, falls to the
// first team's rows.
int32_t team_base(const PLAYER* player) {
  return player != nullptr && player->team_index == 1 ? NAME_ROWS_PER_TEAM : 0;
}

bool on_field(const PLAYER* player) { return player != nullptr && player->slot >= 0 && player->slot < TEAM_SIZE; }

// Resetting the row after freeing is what lets it be freed again or reloaded later without
// releasing the same sample twice.
void free_row(NAME_SLOT& row) {
  if (row.sample >= 0) free_sample(row.sample);
  row = NAME_SLOT();
}

// A substitute is loaded for one phrase only and belongs to speaker.substitute_sample. It is
// released when the next phrase gets past the busy test, or at unload.
void free_substitute() {
  if (speaker.substitute_sample >= 0) free_sample(speaker.substitute_sample);
  speaker.substitute_sample = SPEECH_NO_SAMPLE;
}

void free_join_buffer() {
  if (speaker.concat_slot >= 0) free_sample(speaker.concat_slot);
  speaker.concat_slot = SPEECH_NO_SAMPLE;
  speaker.concat_size = 0;
}

// Ends the program with the sound call's result and the name of the step that failed, so code
// after a failed check never runs on a bad buffer.
[[noreturn]] void fail_join(int32_t result, const char* step) {
  fatal_error_sub(ERR_WAV_LOAD, static_cast<uint32_t>(result), step, 0);
}

// The join buffer: one installed 16-bit sample of concat_size bytes, locked once to see that it
// takes its data. No size, no buffer.
void build_join_buffer(int32_t bytes) {
  // Does not free an earlier buffer, so free_join_buffer() has to come first when one exists.
  // bytes counts decoded 16-bit data, not compressed data.
  speaker.concat_size = bytes;
  if (bytes <= 0) {
    speaker.concat_size = 0;
    return;
  }
  const int32_t total = bytes + ADPCM_HEADER_BYTES;
  auto* block = static_cast<uint8_t*>(mem_alloc(total, "Concat Phrase"));
  // Zero samples are silence, so the new buffer holds no noise before the first join is written.
  std::memset(block, 0, static_cast<size_t>(total));
  ADPCM_SAMPLE_HEADER header;
  header.data_bytes = static_cast<uint32_t>(bytes);
  header.sample_rate = SPEECH_RATE;
  header.flags = ADPCM_FLAG_16BIT;
  adpcm_header_write(header, block);
  speaker.concat_slot = install_sample(block, total, -1, SPEECH_USER_VALUE);
  mem_free(block);
  // With the size back at 0, play_concatenated_sample() returns false, and phrases that need a
  // name are refused while plain ones still play.
  if (speaker.concat_slot < 0) {
    speaker.concat_slot = SPEECH_NO_SAMPLE;
    speaker.concat_size = 0;
    return;
  }
  platform::SOUND_BUFFER* buffer = sample_slot(speaker.concat_slot).voices[0];
  void* region1 = nullptr;
  void* region2 = nullptr;
  uint32_t bytes1 = 0;
  uint32_t bytes2 = 0;
  int32_t result = buffer->lock(0, static_cast<uint32_t>(bytes), &region1, &bytes1, &region2, &bytes2);
  if (result != platform::DS_OK) fail_join(result, "load_commentary 1");
  result = buffer->unlock(region1, bytes1, region2, bytes2);
  if (result != platform::DS_OK) fail_join(result, "load_commentary 2");
}

// Walks a name file's records; a record past the end or not compressed stops the program naming
// the file, since every later record would be read from the wrong place.
template <typename VISIT>
void walk_name_file(const char* path, const uint8_t* block, int32_t size, VISIT visit) {
  // visit gets the record's index and contents and returns false to stop early. The block stays
  // the caller's to free, except on the failing path, where it is freed here because the program
  // stops.
  int32_t offset = 0;
  NAME_FILE_RECORD record;
  for (int32_t k = 0;; ++k) {
    const NAME_RECORD_READ read = read_name_record(block, size, offset, record, nullptr);
    if (read == NAME_RECORD_READ::end) return;
    if (read == NAME_RECORD_READ::bad) {
      mem_free(const_cast<uint8_t*>(block));
      const std::string text = std::string("Couldn't load file: ") + path;
      fatal_error_text(text.c_str(), 0, 0, __FILE__, __LINE__);
    }
    if (!visit(k, record)) return;
  }
}

// Gives an empty path for a team index outside 0..1 or a team id without a code. Callers test for
// empty before they load anything or use the index to find rows.
std::string name_file_path(int32_t team_index) {
  if (team_index < 0 || team_index > 1) return std::string();
  const char* code = commentary_team_code(teams[team_index].get_team_id());
  return code != nullptr ? file_path(ENG_CD_FOLDER, code, ".DAT") : std::string();
}

// The on-field slot of a team whose player is squad member j; -1 when none of the fifteen is.
int32_t slot_of_squad_member(int32_t team_index, int32_t j) {
  const TEAM& team = teams[team_index];
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    const SQUAD_PLAYER* record = team.players[i].squad_player;
    if (record != nullptr && record->squad_index == j) return i;
  }
  return -1;
}

// The record's bytes start at its header, so the installed length is the header plus the data
// size. A failed install is turned into SPEECH_NO_SAMPLE, which the say calls test for.
int32_t install_record(const NAME_FILE_RECORD& record) {
  const int32_t slot = install_sample(record.bytes, ADPCM_HEADER_BYTES + record.data_bytes, -1, SPEECH_USER_VALUE);
  return slot >= 0 ? slot : SPEECH_NO_SAMPLE;
}

// The data bytes a phrase file would give, 0 when there is none.
int32_t phrase_file_bytes(const std::string& path) {
  if (!exists(path)) return 0;
  return std::max(0, file_size(path_resolve(path.c_str())) - ADPCM_HEADER_BYTES);
}

// True for a streamed slot as well, though it owns no sample. Code that frees or plays a sample
// has to test for sample >= 0 instead.
bool slot_loaded(const PHRASE_SLOT& s) { return s.sample != PHRASE_SLOT_NOT_LOADED; }

// Reads the length and gap from speaker, so it has to be called after both are set for the new
// phrase. A null name, as for a bare player name, is reported as an empty one.
void say_done(SPEECH_EVENT_KIND kind, int32_t group, int32_t variant, const PHRASE_NAME* name, int32_t row,
              int32_t priority) {
  SPEECH_EVENT event;
  event.kind = kind;
  event.group = group;
  event.variant = variant;
  event.name = name != nullptr ? name->name : "";
  event.name_kind = name != nullptr ? name->kind : 0;
  event.row = row;
  event.duration = speaker.speech_duration;
  event.gap = speaker.speech_gap;
  event.priority = priority;
  tell(event);
}

void set_current_phrase(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority) {
  COMMENTARY_REQUEST request;
  request.set(group, variant, player, other_player, priority);
  speaker.current_phrase.assign(&request);
  // is_speaking() measures from this moment, so the stamp is renewed with each phrase that starts.
  speaker.current_phrase.stamp = now();
}

// The name row a joined phrase of this kind uses; -1 when the kind joins no name row.
int32_t team_row_for_kind(int32_t kind, PLAYER* player, PLAYER* other_player) {
  // Kinds 3..6 take four successive team rows of the player's side, and 7 and 8 the next two of
  // the other player's side; kind 5, for example, is TEAM_SAMPLE_ROW + 2. Kinds 9 and 10 pick one
  // of two rows at random, and 13 uses the very last row whatever the team. For any other kind the
  // phrase is played without a name.
  switch (kind) {
    case 3:
    case 4:
    case 5:
    case 6:
      return team_base(player) + TEAM_SAMPLE_ROW + (kind - 3);
    case 7:
    case 8:
      return team_base(other_player) + TEAM_SAMPLE_ROW + 4 + (kind - 7);
    case 9:
      return team_base(player) + ((random_int() & 1) != 0 ? 51 : 53);
    case 10:
      return team_base(other_player) + ((random_int() & 1) != 0 ? 52 : 54);
    case 13:
      return NAME_ROW_COUNT - 1;
    default:
      return -1;
  }
}

// Says a player's own name (group -2) or the other player's (-1).
bool say_name(int32_t group, PLAYER* player, PLAYER* other_player, int32_t priority) {
  PLAYER* named = group == SAY_PLAYER_NAME ? player : other_player;
  if (!on_field(named)) return refuse(group, -1, priority, "no player");
  // A name is not given twice running. last_named_player changes only when another name is said or
  // the commentary is loaded, so phrases without a name in between do not lift this.
  if (named == speaker.last_named_player) return refuse(group, -1, priority, "named last");
  // Each player owns three rows. The first is his name said alone and the third serves him as the
  // other player, so slot 7 uses base + 21 or base + 23.
  const int32_t row = team_base(named) + 3 * named->slot + (group == SAY_PLAYER_NAME ? 0 : 2);
  const NAME_SLOT& name = speaker.name_slots[row];
  // A row without a sample would play whatever slot its number names.
  if (name.sample < 0) return refuse(group, -1, priority, "no name sample");
  speaker.last_named_player = named;
  play_sample(name.sample, -1, 0, speaker.commentary_volume, 0, 0);
  speaker.speech_gap = PHRASE_GAP;
  speaker.speech_duration = sample_seconds(name.sample, name.data_bytes);
  // Only the stamp is renewed here: the current phrase keeps the request of the phrase before,
  // while is_speaking() now counts the name's length.
  speaker.current_phrase.stamp = now();
  speaker.last_group_said = group;
  speaker.last_sample = name.sample;
  say_done(SPEECH_EVENT_KIND::say, group, -1, nullptr, row, priority);
  return true;
}

// The name sample of a player phrase: his own row when it is long enough and he was not named
// last, else a substitute. SPEECH_NO_SAMPLE when there is none; *row is -1 for a substitute.
int32_t player_name_sample(PLAYER* named, int32_t kind, int32_t* row) {
  *row = -1;
  if (!on_field(named)) return SPEECH_NO_SAMPLE;
  // kind is 1 or 2, so a joined name comes from the second or third of the player's rows: slot 4
  // with kind 1 is base + 13.
  const int32_t own = team_base(named) + 3 * named->slot + kind;
  const NAME_SLOT& name = speaker.name_slots[own];
  // A recording below MIN_NAME_BYTES is passed over like a missing one.
  if (named != speaker.last_named_player && name.sample >= 0 && name.data_bytes >= MIN_NAME_BYTES) {
    speaker.last_named_player = named;
    *row = own;
    return name.sample;
  }
  // Using a substitute leaves last_named_player alone, so a player just named keeps getting a
  // position word or shirt number until somebody else is named.
  speaker.substitute_sample = choose_name_substitute(named, kind);
  return speaker.substitute_sample;
}

}  // namespace

const char* commentary_team_code(int32_t team_id) {
  return team_id >= 0 && team_id < TEAM_CODE_COUNT ? TEAM_CODES[team_id] : nullptr;
}

// Only the pointer is kept, so the seam has to outlive its use. Null brings the default settings
// back.
void install_commentary_settings_seam(const COMMENTARY_SETTINGS_SEAM* seam) {
  installed_settings = seam != nullptr ? seam : &default_settings;
}

const COMMENTARY_SETTINGS_SEAM& commentary_settings() { return *installed_settings; }

void install_speech_watcher(SPEECH_WATCHER new_watcher) { watcher = new_watcher; }

// Resets what is left of the last match's speech even when it then returns false. False means no
// sound, commentary off, or a bank already loaded; true means the bank was filled by this call.
bool load_commentary() {
  speaker.current_phrase.clear();
  commentary_last_said.clear();
  speaker.pending = HELD_REQUEST();
  speaker.queued = HELD_REQUEST();
  speaker.speech_duration = 0.0f;
  speaker.speech_gap = PHRASE_GAP;
  speaker.last_sample = SPEECH_NO_SAMPLE;
  speaker.max_phrase_size = 0;
  speaker.last_named_player = nullptr;
  speaker.last_on_demand_group = 0;
  speaker.last_group_said = 0;
  // The position word and the shirt number take turns from the first substitute of each match.
  speaker.substitute_toggle = 0;
  commentary_last_zone_flags = 0;
  speaker.commentary_volume = clamp_volume(commentary_settings().commentary_volume());
  speaker.commentary_enabled = commentary_settings().commentary_on() != 0 ? 1 : 0;
  // A loaded bank keeps its rows, so a second load never loses the samples they hold.
  if (speaker.bank_loaded == 0) {
    speaker.substitute_sample = SPEECH_NO_SAMPLE;
    for (NAME_SLOT& row : speaker.name_slots) row = NAME_SLOT();
  }
  if (sound_available() == 0 || speaker.commentary_enabled == 0 || speaker.bank_loaded != 0) return false;

  load_team_name_samples(0, 0);
  load_team_name_samples(1, NAME_ROWS_PER_TEAM);
  // Group 13 is loaded in table order, so its slot k holds variant k. The other groups draw their
  // resident variants at random.
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) load_phrase_group(g, g != 13);
  // One compressed byte decodes to two 16-bit samples, or four bytes. A longest phrase of 3000
  // bytes and a longest name of 1000 therefore need a buffer of 16000.
  build_join_buffer(4 * size_concat_buffer());

  speaker.last_group_said = 0;
  speaker.last_sample = SPEECH_NO_SAMPLE;
  speaker.current_phrase.clear();
  speaker.last_named_player = nullptr;
  speaker.speech_duration = 0.0f;
  speaker.pending.priority = COMMENTARY_NO_PRIORITY;
  speaker.speech_gap = 0.0f;
  // Set only after the groups are loaded, because load_phrase_variant() reads the play-by-play
  // folder while this is 0 and the colour folder once it is 1.
  speaker.bank_loaded = 1;

  SPEECH_EVENT event;
  event.kind = SPEECH_EVENT_KIND::load;
  for (const PHRASE_GROUP* group : phrase_groups) {
    if (group == nullptr) continue;
    // Streamed slots are counted as well as loaded samples, whereas the name rows below count only
    // when they hold a sample.
    for (int32_t i = 0; i < group->variant_count; ++i) event.phrase_slots += slot_loaded(group->slots[i]) ? 1 : 0;
  }
  for (const NAME_SLOT& row : speaker.name_slots) event.name_rows += row.sample >= 0 ? 1 : 0;
  event.join_bytes = speaker.concat_size;
  tell(event);
  return true;
}

void unload_commentary() {
  // Does not look at commentary_enabled, so a bank loaded earlier can still be released after
  // commentary has been switched off.
  if (sound_available() == 0 || speaker.bank_loaded == 0) return;
  stop_stream();
  for (int32_t g = 0; g < PHRASE_GROUP_COUNT; ++g) unload_phrase_group(g);
  // With no on-demand group this is 0 and returns at once. If the loop already emptied the group,
  // its slots are reset and nothing is freed twice.
  unload_phrase_group(speaker.last_on_demand_group);
  for (NAME_SLOT& row : speaker.name_slots) free_row(row);
  // A substitute left from the last phrase would keep its slot past the match.
  free_substitute();
  free_join_buffer();
  speaker.last_sample = SPEECH_NO_SAMPLE;
  speaker.last_on_demand_group = 0;
  // Has to come last, since unload_phrase_group() does nothing once this is 0 and the samples
  // would stay allocated.
  speaker.bank_loaded = 0;
}

// name_index chooses the file and slot_index the place it goes, and the two differ when a group is
// filled at random. A slot whose file is missing or refused keeps what it held, so a filled slot
// has to be unloaded first or its old sample is lost.
void load_phrase_variant(int32_t group, int32_t name_index, int32_t slot_index) {
  PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr || g->variant_count < 1) return;
  const PHRASE_NAME* name = phrase_name(group, name_index);
  if (name == nullptr || slot_index < 0 || slot_index >= g->variant_count) return;
  PHRASE_SLOT& slot = g->slots[slot_index];
  const char* folder = speaker.bank_loaded != 0 ? COLOUR_FOLDER : PLAY_BY_PLAY_FOLDER;
  // A variant without a file name stays not loaded but keeps its kind, so say_phrase() refuses it.
  if (name->name[0] == '\0') {
    slot = PHRASE_SLOT();
    slot.kind = name->kind;
    return;
  }
  const std::string cd = file_path(ENG_CD_FOLDER, name->name, ".FKA");
  const std::string own = file_path(folder, name->name, ".FKA");
  // A file in the eng_cd folder wins over the one of the same name in the chosen folder. A .FKA
  // from either is loaded into memory, and a .WAV is considered only when neither exists.
  const bool from_cd = exists(cd);
  if (from_cd || exists(own)) {
    int32_t data_bytes = 0;
    const int32_t sample = load_sample_file(from_cd ? cd : own, &data_bytes);
    if (sample < 0) return;
    slot.sample = sample;
    slot.kind = name->kind;
    slot.data_bytes = data_bytes;
    slot.folder = from_cd ? ENG_CD_FOLDER : folder;
    slot.name_index = name_index;
    return;
  }
  if (exists(file_path(folder, name->name, ".WAV"))) {
    // Nothing is loaded for a streamed slot. The folder and name index are kept so that
    // say_phrase() can build the path again when it opens the file.
    slot.sample = PHRASE_SLOT_STREAMED;
    slot.kind = name->kind;
    slot.data_bytes = 0;
    slot.folder = folder;
    slot.name_index = name_index;
  }
}

void load_phrase_group(int32_t group, bool random) {
  PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr) return;
  const int32_t count = g->variant_count;
  // Capping at the variant count also keeps the random draw from running out of entries. A group
  // with no resident slots loads nothing here and is spoken on demand.
  const int32_t resident = std::min(g->resident_count, count);
  if (resident <= 0) return;
  if (!random) {
    for (int32_t k = 0; k < resident; ++k) load_phrase_variant(group, k, k);
    return;
  }
  auto* pool = static_cast<int32_t*>(mem_alloc(count * static_cast<int32_t>(sizeof(int32_t)), "random phrase table"));
  for (int32_t i = 0; i < count; ++i) pool[i] = i;
  int32_t left = count;
  for (int32_t k = 0; k < resident; ++k) {
    // Draws without putting back, so no variant fills two slots. With five variants, drawing j = 1
    // puts variant 1 in slot 0 and leaves 0 2 3 4; drawing j = 1 again puts variant 2 in slot 1.
    const int32_t j = random_int() % left;
    load_phrase_variant(group, pool[j], k);
    for (int32_t i = j; i + 1 < left; ++i) pool[i] = pool[i + 1];
    --left;
  }
  mem_free(pool);
}

void unload_phrase_group(int32_t group) {
  if (sound_available() == 0 || speaker.bank_loaded == 0 || group <= 0) return;
  PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr) return;
  for (int32_t i = 0; i < g->variant_count; ++i) {
    PHRASE_SLOT& slot = g->slots[i];
    if (slot.sample >= 0) free_sample(slot.sample);
    // The reset marks the slot not loaded, which both stops say_phrase() from playing a freed
    // sample and makes a second unload harmless.
    slot = PHRASE_SLOT();
  }
}

int32_t group_resident_count(int32_t group) {
  const PHRASE_GROUP* g = phrase_group(group);
  return g != nullptr ? g->resident_count : 0;
}

int32_t next_phrase_variant(int32_t group) {
  PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr || g->variant_count < 1) return -1;
  // A lone variant whose name is shorter than three characters counts as nothing to say, so no
  // turn is taken.
  if (g->variant_count == 1 && std::strlen(phrase_table[group].names[0].name) < 3) return -1;
  // Turns go round the resident slots only, or round all variants when none is resident. With
  // three resident slots, 2 is followed by 0, and so is 7 left behind by an on-demand phrase. The
  // turn is used up even if the phrase is then refused.
  const int32_t wrap = g->resident_count > 0 ? g->resident_count : g->variant_count;
  // A rotation may start past the resident slots, so the wrap tests "at or past".
  int32_t next = g->rotation + 1;
  if (next >= wrap) next = 0;
  g->rotation = next;
  return next;
}

// Groups above 0 are phrases; the values below are commands for a name, the held request or
// dropping it. True does not promise sound: while the speaker is busy it is also returned for a
// request that was held or dropped.
bool say_phrase(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority) {
  if (const char* reason = speaking_refusal()) return refuse(group, variant, priority, reason);
  if (group > PHRASE_LAST_GROUP || group < DROP_HELD_REQUEST) return refuse(group, variant, priority, "no such group");
  if (group > 0 && variant >= phrase_variant_count(group)) return refuse(group, variant, priority, "no such variant");

  if (group == DROP_HELD_REQUEST) {
    if (speaker.pending.priority != COMMENTARY_NO_PRIORITY) {
      SPEECH_EVENT event;
      event.kind = SPEECH_EVENT_KIND::drop;
      event.group = speaker.pending.group;
      event.variant = speaker.pending.variant;
      event.priority = speaker.pending.priority;
      event.reason = "held request dropped";
      tell(event);
    }
    // The priority alone marks the held place as empty; the group, variant and players keep their
    // old values.
    speaker.pending.priority = COMMENTARY_NO_PRIORITY;
    return false;
  }

  // Nothing is cut off here. A held request is tested against the new one only if there is one: a
  // lower priority loses, an equal or higher one replaces it, unless the new group is the one just
  // said.
  if (is_speaking()) {
    if (group == SAY_HELD_REQUEST) return false;
    if (group <= 0) return true;
    if (speaker.pending.priority != COMMENTARY_NO_PRIORITY &&
        (priority < speaker.pending.priority || group == speaker.last_group_said)) {
      SPEECH_EVENT event;
      event.kind = SPEECH_EVENT_KIND::drop;
      event.group = group;
      event.variant = variant;
      event.priority = priority;
      event.reason = priority < speaker.pending.priority ? "below the held priority" : "the group just said";
      tell(event);
      return true;
    }
    // The PLAYER pointers are kept until the request is spoken, replaced or dropped, so they have
    // to stay valid that long.
    speaker.pending = HELD_REQUEST{group, variant, player, other_player, priority};
    speaker.speech_gap = HELD_GAP;
    SPEECH_EVENT event;
    event.kind = SPEECH_EVENT_KIND::hold;
    event.group = group;
    event.variant = variant;
    event.priority = priority;
    event.gap = speaker.speech_gap;
    tell(event);
    return true;
  }

  // Done only after the busy test, when the phrase that used the substitute has run its time.
  free_substitute();
  if (group == SAY_PLAYER_NAME || group == SAY_OTHER_PLAYER_NAME) return say_name(group, player, other_player, priority);
  // The held request takes over every argument and then goes through the same checks as a new one.
  // Its place is emptied first, so a refusal below does not put it back.
  if (group == SAY_HELD_REQUEST) {
    group = speaker.pending.group;
    variant = speaker.pending.variant;
    player = speaker.pending.player;
    other_player = speaker.pending.other_player;
    priority = speaker.pending.priority;
    speaker.pending.priority = COMMENTARY_NO_PRIORITY;
  }
  if (group <= 0) return refuse(group, variant, priority, "no group");
  if (variant == COMMENTARY_NEXT_VARIANT) {
    variant = next_phrase_variant(group);
    if (variant < 0) return refuse(group, variant, priority, "no variant");
  }
  const PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr || variant < 0 || variant >= g->variant_count) return refuse(group, variant, priority, "no such variant");
  const PHRASE_SLOT& slot = g->slots[variant];
  if (slot.sample == PHRASE_SLOT_NOT_LOADED) return refuse(group, variant, priority, "not loaded");
  // With random loading, slot 0 may hold variant 4, so the name comes from name_index; the slot's
  // own number is used only when no index was recorded.
  const PHRASE_NAME* slot_name = phrase_name(group, slot.name_index >= 0 ? slot.name_index : variant);

  // Returns before the kind is looked at, so a streamed phrase is never joined to a name.
  if (slot.sample == PHRASE_SLOT_STREAMED) {
    // The file the slot was marked from, not the one of its own index: a resident slot may hold
    // any variant of its group.
    const std::string path = file_path(slot.folder != nullptr ? slot.folder : COLOUR_FOLDER, slot_name->name, ".WAV");
    const int32_t bytes = file_size(path_resolve(path.c_str()));
    if (open_stream(path.c_str()) != 0) return refuse(group, variant, priority, "stream cannot open");
    speaker.speech_gap = STREAM_GAP;
    // The length is estimated from the whole file at two bytes a sample: 44100 bytes count as 1.0
    // s.
    speaker.speech_duration = static_cast<float>(bytes / 2) / static_cast<float>(SPEECH_RATE);
    speaker.last_sample = SPEECH_STREAM;
    set_current_phrase(group, variant, player, other_player, priority);
    play_stream(speaker.commentary_volume, 0);
    speaker.last_group_said = group;
    say_done(SPEECH_EVENT_KIND::stream, group, variant, slot_name, -1, priority);
    return true;
  }

  const int32_t kind = slot.kind;
  int32_t row = -1;
  int32_t name_sample = SPEECH_NO_SAMPLE;
  // Kinds 0 and 13 need nobody. The rest need at least one of the two players, and kinds 1 and 2
  // then insist on the particular one they name.
  if (kind != 0 && kind != 13 && player == nullptr && other_player == nullptr) {
    return refuse(group, variant, priority, "no player");
  }
  if (kind == 1 || kind == 2) {
    PLAYER* named = kind == 1 ? player : other_player;
    if (named == nullptr) return refuse(group, variant, priority, "no player");
    name_sample = player_name_sample(named, kind, &row);
    if (name_sample < 0) return refuse(group, variant, priority, "no name or substitute");
  } else {
    row = team_row_for_kind(kind, player, other_player);
    if (row >= 0) {
      name_sample = speaker.name_slots[row].sample;
      if (name_sample < 0) return refuse(group, variant, priority, "no team sample");
    }
  }
  SPEECH_EVENT_KIND said = SPEECH_EVENT_KIND::say;
  if (name_sample >= 0) {
    // A successful join sets speech_duration and last_sample itself, to the joined length and the
    // join buffer. The plain branch has to set both here.
    if (!play_concatenated_sample(slot.sample, name_sample)) return refuse(group, variant, priority, "cannot join");
    said = SPEECH_EVENT_KIND::join;
  } else {
    play_sample(slot.sample, -1, 0, speaker.commentary_volume, 0, 0);
    speaker.speech_duration = sample_seconds(slot.sample, slot.data_bytes);
    speaker.last_sample = slot.sample;
  }
  // Recorded only once something is playing, so a refused phrase neither restarts the busy time
  // nor counts as the group just said.
  set_current_phrase(group, variant, player, other_player, priority);
  speaker.last_group_said = group;
  speaker.speech_gap = PHRASE_GAP;
  say_done(said, group, variant, slot_name, row, priority);
  return true;
}

bool say_phrase_on_demand(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority) {
  if (const char* reason = speaking_refusal()) return refuse(group, variant, priority, reason);
  // The caller has to clear the current phrase first; until then every on-demand request is
  // refused, even after the sound has run out.
  if (speaker.current_phrase.group() != COMMENTARY_NO_GROUP) return refuse(group, variant, priority, "a phrase is current");
  PHRASE_GROUP* g = phrase_group(group);
  if (g == nullptr || group == 0) return refuse(group, variant, priority, "no such group");
  if (variant == COMMENTARY_NEXT_VARIANT) {
    variant = next_phrase_variant(group);
    if (variant < 0) return refuse(group, variant, priority, "no variant");
  } else if (variant < 0 || variant >= g->variant_count) {
    return refuse(group, variant, priority, "no such variant");
  }
  bool any_loaded = false;
  for (int32_t i = 0; i < g->variant_count; ++i) any_loaded = any_loaded || slot_loaded(g->slots[i]);
  // Emptying the group first leaves it with just the variant about to be said, and keeps loaded
  // samples from being overwritten unfreed.
  if (any_loaded) unload_phrase_group(group);
  // Recorded so that the next turn follows on from a variant asked for by number too.
  g->rotation = variant;
  // The variant goes into the slot of its own number, because say_phrase() below looks it up by
  // that number.
  load_phrase_variant(group, variant, variant);
  if (!slot_loaded(g->slots[variant])) return refuse(group, variant, priority, "not loaded");
  // The previous on-demand group goes only after the new variant has loaded, so a request whose
  // file is missing leaves it in place.
  if (speaker.last_on_demand_group != 0 && speaker.last_on_demand_group != group) {
    unload_phrase_group(speaker.last_on_demand_group);
    speaker.last_on_demand_group = 0;
  }
  if (!say_phrase(group, variant, player, other_player, priority)) return false;
  speaker.last_on_demand_group = group;
  return true;
}

// Returns a newly loaded sample that the caller has to free, or SPEECH_NO_SAMPLE. The toggle
// starts at 0 and flips first, so the first call tries a position word, the second a shirt number,
// and so on, even when a call finds no file.
int32_t choose_name_substitute(PLAYER* player, int32_t kind) {
  if ((kind != 1 && kind != 2) || player == nullptr) return SPEECH_NO_SAMPLE;
  speaker.substitute_toggle ^= 1;
  const int32_t slot = player->slot;
  int32_t group = SHIRT_NUMBER_GROUP[kind];
  int32_t variant = slot;
  if (speaker.substitute_toggle != 0) {
    const int32_t r = random_int() % 3;
    static constexpr int32_t WORD[TEAM_SIZE] = {0, 2, 0, 2, 2, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    static constexpr int32_t WORD_UNLESS_FIRST[TEAM_SIZE] = {1, 3, 1, 4, 4, 5, 5, 6, 7, 8, 12, 10, 11, 12, 13};
    if (slot >= 0 && slot < TEAM_SIZE) {
      group = POSITION_WORD_GROUP[kind];
      // Some slots have two words. Slot 10 takes variant 9 when r is 0 and 12 when it is 1 or 2,
      // while slot 5 gets variant 5 either way.
      variant = r == 0 ? WORD[slot] : WORD_UNLESS_FIRST[slot];
    }
  }
  // The number phrases are indexed by slot directly. A slot beyond the fifteen has no position
  // word and stays with the number group, up to variant 21.
  if (variant < 0 || (group == SHIRT_NUMBER_GROUP[kind] && variant >= SHIRT_NUMBER_COUNT)) return SPEECH_NO_SAMPLE;
  const PHRASE_NAME* name = phrase_name(group, variant);
  if (name == nullptr || name->name[0] == '\0') return SPEECH_NO_SAMPLE;
  const std::string path = file_path(COLOUR_FOLDER, name->name, ".FKA");
  if (!exists(path)) return SPEECH_NO_SAMPLE;
  return load_sample_file(path, nullptr);
}

bool load_team_name_samples(int32_t team_index, int32_t base) {
  const std::string path = name_file_path(team_index);
  // A team without a code of its own has no name file.
  if (path.empty() || (base != 0 && base != NAME_ROWS_PER_TEAM)) return false;
  int32_t size = 0;
  auto* block = static_cast<uint8_t*>(file_load_sized(path_resolve(path.c_str()), &size));
  int32_t slot = -1;
  walk_name_file(path.c_str(), block, size, [&](int32_t k, const NAME_FILE_RECORD& record) {
    int32_t row = -1;
    if (k < SQUAD_NAME_RECORDS) {
      // Three records in a row belong to one squad member, so his slot is looked up at the first
      // and kept for the next two. Record 22 is member 7's second; if he stands in slot 4 it goes
      // to row base + 13. Members not on the field give -1, and their records are read past.
      if (k % 3 == 0) slot = slot_of_squad_member(team_index, k / 3);
      if (slot >= 0) row = base + 3 * slot + k % 3;
    } else if (k - SQUAD_NAME_RECORDS < TEAM_SAMPLE_ROWS) {
      // The team's own samples follow the squad's records and fill the rows from TEAM_SAMPLE_ROW
      // on. Anything after them is left unread.
      row = base + TEAM_SAMPLE_ROW + (k - SQUAD_NAME_RECORDS);
    } else {
      return false;
    }
    if (row >= 0) {
      // Frees what the row held before it is overwritten, since the row is the sample's only
      // owner.
      free_row(speaker.name_slots[row]);
      speaker.name_slots[row] = NAME_SLOT{install_record(record), record.data_bytes};
      speaker.max_name_size = std::max(speaker.max_name_size, record.data_bytes);
    }
    return true;
  });
  mem_free(block);
  return true;
}

void swap_name_samples(int32_t team_index, int32_t slot_a, int32_t slot_b) {
  // By team index: with both teams of one id, a base by id would move the home rows twice.
  if (team_index < 0 || team_index > 1 || slot_a < 0 || slot_a >= TEAM_SIZE || slot_b < 0 || slot_b >= TEAM_SIZE) return;
  const int32_t base = NAME_ROWS_PER_TEAM * team_index;
  // Swaps whole rows, size included, so each sample moves with its length and nothing is loaded or
  // freed.
  for (int32_t k = 0; k < 3; ++k) std::swap(speaker.name_slots[base + 3 * slot_a + k], speaker.name_slots[base + 3 * slot_b + k]);
}

void reload_player_name_samples(int32_t team_index, int32_t slot, int32_t squad_index) {
  if (sound_available() == 0 || slot < 0 || slot >= TEAM_SIZE) return;
  const std::string path = name_file_path(team_index);
  if (path.empty()) return;
  const int32_t base = NAME_ROWS_PER_TEAM * team_index;
  const int32_t old_max = speaker.max_name_size;
  int32_t size = 0;
  auto* block = static_cast<uint8_t*>(file_load_sized(path_resolve(path.c_str()), &size));
  walk_name_file(path.c_str(), block, size, [&](int32_t k, const NAME_FILE_RECORD& record) {
    if (k >= SQUAD_NAME_RECORDS) return false;
    // Reads past earlier members, because records can only be reached in order, and stops after
    // the wanted three. Squad index 17 is records 51 to 53.
    if (k / 3 < squad_index) return true;
    if (k / 3 > squad_index) return false;
    NAME_SLOT& row = speaker.name_slots[base + 3 * slot + k % 3];
    // Only a row that already holds a sample is replaced; an empty one stays empty.
    if (row.sample >= 0) {
      free_sample(row.sample);
      row = NAME_SLOT{install_record(record), record.data_bytes};
      speaker.max_name_size = std::max(speaker.max_name_size, record.data_bytes);
    }
    return true;
  });
  mem_free(block);
  // A longer name than the buffer was sized for would be cut short in a join, so the buffer is
  // rebuilt. A shorter one fits as it is.
  if (speaker.max_name_size > old_max) grow_concat_buffer();
}

// Returns the longest phrase plus the longest name in compressed bytes, which the caller
// multiplies by four. It measures whole files, so squad members off the field are covered before
// they come on.
int32_t size_concat_buffer() {
  speaker.max_name_size = 0;
  for (int32_t team_index = 0; team_index < 2; ++team_index) {
    const std::string path = name_file_path(team_index);
    if (path.empty() || !exists(path)) continue;
    int32_t size = 0;
    auto* block = static_cast<uint8_t*>(file_load_sized(path_resolve(path.c_str()), &size));
    walk_name_file(path.c_str(), block, size, [&](int32_t, const NAME_FILE_RECORD& record) {
      speaker.max_name_size = std::max(speaker.max_name_size, record.data_bytes);
      return true;
    });
    mem_free(block);
  }
  // The position words and shirt numbers are joined in a name's place.
  for (int32_t group : {1, 3, 4, 6}) {
    for (int32_t v = 0; v < phrase_variant_count(group); ++v) {
      const char* name = phrase_table[group].names[v].name;
      if (name[0] != '\0') speaker.max_name_size = std::max(speaker.max_name_size, phrase_file_bytes(file_path(COLOUR_FOLDER, name, ".FKA")));
    }
  }
  // Every file a name-bearing variant may load from, eng_cd ones included.
  speaker.max_phrase_size = 0;
  for (int32_t group = 0; group < PHRASE_GROUP_COUNT; ++group) {
    for (int32_t v = 0; v < phrase_variant_count(group); ++v) {
      const PHRASE_NAME& name = phrase_table[group].names[v];
      if (name.kind == 0 || name.name[0] == '\0') continue;
      for (const char* folder : {ENG_CD_FOLDER, PLAY_BY_PLAY_FOLDER, COLOUR_FOLDER}) {
        speaker.max_phrase_size = std::max(speaker.max_phrase_size, phrase_file_bytes(file_path(folder, name.name, ".FKA")));
      }
    }
  }
  // A join needs both parts. If either has no data the answer is 0 and no buffer is built.
  if (speaker.max_phrase_size == 0 || speaker.max_name_size == 0) return 0;
  return speaker.max_phrase_size + speaker.max_name_size;
}

bool play_concatenated_sample(int32_t phrase_sample, int32_t name_sample) {
  if (!may_speak() || speaker.concat_slot < 0 || speaker.concat_size <= 0) return false;
  const uint8_t* phrase = sample_slot(phrase_sample).compressed;
  const uint8_t* name = sample_slot(name_sample).compressed;
  // Both parts are decoded from their compressed data, so a sample without it cannot be joined.
  if (phrase == nullptr || name == nullptr) return false;
  platform::SOUND_BUFFER* buffer = sample_slot(speaker.concat_slot).voices[0];
  if (buffer == nullptr) return false;
  // The buffer is about to be rewritten, so an earlier join still playing from it is stopped
  // first.
  int32_t result = buffer->stop();
  if (result != platform::DS_OK) fail_join(result, "play_concatenated_sample 1");
  void* region1 = nullptr;
  void* region2 = nullptr;
  uint32_t bytes1 = 0;
  uint32_t bytes2 = 0;
  result = buffer->lock(0, static_cast<uint32_t>(speaker.concat_size), &region1, &bytes1, &region2, &bytes2);
  if (result != platform::DS_OK) fail_join(result, " play_concatenated_sample 2");
  // Whatever the sizes, the join stays inside the buffer.
  const int32_t capacity = static_cast<int32_t>(bytes1) / 4;
  // The phrase gets room first and the name takes what is left. With 24000 bytes locked the
  // capacity is 6000, so a phrase of 3000 and a name of 1000 both fit whole.
  const int32_t p = std::min(static_cast<int32_t>(adpcm_header_read(phrase).data_bytes), capacity);
  const int32_t q = std::min(static_cast<int32_t>(adpcm_header_read(name).data_bytes), capacity - p);
  auto* out = static_cast<uint8_t*>(region1);
  // Clears everything after the name; otherwise the end of a longer earlier join would be heard
  // behind a shorter one. With p + q = 4000, bytes 16000 onwards become silence.
  std::memset(out + 4 * (p + q), 0, bytes1 - static_cast<uint32_t>(4 * (p + q)));
  // decode_adpcm() is given samples, two to a compressed byte, while the offset into the output is
  // in bytes, four to a compressed byte. That puts the name directly behind the phrase's last
  // sample.
  decode_adpcm(phrase + ADPCM_HEADER_BYTES, reinterpret_cast<int16_t*>(out), 2 * p);
  decode_adpcm(name + ADPCM_HEADER_BYTES, reinterpret_cast<int16_t*>(out + 4 * p), 2 * q);
  result = buffer->unlock(region1, bytes1, region2, bytes2);
  if (result != platform::DS_OK) fail_join(result, "play_concatenated_sample 3");
  result = buffer->set_current_position(0);
  if (result != platform::DS_OK) fail_join(result, "play_concatenated_sample 4");
  result = buffer->set_volume(sound_volume_table(speaker.commentary_volume));
  if (result != platform::DS_OK) fail_join(result, "play_concatenated_sample 5");
  result = buffer->play(false);
  if (result != platform::DS_OK) fail_join(result, "play_concatenated_sample 6");
  // Counts only the phrase and name, not the silent tail, so the speaker is free sooner than the
  // buffer ends: 4000 compressed bytes give 8000 samples, about 0.36 s.
  speaker.speech_duration = static_cast<float>(2 * (p + q)) / static_cast<float>(SPEECH_RATE);
  speaker.last_sample = speaker.concat_slot;
  return true;
}

// Uses the sizes already stored rather than measuring the files again, so max_name_size has to be
// raised before the call. Without a loaded bank there is nothing to rebuild.
void grow_concat_buffer() {
  if (speaker.bank_loaded == 0) return;
  free_join_buffer();
  const int32_t joinable = speaker.max_phrase_size > 0 && speaker.max_name_size > 0
                               ? speaker.max_phrase_size + speaker.max_name_size
                               : 0;
  build_join_buffer(4 * joinable);
}

// Holds one request, apart from the one say_phrase() holds while busy. An equal or higher priority
// replaces the waiting request and a lower one is refused. Nothing sounds until
// flush_phrase_request().
bool queue_phrase_request(int32_t group, int32_t variant, PLAYER* player, PLAYER* other_player, int32_t priority) {
  SPEECH_EVENT event;
  event.kind = SPEECH_EVENT_KIND::queue;
  event.group = group;
  event.variant = variant;
  event.priority = priority;
  if (speaker.queued.group != 0 && priority < speaker.queued.priority) {
    event.reason = "below the queued priority";
    event.kind = SPEECH_EVENT_KIND::refuse;
    tell(event);
    return false;
  }
  speaker.queued = HELD_REQUEST{group, variant, player, other_player, priority};
  tell(event);
  return true;
}

bool flush_phrase_request() {
  if (speaker.queued.group == 0) return false;
  // Works on a copy because the queue is emptied before the event that reports the request is
  // filled in.
  const HELD_REQUEST q = speaker.queued;
  const bool said = group_resident_count(q.group) >= 1
                        ? say_phrase(q.group, q.variant, q.player, q.other_player, q.priority)
                        : say_phrase_on_demand(q.group, q.variant, q.player, q.other_player, q.priority);
  // A refused request stays queued for the next flush. One that say_phrase() merely held or
  // dropped because it was busy counts as said and leaves the queue.
  if (said) speaker.queued = HELD_REQUEST();
  SPEECH_EVENT event;
  event.kind = SPEECH_EVENT_KIND::flush;
  event.group = q.group;
  event.variant = q.variant;
  event.priority = q.priority;
  event.reason = said ? "said" : "kept";
  tell(event);
  return speaker.queued.group == 0;
}

bool has_queued_phrase() { return speaker.queued.group != 0; }

void clear_queued_phrase() { speaker.queued = HELD_REQUEST(); }

// Group 0, negative groups and unknown ones count as silent. Otherwise only a group with a single
// variant can be, when that variant is not loaded; a larger group is never reported silent, even
// with all its slots empty.
bool is_phrase_group_silent(int32_t group) {
  const PHRASE_GROUP* g = phrase_group(group);
  if (group <= 0 || g == nullptr) return true;
  return g->variant_count == 1 && !slot_loaded(g->slots[0]);
}

// The volume is passed along when a phrase starts, so a change is heard from the next phrase on.
void apply_commentary_volume() { speaker.commentary_volume = clamp_volume(commentary_settings().commentary_volume()); }

void stop_speaking() {
  // Slot 0 is a sample like any other.
  if (speaker.last_sample >= 0) {
    stop_sample(speaker.last_sample);
  } else if (speaker.last_sample == SPEECH_STREAM) {
    stop_stream();
  }
  // Length and gap go to zero so that is_speaking() stops counting the phrase that was cut. The
  // held and queued requests are left as they are.
  speaker.speech_duration = 0.0f;
  speaker.speech_gap = 0.0f;
}

// After this stop_speaking() has nothing to stop, though it still clears the length and gap.
void forget_last_sample() { speaker.last_sample = SPEECH_NO_SAMPLE; }

void clear_current_phrase() { speaker.current_phrase.clear(); }

STAMPED_REQUEST* current_phrase() { return &speaker.current_phrase; }

float speech_length() { return speaker.speech_gap + speaker.speech_duration; }

// The gap belongs to the busy time: a phrase of 1.5 s with a gap of 0.1 s keeps the speaker busy
// until 1.6 s after its stamp.
bool is_speaking() { return now() - speaker.current_phrase.time() < speaker.speech_duration + speaker.speech_gap; }

int32_t pending_priority() { return speaker.pending.priority; }

void commentary_enable() { speaker.commentary_enabled = 1; }

// Later say calls are refused, but a phrase already sounding goes on and the bank stays loaded.
// The next load_commentary() sets the switch from the settings again.
void commentary_disable() { speaker.commentary_enabled = 0; }

bool is_commentary_enabled() { return speaker.commentary_enabled != 0; }
