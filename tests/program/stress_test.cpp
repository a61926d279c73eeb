// SPDX-License-Identifier: MIT
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <Alert.h>
#include <Application.h>

#include "PlavoraTest.h"

namespace {

// Many thousands of messages take a while under the sanitizers; still a bound, never a hang.
constexpr auto kLongIdle = std::chrono::seconds(60);

// Under the sanitizers every pixel costs tens of times more: the loops that draw a frame each
// time run a tenth as often there, which still finds a race or a bad access, and the full
// count runs in the plain build.
#if defined(__has_feature)
#define PLAVORA_HAS_FEATURE(feature) __has_feature(feature)
#else
#define PLAVORA_HAS_FEATURE(feature) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || PLAVORA_HAS_FEATURE(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#if defined(__SANITIZE_THREAD__) || PLAVORA_HAS_FEATURE(thread_sanitizer)
constexpr bool kThreadSanitized = true;
#else
constexpr bool kThreadSanitized = false;
#endif
constexpr int kDrawingLoopDivisor = kAddressSanitized || kThreadSanitized ? 10 : 1;

enum class Screen { Main, Geometry, Color, Moire };

constexpr std::array kTestScreens = {Screen::Geometry, Screen::Color, Screen::Moire};

int32 LastPage(Screen screen)
{
	return screen == Screen::Color ? 5 : 4;
}

int32 IdOf(Screen screen)
{
	switch (screen) {
		case Screen::Geometry: return kGeometryScreenID;
		case Screen::Color: return kColorScreenID;
		case Screen::Moire: return kMoireScreenID;
		default: return 0;
	}
}

Screen ScreenOfId(int32 id)
{
	switch (id) {
		case kGeometryScreenID: return Screen::Geometry;
		case kColorScreenID: return Screen::Color;
		case kMoireScreenID: return Screen::Moire;
		default: return Screen::Main;
	}
}

uint32 EnterCommandOf(Screen screen)
{
	switch (screen) {
		case Screen::Geometry: return kGeometryCommand;
		case Screen::Color: return kColorCommand;
		default: return kMoireCommand;
	}
}

const char* NameOf(Screen screen)
{
	switch (screen) {
		case Screen::Geometry: return "Geometry";
		case Screen::Color: return "Color";
		case Screen::Moire: return "Moire";
		default: return "Main";
	}
}

// What reaches the window's queue: a click (mouse-down and mouse-up) with a set of buttons,
// away from every button of the main screen, or a message posted to the window.
struct Event {
	enum class Kind { Click, Message } kind;
	int32 buttons = 0;
	uint32 what = 0;
	int32 screenID = -1;  // -1: the message has no "screen_id"
};

Event Click(int32 buttons)
{
	return Event{Event::Kind::Click, buttons};
}

Event Message(uint32 what, int32 screenID = -1)
{
	return Event{Event::Kind::Message, 0, what, screenID};
}

// The navigation rules, written from the rules and not from AppWindow: one screen shown, a
// page counter, the last "screen_id"; a test screen turns a click of the primary or the
// secondary button alone into a click message queued behind everything already queued; a
// click message naming a test screen that is not shown is stale and changes nothing, one
// naming none moves only the counter; a
// screen's button message arriving when the main screen is no longer shown changes nothing.
class NavigationModel {
public:
	void Run(const std::vector<Event>& events)
	{
		std::deque<Event> queue(events.begin(), events.end());
		while (!queue.empty()) {
			const Event event = queue.front();
			queue.pop_front();
			if (event.kind == Event::Kind::Click)
				MouseDown(event.buttons, queue);
			else
				Handle(event);
		}
	}

	Screen shown = Screen::Main;
	int32 page = 0;
	int32 screenID = 0;

private:
	void MouseDown(int32 buttons, std::deque<Event>& queue) const
	{
		if (shown == Screen::Main)
			return;
		if (buttons == B_PRIMARY_MOUSE_BUTTON)
			queue.push_back(Message(kNextPageCommand, IdOf(shown)));
		else if (buttons == B_SECONDARY_MOUSE_BUTTON)
			queue.push_back(Message(kPreviousPageCommand, IdOf(shown)));
	}

	void Handle(const Event& message)
	{
		switch (message.what) {
			case kGeometryCommand: Enter(Screen::Geometry); break;
			case kColorCommand: Enter(Screen::Color); break;
			case kMoireCommand: Enter(Screen::Moire); break;
			case kNextPageCommand: Turn(message, +1); break;
			case kPreviousPageCommand: Turn(message, -1); break;
			default: break;
		}
	}

