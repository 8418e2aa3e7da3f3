// A front-end script built by marks: keys, clicks and the way out through the main menu, at
// milliseconds after a screen's mark (see front_end_trace.h), after the intro movie is skipped.
#pragma once
#include <string>

#include "game_run.h"

struct MENU_SCRIPT {
  std::string lines = SKIP_THE_INTRO;
  MENU_SCRIPT& at(const std::string& mark, int ms, const std::string& what) {
    lines += mark + "+" + std::to_string(ms) + " " + what + "\n";
    return *this;
  }
  MENU_SCRIPT& key(const std::string& mark, int ms, const std::string& name) {
    return at(mark, ms, "keyboard down " + name).at(mark, ms + 100, "keyboard up " + name);
  }
  // The pointer to the point, the left button down and up, and the pointer off to the corner.
  MENU_SCRIPT& click(const std::string& mark, int ms, int x, int y) {
    return at(mark, ms, "mouse cursor " + std::to_string(x) + " " + std::to_string(y))
        .at(mark, ms + 100, "mouse button 0 down")
        .at(mark, ms + 300, "mouse button 0 up")
        .at(mark, ms + 400, "mouse cursor 630 475");
  }
  // Out through the main menu: Escape, Yes on the exit question, Escape at the closing picture.
  MENU_SCRIPT& leave(const std::string& mark, int ms) {
    key(mark, ms, "escape");
    lines += "report_screen+300 mouse cursor 350 252\nreport_screen+600 mouse button 0 down\n"
             "report_screen+1100 mouse button 0 up\nclosing+10500 keyboard down escape\n";
    return *this;
  }
};
