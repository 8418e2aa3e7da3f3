/*
 * Turns a loaded model into draw packets, places them in the scene and redraws them with new
 * positions, lighting or colours. A build loads or borrows a model, groups its objects into
 * packets by texture page, sizes and allocates the packet arrays, registers static packets and
 * then writes the geometry through the transform step. Drawing rewrites vertices in the same
 * object order, so the indices written at build time stay valid. The software renderer folds all
 * objects into packet 0 and keeps a texture per triangle instead. Packet counts serve first as
 * totals for allocation and then as write positions, so they must be back at zero before geometry
 * is written.
 */
#include "presentation/model_instance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "engine/draw_interface.h"
#include "engine/render_states.h"
#include "presentation/model_loader.h"
#include "presentation/model_paths.h"
#include "presentation/pitch_shadows.h"
#include "presentation/scene_lights.h"

namespace {

const char* file_label(const char* model_file) { return model_file != nullptr ? model_file : "(shared model)"; }

bool begins_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Joins folder and name as they stand, so a folder must end with its own separator. The player
// lookup takes only PLAYER.TGA from the first folder and other names from the texture root. The
// first-existing lookup tries the folders in order, skips null entries and falls back to the root
// without testing that the file is there.
std::string texture_path(const char* texture, const char* const* folders, int32_t folder_count, int32_t lookup) {
  const char* first = folder_count > 0 ? folders[0] : nullptr;
  if (lookup == LOOKUP_PLAYER) {
    if (std::strcmp(texture, "PLAYER.TGA") == 0 && first != nullptr) return std::string(first) + texture;
    return std::string(TEXTURE_ROOT) + texture;
  }
  if (lookup == LOOKUP_FIRST_EXISTING) {
    for (int32_t i = 0; i < folder_count; ++i) {
      if (folders[i] == nullptr) continue;
      const std::string path = std::string(folders[i]) + texture;
      if (file_exists(path.c_str()) != 0) return path;
    }
    return std::string(TEXTURE_ROOT) + texture;
  }
  return std::string(first != nullptr ? first : TEXTURE_ROOT) + texture;
}

float dot(const VECTOR_3D& a, const VECTOR_3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// R v and transpose(R) v.
VECTOR_3D rotate(const MATRIX_3x3& r, const VECTOR_3D& v) {
  const float* m = r.m;
  return VECTOR_3D(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                   m[6] * v.x + m[7] * v.y + m[8] * v.z);
}
VECTOR_3D rotate_back(const MATRIX_3x3& r, const VECTOR_3D& v) {
  const float* m = r.m;
  return VECTOR_3D(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                   m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

// Adds the origin and turns the result into engine space by negating x and y, which is a half turn
// about z and so keeps handedness. For example p (100, 200, 0) and w (10, 0, 5) give (-110, -200,
// 5).
VECTOR_3D engine_vertex(const VECTOR_3D& p, const VECTOR_3D& w) { return VECTOR_3D(-(p.x + w.x), -(p.y + w.y), p.z + w.z); }

VECTOR_3D scaled(const VECTOR_3D& v, const VECTOR_3D& s) { return VECTOR_3D(s.x * v.x, s.y * v.y, s.z * v.z); }

// The model's colour as the packet lays it out: components 0, 1, 2 on the hardware renderer and
// 2, 1, 0 on the software renderer, which the colour writer puts back in reading order.
void write_model_colour(uint8_t* out, const QRM_COLOUR& colour) {
  const uint8_t r = colour_byte(colour.red);
  const uint8_t g = colour_byte(colour.green);
  const uint8_t b = colour_byte(colour.blue);
  if (is_software() != 0) {
    write_packet_colour(out, b, g, r, 255);
  } else {
    write_packet_colour(out, r, g, b, 255);
  }
}

// The two integer terms that light_level combines: base is the level at a dot product of 0, and
// scale is how far a dot product of 1 raises it.
struct SCENE_LIGHTING {
  int32_t base = 0;
  int32_t scale = 0;
  VECTOR_3D direction;  // in the model's frame
};

// Softened light moves 60% of the diffuse part into the base and leaves 40% to depend on
// direction. With ambient 50 and diffuse 200 it gives base 170 and scale 80. A vertex facing the
// light reaches 250 either way, but one at a dot product of -0.5 gets 130 softened and 0
// otherwise.
SCENE_LIGHTING scene_lighting(const MATRIX_3x3& rotation, bool softened) {
  uint8_t diffuse = 0;
  uint8_t ambient = 0;
  VECTOR_3D direction;
  get_light(diffuse, ambient, direction);
  SCENE_LIGHTING light;
  if (softened) {
    light.base = ambient + static_cast<int32_t>(std::nearbyint(0.6f * static_cast<float>(diffuse)));
    light.scale = static_cast<int32_t>(std::nearbyint(0.4f * static_cast<float>(diffuse)));
  } else {
    light.base = ambient;
    light.scale = diffuse;
  }
  // The transpose of a rotation is its inverse, so the light is brought into the model's frame
  // once and the stored normals need no rotation per vertex.
  light.direction = rotate_back(rotation, direction);
  return light;
}

struct TEXTURE_CHOICE {
  int32_t page = -1;
  int32_t kind = 0;
  // Set when the page has no texture. Such an object gets a packet to itself instead of joining
  // one with the same page.
  bool own_packet = false;
};

// Picks the page and packet kind for one texture. The name is uppercased in the caller's buffer,
// so the model record itself changes, and the prefix test and path lookup then see one spelling.
TEXTURE_CHOICE choose_texture_page(char* texture_name, const char* const* folders, int32_t folder_count, int32_t lookup,
                                   int32_t kind, const char* model_file) {
  TEXTURE_CHOICE choice;
  choice.kind = kind;
  if (lookup == LOOKUP_NONE) {
    choice.page = add_texture_page(nullptr);
    choice.own_packet = true;
    return choice;
  }
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char* c = texture_name; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  int32_t bits = 16;
  int32_t alpha_mode = 0;
  // The current texture format is global to the texture code, so it is saved here and put back
  // after the page is found or added. Otherwise the masked format would carry over to later
  // textures.
  texture_get_format(&bits, &alpha_mode);
  if (begins_with(texture_name, MASK_ALPHA_PREFIX)) {
    texture_set_format(16, 1);
    // A masked texture overrides the kind the caller asked for, and the value depends on the
    // renderer.
    choice.kind = is_software() != 0 ? 6 : 1;
  }
  const std::string path = texture_path(texture_name, folders, folder_count, lookup);
  if (path.size() >= static_cast<size_t>(TEXTURE_PATH_SIZE)) {
    render_list_fatal("Texture path too long in %s", file_label(model_file));
  }
  // An already registered page is reused, which is what lets assign_texture_packet merge objects
  // by comparing page numbers.
  choice.page = find_texture_page(path.c_str());
  if (choice.page < 0) choice.page = add_texture_page(path.c_str());
  texture_set_format(bits, alpha_mode);
  return choice;
}

}  // namespace

// Builds Rz(angles.z) * Ry(angles.y) * Rx(angles.x) from radians, so the x rotation is applied to
// a vector first and the z rotation last. Angles (0, 0, pi/2) take (1, 0, 0) to (0, 1, 0).
MATRIX_3x3 rotation_from_angles(const VECTOR_3D& angles) {
  const float sa = std::sin(angles.x), ca = std::cos(angles.x);
  const float sb = std::sin(angles.y), cb = std::cos(angles.y);
  const float sc = std::sin(angles.z), cc = std::cos(angles.z);
  MATRIX_3x3 r;
  r.set(cc * cb, cc * sb * sa - sc * ca, cc * sb * ca + sc * sa,  //
        sc * cb, sc * sb * sa + cc * ca, sc * sb * ca - cc * sa,  //
        -sb, cb * sa, cb * ca);
  return r;
}

// Clamps the product before converting it, since a float outside the integer range has no defined
// conversion. A NaN passes through the clamp, fails the self-comparison and adds nothing, leaving
// the base. Example: base 170, dot product -0.5 and scale 80 give 130.
uint8_t light_level(int32_t base, float dot_product, int32_t scale) {
  const float product = dot_product * static_cast<float>(scale);
  const float rounded = std::nearbyint(std::clamp(product, -1000.0f, 1000.0f));
  const int32_t level = base + (rounded == rounded ? static_cast<int32_t>(rounded) : 0);
  return static_cast<uint8_t>(std::clamp(level, 0, 255));
}

uint8_t colour_byte(float component) {
  const float product = component * 255.0f;
  // Written as a negated test so that NaN also ends here and gives 0, along with zero and negative
  // components.
  if (!(product > 0.0f)) return 0;
  if (product >= 255.0f) return 255;
  return static_cast<uint8_t>(std::nearbyint(product));
}

// Returns the index of the packet that will hold an object. Objects with the same page share a
// packet, which keeps the kind set by the first of them. A new packet is appended at most once per
// call, so the packet array needs no more entries than the model has objects.
int32_t assign_texture_packet(DRAW_PACKET* packets, int32_t& packet_count, char* texture_name, const char* const* folders,
                              int32_t folder_count, int32_t lookup, int32_t kind, const char* model_file) {
  const TEXTURE_CHOICE choice = choose_texture_page(texture_name, folders, folder_count, lookup, kind, model_file);
  if (!choice.own_packet) {
    for (int32_t i = 0; i < packet_count; ++i) {
      if (packets[i].page == choice.page) return i;
    }
  }
  const int32_t p = packet_count++;
  packets[p].page = choice.page;
  packets[p].kind = choice.kind;
  return p;
}

// Wraps the single folder in a list. A null folder becomes an empty list, which makes the lookup
// use the texture root.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::build(const char* model_file, const char* folder, QRM_MODEL* shared, int32_t kind,
                                        int32_t place, uint32_t key, const VECTOR_3D* scale, const VECTOR_3D* position,
                                        const VECTOR_3D* angles, int32_t colour_mode, int32_t lookup, int32_t gradient) {
  const char* folders[1] = {folder};
  build_from(model_file, folders, folder != nullptr ? 1 : 0, shared, kind, place, key, scale, position, angles,
             colour_mode, lookup, gradient);
}

// Null scale, position and angles mean unit size, the origin and no rotation. A non-null shared
// model is borrowed: the file name is then used only in error messages and the model is never
// released here.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::build_from(const char* model_file, const char* const* folders, int32_t folder_count,
                                             QRM_MODEL* shared, int32_t kind, int32_t place, uint32_t key,
                                             const VECTOR_3D* scale, const VECTOR_3D* position, const VECTOR_3D* angles,
                                             int32_t colour_mode, int32_t lookup, int32_t gradient) {
  // Must come before the flags are set, because it clears them, and before the new model is
  // stored, because it releases the one kept by an earlier build.
  free();
  transform_each_frame = 1;
  casts_shadow = 0;
  if (shared != nullptr) {
    model = shared;
    shared_model = 1;
  } else {
    load_model(model_file, model);
    shared_model = 0;
  }
  const int32_t count = model->object_count;
  // The per-object tables are filled up to this count below, so the limit has to be tested first.
  if (count > CAPACITY) render_list_fatal("Too many objects in model %s", file_label(model_file));

  // Opaque textures take their pages before the alpha-masked ones, which go last in descending order.
  int32_t front = 0;
  int32_t back = count - 1;
  // Fills the order from both ends. With objects 1 and 3 masked out of four, the order becomes 0,
  // 2, 3, 1. The transform and draw loops walk this same order.
  for (int32_t i = 0; i < count; ++i) {
    char* name = model->objects[i].texture_name;
    for (char* c = name; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    if (begins_with(name, MASK_ALPHA_PREFIX)) {
      object_order[back--] = i;
    } else {
      object_order[front++] = i;
    }
  }

  for (DRAW_PACKET& packet : packets) packet = DRAW_PACKET{};
  packet_count = 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t o = object_order[k];
    object_packet[o] = assign_texture_packet(packets, packet_count, model->objects[o].texture_name, folders, folder_count,
                                             lookup, kind, model_file);
  }

  const bool software = is_software() != 0;
  // Only packet 0 is filled in software, but the later entries keep their pages and object_packet
  // still points at them. transform reads those pages to find each triangle's texture.
  if (software && packet_count > 1) packet_count = 1;
  // First pass: the counts add up what each packet must hold. Two objects of 4 and 8 vertices in
  // one packet give 12 vertices, hence 48 colour bytes and, if either has coordinates, 24
  // coordinate floats.
  for (int32_t o = 0; o < count; ++o) {
    const QRM_OBJECT& object = model->objects[o];
    DRAW_PACKET& packet = packets[software ? 0 : object_packet[o]];
    packet.vertex_count += object.vertex_count;
    packet.colour_count += object.vertex_count;
    // Texture coordinates sit at their vertices' places, so a packet with any has room for all.
    if (software || object.texcoord_count > 0) packet.texcoord_count = 1;
    packet.triangle_count += object.face_count;
  }
  for (int32_t p = 0; p < packet_count; ++p) {
    DRAW_PACKET& packet = packets[p];
    packet.vertices = alloc_packet_array<VECTOR_3D>(packet.vertex_count, "vertext list");
    packet.texcoords = packet.texcoord_count != 0 ? alloc_packet_array<float>(packet.vertex_count * 2, "t_vertext list") : nullptr;
    packet.colours = alloc_packet_array<uint8_t>(packet.colour_count * 4, "colour_vertext list");
    // Starts as opaque white. Colour modes that write nothing, and vertices the model has no
    // colour for, rely on this fill.
    if (packet.colours != nullptr) std::memset(packet.colours, 255, static_cast<size_t>(packet.colour_count) * 4);
    packet.indices = alloc_packet_array<uint32_t>(packet.triangle_count * 3, "facet list");
    if (software) packet.facet_textures = alloc_packet_array<int32_t>(packet.triangle_count, "thandle list");
    // From here the counts are write positions, which transform advances as it appends objects.
    packet.vertex_count = packet.texcoord_count = packet.colour_count = packet.triangle_count = packet.facet_count = 0;
  }

  placement = place;
  // Keys and placement are set before registration, which chooses the list by placement.
  for (int32_t p = 0; p < packet_count; ++p) packets[p].key = key;
  register_packets();

  // Normals are prepared before transform because it reads them for the first lighting, and they
  // are kept so that draw can light again. The capacity picks the routine at compile time.
  if (colour_mode == COLOUR_LIT) {
    if constexpr (CAPACITY == SCENERY_NORMAL_SLOTS) {
      light_scenery_vertices(object_normals, *model);
    } else {
      light_marker_vertices(object_normals, *model);
    }
    lit = 1;
  } else {
    lit = 0;
  }
  transform(scale, position, angles, colour_mode);
  // Needs the transformed vertices and the model's object counts, so it runs after transform and
  // before the model may be released.
  if (gradient == GRADIENT_RADIAL || gradient == GRADIENT_ALONG_Z) apply_gradient(gradient);

  // Dynamic instances keep the model because draw transforms its vertices again. A static instance
  // releases a model it owns, and the null pointer then makes draw skip that step.
  if (placement == PLACE_DYNAMIC || placement == PLACE_DYNAMIC_SORTED) {
    keeps_model = 1;
  } else {
    keeps_model = 0;
    if (shared_model == 0) free_model(model);
    if (shared_model == 0) model = nullptr;
  }
}

// Dynamic placements are left out here because draw queues them itself. In software, plain static
// packets go to the sorted list as well.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::register_packets() {
  const bool software = is_software() != 0;
  for (int32_t p = 0; p < packet_count; ++p) {
    if (placement == PLACE_STATIC_SORTED || (placement == PLACE_STATIC && software)) {
      add_static_sorted_packet(&packets[p]);
    } else if (placement == PLACE_STATIC) {
      add_static_bucket_packet(&packets[p]);
    }
  }
}