	void Enter(Screen screen)
	{
		if (shown != Screen::Main)
			return;
		shown = screen;
		page = 1;
	}

	void Turn(const Event& message, int32 step)
	{
		const int32 named = message.screenID >= 0 ? message.screenID : screenID;
		const Screen namedScreen = ScreenOfId(named);
		if (namedScreen != Screen::Main && namedScreen != shown)
			return;
		page += step;
		if (message.screenID >= 0)
			screenID = message.screenID;
		if (namedScreen == Screen::Main)
			return;
		// Only the bound in the direction of the step is looked at: a page put out of range by
		// a click without a screen of its own is drawn as it is.
		const bool pastTheEnd = step > 0 ? page > LastPage(namedScreen) : page < 1;
		if (pastTheEnd)
			shown = Screen::Main;
	}
};

// Resident memory and the heap in use, as the process sees them.
struct Memory {
	long residentBytes;
	long heapBytes;
};

Memory MeasureMemory()
{
	long pages = 0, resident = 0;
	if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
		if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		std::fclose(statm);
	}
	const struct mallinfo2 heap = mallinfo2();
	return Memory{resident * sysconf(_SC_PAGESIZE), long(heap.uordblks + heap.hblkhd)};
}

class StressTest : public PlavoraTest {
protected:
	// The smallest usual mode: on smaller screens the panel's rows overlap.
	static constexpr int32 kWidth = 640;
	static constexpr int32 kHeight = 480;
	// The main screen's top-left corner holds no button.
	const BPoint kAwayFromButtons{3, 3};

	void SetUp() override { StartPlavora(kWidth, kHeight); }

	bool WaitLong() { return Display().WaitForIdle(kLongIdle); }

	BView* ViewOf(Screen screen)
	{
		switch (screen) {
			case Screen::Geometry: return fAppWindow->fGeometryView;
			case Screen::Color: return fAppWindow->fColorView;
			case Screen::Moire: return fAppWindow->fMoireView;
			default: return fAppWindow->fMainView;
		}
	}

	// From a test screen straight back to the main screen: to its first page, then one step
	// back; nothing to do when the main screen is shown.
	void LeaveTestScreen(Screen shown)
	{
		if (shown == Screen::Main)
			return;
		ASSERT_TRUE(LockWindow());
		fAppWindow->fPage = 1;
		fAppWindow->Unlock();
		Post(kPreviousPageCommand, IdOf(shown));
		ASSERT_TRUE(WaitLong());
	}

	// Every event is queued before the window handles any of them, as when clicks come in
	// faster than it can keep up.
	void QueueAtOnce(const std::vector<Event>& events)
	{
		ASSERT_TRUE(LockWindow());
		for (const Event& event : events)
			Deliver(event);
		fAppWindow->Unlock();
	}

	void Deliver(const Event& event)
	{
		if (event.kind == Event::Kind::Click) {
			Display().MouseDown(kAwayFromButtons, event.buttons);
			Display().MouseUp(kAwayFromButtons, 0);
		} else {
			Post(event.what, event.screenID);
		}
	}

	BButton* ButtonOf(Screen screen)
	{
		MainView* main = fAppWindow->fMainView;
		switch (screen) {
			case Screen::Geometry: return main->fGeometryButton;
			case Screen::Color: return main->fColorButton;
			default: return main->fMoireButton;
		}
	}

	void ExpectState(const NavigationModel& model)
	{
		EXPECT_EQ(ShownView(), ViewOf(model.shown))
			<< "expected " << NameOf(model.shown) << " alone to be shown";
		EXPECT_EQ(Page(), model.page);
	}

	// What is on screen is what the shown view draws now: no update was lost.
	void ExpectScreenIsCurrent()
	{
		const kit::Surface before = Display().Screenshot();
		ASSERT_TRUE(LockWindow());
		fAppWindow->ChildAt(0)->Invalidate();
		fAppWindow->Unlock();
		ASSERT_TRUE(WaitLong());
		EXPECT_TRUE(Display().Screenshot().pixels == before.pixels)
			<< "the screen shows a stale frame";
	}

	// From the main screen onto page 1 of a test screen, through its button.
	void EnterFromMain(Screen screen, NavigationModel& model)
	{
		Press(ButtonOf(screen));
		ASSERT_TRUE(WaitLong());
		model.Run({Message(EnterCommandOf(screen))});
	}
};

constexpr int kClicks = 10000;

