// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>

#include <Application.h>
#include <View.h>
#include <Window.h>

#include "AppRunner.h"

// A view whose drawing is whatever the test says, and which counts its Draw calls.
class ScriptedView : public BView {
public:
	ScriptedView(BRect frame, const char* name, std::function<void(BView*)> draw = nullptr)
		: BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
		  fDrawing(std::move(draw))
	{
	}
	~ScriptedView() override
	{
		if (fDeleted != nullptr)
			*fDeleted = true;
	}

	void Draw(BRect) override
	{
		fDraws++;
		if (fDrawing)
			fDrawing(this);
	}

	std::function<void(BView*)> fDrawing;
	std::atomic<int> fDraws{0};
	std::atomic<bool>* fDeleted = nullptr;
};

// Runs a BApplication with one window the size of the screen, made by makeWindow on the
// application's thread.
inline void RunWindowApp(AppRunner& runner, std::function<BWindow*()> makeWindow,
	BWindow** window)
{
	runner.Start([makeWindow, window] {
		BApplication app("application/x-vnd.plavora-test");
		BWindow* made = makeWindow();
		*window = made;
		made->Show();
		app.Run();
	});
}
