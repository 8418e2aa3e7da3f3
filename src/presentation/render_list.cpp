/*
 * Collects a frame's draw packets and draws them in order, through texture page buckets and one
 * linked list sorted by falling key. Pages and static packets are registered first; each frame
 * sort_render_list goes back to the static packets alone, dynamic ones are added behind it, and
 * flush_render_list draws. The lists keep pointers, not copies, so a packet and its arrays must
 * stay in place until the flush is over. Drawing goes through run_draw_packet, whose kind handler
 * sets the render states around the shared draw_arrays.
 */
#include "presentation/render_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/fatal_error.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"

RENDER_LIST render_list;

namespace {

// Called for every packet once its arrays are set and before its triangles are drawn, even when it
// has none.
DRAW_PACKET_OBSERVER observer = nullptr;

// Every kind hands the arrays over in the same order and draws only when there are triangles.
void draw_arrays(const DRAW_PACKET& packet) {
  draw_set_vertices(packet.vertex_count, 1, packet.vertices);
  draw_set_texcoords(packet.texcoord_count, 1, packet.texcoords);
  draw_set_colours(packet.colour_count, 1, packet.colours);
  raster_set_texels(packet.facet_textures);
  if (observer != nullptr) observer(packet);
  if (packet.triangle_count != 0) draw_triangles(packet.triangle_count * 3, packet.indices);
  // The facet list belongs to the packet's owner; nothing drawn later may read it.
  raster_set_texels(nullptr);
}

void kind_plain(const DRAW_PACKET& packet) { draw_arrays(packet); }

// States are read before they are changed and put back afterwards, so the next packet in the list
// doesn't inherit them.
void kind_blended(const DRAW_PACKET& packet) {
  const int32_t alpha = render_alpha_blend();
  const int32_t filtering = render_filtering();
  render_set_alpha_blend(1);
  render_set_filtering(0);
  draw_arrays(packet);
  render_set_filtering(filtering);
  render_set_alpha_blend(alpha);
}

void kind_overlay(const DRAW_PACKET& packet) {
  overlay_begin();
  draw_arrays(packet);
  overlay_end();
}

void kind_overlay_blended(const DRAW_PACKET& packet) {
  const int32_t depth = render_zbuffer();
  const int32_t alpha = render_alpha_blend();
  const int32_t filtering = render_filtering();
  render_set_zbuffer(0);
  render_set_filtering(0);
  render_set_alpha_blend(1);
  overlay_begin();
  draw_arrays(packet);
  overlay_end();
  render_set_alpha_blend(alpha);
  render_set_filtering(filtering);
  render_set_zbuffer(depth);
}

// Leaves blending off afterwards whatever it was before, where kind_blended restores the earlier
// state.
void kind_blend_then_off(const DRAW_PACKET& packet) {
  render_set_alpha_blend(1);
  draw_arrays(packet);
  render_set_alpha_blend(0);
}

// The fill modes belong to the software rasteriser. Setting one installs its triangle routine
// whichever renderer runs, so the hardware renderer must not touch them.
template <int32_t MODE>
void kind_fill(const DRAW_PACKET& packet) {
  if (is_software() == 0) return draw_arrays(packet);
  const int32_t fill = raster_fill_mode();
  raster_set_fill_mode(MODE);
  draw_arrays(packet);
  raster_set_fill_mode(fill);
}

// The colour mode call also returns its constant, which is passed on unchanged both ways so that
// only the mode differs during the draw. The fill mode is set in software only, for the reason
// given at kind_fill.
void with_vertex_colours(const DRAW_PACKET& packet, bool overlay) {
  uint32_t constant = 0;
  const int32_t colour_mode = render_colour_mode(&constant);
  render_set_colour_mode(2, constant);
  const bool software = is_software() != 0;
  const int32_t fill = raster_fill_mode();
  if (software) raster_set_fill_mode(3);
  if (overlay) overlay_begin();
  draw_arrays(packet);
  if (overlay) overlay_end();
  if (software) raster_set_fill_mode(fill);
  render_set_colour_mode(colour_mode, constant);
}

void kind_vertex_colours(const DRAW_PACKET& packet) { with_vertex_colours(packet, false); }
void kind_vertex_colours_overlay(const DRAW_PACKET& packet) { with_vertex_colours(packet, true); }

// Draws from the given packet on, binding each one's page since neighbours by key may use
// different textures. Keys fall along the list, so everything from the first zero key on is its
// tail; stopped_at receives that packet, or null at the end, for a later run to go on from.
void run_sorted_from(DRAW_PACKET* packet, bool stop_at_zero_key, DRAW_PACKET** stopped_at) {
  while (packet != nullptr && !(stop_at_zero_key && packet->key == 0)) {
    bind_texture_page(packet->page);
    run_draw_packet(*packet);
    packet = packet->next;
  }
  if (stopped_at != nullptr) *stopped_at = packet;
}

// One bind serves the whole bucket. Static packets come first, then the dynamic ones in the order
// they were added.
void run_bucket(int32_t index) {
  const TEXTURE_PAGE& page = render_list.pages[index];
  bind_texture_page(index);
  for (int32_t i = 0; i < page.count; ++i) run_draw_packet(*page.packets[i]);
}

// Serves error messages, so a page index outside the table gets a text instead of a read past its
// end.
const char* page_name_of(const DRAW_PACKET& packet) {
  if (packet.page < 0 || packet.page >= TEXTURE_PAGE_ROWS) return "(no page)";
  return render_list.pages[packet.page].name;
}

// Checks page and room before either add function stores a pointer, as both write straight to the
// next slot.
TEXTURE_PAGE& bucket_page_of(const DRAW_PACKET& packet) {
  if (packet.page < 0 || packet.page >= render_list.page_count) {
    render_list_fatal("Draw packet on a texture page that does not exist: %s", page_name_of(packet));
  }
  TEXTURE_PAGE& page = render_list.pages[packet.page];
  if (page.count >= PAGE_BUCKET_SIZE) render_list_fatal("Too many draw packets on texture page %s", page.name);
  return page;
}

}  // namespace

