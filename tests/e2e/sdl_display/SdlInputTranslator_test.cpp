// SPDX-License-Identifier: MIT
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <SDL.h>
#include <SdlInputTranslator.h>

namespace {

// Feeds hand-made SDL events to kit::SdlInputTranslator and compares the mouse and key input that
// comes out. The helpers fill the event structs directly, so SDL itself is never started. The
// translator remembers things from one event to the next, such as the buttons held, so each test
// makes its own and the order of events is part of the case. Button sequences and key cases are
// tables run by parameterised tests.
SDL_Event ButtonEvent(uint32 type, uint8 button, int32 x = 10, int32 y = 20, uint8 clicks = 1)
{
	SDL_Event event = {};
	event.type = type;
	event.button.button = button;
	event.button.x = x;
	event.button.y = y;
	event.button.clicks = clicks;
	return event;
}

SDL_Event KeyEvent(SDL_Keycode key, uint16 modifiers = KMOD_NONE)
{
	SDL_Event event = {};
	event.type = SDL_KEYDOWN;
	event.key.keysym.sym = key;
	event.key.keysym.mod = modifiers;
	return event;
}

SDL_Event TextEvent(const char* text)
{
	SDL_Event event = {};
	event.type = SDL_TEXTINPUT;
	// The text field is a fixed array; SDL_strlcpy cuts longer text to fit and keeps the closing
	// zero.
	SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
	return event;
}

// One event, and what the translator must report straight after it.
struct ButtonStep {
	uint32 type;
	uint8 button;
	uint32 what;
	int32 buttons;  // every button held once the event is done
};

struct ButtonSequence {
	const char* name;
	std::vector<ButtonStep> steps;
};

// The masks are sums of primary 1, secondary 2 and tertiary 4. In left_then_right_held they run 1,
// 3, 2, 0: letting go of the left button removes its bit alone. SDL numbers the middle button 2
// and the right one 3, so a mask shifted straight from SDL's numbers would swap the two and fail
// here.
const std::array kButtonSequences = {
	ButtonSequence{"left_click", {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, B_MOUSE_DOWN, 1},
		{SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, B_MOUSE_UP, 0}}},
	ButtonSequence{"right_click", {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, B_MOUSE_DOWN, 2},
		{SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, B_MOUSE_UP, 0}}},
	ButtonSequence{"middle_click", {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, B_MOUSE_DOWN, 4},
		{SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, B_MOUSE_UP, 0}}},
	ButtonSequence{"left_then_right_held", {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, B_MOUSE_DOWN, 1},
		{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, B_MOUSE_DOWN, 3},
		{SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, B_MOUSE_UP, 2},
		{SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, B_MOUSE_UP, 0}}},
	ButtonSequence{"all_three_held", {{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, B_MOUSE_DOWN, 4},
		{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, B_MOUSE_DOWN, 6},
		{SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, B_MOUSE_DOWN, 7}}},
};

class ButtonSequenceTest : public testing::TestWithParam<ButtonSequence> {};

TEST_P(ButtonSequenceTest, ReportsEveryButtonHeld)
{
	// One translator serves the whole sequence. A new one for each step would forget the earlier
	// press, and the second step of left_then_right_held would give 2 instead of 3.
	kit::SdlInputTranslator translator;
	for (const ButtonStep& step : GetParam().steps) {
		kit::SdlMouseInput input;
		ASSERT_TRUE(translator.TranslateMouse(ButtonEvent(step.type, step.button), &input));
		EXPECT_EQ(input.what, step.what);
		EXPECT_EQ(input.buttons, step.buttons);
	}
}

INSTANTIATE_TEST_SUITE_P(Sequences, ButtonSequenceTest, testing::ValuesIn(kButtonSequences),
	[](const testing::TestParamInfo<ButtonSequence>& info) { return info.param.name; });

TEST(SdlInputTranslator, ButtonsTheKitHasNoNameForAreNotDelivered)
{
	kit::SdlInputTranslator translator;
	kit::SdlMouseInput input;
	EXPECT_FALSE(translator.TranslateMouse(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), &input));
	// The refused press must leave nothing behind: the next mask holds the primary button alone.
	ASSERT_TRUE(translator.TranslateMouse(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), &input));
	EXPECT_EQ(input.buttons, B_PRIMARY_MOUSE_BUTTON);
}

TEST(SdlInputTranslator, ATouchTapIsAPrimaryClick)
{
	kit::SdlInputTranslator translator;
	SDL_Event tap = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
	// SDL marks the mouse events it makes from touches with this id, and sends finger events as
	// well. The mouse event is taken and the finger event refused, so one tap does not become two
	// clicks.
	tap.button.which = SDL_TOUCH_MOUSEID;
	kit::SdlMouseInput input;
	ASSERT_TRUE(translator.TranslateMouse(tap, &input));
	EXPECT_EQ(input.buttons, B_PRIMARY_MOUSE_BUTTON);
	SDL_Event finger = {};
	finger.type = SDL_FINGERDOWN;
	EXPECT_FALSE(translator.TranslateMouse(finger, &input));
}

