// The HUD bar quads: one textured square each, its texture in the shared texture folder.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "presentation/model_paths.h"
#include "sample_data/model_builder.h"
#include "sample_data/model_textures.h"

namespace {

// "game/data/qrms/bar_redun.qrm" is textured with "BAR_REDUN.TGA".
std::string bar_texture(const std::string& model) {
  // The character goes through unsigned char because toupper is undefined for negative values
  // other than EOF.
  std::string stem = std::filesystem::path(model).stem().string();
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return stem + ".TGA";
}

// A unit square in the plane z = 0, whose texture coordinates equal its x and y. The two triangles
// share the edge between vertices 1 and 2.
MODEL_DRAFT bar_draft(const std::string& texture) {
  MODEL_DRAFT draft;
  draft.version = 2;
  MODEL_PART part;
  part.texture_name = texture;
  part.object_name = "BAR";
  part.part_name = "BAR";
  const QRM_COLOUR white{1, 1, 1};
  part.add_vertex(VECTOR_3D(1, 0, 0), {1, 0}, white);
  part.add_vertex(VECTOR_3D(0, 0, 0), {0, 0}, white);
  part.add_vertex(VECTOR_3D(1, 1, 0), {1, 1}, white);
  part.add_vertex(VECTOR_3D(0, 1, 0), {0, 1}, white);
  // The bar reverses these when it builds its packet, so they are written as they are.
  part.faces = {{0, 1, 2}, {2, 1, 3}};
  draft.parts.push_back(part);
  return draft;
}

// Derives a steady colour from the name, so a bar looks the same in each run. The hash wraps at 32
// bits; the divisions by 7 and 49 make the channels differ, and each stays within 60 to 239.
PAINT_COLOUR bar_colour(const std::string& texture) {
  uint32_t hash = 0;
  for (char c : texture) hash = hash * 31 + static_cast<unsigned char>(c);
  return {static_cast<uint8_t>(60 + hash % 180), static_cast<uint8_t>(60 + (hash / 7) % 180),
          static_cast<uint8_t>(60 + (hash / 49) % 180)};
}

// A set, because bars may share a model: each model is written once, in sorted order.
std::set<std::string> bar_models() {
  std::set<std::string> models;
  for (const HUD_BAR_FILE& bar : HUD_BAR_FILES) models.insert(bar.model);
  return models;
}

// The same texture name goes into the model and onto the picture file; the two must agree for the
// model to find its texture.
void write_bars(const MODEL_FILE_SINK& sink) {
  for (const std::string& model : bar_models()) {
    const std::string texture = bar_texture(model);
    write_model_draft(sink, model, bar_draft(texture));
    const PAINT_COLOUR colour = bar_colour(texture);
    write_texture(sink, TEXTURE_ROOT, texture, striped_picture(32, colour, {255, 255, 255}, 4));
  }
}

const SAMPLE_FAMILY hud_models = model_family("hud_models", write_bars);

}  // namespace
