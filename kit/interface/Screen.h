// SPDX-License-Identifier: MIT
#pragma once

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

namespace kit {
struct ScreenMode;
}

// A screen. Frame and ColorSpace report the current mode, asked afresh on every call, and are
// safe from any thread.
class BScreen {
public:
	explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);
	~BScreen();

	bool IsValid() const;
	// (0, 0, width - 1, height - 1) of the current mode.
	BRect Frame() const;
	color_space ColorSpace() const;

private:
	static bool CurrentMode(screen_id id, kit::ScreenMode* mode);

	screen_id fID;
};
