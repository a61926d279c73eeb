// SPDX-License-Identifier: MIT
#pragma once

#include <cstring>
#include <vector>

#include <SupportDefs.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How a floor pass stores: through the cache, as the C library's memset does, or past it, with
// streaming stores. Which is faster depends on the size; the floor is the faster of the two.
enum class FloorStore { kCached, kStreaming };

// The floor that the hardware sets for a frame: one pass that writes every pixel of a
// framebuffer, as fast as this machine writes memory.
class FrameFloor {
public:
	FrameFloor(int32 width, int32 height)
		: fPixels(size_t(width) * height, 0xff000000u)
	{
	}

	// Alternates the value so that no pass writes what is already there.
	void WritePass(FloorStore store)
	{
		fValue = fValue == 0 ? 0xff : 0;
		if (store == FloorStore::kCached)
			std::memset(fPixels.data(), fValue, fPixels.size() * 4);
		else
			Stream();
	}

	const uint32* Data() const { return fPixels.data(); }

private:
	void Stream()
	{
#if defined(__SSE2__)
		const __m128i value = _mm_set1_epi8(char(fValue));
		auto* line = reinterpret_cast<__m128i*>(fPixels.data());
		const size_t count = fPixels.size() / 4;
		for (size_t index = 0; index < count; index++)
			_mm_stream_si128(line + index, value);
		std::memset(fPixels.data() + count * 4, fValue, (fPixels.size() - count * 4) * 4);
		_mm_sfence();
#else
		std::memset(fPixels.data(), fValue, fPixels.size() * 4);
#endif
	}

	std::vector<uint32> fPixels;
	int fValue = 0;
};
