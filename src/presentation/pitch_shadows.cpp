#include "presentation/pitch_shadows.h"

PITCH_SHADOWS pitch_shadows;

int32_t PITCH_SHADOWS::bind_shadow(const PLAYER_MODEL&, int32_t) { return -1; }

void PITCH_SHADOWS::unbind_shadow(int32_t) {}

void PITCH_SHADOWS::cast_model_shadow(const PLAYER_MODEL&, int32_t, int32_t, const MODEL_BONE_FRAME*) {}

void PITCH_SHADOWS::cast_instance_shadow(const MODEL_INSTANCE_OF<300>&, const VECTOR_3D&) {}

void PITCH_SHADOWS::cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>&, const VECTOR_3D&) {}
