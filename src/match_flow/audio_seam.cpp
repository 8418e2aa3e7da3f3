#include "match_flow/audio_seam.h"

namespace {

const MATCH_AUDIO_SEAM null_audio = {
    [] {}, [] {}, [](float) {}, [] {}, [] {}, [] {}, [] {},
    [] {}, [] {}, [](float) {}, [](int32_t) {},
    [] {}, [](float) {}, [] {}, [](int32_t) {},
};
const MATCH_AUDIO_SEAM* installed = &null_audio;

}  // namespace

void install_audio_seam(const MATCH_AUDIO_SEAM* seam) { installed = seam != nullptr ? seam : &null_audio; }

const MATCH_AUDIO_SEAM& audio_seam() { return *installed; }
