// The render list: every batch the 3D match scene draws is a DRAW_PACKET, queued for the frame and run
// at its end in a fixed order. The hardware renderer draws most packets from per-texture buckets
// with the depth buffer on (one bind per texture); the depth-sorted list holds what must be ordered
// by key instead, which under the software renderer is everything. The list only links packets:
// their owners (instances, player models, shadows, markers, HUD bars) keep the arrays.
#pragma once
#include <cstdint>
#include <new>

#include "core/labelled_allocator.h"
#include "match_model/vector_maths.h"

struct DRAW_PACKET {
  int32_t page = -1;  // row of the page table bound before the packet runs
  int32_t kind = 0;   // render-state kind 0-10
  uint32_t key = 0;   // larger keys draw earlier in the sorted list; 0 has its own place on hardware
  VECTOR_3D* vertices = nullptr;  // engine units
  int32_t vertex_count = 0;
  float* texcoords = nullptr;  // (u, v) per vertex
  int32_t texcoord_count = 0;
  uint8_t* colours = nullptr;  // 4 bytes per vertex, the fourth alpha
  int32_t colour_count = 0;
  uint32_t* indices = nullptr;  // three per triangle
  int32_t triangle_count = 0;
  int32_t* facet_textures = nullptr;  // software renderer: one texture per triangle
  int32_t facet_count = 0;
  DRAW_PACKET* next = nullptr;  // link of the sorted list
};

constexpr int32_t TEXTURE_PAGE_ROWS = 48;
constexpr int32_t TEXTURE_PAGE_LIMIT = 47;
constexpr int32_t TEXTURE_PAGE_NAME_SIZE = 256;
constexpr int32_t PAGE_BUCKET_SIZE = 1000;
constexpr int32_t STATIC_SORTED_LIMIT = 50;
constexpr int32_t DRAW_PACKET_KINDS = 11;
inline constexpr const char* COLOUR_PAGE_NAME = "This is the colour vert page.";

struct TEXTURE_PAGE {
  char name[TEXTURE_PAGE_NAME_SIZE] = {};
  int32_t texture = -1;  // -1: no texture (the colour-vertex page)
  int32_t static_count = 0;
  int32_t count = 0;
  DRAW_PACKET* packets[PAGE_BUCKET_SIZE] = {};
};

struct RENDER_LIST {
  TEXTURE_PAGE pages[TEXTURE_PAGE_ROWS];
  int32_t page_count = 0;
  int32_t colour_page = -1;
  // Per-vertex lighting: 1 with the hardware renderer, set by the display start.
  int32_t lighting_on = 0;
  DRAW_PACKET* static_sorted[STATIC_SORTED_LIMIT] = {};
  int32_t static_sorted_count = 0;
  DRAW_PACKET* sorted_head = nullptr;

  // Match start: every row empty, no pages, no colour page.
  void reset();
  // Match end: every page's texture released for good and the table emptied.
  void release_textures();
  // In-game menu opens: the textures are unloaded, their rows kept for the resume.
  void suspend_textures();
  // In-game menu closes: every page but the colour page takes its texture again by name.
  void resume_textures();
  void clear_static_sorted();
};

extern RENDER_LIST render_list;

// A new page for the texture path (loaded through the texture manager), or with null the one
// colour-vertex page. Callers look for an existing page of the path first. A 48th page is fatal
// naming the path.
int32_t add_texture_page(const char* name);
// The counted page whose name is exactly the path (case matters), or -1.
int32_t find_texture_page(const char* path);
void bind_texture_page(int32_t index);
// Every page's bucket in index order, the colour-vertex page last.
void draw_texture_pages();

// Start of the world frame: the buckets back to their static packets, the sorted list rebuilt from
// the static sorted packets.
void sort_render_list();
// In front of the first packet whose key is not greater (unsigned), so equal keys run newest first.
void insert_draw_packet(DRAW_PACKET* packet);
// Each packet of a block, in order.
void queue_sorted_packets(DRAW_PACKET* packets, int32_t count);
// This frame's bucket of the packet's page; a 1001st packet is fatal naming the page.
void add_bucket_packet(DRAW_PACKET* packet);
// Build time: a packet drawn from its page's bucket every frame, or one put into the sorted list
// every frame (a 51st is fatal).
void add_static_bucket_packet(DRAW_PACKET* packet);
void add_static_sorted_packet(DRAW_PACKET* packet);
// End of the world frame: the sorted packets with a non-zero key, the buckets with the depth buffer
// on, then the key-0 packets (hardware); the whole sorted list (software). Filtering is on
// throughout.
void flush_render_list();

// A packet array from the labelled allocator, zeroed (none for a count of 0), and all five of a
// packet's arrays given back, the packet left empty.
template <typename T>
T* alloc_packet_array(int32_t count, const char* label) {
  if (count <= 0) return nullptr;
  T* array = static_cast<T*>(mem_alloc(count * static_cast<int32_t>(sizeof(T)), label));
  for (int32_t i = 0; i < count; ++i) new (&array[i]) T();
  return array;
}
void free_packet_arrays(DRAW_PACKET& packet);

// One packet through its kind's handler, without binding its page (the HUD bars call kind 2).
using DRAW_PACKET_HANDLER = void (*)(const DRAW_PACKET& packet);
extern const DRAW_PACKET_HANDLER draw_packet_kinds[DRAW_PACKET_KINDS];
void run_draw_packet(const DRAW_PACKET& packet);

// The software renderer's join of the ball carrier and the ball, so that they sort as one object.
// The target's arrays hold vertex_room vertices, texture coordinates and colours and triangle_room
// triangles and facet handles.
struct MERGE_PACKET {
  DRAW_PACKET packet;
  int32_t vertex_room = 0;
  int32_t triangle_room = 0;
};
void alloc_merge_packet(MERGE_PACKET& merge, int32_t vertex_room, int32_t triangle_room);
void free_merge_packet(MERGE_PACKET& merge);
// Carrier's then ball's triangles (the ball's indices raised by the carrier's vertex count),
// texture coordinates, facet handles and vertices; the carrier's key. Colours are not copied. Too
// little room is fatal.
void merge_carrier_ball_packet(MERGE_PACKET& target, const DRAW_PACKET& carrier, const DRAW_PACKET& ball);

// The squared distance from the camera eye to an engine point, as a depth key. It stays below the
// fixed keys of the sky and backdrops (-41 and up), which must draw first.
uint32_t camera_distance_key(const VECTOR_3D& engine_point);
constexpr uint32_t LARGEST_DISTANCE_KEY = 0xFFFFFFD6u;

// Writes one vertex colour as the drawing code lays it out. The software path of this presentation
// was laid out with red and blue exchanged; the engine reads red first under both renderers, so
// under the software renderer bytes 0 and 2 are exchanged back here.
void write_packet_colour(uint8_t* colour, uint8_t byte0, uint8_t byte1, uint8_t byte2, uint8_t alpha);

// Tests: called for each packet just before its triangles are drawn, with its kind's states set
// (null stops).
using DRAW_PACKET_OBSERVER = void (*)(const DRAW_PACKET& packet);
void render_list_observe(DRAW_PACKET_OBSERVER observer);

// The render list's fatal stop, naming what overflowed: text with one %s.
[[noreturn]] void render_list_fatal(const char* format, const char* name);
