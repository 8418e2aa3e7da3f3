// The shadows cast on the pitch: extra geometry lying flat on the ground, textured with the pitch's
// own texture at the coordinates the pitch has beneath it and darkened by a grey vertex colour
// (software renderer: drawn with a darkened copy of the pitch texture instead). The venue load
// cuts the pitch into axis-aligned facets that map ground x and z to texture u and v; every frame
// the posts, flags, players, officials and ball project themselves along each shadow light onto
// the ground into packets of the facet's page, and the packets join the render list once, after
// the markers, between the pitch and its markings.
#pragma once
#include <cstdint>

#include "match_model/vector_maths.h"
#include "presentation/render_list.h"

struct PLAYER_MODEL;
struct MODEL_BONE_FRAME;
struct QRM_MODEL;
template <int32_t CAPACITY>
struct MODEL_INSTANCE_OF;

// How the pitch is cut into shadow pieces: by its own objects, or as the whole pitch.
constexpr int32_t PITCH_SHADOWS_BY_OBJECTS = 0;
constexpr int32_t PITCH_SHADOWS_WHOLE_PITCH = 1;

constexpr int32_t SHADOW_PACKETS = 300;
constexpr int32_t SHADOW_MIN_PACKETS = 34;
constexpr int32_t SHADOW_PACKET_ROOM = 1150;  // vertices and triangles a packet holds
constexpr int32_t SHADOW_SLOTS = 500;
constexpr int32_t SHADOW_BOUND_LIMIT = 499;
constexpr int32_t SHADOW_SLOT_FREE = 3;
constexpr int32_t SHADOW_PAGES = 20;
constexpr uint32_t SHADOW_KEY = static_cast<uint32_t>(-31);  // after the pitch (-21), before the markings (-32)
constexpr uint32_t SHADOW_DAY_COLOUR = 0xFFAAAAAAu;
constexpr uint32_t SHADOW_NIGHT_COLOUR = 0xFFA0A0A0u;

// One axis-aligned rectangle of the pitch in the ground plane (world centimetres) and its linear
// map from x and z to the texture: u follows z, v follows x.
struct PITCH_FACET {
  uint16_t page_index = 0;
  VECTOR_3D max_corner;
  VECTOR_3D min_corner;
  VECTOR_3D inverse_extent;
  float max_uv[2] = {0, 0};
  float min_uv[2] = {0, 0};
  float uv_span[2] = {0, 0};
};

struct PITCH_SHADOWS {
  uint8_t enabled = 1;
  // 0 when this match's pitch gave the software renderer no shadow texture: nothing is cast.
  uint8_t casting = 1;
  DRAW_PACKET* current_packet = nullptr;
  int32_t packet_count = 0;
  DRAW_PACKET packets[SHADOW_PACKETS];
  int32_t packets_in_use = 0;
  int32_t* quality_list = nullptr;
  int32_t bound_count = 0;
  PITCH_FACET* facets = nullptr;
  int32_t facet_count = 0;
  int32_t pages[SHADOW_PAGES] = {};
  int32_t page_count = 0;
  uint32_t shadow_colour = SHADOW_DAY_COLOUR;

  PITCH_SHADOWS() { clear_pitch_shadows(); }

  // Enabled, nothing held, the day colour, every packet unclaimed (kind by renderer, key -31).
  void clear_pitch_shadows();
  // Venue load: the pitch instance (the page of each object's packet), the pitch model the shadows
  // fall on, how it is cut, and (software) the folder of the darkened pitch textures. The model is
  // the caller's and may be freed afterwards. Every binding is cleared.
  void init_pitch_shadows(const MODEL_INSTANCE_OF<300>& pitch_instance, const QRM_MODEL& pitch, int32_t mode,
                          const char* texture_folder);
  void free_pitch_shadows();
  // The colour every shadow is drawn in, ARGB (night venues grey 160).
  void set_shadow_colour(uint32_t argb);
  // Start of each world frame: no shadow cast yet; after the markers: this frame's shadows queued.
  void reset_shadows();
  void draw_shadows();

  // A slot for a player model at a shadow quality (above 2 kept as 2): 0 while shadows are off,
  // -1 once 499 are bound or before any venue.
  int32_t bind_shadow(const PLAYER_MODEL& model, int32_t quality);
  void unbind_shadow(int32_t slot);
  // The model's shadow for this frame from its bone frames (world centimetres), by its slot's
  // quality: 0 the whole model, 1 a limb outline, 2 a simple outline.
  void cast_model_shadow(const PLAYER_MODEL& model, int32_t slot, int32_t flags, const MODEL_BONE_FRAME* frames);
  // An instance's shadow from its packets (draw frame), its position in world centimetres.
  void cast_instance_shadow(const MODEL_INSTANCE_OF<300>& instance, const VECTOR_3D& position);
  void cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>& instance, const VECTOR_3D& position);
  // A pole from its base to its top (world centimetres) with its half-widths there, and a flat
  // four-cornered piece (a flag's cloth).
  void cast_pole_shadow(const VECTOR_3D& base, const VECTOR_3D& top, float base_half_width, float top_half_width);
  void cast_quad_shadow(const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, const VECTOR_3D& d);

  // The facet holding the point (strictly inside; else the last, and false) copied out, and the
  // current packet: one of the facet's page with room for the triangles and vertices asked, or
  // the first unclaimed one. No such packet leaves the current packet null.
  bool select_shadow_packet(float x, float y, float z, PITCH_FACET& facet, int32_t triangles, int32_t vertices);
  // Texture coordinates from the facet for the current packet's vertices from first on; the
  // counts follow the vertices (software: facet textures follow the triangles).
  void map_shadow_texcoords(int32_t first, const PITCH_FACET& facet);
  // The two triangles of the last four vertices, n the vertex count after them.
  void add_quad_triangles(int32_t n);
  // The current packet's last n triangles all facing up.
  void fix_shadow_winding(int32_t n);

  // The player casters behind cast_model_shadow.
  void cast_full_player_shadow(const PLAYER_MODEL& model, const MODEL_BONE_FRAME* frames);
  void cast_limb_player_shadow(const MODEL_BONE_FRAME* frames);
  void cast_simple_player_shadow(const MODEL_BONE_FRAME* frames);

 private:
  void cast_copied_shadow(const DRAW_PACKET* first, int32_t first_count, const DRAW_PACKET* second, int32_t second_count,
                          const VECTOR_3D& reference);
  void add_vertex(float x, float z);
  void add_triangle(int32_t a, int32_t b, int32_t c);
};

extern PITCH_SHADOWS pitch_shadows;

// The shadow light: its unit direction of travel toward a reference point (world), or false for a
// light that cannot cast onto the ground (not travelling down).
bool shadow_light_direction(int32_t index, const VECTOR_3D& reference, VECTOR_3D& direction);
// Where a world point lands on the ground along the light.
VECTOR_3D shadow_landing(const VECTOR_3D& point, const VECTOR_3D& light);
