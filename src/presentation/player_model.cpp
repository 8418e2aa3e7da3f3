/*
 * Builds, draws and frees one level of detail of a skinned body. The build gives objects and skin
 * groups their texture pages, sizes the packets from the counts, then lays out indices,
 * coordinates and skin sources once, so that a frame writes only vertices and colours. Layout and
 * draw both append the bone objects in bone order, and the stored indices hold only while those
 * two loops agree. Skin vertices are copies of posed bone vertices, so they are filled after the
 * bones, and the shadow is cast after both. The software path keeps the whole body in rigid packet
 * 0.
 */
#include "presentation/player_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "presentation/model_instance.h"
#include "presentation/model_loader.h"
#include "presentation/model_variant.h"
#include "presentation/pitch_shadows.h"
#include "presentation/scene_lights.h"

namespace {

const char* body_label(const char* model_file) { return model_file != nullptr ? model_file : "(shared model)"; }

// "Body model <file> <what>", fatal.
[[noreturn]] void refuse_body(const char* model_file, const std::string& what) {
  render_list_fatal("%s", (std::string("Body model ") + body_label(model_file) + " " + what).c_str());
}

struct PACKET_LABELS {
  const char* vertices;
  const char* texcoords;
  const char* colours;
  const char* triangles;
};
constexpr PACKET_LABELS RIGID_LABELS = {"vertext list", "t_vertext list", "colour_vertext list", "facet list"};
constexpr PACKET_LABELS FLEXI_LABELS = {"flexi vertext list", "flexi t_vertext list", "flexi colour_vertext list",
                                        "flexi facet list"};

// The counts hold the sizes on the way in; the arrays are made and the counts cleared.
void alloc_packet(DRAW_PACKET& packet, const PACKET_LABELS& labels, bool facets) {
  // Two floats and four colour bytes go to each vertex, and three indices to each triangle: 100
  // vertices take 200 floats and 400 bytes.
  packet.vertices = alloc_packet_array<VECTOR_3D>(packet.vertex_count, labels.vertices);
  packet.texcoords = alloc_packet_array<float>(packet.vertex_count * 2, labels.texcoords);
  packet.colours = alloc_packet_array<uint8_t>(packet.vertex_count * 4, labels.colours);
  // Opaque white is the starting colour, and it remains for vertices whose object brings no colour
  // of its own.
  if (packet.colours != nullptr) std::memset(packet.colours, 255, static_cast<size_t>(packet.vertex_count) * 4);
  packet.indices = alloc_packet_array<uint32_t>(packet.triangle_count * 3, labels.triangles);
  if (facets) packet.facet_textures = alloc_packet_array<int32_t>(packet.triangle_count, "thandle list");
}

// The arrays, the page and the key are left alone: the layout still reads the page after clearing
// the counts.
void clear_counts(DRAW_PACKET& packet) {
  packet.vertex_count = packet.texcoord_count = packet.colour_count = packet.triangle_count = packet.facet_count = 0;
}

// A page outside the table gives -1 instead of a read past its end.
int32_t page_texture(int32_t page) { return page >= 0 && page < TEXTURE_PAGE_ROWS ? render_list.pages[page].texture : -1; }

// A row naming the object or group points at its first coordinate, and so does the next row of the
// same name.
void note_texcoord_rows(PLAYER_MODEL& pm, const char* name, float* texcoords) {
  // Rows are numbered as in the source model, not in the merged body, which is freed at the end of
  // the build.
  if (pm.source_model == nullptr || name == nullptr || name[0] == '\0') return;
  const int32_t row = find_uv_option(*pm.source_model, 0, name);
  if (row < 0 || row >= PLAYER_MODEL_ROWS) return;
  pm.texcoord_rows[row] = texcoords;
  // The search resumes one row further on, so with the name in rows 3 and 7 both get the pointer;
  // a third row of that name would stay null.
  const int32_t next = find_uv_option(*pm.source_model, row + 1, name);
  if (next >= 0 && next < PLAYER_MODEL_ROWS) pm.texcoord_rows[next] = texcoords;
}

void append_texcoords(DRAW_PACKET& packet, int32_t first, const QRM_TEXCOORD* texcoords, int32_t texcoord_count,
                      int32_t vertex_count) {
  // Each coordinate stays beside its vertex: missing ones are zero, extra ones are dropped.
  for (int32_t v = 0; v < vertex_count; ++v) {
    const bool has = texcoords != nullptr && v < texcoord_count;
    // Coordinates lie in pairs: with first at 10, vertex 3 writes floats 26 and 27.
    packet.texcoords[(first + v) * 2] = has ? texcoords[v].u : 0.0f;
    packet.texcoords[(first + v) * 2 + 1] = has ? texcoords[v].v : 0.0f;
  }
  packet.texcoord_count = first + vertex_count;
}

// Fills the packets in the order the draw appends vertices: bone objects by bone number, then skin
// groups. It starts from cleared counts, so a second call with 19 bones overwrites the first
// layout. That matters in software, where the extra object is placed ahead of the skin and moves
// each group's base up by its vertex count.
void lay_variant(PLAYER_MODEL& pm, int32_t bone_count, bool software) {
  const QRM_MODEL& model = *pm.model;
  for (int32_t p = 0; p < pm.rigid_count; ++p) clear_counts(pm.rigid[p]);
  for (int32_t f = 0; f < pm.flexi_count; ++f) clear_counts(pm.flexi[f]);
  for (int32_t b = 0; b < bone_count; ++b) {
    const int32_t o = pm.bone_object[b];
    // After check_body only bone 18 can be without an object.
    if (o < 0) continue;
    const QRM_OBJECT& object = model.objects[o];
    // In software all objects share packet 0, while object_packet still tells which page the
    // object would have had, and the texture is read from that page for each facet.
    DRAW_PACKET& packet = pm.rigid[software ? 0 : pm.object_packet[o]];
    const int32_t first = packet.vertex_count;
    // Kept because skin sources are given relative to their object and are turned into packet
    // positions further down.
    pm.object_first_vertex[o] = first;
    packet.vertex_count += object.vertex_count;
    const int32_t texture = page_texture(pm.rigid[pm.object_packet[o]].page);
    for (int32_t t = 0; t < object.face_count; ++t) {
      const uint16_t* i = object.faces[t].index;
      uint32_t* out = &packet.indices[packet.triangle_count++ * 3];
      // Object indices are moved by the object's first vertex and the corners reversed: with first
      // at 100, face 0, 1, 2 becomes 102, 101, 100. The skin triangles below are reversed
      // likewise.
      out[0] = static_cast<uint32_t>(first + i[2]);
      out[1] = static_cast<uint32_t>(first + i[1]);
      out[2] = static_cast<uint32_t>(first + i[0]);
      if (software) packet.facet_textures[packet.facet_count++] = texture;
    }
    append_texcoords(packet, first, object.texcoords, object.texcoord_count, object.vertex_count);
    for (int32_t v = 0; v < object.vertex_count; ++v) {
      if (v < object.colour_count) {
        const QRM_COLOUR& c = object.colours[v];
        write_packet_colour(&packet.colours[(first + v) * 4], colour_byte(c.blue), colour_byte(c.green), colour_byte(c.red), 255);
      }
    }
    packet.colour_count = first + object.vertex_count;
    note_texcoord_rows(pm, object.object_name, &packet.texcoords[first * 2]);
  }

  int32_t source_cursor = 0;
  for (int32_t g = 0; g < model.group_count; ++g) {
    const QRM_GROUP& group = model.groups[g];
    DRAW_PACKET& packet = software ? pm.rigid[0] : pm.flexi[pm.group_packet[g]];
    // The source lists follow the packets: one per flexi packet in hardware, a single list for all
    // groups in software.
    FLEXI_SOURCES& sources = pm.flexi_sources[software ? 0 : pm.group_packet[g]];
    const int32_t base = packet.vertex_count;
    // In hardware a source has the same position as its skin vertex in the flexi packet, so a
    // group joining a packet that holds 40 vertices starts at 40. In software the list starts at
    // 0, whatever the base in the packet, and runs on over the groups: groups of 40 and 30
    // vertices take 0 to 39 and 40 to 69.
    int32_t cursor = software ? source_cursor : base;
    note_texcoord_rows(pm, group.option_name, &packet.texcoords[base * 2]);
    for (int32_t j = 0; j < group.vertex_count; ++j, ++cursor) {
      const int32_t o = group.vertex_objects[j];
      sources.packets[cursor] = software ? 0 : pm.object_packet[o];
      // The position is already that of the packet: an object starting at 120 and its vertex 7
      // give 127, so the draw can copy without looking up the object.
      sources.vertices[cursor] = pm.object_first_vertex[o] + group.vertex_indices[j];
    }
    if (software) source_cursor = cursor;
    append_texcoords(packet, base, group.texcoords, group.texcoords != nullptr ? group.vertex_count : 0, group.vertex_count);
    const int32_t texture = page_texture(pm.flexi[pm.group_packet[g]].page);
    for (int32_t t = 0; t < group.triangle_count; ++t) {
      const uint32_t* i = group.triangles[t].index;
      uint32_t* out = &packet.indices[packet.triangle_count++ * 3];
      out[0] = static_cast<uint32_t>(base) + i[2];
      out[1] = static_cast<uint32_t>(base) + i[1];
      out[2] = static_cast<uint32_t>(base) + i[0];
      if (software) packet.facet_textures[packet.facet_count++] = texture;
    }
    packet.vertex_count = base + group.vertex_count;
    packet.colour_count = packet.vertex_count;
  }
  if (software) pm.skin_vertex_count = source_cursor;
  // Row 0 is written only for a body with 19 objects; for a smaller one it keeps its zeros and row
  // 1 alone is valid.
  const int32_t variant = bone_count == PLAYER_MODEL_BONES ? 0 : 1;
  for (int32_t p = 0; p < pm.rigid_count; ++p) {
    pm.variant_counts[variant][p] = {pm.rigid[p].triangle_count, pm.rigid[p].texcoord_count, pm.rigid[p].colour_count};
  }
}

// The draw indexes the bone objects and the skin sources without checks, so the body is checked
// whole before anything is laid out.
void check_body(const PLAYER_MODEL& pm, const char* model_file) {
  const QRM_MODEL& model = *pm.model;
  // These limits are the sizes of the fixed arrays in PLAYER_MODEL and of the order list in the
  // build, which are indexed by object, group and row without further tests.
  if (model.object_count > PLAYER_MODEL_OBJECTS) refuse_body(model_file, "has more than 19 objects");
  if (model.group_count > PLAYER_MODEL_GROUPS) refuse_body(model_file, "has more than 19 skin groups");
  if (pm.source_model != nullptr && pm.source_model->option_count > PLAYER_MODEL_ROWS) {
    refuse_body(model_file, "has more than 64 texture rows");
  }
  // Bone 18 is left out because a body may lack it; the 18-bone layout does without it.
  for (int32_t b = 0; b < PLAYER_MODEL_BONES - 1; ++b) {
    if (pm.bone_object[b] < 0) refuse_body(model_file, std::string("has no object for bone ") + MODEL_BONE_NAMES[b]);
  }
  for (int32_t g = 0; g < model.group_count; ++g) {
    const QRM_GROUP& group = model.groups[g];
    for (int32_t j = 0; j < group.vertex_count; ++j) {
      const int32_t o = group.vertex_objects[j];
      bool on_bone = false;
      // Skin may not follow bone 18's object either, since the 18-bone layout gives that object no
      // place in a packet.
      for (int32_t b = 0; b < PLAYER_MODEL_BONES - 1 && !on_bone; ++b) on_bone = pm.bone_object[b] == o;
      // The object's vertex count is read only once the object is known to sit on a bone, so a bad
      // object number is refused before it is used as an index.
      if (!on_bone || group.vertex_indices[j] >= model.objects[o].vertex_count) {
        refuse_body(model_file, "has a skin vertex that follows no bone");
      }
    }
  }
}

}  // namespace

