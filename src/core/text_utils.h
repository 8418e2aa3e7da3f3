// Small text utilities of the model-file parser.
#pragma once

// A copy made with new[] (free with delete[]), or null for a null text.
char* string_duplicate(const char* text);
// 1 when the text begins with the prefix and is longer than it, else 0 (equal texts give 0).
int string_starts_with(const char* text, const char* prefix);
// 0-based position of a whole word in a space-separated list, case-insensitive; -1 when absent.
int word_index(const char* list, const char* word);
