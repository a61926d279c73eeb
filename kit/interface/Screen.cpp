// SPDX-License-Identifier: MIT
#include "Screen.h"

#include <Application.h>
#include <Compositor.h>

// Each query fetches the mode afresh from the application's compositor through CurrentMode, which
// returns false and leaves the mode unwritten when there is no application, no compositor or the
// id is not the main screen's.
bool BScreen::CurrentMode(screen_id id, kit::ScreenMode* mode)
{
	kit::Compositor* compositor = be_app != nullptr ? be_app->Compositor(kit::KitKey()) : nullptr;
	if (compositor == nullptr || id.id != B_MAIN_SCREEN_ID.id)
		return false;
	*mode = compositor->Screen().Mode();
	return true;
}

BScreen::BScreen(screen_id id)
	: fID(id)
{
}

BScreen::~BScreen() = default;

bool BScreen::IsValid() const
{
	kit::ScreenMode mode;
	return CurrentMode(fID, &mode);
}

BRect BScreen::Frame() const
{
	kit::ScreenMode mode;
	if (!CurrentMode(fID, &mode))
		return BRect();
	// Edges are inclusive: a mode 1920 pixels wide ends at 1919.
	return BRect(0, 0, static_cast<float>(mode.width - 1), static_cast<float>(mode.height - 1));
}

color_space BScreen::ColorSpace() const
{
	kit::ScreenMode mode;
	if (!CurrentMode(fID, &mode))
		return B_NO_COLOR_SPACE;
	return mode.space;
}
