// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <AppDefs.h>
#include <Button.h>

#include "App.h"
#include "AppRunner.h"
#include "AppWindow.h"
#include "ColorView.h"
#include "Commands.h"
#include "GeometryView.h"
#include "MainView.h"
#include "MoireView.h"

// Runs the real program on a headless screen of the given mode.
class PlavoraTest : public ::testing::Test {
protected:
	void StartPlavora(int32 width = 1600, int32 height = 1200, color_space space = B_RGB32,
		bool log = false)
	{
		fRunner = std::make_unique<AppRunner>(width, height, space);
		if (log)
			Display().StartLog();
		fRunner->Start([] {
			App app;
			app.Run();
		});
	}

	void TearDown() override
	{
		if (fRunner) {
			EXPECT_TRUE(fRunner->Quit()) << "the program did not quit";
		}
	}

	kit::HeadlessDisplay& Display() { return fRunner->Display(); }
	bool WaitForIdle() { return fRunner->WaitForIdle(); }

	void Post(uint32 command, int32 screenID = -1)
	{
		BMessage message(command);
		if (screenID >= 0)
			message.AddInt32("screen_id", screenID);
		fAppWindow->PostMessage(&message);
	}

	// Locks the window, or fails the test if its thread keeps it (say, in an alert's Go)
	// for ten seconds, so that a test never hangs on it.
	bool LockWindow()
	{
		if (fAppWindow->LockWithTimeout(10'000'000))
			return true;
		ADD_FAILURE() << "the window stayed locked for 10 s";
		return false;
	}

	// The one view attached to the window, or null when there is none or more than one.
	BView* ShownView()
	{
		if (!LockWindow())
			return nullptr;
		BView* shown = fAppWindow->CountChildren() == 1 ? fAppWindow->ChildAt(0) : nullptr;
		fAppWindow->Unlock();
		return shown;
	}

	// The page counter; INT32_MIN when the window cannot be locked.
	int32 Page()
	{
		if (!LockWindow())
			return INT32_MIN;
		const int32 page = fAppWindow->fPage;
		fAppWindow->Unlock();
		return page;
	}

	// The drawing calls made since the last call, without the "view" field's noise removed.
	std::vector<std::string> TakeCalls() { return Display().TakeLog(); }

	// Only the calls of one view, from its last Draw on.
	std::vector<std::string> LastDrawOf(const std::string& view)
	{
		const std::vector<std::string> lines = TakeCalls();
		const std::string marker = R"({"op":"Draw","view":")" + view + R"("})";
		const std::string tag = R"("view":")" + view + R"(")";
		auto start = std::find(lines.rbegin(), lines.rend(), marker);
		std::vector<std::string> calls;
		if (start == lines.rend())
			return calls;
		for (auto line = start.base(); line != lines.end(); ++line) {
			if (line->find(tag) != std::string::npos)
				calls.push_back(*line);
		}
		return calls;
	}

	// A real click at the centre of a button of the main screen.
	void Press(BButton* button)
	{
		ASSERT_TRUE(LockWindow());
		const BRect bounds = button->Bounds();
		const BPoint centre = button->ConvertToWindow(
			BPoint(bounds.Width() / 2, bounds.Height() / 2));
		fAppWindow->Unlock();
		Display().Click(centre, B_PRIMARY_MOUSE_BUTTON);
	}

	std::unique_ptr<AppRunner> fRunner;
};

// A drawing call in the log's format.
inline std::string Call(const std::string& op, const std::string& view, const std::string& args,
	bool pattern = true)
{
	return R"({"op":")" + op + R"(","view":")" + view + R"(","args":[)" + args + "]"
		+ (pattern ? R"(,"pattern":"B_SOLID_HIGH")" : "") + "}";
}
