/*
 * Keeps the controller setup in game_settings.devices and device_assignments, moves it to and from
 * a fixed-size configuration file, and hands it to the input layer. Reading starts from defaults
 * built for the devices present, then lays over them each stored record that passes its checks, so
 * one bad record costs only its own slot. Saving gathers the live settings into an image and
 * encodes it byte by byte. Applying is a separate step that reads only the live settings, so it
 * must follow a load or a commit.
 */
#include "front_end/controller_config.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/file_io.h"
#include "core/labelled_allocator.h"

// The configuration file stores a row's index in this table, so reordering rows changes what saved
// files mean. The keyboard rows come first, row 0 is the keyboard's default, and
// FIRST_JOYSTICK_TYPE must stay the index of the first joystick row.
const CONTROLLER_TYPE controller_types[CONTROLLER_TYPE_COUNT] = {
    {"Key Config 1", CONTROLLER_KIND_KEYBOARD, 12, 40},  {"Key Config 2", CONTROLLER_KIND_KEYBOARD, 13, 40},
    {"Key Config 3", CONTROLLER_KIND_KEYBOARD, 14, 40},  {"Key Config 4", CONTROLLER_KIND_KEYBOARD, 15, 40},
    {"4Btn Config 1", CONTROLLER_KIND_JOYSTICK, 0, 4},   {"4Btn Config 2", CONTROLLER_KIND_JOYSTICK, 1, 4},
    {"4Btn Config 3", CONTROLLER_KIND_JOYSTICK, 2, 4},   {"6Btn Config 1", CONTROLLER_KIND_JOYSTICK, 3, 6},
    {"6Btn Config 2", CONTROLLER_KIND_JOYSTICK, 4, 6},   {"6Btn Config 3", CONTROLLER_KIND_JOYSTICK, 5, 6},
    {"8Btn Config 1", CONTROLLER_KIND_JOYSTICK, 6, 8},   {"8Btn Config 2", CONTROLLER_KIND_JOYSTICK, 7, 8},
    {"8Btn Config 3", CONTROLLER_KIND_JOYSTICK, 8, 8},   {"Swinder Cfg 1", CONTROLLER_KIND_JOYSTICK, 9, 9},
    {"Swinder Cfg 2", CONTROLLER_KIND_JOYSTICK, 10, 9},  {"Swinder Cfg 3", CONTROLLER_KIND_JOYSTICK, 11, 9},
};

// Row i belongs to game_settings.devices[i]. The keyboard's row holds key codes and the other rows
// hold button masks. The table lies outside game_settings, so copying the settings does not carry
// it along.
int32_t device_assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];

const char* const CONFIG_FOLDER = "data\\config";
const char* const CONFIG_FILE_NAME = "tzx7.cfg";

namespace {

constexpr int DEVICE_RECORD_BYTES = 264;
constexpr int TEAM_PLAY_RECORD_BYTES = 32;
constexpr int ASSIGNMENT_ROW_BYTES = DEVICE_MAP_ENTRIES * 4;
constexpr int SET_PLAY_CHOICE_LIMIT = 12;
constexpr int FIRST_JOYSTICK_TYPE = 4;

// The three asserts prove that the sections follow each other without a gap and end exactly at the
// file's size; a changed record size stops the build until the offsets agree.
static_assert(CONFIG_DEVICES_OFFSET + DEVICE_SLOT_COUNT * DEVICE_RECORD_BYTES == CONFIG_PLAYS_OFFSET);
static_assert(CONFIG_PLAYS_OFFSET + TEAM_PLAY_CHOICE_COUNT * TEAM_PLAY_RECORD_BYTES == CONFIG_ASSIGNMENTS_OFFSET);
static_assert(CONFIG_ASSIGNMENTS_OFFSET + DEVICE_SLOT_COUNT * ASSIGNMENT_ROW_BYTES == CONFIG_FILE_BYTES);

constexpr int32_t DEFAULT_KEYBOARD_KEYS[DEVICE_MAP_ENTRIES] = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 32, 33};
constexpr int32_t DEFAULT_BUTTON_MASKS[DEVICE_MAP_ENTRIES] = {1,    2,    4,    8,    256,   512,
                                                              1024, 2048, 4096, 8192, 16384, 32768};

