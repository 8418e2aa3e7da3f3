/*
 * Gathers pictures of a finished tree into captioned grids and saves each grid as a PNG. The
 * tree's manifest names the files, which are read into cells of a picture and a caption; one grid
 * routine lays the cells out, and every sheet is held in memory until the saving loop at the end.
 * Icon frames go through an extra step that cuts them from their set's pages, and the screen
 * mock-ups reuse that step to paste icons onto screen pictures. A picture that cannot be read is
 * left out without an error, so failure is reported only for a sheet that is empty or cannot be
 * saved. Paint logging is off from the start of the run and has to be on again at both exits.
 */
#include "sample_data/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "menu/icon_set_file.h"
#include "sample_data/icon_set_manifest.h"
#include "platform/surface.h"
#include "sample_data/paint_text.h"
#include "sample_data/picture_painter.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"
#include "tool_support/tool_files.h"

namespace fs = std::filesystem;

namespace {

constexpr PAINT_COLOUR SHEET_BACKGROUND = paint_rgb(0x2b2d31);
// Height of the strip under each picture box that the caption is fitted into; it is part of the
// row step but not of the box height passed in.
constexpr int32_t CAPTION_HEIGHT = 16;
constexpr int32_t GAP = 8;

// A checkerboard where a picture is clear, so keyed edges show.
PAINT_COLOUR behind(int32_t x, int32_t y) { return ((x / 6 + y / 6) % 2 == 0) ? paint_rgb(0x55585e) : paint_rgb(0x6a6d73); }

// Fits the picture into the box without changing its proportions, apart from rounding, and centres
// it. A 100x50 picture in a 320x240 box grows by min(3, 4) = 3 to 300x150 and starts 10 right and
// 45 down. An empty picture returns at once, which also keeps the divisions below from dividing by
// zero.
void draw_scaled(TGA_PICTURE& sheet, const TGA_PICTURE& picture, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (picture.width <= 0 || picture.height <= 0) return;
  // Whole-number enlargement for small pictures, so pixels stay square; shrinking otherwise.
  int32_t w = picture.width, h = picture.height;
  const int32_t grow = std::max(1, std::min(width / picture.width, height / picture.height));
  if (picture.width > width || picture.height > height) {
    // Compares the aspect ratios by cross-multiplying, so no fraction is lost: a picture
    // relatively wider than the box is limited by the width, otherwise by the height. The floor of
    // 1 keeps a very thin picture from vanishing when the division rounds down to 0.
    if (picture.width * height > picture.height * width) {
      w = width;
      h = std::max(picture.height * width / picture.width, 1);
    } else {
      h = height;
      w = std::max(picture.width * height / picture.height, 1);
    }
  } else {
    w *= grow;
    h *= grow;
  }
  const int32_t left = x + (width - w) / 2, top = y + (height - h) / 2;
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      // Nearest sampling: i stays below w, so the truncated result stays below the picture's
      // width, and likewise for rows.
      const PAINT_COLOUR c = paint_get(picture, i * picture.width / w, j * picture.height / h);
      // The checkerboard takes i and j rather than sheet positions, so its pattern starts at the
      // corner of every picture. The pixel's alpha serves only as the mixing weight; its colour is
      // made opaque first.
      paint_set(sheet, left + i, top + j, paint_mix(behind(i, j), paint_with_alpha(c, 255), c.alpha));
    }
  }
}

// Accepts both separators because the paths in use here have either: the screen pictures use
// backslashes, the kit and stadium paths forward slashes. A path with neither comes back whole.
std::string file_name(const std::string& program_path) {
  const size_t at = program_path.find_last_of("\\/");
  return at == std::string::npos ? program_path : program_path.substr(at + 1);
}

bool read_picture(const fs::path& tree, const std::string& program_path, TGA_PICTURE& picture) {
  const fs::path real = find_tree_file(tree, program_path);
  return !real.empty() && tga_read_file(real.c_str(), picture);
}

