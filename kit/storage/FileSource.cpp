// SPDX-License-Identifier: MIT
#include "FileSource.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace kit {

// Fills the buffer with repeated pread calls, advancing after short reads and retrying when a
// signal interrupts, and fails on an error or when the file ends before length bytes arrive.
bool FileSource::ReadAt(uint64 offset, size_t length, uint8* bytes, std::string* problem) const
{
	while (length > 0) {
		const ssize_t count = pread(fDescriptor, bytes, length, off_t(offset));
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0) {
			if (problem != nullptr)
				*problem = count < 0 ? std::strerror(errno) : "the file is shorter than it was";
			return false;
		}
		bytes += count;
		offset += uint64(count);
		length -= size_t(count);
	}
	return true;
}

}  // namespace kit