// Assembled low byte first whatever the machine's byte order. The casts to unsigned keep the shift
// by 24 out of the sign bit of an int; four 0xFF bytes give -1.
int32_t read_i32(const uint8_t* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                              static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void write_i32(uint8_t* at, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Fields are copied one at a time at fixed offsets, so the layout in the file does not depend on
// struct padding. The number sits at 256 and the four single bytes at 260 to 263, which makes 264
// in all. The reserved bytes are carried through unchanged.
void read_device_record(const uint8_t* at, DEVICE_SLOT& record) {
  std::memcpy(record.device_name, at, DEVICE_NAME_BYTES);
  record.device_number = read_i32(at + 256);
  record.reserved_260 = at[260];
  record.controller_type = at[261];
  record.ai_assist = at[262];
  record.reserved_263 = at[263];
}

void write_device_record(uint8_t* at, const DEVICE_SLOT& record) {
  std::memcpy(at, record.device_name, DEVICE_NAME_BYTES);
  write_i32(at + 256, record.device_number);
  at[260] = record.reserved_260;
  at[261] = record.controller_type;
  at[262] = record.ai_assist;
  at[263] = record.reserved_263;
}

void read_team_play_record(const uint8_t* at, TEAM_PLAY_CHOICES& record) {
  for (int i = 0; i < 4; ++i) record.scrum[i] = read_i32(at + 4 * i);
  for (int i = 0; i < 4; ++i) record.lineout[i] = read_i32(at + 16 + 4 * i);
}

void write_team_play_record(uint8_t* at, const TEAM_PLAY_CHOICES& record) {
  for (int i = 0; i < 4; ++i) write_i32(at + 4 * i, record.scrum[i]);
  for (int i = 0; i < 4; ++i) write_i32(at + 16 + 4 * i, record.lineout[i]);
}

// Must hold before a stored name goes to strcmp, which would otherwise read past the record.
bool is_name_terminated(const char (&name)[DEVICE_NAME_BYTES]) {
  return std::memchr(name, 0, DEVICE_NAME_BYTES) != nullptr;
}

// A joystick entry may be -1, the value apply_controller_config gives to unused entries, or a mask
// of up to 16 bits. A key code must fit 0 to 255, with no -1 allowed.
bool is_assignment_sound(int32_t value, bool keyboard) {
  if (keyboard) return value >= 0 && value <= 255;
  return value == -1 || (value >= 0 && value <= 0xFFFF);
}

// Does the stored type still suit the device now in this slot?
bool does_type_fit(int slot, int type) {
  const CONTROLLER_TYPE* row = find_controller_type(type);
  if (row == nullptr) return false;
  if (slot == KEYBOARD_DEVICE_NUMBER) return row->kind == CONTROLLER_KIND_KEYBOARD;
  // More buttons than the type needs is fine: a 6-button type fits an 8-button device, but not a
  // 4-button one.
  return input_services().device_button_count(slot) >= row->button_count;
}

void write_default_assignments() {
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    const int32_t* defaults = i == KEYBOARD_DEVICE_NUMBER ? DEFAULT_KEYBOARD_KEYS : DEFAULT_BUTTON_MASKS;
    std::copy(defaults, defaults + DEVICE_MAP_ENTRIES, device_assignments[i]);
  }
}

// Sets the name, number and type only; the other fields of each slot keep their values. The names
// written here are what load_config later compares the stored ones with.
void write_default_device_records() {
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    DEVICE_SLOT& slot = game_settings.devices[i];
    const char* name = input_services().device_name(i);
    // Input layer names can run past the record; keep what fits and always terminate.
    std::memset(slot.device_name, 0, DEVICE_NAME_BYTES);
    if (name != nullptr) std::strncpy(slot.device_name, name, DEVICE_NAME_BYTES - 1);
    slot.device_number = i;
    slot.controller_type = static_cast<uint8_t>(
        i == KEYBOARD_DEVICE_NUMBER ? 0 : default_joystick_type(input_services().device_button_count(i)));
  }
}

}  // namespace

const CONTROLLER_TYPE* find_controller_type(int type) {
  if (type < 0 || type >= CONTROLLER_TYPE_COUNT) return nullptr;
  return &controller_types[type];
}

// Picks the largest joystick type that the device can fill. The strict comparison keeps the first
// row of each size: 8 buttons go from row 4 to row 7 to row 10, and rows 11 and 12 do not replace
// it. With fewer than 4 buttons no row qualifies and row 4 stands.
int default_joystick_type(int button_count) {
  int best = FIRST_JOYSTICK_TYPE;
  for (int row = 0; row < CONTROLLER_TYPE_COUNT; ++row) {
    const CONTROLLER_TYPE& type = controller_types[row];
    if (type.kind == CONTROLLER_KIND_KEYBOARD || type.button_count > button_count) continue;
    if (type.button_count > controller_types[best].button_count) best = row;
  }
  return best;
}