// Indexed by a packet's kind, so the order matters. Kind and fill mode numbers differ: kind 7 uses
// fill mode 5 and kind 9 fill mode 4.
const DRAW_PACKET_HANDLER draw_packet_kinds[DRAW_PACKET_KINDS] = {
    kind_plain,   kind_blended, kind_overlay, kind_overlay_blended, kind_blend_then_off,        kind_fill<1>,
    kind_fill<2>, kind_fill<5>, kind_vertex_colours,  kind_fill<4>,         kind_vertex_colours_overlay};

void run_draw_packet(const DRAW_PACKET& packet) {
  // An unknown kind draws as kind 0 rather than calling through an arbitrary table slot.
  const int32_t kind = packet.kind >= 0 && packet.kind < DRAW_PACKET_KINDS ? packet.kind : 0;
  draw_packet_kinds[kind](packet);
}

// Fills in the first %s by hand; a null name leaves it empty and a format without %s stays as it
// is.
void render_list_fatal(const char* format, const char* name) {
  std::string text = format;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name != nullptr ? name : "");
  fatal_error_text(text.c_str(), 0, 0, __FILE__, __LINE__);
}

// Forgets the texture handles without releasing them, so release_textures has to come first where
// pages still hold textures. The sorted lists are left alone.
void RENDER_LIST::reset() {
  for (TEXTURE_PAGE& page : pages) {
    std::memset(page.name, 0, sizeof page.name);
    page.texture = -1;
    page.static_count = 0;
    page.count = 0;
    std::fill(std::begin(page.packets), std::end(page.packets), nullptr);
  }
  page_count = 0;
  colour_page = -1;
}

// The colour page has no texture, its handle being -1, and is passed over.
void RENDER_LIST::release_textures() {
  for (int32_t i = 0; i < page_count; ++i) {
    TEXTURE_PAGE& page = pages[i];
    std::memset(page.name, 0, sizeof page.name);
    if (page.texture != -1) texture_release(page.texture, 1);
  }
  page_count = 0;
  colour_page = -1;
}

