/*
 * Flattens casters onto the ground plane along each downward light and collects the results as
 * textured triangles in a pool of draw packets. init_pitch_shadows reads the pitch model for
 * facets (ground rectangles with texture coordinates at two corners) and their texture pages, then
 * allocates the packets. For each light, a cast picks a facet and packet through
 * select_shadow_packet, appends geometry to current_packet and maps its texture coordinates.
 * draw_shadows submits the packets claimed so far and reset_shadows empties them for the next
 * round. Until initialisation has run, packet_count is 0 and the casts return at once.
 */
#include "presentation/pitch_shadows.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <string>

#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "presentation/model_file.h"
#include "presentation/model_instance.h"
#include "presentation/scene_lights.h"

PITCH_SHADOWS pitch_shadows;

namespace {

// Packet arrays of a shadow packet: room for a whole packet's worth of entries each.
constexpr const char* INDEX_LABEL = "shadows facet list";
constexpr const char* VERTEX_LABEL = "shadows vertex list";
constexpr const char* TEXCOORD_LABEL = "shadows tex_coord list";
constexpr const char* COLOUR_LABEL = "shadows colour list";
constexpr const char* HANDLE_LABEL = "shadow sw thandle list";
constexpr const char* QUALITY_LABEL = "shadows index list for tracking shadow quality";
constexpr const char* FACET_LABEL = "Pitch mappings for shadows code";

// Compares the first five characters only and ignores case, so "pitch_02" and "PITCHSIDE" both
// match.
bool is_pitch_name(const char* name) { return strncasecmp(name, "PITCH", 5) == 0; }

bool is_pitch_object(const QRM_OBJECT& object) {
  const char* name = object.object_name;
  if (is_pitch_name(name)) return true;
  // The name may carry a five-character prefix before "PITCH".
  for (int32_t i = 0; i < 5; ++i) {
    // A name shorter than five characters ends here, so name + 5 below cannot step past its
    // terminator. "ABCDEPitch" passes, while "ABPITCH" fails because only "CH" is left after five
    // characters.
    if (name[i] == '\0') return false;
  }
  return is_pitch_name(name + 5);
}

// Objects may carry fewer texture coordinates than vertices, or none; those vertices get a
// value-initialised coordinate instead of a read past the array.
QRM_TEXCOORD texcoord_of(const QRM_OBJECT& object, int32_t v) {
  return v < object.texcoord_count && object.texcoords != nullptr ? object.texcoords[v] : QRM_TEXCOORD{};
}

// The shifts make the result independent of the machine's byte order: 0x40302010 is stored as
// 0x10, 0x20, 0x30, 0x40.
void write_colour(uint8_t* colour, uint32_t argb) {
  // The word as it lies in memory: its low byte first.
  colour[0] = static_cast<uint8_t>(argb);
  colour[1] = static_cast<uint8_t>(argb >> 8);
  colour[2] = static_cast<uint8_t>(argb >> 16);
  colour[3] = static_cast<uint8_t>(argb >> 24);
}

// Run this after both corners and both texture coordinates are set. It stores the reciprocal of
// the extent so that map_shadow_texcoords only multiplies: a side from -1000 to 1000 gives 1 /
// 2000 = 0.0005. The corners must differ on both axes, or the division has a zero divisor.
void finish_facet(PITCH_FACET& f) {
  f.inverse_extent = VECTOR_3D(1.0f / (f.max_corner.x - f.min_corner.x), 0.0f, 1.0f / (f.max_corner.z - f.min_corner.z));
  f.uv_span[0] = f.max_uv[0] - f.min_uv[0];
  f.uv_span[1] = f.max_uv[1] - f.min_uv[1];
}

// Stands in when no pitch object yields a facet: a square of 2000 by 2000 about the origin, so
// that select_shadow_packet still has an entry to choose.
PITCH_FACET fallback_facet() {
  PITCH_FACET f;
  f.max_corner = VECTOR_3D(1000, 0, 1000);
  f.min_corner = VECTOR_3D(-1000, 0, -1000);
  f.max_uv[0] = f.max_uv[1] = 1.0f;
  finish_facet(f);
  return f;
}

// The one facet of the whole pitch: the largest corner with x > 0 and z > 0 and the smallest with
// x <= 0 and z < 0, each with its own texture coordinates.
PITCH_FACET fit_whole_pitch_facet(const QRM_MODEL& pitch) {
  PITCH_FACET f;
  for (int32_t o = 0; o < pitch.object_count; ++o) {
    const QRM_OBJECT& object = pitch.objects[o];
    for (int32_t v = 0; v < object.vertex_count; ++v) {
      const VECTOR_3D& p = object.vertices[v];
      const QRM_TEXCOORD t = texcoord_of(object, v);
      if (p.x > 0 && p.z > 0) {
        if (p.x > f.max_corner.x || p.z > f.max_corner.z) {
          f.max_corner = VECTOR_3D(p.x, 0, p.z);
          f.max_uv[0] = t.u;
          f.max_uv[1] = t.v;
        }
      } else if (p.x <= 0 && p.z < 0) {
        // Mirror of the test above for the negative quadrant: beating the held corner on either
        // axis replaces the whole corner, so position and texture coordinates still come from the
        // same vertex.
        if (p.x < f.min_corner.x || p.z < f.min_corner.z) {
          f.min_corner = VECTOR_3D(p.x, 0, p.z);
          f.min_uv[0] = t.u;
          f.min_uv[1] = t.v;
        }
      }
    }
  }
  finish_facet(f);
  return f;
}

// A four-cornered pitch object's facet from its corners about their centre; false when no corner
// lies beyond the centre on both axes, which would leave the map undefined.
bool pitch_object_facet(const QRM_OBJECT& object, PITCH_FACET& f) {
  // The caller must have checked that there are exactly four vertices. With corners (0,0), (10,0),
  // (10,20) and (0,20) in x and z the centre is (5,10), so (10,20) becomes the maximum and (0,0)
  // the minimum; the other two pass neither test.
  float cx = 0, cz = 0;
  for (int32_t v = 0; v < 4; ++v) {
    cx += object.vertices[v].x;
    cz += object.vertices[v].z;
  }
  cx /= 4;
  cz /= 4;
  bool have_max = false, have_min = false;
  for (int32_t v = 0; v < 4; ++v) {
    const VECTOR_3D& p = object.vertices[v];
    const QRM_TEXCOORD t = texcoord_of(object, v);
    if (p.x > cx && p.z > cz) {
      f.max_corner = VECTOR_3D(p.x, 0, p.z);
      f.max_uv[0] = t.u;
      f.max_uv[1] = t.v;
      have_max = true;
    } else if (p.x < cx && p.z < cz) {
      f.min_corner = VECTOR_3D(p.x, 0, p.z);
      f.min_uv[0] = t.u;
      f.min_uv[1] = t.v;
      have_min = true;
    }
  }
  // A diamond with its corners on the axes through its centre fails here. When both corners are
  // found they lie on opposite sides of the centre, so finish_facet divides by positive extents.
  if (!have_max || !have_min) return false;
  finish_facet(f);
  return true;
}

// The page of an object's packet (under the software renderer the packets past the first keep the
// page their objects were given).
int32_t object_page(const MODEL_INSTANCE_OF<300>& instance, int32_t object) {
  const int32_t packet = instance.object_packet[object];
  // An object without a valid packet index reports page -1 rather than indexing outside the packet
  // array.
  return packet >= 0 && packet < 300 ? instance.packets[packet].page : -1;
}

}  // namespace