// Lists the required files of one family in manifest order, each path once even when several
// manifest lines name it.
std::vector<std::string> family_files(const std::string& family, const std::string& suffix) {
  std::vector<std::string> paths;
  for (const MANIFEST_LINE& line : tree_manifest()) {
    if (line.family != family || line.entry.kind != MANIFEST_KIND::required) continue;
    const std::string& p = line.entry.path;
    // Compares from the last character backwards and ignores case, so ".tga" also finds
    // "PLAYER.TGA". The length test has to come first, or a path shorter than the suffix would be
    // read past its beginning.
    if (p.size() >= suffix.size() && std::equal(suffix.rbegin(), suffix.rend(), p.rbegin(),
                                                 [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    }
  }
  return paths;
}

// The frames of one icon set, cut from its pages as the game's loader addresses them.
std::vector<SHEET_CELL> icon_set_cells(const fs::path& tree, const std::string& sph) {
  std::vector<SHEET_CELL> cells;
  const fs::path real = find_tree_file(tree, sph);
  if (real.empty()) return cells;
  std::vector<uint8_t> bytes;
  std::vector<SPRITE_FRAME> frames;
  std::string problem;
  if (!read_tool_file(real, bytes, problem) || !parse_sprite_frames(bytes.data(), bytes.size(), frames, problem)) return cells;
  std::map<int32_t, TGA_PICTURE> pages;
  for (size_t i = 0; i < frames.size(); ++i) {
    const SPRITE_FRAME& f = frames[i];
    // Pages are kept by number, so frames sharing a page read it once. The failed read may leave
    // an empty entry in the map, which does no harm because the function returns at once.
    if (pages.count(f.page) == 0 && !read_picture(tree, icon_set_page_name(sph, f.page), pages[f.page])) return cells;
    const TGA_PICTURE& page = pages[f.page];
    // The frame's corner is stored as a fraction of the page: 0.25 on a page 256 wide is pixel 64.
    // Rounding rather than truncating keeps a product such as 63.999 from landing one pixel early.
    const int32_t left = static_cast<int32_t>(std::lround(f.u_left * static_cast<float>(page.width)));
    const int32_t top = static_cast<int32_t>(std::lround(f.v_top * static_cast<float>(page.height)));
    TGA_PICTURE frame = paint_new_picture(f.width, f.height, PAINT_COLOUR{});
    for (int32_t y = 0; y < f.height; ++y) {
      for (int32_t x = 0; x < f.width; ++x) {
        // A frame reaching over the right or bottom edge of its page keeps its initial fill there
        // instead of reading outside the page.
        if (left + x < page.width && top + y < page.height) paint_set(frame, x, y, paint_get(page, left + x, top + y));
      }
    }
    cells.push_back({frame, std::to_string(i)});
  }
  return cells;
}

// Where the screens put their pictures: icons of the tree laid over a screen picture at the
// places the screens give, their hot spots at the places, for judging that nothing lands on a
// busy part of the picture. Texts are left out: the screens draw them in their fonts.
struct PLACED_ICON {
  const char* set;  // the set's folder name
  const char* label;
  // Where the middle of the frame goes, in pixels of the screen picture.
  int32_t x, y;
};
struct MOCK_UP {
  const char* picture;
  // Pasted in this order, so a later icon covers an earlier one at the same place, as "tab_video"
  // does over "plain_button" at 288, 451 on the audio screen.
  std::vector<PLACED_ICON> icons;
};

const std::vector<MOCK_UP>& mock_ups() {
  // Built on the first call and kept for the run, so the returned reference stays valid.
  static const std::vector<MOCK_UP> screens = {
      {"front_end\\gfx\\backdrops\\Controller_Selection.tga",
       {{"team_logo_icons_cropped", "team_crest_03", 138, 106}, {"team_logo_icons_cropped", "team_crest_10", 514, 106},
        {"team_selection_wc_names", "team_name_03", 138, 150}, {"team_selection_wc_names", "team_name_10", 514, 150},
        {"controller_icons", "keyboard_picture", 160, 210}, {"controller_icons", "gamepad_picture", 480, 265},
        {"controller_colour_indicator", "red_indicator", 90, 210}, {"controller_colour_indicator", "blue_indicator", 550, 265},
        {"common", "arrow_left", 145, 210}, {"common", "arrow_right", 500, 210}, {"common", "arrow_left", 145, 265},
        {"common", "arrow_right", 500, 265}, {"common", "plain_button", 64, 451}, {"common_red", "next_button", 576, 451}}},
      {"front_end\\gfx\\backdrops\\coin_toss.tga",
       {{"team_logo_icons", "team_logo_05", 220, 140}, {"team_logo_icons", "team_logo_18", 420, 140},
        {"coin_toss_icons", "coin_turn_00", 320, 240}, {"common", "continue_button", 320, 415}}},
      {"front_end\\gfx\\backdrops\\game_friendly_settings_config.tga",
       {{"common_blue", "arrow_left", 183, 157}, {"common_blue", "arrow_right", 271, 157}, {"common_blue", "arrow_left", 183, 221},
        {"common_blue", "arrow_right", 271, 221}, {"common_blue", "arrow_left", 386, 285}, {"common_blue", "arrow_right", 474, 285},
        {"common_blue", "arrow_left", 386, 349}, {"common_blue", "arrow_right", 474, 349}, {"common_red", "check_box_on", 430, 153},
        {"common_red", "check_box_off", 430, 217}, {"common_red", "check_box_on", 227, 281}, {"common", "tab_audio", 224, 451},
        {"common", "plain_button", 288, 451}, {"common", "plain_button", 416, 451}, {"common", "plain_button", 64, 451},
        {"common", "back_button", 512, 451}, {"common_red", "next_button", 576, 451}}},
      {"front_end\\gfx\\backdrops\\Audio_Config.tga",
       {{"common", "slider_bar", 359, 290}, {"common", "slider_bar", 359, 330}, {"common", "slider_bar", 359, 370},
        {"common", "test_button", 440, 288}, {"common", "test_button_playing", 440, 328}, {"common", "test_button", 440, 368},
        {"common", "plain_button", 288, 451}, {"common_red", "tab_video", 288, 451}, {"common", "plain_button", 352, 451},
        {"common", "plain_button", 416, 451}, {"common", "quit_button", 64, 451}, {"common", "back_button", 512, 451},
        {"common", "done_button", 576, 451}}},
      {"front_end\\gfx\\backdrops\\DTC_Config.tga",
       {{"team_logo_icons", "team_logo_12", 100, 113}, {"common_blue", "arrow_left", 165, 106}, {"common_blue", "arrow_right", 315, 106},
        {"common_blue", "arrow_left", 245, 176}, {"common_blue", "arrow_right", 395, 176}, {"common_blue", "arrow_left", 145, 212},
        {"common_blue", "arrow_right", 495, 212}, {"common_blue", "quit_button", 64, 451}, {"common_blue", "back_button", 512, 451},
        {"common_red", "next_button", 576, 451}}},
      {"front_end\\gfx\\backdrops\\Video_Config.tga",
       {{"common_red", "check_box_off", 230, 250}, {"common_red", "check_box_on", 295, 250}, {"common_red", "check_box_off", 360, 250},
        {"common_red", "check_box_off", 425, 250}, {"common", "tab_audio", 224, 451}, {"common", "tab_game_settings", 352, 451},
        {"common", "tab_controller", 416, 451}, {"common", "quit_button", 64, 451}, {"common", "back_button", 512, 451},
        {"common_red", "next_button", 576, 451}}},
  };
  return screens;
}

// The frame of a label in a set of the tree, cut from its page.
bool tree_frame(const fs::path& tree, const char* set_folder, const char* label, TGA_PICTURE& frame, int32_t& x_origin,
                int32_t& y_origin) {
  for (const ICON_SET_SPEC& set : icon_set_manifest()) {
    // The backslashes on both sides make the folder name match whole; without them "common" would
    // also match "common_red" and "common_blue".
    if (set.path.find(std::string("\\") + set_folder + "\\") == std::string::npos) continue;
    const int32_t index = icon_set_frame(set, label);
    const std::vector<SHEET_CELL> cells = icon_set_cells(tree, set.path);
    // The index comes from the manifest but the cells come from the files, so a set that was read
    // only in part can be shorter than the manifest says. The first set with a matching folder
    // decides; later ones are not tried.
    if (index < 0 || index >= static_cast<int32_t>(cells.size())) return false;
    frame = cells[static_cast<size_t>(index)].picture;
    // The origin is the middle of the size given in the manifest, rounded down: 25 wide gives 12.
    x_origin = set.frames[static_cast<size_t>(index)].width / 2;
    y_origin = set.frames[static_cast<size_t>(index)].height / 2;
    return true;
  }
  return false;
}

// Pastes onto a copy in memory, so the tree's files stay as they are. A screen that cannot be read
// gets no cell, and an icon that cannot be found is simply absent from its screen.
std::vector<SHEET_CELL> mock_up_cells(const fs::path& tree) {
  std::vector<SHEET_CELL> cells;
  for (const MOCK_UP& screen : mock_ups()) {
    TGA_PICTURE picture;
    if (!read_picture(tree, screen.picture, picture)) continue;
    for (const PLACED_ICON& icon : screen.icons) {
      TGA_PICTURE frame;
      int32_t ox = 0, oy = 0;
      if (!tree_frame(tree, icon.set, icon.label, frame, ox, oy)) continue;
      for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
          const PAINT_COLOUR c = paint_get(frame, x, y);
          // Pixels with zero alpha let the screen show through; any other pixel replaces the
          // screen's pixel rather than blending with it. Subtracting the origin centres the icon:
          // 64 wide at x 138 starts at 106.
          if (c.alpha != 0) paint_set(picture, icon.x - ox + x, icon.y - oy + y, c);
        }
      }
    }
    cells.push_back({picture, file_name(screen.picture)});
  }
  return cells;
}

