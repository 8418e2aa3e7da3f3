#pragma once

#include <cstdint>

#include "front_end/game_settings.h"
#include "front_end/input_seam.h"

// The controller parts of the live settings that outlive a run (device records, set-play
// choices, key and button assignments), their defaults, the configuration file and the hand-over
// of the assignments to the input layer.

constexpr int CONTROLLER_TYPE_COUNT = 16;
constexpr int CONTROLLER_KIND_KEYBOARD = 14;
constexpr int CONTROLLER_KIND_JOYSTICK = 0;

struct CONTROLLER_TYPE {
  const char* name;
  int32_t kind;         // CONTROLLER_KIND_KEYBOARD or CONTROLLER_KIND_JOYSTICK
  int32_t control_set;  // game-action control set of a controller of this type
  int32_t button_count;
};

extern const CONTROLLER_TYPE controller_types[CONTROLLER_TYPE_COUNT];
// The row of a stored type, or null for a type outside the table.
const CONTROLLER_TYPE* find_controller_type(int type);
// The default type of a joystick with this many buttons: the row with the most buttons that the
// device still has, so that the file's fit test takes the record back.
int default_joystick_type(int button_count);

// Per device number: directions then buttons 1-8, as button-word masks (the keyboard: scan codes).
extern int32_t device_assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];

// The configuration file's layout.
constexpr int CONFIG_FILE_BYTES = 5636;
constexpr int CONFIG_VERSION = 11;
constexpr int CONFIG_DEVICES_OFFSET = 4;
constexpr int CONFIG_PLAYS_OFFSET = 4228;
constexpr int CONFIG_ASSIGNMENTS_OFFSET = 4868;
extern const char* const CONFIG_FOLDER;     // "data\config"
extern const char* const CONFIG_FILE_NAME;  // "tzx7.cfg"

// The file's contents, field by field.
struct CONFIG_FILE_IMAGE {
  uint8_t version;
  DEVICE_SLOT devices[DEVICE_SLOT_COUNT];
  TEAM_PLAY_CHOICES team_play_choices[TEAM_PLAY_CHOICE_COUNT];
  int32_t assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];
};
// Reader and writer of the 5,636 bytes; the bytes of 1-3 are written as zeros.
void decode_config_file(const uint8_t bytes[CONFIG_FILE_BYTES], CONFIG_FILE_IMAGE& image);
void encode_config_file(const CONFIG_FILE_IMAGE& image, uint8_t bytes[CONFIG_FILE_BYTES]);
// Whether a stored device record and its assignments can stand for device slot `slot`: a type in
// the table, its own number, a terminated name, scan codes 0-255 on the keyboard, 16-bit masks or
// -1 elsewhere.
bool is_device_record_sound(const DEVICE_SLOT& record, const int32_t assignments[DEVICE_MAP_ENTRIES], int slot);
// Every entry indexes the twelve attacking set plays.
bool is_team_play_record_sound(const TEAM_PLAY_CHOICES& record);

// "data\config\tzx7.cfg".
const char* default_config_path();

// Defaults from the detected devices, then the file where it still fits, or a new file of the
// defaults. Works on the live settings.
void init_controller_config();
void init_controller_config_at(const char* path);
// The same without writing a file: 1 when the file was taken.
int read_controller_config_at(const char* path);
// 1 when the file was taken; 0 (nothing changed) when it is missing or not a configuration file.
int load_config(const char* path);
// 1 when all bytes were written; a failure is logged with the path.
int save_config(const char* path);
int save_config_default_path();
// Hands every device's assignments and control set to the input layer.
void apply_controller_config();
// The front end copies the live block to the edit copy before the file is read; this brings the
// controller parts of the edit copy up to date afterwards.
void copy_controller_settings_to_edit();
