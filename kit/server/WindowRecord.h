// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <Rect.h>
#include <Surface.h>

namespace kit {

class InputTarget;
class Painter;

// What the compositor knows of a window: where it is, whether it is modal, its frame buffer and
// whom to give input. The window draws into the buffer with BufferPainter() under BufferLock();
// the buffer's size is fixed when the record is made, so reading the size needs no lock.
class WindowRecord {
public:
	WindowRecord(BRect frame, const char* title, bool modal, InputTarget& target);
	~WindowRecord();

	WindowRecord(const WindowRecord&) = delete;
	WindowRecord& operator=(const WindowRecord&) = delete;

	BRect Frame() const { return fFrame; }
	const std::string& Title() const { return fTitle; }
	bool IsModal() const { return fModal; }
	InputTarget& Target() const { return fTarget; }

	Surface& Buffer() { return fBuffer; }
	const Surface& Buffer() const { return fBuffer; }
	std::mutex& BufferLock() const { return fBufferLock; }
	Painter& BufferPainter();
	// Under BufferLock(), before the buffer's pixels are read: a frame the window system drew
	// itself may not be written there yet (Painter::FinishUnwritten).
	void WriteUnwrittenLocked();

private:
	const BRect fFrame;
	const std::string fTitle;
	const bool fModal;
	InputTarget& fTarget;
	Surface fBuffer;
	mutable std::mutex fBufferLock;
	std::unique_ptr<Painter> fPainter;  // made when first drawn with, under fBufferLock
};

}  // namespace kit