// Only unpacks and checks nothing; the caller must supply the full CONFIG_FILE_BYTES and judge the
// records afterwards.
void decode_config_file(const uint8_t bytes[CONFIG_FILE_BYTES], CONFIG_FILE_IMAGE& image) {
  image.version = bytes[0];
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    read_device_record(bytes + CONFIG_DEVICES_OFFSET + i * DEVICE_RECORD_BYTES, image.devices[i]);
  }
  for (int i = 0; i < TEAM_PLAY_CHOICE_COUNT; ++i) {
    read_team_play_record(bytes + CONFIG_PLAYS_OFFSET + i * TEAM_PLAY_RECORD_BYTES, image.team_play_choices[i]);
  }
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    for (int k = 0; k < DEVICE_MAP_ENTRIES; ++k) {
      image.assignments[i][k] = read_i32(bytes + CONFIG_ASSIGNMENTS_OFFSET + i * ASSIGNMENT_ROW_BYTES + 4 * k);
    }
  }
}

void encode_config_file(const CONFIG_FILE_IMAGE& image, uint8_t bytes[CONFIG_FILE_BYTES]) {
  // Clears the buffer first so that any byte no field covers is written as zero rather than as
  // leftover memory.
  std::memset(bytes, 0, CONFIG_FILE_BYTES);
  bytes[0] = image.version;
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    write_device_record(bytes + CONFIG_DEVICES_OFFSET + i * DEVICE_RECORD_BYTES, image.devices[i]);
  }
  for (int i = 0; i < TEAM_PLAY_CHOICE_COUNT; ++i) {
    write_team_play_record(bytes + CONFIG_PLAYS_OFFSET + i * TEAM_PLAY_RECORD_BYTES, image.team_play_choices[i]);
  }
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    for (int k = 0; k < DEVICE_MAP_ENTRIES; ++k) {
      write_i32(bytes + CONFIG_ASSIGNMENTS_OFFSET + i * ASSIGNMENT_ROW_BYTES + 4 * k, image.assignments[i][k]);
    }
  }
}

// Judges a record by itself, without asking about the connected device. The stored number must
// equal the slot, so a record numbered 1 found in slot 2 is refused.
bool is_device_record_sound(const DEVICE_SLOT& record, const int32_t assignments[DEVICE_MAP_ENTRIES], int slot) {
  if (find_controller_type(record.controller_type) == nullptr) return false;
  if (record.device_number != slot) return false;
  if (!is_name_terminated(record.device_name)) return false;
  const bool keyboard = slot == KEYBOARD_DEVICE_NUMBER;
  return std::all_of(assignments, assignments + DEVICE_MAP_ENTRIES,
                     [keyboard](int32_t value) { return is_assignment_sound(value, keyboard); });
}

// All eight entries must lie in 0 to 11; one outside refuses the whole record.
bool is_team_play_record_sound(const TEAM_PLAY_CHOICES& record) {
  auto in_range = [](int32_t entry) { return entry >= 0 && entry < SET_PLAY_CHOICE_LIMIT; };
  return std::all_of(record.scrum, record.scrum + 4, in_range) &&
         std::all_of(record.lineout, record.lineout + 4, in_range);
}

// Built on the first call into a static buffer, which every later call returns, so the caller must
// not free it.
const char* default_config_path() {
  static char path[64];
  if (path[0] == 0) std::snprintf(path, sizeof path, "%s\\%s", CONFIG_FOLDER, CONFIG_FILE_NAME);
  return path;
}

void init_controller_config() { init_controller_config_at(default_config_path()); }

// A missing or refused file is replaced with the defaults just set. A file that loads is not
// rewritten, even when some of its records were skipped.
void init_controller_config_at(const char* path) {
  if (read_controller_config_at(path) == 0) save_config(path);
}

// The defaults must come before the load: it compares stored names with the default ones and
// leaves the defaults in each slot it skips. The team play choices are not reset here.
int read_controller_config_at(const char* path) {
  write_default_assignments();
  write_default_device_records();
  return load_config(path);
}

