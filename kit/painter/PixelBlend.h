// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <SupportDefs.h>

namespace kit {

// count non-premultiplied 0xAARRGGBB pixels from source laid over pixels: the opaque ones
// replace them, the clear ones leave them, the others blend over them.
void BlendPixelRun(uint32* pixels, const uint32* source, size_t count);

}  // namespace kit