// Appends all objects to their packets, starting from the current counts, so these must be zero on
// entry, as build_from leaves them.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::transform(const VECTOR_3D* scale, const VECTOR_3D* position, const VECTOR_3D* angles,
                                            int32_t colour_mode) {
  if (model == nullptr) return;
  const bool software = is_software() != 0;
  // Software skips the build-time lighting and keeps the white fill.
  if (colour_mode == COLOUR_LIT && software) colour_mode = COLOUR_WHITE;
  const MATRIX_3x3 rotation = angles != nullptr ? rotation_from_angles(*angles) : MATRIX_3x3{};
  const VECTOR_3D size = scale != nullptr ? *scale : VECTOR_3D(1, 1, 1);
  // Positions are multiplied by 100 to match the vertex units: (1, 2, 0) puts a vertex at the
  // model's origin at (-100, -200, 0).
  const VECTOR_3D origin = position != nullptr ? *position * 100.0f : VECTOR_3D();
  SCENE_LIGHTING light;
  if (colour_mode == COLOUR_LIT) light = scene_lighting(rotation, true);
  const int32_t count = model->object_count;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t o = object_order[k];
    const QRM_OBJECT& object = model->objects[o];
    DRAW_PACKET& packet = packets[software ? 0 : object_packet[o]];
    // Face indices count from the object's own first vertex, so they are shifted by the number of
    // vertices already in the packet.
    const int32_t base = packet.vertex_count;
    for (int32_t v = 0; v < object.vertex_count; ++v) {
      packet.vertices[packet.vertex_count++] = engine_vertex(origin, rotate(rotation, scaled(object.vertices[v], size)));
    }
    // Looked up through the object's original packet, even when software writes the geometry to
    // packet 0.
    const int32_t texture = render_list.pages[packets[object_packet[o]].page].texture;
    for (int32_t t = 0; t < object.face_count; ++t) {
      const uint16_t* i = object.faces[t].index;
      uint32_t* out = &packet.indices[packet.triangle_count++ * 3];
      // The corners are written in reverse order: face 0, 1, 2 with base 4 becomes 6, 5, 4. The
      // fourth word of the face is not used.
      out[0] = static_cast<uint32_t>(base + i[2]);
      out[1] = static_cast<uint32_t>(base + i[1]);
      out[2] = static_cast<uint32_t>(base + i[0]);
      if (software) packet.facet_textures[packet.facet_count++] = texture;
    }
    if (packet.texcoords != nullptr) {
      // Coordinates beyond the object's vertices are dropped and missing ones are zero, so the next
      // object's stay beside its vertices.
      float* uv = &packet.texcoords[static_cast<size_t>(base) * 2];
      for (int32_t v = 0; v < object.vertex_count; ++v) {
        const bool has = v < object.texcoord_count;
        uv[v * 2] = has ? object.texcoords[v].u : 0.0f;
        uv[v * 2 + 1] = has ? object.texcoords[v].v : 0.0f;
      }
      packet.texcoord_count = base + object.vertex_count;
    }
    uint8_t* colours = packet.colours != nullptr ? &packet.colours[static_cast<size_t>(base) * 4] : nullptr;
    if (colour_mode == COLOUR_LIT) {
      const VERTEX_NORMAL_SLOT& normals = object_normals[o];
      for (int32_t v = 0; v < object.vertex_count; ++v) {
        // A vertex without a normal gets a dot product of 0 and so the base level alone.
        const float d = v < normals.vertex_count ? dot(normals.normals[v], light.direction) : 0.0f;
        const uint8_t c = light_level(light.base, d, light.scale);
        write_packet_colour(&colours[v * 4], c, c, c, 255);
      }
    } else if (colour_mode == COLOUR_VERTEX || colour_mode == COLOUR_VERTEX_BRIGHT) {
      // In a single-object instance, a colour count that differs from the vertex count discards
      // the model's colours and paints the whole object grey. Larger instances use the colours
      // there are and leave the rest white.
      const bool grey = CAPACITY == 1 && object.colour_count != object.vertex_count;
      for (int32_t v = 0; v < object.vertex_count; ++v) {
        uint8_t* c = &colours[v * 4];
        if (grey) {
          write_packet_colour(c, 180, 180, 180, 255);
        } else if (v < object.colour_count) {
          write_model_colour(c, object.colours[v]);
        }
        if (colour_mode == COLOUR_VERTEX_BRIGHT && !software) {
          // Raises the three colour bytes to at least 100 and leaves alpha alone, so 40, 120, 0
          // becomes 100, 120, 100.
          for (int32_t b = 0; b < 3; ++b) c[b] = std::max<uint8_t>(c[b], 100);
        }
      }
    }
    packet.colour_count = base + object.vertex_count;
  }
}