// Yields a unit vector pointing the way the light travels, and leaves direction untouched when it
// returns false. A positional light is aimed at the reference point: a light at (0,4,0) and a
// reference at (3,0,0) give (3,-4,0), of length 5, hence (0.6,-0.8,0).
bool shadow_light_direction(int32_t index, const VECTOR_3D& reference, VECTOR_3D& direction) {
  VECTOR_3D light;
  const int32_t directional = get_light_direction(index, light);
  if (directional < 0) return false;
  VECTOR_3D l = directional != 0 ? light : reference - light;
  const float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (!(length > 0.0f)) return false;
  l /= length;
  // Only a light travelling down lands anything on the ground.
  if (!(l.y < 0.0f)) return false;
  direction = l;
  return true;
}

// Slides p along l until y reaches 0. It needs l.y to be non-zero, which shadow_light_direction
// ensures. With l = (0.6,-0.8,0), k is 1.25, so a point at height 8 lands 8 * 1.25 * 0.6 = 6
// further along x.
VECTOR_3D shadow_landing(const VECTOR_3D& p, const VECTOR_3D& l) {
  const float k = 1.0f / std::fabs(l.y);
  return VECTOR_3D(p.x + p.y * k * l.x, 0.0f, p.z + p.y * k * l.z);
}

