/*
 * Turns a small quad model into a draw packet and draws it as a gauge cut off at a given value.
 * Building copies the model's texture name, texture coordinates and faces into the bar, with unit
 * corners that depend on the fill direction. Drawing scales those untouched base values into the
 * packet each time, so nothing builds up from one draw to the next. The texture is held
 * separately: acquire it after building and before drawing, and release it before building the bar
 * again, since building forgets the index.
 */
#include "presentation/hud_bars.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/fatal_error.h"
#include "engine/draw_interface.h"
#include "engine/texture_manager.h"
#include "presentation/model_loader.h"

namespace {

HUD_BAR bars[HUD_BAR_COUNT];

// The unit quads by direction, vertices 0 to 3; x is the fill axis, y runs up to the anchor line.
const VECTOR_3D GROWS_LEFT_QUAD[HUD_BAR_VERTEX_COUNT] = {
    VECTOR_3D(0, -1, 0), VECTOR_3D(-1, -1, 0), VECTOR_3D(0, 0, 0), VECTOR_3D(-1, 0, 0)};
const VECTOR_3D GROWS_RIGHT_QUAD[HUD_BAR_VERTEX_COUNT] = {
    VECTOR_3D(1, -1, 0), VECTOR_3D(0, -1, 0), VECTOR_3D(1, 0, 0), VECTOR_3D(0, 0, 0)};

// The reference screen's centre, which the overlay camera puts at the origin.
constexpr float REFERENCE_CENTRE_X = 320.0f;
constexpr float REFERENCE_CENTRE_Y = 240.0f;

[[noreturn]] void refuse_model(const char* path) {
  const std::string text = std::string("Couldn't load file: ") + path;
  fatal_error_text(text.c_str(), 0, 0, __FILE__, __LINE__);
}

// The packet indexes only its own four vertices, so the model must be exactly what a bar needs.
bool is_bar_quad(const QRM_MODEL& model) {
  if (model.object_count < 1 || model.objects == nullptr) return false;
  const QRM_OBJECT& object = model.objects[0];
  if (object.texcoord_count < HUD_BAR_VERTEX_COUNT || object.texcoords == nullptr) return false;
  if (object.face_count < HUD_BAR_TRIANGLE_COUNT || object.faces == nullptr) return false;
  for (int32_t t = 0; t < HUD_BAR_TRIANGLE_COUNT; ++t) {
    for (int32_t k = 0; k < 3; ++k) {
      // Indices 0 to 3 address both the four corners and the four texture coordinates; a 4 would
      // read past either array.
      if (object.faces[t].index[k] >= HUD_BAR_VERTEX_COUNT) return false;
    }
  }
  return true;
}

}  // namespace