// Stacks the part below the sheet. A sheet of width 0 counts as not yet begun and becomes the part
// itself; otherwise the wider of the two sets the width and the background fills the rest.
void append(TGA_PICTURE& sheet, const TGA_PICTURE& part) {
  if (sheet.width == 0) {
    sheet = part;
    return;
  }
  TGA_PICTURE joined = paint_new_picture(std::max(sheet.width, part.width), sheet.height + part.height, SHEET_BACKGROUND);
  paint_copy(joined, sheet, 0, 0);
  paint_copy(joined, part, 0, sheet.height);
  sheet = joined;
}

}  // namespace

TGA_PICTURE sheet_picture(const std::string& heading, const std::vector<SHEET_CELL>& cells, int32_t columns,
                          int32_t width, int32_t height) {
  // Guards the divisions and remainders by columns below.
  columns = std::max(columns, 1);
  // Rounds up so that a partly filled last row gets its space: 13 cells in 12 columns give (13 +
  // 11) / 12 = 2 rows. No cells give 0 rows, yet the sheet still has its heading and gap.
  const int32_t rows = (static_cast<int32_t>(cells.size()) + columns - 1) / columns;
  const int32_t heading_height = heading.empty() ? 0 : 28;
  TGA_PICTURE sheet = paint_new_picture(GAP + columns * (width + GAP), heading_height + GAP + rows * (height + CAPTION_HEIGHT + GAP),
                                        SHEET_BACKGROUND);
  TEXT_STYLE title;
  title.largest = 18;
  title.smallest = 10;
  title.align = PAINT_ALIGN::left;
  if (!heading.empty()) paint_text_in_box(sheet, heading, GAP, 4, sheet.width - 2 * GAP, 22, title);
  TEXT_STYLE caption;
  caption.largest = 11;
  caption.smallest = 7;
  caption.colour = paint_rgb(0xc8ccd2);
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cells fill left to right, then down. With 4 columns of 320x240 and a heading, cell 5 is in
    // column 1 of row 1: x = 8 + 328 = 336 and y = 28 + 8 + 264 = 300.
    const int32_t x = GAP + static_cast<int32_t>(i % static_cast<size_t>(columns)) * (width + GAP);
    const int32_t y = heading_height + GAP + static_cast<int32_t>(i / static_cast<size_t>(columns)) * (height + CAPTION_HEIGHT + GAP);
    draw_scaled(sheet, cells[i].picture, x, y, width, height);
    paint_text_in_box(sheet, cells[i].caption, x, y + height, width, CAPTION_HEIGHT, caption);
  }
  return sheet;
}

