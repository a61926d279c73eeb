// SPDX-License-Identifier: MIT
#include "FrameTrace.h"

#include <cstdlib>
#include <ctime>

namespace kit {

FrameTrace::FrameTrace()
{
	const char* path = std::getenv("PLAVORA_FRAME_TRACE");
	if (path != nullptr && path[0] != '\0')
		fFile = std::fopen(path, "a");
}

FrameTrace::~FrameTrace()
{
	if (fFile != nullptr)
		std::fclose(fFile);
}

void FrameTrace::Note(const char* what)
{
	if (fFile == nullptr)
		return;
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	std::fprintf(fFile, "%s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
	// Flushed at once: the reader watches the file while the program runs.
	std::fflush(fFile);
}

}  // namespace kit
