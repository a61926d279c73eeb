// SPDX-License-Identifier: MIT
#include "PngChunkStream.h"

#include <algorithm>
#include <cstring>

namespace kit {

namespace {

// Hands out a PNG file piece by piece, filtered chunk by chunk. ReadSome works as a small state
// machine: the signature first, then for each chunk the bytes held in fHeld and the rest straight
// from the file, with NextChunk called once both are used up. File reads go through ReadRaw, which
// charges them to one byte budget, skipped chunks included. A failure sets fStopped, and later
// calls return 0.
constexpr uint32 kLongestChunk = 0x7fffffff;

// Packs the letters in file order, so "IHDR" is 0x49484452 and compares directly with what
// BigEndian32 reads.
constexpr uint32 Type(const char (&name)[5])
{
	return uint32(uint8(name[0])) << 24 | uint32(uint8(name[1])) << 16
		| uint32(uint8(name[2])) << 8 | uint32(uint8(name[3]));
}

constexpr uint32 kHeader = Type("IHDR");
constexpr uint32 kPixelData = Type("IDAT");
constexpr uint32 kEnd = Type("IEND");
constexpr uint32 kTransparency = Type("tRNS");

uint32 BigEndian32(const uint8* bytes)
{
	return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | bytes[3];
}

// Bit 5 of a chunk type's first letter: set (lower case) for a chunk a reader may ignore.
bool IsAncillary(uint32 type)
{
	return (type & 0x20000000u) != 0;
}

}  // namespace

PngChunkStream::PngChunkStream(std::FILE* stream, const Limits& limits)
	: fStream(stream),
	  fLimits(limits),
	  fRemaining(limits.bytes)
{
}

size_t PngChunkStream::ReadSome(uint8* data, size_t capacity)
{
	size_t handed = 0;
	while (handed < capacity && !fStopped) {
		const size_t room = capacity - handed;
		size_t count = 0;
		if (fSignatureLeft > 0) {
			count = std::min(room, fSignatureLeft);
			if (!ReadRaw(data + handed, count))
				return Stop(handed);
			fSignatureLeft -= count;
		} else if (fHeldAt < fHeldSize) {
			count = std::min(room, fHeldSize - fHeldAt);
			std::memcpy(data + handed, fHeld + fHeldAt, count);
			fHeldAt += count;
		} else if (fChunkLeft > 0) {
			count = size_t(std::min<uint64>(room, fChunkLeft));
			if (!ReadRaw(data + handed, count))
				return Stop(handed);
			fChunkLeft -= count;
		} else if (fInEnd || !NextChunk()) {
			return Stop(handed);
		}
		// After a successful NextChunk count is still 0; the next turn hands out what it put in
		// fHeld.
		handed += count;
	}
	return handed;
}

// Whatever was handed on stays so; libpng makes what it can of it, and nothing follows.
size_t PngChunkStream::Stop(size_t handed)
{
	fStopped = true;
	return handed;
}

// Hands on the next chunk that makes the pixels, reading past the others.
bool PngChunkStream::NextChunk()
{
	for (;;) {
		uint32 length = 0, type = 0;
		if (!ReadHeaderOf(&length, &type))
			return false;
		if (fFirstChunk && type != kHeader)
			return false;
		fFirstChunk = false;
		// Transparency is marked ancillary too but changes the pixels, so it is kept. The 4 extra
		// bytes skipped are the chunk's CRC.
		if (IsAncillary(type) && type != kTransparency) {
			if (!Skip(uint64(length) + 4))
				return false;
			continue;
		}
		if (type != kPixelData && length > fLimits.chunkBytes)
			return false;
		fHeldSize = 8;
		fHeldAt = 0;
		fChunkLeft = uint64(length) + 4;
		fInEnd = type == kEnd;
		if (type == kHeader) {
			// Width and height, checked before libpng makes anything of them.
			if (length != 13 || !ReadRaw(fHeld + 8, 13))
				return false;
			fHeldSize += 13;
			// The 13 data bytes now follow the 8 of length and type in fHeld, 21 in all, so only
			// the CRC is still in the file.
			fChunkLeft = 4;
			// In 64 bits a field such as 0xffffffff stays positive and meets the side limit at its
			// real size.
			const int64 width = BigEndian32(fHeld + 8);
			const int64 height = BigEndian32(fHeld + 12);
			if (width < 1 || height < 1 || width > fLimits.side || height > fLimits.side
				|| width * height > fLimits.pixels)
				return false;
		}
		return true;
	}
}

bool PngChunkStream::ReadHeaderOf(uint32* length, uint32* type)
{
	if (!ReadRaw(fHeld, 8))
		return false;
	*length = BigEndian32(fHeld);
	*type = BigEndian32(fHeld + 4);
	return *length <= kLongestChunk;
}

bool PngChunkStream::ReadRaw(void* data, size_t length)
{
	// The budget is checked before the read, and a short read counts as failure; neither lowers
	// fRemaining.
	if (int64(length) > fRemaining || std::fread(data, 1, length, fStream) != length)
		return false;
	fRemaining -= int64(length);
	return true;
}

bool PngChunkStream::Skip(uint64 length)
{
	uint8 piece[4096];
	while (length > 0) {
		const size_t count = size_t(std::min<uint64>(length, sizeof piece));
		if (!ReadRaw(piece, count))
			return false;
		length -= count;
	}
	return true;
}

}  // namespace kit
