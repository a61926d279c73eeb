// SPDX-License-Identifier: MIT
#include "WindowRecord.h"

#include <algorithm>
#include <cmath>

#include <Painter.h>

namespace kit {

namespace {

// A frame's extent in whole pixels; a window too big for any screen is cut to one that is not.
int32 PixelSize(float extent)
{
	const double size = std::floor(double(extent) + 0.5) + 1;
	if (!(size > 0))
		return 0;
	return static_cast<int32>(std::min(size, 32768.0));
}

}  // namespace

WindowRecord::WindowRecord(BRect frame, const char* title, bool modal, InputTarget& target)
	: fFrame(frame),
	  fTitle(title != nullptr ? title : ""),
	  fModal(modal),
	  fTarget(target)
{
	fBuffer.Resize(PixelSize(frame.Width()), PixelSize(frame.Height()));
}

WindowRecord::~WindowRecord() = default;

Painter& WindowRecord::BufferPainter()
{
	if (!fPainter)
		fPainter = std::make_unique<Painter>(fBuffer);
	return *fPainter;
}

void WindowRecord::WriteUnwrittenLocked()
{
	if (fPainter)
		fPainter->WriteUnwritten();
}

}  // namespace kit