// Goes through a platform surface because that is what the PNG writer takes. Once created, the
// surface is released on every path, including a failed lock.
bool sheet_save_png(const TGA_PICTURE& picture, const fs::path& path) {
  platform::SURFACE_DESC desc;
  desc.width = picture.width;
  desc.height = picture.height;
  desc.format = platform::pixel_format_x888();
  platform::SURFACE* surface = platform::surface_create(desc);
  if (surface == nullptr) return false;
  platform::LOCKED_SURFACE locked;
  bool ok = platform::surface_lock(surface, &locked) == platform::RESULT_OK;
  if (ok) {
    for (int32_t y = 0; y < picture.height; ++y) {
      // Rows are stepped by the surface's pitch in bytes, which can be larger than four times the
      // width.
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch));
      for (int32_t x = 0; x < picture.width; ++x) {
        const PAINT_COLOUR c = paint_get(picture, x, y);
        // The picture's alpha is dropped and the top byte filled with 0xFF. Red 0x2b, green 0x2d
        // and blue 0x31 pack to 0xFF2B2D31.
        row[x] = 0xFF000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
      }
    }
    // The surface is unlocked before it is saved, since the pixels must be handed back first.
    platform::surface_unlock(surface);
    ok = platform::surface_save_png(surface, path.c_str());
  }
  platform::surface_release(surface);
  return ok;
}

