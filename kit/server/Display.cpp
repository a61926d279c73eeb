#include "Display.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <AppDefs.h>
#include <Message.h>
#include <Painter.h>
#include <Window.h>

namespace kit {

namespace {

std::atomic<Display*> sCurrent{nullptr};

}  // namespace

Display* Display::Current()
{
	return sCurrent.load(std::memory_order_acquire);
}

void Display::Install(Display* display)
{
	sCurrent.store(display, std::memory_order_release);
}

Display::~Display()
{
	Display* self = this;
	sCurrent.compare_exchange_strong(self, nullptr);
}

ScreenMode Display::Mode() const
{
	std::lock_guard<std::mutex> lock(fModeLock);
	return fMode;
}

void Display::SetMode(const ScreenMode& mode)
{
	{
		std::lock_guard<std::mutex> lock(fModeLock);
		fMode = mode;
	}
	Recompose();
}

void Display::Recompose()
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	ComposeLocked();
	Present();
}

int32 Display::CountWindows() const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	return static_cast<int32>(fWindows.size());
}

void Display::AddWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end())
		return;
	// A modal window stays above the others.
	auto firstModal = std::find_if(fWindows.begin(), fWindows.end(),
		[](BWindow* shown) { return shown->IsModal(); });
	fWindows.insert(window->IsModal() ? fWindows.end() : firstModal, window);
	// Its first frame may be drawn already.
	ComposeLocked();
	Present();
}

void Display::RemoveWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	auto found = std::find(fWindows.begin(), fWindows.end(), window);
	if (found == fWindows.end())
		return;
	fWindows.erase(found);
	if (fMouseWindow == window)
		fMouseWindow = nullptr;
	ComposeLocked();
	Present();
}

void Display::RaiseWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	auto found = std::find(fWindows.begin(), fWindows.end(), window);
	if (found == fWindows.end() || window->IsModal())
		return;
	fWindows.erase(found);
	auto firstModal = std::find_if(fWindows.begin(), fWindows.end(),
		[](BWindow* shown) { return shown->IsModal(); });
	fWindows.insert(firstModal, window);
}

void Display::FrameReady(BWindow*)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	ComposeLocked();
	Present();
}

void Display::ComposeLocked()
{
	const ScreenMode mode = Mode();
	if (fScreen.width != mode.width || fScreen.height != mode.height)
		fScreen.Resize(mode.width, mode.height);
	else
		std::fill(fScreen.pixels.begin(), fScreen.pixels.end(), 0xff000000u);
	for (BWindow* window : fWindows) {
		std::lock_guard<std::mutex> bufferLock(window->BufferLock());
		const Surface& buffer = window->Buffer();
		const BRect frame = window->Frame();
		int64 originX = 0, originY = 0;
		PixelOf(frame.left, &originX);
		PixelOf(frame.top, &originY);
		const PixelRect target = PixelRect{int32(std::clamp<int64>(originX, -buffer.width, fScreen.width)),
			int32(std::clamp<int64>(originY, -buffer.height, fScreen.height)), 0, 0};
		const PixelRect placed{target.left, target.top, target.left + buffer.width - 1,
			target.top + buffer.height - 1};
		const PixelRect visible = placed.Intersect(fScreen.Bounds());
		if (visible.IsEmpty())
			continue;
		for (int32 y = visible.top; y <= visible.bottom; y++) {
			const uint32* source = buffer.Row(y - placed.top) + (visible.left - placed.left);
			std::memcpy(fScreen.Row(y) + visible.left, source, size_t(visible.Width()) * 4);
		}
	}
}

BWindow* Display::WindowForInputLocked(BPoint where) const
{
	for (auto window = fWindows.rbegin(); window != fWindows.rend(); ++window) {
		// While a modal window is up, it alone takes input.
		if ((*window)->IsModal())
			return (*window)->Frame().Contains(where) ? *window : nullptr;
		if ((*window)->Frame().Contains(where))
			return *window;
	}
	return nullptr;
}

void Display::DeliverMouse(uint32 what, BPoint where, int32 buttons, int32 clicks)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	BWindow* target;
	if (what == B_MOUSE_DOWN) {
		target = WindowForInputLocked(where);
		fMouseWindow = target;
	} else {
		target = fMouseWindow != nullptr ? fMouseWindow : WindowForInputLocked(where);
		if (what == B_MOUSE_UP && buttons == 0)
			fMouseWindow = nullptr;
	}
	if (target == nullptr)
		return;
	BMessage message(what);
	message.AddPoint("where", where - target->Frame().LeftTop());
	message.AddPoint("screen_where", where);
	message.AddInt32("buttons", buttons);
	message.AddInt32("clicks", clicks);
	target->PostMessage(&message);
}

void Display::DeliverKey(const char* bytes, int32 modifiers)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (fWindows.empty() || bytes == nullptr)
		return;
	BMessage message(B_KEY_DOWN);
	message.AddString("bytes", bytes);
	message.AddInt32("modifiers", modifiers);
	fWindows.back()->PostMessage(&message);
}

}  // namespace kit