// Names, handles and buckets all stay, because resume_textures acquires the textures again by
// name.
void RENDER_LIST::suspend_textures() {
  for (int32_t i = 0; i < page_count; ++i) {
    if (pages[i].texture != -1) texture_release(pages[i].texture, 0);
  }
}

void RENDER_LIST::resume_textures() {
  // The texture manager hands the same row back for the same name, so the stored handle holds.
  for (int32_t i = 0; i < page_count; ++i) {
    // The colour page's name is only a label, not a texture to load.
    if (i != colour_page) texture_acquire(pages[i].name);
  }
}

// Packets already linked for this frame stay linked until the next sort_render_list rebuilds the
// list.
void RENDER_LIST::clear_static_sorted() {
  std::fill(std::begin(static_sorted), std::end(static_sorted), nullptr);
  static_sorted_count = 0;
}

// A null name asks for the colour page, made once and then handed back on every further call.
// Named pages aren't compared with those present, so a repeated name takes a second row;
// find_texture_page tells whether one exists.
int32_t add_texture_page(const char* name) {
  RENDER_LIST& list = render_list;
  if (name == nullptr && list.colour_page >= 0) return list.colour_page;
  // A page past the table would show another page's texture: refused by name.
  if (list.page_count >= TEXTURE_PAGE_LIMIT) render_list_fatal("Too many texture pages: %s", name != nullptr ? name : COLOUR_PAGE_NAME);
  const char* page_name = name != nullptr ? name : COLOUR_PAGE_NAME;
  // The length must stay below the field's size to leave room for the closing zero, which the
  // clearing of the name provides.
  if (std::strlen(page_name) >= static_cast<size_t>(TEXTURE_PAGE_NAME_SIZE)) render_list_fatal("Texture path too long: %s", page_name);
  const int32_t index = list.page_count;
  TEXTURE_PAGE& page = list.pages[index];
  std::memset(page.name, 0, sizeof page.name);
  std::memcpy(page.name, page_name, std::strlen(page_name));
  page.texture = name != nullptr ? texture_acquire(name) : -1;
  page.static_count = 0;
  page.count = 0;
  if (name == nullptr) list.colour_page = index;
  ++list.page_count;
  return index;
}

// The first exact match, or -1. The colour page is left out so that its label can't pass for a
// texture path.
int32_t find_texture_page(const char* path) {
  for (int32_t i = 0; i < render_list.page_count; ++i) {
    if (i != render_list.colour_page && std::strcmp(render_list.pages[i].name, path) == 0) return i;
  }
  return -1;
}

// An index outside the table unbinds the texture, so a sorted packet without a page draws
// untextured.
void bind_texture_page(int32_t index) {
  const int32_t texture = index >= 0 && index < TEXTURE_PAGE_ROWS ? render_list.pages[index].texture : -1;
  texture_bind(texture);
}

// The colour page waits until every textured page is drawn, wherever it stands in the table.
void draw_texture_pages() {
  for (int32_t i = 0; i < render_list.page_count; ++i) {
    if (i != render_list.colour_page) run_bucket(i);
  }
  if (render_list.colour_page >= 0) run_bucket(render_list.colour_page);
}

// Has to run before the frame's dynamic packets are queued, as it drops whatever was added since
// the last call: a page with 2 static packets and a count of 5 goes back to 2. The static sorted
// packets are linked anew because the list runs through their own next fields.
void sort_render_list() {
  for (int32_t i = 0; i < render_list.page_count; ++i) render_list.pages[i].count = render_list.pages[i].static_count;
  render_list.sorted_head = nullptr;
  for (int32_t i = 0; i < render_list.static_sorted_count; ++i) insert_draw_packet(render_list.static_sorted[i]);
}

// Walks past larger keys only, so a packet goes in front of those with an equal key and draws
// before them: a new 5 put into 9, 5, 3 lands right after the 9. The packet must not be in the
// list already, or its next link could lead back to itself.
void insert_draw_packet(DRAW_PACKET* packet) {
  DRAW_PACKET** link = &render_list.sorted_head;
  while (*link != nullptr && (*link)->key > packet->key) link = &(*link)->next;
  packet->next = *link;
  *link = packet;
}

