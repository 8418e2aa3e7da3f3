// The shadows cast on the pitch: the one global shadow object that player models bind to when they
// are built and that instances and player models cast into each frame. Nothing is cast yet:
// binding gives no slot and every cast does nothing.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER_MODEL;
struct MODEL_BONE_FRAME;
template <int32_t CAPACITY>
struct MODEL_INSTANCE_OF;

struct PITCH_SHADOWS {
  // A slot for a player model at a shadow quality 0-2, or -1 for none.
  int32_t bind_shadow(const PLAYER_MODEL& model, int32_t quality);
  void unbind_shadow(int32_t slot);
  // Queues the model's shadow for this frame from its bone frames (centimetres).
  void cast_model_shadow(const PLAYER_MODEL& model, int32_t slot, int32_t flags, const MODEL_BONE_FRAME* frames);
  // Queues an instance's shadow at a position in engine units.
  void cast_instance_shadow(const MODEL_INSTANCE_OF<300>& instance, const VECTOR_3D& position);
  void cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>& instance, const VECTOR_3D& position);
};

extern PITCH_SHADOWS pitch_shadows;
