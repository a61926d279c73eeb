// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

namespace kit {

// With PLAVORA_FRAME_TRACE=<file> in the environment, appends a line for each frame presented
// and each mouse-down taken, with the time on the monotonic clock, so a script can measure
// latency from outside. Without it, does nothing.
class FrameTrace {
public:
	FrameTrace();
	~FrameTrace();
	FrameTrace(const FrameTrace&) = delete;
	FrameTrace& operator=(const FrameTrace&) = delete;

	void FramePresented() { Note("frame"); }
	void MouseDownTaken() { Note("mouse-down"); }

private:
	void Note(const char* what);

	std::FILE* fFile = nullptr;
};

}  // namespace kit
