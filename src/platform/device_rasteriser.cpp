// The CPU 3D device: transformed-and-lit triangles, z-buffered, scissored to the render target
// (the device does no clipping of its own), pixel centres at integer coordinates and the top-left
// fill rule so that triangles sharing an edge cover it once. Texture u, v are perspective-correct
// by rhw while texture perspective is on; colour and z are linear on the screen.
//
// A draw call works out its states once (raster_types.h), sets each triangle up and queues it in
// bands (raster_queue.h); the span routines (raster_spans.cpp) draw the bands when the target or
// z-buffer is next needed.
#include "platform/device_rasteriser.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/raster_queue.h"

namespace platform {
namespace {

// Needs d->target set, because depth testing starts on only when the target already has a
// z-buffer. A z-buffer attached later stays unused until RS_Z_ENABLE is set. Stage 0 starts as
// texture times ARG_CURRENT, which stage_source reads as the diffuse colour, so it gives the same
// result as the TMB_MODULATE recorded in the render states.
void set_initial_states(DEVICE_3D* d) {
  uint32_t* rs = d->render_states;
  rs[RS_TEXTURE_PERSPECTIVE] = 1;
  rs[RS_Z_ENABLE] = d->target->attached_z != nullptr ? 1 : 0;
  rs[RS_Z_WRITE] = 1;
  rs[RS_Z_FUNC] = CMP_LESS_EQUAL;
  rs[RS_SHADE_MODE] = SHADE_GOURAUD;
  rs[RS_DITHER] = 0;
  rs[RS_SPECULAR] = 0;
  rs[RS_LAST_PIXEL] = 1;
  rs[RS_BLEND_ENABLE] = 0;
  rs[RS_SOURCE_BLEND] = BLEND_ONE;
  rs[RS_DEST_BLEND] = BLEND_ZERO;
  rs[RS_ALPHA_TEST] = 0;
  rs[RS_ALPHA_REF] = 0;
  rs[RS_ALPHA_FUNC] = CMP_ALWAYS;
  rs[RS_COLOUR_KEY] = 0;
  rs[RS_CULL_MODE] = 1;
  rs[RS_TEXTURE_MAP_BLEND] = TMB_MODULATE;
  for (int32_t s = 0; s < STAGE_COUNT; ++s) {
    uint32_t* ss = d->stage_states[s];
    ss[SS_COLOUR_OP] = s == 0 ? OP_MODULATE : OP_DISABLE;
    ss[SS_COLOUR_ARG1] = ARG_TEXTURE;
    ss[SS_COLOUR_ARG2] = ARG_CURRENT;
    ss[SS_ALPHA_OP] = s == 0 ? OP_SELECT_ARG1 : OP_DISABLE;
    ss[SS_ALPHA_ARG1] = ARG_TEXTURE;
    ss[SS_ALPHA_ARG2] = ARG_CURRENT;
    ss[SS_MIN_FILTER] = FILTER_POINT;
    ss[SS_MAG_FILTER] = FILTER_POINT;
    ss[SS_ADDRESS] = 1;
  }
}

// A compare function as the outcomes that pass it; an unknown one passes everything.
void compare_masks(uint32_t func, uint32_t* less, uint32_t* equal, uint32_t* greater) {
  // Starts with each outcome passing, and each case removes those that fail, so CMP_ALWAYS needs
  // no case. CMP_LESS_EQUAL, for instance, drops only g and gives less = equal = 0xFFFFFFFF and
  // greater = 0. The results are full-width masks, not booleans.
  bool l = true, e = true, g = true;
  switch (func) {
    case CMP_NEVER: l = e = g = false; break;
    case CMP_LESS: e = g = false; break;
    case CMP_EQUAL: l = g = false; break;
    case CMP_LESS_EQUAL: g = false; break;
    case CMP_GREATER: l = e = false; break;
    case CMP_NOT_EQUAL: e = false; break;
    case CMP_GREATER_EQUAL: l = false; break;
    default: break;
  }
  *less = l ? ~0u : 0u;
  *equal = e ? ~0u : 0u;
  *greater = g ? ~0u : 0u;
}

// What a stage operation gives: an argument other than the texture is the diffuse colour on stage
// 0, and an unknown operation passes the diffuse colour on.
STAGE_SOURCE stage_source(uint32_t op, uint32_t arg1, uint32_t arg2) {
  // Only whether an argument is the texture matters, so ARG_CURRENT and ARG_DIFFUSE are
  // interchangeable here. OP_MODULATE is symmetric: texture with diffuse and diffuse with texture
  // both give SOURCE_TEXTURE_DIFFUSE. OP_DISABLE takes the default and gives the diffuse colour.
  const bool t1 = arg1 == ARG_TEXTURE, t2 = arg2 == ARG_TEXTURE;
  switch (op) {
    case OP_SELECT_ARG1: return t1 ? SOURCE_TEXTURE : SOURCE_DIFFUSE;
    case OP_SELECT_ARG2: return t2 ? SOURCE_TEXTURE : SOURCE_DIFFUSE;
    case OP_MODULATE:
      return t1 && t2 ? SOURCE_TEXTURE_TEXTURE : (t1 || t2 ? SOURCE_TEXTURE_DIFFUSE : SOURCE_DIFFUSE_DIFFUSE);
    default: return SOURCE_DIFFUSE;
  }
}

// Turns a blend factor into coefficients of a sum: c[0] is the constant, c[1] scales the source
// colour, c[2] the source alpha, c[3] the destination colour and c[4] the destination alpha.
// BLEND_INV_SRC_ALPHA sets c[0] = 1 and c[2] = -1, so a source alpha of 0.25 gives a factor of
// 0.75. Coefficients a case does not name keep the defaults of BLEND_FORM.
BLEND_FORM blend_form(uint32_t factor) {
  BLEND_FORM f;
  float* c = f.c;
  c[0] = 0.0f;
  switch (factor) {
    case BLEND_ZERO: break;
    case BLEND_SRC_COLOUR: c[1] = 1.0f; break;
    case BLEND_INV_SRC_COLOUR: c[0] = 1.0f; c[1] = -1.0f; break;
    case BLEND_SRC_ALPHA: c[2] = 1.0f; break;
    case BLEND_INV_SRC_ALPHA: c[0] = 1.0f; c[2] = -1.0f; break;
    case BLEND_DEST_COLOUR: c[3] = 1.0f; break;
    case BLEND_INV_DEST_COLOUR: c[0] = 1.0f; c[3] = -1.0f; break;
    case BLEND_DEST_ALPHA: c[4] = 1.0f; break;
    case BLEND_INV_DEST_ALPHA: c[0] = 1.0f; c[4] = -1.0f; break;
    // This factor is not a linear sum of the terms above, so it is passed on as a flag instead of
    // coefficients.
    case BLEND_SRC_ALPHA_SAT: f.saturated = true; break;
    default: c[0] = 1.0f; break;  // ONE, and anything unknown
  }
  return f;
}

// The saturated source alpha factor is (f, f, f, 1).
BLEND_FORM blend_alpha_form(uint32_t factor) {
  // BLEND_ONE supplies the constant 1 of the alpha channel; the remaining factors use the same
  // form for alpha as for colour.
  return factor == BLEND_SRC_ALPHA_SAT ? blend_form(BLEND_ONE) : blend_form(factor);
}

// The device's copy of a texture, converted when the texture was created or last changed.
std::shared_ptr<const DEVICE_TEXELS> texels_of(SURFACE* t) {
  // Drawing still queued into the texture has to land before the generation is compared and the
  // pixels are read, or the copy could miss it.
  surface_finish_pending(t);
  if (t->device_texels != nullptr && t->device_texels_generation == t->generation) return t->device_texels;
  // A changed texture gets a new copy and the old one is not overwritten, because queued states
  // may still point into it; the queue's own shared pointers keep it alive.
  auto texels = std::make_shared<DEVICE_TEXELS>();
  const int32_t w = t->desc.width, h = t->desc.height;
  texels->width = w;
  texels->height = h;
  // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32. Both
  // sides must pass.
  texels->power_of_two = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
  const PIXEL_LAYOUT layout = pixel_layout(t->desc.format);
  texels->argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  texels->raw.resize(texels->argb.size());
  texels->unit.resize(texels->argb.size() * 4);
  size_t at = 0;
  for (int32_t y = 0; y < h; ++y) {
    // Rows are found by pitch, which may be wider than the pixels, while the converted arrays are
    // packed with no gap between rows.
    const uint8_t* row = t->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(t->pitch);
    for (int32_t x = 0; x < w; ++x, ++at) {
      uint32_t raw = 0;
      switch (layout.bytes) {
        case 1: raw = row[x]; break;
        // Pixels are assembled low byte first whatever the host's byte order: bytes 0x34, 0x12
        // give 0x1234.
        case 2: raw = static_cast<uint32_t>(row[2 * x] | (row[2 * x + 1] << 8)); break;
        default:
          raw = static_cast<uint32_t>(row[4 * x]) | (static_cast<uint32_t>(row[4 * x + 1]) << 8) |
                (static_cast<uint32_t>(row[4 * x + 2]) << 16) | (static_cast<uint32_t>(row[4 * x + 3]) << 24);
          break;
      }
      // The unconverted value is kept next to the ARGB one, since the source key is stored
      // separately and is not converted with the texels.
      texels->raw[at] = raw;
      const uint32_t argb = layout_to_argb(layout, raw);
      texels->argb[at] = argb;
      float* unit = &texels->unit[at * 4];
      // Four floats per texel in the order red, green, blue, alpha, each from 0 to 1. ARGB
      // 0x80FF0000 becomes 1, 0, 0 and about 0.502.
      unit[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
      unit[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
      unit[2] = static_cast<float>(argb & 0xFF) / 255.0f;
      unit[3] = static_cast<float>(argb >> 24) / 255.0f;
    }
  }
  t->device_texels = texels;
  t->device_texels_generation = t->generation;
  return texels;
}

// Takes back the callbacks this device placed on surfaces. The owner is checked so that a hook
// belonging to another device is left in place.
void unhook(DEVICE_3D* d) {
  for (SURFACE* s : d->hooked) {
    if (s->pending_owner == d) {
      s->finish_pending = nullptr;
      s->pending_owner = nullptr;
    }
  }
  d->hooked.clear();
}

// Draws whatever is queued. The hooks go first, so that a surface touched from here on does not
// call back into this function. Clearing state_current makes the next triangle go through
// push_state, which puts the hooks back.
void finish_queued(DEVICE_3D* d) {
  unhook(d);
  d->queue->finish();
  d->state_current = false;
}

// Plain function with an untyped owner, the form in which a surface stores its callback; hook()
// sets the owner to the device.
void finish_queued_hook(void* owner) { finish_queued(static_cast<DEVICE_3D*>(owner)); }

// Anything that next reads or changes the surface waits for this device's queued drawing.
void hook(DEVICE_3D* d, SURFACE* s) {
  // A surface already hooked by this device is skipped, which keeps it from appearing twice in
  // d->hooked.
  if (s == nullptr || s->pending_owner == d) return;
  surface_finish_pending(s);  // another device's drawing into it lands first
  s->finish_pending = finish_queued_hook;
  s->pending_owner = d;
  d->hooked.push_back(s);
}

// Whether the queue's last state still stands for the device: no state was set since, and the
// surfaces behind it (target memory, z-buffer, texture pixels and key) are the same.
bool state_stands(const DEVICE_3D* d) {
  // The cheap flag catches state changes made through this device. The comparisons after it catch
  // changes made to the surfaces themselves, which do not touch the flag.
  if (!d->state_current || d->queue->states.empty()) return false;
  const RASTER_STATE& s = d->queue->states.back();
  // Pixel memory is compared by address, so a target whose storage was exchanged or reallocated
  // gets a new state even though the SURFACE is the same.
  if (s.colour != d->target->pixels.data()) return false;
  const SURFACE* z = d->target->attached_z;
  const bool z_test = d->render_states[RS_Z_ENABLE] != 0 && z != nullptr;
  if ((s.z != nullptr) != z_test || (z_test && s.z != z->pixels.data())) return false;
  const SURFACE* t = d->textures[0];
  if ((t == nullptr) != (s.texels == nullptr)) return false;
  if (t != nullptr) {
    // Both tests are needed: the generation shows that the pixels changed since the last
    // conversion, the pointer that a newer conversion has already replaced the one this state
    // uses.
    if (t->device_texels.get() != s.texels || t->device_texels_generation != t->generation) return false;
    // The key is compared only while keying is on; a changed key that is not in use does not force
    // a new state.
    if (s.key_on != (d->render_states[RS_COLOUR_KEY] != 0 && t->has_source_key) || (s.key_on && s.key != t->source_key))
      return false;
  }
  return true;
}

// Freezes the device's states and surface pointers into one RASTER_STATE for the triangles that
// follow. Triangles queued earlier keep their own entry, so a state change does not force the
// queue to be drawn.
void push_state(DEVICE_3D* d) {
  // Converting the texture may finish queued drawing (when it is drawn into), so it comes first.
  std::shared_ptr<const DEVICE_TEXELS> texels;
  SURFACE* tex = d->textures[0];
  if (tex != nullptr) texels = texels_of(tex);
  RASTER_STATE s;
  SURFACE* target = d->target;
  const uint32_t* rs = d->render_states;
  const uint32_t* s0 = d->stage_states[0];
  s.colour = target->pixels.data();
  s.colour_pitch = target->pitch;
  s.layout = pixel_layout(target->desc.format);
  SURFACE* z = target->attached_z;
  if (rs[RS_Z_ENABLE] != 0 && z != nullptr) {
    s.z = z->pixels.data();
    s.z_pitch = z->pitch;
    s.z_bytes = static_cast<int32_t>(z->desc.format.bits / 8);
    // A 24-bit depth sits in a wider pixel, so the largest value follows z_bits while z_bytes
    // follows the pixel size: 32 bits with z_bits 24 gives 4 bytes and 0xFFFFFF.
    s.z_max = z->desc.format.z_bits == 24 ? 0xFFFFFFu : 0xFFFFu;
    s.z_scale = static_cast<float>(s.z_max);
    s.z_write = rs[RS_Z_WRITE] != 0;
    compare_masks(rs[RS_Z_FUNC], &s.z_less, &s.z_equal, &s.z_greater);
    s.z_less_equal = rs[RS_Z_FUNC] == CMP_LESS_EQUAL;
  }
  s.alpha_test = rs[RS_ALPHA_TEST] != 0;
  compare_masks(rs[RS_ALPHA_FUNC], &s.alpha_less, &s.alpha_equal, &s.alpha_greater);
  s.alpha_reference = rs[RS_ALPHA_REF] & 0xFF;
  if (tex != nullptr) {
    s.texels = texels.get();
    s.texel_argb = texels->argb.data();
    s.texel_unit = texels->unit.data();
    s.texel_raw = texels->raw.data();
    s.texels_wide = texels->width;
    s.texels_high = texels->height;
    s.texels_power_of_two = texels->power_of_two;
    s.texture_width = static_cast<float>(texels->width);
    s.texture_height = static_cast<float>(texels->height);
    s.perspective = rs[RS_TEXTURE_PERSPECTIVE] != 0;
    // One filter serves both directions: asking for linear in either magnification or minification
    // turns it on for the whole draw.
    s.bilinear = s0[SS_MAG_FILTER] == FILTER_LINEAR || s0[SS_MIN_FILTER] == FILTER_LINEAR;
    s.key_on = rs[RS_COLOUR_KEY] != 0 && tex->has_source_key;
    s.key = tex->source_key;
    // The state holds bare pointers into the texels, so the queue must own a reference until it
    // has drawn. Comparing with the last entry avoids adding the same copy again for consecutive
    // states.
    if (d->queue->textures.empty() || d->queue->textures.back() != texels) d->queue->textures.push_back(texels);
  }
  s.flat = rs[RS_SHADE_MODE] == SHADE_FLAT;
  s.colour_source = stage_source(s0[SS_COLOUR_OP], s0[SS_COLOUR_ARG1], s0[SS_COLOUR_ARG2]);
  s.alpha_source = stage_source(s0[SS_ALPHA_OP], s0[SS_ALPHA_ARG1], s0[SS_ALPHA_ARG2]);
  s.blend = rs[RS_BLEND_ENABLE] != 0;
  s.source_colour = blend_form(rs[RS_SOURCE_BLEND]);
  s.destination_colour = blend_form(rs[RS_DEST_BLEND]);
  s.source_alpha = blend_alpha_form(rs[RS_SOURCE_BLEND]);
  s.destination_alpha = blend_alpha_form(rs[RS_DEST_BLEND]);
  const RECT_I& vp = d->viewport;
  // Clip edges are inclusive, whereas the viewport's right and bottom are exclusive, hence the -
  // 1. A viewport 0 to 640 on a target 640 wide gives columns 0 to 639. A viewport wholly outside
  // leaves right below left.
  s.clip_left = std::max(0, vp.left);
  s.clip_top = std::max(0, vp.top);
  s.clip_right = std::min(target->desc.width - 1, vp.right - 1);
  s.clip_bottom = std::min(target->desc.height - 1, vp.bottom - 1);
  s.row_words = target->desc.width;
  if (s.z != nullptr) {
    // A z-buffer smaller than its target limits the drawing too, rather than being read past.
    s.row_words = std::min(s.row_words, z->desc.width);
    s.clip_right = std::min(s.clip_right, z->desc.width - 1);
    s.clip_bottom = std::min(s.clip_bottom, z->desc.height - 1);
  }
  // Receives the state by pointer, so it runs after the fields above are filled in and before the
  // state is copied into the queue.
  raster_choose_rows(&s);
  d->queue->states.push_back(s);
  d->state_current = true;
  // Target and z-buffer are hooked because queued triangles will write to them. The texture is
  // not: drawing uses the converted copy, so later changes to the texture do not reach triangles
  // already queued.
  hook(d, target);
  if (s.z != nullptr) hook(d, z);
}

// The limit is checked before the state, because finishing the queue clears state_current; the
// following test then pushes a fresh state for this triangle. In the other order the triangle
// could be added with no state behind it.
void queue_triangle(DEVICE_3D* d, const TL_VERTEX& a, const TL_VERTEX& b, const TL_VERTEX& c) {
  if (d->queue->triangle_count() >= static_cast<size_t>(MAX_QUEUED_TRIANGLES)) finish_queued(d);
  if (!state_stands(d)) push_state(d);
  d->queue->add_triangle(a, b, c);
}

// The legacy blend is a shorthand for stage 0's operations.
void apply_texture_map_blend(DEVICE_3D* d, uint32_t value) {
  // Overwrites both arguments and both operations of stage 0, so stage states set before the
  // legacy blend are lost and those set after it win. Decal takes colour and alpha from the
  // texture alone. Values without a case act as TMB_MODULATE: colour is multiplied, alpha comes
  // from the texture.
  uint32_t* s0 = d->stage_states[0];
  s0[SS_COLOUR_ARG1] = ARG_TEXTURE;
  s0[SS_COLOUR_ARG2] = ARG_DIFFUSE;
  s0[SS_ALPHA_ARG1] = ARG_TEXTURE;
  s0[SS_ALPHA_ARG2] = ARG_DIFFUSE;
  switch (value) {
    case TMB_DECAL: case TMB_DECAL_ALPHA:
      s0[SS_COLOUR_OP] = OP_SELECT_ARG1;
      s0[SS_ALPHA_OP] = OP_SELECT_ARG1;
      break;
    case TMB_MODULATE_ALPHA:
      s0[SS_COLOUR_OP] = OP_MODULATE;
      s0[SS_ALPHA_OP] = OP_MODULATE;
      break;
    default:
      s0[SS_COLOUR_OP] = OP_MODULATE;
      s0[SS_ALPHA_OP] = OP_SELECT_ARG1;
      break;
  }
}

}  // namespace

// The device starts with one reference for the caller and takes its own on the target. The target
// is stored before set_initial_states, which looks at its z-buffer, and the queue is sized from
// the target's height.
DEVICE_3D* rasteriser_device_create(SURFACE* target, bool hardware, const DEVICE_3D_DESC& caps) {
  DEVICE_3D* d = new DEVICE_3D();
  d->target = target;
  surface_add_reference(target);
  d->hardware = hardware;
  d->caps = caps;
  d->viewport = RECT_I{0, 0, target->desc.width, target->desc.height};
  set_initial_states(d);
  d->queue = new RASTER_QUEUE(target->desc.height, raster_thread_count(target->desc.height));
  return d;
}

// Stored as edges with right and bottom exclusive: x = 10 and width = 100 cover columns 10 to 109.
// Nothing is clipped here; push_state limits it to the target.
void rasteriser_set_viewport(DEVICE_3D* d, int32_t x, int32_t y, int32_t width, int32_t height) {
  d->viewport = RECT_I{x, y, x + width, y + height};
  d->state_current = false;
}

int32_t rasteriser_threads(DEVICE_3D* d) { return d != nullptr ? d->queue->threads() : 0; }

// Queued triangles are drawn with the old thread count before the queue changes it.
void rasteriser_set_threads(DEVICE_3D* d, int32_t count) {
  if (d == nullptr) return;
  finish_queued(d);
  d->queue->set_threads(count);
}

// Clears the rectangle cut to the target; the viewport plays no part. An empty rectangle succeeds
// without touching anything. The colour is filled first, and if that fails the z-buffer is left as
// it was.
RESULT rasteriser_clear(DEVICE_3D* d, const RECT_I& rect, uint32_t flags, uint32_t colour, float z) {
  if (d == nullptr) return RESULT_INVALID_ARGUMENT;
  SURFACE* target = d->target;
  RECT_I r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, target->desc.width),
           std::min(rect.bottom, target->desc.height)};
  if (r.right <= r.left || r.bottom <= r.top) return RESULT_OK;
  if ((flags & CLEAR_TARGET) != 0) {
    const RESULT res = surface_fill(target, &r, pixel_from_argb(target->desc.format, colour));
    if (res != RESULT_OK) return res;
  }
  SURFACE* zs = target->attached_z;
  if ((flags & CLEAR_Z_BUFFER) != 0 && zs != nullptr) {
    const uint32_t z_max = zs->desc.format.z_bits == 24 ? 0xFFFFFFu : 0xFFFFu;
    const uint32_t value = static_cast<uint32_t>(std::clamp(z, 0.0f, 1.0f) * static_cast<float>(z_max) + 0.5f);
    // The z-buffer may be smaller than the target, so its rectangle is cut again, and skipped when
    // nothing remains.
    RECT_I zr{r.left, r.top, std::min(r.right, zs->desc.width), std::min(r.bottom, zs->desc.height)};
    if (zr.right > zr.left && zr.bottom > zr.top) {
      const RESULT res = surface_fill(zs, &zr, value);
      if (res != RESULT_OK) return res;
    }
  }
  return RESULT_OK;
}

// Returns the references left, 0 for null. On the last one the queue is drawn while target and
// textures still exist, which also removes the hooks; a hook left behind would call back with a
// deleted device.
int32_t device_release(DEVICE_3D* device) {
  if (device == nullptr) return 0;
  const int32_t left = --device->references;
  if (left <= 0) {
    finish_queued(device);
    delete device->queue;  // joins its threads
    device->queue = nullptr;
    surface_release(device->target);
    for (SURFACE*& t : device->textures) {
      surface_release(t);
      t = nullptr;
    }
    delete device;
    return 0;
  }
  return left;
}

DEVICE_3D_DESC device_caps(DEVICE_3D* device) { return device != nullptr ? device->caps : DEVICE_3D_DESC{}; }
bool device_is_hardware(DEVICE_3D* device) { return device != nullptr && device->hardware; }
SURFACE* device_render_target(DEVICE_3D* device) { return device != nullptr ? device->target : nullptr; }

RESULT device_enumerate_texture_formats(DEVICE_3D* device, std::vector<PIXEL_FORMAT>* out) {
  if (device == nullptr || out == nullptr) return RESULT_INVALID_ARGUMENT;
  *out = {pixel_format_565(), pixel_format_1555(), pixel_format_4444()};
  return RESULT_OK;
}

RESULT device_create_texture(DEVICE_3D* device, int32_t width, int32_t height, const PIXEL_FORMAT& format,
                             int32_t stage, SURFACE** out) {
  // The stage is only checked for range; the texture is not bound to it. From here on a failure
  // leaves *out null.
  if (device == nullptr || out == nullptr || stage < 0 || stage >= STAGE_COUNT) return RESULT_INVALID_ARGUMENT;
  *out = nullptr;
  std::vector<PIXEL_FORMAT> formats;
  device_enumerate_texture_formats(device, &formats);
  bool offered = false;
  // Only the formats the device enumerates are accepted, so extending that list also extends what
  // can be created.
  for (const PIXEL_FORMAT& f : formats) offered = offered || pixel_format_equal(f, format);
  if (!offered) return RESULT_UNSUPPORTED;
  SURFACE_DESC desc;
  desc.width = width;
  desc.height = height;
  desc.format = format;
  desc.caps = SURFACE_TEXTURE | SURFACE_MANAGED;
  SURFACE* s = surface_create(desc);
  if (s == nullptr) return RESULT_INVALID_ARGUMENT;
  *out = s;
  return RESULT_OK;
}

// Scenes do not nest: a second begin without an end is refused and leaves the open scene running.
RESULT device_begin_scene(DEVICE_3D* device) {
  if (device == nullptr || device->in_scene) return RESULT_INVALID_ARGUMENT;
  device->in_scene = true;
  return RESULT_OK;
}

// Draws what is queued before the scene closes, so no triangles wait past its end.
RESULT device_end_scene(DEVICE_3D* device) {
  if (device == nullptr || !device->in_scene) return RESULT_INVALID_ARGUMENT;
  finish_queued(device);
  device->in_scene = false;
  return RESULT_OK;
}

// Each call marks the queued state as outdated, even when the value is the same, and the next
// triangle then pushes a new one. Setting RS_TEXTURE_MAP_BLEND also rewrites stage 0.
RESULT device_set_render_state(DEVICE_3D* device, RENDER_STATE state, uint32_t value) {
  if (device == nullptr || state >= RS_COUNT) return RESULT_INVALID_ARGUMENT;
  device->render_states[state] = value;
  if (state == RS_TEXTURE_MAP_BLEND) apply_texture_map_blend(device, value);
  device->state_current = false;
  return RESULT_OK;
}

uint32_t device_get_render_state(DEVICE_3D* device, RENDER_STATE state) {
  return device != nullptr && state < RS_COUNT ? device->render_states[state] : 0;
}

RESULT device_set_stage_state(DEVICE_3D* device, int32_t stage, STAGE_STATE state, uint32_t value) {
  if (device == nullptr || stage < 0 || stage >= STAGE_COUNT || state >= SS_COUNT) return RESULT_INVALID_ARGUMENT;
  device->stage_states[stage][state] = value;
  // push_state reads stage 0 only, so changes to other stages are stored without making the
  // current state outdated.
  if (stage == 0) device->state_current = false;
  return RESULT_OK;
}

uint32_t device_get_stage_state(DEVICE_3D* device, int32_t stage, STAGE_STATE state) {
  if (device == nullptr || stage < 0 || stage >= STAGE_COUNT || state >= SS_COUNT) return 0;
  return device->stage_states[stage][state];
}

RESULT device_set_texture(DEVICE_3D* device, int32_t stage, SURFACE* texture) {
  if (device == nullptr || stage < 0 || stage >= STAGE_COUNT) return RESULT_INVALID_ARGUMENT;
  if (texture != nullptr && (texture->desc.caps & SURFACE_TEXTURE) == 0) return RESULT_INVALID_ARGUMENT;
  // The device holds a reference, so a texture released by its owner while bound stays valid.
  surface_add_reference(texture);
  // The old texture is released after the new one gains its reference, so binding the same texture
  // again cannot drop its last reference in between.
  surface_release(device->textures[stage]);
  device->textures[stage] = texture;
  if (stage == 0) device->state_current = false;
  return RESULT_OK;
}

// Accepts draws only inside a scene and on a target that is not lost. The vertices are read during
// the call, so the caller may reuse the array afterwards. Too few vertices for a triangle still
// succeeds and draws nothing.
RESULT device_draw_primitive(DEVICE_3D* device, PRIMITIVE_TYPE type, const TL_VERTEX* vertices, int32_t count) {
  if (device == nullptr || vertices == nullptr || count < 0) return RESULT_INVALID_ARGUMENT;
  if (!device->in_scene) return RESULT_INVALID_ARGUMENT;
  if (device->target->lost) return RESULT_SURFACE_LOST;
  if (type != PRIMITIVE_TRIANGLE_LIST && type != PRIMITIVE_TRIANGLE_FAN) return RESULT_INVALID_ARGUMENT;
  // Counts accepted calls, not triangles.
  ++device->primitives;
  if (device->recording != nullptr) {
    RECORDED_DRAW draw;
    draw.type = type;
    draw.vertices.assign(vertices, vertices + count);
    draw.texture = device->textures[0];
    std::copy(std::begin(device->render_states), std::end(device->render_states), draw.render_states);
    std::copy(std::begin(device->stage_states[0]), std::end(device->stage_states[0]), draw.stage_states);
    device->recording->push_back(std::move(draw));
  }
  if (type == PRIMITIVE_TRIANGLE_LIST) {
    // Leftover vertices are ignored: 7 vertices give triangles 0-1-2 and 3-4-5.
    for (int32_t i = 0; i + 2 < count; i += 3) queue_triangle(device, vertices[i], vertices[i + 1], vertices[i + 2]);
  } else {
    // Each triangle shares vertex 0: 5 vertices give 0-1-2, 0-2-3 and 0-3-4.
    for (int32_t i = 1; i + 1 < count; ++i) queue_triangle(device, vertices[0], vertices[i], vertices[i + 1]);
  }
  return RESULT_OK;
}

int32_t device_primitive_count(DEVICE_3D* device) { return device != nullptr ? device->primitives : 0; }

// Draws are appended to *out until another pointer is set, so the vector must outlive the
// recording; null stops it.
void device_record_draws(DEVICE_3D* device, std::vector<RECORDED_DRAW>* out) {
  if (device != nullptr) device->recording = out;
}

}  // namespace platform
