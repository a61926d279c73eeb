#pragma once

#include <vector>

#include <SupportDefs.h>
#include <Surface.h>

namespace kit {

// Writes pixels as an RGB PNG; shared by the displays and tools.
status_t WriteSurfacePNG(const Surface& surface, const char* path);
// The same as RGBA, taking each pixel's alpha from its top byte (for icons).
status_t WriteSurfacePNGWithAlpha(const Surface& surface, const char* path);
// The RGB PNG in memory, for a writer that handles the file itself.
status_t EncodeSurfacePNG(const Surface& surface, std::vector<uint8>* bytes);

}  // namespace kit
