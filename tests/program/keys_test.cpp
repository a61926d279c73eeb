// SPDX-License-Identifier: MIT
#include <cstdlib>

#include <InterfaceDefs.h>

#include "PlavoraTest.h"

// The keys, injected as the SDL display delivers them: Escape as "\x1b", Alt+Q and Ctrl+Q as
// "q" with B_COMMAND_KEY or B_CONTROL_KEY, Tab, Space and Return as their characters.

namespace {

enum class Place { Main, Geometry, Color, Moire, About, FocusedButton };

const char* NameOf(Place place)
{
	switch (place) {
		case Place::Main: return "Main";
		case Place::Geometry: return "Geometry";
		case Place::Color: return "Color";
		case Place::Moire: return "Moire";
		case Place::About: return "About";
		case Place::FocusedButton: return "FocusedButton";
	}
	return "";
}

constexpr BPoint kAwayFromButtons(3, 3);

class KeysTest : public PlavoraTest {
protected:
	void SetUp() override { StartPlavora(640, 480, B_RGB32, true); }

	void Key(const char* bytes, int32 modifiers = 0)
	{
		Display().KeyDown(bytes, modifiers);
		ASSERT_TRUE(WaitForIdle());
	}

	BView* ViewOf(Place place)
	{
		switch (place) {
			case Place::Geometry: return fAppWindow->fGeometryView;
			case Place::Color: return fAppWindow->fColorView;
			case Place::Moire: return fAppWindow->fMoireView;
			default: return fAppWindow->fMainView;
		}
	}

	BButton* ButtonOf(Place place)
	{
		MainView* main = fAppWindow->fMainView;
		switch (place) {
			case Place::Geometry: return main->fGeometryButton;
			case Place::Color: return main->fColorButton;
			case Place::Moire: return main->fMoireButton;
			case Place::About: return main->fAboutButton;
			default: return nullptr;
		}
	}

	// Gets there with real clicks and keys; on a test screen, turns forward to page.
	void GoTo(Place place, int32 page = 1)
	{
		if (place == Place::FocusedButton) {
			Key("\t");
			ASSERT_EQ(FocusedName(), "Geometry");
			return;
		}
		if (place == Place::Main)
			return;
		Press(ButtonOf(place));
		ASSERT_TRUE(WaitForIdle());
		if (place == Place::About) {
			ASSERT_EQ(Display().CountWindows(), 2) << "the alert is not shown";
			return;
		}
		for (int32 turn = 1; turn < page; turn++) {
			Display().Click(kAwayFromButtons, B_PRIMARY_MOUSE_BUTTON);
			ASSERT_TRUE(WaitForIdle());
		}
		ASSERT_EQ(ShownView(), ViewOf(place));
		ASSERT_EQ(Page(), page);
	}

	// The name of the view that has the test window's focus, "" for none.
	std::string FocusedName()
	{
		if (!LockWindow())
			return "(locked)";
		BView* focus = fAppWindow->CurrentFocus();
		const std::string name = focus != nullptr ? focus->Name() : "";
		fAppWindow->Unlock();
		return name;
	}

