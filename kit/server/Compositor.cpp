// SPDX-License-Identifier: MIT
#include "Compositor.h"

#include <algorithm>
#include <cstring>

#include <AppDefs.h>
#include <Painter.h>
#include <WindowRecord.h>

namespace kit {

Compositor::Compositor(Display& display, std::function<void()> quitWanted)
	: fDisplay(display),
	  fQuitWanted(std::move(quitWanted))
{
	fDisplay.Connect(this);
}

Compositor::~Compositor()
{
	{
		std::lock_guard<std::mutex> lock(fComposeLock);
		GiveBackLocked();
	}
	fDisplay.Connect(nullptr);
}

int32 Compositor::CountWindows() const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	return static_cast<int32>(fWindows.size());
}

void Compositor::AddWindow(WindowRecord* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end())
		return;
	// A modal window stays above the others.
	auto firstModal = std::find_if(fWindows.begin(), fWindows.end(),
		[](WindowRecord* shown) { return shown->IsModal(); });
	fWindows.insert(window->IsModal() ? fWindows.end() : firstModal, window);
	RetitleLocked();
	// A window that will be the screen itself draws its first frame in the display's memory
	// already, where nothing has been shown from it yet: a display shows nothing of that
	// memory until the frame is there. Later, the memory holds what the screen shows, and the
	// window is lent it with its first frame.
	if (fWindows.back() == window && FitsScreenExactly(window, fDisplay.Mode())
		&& (fScreenWindow == window || !fComposedOnce))
		LendLocked(window);
	// Shown now if its first frame is drawn already, else by that frame: never as the black
	// of a buffer not yet painted.
	if (std::find(fFramed.begin(), fFramed.end(), window) == fFramed.end())
		return;
	PresentLocked();
}

void Compositor::RemoveWindow(WindowRecord* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	// Off the screen its pixels are no one's to see: shown again, it draws a whole frame before
	// it is seen. Nothing is copied on the way out, at quit above all.
	if (fLentTo == window) {
		std::lock_guard<std::mutex> bufferLock(window->BufferLock());
		window->Buffer().pixels.Forget();
		fLentTo = nullptr;
	}
	fFramed.erase(std::remove(fFramed.begin(), fFramed.end(), window), fFramed.end());
	auto found = std::find(fWindows.begin(), fWindows.end(), window);
	if (found == fWindows.end())
		return;
	fWindows.erase(found);
	if (fMouseWindow == window)
		fMouseWindow = nullptr;
	RetitleLocked();
	PresentLocked();
}

void Compositor::RaiseWindow(WindowRecord* window)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	auto found = std::find(fWindows.begin(), fWindows.end(), window);
	if (found == fWindows.end() || window->IsModal())
		return;
	fWindows.erase(found);
	auto firstModal = std::find_if(fWindows.begin(), fWindows.end(),
		[](WindowRecord* shown) { return shown->IsModal(); });
	fWindows.insert(firstModal, window);
	RetitleLocked();
}

void Compositor::RetitleLocked()
{
	for (auto window = fWindows.rbegin(); window != fWindows.rend(); ++window) {
		if ((*window)->IsModal())
			continue;
		if ((*window)->Title() != fTitle) {
			fTitle = (*window)->Title();
			fDisplay.TitleChanged(fTitle);
		}
		return;
	}
}

void Compositor::FrameReady(WindowRecord* window, const PixelRect& area)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (std::find(fFramed.begin(), fFramed.end(), window) == fFramed.end())
		fFramed.push_back(window);
	const WindowRecord* shownBefore = fScreenWindow;
	ComposeLocked();
	// A window shown as the screen itself, as it was before: only what it drew again changed.
	if (fScreenWindow == window && shownBefore == window)
		fDisplay.ScreenChangedIn(area);
	else
		fDisplay.ScreenChanged();
}

// Memory is lent only to the window shown as the screen, and taken back under the buffer's lock.
bool Compositor::DrawAhead(WindowRecord* window, const PendingFills& frame, const PixelRect& area)
{
	return window->Buffer().pixels.IsLent() && fDisplay.DrawAhead(frame, area);
}

// The frames at hand are shown at once in the new mode; each window's next follows.
void Compositor::ModeChanged()
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	PresentLocked();
	for (WindowRecord* window : fWindows)
		window->Target().ScreenModeChanged();
}

void Compositor::PresentLocked()
{
	ComposeLocked();
	fDisplay.ScreenChanged();
}

