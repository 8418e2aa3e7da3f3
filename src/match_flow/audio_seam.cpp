/*
 * Keeps a pointer to the sound table in use. It starts at a constant table of do-nothing
 * functions, so audio_seam() can be called through before any install, and install_audio_seam
 * swaps the pointer.
 */
#include "match_flow/audio_seam.h"

#include "core/seam_table.h"

namespace {

const MATCH_AUDIO_SEAM null_audio = {
    [] {}, [] {}, [](float) {}, [] {}, [] {}, [] {}, [] {},
    [] {}, [] {}, [](float) {}, [](int32_t) {},
    [] {}, [](float) {}, [] {}, [](int32_t) {},
    [](int32_t) {}, [](int32_t, int32_t) {}, [] {}, [] {}, [] {},
    [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
    [](int32_t) {}, [](int32_t) {}, [](int32_t) {},
    [] {},
};
MATCH_AUDIO_SEAM filled;
const MATCH_AUDIO_SEAM* installed = &null_audio;

}  // namespace

void install_audio_seam(const MATCH_AUDIO_SEAM* seam) { installed = seam_table_to_install(seam, null_audio, filled); }

const MATCH_AUDIO_SEAM& audio_seam() { return *installed; }