// Overwrites the array pointers without releasing them, so free_pitch_shadows has to run first
// when arrays are held. It also turns enabled and casting back on and restores the day colour.
void PITCH_SHADOWS::clear_pitch_shadows() {
  enabled = 1;
  casting = 1;
  current_packet = nullptr;
  packet_count = 0;
  packets_in_use = 0;
  quality_list = nullptr;
  bound_count = 0;
  facets = nullptr;
  facet_count = 0;
  std::fill(pages, pages + SHADOW_PAGES, 0);
  page_count = 0;
  shadow_colour = SHADOW_DAY_COLOUR;
  const int32_t kind = is_software() != 0 ? 5 : 0;
  for (DRAW_PACKET& packet : packets) {
    packet = DRAW_PACKET{};
    packet.kind = kind;
    packet.key = SHADOW_KEY;
  }
}

void PITCH_SHADOWS::init_pitch_shadows(const MODEL_INSTANCE_OF<300>& instance, const QRM_MODEL& pitch, int32_t mode,
                                       const char* texture_folder) {
  // While enabled is 0 nothing is rebuilt and nothing held is released; clear_pitch_shadows sets
  // it to 1 again.
  if (enabled == 0) return;
  // This order matters: clearing first would lose the pointers that freeing needs.
  free_pitch_shadows();
  clear_pitch_shadows();
  quality_list = static_cast<int32_t*>(mem_alloc(SHADOW_SLOTS * static_cast<int32_t>(sizeof(int32_t)), QUALITY_LABEL));
  std::fill(quality_list, quality_list + SHADOW_SLOTS, SHADOW_SLOT_FREE);
  const bool software = is_software() != 0;
  // At least one entry, because an empty model still gets a whole-pitch or fallback facet. The
  // object loop adds at most one facet per object, so it cannot overrun this room.
  const int32_t facet_room = std::max<int32_t>(1, pitch.object_count);
  facets = static_cast<PITCH_FACET*>(mem_alloc(facet_room * static_cast<int32_t>(sizeof(PITCH_FACET)), FACET_LABEL));
  // mem_alloc hands back raw storage, so each facet is constructed in place before it is assigned
  // to.
  for (int32_t i = 0; i < facet_room; ++i) new (&facets[i]) PITCH_FACET();
  int32_t first_object[SHADOW_PAGES] = {};
  if (mode != PITCH_SHADOWS_BY_OBJECTS) {
    // Under the software renderer a single whole-pitch facet is not used for shadows: with enabled
    // at 0 the casts return early and bind_shadow answers 0.
    if (software) enabled = 0;
    pages[0] = pitch.object_count > 0 ? object_page(instance, 0) : 0;
    page_count = 1;
    facets[0] = fit_whole_pitch_facet(pitch);
    facet_count = 1;
  } else {
    for (int32_t o = 0; o < pitch.object_count; ++o) {
      if (!is_pitch_object(pitch.objects[o])) continue;
      const int32_t page = object_page(instance, o);
      // Each page is listed once, however many objects share it; facets refer to it by its
      // position in this table.
      const int32_t* known = std::find(pages, pages + page_count, page);
      // Past the table's pages the object casts onto nothing of its own.
      if (known == pages + page_count && page_count < SHADOW_PAGES) {
        // Remembers which object introduced the page, since the software branch below needs its
        // texture name.
        first_object[page_count] = o;
        pages[page_count++] = page;
      }
    }
    const bool any_pitch_object = page_count > 0;
    if (any_pitch_object) {
      for (int32_t o = 0; o < pitch.object_count; ++o) {
        const QRM_OBJECT& object = pitch.objects[o];
        // Stricter than the page pass above: a name with a five-character prefix contributes its
        // page but no facet, and so does an object without exactly four vertices.
        if (!is_pitch_name(object.object_name) || object.vertex_count != 4) continue;
        const int32_t* at = std::find(pages, pages + page_count, object_page(instance, o));
        if (at == pages + page_count) continue;
        PITCH_FACET f;
        if (!pitch_object_facet(object, f)) continue;
        f.page_index = static_cast<uint16_t>(at - pages);
        facets[facet_count++] = f;
      }
    }
    if (facet_count == 0) {
      facets[0] = fallback_facet();
      facet_count = 1;
      // When pitch objects exist but none gives a usable facet, their pages are kept and only the
      // facet is replaced.
      if (!any_pitch_object) {
        pages[0] = 0;
        page_count = 1;
      }
    }
    if (software) {
      if (!any_pitch_object) {
        // No pitch object names a texture to darken: this match draws no shadows.
        casting = 0;
      } else {
        // Page numbers are replaced only now, because the facet pass matches objects against the
        // pages from their packets. Positions in the table do not change, so each facet's
        // page_index stays valid.
        for (int32_t k = 0; k < page_count; ++k) {
          const std::string name = std::string(texture_folder != nullptr ? texture_folder : "") +
                                   pitch.objects[first_object[k]].texture_name;
          const int32_t known = find_texture_page(name.c_str());
          pages[k] = known >= 0 ? known : add_texture_page(name.c_str());
        }
      }
    }
  }
  // Packets form a pool and are not tied one to a page: select_shadow_packet can claim another for
  // the same page once the first is full.
  packet_count = std::max(page_count, SHADOW_MIN_PACKETS);
  for (int32_t p = 0; p < packet_count; ++p) {
    DRAW_PACKET& packet = packets[p];
    // Page -1 marks a packet as unclaimed; select_shadow_packet relies on it.
    packet.page = -1;
    packet.indices = alloc_packet_array<uint32_t>(SHADOW_PACKET_ROOM * 3, INDEX_LABEL);
    packet.vertices = alloc_packet_array<VECTOR_3D>(SHADOW_PACKET_ROOM, VERTEX_LABEL);
    packet.texcoords = alloc_packet_array<float>(SHADOW_PACKET_ROOM * 2, TEXCOORD_LABEL);
    packet.colours = alloc_packet_array<uint8_t>(SHADOW_PACKET_ROOM * 4, COLOUR_LABEL);
    // All colours are filled in advance. The casts never write colours; map_shadow_texcoords only
    // raises colour_count.
    for (int32_t v = 0; v < SHADOW_PACKET_ROOM; ++v) write_colour(&packet.colours[v * 4], shadow_colour);
    if (software) packet.facet_textures = alloc_packet_array<int32_t>(SHADOW_PACKET_ROOM, HANDLE_LABEL);
  }
}

