// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

namespace kit {

// The bytes of a file, read where they are a piece at a time, so that a reader takes only the
// parts it needs, whatever the file's size.
class ByteSource {
public:
	virtual ~ByteSource() = default;

	virtual uint64 Size() const = 0;
	// Exactly length bytes from offset, which the caller keeps within Size(); false, with the
	// reason in problem, when they cannot be read.
	virtual bool ReadAt(uint64 offset, size_t length, uint8* bytes, std::string* problem) const
		= 0;
};

}  // namespace kit
