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
	// Shown now if its first frame is drawn already, else by that frame: never as the black
	// of a buffer not yet painted.
	if (std::find(fFramed.begin(), fFramed.end(), window) == fFramed.end())
		return;
	ComposeLocked();
	Present();
}

void Display::RemoveWindow(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	fFramed.erase(std::remove(fFramed.begin(), fFramed.end(), window), fFramed.end());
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

void Display::FrameReady(BWindow* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (std::find(fFramed.begin(), fFramed.end(), window) == fFramed.end())
		fFramed.push_back(window);
	ComposeLocked();
	Present();
}

// Windows below one that hides the whole screen cannot be seen, nor can the black beneath them.
void Display::ComposeLocked()
{
	const ScreenMode mode = Mode();
	const std::optional<size_t> covering = CoveringWindowLocked(mode);
	fScreenWindow = nullptr;
	fScreenBlank = false;
	if (fMayShowWindowBuffer && fWindows.empty()) {
		// Nothing on it: black, which needs no screen-sized copy to say so.
		fScreenBlank = true;
		fScreen = Surface{};
		return;
	}
	if (fMayShowWindowBuffer && covering && *covering + 1 == fWindows.size()
		&& FitsScreenExactly(fWindows.back(), mode)) {
		fScreenWindow = fWindows.back();
		// The copy is not needed while the window's own buffer is shown.
		fScreen = Surface{};
		return;
	}
	if (fScreen.width != mode.width || fScreen.height != mode.height)
		fScreen.Resize(mode.width, mode.height);
	else if (!covering)
		std::fill(fScreen.pixels.begin(), fScreen.pixels.end(), 0xff000000u);
	for (size_t index = covering.value_or(0); index < fWindows.size(); index++)
		CopyWindowLocked(fWindows[index]);
}

namespace {

// Where a window's buffer lands on a screen of that size, before clipping to it.
PixelRect PlacedOnScreen(BWindow* window, const Surface& buffer, int32 screenWidth,
	int32 screenHeight)
{
	const BRect frame = window->Frame();
	int64 originX = 0, originY = 0;
	PixelOf(frame.left, &originX);
	PixelOf(frame.top, &originY);
	const int32 left = int32(std::clamp<int64>(originX, -buffer.width, screenWidth));
	const int32 top = int32(std::clamp<int64>(originY, -buffer.height, screenHeight));
	return PixelRect{left, top, left + buffer.width - 1, top + buffer.height - 1};
}

}  // namespace

void Display::CopyWindowLocked(BWindow* window)
{
	std::lock_guard<std::mutex> bufferLock(window->BufferLock());
	const Surface& buffer = window->Buffer();
	const PixelRect placed = PlacedOnScreen(window, buffer, fScreen.width, fScreen.height);
	const PixelRect visible = placed.Intersect(fScreen.Bounds());
	if (visible.IsEmpty())
		return;
	for (int32 y = visible.top; y <= visible.bottom; y++) {
		const uint32* source = buffer.Row(y - placed.top) + (visible.left - placed.left);
		std::memcpy(fScreen.Row(y) + visible.left, source, size_t(visible.Width()) * 4);
	}
}

// A buffer's size never changes once its window is made, so reading it needs no buffer lock,
// and a window busy drawing does not hold up the others' frames.
std::optional<size_t> Display::CoveringWindowLocked(const ScreenMode& mode) const
{
	const PixelRect screen{0, 0, mode.width - 1, mode.height - 1};
	for (size_t index = fWindows.size(); index-- > 0;) {
		BWindow* window = fWindows[index];
		if (PlacedOnScreen(window, window->Buffer(), mode.width, mode.height).Contains(screen))
			return index;
	}
	return std::nullopt;
}

bool Display::FitsScreenExactly(BWindow* window, const ScreenMode& mode) const
{
	const PixelRect placed = PlacedOnScreen(window, window->Buffer(), mode.width, mode.height);
	return placed == PixelRect{0, 0, mode.width - 1, mode.height - 1};
}

bool Display::ScreenBlankLocked() const
{
	return fScreenBlank;
}

void Display::ReadScreenLocked(const std::function<void(const Surface&)>& read) const
{
	if (fScreenBlank) {
		const ScreenMode mode = Mode();
		Surface black;
		black.Resize(mode.width, mode.height);
		read(black);
		return;
	}
	if (fScreenWindow == nullptr) {
		read(fScreen);
		return;
	}
	std::lock_guard<std::mutex> bufferLock(fScreenWindow->BufferLock());
	read(fScreenWindow->Buffer());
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