// Walks the whole packet array, not just packet_count entries, and does not look at enabled, so it
// also releases what a disabled setup allocated. Afterwards the casts stop at packet_count 0.
void PITCH_SHADOWS::free_pitch_shadows() {
  for (DRAW_PACKET& packet : packets) {
    free_packet_arrays(packet);
    packet.page = -1;
  }
  if (facets != nullptr) mem_free(facets);
  if (quality_list != nullptr) mem_free(quality_list);
  facets = nullptr;
  quality_list = nullptr;
  facet_count = 0;
  bound_count = 0;
  packet_count = 0;
  packets_in_use = 0;
  current_packet = nullptr;
}

// Call this after init_pitch_shadows, which resets the colour to the day value. The full room of
// every packet is recoloured, not just the vertices in use, because later casts rely on colours
// already being there.
void PITCH_SHADOWS::set_shadow_colour(uint32_t argb) {
  shadow_colour = argb;
  for (int32_t p = 0; p < packet_count; ++p) {
    if (packets[p].colours == nullptr) continue;
    for (int32_t v = 0; v < SHADOW_PACKET_ROOM; ++v) write_colour(&packets[p].colours[v * 4], argb);
  }
}

// Empties the claimed packets but keeps their arrays, the facets and the bound quality slots.
// Without this call, new casts would pile up on the old ones until the packets were full.
void PITCH_SHADOWS::reset_shadows() {
  for (int32_t p = 0; p < packets_in_use; ++p) {
    DRAW_PACKET& packet = packets[p];
    packet.page = -1;
    packet.vertex_count = packet.texcoord_count = packet.colour_count = packet.triangle_count = packet.facet_count = 0;
  }
  packets_in_use = 0;
  current_packet = nullptr;
}

