// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include <SupportDefs.h>

// Integers in files have a byte order of their own; these read and write them byte by byte,
// so neither the machine's order nor alignment matters. Callers check the bounds.
namespace kit {

inline uint64 ReadUnsigned(const uint8* bytes, size_t size, bool bigEndian)
{
	uint64 value = 0;
	for (size_t i = 0; i < size; i++) {
		const size_t shift = bigEndian ? size - 1 - i : i;
		value |= uint64(bytes[i]) << (8 * shift);
	}
	return value;
}

inline uint32 ReadLittle32(const uint8* bytes)
{
	return uint32(ReadUnsigned(bytes, 4, false));
}

inline void WriteLittle32(uint8* bytes, uint32 value)
{
	for (size_t i = 0; i < 4; i++)
		bytes[i] = uint8(value >> (8 * i));
}

inline void AppendLittle32(std::vector<uint8>& bytes, uint32 value)
{
	uint8 encoded[4];
	WriteLittle32(encoded, value);
	bytes.insert(bytes.end(), encoded, encoded + 4);
}

}  // namespace kit
