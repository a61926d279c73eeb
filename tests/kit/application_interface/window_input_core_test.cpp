// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Looper.h>
#include <ThreadCores.h>

#include "TestWindow.h"

namespace {

constexpr uint32 kReport = 'rprt';

// Notes the core it handles each input on, and how many cores a looper it starts may use.
class CoreNotingWindow : public BWindow {
public:
	CoreNotingWindow(BRect frame) : BWindow(frame, "Cores", B_BORDERED_WINDOW, B_NOT_RESIZABLE) {}

	void DispatchMessage(BMessage* message, BHandler* handler) override
	{
		if (message->what == B_MOUSE_DOWN || message->what == B_KEY_DOWN)
			fInputCores.push_back(kit::CurrentCore());
		if (message->what == B_KEY_DOWN)
			StartLooper();
		BWindow::DispatchMessage(message, handler);
	}

	void StartLooper();

	std::vector<int32> fInputCores;
	std::atomic<int> fStartedLooperCores{-1};
	std::atomic<BLooper*> fStartedLooper{nullptr};
};

// Reports to its window how many cores its thread may run on.
class CoreCountingLooper : public BLooper {
public:
	explicit CoreCountingLooper(CoreNotingWindow* window) : fWindow(window) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kReport)
			return;
		cpu_set_t cores;
		if (sched_getaffinity(0, sizeof cores, &cores) == 0)
			fWindow->fStartedLooperCores = CPU_COUNT(&cores);
		Quit();
	}

	CoreNotingWindow* fWindow;
};

void CoreNotingWindow::StartLooper()
{
	auto* looper = new CoreCountingLooper(this);
	fStartedLooper = looper;
	looper->Run();
	looper->PostMessage(kReport);
}

std::vector<int32> ProcessCores()
{
	std::vector<int32> found;
	cpu_set_t cores;
	if (sched_getaffinity(getpid(), sizeof cores, &cores) == 0) {
		for (int32 core = 0; core < CPU_SETSIZE; core++) {
			if (CPU_ISSET(core, &cores))
				found.push_back(core);
		}
	}
	return found;
}

// The thread that hands a window its input goes back to waiting for more: the window's thread
// is moved onto its core and handles the input there, and a looper it starts is not kept on
// that core with it.
TEST(WindowInputCoreTest, AWindowHandlesInputOnTheCoreOfTheThreadThatHandedItOver)
{
	const std::vector<int32> cores = ProcessCores();
	if (cores.size() < 2)
		GTEST_SKIP() << "one core: nothing to follow";
	AppRunner runner(200, 100);
	BWindow* shown = nullptr;
	RunWindowApp(runner, [] { return new CoreNotingWindow(BRect(0, 0, 199, 99)); }, &shown);
	ASSERT_TRUE(runner.WaitForIdle());
	auto* window = static_cast<CoreNotingWindow*>(shown);

	const std::vector<int32> handing = {cores.front(), cores.back(), cores.front()};
	std::thread([&runner, &handing] {
		for (int32 core : handing) {
			ASSERT_TRUE(kit::KeepThreadOnCore(kit::CurrentThreadId(), core));
			runner.Display().MouseDown(BPoint(50, 50), B_PRIMARY_MOUSE_BUTTON);
			ASSERT_TRUE(runner.WaitForIdle());
		}
		runner.Display().KeyDown("a", 0);
		ASSERT_TRUE(runner.WaitForIdle());
	}).join();

	const std::vector<int32> expected = {cores.front(), cores.back(), cores.front(), cores.front()};
	EXPECT_EQ(window->fInputCores, expected);
	EXPECT_EQ(window->fStartedLooperCores.load(), int(cores.size()));
	// Its loop has ended; it goes with the test, once its window is gone.
	std::unique_ptr<BLooper> started(window->fStartedLooper.load());
	EXPECT_TRUE(runner.Quit());
}

}  // namespace
