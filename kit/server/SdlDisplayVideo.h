#pragma once

#include <string>

struct SDL_Window;

namespace kit {

// SDL's drivers that draw nowhere; SDL falls back on them when it finds no screen.
bool IsStandInVideoDriver(const char* name);

// Starts SDL's video on the user's screen, Wayland first when the session has it. A driver the
// user names in SDL_VIDEODRIVER is taken as it is; otherwise a stand-in driver counts as no screen.
bool StartSdlVideo(std::string* failure);
void StopSdlVideo();

// One borderless full-screen window on display 0, at the desktop's mode, in physical pixels.
SDL_Window* OpenFullScreenWindow(const char* title, std::string* failure);

}  // namespace kit
