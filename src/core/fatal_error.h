// Numbered fatal errors: a message box titled "Error", then exit code 1 (after the at-exit restorers).
#pragma once
#include <cstdint>

[[noreturn]] void fatal_error(int32_t code);
// Adds "Sub code: 0X%X" with the sub code, then the step text, then (flags & 2) the OS error text.
[[noreturn]] void fatal_error_sub(int32_t code, uint32_t sub_code, const char* step, uint32_t flags);
// A free text; kind 1 appends the OS error text, kind 2 " - code = %x\n". File and line are not shown.
[[noreturn]] void fatal_error_text(const char* text, uint32_t code, int32_t kind, const char* file, int32_t line);

// The window that owns the error boxes (null: the desktop).
void error_window_set(void* window);
void* error_window_get();
// Called just before the box by fatal_error_sub and fatal_error_text; nothing installs one by default.
using FATAL_EXIT_HOOK = void (*)();
void fatal_exit_hook_set(FATAL_EXIT_HOOK hook);
// The message-table text of a code (the "unspecified error" row for codes without a row).
const char* fatal_error_message(int32_t code);