// The first packets_in_use entries are the claimed ones, because select_shadow_packet claims
// packets from the front.
void PITCH_SHADOWS::draw_shadows() {
  for (int32_t p = 0; p < packets_in_use; ++p) insert_draw_packet(&packets[p]);
}

// Returns the first free slot, or -1 when the table or the binding limit is full. While shadows
// are disabled it returns 0, which is also a valid slot number, yet nothing is bound. A quality
// outside 0 to 2 is stored as 2.
int32_t PITCH_SHADOWS::bind_shadow(const PLAYER_MODEL&, int32_t quality) {
  if (enabled == 0) return 0;
  if (quality_list == nullptr || bound_count >= SHADOW_BOUND_LIMIT) return -1;
  for (int32_t slot = 0; slot < SHADOW_SLOTS; ++slot) {
    if (quality_list[slot] != SHADOW_SLOT_FREE) continue;
    quality_list[slot] = quality >= 0 && quality <= 2 ? quality : 2;
    ++bound_count;
    return slot;
  }
  return -1;
}

// Releasing a slot that is already free does nothing, so bound_count drops once per binding. Slots
// out of range are ignored.
void PITCH_SHADOWS::unbind_shadow(int32_t slot) {
  if (enabled == 0 || quality_list == nullptr || slot < 0 || slot >= SHADOW_SLOTS) return;
  if (quality_list[slot] == SHADOW_SLOT_FREE) return;
  quality_list[slot] = SHADOW_SLOT_FREE;
  --bound_count;
}

// Copies out the facet under the point and points current_packet at a packet of that facet's page
// with room for the request. The two results are separate: the return value says whether a facet
// contains the point, while a null current_packet means nothing may be written.
bool PITCH_SHADOWS::select_shadow_packet(float x, float, float z, PITCH_FACET& facet, int32_t triangles, int32_t vertices) {
  current_packet = nullptr;
  if (facet_count == 0) return false;
  bool found = false;
  // A point outside every facet uses the last one, so its shadow is still drawn with that facet's
  // mapping extended.
  const PITCH_FACET* chosen = &facets[facet_count - 1];
  for (int32_t i = 0; i < facet_count; ++i) {
    const PITCH_FACET& f = facets[i];
    // The bounds are strict, so a point exactly on the edge between two facets belongs to neither.
    if (f.min_corner.x < x && x < f.max_corner.x && f.min_corner.z < z && z < f.max_corner.z) {
      chosen = &f;
      found = true;
      break;
    }
  }
  facet = *chosen;
  const int32_t page = pages[facet.page_index];
  for (int32_t p = 0; p < packet_count; ++p) {
    DRAW_PACKET& packet = packets[p];
    if (packet.page == -1) {
      // A fresh packet must have the room too: a request it cannot hold is not written at all.
      if (triangles >= SHADOW_PACKET_ROOM || vertices >= SHADOW_PACKET_ROOM) break;
      packet.page = page;
      ++packets_in_use;
      current_packet = &packet;
      break;
    }
    // Tests the sum of what is there and what is asked for, since the append helpers do no bounds
    // checks. The sum must stay below the room: with a room of 100 and 96 vertices held, a request
    // for 4 is refused.
    if (packet.page == page && packet.triangle_count + triangles < SHADOW_PACKET_ROOM &&
        packet.vertex_count + vertices < SHADOW_PACKET_ROOM) {
      current_packet = &packet;
      break;
    }
  }
  return found;
}

