/*
 * Runs one writer in two modes, chosen by whether the sink carries a list: either its files go
 * into the tree, or only their paths are noted. The manifest and the check for missing files both
 * come from the listing run, so a writer must name the same paths in both modes.
 */
#include "sample_data/model_family.h"

#include <algorithm>

#include "sample_data/model_writer.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

void emit_model_file(const MODEL_FILE_SINK& sink, const std::string& program_path, const std::vector<uint8_t>& bytes) {
  if (sink.listed != nullptr) {
    sink.listed->push_back({program_path, MANIFEST_KIND::required});
    return;
  }
  write_tree_file_or_stop(sink.root, program_path, bytes);
}

void write_model_draft(const MODEL_FILE_SINK& sink, const std::string& program_path, const MODEL_DRAFT& draft) {
  // Listing needs only the path, so the record is neither built nor encoded.
  if (sink.listed != nullptr) return emit_model_file(sink, program_path, {});
  QRM_MODEL model = draft.to_record();
  emit_model_file(sink, program_path, encode_qrm(model));
  free_model_contents(model);
}

SAMPLE_FAMILY model_family(const std::string& name, std::function<void(const MODEL_FILE_SINK&)> write) {
  auto listed = [write] {
    std::vector<MANIFEST_ENTRY> entries;
    write(MODEL_FILE_SINK{{}, &entries});
    // Some textures serve several models of one folder.
    std::sort(entries.begin(), entries.end(), [](const MANIFEST_ENTRY& a, const MANIFEST_ENTRY& b) { return a.path < b.path; });
    // unique removes only neighbouring repeats, which is why the entries are sorted by path first:
    // A, B, A becomes A, A, B and then A, B.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const MANIFEST_ENTRY& a, const MANIFEST_ENTRY& b) { return a.path == b.path; }),
                  entries.end());
    return entries;
  };
  auto check = [listed](const std::filesystem::path& root) {
    std::vector<std::string> problems;
    for (const MANIFEST_ENTRY& entry : listed()) {
      if (find_tree_file(root, entry.path).empty()) problems.push_back("missing " + entry.path);
    }
    return problems;
  };
  return SAMPLE_FAMILY(name, [write](const std::filesystem::path& root) { write(MODEL_FILE_SINK{root, nullptr}); }, check,
                       listed);
}
