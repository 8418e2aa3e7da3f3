/*
 * Null-tolerant helpers for C strings: copying one, testing for a strict prefix and finding a
 * whole word in a list.
 */
#include "core/text_utils.h"

#include <cctype>
#include <cstring>

char* string_duplicate(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

int string_starts_with(const char* text, const char* prefix) {
  if (text == nullptr || prefix == nullptr) return 0;
  while (*prefix != '\0' && *text == *prefix) {
    ++text;
    ++prefix;
  }
  // The prefix must have ended inside the text, with text left over.
  return *prefix == '\0' && *text != '\0' ? 1 : 0;
}

int word_index(const char* list, const char* word) {
  if (list == nullptr || word == nullptr) return -1;
  int index = 0;
  const char* p = list;
  for (;;) {
    const char* w = word;
    const char* q = p;
    while (*w != '\0' && *q != '\0' &&
           std::tolower(static_cast<unsigned char>(*q)) == std::tolower(static_cast<unsigned char>(*w))) {
      ++q;
      ++w;
    }
    // The word must end exactly at a space or at the list's end, so "ab" does not match "abc".
    // Each space adds one to the index: in "a  b" the double space puts b at 2.
    if (*w == '\0' && (*q == ' ' || *q == '\0')) return index;
    while (*p != '\0' && *p != ' ') ++p;
    if (*p == '\0') return -1;
    ++p;
    ++index;
  }
}
