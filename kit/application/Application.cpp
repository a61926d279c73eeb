// SPDX-License-Identifier: MIT
#include "Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <AppDefs.h>
#include <AppIcon.h>
#include <Compositor.h>
#include <DriverTable.h>
#include <Exhaustion.h>
#include <Font.h>
#include <FontConfiguration.h>
#include <FontRoom.h>
#include <KitMessages.h>
#include <LooperRegistry.h>
#include <MainMonitor.h>
#include <Painter.h>
#include <StartUpDeadline.h>
#include <Window.h>

namespace {

void PrepareFonts()
{
	kit::StartUpStepUnderWay fonts(kit::StartUpStep::kFontSetUp);
	// Ends the program in one line, as any allocation that fails would.
	if (!kit::RoomForFontSetUp())
		throw std::bad_alloc();
	// The font the kit's own controls draw with; another font loads when it is first drawn.
	kit::PrepareFont(kit::FontSpec{be_plain_font->Family(), be_plain_font->Style(),
		be_plain_font->Size()});
}

bool ReadFontConfiguration(std::string* failure)
{
	kit::StartUpStepUnderWay fonts(kit::StartUpStep::kFontSetUp);
	return kit::LoadBoundedFontConfiguration(failure);
}

std::shared_ptr<kit::Display> OpenDisplay(std::string* failure)
{
	kit::StartUpStepUnderWay connecting(kit::StartUpStep::kDisplayConnection);
	// The fonts load while the window opens.
	return kit::DriverTable::Open(kit::MainMonitor(), failure, PrepareFonts);
}

}  // namespace

BApplication* be_app = nullptr;

BApplication::BApplication(const char* signature)
	: BLooper("application")
{
	const status_t status = Init(signature);
	if (status != B_OK)
		std::exit(1);
}

BApplication::BApplication(const char* signature, status_t* error)
	: BLooper("application")
{
	const status_t status = Init(signature);
	if (error != nullptr)
		*error = status;
}

status_t BApplication::Init(const char* signature)
{
	kit::EndInOneLineOnExhaustion();
	fSignature = signature != nullptr ? signature : "";
	std::string failure;
	if (!ReadFontConfiguration(&failure)) {
		std::fprintf(stderr, "plavora: %s\n", failure.c_str());
		return B_ERROR;
	}
	fDisplay = OpenDisplay(&failure);
	if (fDisplay == nullptr) {
		std::fprintf(stderr, "plavora: cannot open the display: %s\n", failure.c_str());
		return B_ERROR;
	}
	// Until the display presents it.
	kit::BeginStartUpStep(kit::StartUpStep::kFirstFrame);
	fCompositor = std::make_unique<kit::Compositor>(*fDisplay,
		[this] { PostMessage(B_QUIT_REQUESTED); });
	kit::Surface icon;
	if (kit::ReadApplicationIcon(&icon))
		fDisplay->SetIcon(icon);
	be_app = this;
	return B_OK;
}

BApplication::~BApplication()
{
	// Windows still here never quit; they go with the application.
	std::vector<BWindow*> windows;
	{
		std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
		windows = fWindows;
	}
	for (BWindow* window : windows) {
		window->Quit();
		delete window;
	}
	if (be_app == this)
		be_app = nullptr;
	fCompositor.reset();
	fDisplay.reset();
}

thread_id BApplication::Run()
{
	PostMessage(B_READY_TO_RUN);
	Loop();
	return 0;
}

void BApplication::Quit()
{
	BLooper::Quit();
}

void BApplication::ReadyToRun()
{
}

void BApplication::AboutRequested()
{
}

// Asks each window, the topmost first, and waits for its answer; the windows that agree end
// their threads and are deleted here.
bool BApplication::QuitRequested()
{
	std::vector<BWindow*> windows;
	{
		std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
		windows = fWindows;
	}
	for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
		if (!AskWindowToQuit(*window))
			return false;
		DeleteEndedWindow(*window);
	}
	return true;
}

bool BApplication::AskWindowToQuit(BWindow* window)
{
	kit::QuitAnswer answer;
	{
		std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
		if (!window->fRunning)
			return true;
	}
	BMessage ask(kit::kAskToQuit);
	ask.AddPointer("answer", &answer);
	window->PostMessage(&ask);
	std::unique_lock<std::mutex> lock(answer.mutex);
	// A window whose loop ends without answering has gone all the same.
	while (!answer.given) {
		if (answer.answered.wait_for(lock, std::chrono::milliseconds(20)) == std::cv_status::timeout) {
			std::lock_guard<std::mutex> registryLock(kit::LooperRegistry::Get().Mutex());
			if (!window->fRunning && !answer.given)
				return true;
		}
	}
	return answer.agreed;
}

void BApplication::DeleteEndedWindow(BWindow* window)
{
	window->JoinThread();
	delete window;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	switch (message->what) {
		case B_READY_TO_RUN:
			ReadyToRun();
			return;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			return;
		case kit::kWindowEnded: {
			void* window = nullptr;
			message->FindPointer("window", &window);
			bool known;
			{
				std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
				known = std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end();
			}
			if (known)
				DeleteEndedWindow(static_cast<BWindow*>(window));
			return;
		}
		default:
			BLooper::DispatchMessage(message, handler);
	}
}

int32 BApplication::CountWindows() const
{
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	return static_cast<int32>(fWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	if (index < 0 || index >= static_cast<int32>(fWindows.size()))
		return nullptr;
	return fWindows[index];
}

void BApplication::AddWindow(BWindow* window, kit::KitKey)
{
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	fWindows.push_back(window);
}

void BApplication::RemoveWindow(BWindow* window, kit::KitKey)
{
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}

void BApplication::WaitForWork(std::unique_lock<std::mutex>& lock)
{
	if (fDisplay == nullptr) {
		BLooper::WaitForWork(lock);
		return;
	}
	lock.unlock();
	fDisplay->WaitForEvents(100);
	lock.lock();
}

void BApplication::WakeUp()
{
	BLooper::WakeUp();
	if (fDisplay != nullptr)
		fDisplay->Wake();
}
