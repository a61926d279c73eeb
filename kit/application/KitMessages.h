// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <mutex>

#include <SupportDefs.h>

// Messages the kit sends itself.
namespace kit {

enum : uint32 {
	kUpdateWindow = '_UPD',   // a window draws its views again
	kAskToQuit = '_AQT',      // the application asks a window to quit: "answer" QuitAnswer*
	kWindowEnded = '_WED',    // a window's loop has ended: "window" BWindow*, to the application
};

// The answer a window gives the application's quit request, across threads.
struct QuitAnswer {
	std::mutex mutex;
	std::condition_variable answered;
	bool given = false;
	bool agreed = false;

	void Give(bool agree)
	{
		std::lock_guard<std::mutex> lock(mutex);
		agreed = agree;
		given = true;
		answered.notify_all();
	}
};

}  // namespace kit