// Returns 1 once the file's size and version are right, however many records are then taken, and 0
// when nothing was changed.
int load_config(const char* path) {
  if (file_exists(path) == 0) return 0;
  // Anything but the exact size is not ours: a short file would be read past its end.
  const int32_t length = file_size(path);
  if (length != CONFIG_FILE_BYTES) {
    std::fprintf(stderr, "%s: not a configuration file (%d bytes, not %d); the defaults are used\n", path,
                 static_cast<int>(length), CONFIG_FILE_BYTES);
    return 0;
  }
  int32_t size = 0;
  auto* bytes = static_cast<uint8_t*>(file_load_sized(path, &size));
  // The size is tested again on what was actually loaded, and before the version byte is looked
  // at.
  if (size != CONFIG_FILE_BYTES || bytes[0] != CONFIG_VERSION) {
    std::fprintf(stderr, "%s: not a configuration file (version %d, not %d); the defaults are used\n", path,
                 size > 0 ? static_cast<int>(bytes[0]) : -1, CONFIG_VERSION);
    mem_free(bytes);
    return 0;
  }
  CONFIG_FILE_IMAGE image;
  decode_config_file(bytes, image);
  mem_free(bytes);

  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    const DEVICE_SLOT& stored = image.devices[i];
    // The order matters: this check proves that the name is terminated and the type exists before
    // the next two use them.
    if (!is_device_record_sound(stored, image.assignments[i], i)) continue;
    // Settings belong to a device by name, so a different device in the same slot keeps its
    // defaults.
    if (std::strcmp(stored.device_name, game_settings.devices[i].device_name) != 0) continue;
    if (!does_type_fit(i, stored.controller_type)) continue;
    // The record and its assignment row are taken together, since the row was checked against this
    // slot's kind of device.
    game_settings.devices[i] = stored;
    std::copy(image.assignments[i], image.assignments[i] + DEVICE_MAP_ENTRIES, device_assignments[i]);
  }
  for (int i = 0; i < TEAM_PLAY_CHOICE_COUNT; ++i) {
    if (is_team_play_record_sound(image.team_play_choices[i])) {
      game_settings.team_play_choices[i] = image.team_play_choices[i];
    }
  }
  return 1;
}

// Writes the live settings, not settings_edit, so edits must be committed first. Returns 1 when
// written and 0 when not.
int save_config(const char* path) {
  CONFIG_FILE_IMAGE image;
  image.version = CONFIG_VERSION;
  std::copy(game_settings.devices, game_settings.devices + DEVICE_SLOT_COUNT, image.devices);
  std::copy(game_settings.team_play_choices, game_settings.team_play_choices + TEAM_PLAY_CHOICE_COUNT,
            image.team_play_choices);
  std::memcpy(image.assignments, device_assignments, sizeof device_assignments);

  auto* bytes = static_cast<uint8_t*>(mem_alloc(CONFIG_FILE_BYTES, "config_save_buffer"));
  encode_config_file(image, bytes);
  // Through a temporary file: a run killed while saving never leaves a cut-off file.
  const int written = file_write_replacing(path, bytes, CONFIG_FILE_BYTES);
  mem_free(bytes);
  if (written == 0) std::fprintf(stderr, "Couldn't save the configuration file: %s\n", path);
  return written != 0 ? 1 : 0;
}

int save_config_default_path() { return save_config(default_config_path()); }

// Gives each device its assignments and then the control set of its type. The keyboard takes its
// whole row, while a joystick's row is first cut to what its type uses.
void apply_controller_config() {
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    const DEVICE_SLOT& slot = game_settings.devices[i];
    const CONTROLLER_TYPE* type = find_controller_type(slot.controller_type);
    // Records come from the defaults or passed the file's checks; anything else is not handed on.
    if (type == nullptr || slot.device_number < 0 || slot.device_number >= DEVICE_SLOT_COUNT) continue;
    if (slot.device_number == KEYBOARD_DEVICE_NUMBER) {
      input_services().set_keyboard_pad_keys(device_assignments[i]);
    } else {
      int32_t values[DEVICE_MAP_ENTRIES];
      // The type's buttons plus four more entries: a 4-button type passes on its first 8 and a
      // 6-button type its first 10. The limit matters for the 9-button types, whose sum is 13.
      const int used = std::min(type->button_count + 4, DEVICE_MAP_ENTRIES);
      for (int k = 0; k < DEVICE_MAP_ENTRIES; ++k) values[k] = k < used ? device_assignments[i][k] : -1;
      input_services().set_device_button_map(slot.device_number, values);
    }
    input_services().set_controller_control_set(slot.device_number, type->control_set);
  }
}

// A commit copies the whole of settings_edit over game_settings, so without this step it could put
// stale devices and play choices over the loaded ones. The other fields of settings_edit are left
// alone.
void copy_controller_settings_to_edit() {
  std::copy(game_settings.devices, game_settings.devices + DEVICE_SLOT_COUNT, settings_edit.devices);
  std::copy(game_settings.team_play_choices, game_settings.team_play_choices + TEAM_PLAY_CHOICE_COUNT,
            settings_edit.team_play_choices);
}
