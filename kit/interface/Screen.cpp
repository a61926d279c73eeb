#include "Screen.h"

#include <Display.h>

namespace {

bool CurrentMode(screen_id id, kit::ScreenMode* mode)
{
	kit::Display* display = kit::Display::Current();
	if (display == nullptr || id.id != B_MAIN_SCREEN_ID.id)
		return false;
	*mode = display->Mode();
	return true;
}

}  // namespace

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
	return BRect(0, 0, static_cast<float>(mode.width - 1), static_cast<float>(mode.height - 1));
}

color_space BScreen::ColorSpace() const
{
	kit::ScreenMode mode;
	if (!CurrentMode(fID, &mode))
		return B_NO_COLOR_SPACE;
	return mode.space;
}
