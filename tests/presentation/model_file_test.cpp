/*
 * Checks the model reader against the model writer, without needing sample files. A draft becomes
 * a record, the record may be altered, encode_qrm turns it into bytes, and read_bytes loads those
 * into a second record to compare or to see refused. Records that were built or read successfully
 * are released with free_model_contents, while a refused read must leave nothing to release. The
 * leak checks compare mem_block_count before and after, so where the first count is taken decides
 * which allocations it covers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/labelled_allocator.h"
#include "model_fixtures.h"

namespace {

// One combination of file version and optional sections. The two 16-bit values are copied into the
// draft, while joints and skins steer add_rare_sections, which works on the finished record.
struct ROUND_TRIP_CASE {
  uint8_t version;
  uint16_t has_texcoords;
  uint16_t has_group_normals;
  bool joints;
  bool skins;
};

// Adds the sections the builder never writes: joints, skins and extra points.
void add_rare_sections(QRM_MODEL& model, bool joints, bool skins) {
  if (joints) {
    model.has_joints = 1;
    model.joint_set_count = 2;
    model.joint_sets = new QRM_JOINT_SET[2]();
    // Set 0 keeps its initial values and set 1 gets two joints, so an empty set is followed by a
    // filled one. The values go into the second joint, which is reached correctly only if the
    // first was read at its full length.
    model.joint_sets[1].joint_count = 2;
    model.joint_sets[1].joints = new QRM_JOINT[2]();
    model.joint_sets[1].joints[1].value_0 = 0.5f;
    model.joint_sets[1].joints[1].matrix[8] = 9.0f;
    model.joint_sets[1].joints[1].value_1 = -2.0f;
    std::strcpy(model.joint_sets[1].joints[1].name, "elbow");
    // Object i gets joint i, so the round trip can expect 1 back for object 1; without joints it
    // expects -1.
    for (int i = 0; i < model.object_count; ++i) model.objects[i].joint_index = static_cast<int16_t>(i);
  } else {
    for (int i = 0; i < model.object_count; ++i) model.objects[i].joint_index = -1;
  }
  if (skins) {
    model.has_skins = 1;
    // There is one skin per object, and only the first is filled. Its two lists differ in length,
    // 1 and 2, so mixing up their counts would show.
    model.skins = new QRM_SKIN[model.object_count]();
    QRM_SKIN& skin = model.skins[0];
    skin.count_1 = 1;
    skin.entries_1 = new QRM_SKIN_POINT[1]{{{1, 2, 3}, 7}};
    skin.count_2 = 2;
    skin.entries_2 = new QRM_SKIN_WEIGHT[2]{{{1, 2, 3, 4}, 8}, {{5, 6, 7, 8}, 9}};
  }
  if (model.version >= 3) {
    // As many as the vertices, so that a version 4 variant may take them all.
    model.objects[0].extra_point_count = 4;
    model.objects[0].extra_points = alloc_model_vectors(4);
    model.objects[0].extra_points[1] = VECTOR_3D(7, 8, 9);
  }
}

class ModelReaderRoundTrip : public testing::TestWithParam<ROUND_TRIP_CASE> {};

// Encoding the read record again must give the same bytes, which covers whatever the writer
// stores. The field checks then pin down what each version keeps, since an older version drops
// sections that the draft still holds.
TEST_P(ModelReaderRoundTrip, ReadsBackEverySectionAndWritesTheSameBytes) {
  const ROUND_TRIP_CASE c = GetParam();
  MODEL_DRAFT draft = small_draft(c.version);
  draft.has_texcoords = c.has_texcoords;
  draft.has_group_normals = c.has_group_normals;
  // Option rows refer to texture coordinates of their target by index, so they go when the
  // coordinates do. The option lists stay, hence their count below depends on the version alone.
  if (c.has_texcoords == 0) draft.rows.clear();
  QRM_MODEL written = draft.to_record();
  add_rare_sections(written, c.joints, c.skins);
  const std::vector<uint8_t> bytes = encode_qrm(written);
  EXPECT_EQ(bytes.size() > 24, true);

  // Taken while the written record is still alive, so its blocks are in both counts and it must
  // not be freed before the second one.
  const int32_t blocks_before = mem_block_count();
  QRM_MODEL read;
  ASSERT_TRUE(read_bytes(bytes, read));
  EXPECT_EQ(encode_qrm(read), bytes);
  EXPECT_EQ(read.version, c.version);
  // The draft sets flag_c to 1, but versions 1 and 2 do not carry it, so it reads back as 0.
  EXPECT_EQ(read.flag_c, c.version >= 3 ? 1 : 0);
  EXPECT_EQ(read.objects[0].extra_point_count, c.version >= 3 ? 4 : 0);
  EXPECT_EQ(read.objects[0].handle, -1);
  EXPECT_EQ(read.objects[1].joint_index, c.joints ? 1 : -1);
  EXPECT_EQ(read.objects[0].texcoord_count, c.has_texcoords != 0 ? 4 : 0);
  EXPECT_EQ(read.objects[0].texcoords == nullptr, c.has_texcoords == 0);
  EXPECT_EQ(read.groups[0].texcoords == nullptr, c.has_texcoords == 0);
  EXPECT_EQ(read.groups[0].normals == nullptr, c.has_group_normals == 0);
  EXPECT_EQ(read.groups[0].triangles[0].index[2], 2u);
  EXPECT_STREQ(read.groups[0].option_name, c.version >= 3 ? "flexi_neck" : "");
  EXPECT_EQ(read.option_list_count, c.version >= 2 ? 2 : 0);
  EXPECT_EQ(read.option_count, c.version >= 2 && c.has_texcoords != 0 ? 1 : 0);
  EXPECT_EQ(read.alternative_count, c.version >= 4 ? 1 : 0);
  EXPECT_EQ(read.objects[0].variant_vertex_count, c.version >= 4 ? 4 : 0);
  if (c.joints) {
    EXPECT_STREQ(read.joint_sets[1].joints[1].name, "elbow");
  }
  if (c.skins) {
    EXPECT_EQ(read.skins[0].entries_2[1].word, 9u);
  }
  free_model_contents(read);
  EXPECT_EQ(mem_block_count(), blocks_before);
  free_model_contents(written);
}

std::vector<ROUND_TRIP_CASE> round_trip_cases() {
  std::vector<ROUND_TRIP_CASE> cases;
  for (uint8_t version = 1; version <= 4; ++version) {
    for (int flags = 0; flags < 16; ++flags) {
      // Each bit of flags is one switch, giving 16 combinations for each of 4 versions, 64 in all.
      // For example, flags 6 is binary 0110: no texture coordinates, group normals, joints, no
      // skins.
      cases.push_back({version, static_cast<uint16_t>(flags & 1), static_cast<uint16_t>((flags >> 1) & 1),
                       (flags & 4) != 0, (flags & 8) != 0});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(VersionsAndFlags, ModelReaderRoundTrip, testing::ValuesIn(round_trip_cases()));

// Tries an empty input, a cut signature, a wrong third letter, and versions 0 and 5, which lie
// just outside the range 1 to 4.
TEST(ModelReader, RefusesFilesThatAreNotModels) {
  const std::vector<std::vector<uint8_t>> cases = {
      {}, {'Q', 'R'}, {'Q', 'R', 'X', 1}, {'Q', 'R', 'M', 0, 0, 0}, {'Q', 'R', 'M', 5, 0, 0}};
  for (const auto& bytes : cases) {
    QRM_MODEL model;
    EXPECT_FALSE(read_bytes(bytes, model));
    EXPECT_EQ(model.objects, nullptr);
  }
}

// Tries each length from 0 to one byte short of the whole, with joints, skins and the version 4
// sections present, so the input ends inside each kind of section in turn.
TEST(ModelReader, RefusesEveryCutOfAFileWithoutLeaking) {
  QRM_MODEL written = small_draft(4).to_record();
  add_rare_sections(written, true, true);
  const std::vector<uint8_t> bytes = encode_qrm(written);
  free_model_contents(written);
  const int32_t blocks_before = mem_block_count();
  for (size_t length = 0; length < bytes.size(); ++length) {
    QRM_MODEL model;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(read_bytes(cut, model)) << "cut at " << length;
    // A refused model must come back empty. The loop never frees it, so the final block count also
    // proves that the reader released what it had allocated before the data ran out.
    EXPECT_EQ(model.object_count, 0);
    EXPECT_EQ(model.objects, nullptr);
  }
  EXPECT_EQ(mem_block_count(), blocks_before);
}

// A single defect: spoil changes a well-formed record in place before it is encoded, and name
// identifies the case when an expectation fails.
struct MALFORMED_CASE {
  const char* name;
  std::function<void(QRM_MODEL&)> spoil;
};

// The version 4 draft has three objects of four vertices and two faces, and one group of three
// vertices. Most cases use the first value out of range: vertex 4 where 0 to 3 exist, object 3
// where 0 to 2 exist, or group 1 where only group 0 exists.
TEST(ModelReader, RefusesInconsistentFilesWithoutLeaking) {
  const std::vector<MALFORMED_CASE> cases = {
      {"face index past the vertices", [](QRM_MODEL& m) { m.objects[1].faces[1].index[2] = 4; }},
      {"group object past the objects", [](QRM_MODEL& m) { m.groups[0].vertex_objects[2] = 3; }},
      {"group vertex past the object", [](QRM_MODEL& m) { m.groups[0].vertex_indices[0] = 4; }},
      {"triangle past the group", [](QRM_MODEL& m) { m.groups[0].triangles[0].index[1] = 3; }},
      {"option object past the objects", [](QRM_MODEL& m) { m.options[0].target = 3; }},
      {"option group past the groups", [](QRM_MODEL& m) { m.options[0].target_is_group = 1; m.options[0].target = 1; }},
      {"coordinate past the target", [](QRM_MODEL& m) { m.options[0].coordinate_indices[1] = 4; }},
      {"negative coordinate", [](QRM_MODEL& m) { m.options[0].coordinate_indices[0] = -1; }},
      {"variant vertices past the vertices", [](QRM_MODEL& m) { m.objects[0].variant_vertex_count = 5; }},
      {"variant faces past the faces", [](QRM_MODEL& m) { m.objects[0].variant_face_count = 3; }},
      {"alternative past the objects", [](QRM_MODEL& m) { m.alternatives[0].replaces = 3; }},
      {"more alternatives than objects", [](QRM_MODEL& m) {
         // The array holds a single entry, so raising the count alone would make the writer read
         // past its end. Four entries are one more than the three objects.
         delete[] m.alternatives;
         m.alternatives = new QRM_ALTERNATIVE[4]();
         m.alternative_count = 4;
       }},
  };
  const int32_t blocks_before = mem_block_count();
  for (const MALFORMED_CASE& c : cases) {
    QRM_MODEL written = small_draft(4).to_record();
    c.spoil(written);
    const std::vector<uint8_t> bytes = encode_qrm(written);
    free_model_contents(written);
    QRM_MODEL model;
    EXPECT_FALSE(read_bytes(bytes, model)) << c.name;
    EXPECT_EQ(model.objects, nullptr) << c.name;
  }
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST(ModelReader, RefusesNamesLongerThanTheirFields) {
  struct NAME_CASE {
    const char* field;
    size_t size;
  };
  for (const NAME_CASE& c : {NAME_CASE{"texture", QRM_TEXTURE_NAME_SIZE}, NAME_CASE{"object", QRM_OBJECT_NAME_SIZE},
                             NAME_CASE{"part", QRM_PART_NAME_SIZE}, NAME_CASE{"option", QRM_OPTION_NAME_SIZE},
                             NAME_CASE{"alternative", QRM_ALTERNATIVE_NAME_SIZE}}) {
    // The longest name that fits, then the same with one more letter.
    const std::string longest(c.size - 1, 'W');
    MODEL_DRAFT draft = small_draft(4);
    // Held as a std::string so that the comparisons below look at the text and not at pointers.
    const std::string field = c.field;
    if (field == "texture") draft.parts[1].texture_name = longest;
    if (field == "object") draft.parts[1].object_name = longest;
    if (field == "part") draft.parts[1].part_name = longest;
    if (field == "option") draft.seams[0].option_name = longest;
    if (field == "alternative") draft.alternatives[0].first = longest;
    std::vector<uint8_t> bytes = encode_draft(draft);
    QRM_MODEL model;
    ASSERT_TRUE(read_bytes(bytes, model)) << c.field;
    free_model_contents(model);
    // The extra letter goes into the bytes because the record's field has no room for it. Names
    // are stored up to a zero byte, so inserting one letter lengthens just this name. With a field
    // of 8, seven letters and the zero fit, while eight letters need 9.
    const size_t at = find_text(bytes, longest + std::string(1, '\0'));
    ASSERT_NE(at, std::string::npos);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 'W');
    EXPECT_FALSE(read_bytes(bytes, model)) << c.field;
  }
}

TEST(ModelReader, RefusesAnOptionTableLargerThanTheFile) {
  std::vector<uint8_t> bytes = encode_draft(small_draft(4));
  // The row's last stride sits just before its coordinate count and its first dimension name.
  const size_t name_at = find_text(bytes, std::string("KIT\0NUMBER", 10));
  ASSERT_NE(name_at, std::string::npos);
  // The last stride is the number of combinations, 3 * 2 = 6, each with two coordinates. Setting
  // both of its bytes to 0xFF makes the table claim far more entries than the file holds.
  bytes[name_at - 4] = 0xFF;
  bytes[name_at - 3] = 0xFF;
  const int32_t blocks_before = mem_block_count();
  QRM_MODEL model;
  EXPECT_FALSE(read_bytes(bytes, model));
  EXPECT_EQ(mem_block_count(), blocks_before);
}

TEST(ModelReader, WidensGroupTrianglesAndKeepsTheFourthFaceWord) {
  QRM_MODEL written = small_draft(3).to_record();
  // A triangle uses three indices, so the fourth word is exempt from the vertex range check:
  // 0xBEEF is far past the four vertices, yet must be accepted and kept unchanged.
  written.objects[0].faces[0].index[3] = 0xBEEF;
  written.groups[0].triangles[0] = QRM_TRIANGLE{{2, 1, 0}};
  const std::vector<uint8_t> bytes = encode_qrm(written);
  free_model_contents(written);
  QRM_MODEL model;
  ASSERT_TRUE(read_bytes(bytes, model));
  EXPECT_EQ(model.objects[0].faces[0].index[3], 0xBEEF);
  EXPECT_EQ(model.groups[0].triangles[0].index[0], 2u);
  EXPECT_EQ(model.groups[0].triangles[0].index[2], 0u);
  free_model_contents(model);
}

TEST(ModelReader, HeaderWordsSitWhereTheirVersionPutsThem) {
  // Objects, joints and skins off, so each header is followed only by the empty sections.
  const std::vector<uint8_t> v3 = {'Q', 'R', 'M', 3, 0, 0, 5, 0, 7, 0, 9, 0, 11, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0,
                                   0, 0, 0, 0, 0, 0};
  // The same header without the word 7, so the words after the 5 sit two bytes earlier than in
  // version 3. The distinct values reveal a word read from the wrong place.
  const std::vector<uint8_t> v2 = {'Q', 'R', 'M', 2, 0, 0, 5, 0, 9, 0, 11, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0,
                                   0, 0, 0, 0, 0, 0};
  for (const auto& bytes : {v3, v2}) {
    QRM_MODEL model;
    ASSERT_TRUE(read_bytes(bytes, model)) << int(bytes[3]);
    EXPECT_EQ(model.has_skins, 5);
    EXPECT_EQ(model.flag_c, bytes[3] == 3 ? 7 : 0);
    EXPECT_EQ(model.has_group_normals, 9);
    EXPECT_EQ(model.has_texcoords, 11);
    EXPECT_EQ(model.reserved[3], 4);
    // Flags such as 5, 9 and 11 must survive as they are; a reader that reduced them to 1 would
    // fail here.
    EXPECT_EQ(encode_qrm(model), bytes);
    free_model_contents(model);
  }
}

// Goes through open_qrm with a path, where the other tests hand over an open stream. A failed open
// must leave the objects pointer null, as a refused read does.
TEST(ModelReader, OpenFailsForAMissingFile) {
  QRM_MODEL model;
  EXPECT_FALSE(open_qrm(model, "no/such/model.qrm"));
  EXPECT_EQ(model.objects, nullptr);
}

}  // namespace
