// SPDX-License-Identifier: MIT
#include "SdlDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include <AppDefs.h>
#include <DriverTable.h>
#include <SDL.h>
#include <SdlDisplayLoss.h>
#include <SdlDisplayMode.h>
#include <SdlDisplayVideo.h>
#include <SdlMonitors.h>
#include <StartUpDeadline.h>

namespace kit {

namespace {

// Signals are noted, not woken on, so the pump looks for them at least this often.
constexpr int32 kLongestWaitMs = 100;

const char* WindowTitle()
{
	return program_invocation_short_name;
}

// Runs work on a thread of its own for as long as it lives, and waits for it when it goes.
class WorkMeanwhile {
public:
	explicit WorkMeanwhile(const std::function<void()>& work)
	{
		if (!work)
			return;
		try {
			fThread = std::thread(work);
		} catch (const std::system_error&) {
			work();
		}
	}
	~WorkMeanwhile()
	{
		if (fThread.joinable())
			fThread.join();
	}
	WorkMeanwhile(const WorkMeanwhile&) = delete;
	WorkMeanwhile& operator=(const WorkMeanwhile&) = delete;

private:
	std::thread fThread;
};

std::unique_ptr<Display> OpenOnMonitor(int32 monitor, std::string* failure,
	const std::function<void()>& meanwhile)
{
	return SdlDisplay::Open(failure, meanwhile, monitor);
}

// The real screen is the driver every program that links this one tries.
[[maybe_unused]] const bool sAdded
	= DriverTable::Add(DisplayDriver{"sdl", OpenOnMonitor, SdlDisplay::ListMonitors});

}  // namespace

std::unique_ptr<Display> SdlDisplay::Open(std::string* failure,
	const std::function<void()>& meanwhile, int32 monitor)
{
	// From the first step on: connecting to a display, loading the fonts, opening the window
	// may each wait on something that never answers, and the user must still get out.
	auto signals = std::make_unique<QuitSignals>();
	if (!StartSdlVideo(failure))
		return nullptr;
	// Before meanwhile starts: the placement may start SDL's video again.
	SdlPlacement placement;
	if (!PlaceOnMonitor(monitor, &placement, failure)) {
		StopSdlVideo();
		return nullptr;
	}
	WorkMeanwhile work(meanwhile);
	EndTheProcessWhenTheDisplayIsLost();
	SDL_Window* window = OpenFullScreenWindow(WindowTitle(), placement.display, failure);
	if (window == nullptr) {
		StopSdlVideo();
		return nullptr;
	}
	std::unique_ptr<SdlPresenter> presenter = SdlPresenter::Open(window, failure);
	if (presenter == nullptr) {
		SDL_DestroyWindow(window);
		StopSdlVideo();
		return nullptr;
	}
	return std::unique_ptr<Display>(
		new SdlDisplay(window, placement.x11Output, std::move(presenter), std::move(signals)));
}

bool SdlDisplay::ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure)
{
	if (!StartSdlVideo(failure))
		return false;
	monitors->clear();
	for (const SdlMonitor& monitor : ReadSdlMonitors())
		monitors->push_back(monitor.info);
	StopSdlVideo();
	if (monitors->empty())
		*failure = "SDL sees no display";
	return !monitors->empty();
}

// The presenter of a display left to the window system, held where a leak checker looks for
// what is still in use.
SdlPresenter* gLeftPresenter = nullptr;

SdlDisplay::SdlDisplay(SDL_Window* window, unsigned long x11Output,
	std::unique_ptr<SdlPresenter> presenter, std::unique_ptr<QuitSignals> signals)
	: fWindow(window),
	  fX11Output(x11Output),
	  fPresenter(std::move(presenter)),
	  fSignals(std::move(signals)),
	  fEvents(window)
{
	SDL_StartTextInput();
	// X11 throws away what is drawn into a window before its first expose; SDL's other drivers
	// send no expose to wait for.
	const char* driver = SDL_GetCurrentVideoDriver();
	fExposed = driver == nullptr || std::strcmp(driver, "x11") != 0;
	ReadMode();
	OfferScreenMemory();
	fAhead = fPresenter->FrameAhead();
}

