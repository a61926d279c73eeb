#pragma once

#include <algorithm>
#include <vector>

#include <SupportDefs.h>

// The floor that the hardware sets for a frame: one pass that writes every pixel of a
// framebuffer, with the same store loop the painter fills with.
class FrameFloor {
public:
	FrameFloor(int32 width, int32 height)
		: fPixels(size_t(width) * height, 0xff000000u)
	{
	}

	// Alternates the value so that no pass can be skipped as writing what is already there.
	void WritePass()
	{
		fValue ^= 0x00ffffffu;
		std::fill(fPixels.begin(), fPixels.end(), fValue);
	}

	const uint32* Data() const { return fPixels.data(); }

private:
	std::vector<uint32> fPixels;
	uint32 fValue = 0xff000000u;
};
