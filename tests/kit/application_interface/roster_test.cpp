// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <Roster.h>

#include "ChildProcesses.h"

namespace {

constexpr const char* kDisplaySettings = "application/x-vnd.Be-SCRN";
constexpr const char* kSoundSettings = "application/x-vnd.Be.MediaPrefs";
const std::string kSettings = PLAVORA_FIXTURES "/settings/";

// Points PATH at fixture folders and gives the stand-in programs a file to record into;
// restores PATH afterwards and ends any program a test left running.
class BRosterTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (const char* path = std::getenv("PATH"))
			fSavedPath = path;
		char folder[] = "/tmp/plavora-roster-XXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
		fRecord = fFolder / "argv";
		setenv("PLAVORA_LAUNCH_RECORD", fRecord.c_str(), 1);
	}

	void TearDown() override
	{
		for (pid_t pid : fStarted)
			kill(pid, SIGKILL);
		EXPECT_TRUE(WaitUntil(AllChildrenGone)) << "a started program was left unreaped";
		if (fSavedPath)
			setenv("PATH", fSavedPath->c_str(), 1);
		else
			unsetenv("PATH");
		unsetenv("PLAVORA_LAUNCH_RECORD");
		std::filesystem::remove_all(fFolder);
	}

	void SetPath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

	// The record is complete once the program has ended.
	std::optional<std::vector<std::string>> WaitForRecord()
	{
		if (!WaitUntil(AllChildrenGone))
			return std::nullopt;
		std::ifstream file(fRecord);
		std::vector<std::string> words;
		for (std::string word; std::getline(file, word);)
			words.push_back(word);
		return words;
	}

	std::optional<std::string> fSavedPath;
	std::filesystem::path fFolder;
	std::filesystem::path fRecord;
	std::vector<pid_t> fStarted;
};

struct StartCase {
	const char* name;
	std::string path;
	const char* signature;
	std::vector<std::string> argv;
};

const std::array kStartCases = {
	StartCase{"DisplayOnGnome", kSettings + "gnome", kDisplaySettings,
		{"gnome-control-center", "display"}},
	StartCase{"SoundOnGnome", kSettings + "gnome", kSoundSettings,
		{"gnome-control-center", "sound"}},
	// xfce4-display-settings is there but not executable.
	StartCase{"DisplaySkipsWhatIsMissingOrNotExecutable", kSettings + "later", kDisplaySettings,
		{"lxqt-config-monitor"}},
	StartCase{"SoundTakesTheLastCandidate", kSettings + "later", kSoundSettings, {"xfce4-mixer"}},
	// The candidates' order decides, not the order of PATH's folders.
	StartCase{"CandidateOrderBeatsPathOrder",
		"/nonexistent:" + kSettings + "later:" + kSettings + "gnome", kDisplaySettings,
		{"gnome-control-center", "display"}},
	// pavucontrol is found but cannot be started.
	StartCase{"SoundFallsBackWhenAProgramWillNotStart", kSettings + "broken", kSoundSettings,
		{"pavucontrol-qt"}},
};

TEST_F(BRosterTest, StartsTheFirstCandidateFoundWithItsArguments)
{
	for (const StartCase& testCase : kStartCases) {
		SCOPED_TRACE(testCase.name);
		std::filesystem::remove(fRecord);
		SetPath(testCase.path);
		team_id team = -1;
		ASSERT_EQ(be_roster->Launch(testCase.signature, nullptr, &team), B_OK);
		EXPECT_GT(team, 0);
		const std::optional<std::vector<std::string>> record = WaitForRecord();
		ASSERT_TRUE(record) << "the program was not reaped";
		EXPECT_EQ(*record, testCase.argv);
	}
}

struct FailureCase {
	const char* name;
	std::string path;
	const char* signature;
	status_t status;
};

