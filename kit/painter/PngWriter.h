// SPDX-License-Identifier: MIT
#pragma once

#include <SupportDefs.h>
#include <Surface.h>

namespace kit {

// Writes pixels as an RGB PNG; shared by the displays and tools. When the file cannot be
// written (B_IO_ERROR), errno says why; B_NO_MEMORY when memory ran out on the way.
status_t WriteSurfacePNG(const Surface& surface, const char* path);
// The same as RGBA, taking each pixel's alpha from its top byte (for icons).
status_t WriteSurfacePNGWithAlpha(const Surface& surface, const char* path);

}  // namespace kit
