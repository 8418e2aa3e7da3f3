// model_inspect FILE                  the header, objects (vector 3 in engine units), groups, option
//                                     rows, option lists and alternatives of a model file
// model_inspect FILE --bones          which object carries each of the 19 bones, and its offset
// model_inspect FILE --variant WORDS  what a variant made with those words (choices and swaps) holds
// model_inspect --check DIR           reads every model below DIR and applies the data rules
// Exits 1 on any error or broken rule.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "presentation/model_file.h"
#include "presentation/model_loader.h"
#include "presentation/model_variant.h"
#include "tool_support/tool_main.h"

namespace {

constexpr float MAX_DISTANCE = 23000.0f;  // 230 m in engine units
constexpr int32_t MAX_SCENERY_OBJECTS = 300;
constexpr int32_t MAX_BODY_OBJECTS = 19;
// Body limits on vertices and triangles are exclusive: check_model reports a total of 1150
// already, so 1149 is the largest that passes. The two object limits above are inclusive.
constexpr int32_t MAX_BODY_VERTICES = 1150;
constexpr int32_t MAX_BODY_TRIANGLES = 1150;
// Bones numbered below this must each have an object in a body model. The weapon bone is tested
// apart, because there the rule is that no object may carry it.
constexpr int32_t BODY_BONES = 18;

// Three decimals, without the "-0.000" of the conversion's tiny residuals.
float shown(float v) { return std::fabs(v) < 0.0005f ? 0.0f : v; }

// The conversion must run exactly once, after a successful read. On success the caller owns the
// contents and has to release them with free_model_contents; on failure it gets nothing to print
// or convert.
bool read_converted(const char* path, QRM_MODEL& model) {
  if (!open_qrm(model, path)) return false;
  convert_model_to_engine(model);
  return true;
}

void print_model(const char* path, const QRM_MODEL& m) {
  std::printf("%s: version %d, objects %d, joint sets %d, groups %d, option rows %d, option lists %d, alternatives %d\n",
              path, m.version, m.object_count, m.joint_set_count, m.group_count, m.option_count, m.option_list_count,
              m.alternative_count);
  std::printf("flags: objects %u skins %u flag_c %u group normals %u texcoords %u joints %u; reserved %u %u %u %u\n",
              m.has_objects, m.has_skins, m.flag_c, m.has_group_normals, m.has_texcoords, m.has_joints, m.reserved[0],
              m.reserved[1], m.reserved[2], m.reserved[3]);
  for (int32_t i = 0; i < m.object_count; ++i) {
    const QRM_OBJECT& o = m.objects[i];
    std::printf("object %d \"%s\" part \"%s\" texture \"%s\": vertices %u extra %u colours %u faces %u texcoords %u "
                "joint %d variant %u/%u; vector 3 (%.3f, %.3f, %.3f)\n",
                i, o.object_name, o.part_name, o.texture_name, o.vertex_count, o.extra_point_count, o.colour_count,
                o.face_count, o.texcoord_count, o.joint_index, o.variant_face_count, o.variant_vertex_count,
                shown(o.vectors[3].x), shown(o.vectors[3].y), shown(o.vectors[3].z));
  }
  for (int32_t i = 0; i < m.group_count; ++i) {
    const QRM_GROUP& g = m.groups[i];
    std::printf("group %d \"%s\" texture \"%s\": word %u vertices %u triangles %u\n", i, g.option_name, g.texture_name,
                g.group_word, g.vertex_count, g.triangle_count);
  }
  for (int32_t i = 0; i < m.option_count; ++i) {
    const QRM_UV_OPTION& r = m.options[i];
    std::printf("row %d %s %d:", i, r.target_is_group != 0 ? "group" : "object", r.target);
    for (int32_t d = 0; d < r.dimension_count; ++d) std::printf(" %s (stride %u)", r.dimension_names[d], r.strides[d]);
    // The entry after the last dimension's stride is the number of combinations, so strides holds
    // dimension_count + 1 values and this index is in range even for a row without dimensions.
    std::printf("; combinations %u, coordinates %u\n", r.strides[r.dimension_count], r.coordinate_count);
  }
  for (int32_t i = 0; i < m.option_list_count; ++i) std::printf("list %d \"%s\"\n", i, m.option_lists[i]);
  // The alternatives are the last objects of the list, in the same order. With 22 objects and 3
  // alternatives, alternative 0 is object 19 and alternative 2 is object 21.
  for (int32_t i = 0; i < m.alternative_count; ++i) {
    std::printf("alternative %d \"%s\": object %d replaces %d\n", i, m.alternatives[i].name,
                m.object_count - m.alternative_count + i, m.alternatives[i].replaces);
  }
}

void print_bones(QRM_MODEL& m) {
  for (int32_t bone = 0; bone < MODEL_BONE_COUNT; ++bone) {
    const int32_t object = find_model_bone(m, bone);
    // A bone that no object carries still gets its line, with -1, so the listing has one line per
    // bone for any model.
    if (object < 0) {
      std::printf("bone %2d %-14s -1\n", bone, MODEL_BONE_NAMES[bone]);
      continue;
    }
    const VECTOR_3D& v = m.objects[object].vectors[3];
    std::printf("bone %2d %-14s object %2d offset (%.3f, %.3f, %.3f)\n", bone, MODEL_BONE_NAMES[bone], object, shown(v.x), shown(v.y), shown(v.z));
  }
}

void print_variant(const QRM_MODEL& m, const std::vector<std::string>& words) {
  std::vector<const char*> texts;
  // The pointers lead into the strings of words, which must stay unchanged until the variant has
  // been merged.
  for (const std::string& w : words) texts.push_back(w.c_str());
  const int32_t count = static_cast<int32_t>(texts.size());
  for (int32_t r = 0; r < m.option_count; ++r) {
    const int32_t combination = choose_uv_combination(m, r, texts.data(), count);
    // A negative combination means the words settle no choice for this row; zero is a real
    // combination.
    if (combination < 0) {
      std::printf("row %d: no choice\n", r);
    } else {
      std::printf("row %d: combination %d\n", r, combination);
    }
  }
  // The same words are passed twice, once as the choices and once as the swaps, so the user need
  // not say which kind a word is.
  QRM_MODEL* variant = merge_model_parts(m, texts.data(), count, texts.data(), count);
  std::printf("variant: objects %d, groups %d\n", variant->object_count, variant->group_count);
  for (int32_t i = 0; i < variant->object_count; ++i) {
    const QRM_OBJECT& o = variant->objects[i];
    std::printf("object %d \"%s\" part \"%s\": vertices %u faces %u texcoords %u", i, o.object_name, o.part_name,
                o.vertex_count, o.face_count, o.texcoord_count);
    // The first coordinate shows which combination was taken; the count is tested because an
    // object without coordinates has no element 0 to read.
    if (o.texcoord_count > 0) std::printf(" first (%.4f, %.4f)", o.texcoords[0].u, o.texcoords[0].v);
    std::printf("\n");
  }
  // The variant is a separate allocation with its own release function; the model it was made from
  // stays with the caller.
  free_model_variant(variant);
}

// Only the file's extension is lowered, so the one compared with must be given in lower case with
// its dot: "A.QRM" matches ".qrm". The unsigned char parameter keeps negative characters away from
// tolower, where they would be undefined.
bool has_extension(const std::filesystem::path& path, const char* extension) {
  std::string e = path.extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e == extension;
}

// The rules every model of the data tree keeps; returns the broken ones.
std::vector<std::string> check_model(QRM_MODEL& m, bool body) {
  std::vector<std::string> problems;
  // These totals take in the alternatives' objects as well, and triangles also gets the render
  // groups' below. They are compared with a limit for body models only.
  int32_t vertices = 0;
  int32_t triangles = 0;
  for (int32_t i = 0; i < m.object_count; ++i) {
    const QRM_OBJECT& o = m.objects[i];
    std::ostringstream where;
    where << "object " << i << " \"" << o.object_name << "\": ";
    // There must be one colour per vertex in any model, but one texture coordinate per vertex only
    // where the model says it has coordinates.
    if (o.colour_count != o.vertex_count || (m.has_texcoords != 0 && o.texcoord_count != o.vertex_count)) {
      problems.push_back(where.str() + "texture coordinate, colour and vertex counts differ");
    }
    // The variant counts are compared from version 4 on; earlier versions are not held to this
    // rule.
    if (m.version >= 4 && (o.variant_vertex_count != o.vertex_count || o.variant_face_count != o.face_count)) {
      problems.push_back(where.str() + "variant counts differ from the full counts");
    }
    for (int32_t v = 0; v < o.vertex_count; ++v) {
      const VECTOR_3D& p = o.vertices[v];
      if (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) > MAX_DISTANCE) {
        problems.push_back(where.str() + "a vertex lies more than 230 m from the origin");
        // One far vertex is enough to report the object, so a misplaced object gives one line and
        // not one per vertex.
        break;
      }
    }
    vertices += o.vertex_count;
    triangles += o.face_count;
  }
  for (int32_t g = 0; g < m.group_count; ++g) triangles += m.groups[g].triangle_count;
  // Scenery leaves here, so the bone, vertex and triangle rules below hold for bodies alone.
  // check_tree calls a model a body when its extension is .pgf.
  if (!body) {
    if (m.group_count != 0) problems.push_back("scenery with render groups");
    if (m.object_count > MAX_SCENERY_OBJECTS) problems.push_back("more than 300 objects");
    return problems;
  }
  for (int32_t bone = 0; bone < BODY_BONES; ++bone) {
    if (find_model_bone(m, bone) < 0) problems.push_back(std::string("no object for bone ") + MODEL_BONE_NAMES[bone]);
  }
  if (find_model_bone(m, MODEL_BONE_WEAPON) >= 0) problems.push_back("a WEAPON object");
  // An alternative takes the place of another object, so it adds nothing to the count once swapped
  // in: 21 objects with 2 alternatives count as 19 and pass.
  if (m.object_count - m.alternative_count > MAX_BODY_OBJECTS) problems.push_back("more than 19 objects after the swap");
  if (vertices >= MAX_BODY_VERTICES) problems.push_back("1150 vertices or more");
  if (triangles >= MAX_BODY_TRIANGLES) problems.push_back("1150 triangles or more");
  return problems;
}

