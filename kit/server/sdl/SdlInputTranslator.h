// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <Point.h>
#include <SupportDefs.h>

union SDL_Event;

namespace kit {

struct SdlMouseInput {
	uint32 what = 0;  // B_MOUSE_DOWN or B_MOUSE_UP
	BPoint where;  // in screen pixels
	int32 buttons = 0;  // every button held once the event is done
	int32 clicks = 1;
};

struct SdlKeyInput {
	std::string bytes;
	int32 modifiers = 0;
};

// The kit's names for SDL's: 0 where the kit has none.
int32 KitButtonForSdlButton(uint8 button);
int32 KitModifiersForSdlModifiers(uint16 modifiers);
// The bytes of a key that SDL reports only as a key, not as text; null for the others.
const char* KitBytesForSdlKey(int32 key);

// Turns SDL's mouse, key and text events into the kit's input. It keeps the buttons held, since
// SDL's own mouse state may already be ahead of the event in hand.
class SdlInputTranslator {
public:
	// Window points to screen pixels, for desktops that scale windows.
	void SetPixelsPerPoint(float x, float y);
	// What SDL says is held now, after the window had no say over the mouse for a while.
	void ResetButtons(uint32 sdlButtonState);

	// A button event as B_MOUSE_DOWN or B_MOUSE_UP; false for anything else.
	bool TranslateMouse(const SDL_Event& event, SdlMouseInput* input);
	// A key or text event as the B_KEY_DOWNs it makes, in order; none for most key events.
	std::vector<SdlKeyInput> TranslateKey(const SDL_Event& event);

private:
	std::vector<SdlKeyInput> TranslateKeyDown(const SDL_Event& event);
	std::vector<SdlKeyInput> TranslateText(const SDL_Event& event);

	int32 fButtonsHeld = 0;
	int32 fModifiers = 0;
	// The key just delivered also comes as text; that text is not a key of its own.
	bool fSkipText = false;
	float fPixelsPerPointX = 1;
	float fPixelsPerPointY = 1;
};

}  // namespace kit
