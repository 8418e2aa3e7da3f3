// settings_tool: the configuration file and the text tables from the command line.
//   config-init DIR      create DIR/tzx7.cfg as the game would on the headless devices
//   config-dump FILE     print a configuration file
//   string ID [en|fr]    print a text of the string table as UTF-8

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "front_end/controller_config.h"
#include "front_end/game_settings.h"
#include "front_end/string_table.h"
#include "settings_tool/headless_devices.h"
#include "settings_tool/text_encoding.h"
#include "tool_support/tool_files.h"
#include "tool_support/tool_main.h"

namespace {

// Differs from EXIT_FAILURE, so a caller can tell a mistyped command from a well-formed one that
// failed.
constexpr int EXIT_USAGE = 2;

int print_usage() {
  std::fprintf(stderr,
               "usage: settings_tool config-init DIR\n"
               "       settings_tool config-dump FILE\n"
               "       settings_tool string ID [en|fr]\n");
  return EXIT_USAGE;
}

// Takes the whole text or nothing: "12" passes, while "", "12a" and "1 2" are refused and leave
// value as it was. Leading blanks and a sign are accepted, as strtol allows them.
bool parse_int(const char* text, int& value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would make a
  // good number fail.
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  // The explicit range matters where long is wider than int; without it the cast below could
  // change the number.
  if (end == text || *end != 0 || errno != 0 || parsed < -2147483647L || parsed > 2147483647L) return false;
  value = static_cast<int>(parsed);
  return true;
}

int run_config_init(const char* folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The test is whether the folder exists now, not what create_directories reported, so one that
  // was there already will do.
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "settings_tool: cannot make the folder %s\n", folder);
    return EXIT_FAILURE;
  }
  const std::string path = std::string(folder) + "\\" + CONFIG_FILE_NAME;
  // The default choices and the headless devices go in before the configuration is set up, so that
  // it works from them and not from the machine's own devices.
  construct_default_team_play_choices(game_settings);
  install_headless_devices();
  init_controller_config_at(path.c_str());
  const std::filesystem::path written = std::filesystem::path(folder) / CONFIG_FILE_NAME;
  // Checked ahead of the size, since file_size gives no dependable answer for a folder and the
  // message can then name the real obstacle.
  if (std::filesystem::is_directory(written, error)) {
    std::fprintf(stderr, "settings_tool: %s is a folder, not a file\n", written.c_str());
    return EXIT_FAILURE;
  }
  const uintmax_t size = std::filesystem::file_size(written, error);
  // Success is judged from the disk: a missing file sets error, and a partly written one has the
  // wrong size.
  if (error || size != CONFIG_FILE_BYTES) {
    std::fprintf(stderr, "settings_tool: %s was not written\n", written.c_str());
    return EXIT_FAILURE;
  }
  std::printf("%s\n", written.c_str());
  return EXIT_SUCCESS;
}

// The stored name up to its terminator, or all 256 bytes when it has none.
std::string stored_name(const DEVICE_SLOT& slot) {
  // The search stops at the field's end, so a name that fills it without a terminator does not run
  // on into the slot's next members. The string built below supplies the terminator that the
  // conversion needs.
  const void* end = std::memchr(slot.device_name, 0, DEVICE_NAME_BYTES);
  const size_t length = end != nullptr ? static_cast<const char*>(end) - slot.device_name : DEVICE_NAME_BYTES;
  return windows_1252_to_utf8(std::string(slot.device_name, length).c_str());
}

void print_row(const char* label, int index, const int32_t* values, int count) {
  std::printf("%s %2d:", label, index);
  for (int k = 0; k < count; ++k) std::printf(" %d", values[k]);
  std::printf("\n");
}

int run_config_dump(const char* file) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!read_tool_file(file, bytes, problem)) {
    std::fprintf(stderr, "settings_tool: %s %s\n", file, problem.c_str());
    return EXIT_FAILURE;
  }
  const size_t size = bytes.size();
  // The decoder is given a pointer and no length, so the exact size has to be settled before it is
  // called.
  if (size != static_cast<size_t>(CONFIG_FILE_BYTES)) {
    std::fprintf(stderr, "settings_tool: %s is not a configuration file (%s %d bytes)\n", file,
                 size > static_cast<size_t>(CONFIG_FILE_BYTES) ? "more than" : "not", CONFIG_FILE_BYTES);
    return EXIT_FAILURE;
  }
  // Static storage keeps the image off the stack.
  static CONFIG_FILE_IMAGE image;
  decode_config_file(bytes.data(), image);

  std::printf("version %d\n", image.version);
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    const DEVICE_SLOT& slot = image.devices[i];
    // A type number with no match gives null; the row still prints the raw number, with
    // "(unknown)" as its name.
    const CONTROLLER_TYPE* type = find_controller_type(slot.controller_type);
    std::printf("device %2d: name \"%s\" number %d type %d \"%s\" ai_assist %d\n", i, stored_name(slot).c_str(),
                slot.device_number, slot.controller_type, type != nullptr ? type->name : "(unknown)",
                slot.ai_assist);
  }
  for (int i = 0; i < TEAM_PLAY_CHOICE_COUNT; ++i) {
    const TEAM_PLAY_CHOICES& plays = image.team_play_choices[i];
    std::printf("set plays %2d: scrum %d %d %d %d lineout %d %d %d %d\n", i, plays.scrum[0], plays.scrum[1],
                plays.scrum[2], plays.scrum[3], plays.lineout[0], plays.lineout[1], plays.lineout[2],
                plays.lineout[3]);
  }
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) print_row("assignments", i, image.assignments[i], DEVICE_MAP_ENTRIES);
  return EXIT_SUCCESS;
}

// Relies on the caller having checked that argc is 3 or 4, so argv[2] is there to read.
int run_string(int argc, char** argv) {
  int id = 0;
  if (!parse_int(argv[2], id)) return print_usage();
  int language = 0;
  if (argc == 4) {
    if (std::strcmp(argv[3], "fr") == 0) {
      language = 1;
    } else if (std::strcmp(argv[3], "en") != 0) {
      return print_usage();
    }
  }
  // The id is well formed here, so being out of range is a failure and not a usage error; the last
  // valid id is STRING_ID_COUNT - 1.
  if (id < 0 || id >= STRING_ID_COUNT) {
    std::fprintf(stderr, "settings_tool: no string %d (ids run 0-%d)\n", id, STRING_ID_COUNT - 1);
    return EXIT_FAILURE;
  }
  // Must come before string_text, which is passed only the id and not the language.
  game_settings.language = language;
  std::printf("%s\n", windows_1252_to_utf8(string_text(id)).c_str());
  return EXIT_SUCCESS;
}

// A command is matched together with its argument count, so a known name with too few or too many
// arguments falls through to the usage text.
int settings_tool_main(int argc, char** argv) {
  if (argc < 2) return print_usage();
  const std::string command = argv[1];
  if (command == "config-init" && argc == 3) return run_config_init(argv[2]);
  if (command == "config-dump" && argc == 3) return run_config_dump(argv[2]);
  if (command == "string" && (argc == 3 || argc == 4)) return run_string(argc, argv);
  return print_usage();
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("settings_tool", [&] { return settings_tool_main(argc, argv); });
}
