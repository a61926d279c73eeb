#include "RenderSession.h"

#include <DriverTable.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <Window.h>

#include "App.h"

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(10);

// By its name; an alert's buttons are found by their label too ("press:Cool").
BButton* FindButtonIn(BView* view, const std::string& name, bool byLabel)
{
	auto* button = dynamic_cast<BButton*>(view);
	if (button != nullptr && name == (byLabel ? button->Label() : button->Name()))
		return button;
	for (int32 index = 0; index < view->CountChildren(); index++) {
		if (BButton* found = FindButtonIn(view->ChildAt(index), name, byLabel))
			return found;
	}
	return nullptr;
}

BButton* FindButton(BWindow* window, const std::string& name)
{
	for (bool byLabel : {false, true}) {
		for (int32 index = 0; index < window->CountChildren(); index++) {
			if (BButton* found = FindButtonIn(window->ChildAt(index), name, byLabel))
				return found;
		}
	}
	return nullptr;
}

}  // namespace

RenderSession::RenderSession(int32 width, int32 height, color_space space, bool timing)
	: fDisplay(width, height, space),
	  fTiming(timing)
{
	kit::DriverTable::Choose(&fDisplay);
	fDisplay.StartLog();
}

RenderSession::~RenderSession()
{
	fDisplay.StopLog();
	if (fProgram.joinable()) {
		// The program still runs on the display this object owns: ending the process is the
		// only way out that does not pull the display from under it.
		if (!fFinished) {
			std::fflush(stdout);
			std::_Exit(kNotIdle);
		}
		fProgram.join();
	}
	kit::DriverTable::Choose(nullptr);
}

int RenderSession::Run(const std::vector<RenderStep>& steps)
{
	int status = Start() ? kOK : kNotIdle;
	for (size_t index = 0; status == kOK && index < steps.size(); index++)
		status = Perform(steps[index]);
	// A failed step still ends the program, before its display goes.
	if (!QuitProgram())
		return kNotIdle;
	return status;
}

bool RenderSession::Start()
{
	fProgram = std::thread([this] {
		{
			App app;
			app.Run();
			std::lock_guard<std::mutex> lock(fProgramLock);
			fRunReturned = true;
		}
		fFinished = true;
	});
	if (!fDisplay.WaitForWindows(1, kIdleTimeout) || !fDisplay.WaitForIdle(kIdleTimeout)) {
		std::fprintf(stderr, "plavora-render: the program did not become idle within 10 s\n");
		return false;
	}
	return true;
}

int RenderSession::Perform(const RenderStep& step)
{
	const auto started = std::chrono::steady_clock::now();
	const kit::ScreenMode mode = fDisplay.Mode();
	const BPoint centre(float((mode.width - 1) / 2.0), float((mode.height - 1) / 2.0));
	int status = kOK;
	switch (step.kind) {
		case RenderStep::Kind::Press:
			status = Press(step.name);
			break;
		case RenderStep::Kind::Click: {
			const BPoint where = step.at.value_or(centre);
			fDisplay.MouseDown(where, step.buttons);
			fDisplay.MouseUp(where, 0);
			break;
		}
		case RenderStep::Kind::Key:
			fDisplay.KeyDown(step.keyBytes.c_str(), step.modifiers);
			break;
		case RenderStep::Kind::Mode:
			fDisplay.SetMode(step.width, step.height, step.space.value_or(mode.space));
			break;
		case RenderStep::Kind::Png:
			if (fDisplay.WritePNG(step.name.c_str()) != B_OK) {
				std::fprintf(stderr, "plavora-render: cannot write %s\n", step.name.c_str());
				status = kFailed;
			}
			break;
		case RenderStep::Kind::Calls:
			status = WriteCalls(step.name);
			break;
	}
	if (status != kOK)
		return status;
	if (!fDisplay.WaitForIdle(kIdleTimeout)) {
		std::fprintf(stderr, "plavora-render: the program did not become idle within 10 s after %s\n",
			step.text.c_str());
		return kNotIdle;
	}
	if (fTiming) {
		const std::chrono::duration<double, std::milli> elapsed
			= std::chrono::steady_clock::now() - started;
		std::printf("%s: %.3f ms\n", step.text.c_str(), elapsed.count());
		std::fflush(stdout);
	}
	return kOK;
}

int RenderSession::Press(const std::string& name)
{
	BPoint centre;
	if (!FindButtonCentre(name, &centre)) {
		std::fprintf(stderr, "plavora-render: no button named \"%s\" on the screen\n", name.c_str());
		return kUnusable;
	}
	fDisplay.MouseDown(centre, B_PRIMARY_MOUSE_BUTTON);
	fDisplay.MouseUp(centre, 0);
	return kOK;
}

// The topmost window first: an alert's buttons are above the main screen's.
bool RenderSession::FindButtonCentre(const std::string& name, BPoint* centre)
{
	bool found = false;
	WithApplication([&](BApplication* app) {
		for (int32 index = app->CountWindows() - 1; index >= 0 && !found; index--) {
			BWindow* window = app->WindowAt(index);
			if (window == nullptr || window->IsHidden() || !window->LockWithTimeout(200000))
				continue;
			BButton* button = FindButton(window, name);
			if (button != nullptr) {
				const BRect bounds = button->Bounds();
				*centre = button->ConvertToWindow(BPoint(bounds.Width() / 2, bounds.Height() / 2))
					+ window->Frame().LeftTop();
				found = true;
			}
			window->Unlock();
		}
	});
	return found;
}

int RenderSession::WriteCalls(const std::string& path)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	for (const std::string& line : fDisplay.TakeLog())
		file << line << '\n';
	file.flush();
	if (!file) {
		std::fprintf(stderr, "plavora-render: cannot write %s\n", path.c_str());
		return kFailed;
	}
	return kOK;
}

bool RenderSession::WithApplication(const std::function<void(BApplication*)>& action)
{
	std::lock_guard<std::mutex> lock(fProgramLock);
	if (fRunReturned || be_app == nullptr)
		return false;
	action(be_app);
	return true;
}

bool RenderSession::QuitProgram()
{
	WithApplication([](BApplication* app) { app->PostMessage(B_QUIT_REQUESTED); });
	const auto deadline = std::chrono::steady_clock::now() + kIdleTimeout;
	while (!fFinished && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	if (!fFinished) {
		std::fprintf(stderr, "plavora-render: the program did not quit within 10 s\n");
		return false;
	}
	return true;
}