// Windows below one that hides the whole screen cannot be seen, nor can the black beneath them.
void Compositor::ComposeLocked()
{
	const ScreenMode mode = fDisplay.Mode();
	const std::optional<size_t> covering = CoveringWindowLocked(mode);
	fComposedOnce = true;
	fScreenWindow = nullptr;
	fScreenBlank = false;
	if (fWindows.empty()) {
		GiveBackLocked();
		// Nothing on it: black, which needs no screen-sized copy to say so.
		fScreenBlank = true;
		fScreen = Surface{};
		return;
	}
	if (covering && *covering + 1 == fWindows.size() && FitsScreenExactly(fWindows.back(), mode)) {
		fScreenWindow = fWindows.back();
		// The copy is not needed while the window's own buffer is shown.
		fScreen = Surface{};
		LendLocked(fScreenWindow);
		return;
	}
	// The display's memory holds what is composed from here on.
	GiveBackLocked();
	if (fScreen.width != mode.width || fScreen.height != mode.height)
		fScreen.Resize(mode.width, mode.height);
	else if (!covering)
		std::fill(fScreen.pixels.begin(), fScreen.pixels.end(), 0xff000000u);
	for (size_t index = covering.value_or(0); index < fWindows.size(); index++)
		CopyWindowLocked(fWindows[index]);
}

// A window shown as the screen itself draws straight into the display's memory, where the
// display has some to lend: one screen-sized block, and nothing to copy when it is presented.
void Compositor::LendLocked(WindowRecord* window)
{
	if (fLentTo == window)
		return;
	GiveBackLocked();
	Surface& buffer = window->Buffer();
	uint32* memory = fDisplay.LendScreenMemory(buffer.width, buffer.height);
	if (memory == nullptr)
		return;
	std::lock_guard<std::mutex> bufferLock(window->BufferLock());
	buffer.pixels.Borrow(memory);
	fLentTo = window;
}

void Compositor::GiveBackLocked()
{
	if (fLentTo == nullptr)
		return;
	std::lock_guard<std::mutex> bufferLock(fLentTo->BufferLock());
	fLentTo->Buffer().pixels.GiveBack();
	fLentTo = nullptr;
}

void Compositor::ReturnScreenMemory()
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	GiveBackLocked();
}

namespace {

// Where a window's buffer lands on a screen of that size, before clipping to it.
PixelRect PlacedOnScreen(const WindowRecord* window, int32 screenWidth, int32 screenHeight)
{
	const Surface& buffer = window->Buffer();
	const BRect frame = window->Frame();
	int64 originX = 0, originY = 0;
	PixelOf(frame.left, &originX);
	PixelOf(frame.top, &originY);
	const int32 left = int32(std::clamp<int64>(originX, -buffer.width, screenWidth));
	const int32 top = int32(std::clamp<int64>(originY, -buffer.height, screenHeight));
	return PixelRect{left, top, left + buffer.width - 1, top + buffer.height - 1};
}

}  // namespace

void Compositor::CopyWindowLocked(WindowRecord* window)
{
	std::lock_guard<std::mutex> bufferLock(window->BufferLock());
	window->WriteUnwrittenLocked();
	const Surface& buffer = window->Buffer();
	const PixelRect placed = PlacedOnScreen(window, fScreen.width, fScreen.height);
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
std::optional<size_t> Compositor::CoveringWindowLocked(const ScreenMode& mode) const
{
	const PixelRect screen{0, 0, mode.width - 1, mode.height - 1};
	for (size_t index = fWindows.size(); index-- > 0;) {
		if (PlacedOnScreen(fWindows[index], mode.width, mode.height).Contains(screen))
			return index;
	}
	return std::nullopt;
}

bool Compositor::FitsScreenExactly(WindowRecord* window, const ScreenMode& mode) const
{
	const PixelRect placed = PlacedOnScreen(window, mode.width, mode.height);
	return placed == PixelRect{0, 0, mode.width - 1, mode.height - 1};
}

void Compositor::ReadScreen(const ScreenReader& read) const
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (fScreenBlank) {
		read(nullptr);
		return;
	}
	if (fScreenWindow == nullptr) {
		read(&fScreen);
		return;
	}
	std::lock_guard<std::mutex> bufferLock(fScreenWindow->BufferLock());
	fScreenWindow->WriteUnwrittenLocked();
	read(&fScreenWindow->Buffer());
}

WindowRecord* Compositor::WindowForInputLocked(BPoint where) const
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

void Compositor::MouseArrived(uint32 what, BPoint where, int32 buttons, int32 clicks)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	WindowRecord* target;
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
	target->Target().TakeMouse(
		MouseInput{what, where - target->Frame().LeftTop(), where, buttons, clicks});
}

void Compositor::KeyArrived(const char* bytes, int32 modifiers)
{
	std::lock_guard<std::mutex> lock(fComposeLock);
	if (fWindows.empty() || bytes == nullptr)
		return;
	fWindows.back()->Target().TakeKey(KeyInput{bytes, modifiers});
}

void Compositor::QuitWanted()
{
	if (fQuitWanted)
		fQuitWanted();
}

}  // namespace kit
