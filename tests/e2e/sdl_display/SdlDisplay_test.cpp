// SPDX-License-Identifier: MIT
// The SDL display in process, under SDL's dummy driver: a screen that draws nowhere, which the
// display takes because the environment names it.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <SDL.h>
#include <Screen.h>
#include <SdlDisplay.h>
#include <View.h>
#include <Window.h>

namespace {

using namespace std::chrono_literals;

// Runs the SDL display in process, on its own or beneath a whole BApplication, and feeds it
// through SDL's event queue. The fixture sets the driver and a trace file before anything opens;
// the frames counted in that file tell when the application is on screen. In RunApplication the
// main thread runs the application, a second thread plays the user and a third limits the time,
// while Clicks carries what the view saw back to the test under its lock.
struct Clicks {
	std::mutex lock;
	int32 count = 0;
	int32 buttons = -1;
	BPoint where;
};

class ClickView : public BView {
public:
	ClickView(BRect frame, Clicks* clicks)
		: BView(frame, "clicks", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		  fClicks(clicks)
	{
	}

	void MouseDown(BPoint where) override
	{
		std::lock_guard<std::mutex> lock(fClicks->lock);
		fClicks->count++;
		Window()->CurrentMessage()->FindInt32("buttons", &fClicks->buttons);
		fClicks->where = where;
	}

private:
	// Not owned; the Clicks must outlive the application's run.
	Clicks* fClicks;
};

// Polls every 2 ms and returns false once the timeout has passed. The condition is tested before
// the clock, so it runs at least once. It runs on the caller's thread, so state shared with other
// threads needs a lock or an atomic inside it.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!condition()) {
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		std::this_thread::sleep_for(2ms);
	}
	return true;
}

// SDL_PushEvent copies the event into the queue and may be called from another thread, so a local
// event will do and the driving thread can use this.
void PushMouseButton(uint32 type, uint8 button, int32 x, int32 y)
{
	SDL_Event event = {};
	event.type = type;
	event.button.button = button;
	event.button.x = x;
	event.button.y = y;
	event.button.clicks = 1;
	SDL_PushEvent(&event);
}

class SdlDisplayTest : public testing::Test {
protected:
	void SetUp() override
	{
		// The process id keeps test processes running side by side out of each other's trace.
		fTracePath = testing::TempDir() + "sdl_display_frames_" + std::to_string(getpid()) + ".txt";
		// Frames left in an old trace would make RunApplication start driving before the new
		// window is shown.
		std::remove(fTracePath.c_str());
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		setenv("PLAVORA_FRAME_TRACE", fTracePath.c_str(), 1);
	}

	void TearDown() override
	{
		unsetenv("PLAVORA_FRAME_TRACE");
		std::remove(fTracePath.c_str());
	}

	int32 FramesPresented() const
	{
		std::ifstream trace(fTracePath);
		std::string kind, time;
		int32 frames = 0;
		// The trace is read as pairs of words, a kind and a time, and only the kind "frame" is
		// counted. The file is opened anew on each call, so later frames are seen; a file that
		// does not exist yet gives 0.
		while (trace >> kind >> time)
			frames += kind == "frame";
		return frames;
	}

	// Runs an application with one full-screen ClickView on this (the main) thread while
	// drive runs on another; drive gets the display once the first frame is presented. Should
	// the run not end within the deadline, it is ended for the test.
	void RunApplication(Clicks* clicks, const std::function<void()>& drive)
	{
		status_t status = B_ERROR;
		BApplication application("application/x-vnd.Plavora-SdlDisplayTest", &status);
		ASSERT_EQ(status, B_OK);
		const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
		ASSERT_TRUE(screen.IsValid());
		BWindow* window = new BWindow(screen, "test",
			B_BORDERED_WINDOW, 0);
		window->AddChild(new ClickView(window->Bounds(), clicks));
		window->Show();
		std::atomic<bool> ended{false};
		std::thread driver([&] {
			if (WaitFor([&] { return FramesPresented() > 0; }))
				drive();
			else
				ADD_FAILURE() << "no frame was presented";
		});
		// Works in two stages: after 20 s the test is failed and the application asked to quit;
		// after 10 s more the process is aborted, because a Run() that never returns would block
		// the main thread for good.
		std::thread watchdog([&] {
			if (WaitFor([&] { return ended.load(); }, 20s))
				return;
			ADD_FAILURE() << "the run did not end; asking the application to quit";
			application.PostMessage(B_QUIT_REQUESTED);
			if (!WaitFor([&] { return ended.load(); }, 10s))
				std::abort();
		});
		application.Run();
		// Must come before the joins, or the watchdog would sit out its 20 s and fail a good run.
		// Both threads use this function's locals by reference, so both are joined before it
		// returns.
		ended = true;
		driver.join();
		watchdog.join();
	}

