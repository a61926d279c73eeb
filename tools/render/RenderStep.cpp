// SPDX-License-Identifier: MIT
#include "RenderStep.h"

#include <charconv>
#include <cmath>

#include <InterfaceDefs.h>
#include <ToolOutput.h>

namespace {

// Turns the text of one script step, such as "click:1@10,20", into a RenderStep, and reads sizes
// and colour space names for the command line too. ParseRenderStep splits the text at its first
// colon, takes the kind from the verb and lets a helper read the rest into the fields that kind
// uses. A helper that returns false may have filled some fields already, which does no harm
// because the step is a local that is then dropped. Space and key names must match their table
// exactly, case included.
struct NamedSpace {
	const char* name;
	color_space space;
};

constexpr NamedSpace kSpaces[] = {
	{"B_CMAP8", B_CMAP8}, {"B_RGB15", B_RGB15}, {"B_RGB16", B_RGB16},
	{"B_RGB24", B_RGB24}, {"B_RGB32", B_RGB32}, {"B_GRAY8", B_GRAY8},
};

struct NamedKey {
	const char* name;
	const char* bytes;
	int32 modifiers;
};

constexpr NamedKey kKeys[] = {
	{"Tab", "\t", 0}, {"Shift+Tab", "\t", B_SHIFT_KEY}, {"space", " ", 0},
	{"Return", "\n", 0}, {"Escape", "\x1b", 0}, {"Alt+q", "q", B_COMMAND_KEY},
};

// from_chars stops at the first character it cannot use, so "12a" leaves ptr short of end and is
// refused. A leading space or '+' fails too, and a value beyond int32 sets ec.
bool ParseInt(const std::string& text, int32* value)
{
	const char* end = text.data() + text.size();
	auto result = std::from_chars(text.data(), end, *value);
	return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool ParseFloat(const std::string& text, float* value)
{
	const char* end = text.data() + text.size();
	auto result = std::from_chars(text.data(), end, *value);
	// from_chars also reads "inf" and "nan", which are no use as coordinates.
	return result.ec == std::errc() && result.ptr == end && !text.empty() && std::isfinite(*value);
}

bool ParseClick(const std::string& argument, RenderStep* step)
{
	// Without an '@', at is npos and substr(0, npos) is the whole argument: "1" sets the buttons
	// and leaves the point empty, for the screen's centre.
	const size_t at = argument.find('@');
	if (!ParseInt(argument.substr(0, at), &step->buttons) || step->buttons < 0)
		return false;
	if (at == std::string::npos)
		return true;
	const std::string point = argument.substr(at + 1);
	const size_t comma = point.find(',');
	BPoint where;
	if (comma == std::string::npos || !ParseFloat(point.substr(0, comma), &where.x)
		|| !ParseFloat(point.substr(comma + 1), &where.y))
		return false;
	step->at = where;
	return true;
}

bool ParseKey(const std::string& argument, RenderStep* step)
{
	for (const NamedKey& key : kKeys) {
		if (argument == key.name) {
			step->keyBytes = key.bytes;
			step->modifiers = key.modifiers;
			return true;
		}
	}
	return false;
}

bool ParseMode(const std::string& argument, RenderStep* step)
{
	const size_t colon = argument.find(':');
	if (!ParseSize(argument.substr(0, colon), &step->width, &step->height))
		return false;
	if (colon == std::string::npos)
		return true;
	step->space = ParseColorSpace(argument.substr(colon + 1));
	return step->space.has_value();
}

}  // namespace

bool ParseSize(const std::string& text, int32* width, int32* height)
{
	const size_t x = text.find('x');
	if (x == std::string::npos || !ParseInt(text.substr(0, x), width)
		|| !ParseInt(text.substr(x + 1), height))
		return false;
	// Both outputs are already written here, so they mean nothing to the caller after false.
	return *width >= 1 && *height >= 1 && *width <= 16384 && *height <= 16384;
}

std::optional<color_space> ParseColorSpace(const std::string& name)
{
	for (const NamedSpace& named : kSpaces) {
		if (name == named.name)
			return named.space;
	}
	return std::nullopt;
}

std::optional<RenderStep> ParseRenderStep(const std::string& text, std::string* error)
{
	// Only the first colon splits: "mode:800x600:B_RGB16" gives the verb "mode" and the argument
	// "800x600:B_RGB16", and a file name may hold colons.
	const size_t colon = text.find(':');
	const std::string verb = text.substr(0, colon);
	const std::string argument = colon == std::string::npos ? "" : text.substr(colon + 1);
	RenderStep step;
	step.text = text;
	bool valid = colon != std::string::npos && !argument.empty();
	if (valid && verb == "press") {
		step.kind = RenderStep::Kind::Press;
		step.name = argument;
	} else if (valid && verb == "click") {
		step.kind = RenderStep::Kind::Click;
		valid = ParseClick(argument, &step);
	} else if (valid && verb == "key") {
		step.kind = RenderStep::Kind::Key;
		valid = ParseKey(argument, &step);
	} else if (valid && verb == "mode") {
		step.kind = RenderStep::Kind::Mode;
		valid = ParseMode(argument, &step);
	} else if (valid && verb == "png") {
		step.kind = RenderStep::Kind::Png;
		step.name = argument;
	} else if (valid && verb == "calls") {
		step.kind = RenderStep::Kind::Calls;
		step.name = argument;
	} else {
		valid = false;
	}
	if (!valid) {
		*error = "unusable step \"" + tool::Printable(text) + "\"";
		return std::nullopt;
	}
	return step;
}
