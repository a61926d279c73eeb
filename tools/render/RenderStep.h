// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <GraphicsDefs.h>
#include <Point.h>

// One step of a scripted run, as written on the command line.
struct RenderStep {
	enum class Kind { Press, Click, Key, Mode, Png, Calls };

	std::string text;
	Kind kind;
	std::string name;           // Press: the button; Png, Calls: the file
	int32 buttons = 0;          // Click
	std::optional<BPoint> at;   // Click: the point, else the screen's centre
	std::string keyBytes;       // Key
	int32 modifiers = 0;        // Key
	int32 width = 0;            // Mode
	int32 height = 0;
	std::optional<color_space> space;
};

// The step, or nothing with the reason in error.
std::optional<RenderStep> ParseRenderStep(const std::string& text, std::string* error);
bool ParseSize(const std::string& text, int32* width, int32* height);
std::optional<color_space> ParseColorSpace(const std::string& name);
