#include "HeadlessDisplay.h"

#include <AppDefs.h>
#include <Application.h>
#include <LooperRegistry.h>
#include <PngWriter.h>

namespace kit {

HeadlessDisplay::HeadlessDisplay(int32 width, int32 height, color_space space)
{
	ShowWindowBuffersDirectly();
	Display::SetMode(ScreenMode{width, height, space});
}

HeadlessDisplay::~HeadlessDisplay()
{
	fLog.Stop();
}

void HeadlessDisplay::SetMode(int32 width, int32 height, color_space space)
{
	Display::SetMode(ScreenMode{width, height, space});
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
	while (std::chrono::steady_clock::now() < deadline) {
		if (CountWindows() >= count)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

Surface HeadlessDisplay::Screenshot() const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	Surface screen;
	ReadScreenLocked([&](const Surface& composed) { screen = composed; });
	return screen;
}

status_t HeadlessDisplay::WritePNG(const char* path) const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	status_t status = B_ERROR;
	ReadScreenLocked([&](const Surface& composed) { status = WriteSurfacePNG(composed, path); });
	return status;
}

int64 HeadlessDisplay::FramesComposed() const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	return fFrames;
}

void HeadlessDisplay::WaitForEvents(int32 timeoutMs)
{
	std::unique_lock<std::mutex> lock(fWakeLock);
	fWakeCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return fWoken; });
	fWoken = false;
}

void HeadlessDisplay::Wake()
{
	std::lock_guard<std::mutex> lock(fWakeLock);
	fWoken = true;
	fWakeCondition.notify_all();
}

void HeadlessDisplay::Present()
{
	fFrames++;
}

}  // namespace kit