// Maps only the vertices from first onwards, because earlier ones in the same packet may belong to
// another facet. The first texture coordinate follows z and the second follows x, with the sign
// that add_vertex flipped undone. On a facet from -1000 to 1000 with coordinates 0 to 1, a vertex
// stored at x -200, z 500 gets 1500 * 0.0005 = 0.75 and 1200 * 0.0005 = 0.6.
void PITCH_SHADOWS::map_shadow_texcoords(int32_t first, const PITCH_FACET& f) {
  DRAW_PACKET& packet = *current_packet;
  for (int32_t i = first; i < packet.vertex_count; ++i) {
    const VECTOR_3D& p = packet.vertices[i];
    packet.texcoords[i * 2] = f.min_uv[0] + (p.z - f.min_corner.z) * f.inverse_extent.z * f.uv_span[0];
    packet.texcoords[i * 2 + 1] = f.min_uv[1] + (-p.x - f.min_corner.x) * f.inverse_extent.x * f.uv_span[1];
  }
  packet.texcoord_count = packet.vertex_count;
  packet.colour_count = packet.vertex_count;
  // Only packets set up for the software renderer have this array. It holds one texture per
  // triangle, and filling resumes at facet_count, so triangles added since the last call get
  // theirs.
  if (packet.facet_textures != nullptr) {
    const int32_t texture = packet.page >= 0 && packet.page < TEXTURE_PAGE_ROWS ? render_list.pages[packet.page].texture : -1;
    for (int32_t t = packet.facet_count; t < packet.triangle_count; ++t) packet.facet_textures[t] = texture;
    packet.facet_count = packet.triangle_count;
  }
}

// Takes pitch coordinates and stores x negated, the form map_shadow_texcoords expects. Room must
// have been secured through select_shadow_packet.
void PITCH_SHADOWS::add_vertex(float x, float z) {
  current_packet->vertices[current_packet->vertex_count++] = VECTOR_3D(-x, 0.0f, z);
}

// The indices count from the start of the packet's vertex array, not from the caster's first
// vertex.
void PITCH_SHADOWS::add_triangle(int32_t a, int32_t b, int32_t c) {
  uint32_t* out = &current_packet->indices[current_packet->triangle_count++ * 3];
  out[0] = static_cast<uint32_t>(a);
  out[1] = static_cast<uint32_t>(b);
  out[2] = static_cast<uint32_t>(c);
}

// n is the vertex count after the four corners were added, and the corners must run round the
// outline. For n = 8 the triangles are (4,5,6) and (6,7,4).
void PITCH_SHADOWS::add_quad_triangles(int32_t n) {
  add_triangle(n - 4, n - 3, n - 2);
  add_triangle(n - 2, n - 1, n - 4);
}

// Gives the last n triangles one common turning direction on the ground. In stored x and z, (0,0),
// (1,0), (1,1) yields -1 and is kept; the reverse order yields 1, so its first and third indices
// are swapped. Triangles without area give 0 and stay as they are.
void PITCH_SHADOWS::fix_shadow_winding(int32_t n) {
  DRAW_PACKET& packet = *current_packet;
  for (int32_t t = std::max(0, packet.triangle_count - n); t < packet.triangle_count; ++t) {
    uint32_t* i = &packet.indices[t * 3];
    const VECTOR_3D& a = packet.vertices[i[0]];
    const VECTOR_3D& b = packet.vertices[i[1]];
    const VECTOR_3D& c = packet.vertices[i[2]];
    if ((a.z - b.z) * (b.x - c.x) - (b.z - c.z) * (a.x - b.x) > 0) std::swap(i[0], i[2]);
  }
}

