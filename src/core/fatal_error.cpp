/*
 * Turns a numeric code or a free text into a message, shows it in a box and ends the process with
 * exit code 1. The three entry points differ in what they append and whether they run the
 * installed hook, but all finish in the same reporting function. Control never returns to the
 * caller, so anything that must be released has to be released before the call.
 */
#include "core/fatal_error.h"

#include <cstdio>
#include <string>

#include "platform/system.h"

namespace {

struct ERROR_MESSAGE {
  int32_t code;
  const char* text;
};

// Searched in this order; the last row answers every code without a row of its own.
constexpr ERROR_MESSAGE error_messages[] = {
    {0, "\n"},
    {148, "insufficient free conventional memory\n"},
    {151, "error deallocating memory\n"},
    {194, "no cdrom drive detected\n"},
    {195, "insufficient free memory\n"},
    {196, "file not found\n"},
    {199, "invalid anim file\n"},
    {201, "zero byte memory allocation attempted\n"},
    {206, "font not installed matey boy!\n"},
    {207, "too many concurrent mallocs.\n"},
    {208, "too many icons.\n"},
    {209, "too many sprites.\n"},
    {210, "too many text sprites.\n"},
    {211, "too many text blocks.\n"},
    {213, "Can't create DirectDraw object\n"},
    {214, "Can't create DirectSound object\n"},
    {215, "Can't load WAV file\n"},
    {216, "Can't create DirectSound buffer\n"},
    {217, "Sample slots full\n"},
    {218, "No sample loaded in this slot\n"},
    {219, "Can't locate icon\n"},
    {220, "Can't create DirectDraw Surface\n"},
    {221, "Can't unlock DirectDraw Surface\n"},
    {222, "Can't lock DirectDraw Surface\n"},
    {223, "Can't release DirectDraw Surface\n"},
    {224, "Can't blit\n"},
    {225, "Can't flip\n"},
    {226, "Can't create palette\n"},
    {227, "Can't set palette\n"},
    {202, "Can't load file\n"},
    {198, "Error reading CD\n"},
    {228, "CD audio error\n"},
    {229, "Can't lock sound buffer\n"},
    {230, "Can't unlock sound buffer\n"},
    {231, "Wrong sized surface\n"},
    {203, "Could not save file\n"},
    {232, "Insufficient disk space\n"},
    {204, "Couldn't open file\n"},
    {200, "Error freeing memory\n"},
    {235, "D3D render error.\n"},
    {236, "FK_REALLOC error.\n"},
    {237, "DirectX error.\n"},
    {-1, "unspecified error\n"},
};
// Adding or removing a row means changing this count too; a new row must go before the -1 row,
// where the search stops.
static_assert(sizeof(error_messages) / sizeof(error_messages[0]) == 43);

void* error_window = nullptr;
FATAL_EXIT_HOOK exit_hook = nullptr;

[[noreturn]] void report_and_exit(const std::string& text, bool show_box) {
  if (show_box) platform::System::message_box("Error", text.c_str(), platform::MB_ICON_NONE);
  platform::System::exit_process(1);
}

// The callers build the whole message first, so the OS error text is read before the hook can do
// anything that changes it.
void call_exit_hook() {
  if (exit_hook != nullptr) exit_hook();
}

std::string hex_text(const char* format, uint32_t value) {
  // The longest result, "Sub code: 0X" with eight digits and a newline, takes 21 characters and
  // fits with its terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), format, static_cast<unsigned>(value));
  return buffer;
}

}  // namespace

const char* fatal_error_message(int32_t code) {
  for (const ERROR_MESSAGE& row : error_messages) {
    // The -1 row matches whatever code reaches it, so the search ends there at the latest.
    if (row.code == code || row.code == -1) return row.text;
  }
  return error_messages[sizeof(error_messages) / sizeof(error_messages[0]) - 1].text;
}

// Code 0 exits without a box, and the hook is not called on this path.
void fatal_error(int32_t code) { report_and_exit(fatal_error_message(code), code != 0); }

// Table texts end in a newline, so the sub code gets its own line: code 228 with sub code 263
// gives "CD audio error", then "Sub code: 0X107".
void fatal_error_sub(int32_t code, uint32_t sub_code, const char* step, uint32_t flags) {
  std::string text = fatal_error_message(code);
  text += hex_text("Sub code: 0X%X\n", sub_code);
  if (step != nullptr) {
    text += "\n";
    text += step;
  }
  if ((flags & 2) != 0) {
    text += "\n";
    text += platform::System::last_error_text();
  }
  call_exit_hook();
  report_and_exit(text, code != 0);
}

// A null text counts as empty, and a kind other than 1 or 2 appends nothing. The box is shown
// whatever the code is.
void fatal_error_text(const char* text, uint32_t code, int32_t kind, const char* file, int32_t line) {
  (void)file;
  (void)line;
  std::string message = text != nullptr ? text : "";
  if (kind == 1) {
    message += "\n";
    message += platform::System::last_error_text();
  } else if (kind == 2) {
    message += hex_text(" - code = %x\n", code);
  }
  call_exit_hook();
  report_and_exit(message, true);
}

void error_window_set(void* window) { error_window = window; }

void* error_window_get() { return error_window; }

void fatal_exit_hook_set(FATAL_EXIT_HOOK hook) { exit_hook = hook; }
