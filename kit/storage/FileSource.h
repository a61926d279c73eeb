// SPDX-License-Identifier: MIT
#pragma once

#include <ByteSource.h>

namespace kit {

// The bytes of a file open for reading, read with pread where they lie; the descriptor stays
// the caller's.
class FileSource final : public ByteSource {
public:
	FileSource(int descriptor, uint64 size) : fDescriptor(descriptor), fSize(size) {}

	uint64 Size() const override { return fSize; }
	bool ReadAt(uint64 offset, size_t length, uint8* bytes, std::string* problem) const override;

private:
	int fDescriptor;
	uint64 fSize;
};

}  // namespace kit
