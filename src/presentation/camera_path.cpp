/*
 * Loads timed camera moves from files and plays them relative to the present view. CAMERA_PATH
 * reads a file into a chain of keys held in one shared pool, and advance_camera_path walks the
 * chain, blending eye and target between neighbouring keys. MAX_PATH_CONTROLLER wraps a path as a
 * camera mode: load comes before start, which takes a turn and an offset from the view as it then
 * stands, and update writes the turned, shifted point to the shared view. A load fills the pool
 * from its first slot again, so the pool serves one path at a time.
 */
#include "presentation/camera_path.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"

// Indexed by the CAMERA_PATH_SET value, so the rows must keep that enum's order. With the third
// row, number 7 gives data\cameras\line_outs\line_camera_flipped_0007.cfk; a null variant leaves
// the middle part out.
const CAMERA_PATH_NAMES CAMERA_PATH_NAME_TABLE[CAMERA_PATH_SET_COUNT] = {
    {"data\\cameras\\scrums\\scrum_camera", nullptr, 10},
    {"data\\cameras\\line_outs\\line_camera", nullptr, 10},
    {"data\\cameras\\line_outs\\line_camera", "flipped", 10},
    {"data\\cameras\\place_kick\\place_kick_camera", nullptr, 10},
    {"data\\cameras\\intro\\intro_camera", nullptr, 1},
};

std::string camera_path_file_name(CAMERA_PATH_SET set, int32_t number) {
  const CAMERA_PATH_NAMES& names = CAMERA_PATH_NAME_TABLE[static_cast<int32_t>(set)];
  char text[128];
  if (names.variant != nullptr) {
    std::snprintf(text, sizeof text, "%s_%s_%.4d.cfk", names.base, names.variant, number);
  } else {
    std::snprintf(text, sizeof text, "%s_%.4d.cfk", names.base, number);
  }
  return text;
}

