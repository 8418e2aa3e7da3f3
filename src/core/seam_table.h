// Seam tables grow as the layers above them are built: a table written before an entry existed
// leaves that entry null. Installing a table fills every null entry from the seam's null table, so
// a caller never meets a null pointer whatever was installed.
#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

template <class TABLE>
TABLE seam_with_null_entries_filled(const TABLE& given, const TABLE& nulls) {
  using ENTRY = void (*)();
  static_assert(std::is_trivially_copyable_v<TABLE>, "a seam table is a plain table of function pointers");
  static_assert(sizeof(TABLE) % sizeof(ENTRY) == 0, "a seam table holds only function pointers");
  constexpr size_t count = sizeof(TABLE) / sizeof(ENTRY);
  ENTRY entries[count];
  ENTRY defaults[count];
  std::memcpy(entries, &given, sizeof entries);
  std::memcpy(defaults, &nulls, sizeof defaults);
  for (size_t i = 0; i < count; ++i) {
    if (entries[i] == nullptr) entries[i] = defaults[i];
  }
  TABLE filled;
  std::memcpy(&filled, entries, sizeof filled);
  return filled;
}

// The table an install makes current: the null table for none, else the given one with its null
// entries filled, kept in the seam's own copy.
template <class TABLE>
const TABLE* seam_table_to_install(const TABLE* given, const TABLE& nulls, TABLE& copy) {
  if (given == nullptr) return &nulls;
  copy = seam_with_null_entries_filled(*given, nulls);
  return &copy;
}
