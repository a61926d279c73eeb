// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <MonitorInfo.h>

// What Plavora's command line asks for. The program itself takes no arguments; these are the
// options of a Linux program, read before the application opens its display.
struct CommandLine {
	enum Action {
		kRun,
		kHelp,
		kVersion,
		kListDisplays,
		// A usage error: problem says what, in one line.
		kMistake,
	};

	Action action = kRun;
	// The monitor given with --display, else the desktop's own choice.
	int32 display = kit::B_DEFAULT_MONITOR;
	std::string problem;
};

// Reads argv[1] onwards. A later --help, --version or --list-displays wins over an earlier one;
// any mistake wins over them all.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text --help prints, and --version's line.
std::string UsageText();
std::string VersionText();

// A line of --list-displays.
std::string DisplayLine(const kit::MonitorInfo& monitor);