// Copies of model packets (draw frame) laid on the ground, every triangle turned over.
void PITCH_SHADOWS::cast_copied_shadow(const DRAW_PACKET* first, int32_t first_count, const DRAW_PACKET* second,
                                       int32_t second_count, const VECTOR_3D& reference) {
  if (enabled == 0 || casting == 0 || packet_count == 0) return;
  // The totals cover both lists, so a copy goes into one packet whole or is left out for that
  // light.
  int32_t triangles = 0, vertices = 0;
  for (const auto& [list, count] : {std::pair(first, first_count), std::pair(second, second_count)}) {
    for (int32_t p = 0; p < count; ++p) {
      triangles += list[p].triangle_count;
      vertices += list[p].vertex_count;
    }
  }
  for (int32_t light = 0; light < get_light_count(); ++light) {
    VECTOR_3D l;
    if (!shadow_light_direction(light, reference, l)) continue;
    const VECTOR_3D landing = shadow_landing(reference, l);
    PITCH_FACET facet;
    // The result is ignored on purpose of mapping: one facet, chosen where the reference point
    // lands, serves the entire copy even if parts reach beyond it.
    select_shadow_packet(landing.x, 0.0f, landing.z, facet, triangles, vertices);
    if (current_packet == nullptr) continue;
    DRAW_PACKET& out = *current_packet;
    const int32_t start = out.vertex_count;
    const float k = 1.0f / std::fabs(l.y);
    for (const auto& [list, count] : {std::pair(first, first_count), std::pair(second, second_count)}) {
      for (int32_t p = 0; p < count; ++p) {
        const DRAW_PACKET& packet = list[p];
        if (packet.vertex_count == 0 || packet.vertices == nullptr) continue;
        // The source indices count from their own packet, so they are shifted by the vertices
        // already present. With base 40, triangle (0,1,2) becomes (42,41,40), which also turns it
        // over.
        const uint32_t base = static_cast<uint32_t>(out.vertex_count);
        for (int32_t v = 0; v < packet.vertex_count; ++v) {
          const VECTOR_3D& q = packet.vertices[v];
          // The same projection as shadow_landing for points whose x and y are both negated: the
          // result is the landing point with x negated, matching what add_vertex stores.
          out.vertices[out.vertex_count++] = VECTOR_3D(q.x + q.y * k * l.x, 0.0f, q.z - q.y * k * l.z);
        }
        for (int32_t t = 0; t < packet.triangle_count && packet.indices != nullptr; ++t) {
          const uint32_t* i = &packet.indices[t * 3];
          add_triangle(static_cast<int32_t>(base + i[2]), static_cast<int32_t>(base + i[1]), static_cast<int32_t>(base + i[0]));
        }
      }
    }
    map_shadow_texcoords(start, facet);
  }
}

// The geometry comes from the instance's packets; position only sets the direction of positional
// lights and the choice of facet.
void PITCH_SHADOWS::cast_instance_shadow(const MODEL_INSTANCE_OF<300>& instance, const VECTOR_3D& position) {
  cast_copied_shadow(instance.packets, instance.packet_count, nullptr, 0, position);
}

void PITCH_SHADOWS::cast_single_packet_shadow(const MODEL_INSTANCE_OF<1>& instance, const VECTOR_3D& position) {
  cast_copied_shadow(instance.packets, instance.packet_count, nullptr, 0, position);
}

// The corners must be given in order round the outline, as add_quad_triangles expects.
void PITCH_SHADOWS::cast_quad_shadow(const VECTOR_3D& a, const VECTOR_3D& b, const VECTOR_3D& c, const VECTOR_3D& d) {
  if (enabled == 0 || casting == 0 || packet_count == 0) return;
  // One light direction, taken at the mean, serves all four corners, so even a positional light
  // casts parallel rays across the quad.
  const VECTOR_3D mean = (a + b + c + d) * 0.25f;
  for (int32_t light = 0; light < get_light_count(); ++light) {
    VECTOR_3D l;
    if (!shadow_light_direction(light, mean, l)) continue;
    const VECTOR_3D landing = shadow_landing(mean, l);
    PITCH_FACET facet;
    select_shadow_packet(landing.x, 0.0f, landing.z, facet, 10, 4);
    if (current_packet == nullptr) continue;
    const int32_t start = current_packet->vertex_count;
    for (const VECTOR_3D* corner : {&a, &b, &c, &d}) {
      const VECTOR_3D p = shadow_landing(*corner, l);
      add_vertex(p.x, p.z);
    }
    add_quad_triangles(current_packet->vertex_count);
    map_shadow_texcoords(start, facet);
    // Each light's quad is turned in its own packet: the lights' packets may differ.
    fix_shadow_winding(2);
  }
}

