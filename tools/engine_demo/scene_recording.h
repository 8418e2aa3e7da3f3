// A recorded scene: the draw calls of one frame with their arrays, the render states each was
// drawn under and the pictures it bound, stored as a little-endian file that a replay draws again
// on either renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RECORDED_TEXTURE {
  std::string name;         // a picture in the working folder
  int32_t alpha_mode = 0;   // the texture load format it was acquired under
};

struct RECORDED_DRAW {
  int32_t overlay = 0;      // drawn under the 2D overlay camera
  int32_t texture = -1;     // into RECORDED_SCENE::textures; -1 binds none
  int32_t colour_mode = 0;
  uint32_t constant_colour = 0;
  int32_t alpha_blend = 0, zbuffer = 0, blend_source = 0, blend_destination = 0;
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> uv;         // u, v per vertex; empty when none were set
  std::vector<uint8_t> colours;  // R, G, B, A per vertex; empty when none were set
  std::vector<uint32_t> indices;
};

struct RECORDED_SCENE {
  float eye[3] = {}, target[3] = {};
  std::vector<RECORDED_TEXTURE> textures;
  std::vector<RECORDED_DRAW> draws;
};

bool scene_recording_write(const std::string& path, const RECORDED_SCENE& scene);
// False for a file that cannot be read or is not a whole, consistent recording (arrays of the
// wrong length, indices past the vertices, more than 5000 vertices in a draw).
bool scene_recording_read(const std::string& path, RECORDED_SCENE* scene);
