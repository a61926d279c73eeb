// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <HeadlessDisplay.h>

// Runs an application on its own thread over a headless display, as main() would run it,
// and makes sure it has quit (or fails the test) before the display goes.
class AppRunner {
public:
	explicit AppRunner(int32 width = 1600, int32 height = 1200, color_space space = B_RGB32);
	~AppRunner();

	kit::HeadlessDisplay& Display() { return fDisplay; }

	// Builds the application with makeApp on the application's thread and runs it.
	void Start(std::function<void()> constructAndRun, int32 windows = 1);
	bool WaitForIdle() { return fDisplay.WaitForIdle(std::chrono::seconds(10)); }
	// Posts B_QUIT_REQUESTED and waits for Run to return; false if it does not within the timeout.
	bool Quit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
	bool Finished() const { return *fFinished; }
	// Waits for the application thread to end by itself.
	bool WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
	kit::HeadlessDisplay fDisplay;
	std::thread fThread;
	std::shared_ptr<std::atomic<bool>> fFinished;
};
