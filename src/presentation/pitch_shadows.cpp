#include "presentation/pitch_shadows.h"

PITCH_SHADOWS pitch_shadows;

void PITCH_SHADOWS::init_pitch_shadows(const QRM_MODEL&, int32_t, const char*) {}

void PITCH_SHADOWS::free_pitch_shadows() {}

void PITCH_SHADOWS::set_shadow_colour(uint8_t, uint8_t, uint8_t, uint8_t) {}

void PITCH_SHADOWS::reset_shadows() {}

void PITCH_SHADOWS::draw_shadows() {}

int32_t PITCH_SHADOWS::bind_shadow(const PLAYER_MODEL&, int32_t) { return -1; }

void PITCH_SHADOWS::unbind_shadow(int32_t) {}

void PITCH_SHADOWS::cast_model_shadow(const PLAYER_MODEL&, int32_t, int32_t, const MODEL_BONE_FRAME*) {}

void PITCH_SHADOWS::cast_instance_shadow(const MODEL_INSTANCE_OF<300>&, const VECTOR_3D&) {}

void PITCH_SHADOWS::cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>&, const VECTOR_3D&) {}

void PITCH_SHADOWS::cast_pole_shadow(const VECTOR_3D&, const VECTOR_3D&, float, float) {}

void PITCH_SHADOWS::cast_quad_shadow(const VECTOR_3D&, const VECTOR_3D&, const VECTOR_3D&, const VECTOR_3D&) {}