// Clicks of every kind: primary and secondary alone, both together, the tertiary button.
std::vector<Event> MixedClicks(unsigned seed)
{
	constexpr std::array<int32, 4> kButtons = {B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON,
		B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, B_TERTIARY_MOUSE_BUTTON};
	std::mt19937 random(seed);
	std::vector<Event> events;
	for (int i = 0; i < kClicks; i++)
		events.push_back(Click(kButtons[random() % kButtons.size()]));
	return events;
}

// Forward and back without ever leaving, with clicks that turn nothing mixed in.
std::vector<Event> ClicksWithinThePages(Screen screen, unsigned seed)
{
	constexpr std::array<int32, 4> kIgnored = {0, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON,
		B_TERTIARY_MOUSE_BUTTON, B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON};
	std::mt19937 random(seed);
	std::vector<Event> events;
	int32 page = 1;
	while (int(events.size()) < kClicks) {
		if (random() % 3 == 0) {
			events.push_back(Click(kIgnored[random() % kIgnored.size()]));
			continue;
		}
		const bool forward = page == 1 || (page < LastPage(screen) && random() % 2 == 0);
		page += forward ? 1 : -1;
		events.push_back(Click(forward ? B_PRIMARY_MOUSE_BUTTON : B_SECONDARY_MOUSE_BUTTON));
	}
	return events;
}

std::vector<Event> Repeated(Event event, int count)
{
	return std::vector<Event>(size_t(count), event);
}

struct ClickStorm {
	const char* name;
	std::vector<Event> (*make)(Screen screen);
};

const std::array kStorms = {
	ClickStorm{"Mixed", [](Screen screen) { return MixedClicks(unsigned(IdOf(screen))); }},
	ClickStorm{"WithinThePages", [](Screen screen) {
		return ClicksWithinThePages(screen, 100 + unsigned(IdOf(screen)));
	}},
	ClickStorm{"ForwardOnly", [](Screen) {
		return Repeated(Click(B_PRIMARY_MOUSE_BUTTON), kClicks);
	}},
	ClickStorm{"BackOnly", [](Screen) {
		return Repeated(Click(B_SECONDARY_MOUSE_BUTTON), kClicks);
	}},
};

TEST_F(StressTest, TenThousandClicksQueuedAtOnceEndWhereTheRulesSay)
{
	for (const ClickStorm& storm : kStorms) {
		for (Screen screen : kTestScreens) {
			SCOPED_TRACE(std::string(storm.name) + " on " + NameOf(screen));
			NavigationModel model;
			EnterFromMain(screen, model);
			ASSERT_EQ(ShownView(), ViewOf(screen));
			// Start from the second page, so that going back does not leave at once.
			QueueAtOnce({Click(B_PRIMARY_MOUSE_BUTTON)});
			model.Run({Click(B_PRIMARY_MOUSE_BUTTON)});
			ASSERT_TRUE(WaitLong());

			const std::vector<Event> storm_events = storm.make(screen);
			QueueAtOnce(storm_events);
			model.Run(storm_events);
			ASSERT_TRUE(WaitLong()) << "the program did not become idle";
			ExpectState(model);
			ExpectScreenIsCurrent();

			// Back to the main screen for the next storm.
			ASSERT_NO_FATAL_FAILURE(LeaveTestScreen(model.shown));
			ASSERT_EQ(ShownView(), fAppWindow->fMainView);
		}
	}
}

// Click messages still queued when their screen is left, and a screen entered behind them:
// the stale ones must turn no page of the new screen and must not leave it.
TEST_F(StressTest, ClicksQueuedAcrossAScreenChangeAreDropped)
{
	NavigationModel model;
	EnterFromMain(Screen::Geometry, model);
	QueueAtOnce(Repeated(Click(B_PRIMARY_MOUSE_BUTTON), 3));
	model.Run(Repeated(Click(B_PRIMARY_MOUSE_BUTTON), 3));
	ASSERT_TRUE(WaitLong());
	ASSERT_EQ(Page(), 4);

	std::vector<Event> events = {Message(kNextPageCommand, kGeometryScreenID),
		Message(kColorCommand)};
	for (int i = 0; i < 500; i++) {
		events.push_back(Message(kNextPageCommand, kGeometryScreenID));
		events.push_back(Message(kPreviousPageCommand, kGeometryScreenID));
		events.push_back(Message(kPreviousPageCommand, kMoireScreenID));
	}
	events.push_back(Click(B_PRIMARY_MOUSE_BUTTON));
	events.push_back(Click(B_PRIMARY_MOUSE_BUTTON));
	QueueAtOnce(events);
	model.Run(events);
	ASSERT_TRUE(WaitLong());
	ASSERT_EQ(model.shown, Screen::Color);
	ASSERT_EQ(model.page, 3);
	ExpectState(model);
	ExpectScreenIsCurrent();
}

