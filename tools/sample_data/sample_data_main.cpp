// sample_data --out DIR writes the whole data tree into DIR (the same bytes on every run)
//   (--out DIR --fixture-glyphs: every text and font drawn with the tests' fixture glyphs, for
//   golden pictures that depend on no font library)
// sample_data --check DIR checks a written tree: one line per family
// sample_data --manifest prints every file the program opens: "<kind> <family> <path>"
// sample_data --fixtures DIR writes the engine's test pictures and the palettised path's fixture
//   pictures, sprite bank and fonts into DIR
// sample_data --contact-sheet DIR writes the tree into DIR/tree, PNG contact sheets of its
//   pictures, icons, kits and stadium textures into DIR, and DIR/painted_texts.txt: every text
//   painted on a picture, one "<picture>\t<text>" line each
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine_demo/engine_fixtures.h"
#include "sample_data/contact_sheet.h"
#include "sample_data/family_registry.h"
#include "sample_data/glyph_renderer.h"
#include "sample_data/paint_text.h"
#include "sample_data/palettised_fixtures.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"
#include "tool_support/tool_main.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: sample_data --out DIR [--fixture-glyphs] | --check DIR | --manifest | --fixtures DIR | "
               "--contact-sheet DIR\n");
  return 2;
}

// The folder itself, without a trailing separator, so its siblings can be named.
fs::path folder_path(const char* text) {
  fs::path path = fs::path(text).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return path;
}

// The families write into a fresh sibling that then takes the folder's place, so no file of an
// earlier run survives and a run that stops half way leaves the old tree as it was.
int write_tree(const fs::path& out) {
  const fs::path fresh = out.string() + ".writing";
  const fs::path old = out.string() + ".old";
  std::error_code error;
  fs::remove_all(fresh, error);
  fs::remove_all(old, error);
  if (!fs::create_directories(fresh, error) && error) {
    std::fprintf(stderr, "sample_data: cannot make %s: %s\n", fresh.c_str(), error.message().c_str());
    return 1;
  }
  for (const SAMPLE_FAMILY* family : sample_families()) family->write(fresh);
  // A caption that does not fit its box would be missing from its picture. The fixture glyphs are
  // wider than the font's and only serve golden pictures, where a cut caption does no harm.
  const bool refuse_unfitted = !fixture_glyphs_in_use();
  for (const PAINTED_TEXT& t : refuse_unfitted ? unfitted_texts() : std::vector<PAINTED_TEXT>{}) {
    std::fprintf(stderr, "sample_data: %s: \"%s\" does not fit its box\n", t.picture.c_str(), t.text.c_str());
  }
  if (refuse_unfitted && !unfitted_texts().empty()) {
    fs::remove_all(fresh, error);
    return 1;
  }
  const std::vector<std::string> twins = tree_case_twins(fresh);
  for (const std::string& twin : twins) std::fprintf(stderr, "sample_data: names differ only by case: %s\n", twin.c_str());
  for (const MANIFEST_LINE& line : tree_manifest()) {
    if (line.entry.kind == MANIFEST_KIND::created && !find_tree_file(fresh, line.entry.path).empty()) {
      std::fprintf(stderr, "sample_data: %s wrote %s, which the program creates\n", line.family.c_str(),
                   line.entry.path.c_str());
      fs::remove_all(fresh, error);
      return 1;
    }
  }
  if (!twins.empty()) {
    fs::remove_all(fresh, error);
    return 1;
  }
  if (fs::exists(out, error)) fs::rename(out, old, error);
  if (!error) fs::rename(fresh, out, error);
  if (error) {
    std::fprintf(stderr, "sample_data: cannot put the tree in %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  fs::remove_all(old, error);
  return 0;
}

// One line per family: its listed files found, or each problem.
int check_tree(const fs::path& root) {
  if (!fs::is_directory(root)) {
    std::fprintf(stderr, "sample_data: no tree in %s\n", root.c_str());
    return 1;
  }
  std::map<std::string, std::vector<std::string>> problems;
  std::map<std::string, int> found;
  std::map<std::string, bool> listed;
  for (const SAMPLE_FAMILY* family : sample_families()) {
    problems[family->name];
    if (family->check) problems[family->name] = family->check(root);
  }
  for (const MANIFEST_LINE& line : tree_manifest()) {
    listed[line.family] = true;
    const bool present = !find_tree_file(root, line.entry.path).empty();
    std::vector<std::string>& family_problems = problems[line.family];
    // A file the program creates may be there once it has run in the tree.
    if (line.entry.kind == MANIFEST_KIND::created) continue;
    if (present) {
      ++found[line.family];
    } else if (line.entry.kind == MANIFEST_KIND::required) {
      family_problems.push_back("missing " + line.entry.path);
    }
  }
  int failures = 0;
  for (const auto& [family, family_problems] : problems) {
    if (family_problems.empty() && listed[family]) {
      std::printf("%s: %d files OK\n", family.c_str(), found[family]);
    } else if (family_problems.empty()) {
      std::printf("%s: OK, no files listed\n", family.c_str());
    }
    for (const std::string& problem : family_problems) std::printf("%s: %s\n", family.c_str(), problem.c_str());
    if (!family_problems.empty()) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

// The tree, the painted texts and the sheets, for a person to look at.
int write_review(const fs::path& out) {
  std::error_code error;
  fs::create_directories(out, error);
  const int written = write_tree(out / "tree");
  if (written != 0) return written;
  std::FILE* log = std::fopen((out / "painted_texts.txt").c_str(), "wb");
  if (log == nullptr) {
    std::fprintf(stderr, "sample_data: cannot write %s\n", (out / "painted_texts.txt").c_str());
    return 1;
  }
  for (const PAINTED_TEXT& t : painted_texts()) std::fprintf(log, "%s\t%s\n", t.picture.c_str(), t.text.c_str());
  std::fclose(log);
  std::string problem;
  if (!write_contact_sheets(out / "tree", out, problem)) {
    std::fprintf(stderr, "sample_data: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}


int sample_data_main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--manifest") == 0) {
    std::fputs(manifest_text(tree_manifest()).c_str(), stdout);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--out") == 0 && std::strcmp(argv[3], "--fixture-glyphs") == 0) {
    use_fixture_glyphs(true);
    argc = 3;
  }
  if (argc != 3 || argv[2][0] == '\0') return usage();
  if (std::strcmp(argv[1], "--out") == 0) {
    const fs::path out = folder_path(argv[2]);
    // The tree takes the folder's place, so it must be a folder with a name of its own.
    if (out.empty() || out.filename() == "." || out.filename() == "..") {
      std::fprintf(stderr, "sample_data: --out needs a named folder, not %s\n", argv[2]);
      return 2;
    }
    return write_tree(out);
  }
  if (std::strcmp(argv[1], "--check") == 0) return check_tree(folder_path(argv[2]));
  if (std::strcmp(argv[1], "--fixtures") == 0) {
    std::string problem;
    if (!write_engine_fixtures(argv[2])) return 1;
    if (write_palettised_fixtures(argv[2], &problem)) return 0;
    std::fprintf(stderr, "sample_data: %s\n", problem.c_str());
    return 1;
  }
  if (std::strcmp(argv[1], "--contact-sheet") == 0) return write_review(folder_path(argv[2]));
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  return run_tool("sample_data", [&] { return sample_data_main(argc, argv); });
}