const std::array kFailureCases = {
	FailureCase{"NoCandidateOnPath", kSettings + "nothing-here", kDisplaySettings,
		B_ENTRY_NOT_FOUND},
	FailureCase{"FoundButCannotStart", kSettings + "broken", kDisplaySettings, B_LAUNCH_FAILED},
	FailureCase{"UnknownSignature", kSettings + "gnome", "application/x-vnd.Plavora-none",
		B_NAME_NOT_FOUND},
	FailureCase{"NoSignature", kSettings + "gnome", nullptr, B_BAD_VALUE},
};

TEST_F(BRosterTest, ReturnsAnErrorAndStartsNothingWhenNoCandidateStarts)
{
	for (const FailureCase& testCase : kFailureCases) {
		SCOPED_TRACE(testCase.name);
		SetPath(testCase.path);
		team_id team = -1;
		EXPECT_EQ(be_roster->Launch(testCase.signature, nullptr, &team), testCase.status);
		EXPECT_EQ(team, -1);
		EXPECT_TRUE(AllChildrenGone());
	}
	EXPECT_FALSE(std::filesystem::exists(fRecord));
}

// Launches faster than the programs end: each either starts one or finds the last still there.
TEST_F(BRosterTest, ManyLaunchesOfAProgramThatEndsAtOnceLeaveNoZombie)
{
	SetPath(kSettings + "quick");
	int started = 0;
	for (int launch = 0; launch < 200; launch++) {
		const status_t status = be_roster->Launch(kSoundSettings);
		ASSERT_TRUE(status == B_OK || status == B_ALREADY_RUNNING) << "launch " << launch;
		started += status == B_OK;
	}
	EXPECT_GE(started, 1);
	EXPECT_TRUE(WaitUntil(AllChildrenGone, std::chrono::seconds(30)))
		<< ListChildren().zombies << " zombies left";
}

// Once the program has ended, and been reaped, the next launch starts it again at once.
TEST_F(BRosterTest, AProgramThatHasEndedStartsAgain)
{
	SetPath(kSettings + "quick");
	for (int launch = 0; launch < 100; launch++) {
		team_id team = -1;
		ASSERT_EQ(be_roster->Launch(kSoundSettings, nullptr, &team), B_OK) << "launch " << launch;
		EXPECT_GT(team, 0);
		ASSERT_TRUE(WaitUntil(AllChildrenGone)) << "launch " << launch;
	}
}

// The settings programs are single-launch: while the copy started for a signature runs, a
// launch finds it and starts nothing; the other signature's program is started all the same;
// and once the copy has ended, a launch starts a new one.
TEST_F(BRosterTest, WhileItsProgramRunsALaunchFindsItAndStartsNoSecondCopy)
{
	SetPath(kSettings + "lingering");
	struct Case {
		const char* signature;
		const char* other;
	};
	constexpr Case kCases[] = {
		{kDisplaySettings, kSoundSettings},
		{kSoundSettings, kDisplaySettings},
	};
	for (const Case& testCase : kCases) {
		SCOPED_TRACE(testCase.signature);
		team_id first = -1;
		ASSERT_EQ(be_roster->Launch(testCase.signature, nullptr, &first), B_OK);
		fStarted.push_back(first);
		for (int again = 0; again < 3; again++) {
			team_id found = -1;
			EXPECT_EQ(be_roster->Launch(testCase.signature, nullptr, &found), B_ALREADY_RUNNING);
			EXPECT_EQ(found, first);
			EXPECT_EQ(be_roster->Launch(testCase.signature), B_ALREADY_RUNNING);
		}
		EXPECT_EQ(ListChildren().living, std::vector<pid_t>{first});

		team_id other = -1;
		ASSERT_EQ(be_roster->Launch(testCase.other, nullptr, &other), B_OK);
		fStarted.push_back(other);
		EXPECT_NE(other, first);
		EXPECT_EQ(ListChildren().living.size(), 2u);

		for (pid_t pid : {first, other})
			kill(pid, SIGKILL);
		ASSERT_TRUE(WaitUntil(AllChildrenGone));
		team_id next = -1;
		ASSERT_EQ(be_roster->Launch(testCase.signature, nullptr, &next), B_OK);
		fStarted.push_back(next);
		EXPECT_GT(next, 0);
		EXPECT_EQ(ListChildren().living, std::vector<pid_t>{next});
		kill(next, SIGKILL);
		ASSERT_TRUE(WaitUntil(AllChildrenGone));
	}
}

