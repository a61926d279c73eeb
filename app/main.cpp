// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include <MainMonitor.h>
#include <StartUp.h>

#include "App.h"
#include "CommandLine.h"

namespace {

// Needs no App object, so listing opens no window. The list goes to stdout and a failure to stderr
// with status 1, which keeps piped output free of error text.
int ListDisplays()
{
	std::vector<kit::MonitorInfo> monitors;
	std::string failure;
	if (!kit::ListMonitors(&monitors, &failure)) {
		std::fprintf(stderr, "plavora: cannot open the display: %s\n", failure.c_str());
		return 1;
	}
	for (const kit::MonitorInfo& monitor : monitors)
		std::fputs(DisplayLine(monitor).c_str(), stdout);
	return 0;
}

// A display that is not there is the user's mistake, told apart from having no display at all.
int CheckDisplay(int32 display)
{
	std::vector<kit::MonitorInfo> monitors;
	std::string failure;
	if (!kit::ListMonitors(&monitors, &failure)) {
		std::fprintf(stderr, "plavora: cannot open the display: %s\n", failure.c_str());
		return 1;
	}
	// The cast turns a negative number into a huge one, which fails the test too. With two
	// monitors, 0 and 1 pass and 2 does not.
	if (size_t(display) < monitors.size())
		return 0;
	const std::string which = monitors.size() == 1
		? std::string("the only display is 0")
		: "the displays are 0 to " + std::to_string(monitors.size() - 1);
	std::fprintf(stderr, "plavora: there is no display %d; %s (see plavora --list-displays)\n",
		int(display), which.c_str());
	// The same status as a command-line mistake; 1 is kept for displays that could not be listed.
	return 2;
}

}  // namespace

int main(int argc, char** argv)
{
	kit::GuardTheStartUp();
	const CommandLine line = ParseCommandLine(argc, argv);
	switch (line.action) {
		case CommandLine::kMistake:
			std::fprintf(stderr, "plavora: %s (see plavora --help)\n", line.problem.c_str());
			return 2;
		case CommandLine::kHelp:
			std::fputs(UsageText().c_str(), stdout);
			return 0;
		case CommandLine::kVersion:
			std::fputs(VersionText().c_str(), stdout);
			return 0;
		case CommandLine::kListDisplays:
			return ListDisplays();
		case CommandLine::kRun:
			break;
	}
	if (line.display != kit::B_DEFAULT_MONITOR) {
		if (const int status = CheckDisplay(line.display); status != 0)
			return status;
		// This has to come before App is constructed, because the constructor already asks for the
		// main screen's frame and sizes the window to it.
		kit::SetMainMonitor(line.display);
	}
	App app;
	app.Run();
	kit::EndWithTheProcess();
	return 0;
}
