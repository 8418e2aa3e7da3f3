// The modal report box: a question (Yes and No) or a message (OK) in a tinted box over the frozen
// screen, run to its end. The answer is left in the menu result byte: 1 OK, 3 yes, 4 no, or
// whatever the given callbacks set.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t REPORT_QUIT_TO_WINDOWS = 1;
constexpr int32_t REPORT_CONTROLLERS_NOT_CONFIGURED = 43;
constexpr int32_t REPORT_DETAIL_YES_NO = -31;
constexpr int32_t REPORT_DETAIL_OK = -30;
constexpr int32_t REPORT_DETAIL_ONLY = -23;

constexpr int32_t REPORT_TEXT_BYTES = 2560;
constexpr int32_t REPORT_WRAP_WIDTH = 300;
constexpr int32_t REPORT_TINT_TABLE_BYTES = 1280;
constexpr uint32_t REPORT_TINT_COLOUR = 0x050709C8u;
constexpr int32_t REPORT_TINT_CODE = 7;

enum REPORT_BUTTONS : int32_t { REPORT_OK = 1, REPORT_YES_NO = 4 };

// The text (a string id, or the detail alone) and the buttons of a report code; codes without a
// row give "System Error <code>" with OK.
struct REPORT_TEXT {
  int32_t string_id = -1;  // -1: the detail alone
  int32_t buttons = REPORT_OK;
};
REPORT_TEXT report_text_of(int32_t code);
// The box's text: the code's text, " : " and the detail when there is one, cut to fit the buffer.
void compose_report_text(int32_t code, const char* detail, char text[REPORT_TEXT_BYTES]);

struct REPORT_BOX {
  int32_t left = 0, top = 0, width = 0, height = 0;  // screen pixels
  int32_t line_count = 0;
  int32_t buttons = REPORT_OK;
};
// The box of the last report shown (tests).
const REPORT_BOX& last_report_box();
// The lines of the report on screen, or of the last one (tests).
int32_t report_line_count();
const char* report_line(int32_t line);

void report_error(int32_t code, const char* detail, ICON_CALLBACK ok_callback, ICON_CALLBACK yes_callback,
                  ICON_CALLBACK no_callback);

extern MENU_SCREEN report_screen;