// The order is fixed by what each step leaves behind: the merged body must outlive normals, page
// choice, layout and scaling, because they read it, and is dropped only once the instance has its
// own copies of what the draw needs.
void build_player_model(PLAYER_MODEL& pm, const char* model_file, float size_factor, QRM_MODEL* shared,
                        const char* kit_folder, const char* const* parts, int32_t part_count, const char* const* words,
                        int32_t word_count, int32_t shadow_mode) {
  // Also resets the whole structure, so building over an existing instance leaks nothing, and the
  // counts added up below start from zero.
  free_player_model(pm);
  const bool software = is_software() != 0;
  if (shared != nullptr) {
    pm.source_model = shared;
    pm.model = merge_model_parts(*shared, words, word_count, parts, part_count);
    pm.owns_model = 0;
  } else {
    load_model(model_file, pm.model);
    pm.source_model = pm.model;
    pm.owns_model = 1;
  }
  QRM_MODEL& model = *pm.model;
  for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) pm.bone_object[b] = find_model_bone(model, b);
  check_body(pm, model_file);
  // Stored in the instance because the free walks the scaled lists by it, when the merged body is
  // long gone and the shared model may have another object count.
  pm.object_count = model.object_count;
  light_vertices(pm.object_normals, model);

  // Pages by the player texture rule, opaque objects first; objects of one page share a packet.
  const char* folders[1] = {kit_folder};
  int32_t order[PLAYER_MODEL_OBJECTS];
  int32_t front = 0;
  int32_t back = model.object_count - 1;
  for (int32_t o = 0; o < model.object_count; ++o) {
    char* name = model.objects[o].texture_name;
    // The prefix test below is case sensitive, hence the capitals first. The cast to unsigned char
    // keeps toupper defined for characters above 127.
    for (char* c = name; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // Masked names fill the list from its end and the others from its start, so with four objects
    // and only object 1 masked the order is 0, 2, 3, 1. Both ends meet exactly, as each object is
    // placed once.
    if (std::strncmp(name, MASK_ALPHA_PREFIX, std::strlen(MASK_ALPHA_PREFIX)) == 0) {
      order[back--] = o;
    } else {
      order[front++] = o;
    }
  }
  const int32_t folder_count = kit_folder != nullptr ? 1 : 0;
  for (int32_t k = 0; k < model.object_count; ++k) {
    const int32_t o = order[k];
    pm.object_packet[o] = assign_texture_packet(pm.rigid, pm.rigid_count, model.objects[o].texture_name, folders, folder_count,
                                                LOOKUP_PLAYER, 0, model_file);
  }
  // The draw takes its counts from here and not from the model, which by then is the shared one.
  for (int32_t o = 0; o < model.object_count; ++o) pm.object_vertex_count[o] = model.objects[o].vertex_count;
  pm.flexi_count = 0;
  for (int32_t g = 0; g < model.group_count; ++g) {
    pm.group_packet[g] = assign_texture_packet(pm.flexi, pm.flexi_count, model.groups[g].texture_name, folders, folder_count,
                                               LOOKUP_PLAYER, 0, model_file);
  }

  // Sizes: per page on the hardware renderer; everything in the one packet on the software renderer.
  int32_t skin_vertices = 0;
  // Counts all objects, the 19th included, so the arrays are large enough for either layout.
  for (int32_t o = 0; o < model.object_count; ++o) {
    DRAW_PACKET& packet = pm.rigid[software ? 0 : pm.object_packet[o]];
    packet.vertex_count += model.objects[o].vertex_count;
    packet.triangle_count += model.objects[o].face_count;
  }
  for (int32_t g = 0; g < model.group_count; ++g) {
    DRAW_PACKET& packet = software ? pm.rigid[0] : pm.flexi[pm.group_packet[g]];
    packet.vertex_count += model.groups[g].vertex_count;
    packet.triangle_count += model.groups[g].triangle_count;
    skin_vertices += model.groups[g].vertex_count;
  }
  if (software) {
    alloc_packet(pm.rigid[0], RIGID_LABELS, true);
    // The other rigid packets get no arrays in software, but the layout still reads their pages
    // for the facet textures.
    pm.rigid_count = model.object_count > 0 ? 1 : 0;
    // The flexi packets only chose the skin groups' pages.
    pm.flexi_sources[0].vertices = alloc_packet_array<int32_t>(skin_vertices, "flexi vertex indices");
    pm.flexi_sources[0].packets = alloc_packet_array<int32_t>(skin_vertices, "flexi rigid render list indices");
  } else {
    for (int32_t p = 0; p < pm.rigid_count; ++p) alloc_packet(pm.rigid[p], RIGID_LABELS, false);
    for (int32_t f = 0; f < pm.flexi_count; ++f) {
      alloc_packet(pm.flexi[f], FLEXI_LABELS, false);
      pm.flexi_sources[f].vertices = alloc_packet_array<int32_t>(pm.flexi[f].vertex_count, "flexi vertex indices");
      pm.flexi_sources[f].packets = alloc_packet_array<int32_t>(pm.flexi[f].vertex_count, "flexi rigid render list indices");
    }
  }
  // Cleared before the layouts, which set only the rows that name something in this body.
  std::fill(std::begin(pm.texcoord_rows), std::end(pm.texcoord_rows), nullptr);

  // Without the ball bone first; the whole body as well when it has a 19th object.
  lay_variant(pm, PLAYER_MODEL_BONES - 1, software);
  // Runs second so that the packets are left holding the whole body, while the counts of the
  // smaller one stay in variant_counts.
  if (model.object_count == PLAYER_MODEL_OBJECTS) lay_variant(pm, PLAYER_MODEL_BONES, software);
  // These packets have no arrays in software, and the zero keeps the shadow's copy from reading
  // them.
  if (software) pm.flexi_count = 0;

  // The size is applied here once, so the frame's work is one rotation and move per vertex.
  pm.scaled_vertices = static_cast<VECTOR_3D**>(
      mem_alloc(std::max<int32_t>(model.object_count, 1) * static_cast<int32_t>(sizeof(VECTOR_3D*)), "list of scaled vertex lists"));
  for (int32_t o = 0; o < model.object_count; ++o) {
    const QRM_OBJECT& object = model.objects[o];
    pm.scaled_vertices[o] = alloc_packet_array<VECTOR_3D>(object.vertex_count, "scaled vertex list");
    // A height of 1.93 m gives a factor of about 1.10, so a coordinate of 50 becomes 55.
    for (int32_t v = 0; v < object.vertex_count; ++v) pm.scaled_vertices[o][v] = object.vertices[v] * size_factor;
  }

  if (shared != nullptr) {
    // The reference to the merged body is dead from here on; nothing below may use it.
    free_model_variant(pm.model);
    pm.model = shared;
  }
  pm.shadow = pitch_shadows.bind_shadow(pm, shadow_mode);
}

