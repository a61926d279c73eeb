// SPDX-License-Identifier: MIT
#pragma once

#include <SupportDefs.h>

// The commands of the program, posted to the test window.
enum : uint32 {
	kGeometryCommand = 'Geom',
	kColorCommand = 'Colo',
	kMoireCommand = 'Moir',
	kNextPageCommand = 'LEcl',
	kPreviousPageCommand = 'RIcl',
	kMediaCommand = 'Mdia',
	kScreenCommand = 'Scrn',
	kQuitCommand = 'Quit',
	kFocusCommand = 'Focu',
	kBrightContrastCommand = 'BrCo',
	kConvergenceCommand = 'Conv',
	kResolutionCommand = 'Reso',
	kReadabilityCommand = 'Read',
	kJumpingCommand = 'Jump',
	kSoundCommand = 'Soun',
};

// The "screen_id" of the click messages.
enum : int32 {
	kGeometryScreenID = 1,
	kColorScreenID = 2,
	kMoireScreenID = 3,
};
