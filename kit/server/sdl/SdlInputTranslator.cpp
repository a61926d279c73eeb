// SPDX-License-Identifier: MIT
#include "SdlInputTranslator.h"

#include <algorithm>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <SDL.h>
#include <Utf8.h>

namespace kit {

namespace {

// Turns SDL's mouse, key and text events into the kit's input, carrying state from one event to
// the next. A key-down records the modifiers and decides whether the text that follows is dropped,
// and TranslateText relies on both; button events update the held set that mouse input reports.
// Events therefore have to come in SDL's order.
bool IsCommandCombination(const SDL_Keysym& key)
{
	// Printable ASCII without Space, which KitBytesForSdlKey has dealt with by then: Ctrl+C has
	// sym 0x63 and counts, while F1 lies far above 0x7f and does not.
	return (key.mod & (KMOD_ALT | KMOD_CTRL)) != 0 && key.sym >= 0x21 && key.sym < 0x7f;
}

}  // namespace

int32 KitButtonForSdlButton(uint8 button)
{
	switch (button) {
		case SDL_BUTTON_LEFT:
			return B_PRIMARY_MOUSE_BUTTON;
		case SDL_BUTTON_RIGHT:
			return B_SECONDARY_MOUSE_BUTTON;
		case SDL_BUTTON_MIDDLE:
			return B_TERTIARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

int32 KitModifiersForSdlModifiers(uint16 modifiers)
{
	int32 kitModifiers = 0;
	if ((modifiers & KMOD_SHIFT) != 0)
		kitModifiers |= B_SHIFT_KEY;
	if ((modifiers & KMOD_ALT) != 0)
		kitModifiers |= B_COMMAND_KEY;
	if ((modifiers & KMOD_CTRL) != 0)
		kitModifiers |= B_CONTROL_KEY;
	return kitModifiers;
}

const char* KitBytesForSdlKey(int32 key)
{
	switch (key) {
		case SDLK_TAB:
			return "\t";
		case SDLK_RETURN:
		case SDLK_KP_ENTER:
			return "\n";
		case SDLK_SPACE:
			return " ";
		case SDLK_ESCAPE:
			return "\x1b";
		default:
			return nullptr;
	}
}

void SdlInputTranslator::SetPixelsPerPoint(float x, float y)
{
	// A scale of zero or less, or NaN, becomes 1, so positions never collapse to the origin.
	fPixelsPerPointX = x > 0 ? x : 1;
	fPixelsPerPointY = y > 0 ? y : 1;
}

void SdlInputTranslator::ResetButtons(uint32 sdlButtonState)
{
	fButtonsHeld = 0;
	for (uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT}) {
		if ((sdlButtonState & SDL_BUTTON(button)) != 0)
			fButtonsHeld |= KitButtonForSdlButton(button);
	}
}

bool SdlInputTranslator::TranslateMouse(const SDL_Event& event, SdlMouseInput* input)
{
	if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP)
		return false;
	const int32 button = KitButtonForSdlButton(event.button.button);
	// Left before fButtonsHeld changes, so a side button leaves no trace in the held set.
	if (button == 0)
		return false;
	// The set is updated before it is reported: with left and right held, releasing left reports
	// B_MOUSE_UP with only the secondary button.
	if (event.type == SDL_MOUSEBUTTONDOWN)
		fButtonsHeld |= button;
	else
		fButtonsHeld &= ~button;
	input->what = event.type == SDL_MOUSEBUTTONDOWN ? B_MOUSE_DOWN : B_MOUSE_UP;
	input->where = BPoint(event.button.x * fPixelsPerPointX, event.button.y * fPixelsPerPointY);
	input->buttons = fButtonsHeld;
	input->clicks = event.button.clicks > 0 ? event.button.clicks : 1;
	return true;
}

std::vector<SdlKeyInput> SdlInputTranslator::TranslateKey(const SDL_Event& event)
{
	if (event.type == SDL_KEYDOWN)
		return TranslateKeyDown(event);
	if (event.type == SDL_TEXTINPUT)
		return TranslateText(event);
	return {};
}

std::vector<SdlKeyInput> SdlInputTranslator::TranslateKeyDown(const SDL_Event& event)
{
	const SDL_Keysym& key = event.key.keysym;
	fModifiers = KitModifiersForSdlModifiers(key.mod);
	// Cleared on each key-down, so a skip whose text never came cannot swallow a later key's text.
	fSkipText = false;
	if (const char* bytes = KitBytesForSdlKey(key.sym)) {
		// Of these keys only Space comes as text as well.
		fSkipText = bytes[0] == ' ';
		return {SdlKeyInput{bytes, fModifiers}};
	}
	// With Alt or Ctrl held the text, if any comes, is not the key's letter.
	if (IsCommandCombination(key)) {
		// SDL's sym ignores Shift, so Ctrl+Shift+C gives "c" with B_SHIFT_KEY among the modifiers.
		fSkipText = true;
		return {SdlKeyInput{std::string(1, char(key.sym)), fModifiers}};
	}
	// Plain letters end here and arrive as text, which takes the modifiers just stored.
	return {};
}

std::vector<SdlKeyInput> SdlInputTranslator::TranslateText(const SDL_Event& event)
{
	if (fSkipText) {
		fSkipText = false;
		return {};
	}
	std::vector<SdlKeyInput> keys;
	const std::string text = event.text.text;
	// One key per character: "aé" is three bytes and gives keys of one and two bytes. The minimum
	// of 1 keeps the loop moving, and the other bound stops a sequence cut short at the end of the
	// text.
	for (size_t at = 0; at < text.size();) {
		// A byte that starts no sequence goes as a key of its own.
		const size_t length = std::min<size_t>(
			std::max<size_t>(Utf8SequenceLength(text[at]), 1), text.size() - at);
		keys.push_back(SdlKeyInput{text.substr(at, length), fModifiers});
		at += length;
	}
	return keys;
}

}  // namespace kit