// Rewrites only positions, and colours when lit. Indices and texture coordinates stay from the
// build, which works because objects are visited in the same order and with the same vertex
// counts.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::draw(const VECTOR_3D& position, const float* rotation, int32_t do_not_queue,
                                       const VECTOR_3D* scale) {
  const bool software = is_software() != 0;
  if (transform_each_frame != 0 && model != nullptr) {
    const VECTOR_3D origin = position * 100.0f;
    MATRIX_3x3 r;
    // The caller's rotation is nine floats, row by row, as rotate reads them.
    if (rotation != nullptr) std::memcpy(r.m, rotation, sizeof r.m);
    for (int32_t p = 0; p < packet_count; ++p) {
      packets[p].vertex_count = 0;
      if (lit != 0) packets[p].colour_count = 0;
    }
    const int32_t count = model->object_count;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t o = object_order[k];
      const QRM_OBJECT& object = model->objects[o];
      DRAW_PACKET& packet = packets[software ? 0 : object_packet[o]];
      for (int32_t v = 0; v < object.vertex_count; ++v) {
        const VECTOR_3D w = scale != nullptr ? scaled(object.vertices[v], *scale) : object.vertices[v];
        packet.vertices[packet.vertex_count++] = engine_vertex(origin, rotate(r, w));
      }
    }
    if (render_list.lighting_on != 0 && lit != 0) {
      // Uses the full diffuse range here, unlike the softened light of the build, so sides turned
      // from the light come out darker.
      const SCENE_LIGHTING light = scene_lighting(r, false);
      for (int32_t k = 0; k < count; ++k) {
        const int32_t o = object_order[k];
        const VERTEX_NORMAL_SLOT& normals = object_normals[o];
        DRAW_PACKET& packet = packets[software ? 0 : object_packet[o]];
        for (int32_t v = 0; v < model->objects[o].vertex_count; ++v) {
          const float d = v < normals.vertex_count ? dot(normals.normals[v], light.direction) : 0.0f;
          const uint8_t c = light_level(light.base, d, light.scale);
          write_packet_colour(&packet.colours[static_cast<size_t>(packet.colour_count++) * 4], c, c, c, 255);
        }
      }
    }
  }
  // This placement queues with the key it already has, from the build or set_key. The other
  // software path replaces the key on each draw.
  if (placement == PLACE_DYNAMIC_SORTED) {
    queue_sorted();
  } else if (software) {
    // The position gets the same scaling and sign changes as engine_vertex gives an origin, so the
    // distance is measured in engine space.
    const uint32_t key = camera_distance_key(VECTOR_3D(-100.0f * position.x, -100.0f * position.y, 100.0f * position.z));
    for (int32_t p = 0; p < packet_count; ++p) packets[p].key = key;
    // Lets the caller hold the packets back and queue them later through queue_sorted. The flag
    // has no effect on the other two paths.
    if (do_not_queue == 0) queue_sorted();
  } else {
    for (int32_t p = 0; p < packet_count; ++p) add_bucket_packet(&packets[p]);
  }
  // Comes after the vertex update, so the first vertex passed on is this frame's position in
  // engine space.
  if (casts_shadow != 0 && packet_count > 0 && packets[0].vertices != nullptr) {
    if constexpr (CAPACITY == 1) {
      pitch_shadows.cast_single_packet_shadow(*this, packets[0].vertices[0]);
    } else {
      pitch_shadows.cast_instance_shadow(*this, packets[0].vertices[0]);
    }
  }
}

