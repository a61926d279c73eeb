// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <MainMonitor.h>

#include "CommandLine.h"

// How the options are read, and a line of --list-displays; the statuses and what reaches the
// terminal are the e2e suite's (command_line_test.py).
namespace {

// Runs argument lists through ParseCommandLine and compares the action, display and problem text
// that come back, then pins the wording of the display, version and usage texts. The helper puts
// the program's name in front, as in main's argv, so the tables hold only what a user types after
// it. Most checks are EXPECTs labelled with the arguments, so one bad case doesn't hide the rest.
CommandLine Parse(std::vector<const char*> arguments)
{
	arguments.insert(arguments.begin(), "plavora");
	return ParseCommandLine(int(arguments.size()), arguments.data());
}

TEST(CommandLineTest, ReadsEachOption)
{
	struct Case {
		std::vector<const char*> arguments;
		CommandLine::Action action;
		int32 display;
	};
	// With no --display the display stays B_DEFAULT_MONITOR. When options repeat or compete the
	// last one wins: displays 1 then 2 give 2, and --help then --version gives the version.
	// Choosing another action doesn't discard a display already read.
	const Case cases[] = {
		{{}, CommandLine::kRun, kit::B_DEFAULT_MONITOR},
		{{"--display", "0"}, CommandLine::kRun, 0},
		{{"--display", "12"}, CommandLine::kRun, 12},
		{{"--display=3"}, CommandLine::kRun, 3},
		{{"--display", "1", "--display", "2"}, CommandLine::kRun, 2},
		{{"--help"}, CommandLine::kHelp, kit::B_DEFAULT_MONITOR},
		{{"-h"}, CommandLine::kHelp, kit::B_DEFAULT_MONITOR},
		{{"--version"}, CommandLine::kVersion, kit::B_DEFAULT_MONITOR},
		{{"--list-displays"}, CommandLine::kListDisplays, kit::B_DEFAULT_MONITOR},
		{{"--help", "--version"}, CommandLine::kVersion, kit::B_DEFAULT_MONITOR},
		{{"--display", "1", "--list-displays"}, CommandLine::kListDisplays, 1},
	};
	for (const Case& one : cases) {
		const CommandLine line = Parse(one.arguments);
		const std::string which = ::testing::PrintToString(one.arguments);
		EXPECT_EQ(line.action, one.action) << which;
		EXPECT_EQ(line.display, one.display) << which;
		EXPECT_EQ(line.problem, "") << which;
	}
}

TEST(CommandLineTest, AMistakeWinsOverEveryOptionAndSaysWhatItIs)
{
	struct Case {
		std::vector<const char*> arguments;
		const char* problem;
	};
	// A mistake wins even after a valid --help. Numbers are plain digits: a sign, a leading space
	// and 0x are refused, and so is the ten-digit 1234567890, although it would fit an int32. A
	// bare --display lacks its number, while --display= has an empty one, so their messages
	// differ.
	const Case cases[] = {
		{{"--bogus"}, "unknown option '--bogus'"},
		{{"--help", "-v"}, "unknown option '-v'"},
		{{"--version", "now"}, "unexpected argument 'now'"},
		{{"--display"}, "--display needs the number of a display"},
		{{"--display", "-2"}, "--display takes the number of a display, not '-2'"},
		{{"--display", "0x1"}, "--display takes the number of a display, not '0x1'"},
		{{"--display", " 1"}, "--display takes the number of a display, not ' 1'"},
		{{"--display", "1234567890"}, "--display takes the number of a display, not '1234567890'"},
		{{"--display="}, "--display takes the number of a display, not ''"},
		{{"--displays"}, "unknown option '--displays'"},
	};
	for (const Case& one : cases) {
		const CommandLine line = Parse(one.arguments);
		const std::string which = ::testing::PrintToString(one.arguments);
		EXPECT_EQ(line.action, CommandLine::kMistake) << which;
		EXPECT_EQ(line.problem, one.problem) << which;
	}
}

TEST(CommandLineTest, ADisplayLineGivesEverythingKnownAboutTheMonitor)
{
	struct Case {
		kit::MonitorInfo monitor;
		const char* line;
	};
	// A refresh rate of 0 means unknown, an empty name is replaced by a placeholder, and only the
	// main screen gets the extra words at the end.
	const Case cases[] = {
		{{0, "DELL U2415 24\"", 1920, 1200, 24, 60, true},
			"0: DELL U2415 24\", 1920x1200 pixels, 24-bit colour, 60 Hz, the main screen\n"},
		{{1, "HDMI-1", 3840, 2160, 32, 144, false},
			"1: HDMI-1, 3840x2160 pixels, 32-bit colour, 144 Hz\n"},
		{{2, "screen", 800, 600, 8, 0, false},
			"2: screen, 800x600 pixels, 8-bit colour, refresh rate unknown\n"},
		{{3, "", 640, 480, 16, 75, false}, "3: (no name), 640x480 pixels, 16-bit colour, 75 Hz\n"},
	};
	for (const Case& one : cases)
		EXPECT_EQ(DisplayLine(one.monitor), one.line);
}

TEST(CommandLineTest, TheVersionLineIsTheProgramsNameAndVersion)
{
	EXPECT_EQ(VersionText(), "plavora " PLAVORA_VERSION "\n");
	// Only the start of the usage text is fixed, so the option descriptions can change freely.
	EXPECT_EQ(UsageText().rfind("Usage: plavora", 0), 0u);
}

}  // namespace
