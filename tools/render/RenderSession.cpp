// SPDX-License-Identifier: MIT
#include "RenderSession.h"

#include <DriverTable.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <FontRoom.h>
#include <ToolOutput.h>
#include <Window.h>

#include "App.h"

namespace {

constexpr const char* kProgramName = "plavora-render";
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
}

RenderSession::~RenderSession()
{
	fDisplay.StopLog();
	fCalls.Discard();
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
	// On a headless display the fonts are set up on the program's first text, on its own
	// thread: the room for them is asked for first, as the real display's start asks for it,
	// and before any file is begun. Ends the tool in one line, as a failed allocation would.
	if (!kit::RoomForFontSetUp())
		throw std::bad_alloc();
	// A calls file that cannot be made fails the run before the program starts.
	if (const int recording = RecordCallsFor(steps, 0); recording != kOK)
		return recording;
	int status = Start() ? KeepCalls() : kNotIdle;
	for (size_t index = 0; status == kOK && index < steps.size(); index++)
		status = Perform(steps, index);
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
		tool::Complain(kProgramName, "the program did not become idle within 10 s");
		return false;
	}
	return true;
}

int RenderSession::Perform(const std::vector<RenderStep>& steps, size_t index)
{
	const RenderStep& step = steps[index];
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
			status = WritePng(step.name);
			break;
		case RenderStep::Kind::Calls:
			status = WriteCalls(steps, index);
			break;
	}
	if (status != kOK)
		return status;
	if (!fDisplay.WaitForIdle(kIdleTimeout)) {
		tool::Complain(kProgramName, "the program did not become idle within 10 s after "
			+ tool::Printable(step.text));
		return kNotIdle;
	}
	if (const int kept = KeepCalls(); kept != kOK)
		return kept;
	if (fTiming) {
		const std::chrono::duration<double, std::milli> elapsed
			= std::chrono::steady_clock::now() - started;
		return Print("%s: %.3f ms\n", tool::Printable(step.text).c_str(), elapsed.count());
	}
	return kOK;
}

// Every line printed is flushed at once, so that a lost output ends the run when it happens.
int RenderSession::Print(const char* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	std::vprintf(format, arguments);
	va_end(arguments);
	std::string reason;
	if (!tool::FlushStandardOutput(&reason)) {
		tool::Complain(kProgramName, "cannot write the standard output: " + reason);
		return kFailed;
	}
	return kOK;
}

int RenderSession::Press(const std::string& name)
{
	BPoint centre;
	if (!FindButtonCentre(name, &centre)) {
		tool::Complain(kProgramName,
			"no button named \"" + tool::Printable(name) + "\" on the screen");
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

// Encoded straight from the composed screen, so no copy of it is made for the picture.
int RenderSession::WritePng(const std::string& path)
{
	OutputFile file;
	if (!file.Open(path))
		return CannotWrite(path, file.Problem());
	errno = 0;
	const status_t written = fDisplay.WritePNG(file.WritePath().c_str());
	if (written == B_NO_MEMORY) {
		// Memory ran out, not the file: the tool ends in one line, as on any failed
		// allocation, and leaves nothing half written behind.
		file.Discard();
		throw std::bad_alloc();
	}
	if (written != B_OK) {
		file.Failed(errno != 0 ? errno : EIO);
		return CannotWrite(path, file.Problem());
	}
	if (!file.Commit())
		return CannotWrite(path, file.Problem());
	return kOK;
}

int RenderSession::RecordCallsFor(const std::vector<RenderStep>& steps, size_t from)
{
	for (size_t index = from; index < steps.size(); index++) {
		if (steps[index].kind != RenderStep::Kind::Calls)
			continue;
		fCallsName = steps[index].name;
		if (!fCalls.Open(fCallsName))
			return CannotWrite(fCallsName, fCalls.Problem());
		fDisplay.StartLog();
		return kOK;
	}
	fDisplay.StopLog();
	fDisplay.TakeLog();
	return kOK;
}

// What was drawn in the last step goes to the file of the next calls: step.
int RenderSession::KeepCalls()
{
	if (!fCalls.IsOpen())
		return kOK;
	for (const std::string& line : fDisplay.TakeLog()) {
		if (!fCalls.Write(line) || !fCalls.Write("\n"))
			return CannotWrite(fCallsName, fCalls.Problem());
	}
	return kOK;
}

int RenderSession::WriteCalls(const std::vector<RenderStep>& steps, size_t index)
{
	if (const int kept = KeepCalls(); kept != kOK)
		return kept;
	if (!fCalls.Commit())
		return CannotWrite(fCallsName, fCalls.Problem());
	return RecordCallsFor(steps, index + 1);
}

int RenderSession::CannotWrite(const std::string& path, const std::string& reason)
{
	tool::Complain(kProgramName, "cannot write " + tool::Printable(path) + ": " + reason);
	return kFailed;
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
		tool::Complain(kProgramName, "the program did not quit within 10 s");
		return false;
	}
	return true;
}