namespace {

CAMERA_PATH_KEY key_pool[CAMERA_PATH_POOL_KEYS];
int32_t key_pool_fill = 0;

[[noreturn]] void fail_path(const char* file_name, const char* reason) {
  std::string text = std::string("Couldn't load file: ") + file_name + " (" + reason + ")";
  fatal_error_text(text.c_str(), 0, 0, __FILE__, __LINE__);
}

// Little-endian fields from a whole-file block; the caller has checked the block is long enough.
int32_t int_at(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

float float_at(const uint8_t* bytes) {
  const uint32_t bits = static_cast<uint32_t>(int_at(bytes));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool vector_at(const uint8_t* bytes, VECTOR_3D& out) {
  out = VECTOR_3D(float_at(bytes), float_at(bytes + 4), float_at(bytes + 8));
  return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

}  // namespace

// Returns the reason a file is unusable, or null. The order matters: the size is checked before
// the count is read, and the count before the loop reads the keys. Equal key times pass, as does a
// first key later than zero; bytes after the last key are ignored.
const char* camera_path_problem(const uint8_t* bytes, int32_t size) {
  if (size < CAMERA_PATH_HEADER_BYTES) return "shorter than its header";
  const int32_t count = int_at(bytes + 8);
  if (count < 1) return "no keys";
  if (count > CAMERA_PATH_POOL_KEYS) return "more keys than the pool holds";
  if ((size - CAMERA_PATH_HEADER_BYTES) / CAMERA_PATH_KEY_BYTES < count) return "shorter than its key count";
  float previous = 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* key = bytes + CAMERA_PATH_HEADER_BYTES + k * CAMERA_PATH_KEY_BYTES;
    const float time = float_at(key);
    VECTOR_3D point;
    if (!std::isfinite(time) || !vector_at(key + 4, point) || !vector_at(key + 16, point)) {
      return "a value that is not a number";
    }
    if (k > 0 && time < previous) return "a key before the previous one";
    previous = time;
  }
  return nullptr;
}

CAMERA_PATH::CAMERA_PATH(const char* file_name) { read_camera_path(file_name); }

void CAMERA_PATH::read_camera_path(const char* file_name) {
  int32_t size = 0;
  uint8_t* bytes = static_cast<uint8_t*>(file_load_sized(file_name, &size));
  if (const char* problem = camera_path_problem(bytes, size)) {
    mem_free(bytes);
    fail_path(file_name, problem);
  }
  // The old chain lies in the same pool, so it is unlinked before its slots are refilled from
  // zero.
  if (first_key != nullptr) clear_camera_path();
  key_pool_fill = 0;
  const int32_t count = int_at(bytes + 8);
  CAMERA_PATH_KEY* tail = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* field = bytes + CAMERA_PATH_HEADER_BYTES + k * CAMERA_PATH_KEY_BYTES;
    CAMERA_PATH_KEY& key = key_pool[key_pool_fill++];
    // Clears the link left in this slot by an earlier load; the last key must end with a null
    // next.
    key = CAMERA_PATH_KEY{};
    key.time = float_at(field);
    vector_at(field + 4, key.eye);
    vector_at(field + 16, key.target);
    if (tail == nullptr) {
      first_key = &key;
    } else {
      tail->next = &key;
    }
    tail = &key;
  }
  mem_free(bytes);
  time = 0.0f;
  current_key = first_key;
  eye = first_key->eye;
  target = first_key->target;
}

void CAMERA_PATH::restart_camera_path(float new_speed) {
  current_key = first_key;
  finished = 0;
  speed = new_speed;
  time = 0.0f;
  if (first_key != nullptr) {
    eye = first_key->eye;
    target = first_key->target;
  }
}

void CAMERA_PATH::advance_camera_path(float dt) {
  if (finished || current_key == nullptr) return;
  // The strict comparison below keeps the view on a segment until its end has passed: with keys at
  // 0, 2 and 4, time 2 still gives fraction 1 of the first segment, and 3 gives 0.5 of the second.
  // Only a time beyond 4 reaches the key with no successor, which puts the view exactly on it and
  // sets finished.
  const float t = time + dt * speed;
  time = t;
  while (current_key->next != nullptr && current_key->next->time < t) current_key = current_key->next;
  const CAMERA_PATH_KEY* a = current_key;
  const CAMERA_PATH_KEY* b = a->next;
  float fraction = 0.0f;
  if (b == nullptr) {
    b = a;
    finished = 1;
  } else if (b->time <= a->time) {
    // Two keys at one time: the view cuts to the later one.
    fraction = 1.0f;
  } else if (t > a->time) {
    // Before the first key the view holds on it.
    fraction = (t - a->time) / (b->time - a->time);
  }
  eye = a->eye + (b->eye - a->eye) * fraction;
  target = a->target + (b->target - a->target) * fraction;
}

void CAMERA_PATH::clear_camera_path() {
  CAMERA_PATH_KEY* key = first_key;
  while (key != nullptr) {
    // Read before the link is cut, or the walk would stop at the first key.
    CAMERA_PATH_KEY* next = key->next;
    key->next = nullptr;
    key = next;
  }
  first_key = nullptr;
  current_key = nullptr;
}

const CAMERA_PATH_KEY* CAMERA_PATH::last_key() const {
  const CAMERA_PATH_KEY* key = first_key;
  while (key != nullptr && key->next != nullptr) key = key->next;
  return key;
}

void CAMERA_PATH::get_path_last_eye(VECTOR_3D& out) const {
  if (const CAMERA_PATH_KEY* key = last_key()) out = key->eye;
}

void CAMERA_PATH::get_path_last_target(VECTOR_3D& out) const {
  if (const CAMERA_PATH_KEY* key = last_key()) out = key->target;
}

void vector_cross(const VECTOR_3D& a, const VECTOR_3D& b, VECTOR_3D& out) {
  // Built in a local first, so out may be the same vector as a or b.
  const VECTOR_3D result(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, b.y * a.x - a.y * b.x);
  out = result;
}

float vector_length(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void vector_normalize(VECTOR_3D& v) {
  const float length = vector_length(v);
  if (length > 0.0f) v /= length;
}

namespace {

// Columns side, up, forward of a view along d seen from above; a view straight up or down has no
// horizontal direction and takes +z.
MATRIX_3x3 view_frame(const VECTOR_3D& d) {
  // Height is dropped, so the frame only turns about the vertical axis. A direction of (0, -3, 5)
  // gives side (1, 0, 0), up (0, 1, 0) and forward (0, 0, 1), the identity.
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  const VECTOR_3D forward = horizontal > 0.0f ? VECTOR_3D(d.x / horizontal, 0.0f, d.z / horizontal) : VECTOR_3D(0, 0, 1);
  const VECTOR_3D up(0.0f, 1.0f, 0.0f);
  VECTOR_3D side;
  vector_cross(up, forward, side);
  vector_normalize(side);
  VECTOR_3D upward;
  vector_cross(forward, side, upward);
  vector_normalize(upward);
  MATRIX_3x3 frame;
  frame.set(side.x, upward.x, forward.x, side.y, upward.y, forward.y, side.z, upward.z, forward.z);
  return frame;
}

VECTOR_3D turned(const MATRIX_3x3& m, const VECTOR_3D& v) {
  return VECTOR_3D(m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z, m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z,
                   m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z);
}

}  // namespace

void MAX_PATH_CONTROLLER::load(const char* file_name, float new_speed, uint8_t mirror_z, uint8_t mirror_x) {
  name_string = std::string("Max Path Controller: ") + file_name;
  path = std::make_unique<CAMERA_PATH>(file_name);
  path->mirror_z = mirror_z;
  path->mirror_x = mirror_x;
  speed = new_speed;
}

void MAX_PATH_CONTROLLER::start() {
  camera_fov = CAMERA_DEFAULT_FOV;
  // Kept apart because update overwrites camera_target. The path plays around the target of this
  // moment, so the view must be in place before start.
  offset = camera_target;
  if (path == nullptr) return;
  VECTOR_3D last_eye;
  VECTOR_3D last_target;
  path->get_path_last_eye(last_eye);
  path->get_path_last_target(last_target);
  MATRIX_3x3 path_frame = view_frame(last_target - last_eye);
  MATRIX_3x3 camera_frame = view_frame(camera_target - camera_eye);
  // turn = camera frame x path frame
  path_frame.multiply(camera_frame);
  turn = path_frame;
  path->restart_camera_path(speed);
}

void MAX_PATH_CONTROLLER::update() {
  if (path == nullptr) return;
  path->advance_camera_path(camera_tick_seconds);
  // The mirroring below comes after the turn and before the offset, so it flips about the start
  // target, not the pitch centre: a turned x of 3 with an offset of 50 gives 47, not -53.
  VECTOR_3D eye = turned(turn, path->eye);
  VECTOR_3D target = turned(turn, path->target);
  if (path->mirror_x) {
    eye.x = -eye.x;
    target.x = -target.x;
  }
  if (path->mirror_z) {
    eye.z = -eye.z;
    target.z = -target.z;
  }
  camera_eye = eye + offset;
  camera_target = target + offset;
}

// Without a path the mode counts as settled, so a caller waiting for it is not held up.
uint8_t MAX_PATH_CONTROLLER::is_settled() { return path == nullptr ? 1 : path->finished; }

void MAX_PATH_CONTROLLER::stop() {
  if (path != nullptr) path->finish_camera_path();
}

void MAX_PATH_CONTROLLER::shutdown() {
  stop();
  if (path != nullptr) {
    path->finish_camera_path();
    // The keys live in the pool, not in the path object, so they are unlinked while the path still
    // holds the first one.
    path->clear_camera_path();
    path.reset();
  }
  name_string.clear();
  name_string.shrink_to_fit();
  active = 0;
}
