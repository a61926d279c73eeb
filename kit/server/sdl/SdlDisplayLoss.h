#pragma once

namespace kit {

// When SDL runs on X11: should the X server go away (or the connection break) while we run,
// the process prints one line to stderr and ends with status 1 at once, without running exit
// handlers under the threads that are still drawing. Xlib's own handler calls exit().
// SIGPIPE is ignored from then on.
void EndTheProcessWhenTheDisplayIsLost();

}  // namespace kit
