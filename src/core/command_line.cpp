/*
 * Splits a command line into name and value pairs held in fixed static pools, and looks them up by
 * name. Parsing replaces the whole table, so it has to run before a lookup can find anything. The
 * same code takes the load-time seed and scans decimal numbers from text.
 */
#include "core/command_line.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int OPTION_POINTERS = 64;
constexpr int MAX_OPTIONS = OPTION_POINTERS - 1;  // entry n marks where option n+1 would start
constexpr size_t POOL_BYTES = 2048;

struct OPTION_TABLE {
  char name_pool[POOL_BYTES];
  char value_pool[POOL_BYTES];
  char* names[OPTION_POINTERS];
  char* values[OPTION_POINTERS];
  // The name and value pointers at this index mark the first free byte of each pool, which is why
  // one pointer entry stays spare.
  int32_t count;
};

OPTION_TABLE options{};
// Set to a constant before dynamic initialisation begins, so the time stored during loading is not
// overwritten.
int32_t stored_default_seed = 0;

bool is_switch_char(char c) { return c == '-' || c == '/' || c == ':' || c == ' '; }

// A dash or slash does not end a name, so "-no-sound" gives the name "no-sound".
bool ends_name(char c) { return c == '\0' || c == ':' || c == ' ' || c == '='; }

const char* skip_spaces_and_switch(const char* p) {
  while (*p == ' ') ++p;
  if (is_switch_char(*p)) ++p;
  return p;
}

bool names_equal(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  // Both texts must end together, so a prefix such as "vol" does not match "volume".
  return *a == *b;
}

// Taken once while the program loads, before main runs.
const bool default_seed_stored = (store_default_seed(), true);

}  // namespace

void store_default_seed() { stored_default_seed = static_cast<int32_t>(std::time(nullptr)); }

int32_t default_seed() { return stored_default_seed; }

int parse_command_line(const char* text) {
  options.count = 0;
  options.names[0] = options.name_pool;
  options.values[0] = options.value_pool;
  if (text == nullptr) return 0;

  const char* p = skip_spaces_and_switch(text);
  size_t names_used = 0;
  size_t values_used = 0;
  while (*p != '\0') {
    const char* name = p;
    while (!ends_name(*p)) ++p;
    size_t name_length = static_cast<size_t>(p - name);
    // A space is not stepped over here, so "-a -b" gives "a" an empty value and "b" becomes the
    // next option.
    if (*p == '-' || *p == '/' || *p == ':' || *p == '=') ++p;

    const char* value = p;
    size_t value_length;
    if (*p == '"') {
      value = ++p;
      while (*p != '\0' && *p != '"') ++p;
      value_length = static_cast<size_t>(p - value);
      if (*p == '"') ++p;
    } else {
      while (*p != '\0' && *p != ' ') ++p;
      value_length = static_cast<size_t>(p - value);
    }

    // The table is fixed: the first option that does not fit ends the parse.
    if (options.count == MAX_OPTIONS || names_used + name_length + 1 > POOL_BYTES ||
        values_used + value_length + 1 > POOL_BYTES) {
      // The count has not moved yet, so the options already stored stay valid and the one that did
      // not fit is left out.
      break;
    }
    char* name_out = options.names[options.count];
    std::memcpy(name_out, name, name_length);
    name_out[name_length] = '\0';
    char* value_out = options.values[options.count];
    std::memcpy(value_out, value, value_length);
    value_out[value_length] = '\0';
    names_used += name_length + 1;
    values_used += value_length + 1;
    options.count += 1;
    options.names[options.count] = name_out + name_length + 1;
    options.values[options.count] = value_out + value_length + 1;

    p = skip_spaces_and_switch(p);
  }
  return options.count;
}

// The result points into the value pool, so the next parse can overwrite its text.
const char* find_option(const char* name) {
  if (name == nullptr) return nullptr;
  for (int32_t i = 0; i < options.count; ++i) {
    if (names_equal(options.names[i], name)) return options.values[i];
  }
  return nullptr;
}

bool scan_decimal(const char* text, int32_t* value) {
  if (text == nullptr) return false;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* digits = p;
  if (*digits == '+' || *digits == '-') ++digits;
  // strtoll also gives 0 when it finds no number, so a digit is required first; a lone sign is
  // refused.
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  long long number = std::strtoll(p, nullptr, 10);
  // Out-of-range numbers keep their low 32 bits, as a 32-bit store of the scanned value would.
  *value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(number)));
  return true;
}