SdlDisplay::~SdlDisplay()
{
	WithdrawScreenMemory();
	if (DisplaysLeftToTheSystem()) {
		// Each of SDL's steps down waits for the window system, which does them all itself
		// when the connection closes.
		gLeftPresenter = fPresenter.release();
		StopWatchingTheDisplay();
		return;
	}
	fPresenter.reset();
	SDL_DestroyWindow(fWindow);
	StopSdlVideo();
}

void SdlDisplay::WaitForEvents(int32 timeoutMs)
{
	fEvents.Wait(WaitTime(timeoutMs));
	// Before the input that came meanwhile: the frame is what the user waits for.
	SendPlan();
	SDL_Event event;
	while (SDL_PollEvent(&event) == 1)
		HandleEvent(event);
	if (fSignals->Take())
		RequestQuit();
	fPointer.Tick(SdlPointerHider::Clock::now());
	ApplyTitle();
	ApplyIcon();
	ShowScreen();
}

int32 SdlDisplay::WaitTime(int32 timeoutMs) const
{
	if (fNeedsShow || fScreenChanged.load())
		return 0;
	int32 wait = std::clamp(timeoutMs, 0, kLongestWaitMs);
	const int32 untilHidden = fPointer.MillisecondsUntilHidden(SdlPointerHider::Clock::now());
	if (untilHidden >= 0)
		wait = std::min(wait, untilHidden);
	return wait;
}

void SdlDisplay::Wake()
{
	fEvents.Wake();
}

bool SdlDisplay::HasPendingWorkLocked() const
{
	return fScreenChanged.load() || SDL_HasEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL) == SDL_TRUE;
}

void SdlDisplay::ScreenChanged()
{
	// On a window's thread, with the screen locked; SDL may draw only on the main thread.
	{
		std::lock_guard<std::mutex> lock(fChangeLock);
		fChangedWhole = true;
		fAheadArea = PixelRect{};
	}
	fScreenChanged = true;
	Wake();
}

// A frame drawn ahead is handed in next, by the same window, in the same area; any other frame's
// pixels are for the display to put, even where one drawn ahead before it lies. A frame drawn
// ahead over all that waits to be put leaves nothing to put: it is sent first, and covers it.
void SdlDisplay::ScreenChangedIn(const PixelRect& area)
{
	{
		std::lock_guard<std::mutex> lock(fChangeLock);
		fChangedArea = fChangedArea.Union(area);
		const bool drawnAhead = !fAheadArea.IsEmpty() && fAheadArea == area;
		if (!drawnAhead)
			fToPut = fToPut.Union(area);
		else if (area.Contains(fToPut))
			fToPut = PixelRect{};
		fAheadArea = PixelRect{};
	}
	fScreenChanged = true;
	Wake();
}

void SdlDisplay::TitleChanged(const std::string& title)
{
	{
		std::lock_guard<std::mutex> lock(fTitleLock);
		fTitle = title;
	}
	// SDL may touch the window only on the main thread.
	fTitleChanged = true;
	Wake();
}

void SdlDisplay::ApplyTitle()
{
	if (!fTitleChanged.exchange(false))
		return;
	std::lock_guard<std::mutex> lock(fTitleLock);
	SDL_SetWindowTitle(fWindow, fTitle.c_str());
}

void SdlDisplay::SetIcon(const Surface& icon)
{
	{
		std::lock_guard<std::mutex> lock(fTitleLock);
		fIcon = icon;
	}
	fIconChanged = true;
	Wake();
}

