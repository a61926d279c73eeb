// SPDX-License-Identifier: MIT
#pragma once

struct SDL_Window;

namespace kit {

// Should the display go away (the X server, or the Wayland compositor) or the connection to it
// break while we run, the process prints one line to stderr and ends with status 1 at once,
// without running exit handlers under the threads that are still drawing. Xlib's own handler
// calls exit(), and SDL's Wayland back end would only post a quit, which ends with status 0.
// SIGPIPE is ignored from then on. Called before SDL's video starts, so that a server lost
// at any moment after the connection is made ends the same way.
void EndTheProcessWhenTheDisplayIsLost();

// Under Wayland the connection to watch is the window's, so this is called once it is open;
// StopWatchingTheDisplay before SDL's video stops.
void WatchTheDisplayOf(SDL_Window* window);
void StopWatchingTheDisplay();

}  // namespace kit