// Packets with equal keys end up in reverse array order, since each goes in front of the one
// before.
void queue_sorted_packets(DRAW_PACKET* packets, int32_t count) {
  for (int32_t i = 0; i < count; ++i) insert_draw_packet(&packets[i]);
}

void add_bucket_packet(DRAW_PACKET* packet) {
  TEXTURE_PAGE& page = bucket_page_of(*packet);
  page.packets[page.count++] = packet;
}

void add_static_bucket_packet(DRAW_PACKET* packet) {
  TEXTURE_PAGE& page = bucket_page_of(*packet);
  // Registered at build time, before any frame queues dynamic packets behind them.
  page.packets[page.static_count++] = packet;
  page.count = page.static_count;
}

// Only registers the packet; it is drawn once the next sort_render_list has linked it.
void add_static_sorted_packet(DRAW_PACKET* packet) {
  if (render_list.static_sorted_count >= STATIC_SORTED_LIMIT) {
    render_list_fatal("Too many static sorted draw packets (texture page %s)", page_name_of(*packet));
  }
  render_list.static_sorted[render_list.static_sorted_count++] = packet;
}

void flush_render_list() {
  const int32_t filtering = render_filtering();
  render_set_filtering(1);
  // The frame begin's state reset takes the device's texture away while the texture manager still
  // records the row it bound last; unbinding first makes the first page's bind reach the device.
  texture_bind(-1);
  // The software renderer draws the sorted list alone, far to near, and leaves the page buckets
  // out.
  if (is_software() != 0) {
    run_sorted_from(render_list.sorted_head, false, nullptr);
  } else {
    render_set_zbuffer(0);
    // Moves the head on to the first zero key, so the run after the pages draws only the rest.
    // With keys 900, 40, 0, 0 the first two come before the pages and the last two after them. The
    // list is used up by this, and another flush needs a fresh sort.
    run_sorted_from(render_list.sorted_head, true, &render_list.sorted_head);
    render_set_zbuffer(1);
    draw_texture_pages();
    render_set_zbuffer(0);
    run_sorted_from(render_list.sorted_head, false, nullptr);
    render_set_zbuffer(1);
  }
  render_set_filtering(filtering);
}

// The arrays must come from the allocator mem_free belongs to. The packet must be out of the
// sorted list by now, as resetting it also wipes its next link and would cut off those behind it.
void free_packet_arrays(DRAW_PACKET& packet) {
  for (void* array : {static_cast<void*>(packet.vertices), static_cast<void*>(packet.texcoords), static_cast<void*>(packet.colours),
                      static_cast<void*>(packet.indices), static_cast<void*>(packet.facet_textures)}) {
    if (array != nullptr) mem_free(array);
  }
  packet = DRAW_PACKET{};
}

// Any arrays held before are freed first, and negative room counts as none. Room for 100 vertices
// and 50 triangles gives 200 texture coordinates, 400 colour bytes, 150 indices and 50 facet
// textures.
void alloc_merge_packet(MERGE_PACKET& merge, int32_t vertex_room, int32_t triangle_room) {
  free_merge_packet(merge);
  DRAW_PACKET& p = merge.packet;
  const int32_t vertices = std::max(vertex_room, 0);
  const int32_t triangles = std::max(triangle_room, 0);
  p.vertices = alloc_packet_array<VECTOR_3D>(vertices, "vertext list");
  p.texcoords = alloc_packet_array<float>(vertices * 2, "t_vertext list");
  p.colours = alloc_packet_array<uint8_t>(vertices * 4, "colour_vertext list");
  p.indices = alloc_packet_array<uint32_t>(triangles * 3, "facet list");
  p.facet_textures = alloc_packet_array<int32_t>(triangles, "thandle list");
  p.kind = 0;
  merge.vertex_room = vertices;
  merge.triangle_room = triangles;
}

void free_merge_packet(MERGE_PACKET& merge) {
  free_packet_arrays(merge.packet);
  merge = MERGE_PACKET{};
}