void SdlDisplay::ApplyIcon()
{
	if (!fIconChanged.exchange(false))
		return;
	std::lock_guard<std::mutex> lock(fTitleLock);
	SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(fIcon.pixels.data(), fIcon.width,
		fIcon.height, 32, fIcon.width * 4, SDL_PIXELFORMAT_ARGB8888);
	if (icon == nullptr)
		return;
	SDL_SetWindowIcon(fWindow, icon);
	SDL_FreeSurface(icon);
}

uint32* SdlDisplay::LendScreenMemory(int32 width, int32 height)
{
	std::lock_guard<std::mutex> lock(fLendLock);
	if (width != fLendableWidth || height != fLendableHeight)
		return nullptr;
	return fLendable;
}

// Laid out here, on the window's thread, as the frame's pixels are written only after this.
bool SdlDisplay::DrawAhead(const PendingFills& frame, const PixelRect& area)
{
	if (fAhead == nullptr)
		return false;
	{
		std::lock_guard<std::mutex> lock(fPlanLock);
		if (fPlanWaiting || !fPlan.LayOut(frame) || !SdlX11FrameAhead::Reaches(fPlan))
			return false;
		fPlanWaiting = true;
	}
	{
		std::lock_guard<std::mutex> lock(fChangeLock);
		fAheadArea = area;
	}
	Wake();
	return true;
}

void SdlDisplay::SendPlan()
{
	if (!fAhead)
		return;
	std::lock_guard<std::mutex> lock(fPlanLock);
	if (!fPlanWaiting)
		return;
	fAhead->Send(fPlan);
	fPlanWaiting = false;
}

void SdlDisplay::OfferScreenMemory()
{
	int32 width = 0, height = 0;
	uint32* memory = fPresenter->LendableMemory(&width, &height);
	fOffered = memory != nullptr;
	std::lock_guard<std::mutex> lock(fLendLock);
	fLendable = memory;
	fLendableWidth = width;
	fLendableHeight = height;
}

// Before anything may make SDL replace the window's surface, which frees its memory.
void SdlDisplay::WithdrawScreenMemory()
{
	fOffered = false;
	{
		std::lock_guard<std::mutex> lock(fLendLock);
		fLendable = nullptr;
	}
	ReclaimScreenMemory();
}

void SdlDisplay::HandleEvent(const SDL_Event& event)
{
	if (fEvents.TakeWakeEvent(event))
		return;
	switch (event.type) {
		case SDL_QUIT:
			RequestQuit();
			break;
		case SDL_WINDOWEVENT:
			HandleWindowEvent(event.window);
			break;
		case SDL_DISPLAYEVENT:
		case SDL_RENDER_TARGETS_RESET:
		case SDL_RENDER_DEVICE_RESET:
			ReadMode();
			fNeedsShow = true;
			break;
		case SDL_MOUSEMOTION:
			fPointer.Moved(SdlPointerHider::Clock::now());
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			HandleMouseButton(event);
			break;
		case SDL_KEYDOWN:
		case SDL_TEXTINPUT:
			HandleKey(event);
			break;
		default:
			break;
	}
}

void SdlDisplay::HandleWindowEvent(const SDL_WindowEvent& event)
{
	switch (event.event) {
		case SDL_WINDOWEVENT_CLOSE:
			RequestQuit();
			break;
		case SDL_WINDOWEVENT_EXPOSED:
			fExposed = true;
			fNeedsShow = true;
			// What SDL tells of a change of mode that RandR made without a window manager.
			ReadMode();
			break;
		case SDL_WINDOWEVENT_SIZE_CHANGED:
		case SDL_WINDOWEVENT_RESIZED:
			// SDL makes the window a new surface at its new size, and frees the old one.
			WithdrawScreenMemory();
			ReadMode();
			fNeedsShow = true;
			break;
		case SDL_WINDOWEVENT_DISPLAY_CHANGED:
		case SDL_WINDOWEVENT_SHOWN:
		case SDL_WINDOWEVENT_RESTORED:
			ReadMode();
			fNeedsShow = true;
			break;
		case SDL_WINDOWEVENT_FOCUS_GAINED:
		case SDL_WINDOWEVENT_ENTER:
			fInput.ResetButtons(SDL_GetMouseState(nullptr, nullptr));
			break;
		default:
			break;
	}
}

