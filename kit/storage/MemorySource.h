// SPDX-License-Identifier: MIT
#pragma once

#include <cstring>
#include <span>

#include <ByteSource.h>

namespace kit {

// Bytes already in memory, read as a file would be.
class MemorySource final : public ByteSource {
public:
	explicit MemorySource(std::span<const uint8> bytes) : fBytes(bytes) {}

	uint64 Size() const override { return fBytes.size(); }
	bool ReadAt(uint64 offset, size_t length, uint8* bytes, std::string*) const override
	{
		if (offset > fBytes.size() || length > fBytes.size() - offset)
			return false;
		if (length > 0)
			std::memcpy(bytes, fBytes.data() + offset, length);
		return true;
	}

private:
	std::span<const uint8> fBytes;
};

}  // namespace kit
