// SPDX-License-Identifier: MIT
#include "AppRunner.h"

#include <DriverTable.h>
#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Application.h>

// Puts a headless display in the driver table, runs the application on a second thread over it,
// and joins that thread before the display is withdrawn. Start returns once the windows are up and
// the display is idle. Quit posts the request, then WaitForEnd polls the flag the thread sets
// last.
AppRunner::AppRunner(int32 width, int32 height, color_space space)
	: fDisplay(width, height, space),
	  fFinished(std::make_shared<std::atomic<bool>>(false))
{
	kit::DriverTable::Choose(&fDisplay);
}

AppRunner::~AppRunner()
{
	if (fThread.joinable()) {
		if (!Quit()) {
			ADD_FAILURE() << "the application did not quit";
			fThread.detach();
			// _Exit runs no destructors, so the detached thread never finds the display destroyed
			// under it.
			std::_Exit(1);
		}
	}
	kit::DriverTable::Choose(nullptr);
}

void AppRunner::Start(std::function<void()> constructAndRun, int32 windows)
{
	// The thread holds its own reference to the flag, so setting it needs no living AppRunner.
	auto finished = fFinished;
	fThread = std::thread([constructAndRun, finished] {
		constructAndRun();
		*finished = true;
	});
	ASSERT_TRUE(fDisplay.WaitForWindows(windows)) << "the application showed no window";
	ASSERT_TRUE(WaitForIdle());
}

bool AppRunner::Quit(std::chrono::milliseconds timeout)
{
	// be_app is set before the window is shown, so it is there once Start has returned.
	if (!*fFinished && be_app != nullptr)
		be_app->PostMessage(B_QUIT_REQUESTED);
	return WaitForEnd(timeout);
}

bool AppRunner::WaitForEnd(std::chrono::milliseconds timeout)
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!*fFinished && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	// Joining waits for the flag, so a hung application costs the timeout and no more.
	if (*fFinished && fThread.joinable())
		fThread.join();
	return *fFinished;
}
