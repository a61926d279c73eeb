// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// A monitor's index: decimal digits only, no sign, and small enough for an int32.
bool ReadIndex(std::string_view text, int32* index)
{
	// Nine digits reach at most 999999999, under the int32 limit of 2147483647, so the conversion
	// below cannot overflow. Leading zeros count towards the nine.
	if (text.empty() || text.size() > 9)
		return false;
	for (char c : text) {
		// std::from_chars would accept a leading minus, so "-1" has to be stopped here.
		if (c < '0' || c > '9')
			return false;
	}
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *index);
	return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
	CommandLine line;
	// Returning this at the first mistake ends the parse, so an earlier --help is overridden and
	// later arguments go unread.
	auto mistake = [&line](const std::string& problem) {
		line.action = CommandLine::kMistake;
		line.problem = problem;
		return line;
	};
	for (int index = 1; index < argc; index++) {
		const std::string_view argument = argv[index];
		if (argument == "-h" || argument == "--help") {
			line.action = CommandLine::kHelp;
		} else if (argument == "--version") {
			line.action = CommandLine::kVersion;
		} else if (argument == "--list-displays") {
			line.action = CommandLine::kListDisplays;
		} else if (argument == "--display" || argument.starts_with("--display=")) {
			// Both spellings meet in the same check: "--display 1" takes the next argument,
			// "--display=1" the text after the sign. "--display=" leaves an empty value, which
			// ReadIndex refuses.
			std::string_view value;
			if (argument == "--display") {
				if (index + 1 >= argc)
					return mistake("--display needs the number of a display");
				// The increment consumes the value, so the loop does not meet it again as an
				// unexpected argument. Whatever follows is taken: "--display --help" is reported
				// as a bad number.
				value = argv[++index];
			} else {
				value = argument.substr(std::strlen("--display="));
			}
			if (!ReadIndex(value, &line.display)) {
				return mistake("--display takes the number of a display, not '"
					+ std::string(value) + "'");
			}
		} else if (argument.starts_with("-")) {
			return mistake("unknown option '" + std::string(argument) + "'");
		} else {
			return mistake("unexpected argument '" + std::string(argument) + "'");
		}
	}
	return line;
}

std::string UsageText()
{
	return "Usage: plavora [--display N]\n"
		   "       plavora --list-displays | --help | --version\n"
		   "\n"
		   "Shows a test card full screen, and geometry, colour and moire test screens;\n"
		   "the primary mouse button steps forward, the secondary back.\n"
		   "\n"
		   "  --display N      test display N (see --list-displays) instead of the main one\n"
		   "  --list-displays  list the displays: number, name, size in pixels, colour\n"
		   "                   depth and refresh rate\n"
		   "  -h, --help       show this help\n"
		   "  --version        show the version\n";
}

std::string VersionText()
{
	// PLAVORA_VERSION has to be a string literal, since it is joined to its neighbours at compile
	// time.
	return "plavora " PLAVORA_VERSION "\n";
}

std::string DisplayLine(const kit::MonitorInfo& monitor)
{
	// A nameless monitor with refresh rate 0 reads "0: (no name), 1920x1080 pixels, 24-bit colour,
	// refresh rate unknown".
	std::string line = std::to_string(monitor.index) + ": "
		+ (monitor.name.empty() ? std::string("(no name)") : monitor.name) + ", "
		+ std::to_string(monitor.width) + "x" + std::to_string(monitor.height) + " pixels, "
		+ std::to_string(monitor.bitsPerPixel) + "-bit colour, "
		+ (monitor.refreshRate > 0 ? std::to_string(monitor.refreshRate) + " Hz"
								   : std::string("refresh rate unknown"));
	if (monitor.isDefault)
		line += ", the main screen";
	return line + "\n";
}
