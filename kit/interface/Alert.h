// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <InterfaceDefs.h>
#include <Window.h>

class BButton;

namespace kit {
struct AlertLayout;
}

// A modal window centred on the screen: an icon for its type, a text (line breaks kept, long
// lines wrapped) and up to three buttons, right-aligned, the last one the default. Only
// B_INFO_ALERT has an icon; the other types show the text alone.
class BAlert : public BWindow {
public:
	BAlert(const char* title, const char* text, const char* button0,
		const char* button1 = nullptr, const char* button2 = nullptr,
		button_width width = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT);
	~BAlert() override;

	// Shows the alert and blocks until it is dismissed: returns the index of the button
	// chosen, or -1 when the alert was asked to quit instead, or at once when there is no
	// application to show it or no thread for it (then with one line on stderr). The alert is
	// gone afterwards.
	int32 Go();

	int32 CountButtons() const { return static_cast<int32>(fButtons.size()); }
	BButton* ButtonAt(int32 index) const;
	alert_type Type() const { return fType; }

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	// Agrees, and Go returns -1: an application quitting takes its alerts with it.
	bool QuitRequested() override;

private:
	struct Outcome;

	BAlert(const char* title, const kit::AlertLayout& layout, alert_type type);

	bool ShowOrLetGo();
	bool HandleKey(const char* bytes);
	void Finish(int32 which);

	alert_type fType;
	std::vector<BButton*> fButtons;
	std::shared_ptr<Outcome> fOutcome;
	bool fFinished = false;
};
