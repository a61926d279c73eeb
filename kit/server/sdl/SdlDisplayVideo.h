#pragma once

#include <string>

struct SDL_Window;

namespace kit {

// Starts SDL's video on the user's screen: Wayland first when the session has it, then X11, then
// the console (KMS/DRM). A driver the user names in SDL_VIDEODRIVER is taken as it is, even one
// that draws nowhere; SDL's own stand-ins are never fallen back on. A Wayland compositor without
// a seat is passed over for X11 (SDL would crash on it); with no X11 either, this fails.
bool StartSdlVideo(std::string* failure);
void StopSdlVideo();

// One borderless full-screen window on display 0, at the desktop's mode, in physical pixels;
// from then on, losing its display ends the process (SdlDisplayLoss).
SDL_Window* OpenFullScreenWindow(const char* title, std::string* failure);

}  // namespace kit