// With replace at 0 only alpha changes. Otherwise the colour is written as c3, c2, c1, and in
// software the triangles also lose their textures, which draw does not restore. A later draw that
// relights the instance overwrites both colour and alpha.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::set_colour(uint8_t alpha, int32_t replace, uint8_t c1, uint8_t c2, uint8_t c3) {
  const bool software = is_software() != 0;
  for (int32_t p = 0; p < packet_count; ++p) {
    DRAW_PACKET& packet = packets[p];
    for (int32_t v = 0; v < packet.colour_count; ++v) {
      uint8_t* c = &packet.colours[static_cast<size_t>(v) * 4];
      if (replace != 0) {
        write_packet_colour(c, c3, c2, c1, alpha);
      } else {
        c[3] = alpha;
      }
    }
    // -1 is the texture manager's "no texture" (row 0 is a real one).
    if (replace != 0 && software && packet.facet_textures != nullptr) {
      std::fill(packet.facet_textures, packet.facet_textures + packet.facet_count, -1);
    }
  }
}

template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::set_key(uint32_t key) {
  for (int32_t p = 0; p < packet_count; ++p) packets[p].key = key;
}

template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::queue_sorted() {
  queue_sorted_packets(packets, packet_count);
}

// Returns the instance to its empty state. A borrowed model is only forgotten, and an owned one is
// released only if the build kept it, since a static build has already done so. That test must run
// before the flags are cleared.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::free() {
  for (DRAW_PACKET& packet : packets) free_packet_arrays(packet);
  free_vertex_normals(object_normals, CAPACITY);
  if (keeps_model != 0 && shared_model == 0) free_model(model);
  model = nullptr;
  packet_count = 0;
  transform_each_frame = casts_shadow = lit = keeps_model = shared_model = 0;
  placement = PLACE_STATIC;
}

