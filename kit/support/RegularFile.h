// SPDX-License-Identifier: MIT
#pragma once

#include <SupportDefs.h>

namespace kit {

// A regular file open for reading, no larger than its opener allows. The path is looked at
// before it is opened, so that a device is never opened at all, and the open file again, so
// that whatever was put in its place meanwhile is refused; the open does not block, so a FIFO
// swapped in cannot make the opener wait.
class RegularFile {
public:
	enum Outcome { kOpened, kSystemError, kNotRegular, kTooLarge };

	static RegularFile Open(const char* path, uint64 maxBytes);

	RegularFile(RegularFile&& other) noexcept;
	RegularFile& operator=(RegularFile&& other) noexcept;
	RegularFile(const RegularFile&) = delete;
	RegularFile& operator=(const RegularFile&) = delete;
	~RegularFile();

	bool IsOpen() const { return fDescriptor >= 0; }
	Outcome How() const { return fOutcome; }
	// The errno of a system error.
	int Error() const { return fError; }
	uint64 Size() const { return fSize; }
	int Descriptor() const { return fDescriptor; }
	// Hands the descriptor over to the caller, who closes it.
	int Release();

private:
	RegularFile(Outcome outcome, int error);

	int fDescriptor = -1;
	Outcome fOutcome;
	int fError;
	uint64 fSize = 0;
};

}  // namespace kit
