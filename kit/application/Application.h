// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <KitKey.h>
#include <Looper.h>

class BWindow;

namespace kit {
class Compositor;
class Display;
}

// The application: its looper runs on the thread that calls Run, which also pumps the
// display's input. B_QUIT_REQUESTED asks every window to quit; when all agree, Run returns.
class BApplication : public BLooper {
public:
	// Opens the display; when there is none to open, says so on stderr and ends the process
	// with status 1.
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	~BApplication() override;

	thread_id Run() override;
	void Quit() override;
	bool QuitRequested() override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	virtual void ReadyToRun();
	virtual void AboutRequested();

	const char* Signature() const { return fSignature.c_str(); }
	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

	// The kit's own: windows register and unregister themselves, and find the screen.
	void AddWindow(BWindow* window, kit::KitKey);
	void RemoveWindow(BWindow* window, kit::KitKey);
	kit::Compositor* Compositor(kit::KitKey) const { return fCompositor.get(); }

protected:
	void WaitForWork(std::unique_lock<std::mutex>& lock) override;
	void WakeUp() override;

private:
	status_t Init(const char* signature);
	bool AskWindowToQuit(BWindow* window);
	void DeleteEndedWindow(BWindow* window);

	std::string fSignature;
	std::vector<BWindow*> fWindows;  // guarded by the looper registry's lock
	std::shared_ptr<kit::Display> fDisplay;
	std::unique_ptr<kit::Compositor> fCompositor;
};

extern BApplication* be_app;