// Draws the pole as a flat strip between the landing points of its ends, tapering from one half
// width to the other. When the ends land on different facets, the strip is split at their shared
// edge so that each part is mapped by its own facet.
void PITCH_SHADOWS::cast_pole_shadow(const VECTOR_3D& base, const VECTOR_3D& top, float base_half_width,
                                     float top_half_width) {
  if (enabled == 0 || casting == 0 || packet_count == 0) return;
  const VECTOR_3D middle = (base + top) * 0.5f;
  for (int32_t light = 0; light < get_light_count(); ++light) {
    VECTOR_3D l;
    if (!shadow_light_direction(light, middle, l)) continue;
    const VECTOR_3D t = shadow_landing(top, l);
    const VECTOR_3D b = shadow_landing(base, l);
    const float dx = t.x - b.x, dz = t.z - b.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A pole seen end-on by its light has no strip to draw.
    if (!(length > 0.0f)) continue;
    PITCH_FACET top_facet, base_facet;
    // The top is looked up first and the base second, which leaves current_packet on the base's
    // packet for the first quad.
    const bool top_found = select_shadow_packet(t.x, 0.0f, t.z, top_facet, 10, 10);
    if (current_packet == nullptr) continue;
    const bool base_found = select_shadow_packet(b.x, 0.0f, b.z, base_facet, 10, 10);
    if (current_packet == nullptr) continue;
    // A unit vector across the strip: dx = 3, dz = 4 gives (0.8, 0, -0.6). It turns with the
    // strip, so with positive half widths the triangles already have the order fix_shadow_winding
    // would leave.
    const VECTOR_3D n(dz / length, 0.0f, -dx / length);
    const VECTOR_3D top_plus = t + n * top_half_width, top_minus = t - n * top_half_width;
    const VECTOR_3D base_plus = b + n * base_half_width, base_minus = b - n * base_half_width;
    auto quad = [this](const VECTOR_3D& p0, const VECTOR_3D& p1, const VECTOR_3D& p2, const VECTOR_3D& p3,
                       const PITCH_FACET& facet) {
      const int32_t start = current_packet->vertex_count;
      for (const VECTOR_3D* p : {&p0, &p1, &p2, &p3}) add_vertex(p->x, p->z);
      // The points arrive as two pairs across the strip rather than round its outline, so
      // add_quad_triangles would not suit them.
      add_triangle(start, start + 2, start + 3);
      add_triangle(start + 3, start + 1, start);
      map_shadow_texcoords(start, facet);
    };
    const bool same = top_facet.max_corner.x == base_facet.max_corner.x && top_facet.max_corner.z == base_facet.max_corner.z &&
                      top_facet.min_corner.x == base_facet.min_corner.x && top_facet.min_corner.z == base_facet.min_corner.z;
    bool along_z = true;
    float cut = 0.0f;
    // Looks for an edge the two facets share, compared exactly. If the base facet spans z -50 to 0
    // and the top facet 0 to 50, the cut is at z = 0.
    if (base_facet.max_corner.z == top_facet.min_corner.z) {
      cut = base_facet.max_corner.z;
    } else if (top_facet.max_corner.z == base_facet.min_corner.z) {
      cut = top_facet.max_corner.z;
    } else if (base_facet.max_corner.x == top_facet.min_corner.x) {
      along_z = false;
      cut = base_facet.max_corner.x;
    } else {
      along_z = false;
      cut = top_facet.max_corner.x;
    }
    auto crossing = [along_z, cut](const VECTOR_3D& from, const VECTOR_3D& to, VECTOR_3D& at) {
      const float c0 = along_z ? from.z : from.x, c1 = along_z ? to.z : to.x;
      // An edge of the strip parallel to the cut has no single crossing, and the interpolation
      // would divide by zero.
      if (c1 == c0) return false;
      // Linear interpolation: from z = 10 to z = 30 with the cut at 15, the factor is 5 / 20 =
      // 0.25.
      at = from + (to - from) * ((cut - c0) / (c1 - c0));
      return true;
    };
    VECTOR_3D cut_plus, cut_minus;
    // Without two different facets that were really hit, or without both crossings, the whole
    // strip is drawn with the base's facet.
    if (same || !top_found || !base_found || !crossing(base_plus, top_plus, cut_plus) ||
        !crossing(base_minus, top_minus, cut_minus)) {
      quad(top_plus, top_minus, base_plus, base_minus, base_facet);
      continue;
    }
    quad(cut_plus, cut_minus, base_plus, base_minus, base_facet);
    // The base quad went into the base's packet, so the top's must be selected again. The room is
    // checked afresh too, since both facets may share a packet; if none is left, only the base
    // part is drawn.
    select_shadow_packet(t.x, 0.0f, t.z, top_facet, 10, 10);
    if (current_packet == nullptr) continue;
    quad(top_plus, top_minus, cut_plus, cut_minus, top_facet);
  }
}