// Makes the vertices white and fully transparent, ranks them by distance and gives the farther
// half an alpha of 140. Measures 9, 1, 4, 0 mark vertices 0 and 2.
template <int32_t CAPACITY>
void MODEL_INSTANCE_OF<CAPACITY>::apply_gradient(int32_t gradient) {
  const int32_t count = model->object_count;
  for (int32_t o = 0; o < count; ++o) {
    const int32_t vertices = model->objects[o].vertex_count;
    DRAW_PACKET& packet = packets[is_software() != 0 ? 0 : object_packet[o]];
    if (vertices <= 0 || packet.colours == nullptr) continue;
    packet.colour_count = vertices;
    for (int32_t v = 0; v < vertices; ++v) write_packet_colour(&packet.colours[v * 4], 255, 255, 255, 0);
    std::vector<int32_t> order(static_cast<size_t>(vertices));
    std::vector<float> measure(static_cast<size_t>(vertices));
    for (int32_t v = 0; v < vertices; ++v) {
      const VECTOR_3D p = packet.vertices[v] * 0.01f;
      order[static_cast<size_t>(v)] = v;
      // The radial measure is the squared distance from the y axis. No root is needed because only
      // the ranking matters.
      measure[static_cast<size_t>(v)] = gradient == GRADIENT_RADIAL ? p.x * p.x + p.z * p.z : std::fabs(p.z);
    }
    // An exchange sort, largest first; equal measures keep their order.
    for (int32_t pass = 0; pass < vertices; ++pass) {
      // The cost grows with the square of the vertex count: 1000 vertices take 499,500
      // comparisons.
      for (int32_t i = 0; i + 1 < vertices - pass; ++i) {
        const size_t a = static_cast<size_t>(i), b = a + 1;
        if (measure[a] < measure[b]) {
          std::swap(measure[a], measure[b]);
          std::swap(order[a], order[b]);
        }
      }
    }
    // Integer division rounds down, so of five vertices two are marked.
    for (int32_t i = 0; i < vertices / 2; ++i) packet.colours[order[static_cast<size_t>(i)] * 4 + 3] = 140;
  }
}

