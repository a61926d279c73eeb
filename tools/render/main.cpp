// SPDX-License-Identifier: MIT
// plavora-render: runs Plavora on a headless screen, driven by a script, and writes what it
// shows as PNG files and its drawing calls as JSON Lines.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <Exhaustion.h>
#include <ToolOutput.h>

#include "RenderSession.h"
#include "RenderStep.h"

namespace {

// Reads the command line into options and steps, plays the steps in one RenderSession and turns
// the outcome into the exit status. The whole line is parsed before the session exists, so a bad
// last step stops the run before the first one is played. Standard output is flushed once more at
// the end, because a lost output must change the status of a run that otherwise went well.
const char* const kUsage =
	"usage: plavora-render [--size WxH] [--space SPACE] [--timing] STEP...\n"
	"  --size WxH     the main screen's mode at start (default 1600x1200)\n"
	"  --space SPACE  its colour space: B_CMAP8, B_RGB15, B_RGB16, B_RGB24, B_RGB32 (default), B_GRAY8\n"
	"  --timing       after each step, print \"STEP: N ms\": the time from the step's input to idle\n"
	"STEP, run in order; after each the tool waits until the program is idle:\n"
	"  press:NAME     a primary click at the centre of the button whose name is NAME\n"
	"                 (an alert's buttons also by their label: press:Cool)\n"
	"  click:B        mouse-down and mouse-up at the screen's centre with buttons mask B\n"
	"  click:B@X,Y    the same at the point (X, Y)\n"
	"  key:KEY        one key press: Tab, Shift+Tab, space, Return, Escape, Alt+q\n"
	"  mode:WxH       change the main screen's mode; mode:WxH:SPACE also its colour space\n"
	"  png:FILE       write the screen as shown now: RGB PNG, the screen's size\n"
	"  calls:FILE     write the drawing calls made since the previous calls: step (or the start)\n"
	"Each FILE appears whole or not at all. Exit status: 0 done, 1 a file or the output could\n"
	"not be written, 2 unusable arguments or no such button, 3 the program did not go idle.\n";

struct Options {
	int32 width = 1600;
	int32 height = 1200;
	color_space space = B_RGB32;
	bool timing = false;
	std::vector<RenderStep> steps;
};

// Negative, to stay apart from the session's exit statuses, which run from 0 to 3.
constexpr int kHelpShown = -1;

int Unusable(const std::string& reason)
{
	tool::Complain("plavora-render", reason + " (see --help)");
	return RenderSession::kUnusable;
}

int StandardOutputLost(const std::string& reason)
{
	tool::Complain("plavora-render", "cannot write the standard output: " + reason);
	return RenderSession::kFailed;
}

// 0 when the options are usable, kHelpShown after --help, else the exit status.
int ParseOptions(int argc, char** argv, Options* options)
{
	for (int i = 1; i < argc; i++) {
		const std::string argument = argv[i];
		const bool hasValue = i + 1 < argc;
		if (argument == "--help" || argument == "-h") {
			// Returns at once, so arguments after --help are not looked at, while a bad one before
			// it has already failed. main flushes the text.
			std::fputs(kUsage, stdout);
			return kHelpShown;
		} else if (argument == "--size") {
			// hasValue is tested before ++i, so a trailing --size does not read the null pointer
			// that ends argv. The increment also keeps the value from being taken for a step.
			if (!hasValue || !ParseSize(argv[++i], &options->width, &options->height))
				return Unusable("--size wants WxH, each from 1 to 16384");
		} else if (argument == "--space") {
			auto space = hasValue ? ParseColorSpace(argv[++i]) : std::nullopt;
			if (!space)
				return Unusable("--space wants one of B_CMAP8, B_RGB15, B_RGB16, B_RGB24, B_RGB32, B_GRAY8");
			options->space = *space;
		} else if (argument == "--timing") {
			options->timing = true;
		} else {
			// Whatever is no option must be a step, so a mistyped option is reported as an
			// unusable step.
			std::string error;
			auto step = ParseRenderStep(argument, &error);
			if (!step)
				return Unusable(error);
			options->steps.push_back(*step);
		}
	}
	if (options->steps.empty())
		return Unusable("no STEP given");
	return 0;
}

}  // namespace

int main(int argc, char** argv)
{
	// Whatever runs out, here or on the program's threads, ends the tool in one line.
	kit::EndInOneLineOnExhaustion();
	tool::KeepStandardStreams();
	Options options;
	std::string reason;
	if (const int status = ParseOptions(argc, argv, &options); status == kHelpShown)
		return tool::FlushStandardOutput(&reason) ? 0 : StandardOutputLost(reason);
	else if (status != 0)
		return status;
	// The lambda ends the session's life before the flush below: its destructor joins the
	// program's thread, or leaves the process at once if that thread is still running.
	int status = [&] {
		RenderSession session(options.width, options.height, options.space, options.timing);
		return session.Run(options.steps);
	}();
	// A failed run keeps its own status: 2 stays 2 even when the flush fails as well.
	if (!tool::FlushStandardOutput(&reason) && status == RenderSession::kOK)
		status = StandardOutputLost(reason);
	// Here the program's thread has ended after all, else the session's destructor would have left
	// the process. _Exit skips the static destructors and atexit handlers.
	if (status == RenderSession::kNotIdle)
		std::_Exit(status);
	return status;
}