void SdlDisplay::HandleMouseButton(const SDL_Event& event)
{
	SdlMouseInput input;
	if (!fInput.TranslateMouse(event, &input))
		return;
	if (input.what == B_MOUSE_DOWN)
		fTrace.MouseDownTaken();
	DeliverMouse(input.what, input.where, input.buttons, input.clicks);
}

void SdlDisplay::HandleKey(const SDL_Event& event)
{
	for (const SdlKeyInput& key : fInput.TranslateKey(event))
		DeliverKey(key.bytes.c_str(), key.modifiers);
}

void SdlDisplay::ReadMode()
{
	const ScreenMode mode =
		ReadScreenMode(fWindow, fPresenter->Renderer(), fPresenter->ColorSpace(), fX11Output);
	int32 pointsWide = 0, pointsHigh = 0;
	SDL_GetWindowSize(fWindow, &pointsWide, &pointsHigh);
	if (pointsWide > 0 && pointsHigh > 0)
		fInput.SetPixelsPerPoint(float(mode.width) / pointsWide, float(mode.height) / pointsHigh);
	const ScreenMode current = Mode();
	if (mode.width != current.width || mode.height != current.height || mode.space != current.space)
		SetMode(mode);
}

void SdlDisplay::ShowScreen()
{
	const bool changed = fScreenChanged.exchange(false);
	if (!changed && !fNeedsShow)
		return;
	bool whole = fNeedsShow;
	PixelRect area;
	PixelRect toPut;
	{
		std::lock_guard<std::mutex> lock(fChangeLock);
		whole = whole || fChangedWhole;
		area = fChangedArea;
		toPut = fToPut;
		fChangedWhole = false;
		fChangedArea = PixelRect{};
		fToPut = PixelRect{};
	}
	// Every frame drawn ahead in what changed is sent by now, before anything is put over it.
	SendPlan();
	const bool shownAlready = !whole && fShownAFrame && !area.IsEmpty() && toPut.IsEmpty();
	// On the screen once traced as shown, as a frame put is; none of its pixels are read, so the
	// window need not write them until they are.
	bool blank = false;
	if (shownAlready)
		fAhead->Finish();
	else
		blank = PutScreen(whole || !fShownAFrame, area);
	fNeedsShow = false;
	if (blank && !fShownAFrame)
		return;
	fShownAFrame = fShownAFrame || !blank;
	if (!fOffered)
		OfferScreenMemory();
	// A frame is traced once it can be seen, so that whoever waits for one finds it there.
	if (!fExposed) {
		fFrameUnseen = fFrameUnseen || changed;
		return;
	}
	if (changed || fFrameUnseen)
		fTrace.FramePresented();
	StartUpIsOver();
	fFrameUnseen = false;
}

// Uploaded again on an expose or resize as well: a window's surface does not outlive a resize.
// Shown under the screen's lock: a window may be drawing in the very memory the window system
// reads. True where the screen is blank.
bool SdlDisplay::PutScreen(bool all, const PixelRect& area)
{
	bool blank = false;
	bool sentACopy = false;
	ReadScreen([&](const Surface* screen) {
		blank = screen == nullptr;
		if (blank && !fShownAFrame)
			return;
		// A small area goes as a copy: the window may draw its next frame while the window
		// system puts this one.
		if (!blank && !all && (sentACopy = fPresenter->ShowCopy(*screen, area)))
			return;
		if (blank)
			fPresenter->UploadBlack();
		else if (all)
			fPresenter->Upload(*screen);
		else
			fPresenter->Upload(*screen, area);
		if (all)
			fPresenter->Show();
		else
			fPresenter->Show(area);
	});
	if (sentACopy)
		fPresenter->FinishShowing();
	return blank;
}

}  // namespace kit
