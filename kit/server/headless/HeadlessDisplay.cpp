// SPDX-License-Identifier: MIT
#include "HeadlessDisplay.h"

#include <AppDefs.h>
#include <Application.h>
#include <LooperRegistry.h>
#include <PngWriter.h>

namespace kit {

// Stands in for a real screen, keeping its state in memory and counters. Input calls pass straight
// to the base class's delivery, while the wait calls let a caller hold off until windows have
// reacted before it reads the pixels through ReadScreen. Lent memory is guarded by fLendLock,
// which is taken inside the screen's lock when both are needed. Waking and waiting share a flag
// under fWakeLock.
HeadlessDisplay::HeadlessDisplay(int32 width, int32 height, color_space space)
{
	Display::SetMode(ScreenMode{width, height, space});
	// As a screen composed for its first mode, with nothing on it.
	fFrames++;
}

HeadlessDisplay::~HeadlessDisplay()
{
	fLog.Stop();
	{
		// Lending ends before the memory is reclaimed, so no window can borrow it again while
		// fLendable is about to be destroyed.
		std::lock_guard<std::mutex> lock(fLendLock);
		fLends = false;
	}
	ReclaimScreenMemory();
}

// The compositor gives the memory of the old mode back, under its lock, once the window no
// longer fits the screen, and only then asks for memory of the new size.
void HeadlessDisplay::SetMode(int32 width, int32 height, color_space space)
{
	Display::SetMode(ScreenMode{width, height, space});
}

void HeadlessDisplay::SetLendsMemory(bool lends)
{
	{
		std::lock_guard<std::mutex> lock(fLendLock);
		fLends = lends;
	}
	// Called with fLendLock released: ShowsItsOwnMemory takes that lock inside ReadScreen, and the
	// opposite order here could deadlock.
	if (!lends)
		ReclaimScreenMemory();
}

uint32* HeadlessDisplay::LendScreenMemory(int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLendLock);
	const ScreenMode mode = Mode();
	// Only an exact fit is lent: on a 1600 by 1200 screen, a request for 1600 by 1100 gets null.
	if (!fLends || width != mode.width || height != mode.height || width <= 0 || height <= 0)
		return nullptr;
	// Nobody holds it when its size is not the one asked for: the compositor gave it back when
	// the mode changed.
	if (fLendable.size() != size_t(width) * height)
		fLendable.assign(size_t(width) * height, 0xff000000u);
	return fLendable.data();
}

bool HeadlessDisplay::DrawAhead(const PendingFills&, const PixelRect&)
{
	if (!fDrawsAhead)
		return false;
	fDrawnAhead++;
	return true;
}

void HeadlessDisplay::MouseDown(BPoint where, int32 buttons, int32 clicks)
{
	DeliverMouse(B_MOUSE_DOWN, where, buttons, clicks);
}

void HeadlessDisplay::MouseUp(BPoint where, int32 buttons)
{
	DeliverMouse(B_MOUSE_UP, where, buttons, 1);
}

void HeadlessDisplay::Click(BPoint where, int32 buttons)
{
	MouseDown(where, buttons);
	// No button is held after the release, hence 0 whatever was pressed.
	MouseUp(where, 0);
}

void HeadlessDisplay::KeyDown(const char* bytes, int32 modifiers)
{
	DeliverKey(bytes, modifiers);
}

bool HeadlessDisplay::WaitForIdle(std::chrono::milliseconds timeout)
{
	return LooperRegistry::Get().WaitForIdle(std::chrono::steady_clock::now() + timeout,
		[] { return true; });
}

bool HeadlessDisplay::WaitForWindows(int32 count, std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	// Polls about once a millisecond; a timeout of zero gives false without counting.
	while (std::chrono::steady_clock::now() < deadline) {
		if (CountWindows() >= count)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

namespace {

Surface BlackScreen(const ScreenMode& mode)
{
	Surface black;
	black.Resize(mode.width, mode.height);
	return black;
}

}  // namespace

Surface HeadlessDisplay::Screenshot() const
{
	Surface screen;
	// The pixels are copied inside the callback, and a blank screen becomes a black surface of the
	// mode's size.
	ReadScreen([&](const Surface* composed) { screen = composed ? *composed : BlackScreen(Mode()); });
	return screen;
}

bool HeadlessDisplay::ShowsItsOwnMemory() const
{
	bool own = false;
	ReadScreen([&](const Surface* composed) {
		std::lock_guard<std::mutex> lock(fLendLock);
		// The empty check keeps two null pointers from comparing as shared memory.
		own = composed != nullptr && !fLendable.empty() && composed->pixels.data() == fLendable.data();
	});
	return own;
}

status_t HeadlessDisplay::WritePNG(const char* path) const
{
	status_t status = B_ERROR;
	ReadScreen([&](const Surface* composed) {
		status = composed ? WriteSurfacePNG(*composed, path) : WriteSurfacePNG(BlackScreen(Mode()), path);
	});
	return status;
}

int64 HeadlessDisplay::FramesComposed() const
{
	return fFrames;
}

void HeadlessDisplay::WaitForEvents(int32 timeoutMs)
{
	std::unique_lock<std::mutex> lock(fWakeLock);
	// A Wake() that came before the wait still counts, as fWoken stays set until cleared below;
	// several such wakes end just one wait.
	fWakeCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return fWoken; });
	fWoken = false;
}

void HeadlessDisplay::Wake()
{
	std::lock_guard<std::mutex> lock(fWakeLock);
	fWoken = true;
	fWakeCondition.notify_all();
}

void HeadlessDisplay::ScreenChanged()
{
	fFrames++;
}

}  // namespace kit