// Everything the window can be sent, shuffled: clicks of every kind, the screens' buttons,
// click messages for every screen and for none, the buttons that do nothing.
std::vector<Event> RandomScript(unsigned seed)
{
	constexpr std::array<uint32, 4> kCommands = {kGeometryCommand, kColorCommand, kMoireCommand,
		kFocusCommand};
	constexpr std::array<int32, 4> kIds = {kGeometryScreenID, kColorScreenID, kMoireScreenID, 4};
	constexpr std::array<int32, 5> kButtons = {B_PRIMARY_MOUSE_BUTTON, B_PRIMARY_MOUSE_BUTTON,
		B_SECONDARY_MOUSE_BUTTON, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON,
		B_TERTIARY_MOUSE_BUTTON};
	std::mt19937 random(seed);
	std::vector<Event> events;
	for (int i = 0; i < kClicks; i++) {
		const unsigned kind = random() % 10;
		if (kind < 6)
			events.push_back(Click(kButtons[random() % kButtons.size()]));
		else if (kind < 8)
			events.push_back(Message(kCommands[random() % kCommands.size()]));
		else
			events.push_back(Message(random() % 2 ? kNextPageCommand : kPreviousPageCommand,
				kIds[random() % kIds.size()]));
	}
	return events;
}

TEST_F(StressTest, ShuffledClicksAndScreenChangesEndWhereTheRulesSay)
{
	for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
		SCOPED_TRACE("seed " + std::to_string(seed));
		NavigationModel model;
		ASSERT_TRUE(LockWindow());
		model.page = fAppWindow->fPage;
		model.screenID = fAppWindow->fScreenID;
		fAppWindow->Unlock();
		ASSERT_EQ(ShownView(), fAppWindow->fMainView);
		const std::vector<Event> events = RandomScript(seed);
		QueueAtOnce(events);
		model.Run(events);
		ASSERT_TRUE(WaitLong());
		ExpectState(model);
		ExpectScreenIsCurrent();
		ASSERT_NO_FATAL_FAILURE(LeaveTestScreen(model.shown));
	}
}

// The mode changes under the program between every two clicks, while it handles the click
// and draws: the screen always has the new mode's size, and the navigation does not notice.
// (A mode change alone redraws nothing, so what is shown may have been drawn at the previous
// mode.)
TEST_F(StressTest, AModeChangeBetweenEveryClick)
{
	struct Mode {
		int32 width, height;
		color_space space;
	};
	constexpr std::array<Mode, 7> kModes = {{
		{kWidth, kHeight, B_RGB32}, {800, 600, B_RGB16}, {320, 200, B_CMAP8},
		{1, 1, B_RGB15}, {kWidth, kHeight, B_CMAP8}, {1024, 768, B_RGB32}, {17, 480, B_RGB24},
	}};
	constexpr std::array<int32, 4> kButtons = {B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON,
		B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, B_TERTIARY_MOUSE_BUTTON};
	constexpr int kModeClicks = 2000 / kDrawingLoopDivisor;
	std::mt19937 random(7);
	NavigationModel model;
	int entered = 0;
	for (int i = 0; i < kModeClicks; i++) {
		if (model.shown == Screen::Main) {
			EnterFromMain(kTestScreens[entered++ % kTestScreens.size()], model);
			ASSERT_EQ(ShownView(), ViewOf(model.shown)) << "click " << i;
		}
		const Event click = Click(kButtons[random() % kButtons.size()]);
		Deliver(click);
		const Mode& mode = kModes[size_t(i) % kModes.size()];
		Display().SetMode(mode.width, mode.height, mode.space);
		ASSERT_TRUE(WaitLong()) << "click " << i;
		model.Run({click});
		ASSERT_EQ(Page(), model.page) << "click " << i;
		ASSERT_EQ(ShownView(), ViewOf(model.shown)) << "click " << i;
		const kit::Surface screen = Display().Screenshot();
		ASSERT_EQ(screen.width, mode.width);
		ASSERT_EQ(screen.height, mode.height);
	}
	EXPECT_GT(entered, 30 / kDrawingLoopDivisor) << "the clicks should go through every screen";
}

