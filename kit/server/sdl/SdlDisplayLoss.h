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

// Under Wayland the connection to watch is the window's, so this is called once it exists and
// before it is shown: SDL 2.26 spins for good on a broken connection while it shows a window,
// so a thread of our own waits for the compositor to hang up. StopWatchingTheDisplay before
// SDL's video stops.
void WatchTheDisplayOf(SDL_Window* window);
void StopWatchingTheDisplay();

// Where opening the display fails after SDL reached a Wayland compositor: should the
// compositor no longer answer, the failure was its going away, and the process ends in the
// one line of a lost display.
void EndIfTheWaylandCompositorIsGone();

}  // namespace kit