// Builds from the instance's own copy of the model at unit size, unrotated at the origin. The
// first folder wins over the second when both hold the texture.
void MODEL_INSTANCE::build_with_folders(const char* model_file, const char* first_folder, const char* second_folder,
                                        int32_t kind, int32_t place, uint32_t key, int32_t colour_mode) {
  const char* folders[2] = {first_folder, second_folder};
  build_from(model_file, folders, 2, nullptr, kind, place, key, nullptr, nullptr, nullptr, colour_mode,
             LOOKUP_FIRST_EXISTING, GRADIENT_NONE);
}

// Prepares an untextured packet of separate triangles without a model. No positions are written
// here, so the caller has to fill the vertices. For two triangles it makes room for 6 vertices, 12
// coordinate floats and 24 colour bytes. A negative count is taken as 0.
void SMALL_MODEL_INSTANCE::build_colour_only(int32_t triangle_count, int32_t kind, int32_t place, uint32_t key) {
  free();
  // Keeps draw from rebuilding the vertices, which here come from the caller and not from a model.
  transform_each_frame = 0;
  casts_shadow = 0;
  lit = 0;
  const int32_t n = std::max(triangle_count, 0);
  DRAW_PACKET& packet = packets[0];
  packet = DRAW_PACKET{};
  packet.page = add_texture_page(nullptr);
  packet.kind = kind;
  packet.key = key;
  packet.vertices = alloc_packet_array<VECTOR_3D>(3 * n, "vertext list");
  packet.texcoords = alloc_packet_array<float>(3 * n * 2, "t_vertext list");
  packet.colours = alloc_packet_array<uint8_t>(3 * n * 4, "colour_vertext list");
  if (packet.colours != nullptr) std::memset(packet.colours, 255, static_cast<size_t>(3 * n) * 4);
  packet.indices = alloc_packet_array<uint32_t>(3 * n, "facet list");
  // No vertices are shared between triangles, so the indices simply run from 0 to 3n - 1.
  for (int32_t i = 0; i < 3 * n; ++i) packet.indices[i] = static_cast<uint32_t>(i);
  packet.vertex_count = packet.texcoord_count = packet.colour_count = 3 * n;
  packet.triangle_count = n;
  if (is_software() != 0) {
    // The colour-vertex page has no texture.
    packet.facet_textures = alloc_packet_array<int32_t>(n, "thandle list");
    if (packet.facet_textures != nullptr) std::fill(packet.facet_textures, packet.facet_textures + n, -1);
    packet.facet_count = n;
  }
  packet_count = 1;
  object_packet[0] = 0;
  object_order[0] = 0;
  placement = place;
  register_packets();
}

// The template bodies are defined in this source file, so these two capacities are the ones other
// sources can link against. Another capacity needs its own line here.
template struct MODEL_INSTANCE_OF<300>;
template struct MODEL_INSTANCE_OF<1>;
