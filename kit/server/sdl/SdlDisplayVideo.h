// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

struct SDL_Window;

namespace kit {

// Starts SDL's video on the user's screen: Wayland first when the session has it, then X11, then
// the console (KMS/DRM). A driver the user names in SDL_VIDEODRIVER is taken as it is, even one
// that draws nowhere; SDL's own stand-ins are never fallen back on. A Wayland compositor without
// a seat is passed over for X11 (SDL would crash on it); with no X11 either, this fails.
bool StartSdlVideo(std::string* failure);
void StopSdlVideo();

// SDL's video again, under X11 on one screen of the X server alone, as one display: display
// names it (":1.1"), and becomes the process's DISPLAY, so that what the program starts opens
// there too. Only while no other thread runs.
bool RestartSdlVideoOnX11Screen(const std::string& display, std::string* failure);

// One borderless full-screen window on SDL's display, at the desktop's mode, in physical
// pixels; from then on, losing its display ends the process (SdlDisplayLoss).
SDL_Window* OpenFullScreenWindow(const char* title, int32 display, std::string* failure);

}  // namespace kit
