// The sample contact track family: the 13 ".dlt" files of the contact table.
#include <set>
#include <string>

#include "animation/contact_pairs.h"
#include "sample_data/dlt_tracks.h"
#include "sample_data/family_registry.h"
#include "sample_data/tree_writer.h"

namespace {

void write_tracks(const std::filesystem::path& root) {
  for (const CONTACT_TRACK_FILE& f : contact_track_files()) {
    write_tree_file_or_stop(root, std::string(CONTACT_TRACK_FOLDER) + f.tree_path, f.bytes);
  }
}

// Collects problems instead of stopping, so one run reports every bad track. A file that cannot be
// read is skipped here, its problem list having been passed to the reader.
std::vector<std::string> check_tracks(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  for (const CONTACT_TRACK_FILE& f : contact_track_files()) {
    const std::filesystem::path path = root / CONTACT_TRACK_FOLDER / f.tree_path;
    std::vector<uint8_t> bytes;
    if (!read_tree_bytes(path, path.string(), bytes, problems)) continue;
    const char* reason = nullptr;
    DLT_TRACK* track = dlt_parse(bytes.data(), static_cast<int32_t>(bytes.size()), 0, &reason);
    if (track == nullptr) {
      problems.push_back(path.string() + ": " + reason);
      continue;
    }
    // Only whether the bytes parse matters, so the track is freed at once.
    dlt_free(track);
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> track_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  std::set<std::string> listed;
  for (const CONTACT_PAIR_SOURCE& s : CONTACT_PAIR_SOURCES) {
    const std::string path = std::string(CONTACT_TRACK_FOLDER) + s.file;
    // Several pairs may name the same file; insert reports true only the first time, which keeps
    // one entry per file in table order.
    if (listed.insert(path).second) entries.push_back({path, MANIFEST_KIND::required});
  }
  return entries;
}

// The three functions are local to this file, so the rest of the program reaches them only through
// this object.
const SAMPLE_FAMILY tracks_family("contact_tracks", write_tracks, check_tracks, track_paths);

}  // namespace
