// SPDX-License-Identifier: MIT
#include "Display.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<bool> sLeftToTheSystem{false};

}  // namespace

void LeaveDisplaysToTheSystem()
{
	// Nothing here sets the flag back, so the choice holds for the rest of the process.
	sLeftToTheSystem = true;
}

bool DisplaysLeftToTheSystem()
{
	return sLeftToTheSystem;
}

Display::~Display() = default;

ScreenMode Display::Mode() const
{
	std::lock_guard<std::mutex> lock(fModeLock);
	return fMode;
}

// The new mode is stored, and fModeLock released, before the client hears of it, so its
// ModeChanged can call Mode() without blocking on a lock this thread already holds.
void Display::SetMode(const ScreenMode& mode)
{
	{
		std::lock_guard<std::mutex> lock(fModeLock);
		fMode = mode;
	}
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->ModeChanged();
}

void Display::Connect(DisplayClient* client)
{
	// Waits for a client call in progress, so once Connect(nullptr) returns no thread is still
	// inside the old client through this display. A client must not call Connect from one of those
	// calls: the mutex is not recursive.
	std::lock_guard<std::mutex> lock(fClientLock);
	fClient = client;
}

int32 Display::CountWindows() const
{
	std::lock_guard<std::mutex> lock(fClientLock);
	return fClient != nullptr ? fClient->CountWindows() : 0;
}

void Display::DeliverMouse(uint32 what, BPoint where, int32 buttons, int32 clicks)
{
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->MouseArrived(what, where, buttons, clicks);
}

void Display::DeliverKey(const char* bytes, int32 modifiers)
{
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->KeyArrived(bytes, modifiers);
}

void Display::RequestQuit()
{
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->QuitWanted();
}

void Display::ReadScreen(const ScreenReader& read) const
{
	// Without a client, read still runs, with null and under fClientLock, so it must not call back
	// into anything that takes that lock.
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->ReadScreen(read);
	else
		read(nullptr);
}

void Display::ReclaimScreenMemory()
{
	std::lock_guard<std::mutex> lock(fClientLock);
	if (fClient != nullptr)
		fClient->ReturnScreenMemory();
}

}  // namespace kit
