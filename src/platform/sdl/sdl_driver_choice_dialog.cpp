// The SDL chooser: three button boxes in turn (driver, device, mode), each with Cancel.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/driver_choice_dialog.h"

namespace platform {
namespace {

// The index of the button pressed, -1 for Cancel or when no box can be shown.
int32_t ask(const char* title, const char* text, const std::vector<std::string>& options, int32_t current) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  // Cancel takes the first id after the options: with three options the buttons are 0 to 2 and
  // Cancel is 3.
  const int32_t cancel = static_cast<int32_t>(options.size());
  for (int32_t i = 0; i < static_cast<int32_t>(options.size()); ++i) {
    SDL_MessageBoxButtonData b{};
    b.flags = i == current ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    b.buttonid = i;
    // The button only borrows the string's characters, so the options must stay unchanged until
    // the box closes.
    b.text = options[static_cast<size_t>(i)].c_str();
    buttons.push_back(b);
  }
  SDL_MessageBoxButtonData c{};
  c.flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  c.buttonid = cancel;
  c.text = "Cancel";
  buttons.push_back(c);
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.title = title;
  data.message = text;
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = cancel;
  // SDL reports -1 when the box is closed without a button, which counts as Cancel here.
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed == cancel || pressed < 0) return -1;
  return pressed;
}

}  // namespace

// The caller's choice is written only after all three boxes are answered, so a Cancel at any step
// leaves it as it was.
bool sdl_driver_choice_dialog_run(WINDOW*, const char* title, const std::vector<DRIVER_CHOICE_DRIVER>& drivers,
                                  DRIVER_CHOICE* choice) {
  if (drivers.empty() || choice == nullptr) return false;
  std::vector<std::string> names;
  for (const DRIVER_CHOICE_DRIVER& d : drivers) names.push_back(d.description);
  const int32_t driver = ask(title, "Driver:", names, choice->driver);
  if (driver < 0) return false;
  const DRIVER_CHOICE_DRIVER& chosen_driver = drivers[static_cast<size_t>(driver)];
  names.clear();
  for (const DRIVER_CHOICE_DEVICE& d : chosen_driver.devices) names.push_back(d.name);
  // The device held in the choice belongs to its old driver, so it is preselected only if that
  // driver was picked again; otherwise the new driver's own current device is.
  const int32_t device = ask(title, "Device:", names, driver == choice->driver ? choice->device : chosen_driver.current_device);
  if (device < 0) return false;
  const DRIVER_CHOICE_DEVICE& chosen_device = chosen_driver.devices[static_cast<size_t>(device)];
  names.assign(1, "Window");
  for (const std::string& m : chosen_device.modes) names.push_back(m);
  // "Window" takes button 0 and shifts the modes up by one: mode -1 (windowed) preselects button
  // 0, and pressing button 3 stores mode 2.
  const int32_t mode = ask(title, "Mode:", names, choice->mode + 1);
  if (mode < 0) return false;
  choice->driver = driver;
  choice->device = device;
  choice->mode = mode - 1;
  return true;
}

}  // namespace platform