	std::string fTracePath;
};

TEST_F(SdlDisplayTest, TakesTheDriverTheUserNamesAndReportsItsMode)
{
	std::string failure;
	std::unique_ptr<kit::Display> display(kit::SdlDisplay::Open(&failure));
	ASSERT_NE(display, nullptr) << failure;
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
	const kit::ScreenMode mode = display->Mode();
	EXPECT_EQ(mode.width, desktop.w);
	EXPECT_EQ(mode.height, desktop.h);
	EXPECT_EQ(mode.space, B_RGB32);
}

TEST_F(SdlDisplayTest, InputNotYetPumpedIsPendingWork)
{
	std::string failure;
	std::unique_ptr<kit::Display> display(kit::SdlDisplay::Open(&failure));
	ASSERT_NE(display, nullptr) << failure;
	// Takes in whatever start-up has queued, so that the pending work seen below comes from the
	// pushed click.
	display->WaitForEvents(0);
	EXPECT_FALSE(display->HasPendingWorkLocked());
	PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
	EXPECT_TRUE(display->HasPendingWorkLocked());
	display->WaitForEvents(0);
	EXPECT_FALSE(display->HasPendingWorkLocked());
}

TEST_F(SdlDisplayTest, DeliversAClickToTheViewUnderItAndQuitsOnSdlQuit)
{
	Clicks clicks;
	RunApplication(&clicks, [&] {
		PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
		PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40);
		// The quit is held back until the view has the click; pushed at once, it could end the
		// application first.
		EXPECT_TRUE(WaitFor([&] {
			std::lock_guard<std::mutex> lock(clicks.lock);
			return clicks.count > 0;
		}));
		SDL_Event quit = {};
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
	});
	// A press and its release make one MouseDown. The view fills a window that fills the screen,
	// so the point pushed to SDL is expected unchanged in view coordinates.
	EXPECT_EQ(clicks.count, 1);
	EXPECT_EQ(clicks.buttons, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(clicks.where, BPoint(30, 40));
	EXPECT_GE(FramesPresented(), 1);
}

class SdlDisplaySignalTest : public SdlDisplayTest, public testing::WithParamInterface<int> {};

TEST_P(SdlDisplaySignalTest, ASignalEndsTheRunThroughTheQuitRequest)
{
	Clicks clicks;
	// The signal is raised once a frame is up, when the display's handler must already be in
	// place: the default action would kill the test process. A handler that did not lead to a quit
	// would be caught by the watchdog.
	RunApplication(&clicks, [] { std::raise(GetParam()); });
	// The display is gone with the application; the signal's old meaning is back.
	struct sigaction current = {};
	// A null new action changes nothing and only reads the current one.
	sigaction(GetParam(), nullptr, &current);
	EXPECT_EQ(current.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, SdlDisplaySignalTest, testing::Values(SIGINT, SIGTERM),
	[](const testing::TestParamInfo<int>& info) {
		return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
	});

}  // namespace

namespace {

// One way for SDL to ask for an end. The windowEvent field counts only for SDL_WINDOWEVENT, so the
// SDL_QUIT row leaves it 0.
struct QuitEvent {
	const char* name;
	uint32 type;
	uint8 windowEvent;
};

class SdlDisplayQuitEventTest : public SdlDisplayTest, public testing::WithParamInterface<QuitEvent> {};

TEST_P(SdlDisplayQuitEventTest, EndsTheRunThroughTheQuitRequest)
{
	Clicks clicks;
	// Nothing is checked after the run: an event that fails to end it makes the watchdog report
	// the failure.
	RunApplication(&clicks, [] {
		SDL_Event event = {};
		event.type = GetParam().type;
		event.window.event = GetParam().windowEvent;
		SDL_PushEvent(&event);
	});
}

INSTANTIATE_TEST_SUITE_P(QuitEvents, SdlDisplayQuitEventTest,
	testing::Values(QuitEvent{"sdl_quit", SDL_QUIT, 0},
		QuitEvent{"window_closed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE}),
	[](const testing::TestParamInfo<QuitEvent>& info) { return info.param.name; });

}  // namespace
