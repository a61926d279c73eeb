// SPDX-License-Identifier: MIT
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcesses.h"
#include "PlavoraTest.h"

namespace {

const std::string kSettings = PLAVORA_FIXTURES "/settings/";

// The Media and Screen buttons start the desktop's settings programs, found on PATH; here PATH
// leads to stand-ins. Whatever they do, the program goes on, and none is left unreaped.
class SettingsLaunchTest : public PlavoraTest {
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
		EXPECT_TRUE(WaitUntil(AllChildrenGone, std::chrono::seconds(10)))
			<< "a started program was left unreaped";
		PlavoraTest::TearDown();
		if (fSavedPath)
			setenv("PATH", fSavedPath->c_str(), 1);
		else
			unsetenv("PATH");
	}

	std::optional<std::string> fSavedPath;
};

// Builds on BRosterTest.ManyProgramsThatEndAtOnceLeaveNoZombie, through the program's button.
TEST_F(SettingsLaunchTest, ASettingsProgramThatEndsAtOnceStartedTwoHundredTimesLeavesNoZombie)
{
	setenv("PATH", (kSettings + "quick").c_str(), 1);
	for (int press = 0; press < 200; press++) {
		Press(fAppWindow->fMainView->fMediaButton);
		ASSERT_TRUE(WaitForIdle()) << "press " << press;
	}
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
	EXPECT_TRUE(WaitUntil(AllChildrenGone, std::chrono::seconds(30)))
		<< ListChildren().zombies << " zombies, " << ListChildren().living.size()
		<< " still running";
}

TEST_F(SettingsLaunchTest, ASettingsProgramThatNeverEndsDoesNotHoldTheProgramUp)
{
	setenv("PATH", (kSettings + "lingering").c_str(), 1);
	Press(fAppWindow->fMainView->fScreenButton);
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(WaitUntil([] { return ListChildren().living.size() == 1; }))
		<< "the settings program did not start";

	// Well within two seconds the program is through a test screen and back.
	const auto started = std::chrono::steady_clock::now();
	Press(fAppWindow->fMainView->fGeometryButton);
	ASSERT_TRUE(WaitForIdle());
	ASSERT_EQ(ShownView(), fAppWindow->fGeometryView);
	for (int page = 2; page <= 5; page++) {
		Display().Click(BPoint(3, 3), B_PRIMARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitForIdle());
	}
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
	EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
	EXPECT_EQ(ListChildren().living.size(), 1u) << "the settings program still runs";
}

// A second press while the settings program that the first one started still runs starts no
// second copy; the other button's program starts all the same; once it has ended, a press
// starts it again.
TEST_F(SettingsLaunchTest, WhileItsSettingsProgramRunsAPressStartsNoSecondCopy)
{
	setenv("PATH", (kSettings + "lingering").c_str(), 1);
	struct Case {
		const char* button;
		const char* other;
	};
	constexpr Case kCases[] = {
		{"Screen", "Media"},
		{"Media", "Screen"},
	};
	for (const Case& testCase : kCases) {
		SCOPED_TRACE(testCase.button);
		BButton* button = static_cast<BButton*>(fAppWindow->FindView(testCase.button));
		BButton* other = static_cast<BButton*>(fAppWindow->FindView(testCase.other));
		ASSERT_NE(button, nullptr);
		ASSERT_NE(other, nullptr);

		Press(button);
		ASSERT_TRUE(WaitForIdle());
		ASSERT_TRUE(WaitUntil([] { return ListChildren().living.size() == 1; }))
			<< "the settings program did not start";
		const std::vector<pid_t> first = ListChildren().living;
		for (int again = 0; again < 3; again++) {
			Press(button);
			ASSERT_TRUE(WaitForIdle());
		}
		// A launch is done before the press has been handled, so a second copy would be here.
		EXPECT_EQ(ListChildren().living, first);
		EXPECT_EQ(ShownView(), fAppWindow->fMainView);

		Press(other);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_EQ(ListChildren().living.size(), 2u) << "the other settings program did not start";

		for (pid_t pid : ListChildren().living)
			kill(pid, SIGKILL);
		ASSERT_TRUE(WaitUntil(AllChildrenGone));
		Press(button);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_EQ(ListChildren().living.size(), 1u) << "not started again after it ended";
		for (pid_t pid : ListChildren().living)
			kill(pid, SIGKILL);
		ASSERT_TRUE(WaitUntil(AllChildrenGone));
	}
}

// Screen starts the display settings and Media the sound settings; with no settings program
// installed the press changes nothing on the screen.
TEST_F(SettingsLaunchTest, ScreenAndMediaStartTheirSettingsOrDoNothingVisible)
{
	struct Case {
		const char* button;
		const char* argv;
	};
	constexpr Case kCases[] = {
		{"Screen", "gnome-control-center\ndisplay\n"},
		{"Media", "gnome-control-center\nsound\n"},
	};
	const std::string record = std::filesystem::temp_directory_path()
		/ ("plavora-launch-" + std::to_string(getpid()));
	setenv("PLAVORA_LAUNCH_RECORD", record.c_str(), 1);
	for (const Case& launch : kCases) {
		SCOPED_TRACE(launch.button);
		BButton* button = static_cast<BButton*>(fAppWindow->FindView(launch.button));
		ASSERT_NE(button, nullptr);

		setenv("PATH", (kSettings + "gnome").c_str(), 1);
		std::filesystem::remove(record);
		Press(button);
		ASSERT_TRUE(WaitForIdle());
		ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(record); }));
		ASSERT_TRUE(WaitUntil(AllChildrenGone, std::chrono::seconds(10)));
		std::ifstream file(record);
		EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), launch.argv);

		setenv("PATH", (kSettings + "empty-on-purpose").c_str(), 1);
		const kit::Surface before = Display().Screenshot();
		Press(button);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_EQ(ShownView(), fAppWindow->fMainView);
		EXPECT_TRUE(Display().Screenshot().pixels == before.pixels);
	}
	std::filesystem::remove(record);
	unsetenv("PLAVORA_LAUNCH_RECORD");
}

}  // namespace
