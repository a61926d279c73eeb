// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <SupportDefs.h>

namespace kit {

// The stores that fill runs of 32-bit pixels as fast as the machine writes memory.

// count copies of value from pixels on, through the cache.
void FillPixelRun(uint32* pixels, size_t count, uint32 value);
// The same, past the cache: for pixels nothing will touch again soon. FinishStreaming must come
// before any other thread reads them.
void StreamPixelRun(uint32* pixels, size_t count, uint32 value);
// count pixels taking first and second in turn, first first: through the cache, and past it.
void FillPixelPairs(uint32* pixels, size_t count, uint32 first, uint32 second);
void StreamPixelPairs(uint32* pixels, size_t count, uint32 first, uint32 second);
// count pixels copied from source, which is not among them: through the cache, and past it.
void CopyPixelRun(uint32* pixels, const uint32* source, size_t count);
void StreamPixelCopy(uint32* pixels, const uint32* source, size_t count);
void FinishStreaming();
// count copies of value from pixels on, past the cache; a large block is shared out among the
// stripe helpers (RowStripes), so that first touching fresh memory is not one core's work.
void FillPixelsWithHelp(uint32* pixels, size_t count, uint32 value);
// A fill of this many bytes would push out of the cache more than it could keep there.
bool WorthStreaming(int64 bytes);

}  // namespace kit
