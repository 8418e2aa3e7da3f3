// The sample clip family: the 419 ".paf" files of the animation table, from the rig's plans.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "animation/anim_slot_list.h"
#include "animation/paf_clip.h"
#include "sample_data/anim_clips_plan.h"
#include "sample_data/family_registry.h"
#include "sample_data/tree_writer.h"

namespace {

// This has to build the same path as write_clip_files does, or the check would look for files that
// were never written there.
std::filesystem::path clip_path(const std::filesystem::path& root, const ANIM_SLOT_SOURCE& source) {
  return root / ANIM_FOLDER_PREFIX / source.folder / source.file;
}

void write_clips(const std::filesystem::path& root) {
  // A failed write is only printed, since a family's writer returns nothing.
  if (!write_clip_files(root)) std::fprintf(stderr, "clips: cannot write below %s\n", root.string().c_str());
}

std::vector<std::string> check_clips(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const ANIM_SLOT_SOURCE& source : ANIM_SLOT_SOURCES) {
    // A mirrored slot has no file of its own. A file named by several other slots is read for each
    // of them, so its problems can be listed more than once.
    if (source.mirror_of >= 0) continue;
    const std::filesystem::path path = clip_path(root, source);
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(path, path.string(), bytes, problems)) continue;
    const char* reason = nullptr;
    PAF_ANIMATION* clip = paf_parse(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    // A refused clip is null with the reason set, and has nothing to free; an accepted one must
    // reach paf_free.
    if (clip == nullptr) {
      problems.push_back(path.string() + ": " + reason);
      continue;
    }
    if (clip->bone_count != PAF_MAX_BONES || clip->bone_set_flag != 0) problems.push_back(path.string() + ": not 19 bones");
    paf_free(clip);
  }
  return problems;
}

// Each file once, spelled as the animation table opens it.
std::vector<MANIFEST_ENTRY> clip_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  std::set<std::string> listed;
  for (const ANIM_SLOT_SOURCE& source : ANIM_SLOT_SOURCES) {
    if (source.mirror_of >= 0) continue;
    const std::string path = std::string(ANIM_FOLDER_PREFIX) + source.folder + "/" + source.file;
    // Several slots may name one file; insert reports true only for the first, which keeps the
    // table's order.
    if (listed.insert(path).second) entries.push_back({path, MANIFEST_KIND::required});
  }
  return entries;
}

const SAMPLE_FAMILY clips_family("clips", write_clips, check_clips, clip_paths);

}  // namespace