TEST(SdlInputTranslator, PointsBecomeScreenPixelsAndClicksAreKept)
{
	kit::SdlInputTranslator translator;
	translator.SetPixelsPerPoint(2, 1.5);
	kit::SdlMouseInput input;
	ASSERT_TRUE(translator.TranslateMouse(
		ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 40, 2), &input));
	// Each axis has its own factor: 100 x 2 = 200 and 40 x 1.5 = 60.
	EXPECT_EQ(input.where, BPoint(200, 60));
	EXPECT_EQ(input.clicks, 2);
}

TEST(SdlInputTranslator, ResettingTakesSdlsStateForWhatIsHeld)
{
	kit::SdlInputTranslator translator;
	kit::SdlMouseInput input;
	translator.TranslateMouse(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), &input);
	// The release happened while another window had the mouse.
	translator.ResetButtons(SDL_BUTTON(SDL_BUTTON_RIGHT));
	ASSERT_TRUE(translator.TranslateMouse(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), &input));
	// The left button is forgotten and the right one taken from SDL's mask, so pressing the middle
	// one gives 2 + 4 = 6. Had the reset been ignored, it would be 1 + 4 = 5.
	EXPECT_EQ(input.buttons, B_SECONDARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON);
}

// A run of SDL events and the key-downs it must give, each as its bytes and modifiers.
struct KeyCase {
	const char* name;
	std::vector<SDL_Event> events;
	std::vector<std::pair<std::string, int32>> expected;
};

// SDL can report one typed character twice, as a key-down and as text, and it must be delivered
// once. In alt_q_once the text "q" adds nothing to the key; in alt_q_without_text no such text
// follows, and the later "a" must still come through. A text event carries no modifiers, so the
// shift in shifted_letter has to be remembered from the key-down before it.
std::vector<KeyCase> KeyCases()
{
	// One text event may hold several characters: the three bytes of utf8_characters_one_by_one
	// give two keys, c3 a9 together and then z. Modifier keys pressed alone give none.
	return {
		{"tab", {KeyEvent(SDLK_TAB)}, {{"\t", 0}}},
		{"shift_tab", {KeyEvent(SDLK_TAB, KMOD_LSHIFT)}, {{"\t", B_SHIFT_KEY}}},
		{"return", {KeyEvent(SDLK_RETURN)}, {{"\n", 0}}},
		{"keypad_enter", {KeyEvent(SDLK_KP_ENTER)}, {{"\n", 0}}},
		{"escape", {KeyEvent(SDLK_ESCAPE)}, {{"\x1b", 0}}},
		{"space_once", {KeyEvent(SDLK_SPACE), TextEvent(" ")}, {{" ", 0}}},
		{"letter_as_text", {KeyEvent(SDLK_a), TextEvent("a")}, {{"a", 0}}},
		{"shifted_letter", {KeyEvent(SDLK_a, KMOD_RSHIFT), TextEvent("A")}, {{"A", B_SHIFT_KEY}}},
		{"alt_q_once", {KeyEvent(SDLK_q, KMOD_LALT), TextEvent("q")}, {{"q", B_COMMAND_KEY}}},
		{"alt_q_without_text", {KeyEvent(SDLK_q, KMOD_LALT), KeyEvent(SDLK_a), TextEvent("a")},
			{{"q", B_COMMAND_KEY}, {"a", 0}}},
		{"ctrl_c", {KeyEvent(SDLK_c, KMOD_LCTRL)}, {{"c", B_CONTROL_KEY}}},
		{"text_after_tab", {KeyEvent(SDLK_TAB), TextEvent("x")}, {{"\t", 0}, {"x", 0}}},
		{"utf8_characters_one_by_one", {TextEvent("\xc3\xa9z")}, {{"\xc3\xa9", 0}, {"z", 0}}},
		{"modifier_keys_alone", {KeyEvent(SDLK_LALT, KMOD_LALT), KeyEvent(SDLK_LSHIFT, KMOD_LSHIFT)},
			{}},
	};
}

class KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTest, MakesTheKeyDownsAUserTyped)
{
	kit::SdlInputTranslator translator;
	std::vector<std::pair<std::string, int32>> delivered;
	for (const SDL_Event& event : GetParam().events) {
		// An event may give no key, one or several. They are gathered over the whole case and
		// compared at the end, so an extra, missing or misplaced key fails it.
		for (const kit::SdlKeyInput& key : translator.TranslateKey(event))
			delivered.emplace_back(key.bytes, key.modifiers);
	}
	EXPECT_EQ(delivered, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, testing::ValuesIn(KeyCases()),
	[](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

}  // namespace
