// SPDX-License-Identifier: MIT
#include "Alert.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include <AlertLayout.h>
#include <AlertView.h>
#include <AppDefs.h>
#include <Application.h>
#include <Button.h>
#include <LooperRegistry.h>
#include <Screen.h>

namespace {

// A button of the alert was chosen: "which" is its index.
constexpr uint32 kButtonChosen = '_ABC';

std::vector<std::string> LabelsOf(const char* button0, const char* button1, const char* button2)
{
	std::vector<std::string> labels;
	for (const char* label : {button0, button1, button2}) {
		if (label == nullptr)
			break;
		labels.emplace_back(label);
	}
	return labels;
}

BRect CentredOnScreen(const BRect& bounds)
{
	const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	const float left = std::max(0.0f, std::floor((screen.Width() - bounds.Width()) / 2));
	const float top = std::max(0.0f, std::floor((screen.Height() - bounds.Height()) / 2));
	return bounds.OffsetToCopy(left, top);
}

}  // namespace

// What Go waits for. Shared, because the alert may be gone by the time Go reads it.
struct BAlert::Outcome {
	std::mutex mutex;
	std::condition_variable given;
	bool done = false;
	int32 which = -1;
	kit::ModalWait* waiting = nullptr;  // Go's, while it waits
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, alert_type type)
	: BAlert(title,
		  kit::AlertLayout::Make(text, LabelsOf(button0, button1, button2), width, type), type)
{
}

BAlert::BAlert(const char* title, const kit::AlertLayout& layout, alert_type type)
	: BWindow(CentredOnScreen(layout.bounds), title, B_MODAL_WINDOW,
		  B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE),
	  fType(type),
	  fOutcome(std::make_shared<Outcome>())
{
	auto* face = new kit::AlertView(layout);
	for (size_t index = 0; index < layout.buttonLabels.size(); index++) {
		auto* message = new BMessage(kButtonChosen);
		message->AddInt32("which", static_cast<int32>(index));
		const std::string name = "button" + std::to_string(index);
		auto* button = new BButton(layout.buttonFrames[index], name.c_str(),
			layout.buttonLabels[index].c_str(), message, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
			B_WILL_DRAW | B_NAVIGABLE);
		face->AddChild(button);
		fButtons.push_back(button);
	}
	if (!fButtons.empty())
		fButtons.back()->MakeDefault(true);
	AddChild(face);
}

BAlert::~BAlert() = default;

BButton* BAlert::ButtonAt(int32 index) const
{
	if (index < 0 || index >= CountButtons())
		return nullptr;
	return fButtons[index];
}

// The alert's thread is reaped by the application like any window's: when the alert ends by
// itself its loop tells the application, and when the application quits it deletes the
// windows it asked. Go only waits for the outcome and touches the alert no more after that.
// Without an application there is no screen to show it on, and nobody could dismiss it.
int32 BAlert::Go()
{
	if (be_app == nullptr) {
		delete this;
		return -1;
	}
	const std::shared_ptr<Outcome> outcome = fOutcome;
	// The calling window stops drawing while it waits: what it was asked to draw (the button
	// that opened the alert, let go) is drawn first.
	if (auto* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread()))
		caller->UpdateIfNeeded();
	if (!ShowOrLetGo())
		return -1;
	int32 which;
	{
		std::unique_lock<std::mutex> lock(outcome->mutex);
		if (!outcome->done) {
			// The calling window cannot handle its messages until the alert is dismissed.
			kit::ModalWait wait;
			outcome->waiting = &wait;
			outcome->given.wait(lock, [&] { return outcome->done; });
			outcome->waiting = nullptr;
		}
		which = outcome->which;
	}
	return which;
}

// An alert is worth no more than what it says: when no thread can be made for it, the program
// goes on without it, and says so.
bool BAlert::ShowOrLetGo()
{
	try {
		Show();
	} catch (const std::system_error& error) {
		std::fprintf(stderr, "plavora: an alert could not be shown: %s\n", error.what());
		delete this;
		return false;
	}
	return true;
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = "";
		message->FindString("bytes", &bytes);
		if (HandleKey(bytes))
			return;
	}
	BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message)
{
	if (message->what != kButtonChosen) {
		BWindow::MessageReceived(message);
		return;
	}
	int32 which = -1;
	message->FindInt32("which", &which);
	Finish(which);
	Quit();
}

bool BAlert::QuitRequested()
{
	Finish(-1);
	return true;
}

// Return chooses the default button wherever the focus is; Escape dismisses an alert that
// offers only one choice.
bool BAlert::HandleKey(const char* bytes)
{
	if (std::strcmp(bytes, "\n") == 0 && !fButtons.empty()) {
		fButtons.back()->Invoke();
		return true;
	}
	if (std::strcmp(bytes, "\x1b") == 0 && fButtons.size() <= 1) {
		if (fButtons.empty()) {
			Finish(-1);
			Quit();
		} else {
			fButtons.front()->Invoke();
		}
		return true;
	}
	return false;
}

void BAlert::Finish(int32 which)
{
	if (fFinished)
		return;
	fFinished = true;
	// Off the screen before Go returns, so that the next click already reaches the window below.
	LeaveScreen(kit::KitKey());
	std::lock_guard<std::mutex> lock(fOutcome->mutex);
	if (fOutcome->waiting != nullptr)
		fOutcome->waiting->Release();
	fOutcome->which = which;
	fOutcome->done = true;
	fOutcome->given.notify_all();
}