bool write_contact_sheets(const fs::path& tree, const fs::path& out, std::string& problem) {
  // Captions are the sheet's own, not the tree's pictures.
  paint_log_enable(false);
  std::vector<std::pair<std::string, TGA_PICTURE>> sheets;

  std::vector<SHEET_CELL> screens;
  for (const std::string& path : family_files("front_end_pictures", ".tga")) {
    TGA_PICTURE picture;
    // Only pictures 640 wide count as screens; other sizes in the family are left out.
    if (read_picture(tree, path, picture) && picture.width == 640) screens.push_back({picture, file_name(path)});
  }
  sheets.push_back({"backdrops.png", sheet_picture("Screen pictures", screens, 4, 320, 240)});
  sheets.push_back({"screens.png", sheet_picture("Screen pictures with the icons where the screens place them", mock_up_cells(tree), 2, 640, 480)});

  TGA_PICTURE icons;
  for (const std::string& sph : family_files("icon_sets", ".sph")) {
    // Each icon set gets its own headed grid of 12 columns, so the stacked parts share one width:
    // 8 + 12 * 112 = 1352.
    append(icons, sheet_picture(file_name(sph), icon_set_cells(tree, sph), 12, 104, 72));
  }
  sheets.push_back({"icons.png", icons});

  std::vector<SHEET_CELL> kits;
  for (const std::string& path : family_files("player_textures", ".tga")) {
    if (path.find("/other/") != std::string::npos) continue;  // the competition kits repeat the plain ones
    TGA_PICTURE picture;
    if (read_picture(tree, path, picture)) {
      // Both cuts go by length alone, so the listed paths must start with this folder and end in
      // PLAYER.TGA. What remains is the part between them, such as "abc/".
      std::string caption = path.substr(std::string("game/data/textures/player_textures/").size());
      caption = caption.substr(0, caption.size() - std::string("PLAYER.TGA").size());
      kits.push_back({picture, caption});
    }
  }
  sheets.push_back({"kits.png", sheet_picture("Kit atlases", kits, 8, 256, 256)});

  std::vector<SHEET_CELL> textures;
  for (const std::string& path : family_files("venue_models", ".tga")) {
    TGA_PICTURE picture;
    if (!read_picture(tree, path, picture)) continue;
    std::string caption = path.substr(std::string("game/data/").size());
    // The prefixes are tried once each, in this order, and only at the start:
    // "stadia/textures/x.tga" becomes "x.tga", but "textures/stadia/x.tga" keeps "stadia/".
    for (const char* cut : {"stadia/", "textures/"}) {
      if (caption.rfind(cut, 0) == 0) caption = caption.substr(std::string(cut).size());
    }
    textures.push_back({picture, caption});
  }
  sheets.push_back({"textures.png", sheet_picture("Stadium textures", textures, 8, 256, 128)});

  for (const auto& [name, picture] : sheets) {
    // Width 0 can only be the icon sheet when no icon set was listed, since a laid-out grid has at
    // least its gaps. The first failure stops the loop, and the sheets saved before it stay in the
    // folder.
    if (picture.width == 0 || !sheet_save_png(picture, out / name)) {
      problem = "cannot write " + (out / name).string();
      paint_log_enable(true);
      return false;
    }
  }
  paint_log_enable(true);
  return true;
}
