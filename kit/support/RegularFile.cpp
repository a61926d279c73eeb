// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

// Turns a path into a read-only descriptor or a recorded reason for refusal. Open puts two stat
// results through the same type and size test, one taken by path and one from the descriptor, and
// a refusal comes back as an object whose descriptor is -1. Ownership then passes on by move or by
// Release, and the destructor closes only what is still held.
RegularFile::Outcome Judge(const struct stat& info, uint64 maxBytes)
{
	if (!S_ISREG(info.st_mode))
		return RegularFile::kNotRegular;
	if (uint64(info.st_size) > maxBytes)
		return RegularFile::kTooLarge;
	return RegularFile::kOpened;
}

}  // namespace

RegularFile::RegularFile(Outcome outcome, int error)
	: fOutcome(outcome),
	  fError(error)
{
}

RegularFile RegularFile::Open(const char* path, uint64 maxBytes)
{
	struct stat info;
	if (path == nullptr)
		return RegularFile(kSystemError, EINVAL);
	if (stat(path, &info) != 0)
		return RegularFile(kSystemError, errno);
	if (const Outcome outcome = Judge(info, maxBytes); outcome != kOpened)
		return RegularFile(outcome, 0);
	RegularFile file(kOpened, 0);
	file.fDescriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (file.fDescriptor < 0)
		return RegularFile(kSystemError, errno);
	// The result copies errno before file's destructor closes the descriptor, so that close cannot
	// overwrite it.
	if (fstat(file.fDescriptor, &info) != 0)
		return RegularFile(kSystemError, errno);
	if (const Outcome outcome = Judge(info, maxBytes); outcome != kOpened)
		return RegularFile(outcome, 0);
	file.fSize = uint64(info.st_size);
	return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
	: fDescriptor(std::exchange(other.fDescriptor, -1)),
	  fOutcome(other.fOutcome),
	  fError(other.fError),
	  fSize(other.fSize)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
	// Without this test a self-move would close the descriptor and then keep its number.
	if (this != &other) {
		if (fDescriptor >= 0)
			close(fDescriptor);
		fDescriptor = std::exchange(other.fDescriptor, -1);
		fOutcome = other.fOutcome;
		fError = other.fError;
		fSize = other.fSize;
	}
	return *this;
}

RegularFile::~RegularFile()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
}

int RegularFile::Release()
{
	// The -1 left behind keeps the destructor from closing what the caller now owns.
	return std::exchange(fDescriptor, -1);
}

}  // namespace kit
