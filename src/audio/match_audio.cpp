#include "audio/match_audio.h"

#include "audio/commentary_director.h"
#include "audio/commentary_speaker.h"
#include "audio/crowd.h"
#include "audio/sfx_bank.h"
#include "match_flow/audio_seam.h"
#include "match_model/commentary_seam.h"

void install_match_audio() {
  static MATCH_AUDIO_SEAM seam = {};
  sfx_fill_audio_seam(seam);
  crowd_fill_audio_seam(seam);
  seam.commentary_start_match = commentary_start_match;
  seam.commentary_update = commentary_update;
  seam.unload_commentary = unload_commentary;
  seam.commentary_raise_event = commentary_raise_event;
  install_audio_seam(&seam);
  static const MATCH_COMMENTARY_SEAM commentary = {swap_name_samples};
  install_commentary_seam(&commentary);
}
