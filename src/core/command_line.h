// The command-line option table: "-name=value", "/name:value", quoted values; names compare
// without regard to case.
#pragma once
#include <cstdint>

// Fills the option table; returns the number of options. Never fails; stops at the first option
// that would not fit (63 options, 2,048-byte name and value pools).
int parse_command_line(const char* text);
// The value of the first option of that name ("" when given without a value), or null.
const char* find_option(const char* name);
// The calendar time taken when the program was loaded.
int32_t default_seed();
// Static initialiser behind default_seed (runs once at load; callable again by tests).
void store_default_seed();
// A "%d" scan: true, with *value set, when the text (after leading white space) starts with a
// decimal number; "12abc" reads 12. Anything else leaves *value alone and gives false.
bool scan_decimal(const char* text, int32_t* value);