	bool MainViewDrew()
	{
		const std::vector<std::string> calls = TakeCalls();
		return std::find(calls.begin(), calls.end(), R"({"op":"Draw","view":"Main View"})")
			!= calls.end();
	}
};

// Escape on a test screen goes back to the main screen, wherever in the pages it is pressed,
// and the card is drawn afresh as after the last page; the program goes on.
TEST_F(KeysTest, EscapeOnATestScreenReturnsToTheMainScreen)
{
	struct Case {
		Place screen;
		int32 page;
	};
	constexpr Case kCases[] = {
		{Place::Geometry, 1}, {Place::Geometry, 4}, {Place::Color, 1}, {Place::Color, 3},
		{Place::Color, 5}, {Place::Moire, 1}, {Place::Moire, 2},
	};
	const kit::Surface card = Display().Screenshot();
	for (const Case& testCase : kCases) {
		SCOPED_TRACE(std::string(NameOf(testCase.screen)) + " page "
			+ std::to_string(testCase.page));
		GoTo(testCase.screen, testCase.page);
		TakeCalls();
		Key("\x1b");
		EXPECT_EQ(ShownView(), fAppWindow->fMainView);
		EXPECT_TRUE(MainViewDrew());
		EXPECT_TRUE(Display().Screenshot().pixels == card.pixels) << "not the card as at start";
		EXPECT_FALSE(fRunner->Finished());
	}
	// Entering again starts at the first page, as after any way back.
	GoTo(Place::Moire);
}

struct QuitCase {
	const char* name;
	Place place;
	const char* bytes;
	int32 modifiers;
};

// Escape on the main screen, Ctrl+Q anywhere and Alt+Q anywhere end the program; on a test
// screen they are pressed on its second page.
const QuitCase kQuitCases[] = {
	{"EscapeOnTheMainScreen", Place::Main, "\x1b", 0},
	{"EscapeWithAButtonFocused", Place::FocusedButton, "\x1b", 0},
	{"CtrlQOnTheMainScreen", Place::Main, "q", B_CONTROL_KEY},
	{"CtrlShiftQOnTheMainScreen", Place::Main, "q", B_CONTROL_KEY | B_SHIFT_KEY},
	{"CtrlQWithAButtonFocused", Place::FocusedButton, "q", B_CONTROL_KEY},
	{"CtrlQOnGeometry", Place::Geometry, "q", B_CONTROL_KEY},
	{"CtrlQOnColor", Place::Color, "q", B_CONTROL_KEY},
	{"CtrlQOnMoire", Place::Moire, "q", B_CONTROL_KEY},
	{"CtrlQOverTheAboutAlert", Place::About, "q", B_CONTROL_KEY},
	{"AltQOnTheMainScreen", Place::Main, "q", B_COMMAND_KEY},
	{"AltQOnGeometry", Place::Geometry, "q", B_COMMAND_KEY},
	{"AltQOverTheAboutAlert", Place::About, "q", B_COMMAND_KEY},
};

void PrintTo(const QuitCase& quitCase, std::ostream* out)
{
	*out << quitCase.name;
}

class KeysQuitTest : public KeysTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(KeysQuitTest, EndsTheProgram)
{
	GoTo(GetParam().place, 2);
	Display().KeyDown(GetParam().bytes, GetParam().modifiers);
	EXPECT_TRUE(fRunner->WaitForEnd()) << "the program did not end";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysQuitTest, ::testing::ValuesIn(kQuitCases),
	[](const auto& info) { return std::string(info.param.name); });

// Keys without a meaning here change nothing: not the screen, not the page, not a pixel.
TEST_F(KeysTest, OtherKeysChangeNothing)
{
	struct Stroke {
		const char* bytes;
		int32 modifiers;
	};
	constexpr Stroke kKeys[] = {
		{"q", 0}, {"Q", B_SHIFT_KEY}, {"w", B_CONTROL_KEY}, {"c", B_CONTROL_KEY},
		{"x", B_COMMAND_KEY}, {"a", 0}, {"\t", 0}, {" ", 0}, {"\n", 0},
	};
	for (Place place : {Place::Geometry, Place::Color, Place::Moire}) {
		GoTo(place, 2);
		const kit::Surface before = Display().Screenshot();
		for (const Stroke& key : kKeys) {
			SCOPED_TRACE(std::string(NameOf(place)) + " key " + key.bytes);
			Display().KeyDown(key.bytes, key.modifiers);
			ASSERT_TRUE(WaitForIdle());
			EXPECT_EQ(ShownView(), ViewOf(place));
			EXPECT_EQ(Page(), 2);
			EXPECT_TRUE(Display().Screenshot().pixels == before.pixels);
			EXPECT_FALSE(fRunner->Finished());
		}
		Key("\x1b");
	}
	// On the main screen Tab, Space and Return mean something; the letters do not.
	const kit::Surface card = Display().Screenshot();
	for (const Stroke& key : kKeys) {
		if (key.bytes[0] == '\t' || key.bytes[0] == ' ' || key.bytes[0] == '\n')
			continue;
		SCOPED_TRACE(std::string("Main key ") + key.bytes);
		Display().KeyDown(key.bytes, key.modifiers);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_EQ(ShownView(), fAppWindow->fMainView);
		EXPECT_TRUE(Display().Screenshot().pixels == card.pixels);
		EXPECT_FALSE(fRunner->Finished());
	}
}

// Over the About alert Escape dismisses the alert and nothing more; the next one quits.
TEST_F(KeysTest, EscapeDismissesTheAboutAlertFirst)
{
	const kit::Surface card = Display().Screenshot();
	GoTo(Place::About);
	Key("\x1b");
	EXPECT_EQ(Display().CountWindows(), 1) << "the alert is still shown";
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
	EXPECT_TRUE(Display().Screenshot().pixels == card.pixels);
	EXPECT_FALSE(fRunner->Finished());
	Display().KeyDown("\x1b");
	EXPECT_TRUE(fRunner->WaitForEnd());
}

// Tab and Shift+Tab walk the fourteen buttons in the order they were added, round and round.
TEST_F(KeysTest, TabAndShiftTabWalkTheButtonsInOrder)
{
	const std::vector<std::string> kOrder = {"Geometry", "Color", "Focus", "BrightContrast",
		"Convergence", "Resolution", "Moire", "Readability", "Jumping", "Sound", "Media",
		"Screen", "About", "Quit"};
	EXPECT_EQ(FocusedName(), "");
	for (size_t step = 0; step <= kOrder.size(); step++) {
		Key("\t");
		EXPECT_EQ(FocusedName(), kOrder[step % kOrder.size()]) << "Tab " << step + 1;
	}
	// Back from the first, round to the last.
	for (const char* expected : {"Quit", "About", "Screen"}) {
		Key("\t", B_SHIFT_KEY);
		EXPECT_EQ(FocusedName(), expected);
	}
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
}

// Space or Return on a focused button presses it.
TEST_F(KeysTest, SpaceAndReturnPressTheFocusedButton)
{
	struct Case {
		int32 tabs;  // negative: Shift+Tab
		const char* key;
		Place shown;
	};
	constexpr Case kCases[] = {
		{1, " ", Place::Geometry},
		{2, "\n", Place::Color},
		{7, " ", Place::Moire},
		{7, "\n", Place::Moire},
		{-2, " ", Place::About},
		{-2, "\n", Place::About},
	};
	for (const Case& testCase : kCases) {
		SCOPED_TRACE(std::to_string(testCase.tabs) + " tabs, key "
			+ (testCase.key[0] == ' ' ? "Space" : "Return"));
		for (int32 tab = 0; tab < std::abs(testCase.tabs); tab++)
			Key("\t", testCase.tabs < 0 ? B_SHIFT_KEY : 0);
		Key(testCase.key);
		if (testCase.shown == Place::About) {
			EXPECT_EQ(Display().CountWindows(), 2) << "no alert";
			Key("\n");
			EXPECT_EQ(Display().CountWindows(), 1) << "Return did not dismiss the alert";
			EXPECT_EQ(ShownView(), fAppWindow->fMainView);
		} else {
			EXPECT_EQ(ShownView(), ViewOf(testCase.shown));
			EXPECT_EQ(Page(), 1);
			Key("\x1b");
			ASSERT_EQ(ShownView(), fAppWindow->fMainView);
		}
		// The focus went with the main screen, or stays on About: start again from none.
		if (LockWindow()) {
			if (BView* focus = fAppWindow->CurrentFocus())
				focus->MakeFocus(false);
			fAppWindow->Unlock();
		}
	}
	// Return on the focused Quit button ends the program as the click does.
	Key("\t", B_SHIFT_KEY);
	ASSERT_EQ(FocusedName(), "Quit");
	Display().KeyDown("\n");
	EXPECT_TRUE(fRunner->WaitForEnd());
}

}  // namespace
