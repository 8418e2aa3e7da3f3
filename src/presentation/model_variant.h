// Per-person variants of a shared model: texture coordinates chosen by appearance words from the
// model's option rows, and alternative objects (headgear, a touch judge's flag) swapped in.
#pragma once
#include <cstdint>

#include "presentation/model_file.h"

// The combination an option row chooses for the words, or -1 when some dimension finds no list or
// no choice (or the choice falls outside the row's table).
int32_t choose_uv_combination(const QRM_MODEL& model, int32_t row, const char* const* words, int32_t word_count);

// A new variant of the source owned by the caller (release with free_model_variant). Swap words may
// be null; without them the alternatives stay as ordinary objects.
QRM_MODEL* merge_model_parts(const QRM_MODEL& source, const char* const* words, int32_t word_count,
                             const char* const* swap_words, int32_t swap_count);
void free_model_variant(QRM_MODEL*& variant);

// The first option row at or after first_row whose target (object_name, or a group's option_name)
// equals the name without regard to case; -1 when there is none.
int32_t find_uv_option(const QRM_MODEL& model, int32_t first_row, const char* name);

// Re-applies one option row to the caller's copy of its target's coordinates (texcoord_count
// entries; indices beyond it are left alone). False, with nothing written, when no combination is
// chosen.
bool bind_model_textures(QRM_TEXCOORD* texcoords, int32_t texcoord_count, const QRM_MODEL& model, int32_t row,
                         const char* const* words, int32_t word_count);
// The same into a draw packet's coordinates, laid as (u, v) pairs, vertex_count of them.
bool bind_packet_texcoords(float* texcoords, int32_t vertex_count, const QRM_MODEL& model, int32_t row,
                           const char* const* words, int32_t word_count);