// Entering and leaving each screen through its button and a click, over and over: the process
// does not grow. Bounds, between the end of the warm-up (a tenth of the cycles) and the end:
// resident memory within 4 MB, the heap in use within 256 KB. AddressSanitizer keeps freed
// memory in quarantine and has its own heap, so there only LeakSanitizer judges.
TEST_F(StressTest, EnteringAndLeavingEveryScreenAThousandTimesDoesNotGrow)
{
	constexpr int kCycles = 1000 / kDrawingLoopDivisor;
	constexpr int kWarmUp = kCycles / 10;
	constexpr long kResidentBound = 4l << 20;
	constexpr long kHeapBound = 256l << 10;
	Memory warm{};
	for (int cycle = 0; cycle < kCycles; cycle++) {
		if (cycle == kWarmUp)
			warm = MeasureMemory();
		for (Screen screen : kTestScreens) {
			Press(ButtonOf(screen));
			ASSERT_TRUE(WaitLong());
			ASSERT_EQ(ShownView(), ViewOf(screen)) << "cycle " << cycle;
			ASSERT_EQ(Page(), 1);
			Display().Click(kAwayFromButtons, B_SECONDARY_MOUSE_BUTTON);
			ASSERT_TRUE(WaitLong());
			ASSERT_EQ(ShownView(), fAppWindow->fMainView) << "cycle " << cycle;
			ASSERT_EQ(Page(), 0);
		}
	}
	const Memory end = MeasureMemory();
	std::printf("cycle %d to %d: resident %ld KB to %ld KB, heap in use %ld KB to %ld KB\n",
		kWarmUp, kCycles, warm.residentBytes / 1024, end.residentBytes / 1024,
		warm.heapBytes / 1024, end.heapBytes / 1024);
	if (kAddressSanitized)
		return;
	EXPECT_LE(end.residentBytes - warm.residentBytes, kResidentBound);
	EXPECT_LE(end.heapBytes - warm.heapBytes, kHeapBound);
}

// The alert shown by the About button, or null.
BAlert* ShownAlert()
{
	for (int32 index = 0; BWindow* window = be_app->WindowAt(index); index++) {
		if (auto* alert = dynamic_cast<BAlert*>(window))
			return alert;
	}
	return nullptr;
}

// About, then "Cool", a hundred times: each alert comes, goes and takes itself away (gone from
// the application's windows once everything is idle), the card comes back as it was after the
// first time, and nothing piles up (bounds as above, from the tenth cycle on).
TEST_F(StressTest, AboutAndCoolAHundredTimes)
{
	constexpr int kCycles = 100;
	constexpr int kWarmUp = 10;
	constexpr long kResidentBound = 4l << 20;
	constexpr long kHeapBound = 256l << 10;
	Memory warm{};
	kit::Surface afterFirst;
	for (int cycle = 0; cycle < kCycles; cycle++) {
		if (cycle == kWarmUp)
			warm = MeasureMemory();
		Press(fAppWindow->fMainView->fAboutButton);
		ASSERT_TRUE(WaitLong());
		BAlert* alert = ShownAlert();
		ASSERT_NE(alert, nullptr) << "cycle " << cycle;
		ASSERT_EQ(Display().CountWindows(), 2);
		ASSERT_TRUE(alert->LockWithTimeout(10'000'000));
		ASSERT_EQ(alert->CountButtons(), 1);
		BButton* cool = alert->ButtonAt(0);
		EXPECT_STREQ(cool->Label(), "Cool");
		const BRect bounds = cool->Bounds();
		const BPoint centre = cool->ConvertToWindow(BPoint(bounds.Width() / 2, bounds.Height() / 2))
			+ alert->Frame().LeftTop();
		alert->Unlock();
		Display().Click(centre, B_PRIMARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitLong());
		ASSERT_EQ(ShownAlert(), nullptr) << "cycle " << cycle;
		ASSERT_EQ(Display().CountWindows(), 1);
		ASSERT_EQ(ShownView(), fAppWindow->fMainView);
		if (cycle == 0)
			afterFirst = Display().Screenshot();
		else
			ASSERT_TRUE(Display().Screenshot().pixels == afterFirst.pixels) << "cycle " << cycle;
	}
	const Memory end = MeasureMemory();
	std::printf("About cycle %d to %d: resident %ld KB to %ld KB, heap in use %ld KB to %ld KB\n",
		kWarmUp, kCycles, warm.residentBytes / 1024, end.residentBytes / 1024,
		warm.heapBytes / 1024, end.heapBytes / 1024);
	// Each alert has a thread of its own, and ThreadSanitizer keeps what it learnt of each.
	if (kAddressSanitized || kThreadSanitized)
		return;
	EXPECT_LE(end.residentBytes - warm.residentBytes, kResidentBound);
	EXPECT_LE(end.heapBytes - warm.heapBytes, kHeapBound);
}

}  // namespace