// Writes the carrier's data and then the ball's from the start of the target, replacing the last
// merge. Key and page come from the carrier, so both sort and bind as one packet; the target's
// colours and kind are not touched.
void merge_carrier_ball_packet(MERGE_PACKET& target, const DRAW_PACKET& carrier, const DRAW_PACKET& ball) {
  DRAW_PACKET& t = target.packet;
  // Summed in 64 bits so that large counts can't wrap round and pass the room check, which comes
  // before the first write.
  const int64_t triangles = int64_t{carrier.triangle_count} + ball.triangle_count;
  const int64_t facets = int64_t{carrier.facet_count} + ball.facet_count;
  const int64_t vertices = int64_t{carrier.vertex_count} + ball.vertex_count;
  const int64_t texcoords = int64_t{carrier.texcoord_count} + ball.texcoord_count;
  if (triangles > target.triangle_room || facets > target.triangle_room || vertices > target.vertex_room ||
      texcoords > target.vertex_room) {
    render_list_fatal("The ball carrier's merge packet is too small (texture page %s)", page_name_of(carrier));
  }
  const auto copy = [](auto* to, const auto* from, int64_t count) {
    if (count > 0 && from != nullptr) std::copy(from, from + count, to);
  };
  copy(t.indices, carrier.indices, int64_t{carrier.triangle_count} * 3);
  for (int64_t i = 0; i < int64_t{ball.triangle_count} * 3 && ball.indices != nullptr; ++i) {
    // The ball's vertices follow the carrier's, so its indices move up by that many: behind 300
    // carrier vertices, ball index 5 becomes 305.
    t.indices[int64_t{carrier.triangle_count} * 3 + i] = ball.indices[i] + static_cast<uint32_t>(carrier.vertex_count);
  }
  t.triangle_count = static_cast<int32_t>(triangles);
  copy(t.texcoords, carrier.texcoords, int64_t{carrier.texcoord_count} * 2);
  copy(t.texcoords + int64_t{carrier.texcoord_count} * 2, ball.texcoords, int64_t{ball.texcoord_count} * 2);
  t.texcoord_count = static_cast<int32_t>(texcoords);
  copy(t.facet_textures, carrier.facet_textures, carrier.facet_count);
  copy(t.facet_textures + carrier.facet_count, ball.facet_textures, ball.facet_count);
  t.facet_count = static_cast<int32_t>(facets);
  copy(t.vertices, carrier.vertices, carrier.vertex_count);
  copy(t.vertices + carrier.vertex_count, ball.vertices, ball.vertex_count);
  t.vertex_count = static_cast<int32_t>(vertices);
  t.key = carrier.key;
  t.page = carrier.page;
}

// The squared distance sorts just as the distance would and saves the root: 300 across and 400
// along give 250000. A point less than one unit from the eye gets key 0, which the hardware flush
// draws after the pages.
uint32_t camera_distance_key(const VECTOR_3D& point) {
  VECTOR_3D eye;
  VECTOR_3D target;
  float roll = 0.0f;
  camera_get(&eye, &target, &roll);
  const float dx = eye.x - point.x;
  const float dy = eye.y - point.y;
  const float dz = eye.z - point.z;
  const float squared = dx * dx + dy * dy + dz * dz;
  // The negated test also catches a result that is not a number, and nothing too large reaches the
  // integer cast, where it would be undefined.
  if (!(static_cast<double>(squared) < static_cast<double>(LARGEST_DISTANCE_KEY))) return LARGEST_DISTANCE_KEY;
  return static_cast<uint32_t>(squared);
}

// The software renderer takes the first and third bytes the other way round: 10, 20, 30 is stored
// as 30, 20, 10. Colours written under one renderer therefore don't suit the other.
void write_packet_colour(uint8_t* colour, uint8_t byte0, uint8_t byte1, uint8_t byte2, uint8_t alpha) {
  if (is_software() != 0) std::swap(byte0, byte2);
  colour[0] = byte0;
  colour[1] = byte1;
  colour[2] = byte2;
  colour[3] = alpha;
}

// Holds one observer at a time; a new one replaces the last and null turns observing off.
void render_list_observe(DRAW_PACKET_OBSERVER next) { observer = next; }