// The bone objects are posed and lit first, then the skin is copied from them, then the shadow is
// cast. The index, texture coordinate and triangle data of the layout are reused untouched.
void draw_player_model(PLAYER_MODEL& pm, const MODEL_BONE_FRAME* frames, int32_t mirrored, const VECTOR_3D& position,
                       int32_t do_not_queue) {
  if (pm.scaled_vertices == nullptr || frames == nullptr) return;
  const bool software = is_software() != 0;
  // Metres to centimetres, the unit of the bone frames. The sort point gets the same change of
  // sign in x and y as the vertices below: a position of 10, 0, 20 is sorted at -1000, 0, 2000.
  const VECTOR_3D origin = position * 100.0f;
  if (software) {
    const uint32_t key = camera_distance_key(VECTOR_3D(-origin.x, -origin.y, origin.z));
    for (int32_t p = 0; p < pm.rigid_count; ++p) {
      pm.rigid[p].key = key;
      if (do_not_queue == 0) insert_draw_packet(&pm.rigid[p]);
    }
  } else {
    for (int32_t p = 0; p < pm.rigid_count; ++p) add_bucket_packet(&pm.rigid[p]);
    for (int32_t f = 0; f < pm.flexi_count; ++f) add_bucket_packet(&pm.flexi[f]);
  }
  // These counts serve as write cursors from here on. Those of the flexi packets are not reset,
  // because they bound the copy loop further down.
  for (int32_t p = 0; p < pm.rigid_count; ++p) pm.rigid[p].vertex_count = pm.rigid[p].colour_count = 0;

  const bool lighting = render_list.lighting_on != 0;
  uint8_t diffuse = 0;
  uint8_t ambient = 0;
  VECTOR_3D sun;
  if (lighting) get_light(diffuse, ambient, sun);
  for (int32_t b = 0; b < PLAYER_MODEL_BONES; ++b) {
    const int32_t o = pm.bone_object[b];
    if (o < 0) continue;
    // Mirroring exchanges frames, not geometry: the object of bone 1 is posed with frame 4 and
    // that of bone 4 with frame 1.
    const MODEL_BONE_FRAME& frame = frames[mirrored != 0 ? BONE_MIRROR[b] : b];
    const float* m = frame.rotation.m;
    const VECTOR_3D& p = frame.position;
    DRAW_PACKET& packet = pm.rigid[software ? 0 : pm.object_packet[o]];
    const VECTOR_3D* vertices = pm.scaled_vertices[o];
    const int32_t count = pm.object_vertex_count[o];
    for (int32_t v = 0; v < count; ++v) {
      const VECTOR_3D& w = vertices[v];
      packet.vertices[packet.vertex_count++] = VECTOR_3D(-(m[0] * w.x + m[1] * w.y + m[2] * w.z + p.x),
                                                         -(m[3] * w.x + m[4] * w.y + m[5] * w.z + p.y),
                                                         m[6] * w.x + m[7] * w.y + m[8] * w.z + p.z);
    }
    if (lighting) {
      // The sun brought into the bone's frame once for all its vertices.
      const VECTOR_3D light(m[0] * sun.x + m[3] * sun.y + m[6] * sun.z, m[1] * sun.x + m[4] * sun.y + m[7] * sun.z,
                            m[2] * sun.x + m[5] * sun.y + m[8] * sun.z);
      const VERTEX_NORMAL_SLOT& normals = pm.object_normals[o];
      for (int32_t v = 0; v < count; ++v) {
        float d = 0.0f;
        // A vertex beyond the normals gets no sun term and is lit with d at 0.
        if (v < normals.vertex_count) {
          const VECTOR_3D& n = normals.normals[v];
          d = n.x * light.x + n.y * light.y + n.z * light.z;
        }
        const uint8_t c = light_level(ambient, d, diffuse);
        write_packet_colour(&packet.colours[static_cast<size_t>(packet.colour_count++) * 4], c, c, c, 255);
      }
    }
  }

  if (software) {
    if (pm.rigid_count > 0 && pm.flexi_sources[0].vertices != nullptr) {
      DRAW_PACKET& packet = pm.rigid[0];
      const int32_t* sources = pm.flexi_sources[0].vertices;
      // The sources lie in the same packet among the bone vertices, already posed at this point,
      // so appending behind them overwrites nothing that is still to be read.
      for (int32_t j = 0; j < pm.skin_vertex_count; ++j) packet.vertices[packet.vertex_count++] = packet.vertices[sources[j]];
    }
  } else {
    for (int32_t f = 0; f < pm.flexi_count; ++f) {
      DRAW_PACKET& packet = pm.flexi[f];
      const FLEXI_SOURCES& sources = pm.flexi_sources[f];
      for (int32_t j = 0; j < packet.vertex_count; ++j) {
        const DRAW_PACKET& from = pm.rigid[sources.packets[j]];
        const int32_t v = sources.vertices[j];
        // Position and colour both come from the bone vertex, so there is no visible step where
        // skin meets bone object.
        packet.vertices[j] = from.vertices[v];
        std::memcpy(&packet.colours[j * 4], &from.colours[v * 4], 4);
      }
    }
  }
  // Has to come last: the full-quality shadow is copied from the vertices just written.
  pitch_shadows.cast_model_shadow(pm, pm.shadow, 0, frames);
}

void free_player_model(PLAYER_MODEL& pm) {
  for (DRAW_PACKET& packet : pm.rigid) free_packet_arrays(packet);
  for (DRAW_PACKET& packet : pm.flexi) free_packet_arrays(packet);
  for (FLEXI_SOURCES& sources : pm.flexi_sources) {
    if (sources.vertices != nullptr) mem_free(sources.vertices);
    if (sources.packets != nullptr) mem_free(sources.packets);
  }
  if (pm.scaled_vertices != nullptr) {
    // Uses the instance's own object count, for the reason given in the build.
    for (int32_t o = 0; o < pm.object_count; ++o) {
      if (pm.scaled_vertices[o] != nullptr) mem_free(pm.scaled_vertices[o]);
    }
    mem_free(pm.scaled_vertices);
  }
  free_vertex_normals(pm.object_normals, PLAYER_MODEL_OBJECTS);
  if (pm.shadow != -1) pitch_shadows.unbind_shadow(pm.shadow);
  // A shared model belongs to others and is left alone; only one loaded from its file here is
  // freed.
  if (pm.owns_model != 0) free_model(pm.model);
  // Null pointers and a shadow of -1 make a second free do nothing.
  pm = PLAYER_MODEL{};
}
