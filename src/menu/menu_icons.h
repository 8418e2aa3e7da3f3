// Menu icons and screen records: the plain records every menu, dialog and the match screen are
// built from, the table of icons now on screen (its order is the order of drawing, hit-testing and
// focus searches), the focus and the menu result.
#pragma once
#include <cstdint>

struct MENU_ICON;
struct MENU_SCREEN;
struct ICON_STATE_SLOT;

using ICON_CALLBACK = void (*)(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
using SCREEN_HANDLER = void (*)(MENU_SCREEN* screen);

enum ICON_STATE : uint8_t {
  ICON_IDLE = 0,
  ICON_DISABLED = 1,
  ICON_FOCUSED = 2,
  ICON_ACTIVATED = 3,
  ICON_HELD = 4,
};
constexpr int32_t ICON_STATES = 5;

// One animation slot per icon state. A picture icon's slot names its sprite frames; a text icon's
// slot names the font its text is drawn with, so a state can change the font.
struct ICON_STATE_SLOT {
  const void* const* frames = nullptr;  // picture icons: sprite handles
  int32_t font = 0;                     // text icons: the font handle
  uint8_t frame = 0;
  uint8_t frame_count = 0;
  int8_t countdown = 0;
  int8_t frame_time = 0;
  ICON_CALLBACK step = nullptr;
  ICON_CALLBACK event = nullptr;
};

// Icon flag bits.
constexpr uint32_t ICON_SELECTABLE = 0x1;
constexpr uint32_t ICON_LEFT_RIGHT_CALLBACKS = 0x2;
constexpr uint32_t ICON_HIDDEN = 0x4;
constexpr uint32_t ICON_FROZEN = 0x8;
constexpr uint32_t ICON_PRESS_LOCK = 0x10;
constexpr uint32_t ICON_HAS_CHILD = 0x20;
constexpr uint32_t ICON_RAISED = 0x40;
constexpr uint32_t ICON_CLIP_MASK = 0x380;
constexpr int32_t ICON_CLIP_SHIFT = 7;
constexpr uint32_t ICON_CLIPPED = 0x400;
constexpr uint32_t ICON_PIXEL_POSITION = 0x800;
constexpr uint32_t ICON_OVERLAY = 0x1000;
constexpr uint32_t ICON_MODE_192 = 0x2000;
constexpr uint32_t ICON_MODE_0 = 0x4000;
constexpr uint32_t ICON_HIDE_UNDER_SUBSCREEN = 0x8000;
constexpr uint32_t ICON_SCALED = 0x10000;
constexpr uint32_t ICON_ROTATED = 0x20000;

constexpr uint32_t icon_clip_bits(int32_t clip) { return (static_cast<uint32_t>(clip) << ICON_CLIP_SHIFT) & ICON_CLIP_MASK; }

struct MENU_ICON {
  uint8_t state = ICON_IDLE;
  uint8_t previous_state = ICON_IDLE;
  const char* text_ptr = nullptr;  // null: a picture icon
  uint8_t entrance_effect = 0;
  uint8_t exit_effect = 0;
  int32_t effect_timer = 0;
  int32_t spare = 0;
  uint8_t running_effect = 0;
  ICON_STATE_SLOT slots[ICON_STATES];
  int16_t x = 0, y = 0;
  int16_t width = -1, height = -1;  // -1: from the frame or the text
  uint8_t result = 0;
  uint32_t flags = 0;
  const MENU_ICON* child_template = nullptr;  // with ICON_HAS_CHILD
  uint16_t scale = 256;                       // 8.8, with ICON_SCALED
  uint16_t angle = 0;                         // degrees, with ICON_ROTATED
  void* owner = nullptr;                      // the control body of a control's icon
  void* icon_user_data2 = nullptr;
  int32_t slide_countdown = 0;
  MENU_ICON* child = nullptr;
  MENU_ICON* parent = nullptr;
  int16_t box_left = 0, box_right = 0, box_top = 0, box_bottom = 0;  // left, top inclusive
};

struct ICON_PLACEMENT {
  uint8_t group = 0;
  const MENU_ICON* icon = nullptr;  // the template
  int16_t x = 0, y = 0;             // virtual 640 by 480 unless ICON_PIXEL_POSITION
  MENU_ICON* live = nullptr;        // the copy made when the screen opened
};

// Screen flag bits.
constexpr uint16_t SCREEN_POINTER = 0x1;
constexpr uint16_t SCREEN_TEXTS = 0x2;
constexpr uint16_t SCREEN_PICTURES = 0x4;
constexpr uint16_t SCREEN_OWN_TEXT = 0x8;
constexpr uint16_t SCREEN_BACKDROP = 0x10;
constexpr uint16_t SCREEN_SUBSCREEN = 0x20;
constexpr uint16_t SCREEN_GRABBED_BACKDROP = 0x40;

constexpr int32_t TRANSITION_AT_ONCE = 21;
constexpr int32_t TRANSITION_RANDOM = -1;

struct MENU_SCREEN {
  int16_t placement_count = 0;
  uint16_t flags = 0;
  const char* const* backdrop_names = nullptr;  // three names; entry 1 is opened
  int32_t spare = 0;
  int32_t transition = 0;
  ICON_PLACEMENT* focus = nullptr;  // one of placements
  SCREEN_HANDLER open = nullptr;
  SCREEN_HANDLER close = nullptr;
  SCREEN_HANDLER frame_handler = nullptr;
  const char* text_ptr = nullptr;
  int16_t x = 0, y = 0;
  uint8_t entrance_effect = 0, exit_effect = 0;
  int32_t effect_timer = 0;
  int32_t spare2 = -50;
  uint8_t running_effect = 0;
  ICON_PLACEMENT* placements = nullptr;  // placement_count entries
};

constexpr int32_t ACTIVE_ICON_SLOTS = 170;

struct ACTIVE_ICON {
  MENU_ICON* icon = nullptr;
  uint8_t group = 0;
};

// Focus groups: 0 is never reached by the arrows or Tab; bit 0x80 marks a paged group.
constexpr uint8_t GROUP_PAGED = 0x80;
constexpr uint8_t GROUP_LOW_BITS = 0x7F;

// Menu results the library itself uses.
constexpr uint8_t MENU_RESULT_OK = 1;
constexpr uint8_t MENU_RESULT_CANCEL = 2;
constexpr uint8_t MENU_RESULT_YES = 3;
constexpr uint8_t MENU_RESULT_NO = 4;

extern ACTIVE_ICON active_icons[ACTIVE_ICON_SLOTS];
extern MENU_ICON* current_icon;
extern uint8_t current_group;
extern uint8_t menu_result;
extern uint8_t icon_table_changed;

void clear_icon_table();
// Puts a live icon (never a template) on screen; a child template is copied and added in group 0.
// A full table is fatal 208.
void add_icon(MENU_ICON* icon, int32_t x, int32_t y, int32_t group);
// Takes the icon and its child out of the table and frees the child copy; the icon itself is kept.
void remove_icon(MENU_ICON* icon);
void compute_icon_box(MENU_ICON* icon);
void recheck_icon_clipping();
// state -1 sets all five slots.
void set_icon_callback(MENU_ICON* icon, int32_t state, ICON_CALLBACK callback);
// Fatal 219 for an icon that is not in the table.
void focus_icon(MENU_ICON* icon);
void move_pointer_to_icon(const MENU_ICON* icon);
void set_pointer_icon(ICON_STATE_SLOT* slot);
ICON_STATE_SLOT* pointer_icon();

// The table slot of an icon, -1 when it is not on screen.
int32_t find_icon_slot(const MENU_ICON* icon);
// A copy of a template with the given allocation label (freed with mem_free).
MENU_ICON* copy_icon(const MENU_ICON* source, const char* label);
// The clip rectangle index of an icon's flags.
inline int32_t icon_clip(const MENU_ICON* icon) { return static_cast<int32_t>((icon->flags & ICON_CLIP_MASK) >> ICON_CLIP_SHIFT); }
// The box clipped to the icon's clip rectangle (left and top raised, right and bottom lowered).
struct ICON_BOX {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
};
ICON_BOX clip_icon_box(const MENU_ICON* icon);
// The box before clipping.
ICON_BOX unclipped_icon_box(const MENU_ICON* icon);
// The box lies outside the icon's clip rectangle, on either axis.
bool icon_outside_clip(const MENU_ICON* icon);

// Forgets the table, the focus and the pointer slot (tests).
void menu_icons_reset();