void build_hud_bar(HUD_BAR& bar, const char* model_file, int32_t direction) {
  QRM_MODEL* model = nullptr;
  load_model(model_file, model);
  if (model == nullptr || !is_bar_quad(*model)) refuse_model(model_file);
  const QRM_OBJECT& object = model->objects[0];

  std::string texture = object.texture_name;
  // The unsigned char parameter matters: toupper is undefined for the negative values a plain char
  // can hold. The root is added afterwards, as it stands.
  std::transform(texture.begin(), texture.end(), texture.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::string name = TEXTURE_ROOT + texture;
  // At 255 characters the name still fits with its terminator, which the cleared buffer supplies.
  if (name.size() >= static_cast<size_t>(HUD_BAR_TEXTURE_NAME_SIZE)) refuse_model(model_file);

  free_packet_arrays(bar.packet);
  std::memset(bar.texture_name, 0, sizeof(bar.texture_name));
  std::memcpy(bar.texture_name, name.c_str(), name.size());
  for (int32_t i = 0; i < HUD_BAR_VERTEX_COUNT; ++i) {
    bar.base_texcoords[i][0] = object.texcoords[i].u;
    bar.base_texcoords[i][1] = object.texcoords[i].v;
  }

  DRAW_PACKET& packet = bar.packet;
  packet.vertices = alloc_packet_array<VECTOR_3D>(HUD_BAR_VERTEX_COUNT, "vertext list");
  packet.vertex_count = HUD_BAR_VERTEX_COUNT;
  packet.texcoords = alloc_packet_array<float>(HUD_BAR_VERTEX_COUNT * 2, "t_vertext list");
  packet.texcoord_count = HUD_BAR_VERTEX_COUNT;
  packet.colours = alloc_packet_array<uint8_t>(HUD_BAR_VERTEX_COUNT * 4, "colour_vertext list");
  std::memset(packet.colours, 0xFF, HUD_BAR_VERTEX_COUNT * 4);
  packet.colour_count = HUD_BAR_VERTEX_COUNT;
  packet.indices = alloc_packet_array<uint32_t>(HUD_BAR_TRIANGLE_COUNT * 3, "facet list");
  for (int32_t t = 0; t < HUD_BAR_TRIANGLE_COUNT; ++t) {
    // The corners go in backwards, so a face 0, 1, 2 is stored as 2, 1, 0 and its winding is
    // reversed.
    for (int32_t k = 0; k < 3; ++k) packet.indices[t * 3 + k] = object.faces[t].index[2 - k];
  }
  packet.triangle_count = HUD_BAR_TRIANGLE_COUNT;
  packet.kind = 2;
  // The renderer is asked only here: a bar built under the other one has no per-triangle array,
  // and acquiring a texture then fills nothing.
  if (is_software() != 0) {
    // -1 leaves a triangle untextured until the bar's texture is acquired (row 0 is a real texture).
    packet.facet_textures = alloc_packet_array<int32_t>(HUD_BAR_TRIANGLE_COUNT, "thandle list");
    std::fill(packet.facet_textures, packet.facet_textures + HUD_BAR_TRIANGLE_COUNT, -1);
    packet.facet_count = HUD_BAR_TRIANGLE_COUNT;
  }
  bar.texture = -1;

  bar.fill_direction = direction == HUD_BAR_GROWS_LEFT ? HUD_BAR_GROWS_LEFT : HUD_BAR_GROWS_RIGHT;
  const VECTOR_3D* quad = bar.fill_direction == HUD_BAR_GROWS_LEFT ? GROWS_LEFT_QUAD : GROWS_RIGHT_QUAD;
  std::copy(quad, quad + HUD_BAR_VERTEX_COUNT, bar.base_vertices);
  free_model(model);
}

void load_hud_bars() {
  for (int32_t i = 0; i < HUD_BAR_COUNT; ++i) build_hud_bar(bars[i], HUD_BAR_FILES[i].model, HUD_BAR_FILES[i].fill_direction);
}

// Texture references are not given back here; they are released apart.
void free_hud_bars() {
  for (HUD_BAR& bar : bars) free_packet_arrays(bar.packet);
}

HUD_BAR* hud_bar(int32_t index) { return index >= 0 && index < HUD_BAR_COUNT ? &bars[index] : nullptr; }

void acquire_hud_bar_texture(HUD_BAR& bar) {
  bar.texture = texture_acquire(bar.texture_name);
  if (bar.packet.facet_textures != nullptr) {
    for (int32_t t = 0; t < bar.packet.facet_count; ++t) bar.packet.facet_textures[t] = bar.texture;
  }
}

void release_hud_bar_texture(HUD_BAR& bar) {
  // Releasing does not reset the index, so this test stops only a bar whose index is still
  // negative; callers must match each release to one acquire.
  if (bar.texture < 0) return;
  // The row and its index stay, so every acquire and release of the same bar pair up.
  texture_release(bar.texture, 0);
}

void draw_hud_bar(HUD_BAR& bar, float x, float y, float width, float height, float value) {
  DRAW_PACKET& packet = bar.packet;
  if (packet.vertices == nullptr) return;
  // Moves the origin from the reference screen's corner to its centre: x 420, y 300 becomes 100,
  // 60.
  const VECTOR_3D anchor(x - REFERENCE_CENTRE_X, y - REFERENCE_CENTRE_Y, 0.0f);
  for (int32_t i = 0; i < HUD_BAR_VERTEX_COUNT; ++i) {
    packet.vertices[i] = VECTOR_3D(bar.base_vertices[i].x * width, bar.base_vertices[i].y * height, bar.base_vertices[i].z);
    packet.texcoords[i * 2] = bar.base_texcoords[i][0];
    packet.texcoords[i * 2 + 1] = bar.base_texcoords[i][1];
  }
  // The moving edge of the quad and of its texture go together: the texture is cut, not squeezed.
  const float c = std::clamp(value, 0.0f, 100.0f) * 0.01f;
  const float(*base)[2] = bar.base_texcoords;
  if (bar.fill_direction == HUD_BAR_GROWS_LEFT) {
    // Corners 1 and 3 are the moving left edge. With width 100, value 25 and u running from 1 at
    // corner 0 to 0 at corner 1, c is 0.25, corner 1 moves to x -25 and its u becomes 0.75.
    packet.texcoords[1 * 2] = base[0][0] + c * (base[1][0] - base[0][0]);
    packet.texcoords[3 * 2] = base[2][0] + c * (base[3][0] - base[2][0]);
    packet.vertices[1].x *= c;
    packet.vertices[3].x *= c;
  } else {
    // Here corners 0 and 2 move while 1 and 3 stay on the anchor, so the interpolation starts from
    // the odd corners.
    packet.texcoords[0 * 2] = base[1][0] + c * (base[0][0] - base[1][0]);
    packet.texcoords[2 * 2] = base[3][0] + c * (base[2][0] - base[3][0]);
    packet.vertices[0].x *= c;
    packet.vertices[2].x *= c;
  }
  for (int32_t i = 0; i < HUD_BAR_VERTEX_COUNT; ++i) {
    // The anchor is added last; scaling x by c after this would shift the fixed edge as well.
    packet.vertices[i].x += anchor.x;
    packet.vertices[i].y += anchor.y;
    packet.vertices[i].z += anchor.z;
  }
  texture_bind(bar.texture);
  draw_packet_kinds[2](packet);
}
