// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include <SupportDefs.h>

#include "Commands.h"

// A page of the program as the user reaches it: the main screen's test card, or a page of a
// test screen entered by its button and turned by primary clicks.
struct BenchPage {
	const char* name;
	uint32 enterCommand;  // 0 for the test card
	int32 screenID;
	int32 page;
	// How many floors the page may cost; kNoTarget for none.
	double target;
	// Not drawn: only the hand-over between the threads that every frame costs.
	bool handOverOnly = false;
};

constexpr double kNoTarget = 0;
constexpr double kFieldTarget = 2;
constexpr double kLineTarget = 3;
constexpr double kCardTarget = 6;

constexpr BenchPage kHandOver = {"hand_over", 0, 0, 0, 0, true};

constexpr std::array<BenchPage, 14> kBenchPages = {{
	{"test_card", 0, 0, 0, kCardTarget},
	{"geometry_1", kGeometryCommand, kGeometryScreenID, 1, kLineTarget},
	{"geometry_2", kGeometryCommand, kGeometryScreenID, 2, kLineTarget},
	{"geometry_3", kGeometryCommand, kGeometryScreenID, 3, kLineTarget},
	{"geometry_4", kGeometryCommand, kGeometryScreenID, 4, kLineTarget},
	{"colour_1", kColorCommand, kColorScreenID, 1, kFieldTarget},
	{"colour_2", kColorCommand, kColorScreenID, 2, kFieldTarget},
	{"colour_3", kColorCommand, kColorScreenID, 3, kFieldTarget},
	{"colour_4", kColorCommand, kColorScreenID, 4, kFieldTarget},
	// A black field with a small square: measured, with no target of its own.
	{"colour_5", kColorCommand, kColorScreenID, 5, kNoTarget},
	{"moire_1", kMoireCommand, kMoireScreenID, 1, kFieldTarget},
	{"moire_2", kMoireCommand, kMoireScreenID, 2, kFieldTarget},
	{"moire_3", kMoireCommand, kMoireScreenID, 3, kLineTarget},
	{"moire_4", kMoireCommand, kMoireScreenID, 4, kLineTarget},
}};

struct BenchSize {
	int32 width;
	int32 height;
	std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

constexpr std::array<BenchSize, 3> kBenchSizes = {{{1600, 1200}, {3840, 2160}, {7680, 4320}}};