int check_tree(const char* folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code forms report a failure instead of throwing. An error ends the walk, and the
  // whole check then fails rather than judging part of the tree.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && (has_extension(it->path(), ".qrm") || has_extension(it->path(), ".pgf"))) {
      files.push_back(it->path());
    }
  }
  if (error) {
    std::fprintf(stderr, "%s: cannot be read (%s)\n", folder, error.message().c_str());
    return 1;
  }
  // Directory order is unspecified, so sorting keeps the report the same from one run to the next.
  std::sort(files.begin(), files.end());
  int32_t violations = 0;
  for (const std::filesystem::path& file : files) {
    QRM_MODEL model;
    std::FILE* stream = std::fopen(file.string().c_str(), "rb");
    // The null test comes first so that read_qrm never gets a missing stream; the stream is closed
    // before the result is looked at, whether the read worked or not.
    const bool read = stream != nullptr && read_qrm(model, stream);
    if (stream != nullptr) std::fclose(stream);
    if (!read) {
      std::printf("%s: not a readable model\n", file.string().c_str());
      // An unreadable file counts as a violation and makes the tool exit with 1, but the remaining
      // files are still checked.
      ++violations;
      continue;
    }
    convert_model_to_engine(model);
    for (const std::string& problem : check_model(model, has_extension(file, ".pgf"))) {
      std::printf("%s: %s\n", file.string().c_str(), problem.c_str());
      ++violations;
    }
    free_model_contents(model);
  }
  std::printf("%zu models, %d violations\n", files.size(), violations);
  // A folder without any model fails too, so a mistyped path cannot pass as a tree that keeps the
  // rules.
  return violations == 0 && !files.empty() ? 0 : 1;
}

