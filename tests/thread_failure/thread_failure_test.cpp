// SPDX-License-Identifier: MIT
#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <Application.h>
#include <Roster.h>

#include "ChildProcesses.h"
#include "PlavoraTest.h"
#include "ThreadCreation.h"
#include "WaitUntil.h"

namespace {

const std::string kSettings = PLAVORA_FIXTURES "/settings/";
constexpr const char* kMediaSignature = "application/x-vnd.Be.MediaPrefs";

// What the program can go on without (an alert, a settings program), it goes on without when
// no thread can be made for it.
class ThreadFailureTest : public PlavoraTest {
protected:
	void SetUp() override
	{
		if (const char* path = std::getenv("PATH"))
			fSavedPath = path;
		StartPlavora(640, 480);
	}

	void TearDown() override
	{
		for (pid_t pid : ListChildren().living)
			kill(pid, SIGKILL);
		EXPECT_TRUE(WaitUntil(AllChildrenGone, std::chrono::seconds(10)));
		PlavoraTest::TearDown();
		if (fSavedPath)
			setenv("PATH", fSavedPath->c_str(), 1);
		else
			unsetenv("PATH");
	}

	int32 CountApplicationWindows()
	{
		if (!be_app->Lock())
			return -1;
		const int32 count = be_app->CountWindows();
		be_app->Unlock();
		return count;
	}

	std::optional<std::string> fSavedPath;
};

TEST_F(ThreadFailureTest, TheAboutAlertWithoutAThreadIsLeftOutAndTheProgramGoesOn)
{
	{
		FailingThreadCreation failing;
		Press(fAppWindow->fMainView->fAboutButton);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_GT(FailingThreadCreation::Failed(), 0) << "the alert made no thread";
	}
	EXPECT_EQ(Display().CountWindows(), 1) << "something of the alert is on the screen";
	EXPECT_EQ(CountApplicationWindows(), 1) << "the alert was left behind";
	// The window is free again: Go returned.
	Press(fAppWindow->fMainView->fGeometryButton);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(ShownView(), fAppWindow->fGeometryView);
	// And with threads back, the alert is there.
	Display().Click(BPoint(3, 3), B_SECONDARY_MOUSE_BUTTON);
	ASSERT_TRUE(WaitForIdle());
	ASSERT_EQ(ShownView(), fAppWindow->fMainView);
	Press(fAppWindow->fMainView->fAboutButton);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Display().CountWindows(), 2);
}

TEST_F(ThreadFailureTest, ALaunchWithoutAThreadFailsAndLeavesNothingBehind)
{
	setenv("PATH", (kSettings + "lingering").c_str(), 1);
	{
		FailingThreadCreation failing;
		team_id team = -1;
		EXPECT_EQ(be_roster->Launch(kMediaSignature, nullptr, &team), B_NO_MEMORY);
		EXPECT_EQ(team, -1);
		// Through the program's button: nothing happens, and the program goes on.
		Press(fAppWindow->fMainView->fMediaButton);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_GT(FailingThreadCreation::Failed(), 0);
	}
	EXPECT_TRUE(ListChildren().living.empty()) << "a program was started without a watcher";
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
	// Nothing was registered: the next launch starts the program.
	team_id team = -1;
	EXPECT_EQ(be_roster->Launch(kMediaSignature, nullptr, &team), B_OK);
	EXPECT_GT(team, 0);
	EXPECT_EQ(be_roster->Launch(kMediaSignature), B_ALREADY_RUNNING);
}

}  // namespace