// A launch that started nothing leaves nothing behind that a later launch would find.
TEST_F(BRosterTest, ALaunchThatStartedNothingKeepsNoRecord)
{
	for (const char* path : {"broken", "nothing-here"}) {
		SCOPED_TRACE(path);
		SetPath(kSettings + path);
		ASSERT_NE(be_roster->Launch(kDisplaySettings), B_OK);
		SetPath(kSettings + "lingering");
		team_id team = -1;
		ASSERT_EQ(be_roster->Launch(kDisplaySettings, nullptr, &team), B_OK);
		fStarted.push_back(team);
		kill(team, SIGKILL);
		ASSERT_TRUE(WaitUntil(AllChildrenGone));
	}
}

// Launches from many threads at once start exactly one copy; all the others find it.
TEST_F(BRosterTest, LaunchesAtOnceFromManyThreadsStartOneCopy)
{
	SetPath(kSettings + "lingering");
	constexpr int kThreads = 16;
	std::vector<status_t> statuses(kThreads);
	std::vector<team_id> teams(kThreads, -1);
	std::atomic<bool> go{false};
	std::vector<std::thread> threads;
	for (int index = 0; index < kThreads; index++) {
		threads.emplace_back([&, index] {
			while (!go) {
			}
			statuses[index] = be_roster->Launch(kDisplaySettings, nullptr, &teams[index]);
		});
	}
	go = true;
	for (std::thread& thread : threads)
		thread.join();
	ASSERT_EQ(std::count(statuses.begin(), statuses.end(), B_OK), 1);
	EXPECT_EQ(std::count(statuses.begin(), statuses.end(), B_ALREADY_RUNNING), kThreads - 1);
	const team_id started = teams[std::find(statuses.begin(), statuses.end(), B_OK)
		- statuses.begin()];
	fStarted.push_back(started);
	EXPECT_EQ(std::count(teams.begin(), teams.end(), started), kThreads);
	EXPECT_EQ(ListChildren().living, std::vector<pid_t>{started});
}

TEST_F(BRosterTest, AProgramThatStaysOpenRunsDetachedWithoutBlocking)
{
	// A descriptor without close-on-exec that the started program must not inherit.
	const int leaky = open("/dev/null", O_RDONLY);
	ASSERT_GE(leaky, 0);
	SetPath(kSettings + "lingering");
	team_id team = -1;
	const status_t status = be_roster->Launch(kDisplaySettings, nullptr, &team);
	close(leaky);
	ASSERT_EQ(status, B_OK);
	ASSERT_GT(team, 0);
	fStarted.push_back(team);

	// Launch has returned while the program still runs.
	const std::optional<ProcessStatus> running = StatusOf(team);
	ASSERT_TRUE(running);
	EXPECT_NE(running->state, 'Z');
	EXPECT_EQ(running->session, team) << "not in a session of its own";

	const std::string proc = "/proc/" + std::to_string(team);
	ASSERT_TRUE(WaitUntil([&proc] {
		std::ifstream comm(proc + "/comm");
		std::string name;
		return std::getline(comm, name) && name == "sleep";
	}));
	EXPECT_EQ(std::filesystem::read_symlink(proc + "/fd/0"), "/dev/null");
	// The kernel names the new program a moment before it closes the descriptors marked
	// close-on-exec (the shell's script), so look until they are gone; a leaked one never goes.
	const std::vector<std::string> standardOnly = {"0", "1", "2"};
	std::vector<std::string> descriptors;
	WaitUntil([&] {
		descriptors.clear();
		for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd"))
			descriptors.push_back(entry.path().filename());
		std::sort(descriptors.begin(), descriptors.end());
		return descriptors == standardOnly;
	});
	EXPECT_EQ(descriptors, standardOnly);
}

}  // namespace