int usage() {
  std::fprintf(stderr, "usage: model_inspect FILE [--bones | --variant WORDS...] | --check DIR\n");
  return 1;
}


int model_inspect_main(int argc, char** argv) {
  if (argc < 2) return usage();
  // This is tested before anything is opened, because here the second argument is a folder and not
  // a model file.
  if (std::strcmp(argv[1], "--check") == 0) return argc == 3 ? check_tree(argv[2]) : usage();
  const char* path = argv[1];
  QRM_MODEL model;
  if (!read_converted(path, model)) {
    std::fprintf(stderr, "%s: not a readable model\n", path);
    return 1;
  }
  // The failures below set a result instead of returning, so that every path after a successful
  // read reaches free_model_contents.
  int result = 0;
  if (argc == 2) {
    print_model(path, model);
  } else if (std::strcmp(argv[2], "--bones") == 0 && argc == 3) {
    print_bones(model);
  } else if (std::strcmp(argv[2], "--variant") == 0) {
    std::vector<std::string> words;
    // Each argument is split at white space, so one quoted "a b" gives the same two words as a and
    // b apart. No words at all is allowed and shows the variant made without choices.
    for (int i = 3; i < argc; ++i) {
      std::istringstream split(argv[i]);
      for (std::string word; split >> word;) words.push_back(word);
    }
    print_variant(model, words);
  } else {
    result = usage();
  }
  free_model_contents(model);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("model_inspect", [&] { return model_inspect_main(argc, argv); });
}
