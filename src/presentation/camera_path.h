// Scripted camera moves: keyframe paths of eye and target read from ".cfk" files, played back
// linearly, and the camera mode that plays one path turned and placed around the point the camera
// looked at when it started.
//
// File layout, little-endian, fields back to back: two int32 the reader skips, the key count N
// (int32), then N keys of time (float32, seconds from the path start, never decreasing), eye
// (3 x float32) and target (3 x float32), in metres in the path's own frame (y up, authored around
// its focus point at the origin).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "match_model/vector_maths.h"
#include "presentation/camera_controller.h"

constexpr int32_t CAMERA_PATH_HEADER_BYTES = 12;
constexpr int32_t CAMERA_PATH_KEY_BYTES = 28;
// Every path's keys come from one shared pool; each read fills it from the start again.
constexpr int32_t CAMERA_PATH_POOL_KEYS = 531;

struct CAMERA_PATH_KEY {
  float time = 0.0f;
  VECTOR_3D eye;
  VECTOR_3D target;
  CAMERA_PATH_KEY* next = nullptr;
};

// The path files the set-piece cameras play; numbers run from 1 to the set's count.
enum class CAMERA_PATH_SET : int32_t { scrum, line_out, line_out_flipped, place_kick, intro };
constexpr int32_t CAMERA_PATH_SET_COUNT = 5;
// "base_NNNN.cfk", or "base_variant_NNNN.cfk" when the set has a variant word.
struct CAMERA_PATH_NAMES {
  const char* base;
  const char* variant;
  int32_t count;
};
extern const CAMERA_PATH_NAMES CAMERA_PATH_NAME_TABLE[CAMERA_PATH_SET_COUNT];
std::string camera_path_file_name(CAMERA_PATH_SET set, int32_t number);

// Why a whole path file cannot be played (null when it can): the checks the reader makes, with
// the whole block looked at before any key is taken.
const char* camera_path_problem(const uint8_t* bytes, int32_t size);

class CAMERA_PATH {
 public:
  explicit CAMERA_PATH(const char* file_name);

  // A missing file is fatal "File not found: %s"; a short or malformed one (no keys, more keys
  // than the pool, a count beyond the data, a non-finite value, a time before the previous key's)
  // is fatal "Couldn't load file: %s" with the reason.
  void read_camera_path(const char* file_name);
  void restart_camera_path(float new_speed);
  void advance_camera_path(float dt);
  void finish_camera_path() { finished = 1; }
  void clear_camera_path();
  void get_path_eye(VECTOR_3D& out) const { out = eye; }
  void get_path_target(VECTOR_3D& out) const { out = target; }
  void get_path_last_eye(VECTOR_3D& out) const;
  void get_path_last_target(VECTOR_3D& out) const;

  CAMERA_PATH_KEY* first_key = nullptr;
  CAMERA_PATH_KEY* current_key = nullptr;
  uint8_t mirror_z = 0;
  uint8_t mirror_x = 0;
  uint8_t finished = 1;
  float speed = 0.0f;
  float time = 0.0f;
  VECTOR_3D eye{0.0f, 0.0f, 0.0f};
  VECTOR_3D target{0.0f, 0.0f, 10.0f};

 private:
  const CAMERA_PATH_KEY* last_key() const;
};

class MAX_PATH_CONTROLLER : public CAMERA_CONTROLLER {
 public:
  void shutdown() override;
  void start() override;
  void stop() override;
  // True once the path has played out; also true with no path, as nothing is left to play.
  uint8_t is_settled() override;
  void update() override;

  // Reads the file into a new path (replacing any held one); the owner then sets active and starts.
  void load(const char* file_name, float new_speed, uint8_t mirror_z, uint8_t mirror_x);

  std::unique_ptr<CAMERA_PATH> path;
  MATRIX_3x3 turn;
  VECTOR_3D offset;
  float speed = 0.0f;
  std::string name_string;
};

// out = a x b; out may be a or b.
void vector_cross(const VECTOR_3D& a, const VECTOR_3D& b, VECTOR_3D& out);
// v / |v| in place; a zero vector stays zero.
void vector_normalize(VECTOR_3D& v);
float vector_length(const VECTOR_3D& v);
