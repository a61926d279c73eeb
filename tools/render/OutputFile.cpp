// SPDX-License-Identifier: MIT
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

bool OutputFile::Open(const std::string& target)
{
	Discard();
	fProblem.clear();
	fTarget = target;
	// Through a link, the file it names is the one replaced, and the link stays.
	std::string place = target;
	struct stat info;
	if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
		if (char* resolved = realpath(target.c_str(), nullptr)) {
			place = resolved;
			std::free(resolved);
		}
	}
	if (stat(place.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
		// A FIFO without a reader fails here rather than hangs.
		fDescriptor = open(place.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
		if (fDescriptor < 0)
			return Fail(errno);
		const int flags = fcntl(fDescriptor, F_GETFL);
		if (flags < 0 || fcntl(fDescriptor, F_SETFL, flags & ~O_NONBLOCK) < 0)
			return Fail(errno);
		return true;
	}
	const size_t slash = place.rfind('/');
	const std::string folder = slash == std::string::npos ? "" : place.substr(0, slash + 1);
	// Hidden, and short enough for any name the target itself may have.
	const std::string name = place.substr(slash == std::string::npos ? 0 : slash + 1, 200);
	for (int attempt = 0; attempt < 100; attempt++) {
		const std::string candidate = folder + "." + name + "." + std::to_string(getpid()) + "-"
			+ std::to_string(attempt) + ".part";
		fDescriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
			0666);
		if (fDescriptor >= 0) {
			fTemporary = candidate;
			fTarget = place;
			return true;
		}
		if (errno != EEXIST)
			return Fail(errno);
	}
	return Fail(EEXIST);
}

bool OutputFile::Write(std::string_view bytes)
{
	if (!fProblem.empty() || !IsOpen())
		return false;
	fBuffer.append(bytes);
	return fBuffer.size() < kBufferSize || Flush();
}

bool OutputFile::Flush()
{
	size_t written = 0;
	while (written < fBuffer.size()) {
		const ssize_t count = write(fDescriptor, fBuffer.data() + written, fBuffer.size() - written);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return Fail(errno);
		written += size_t(count);
	}
	fBuffer.clear();
	return true;
}

bool OutputFile::Commit()
{
	if (!fProblem.empty() || !IsOpen() || !Flush())
		return false;
	const int descriptor = fDescriptor;
	fDescriptor = -1;
	// A file system that reports a failed write only at close (NFS, a quota) reports it here.
	if (close(descriptor) != 0)
		return Fail(errno);
	if (!fTemporary.empty() && rename(fTemporary.c_str(), fTarget.c_str()) != 0)
		return Fail(errno);
	fTemporary.clear();
	return true;
}

void OutputFile::Discard()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
	fDescriptor = -1;
	if (!fTemporary.empty())
		unlink(fTemporary.c_str());
	fTemporary.clear();
	fBuffer.clear();
}

bool OutputFile::Fail(int error)
{
	if (fProblem.empty())
		fProblem = std::strerror(error);
	Discard();
	return false;
}
