// The shadows cast on the pitch: the one global shadow object that player models bind to when they
// are built and that the venue, instances, player models, posts and flags cast into each frame.
// Nothing is cast yet: binding gives no slot, the venue's set-up keeps nothing and every cast and
// queue does nothing.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"

struct PLAYER_MODEL;
struct MODEL_BONE_FRAME;
struct QRM_MODEL;
template <int32_t CAPACITY>
struct MODEL_INSTANCE_OF;

// How the pitch is cut into shadow pieces: by its own objects, or as the whole pitch.
constexpr int32_t PITCH_SHADOWS_BY_OBJECTS = 0;
constexpr int32_t PITCH_SHADOWS_WHOLE_PITCH = 1;

struct PITCH_SHADOWS {
  // Venue load: the pitch model the shadows fall on, how it is cut, and (software) the shadow
  // textures' folder, or none; the model is the caller's and may be freed afterwards.
  void init_pitch_shadows(const QRM_MODEL& pitch, int32_t mode, const char* texture_folder);
  void free_pitch_shadows();
  // The colour every shadow is drawn in (night venues grey).
  void set_shadow_colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
  // Start of each world frame: no shadow cast yet; after the markers: this frame's shadows queued.
  void reset_shadows();
  void draw_shadows();

  // A slot for a player model at a shadow quality 0-2, or -1 for none.
  int32_t bind_shadow(const PLAYER_MODEL& model, int32_t quality);
  void unbind_shadow(int32_t slot);
  // Queues the model's shadow for this frame from its bone frames (centimetres).
  void cast_model_shadow(const PLAYER_MODEL& model, int32_t slot, int32_t flags, const MODEL_BONE_FRAME* frames);
  // Queues an instance's shadow at a position in engine units.
  void cast_instance_shadow(const MODEL_INSTANCE_OF<300>& instance, const VECTOR_3D& position);
  void cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>& instance, const VECTOR_3D& position);
  // A pole from its base to its top (centimetres, pitch axes) with its half-widths there, and a flat
  // four-cornered piece (a flag's cloth).
  void cast_pole_shadow(const VECTOR_3D& base, const VECTOR_3D& top, float base_half_width, float top_half_width);
  void cast_quad_shadow(const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, const VECTOR_3D& d);
};

extern PITCH_SHADOWS pitch_shadows;
