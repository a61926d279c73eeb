// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

#include <SupportDefs.h>

namespace kit {

// A PNG file as libpng is given it: only the chunks that make the pixels (header, palette,
// transparency, pixel data, end). Every other chunk is read past in small pieces and never
// kept, so text, colour profiles and private chunks cost no memory whatever their size, and
// nothing compressed in them is ever inflated. The header is checked against the limits
// before libpng sees it, so nothing is allocated for a picture beyond them, and nothing
// after the end chunk is read.
class PngChunkStream {
public:
	struct Limits {
		int64 bytes;       // of the whole file
		int64 side;        // width or height
		int64 pixels;      // width times height
		uint32 chunkBytes; // of any chunk handed on but the pixel data
	};

	PngChunkStream(std::FILE* stream, const Limits& limits);

	// Up to capacity of the next bytes libpng is to see; 0 once the end chunk has been handed
	// on, or when the file is not a PNG file, ends early or runs past the limits.
	size_t ReadSome(uint8* data, size_t capacity);

private:
	size_t Stop(size_t handed);
	bool NextChunk();
	bool ReadHeaderOf(uint32* length, uint32* type);
	bool ReadRaw(void* data, size_t length);
	bool Skip(uint64 length);

	std::FILE* fStream;
	Limits fLimits;
	int64 fRemaining;
	size_t fSignatureLeft = 8;
	bool fFirstChunk = true;
	// The chunk being handed on: its first bytes held here, the rest still in the file.
	uint8 fHeld[8 + 13];
	size_t fHeldSize = 0;
	size_t fHeldAt = 0;
	uint64 fChunkLeft = 0;
	bool fInEnd = false;
	bool fStopped = false;
};

}  // namespace kit
