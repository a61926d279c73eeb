// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Button.h>
#include <Painter.h>

#include "TestWindow.h"

#include "WaitUntil.h"

namespace {

// Drives BButton with mouse and keys and reads back the posted message codes, the focus and the
// pixels on the screen. Show builds the window with its buttons, hands the pointers back through
// the fixture's fields and waits for the first drawing, so a fixture test calls it before anything
// else. RecordingWindow collects the codes under a mutex, because the test thread reads them. The
// layout and Invoke tests make buttons without a window and check sizes, positions and status
// values.
constexpr uint32 kFacePixel = 0xffe0e0e0u;
constexpr uint32 kPressedFacePixel = 0xffb0b0b0u;
constexpr uint32 kFocusPixel = 0xff0000e5u;

// A window that remembers the codes of the messages that reach its handler.
class RecordingWindow : public BWindow {
public:
	explicit RecordingWindow(BRect frame)
		: BWindow(frame, "Buttons", B_BORDERED_WINDOW, B_NOT_RESIZABLE)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		{
			// The inner block frees the mutex before the base class handles the message, so Codes
			// never waits for that handling.
			std::lock_guard<std::mutex> lock(fMutex);
			fCodes.push_back(message->what);
		}
		BWindow::MessageReceived(message);
	}

	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> lock(fMutex);
		return fCodes;
	}

private:
	std::mutex fMutex;
	std::vector<uint32> fCodes;
};

struct ButtonDefinition {
	const char* label;
	uint32 code;
	BRect frame;
};


bool IsDark(uint32 pixel)
{
	return ((pixel >> 16) & 0xff) < 96 && ((pixel >> 8) & 0xff) < 96 && (pixel & 0xff) < 96;
}

// A 400 x 300 screen with one window over it, holding the buttons on a plain view, which takes
// neither the focus nor the buttons' messages.
class ButtonTest : public ::testing::Test {
protected:
	// The order of the definitions is the order in fButtons and also the order in which Tab visits
	// the buttons. The lambda gets addresses of the fixture's fields, so the fixture must still
	// exist when it runs.
	void Show(const std::vector<ButtonDefinition>& definitions)
	{
		fRunner = std::make_unique<AppRunner>(400, 300);
		std::vector<BButton*>* buttons = &fButtons;
		ScriptedView** panelMade = &fPanel;
		RunWindowApp(*fRunner,
			[definitions, buttons, panelMade] {
				auto* made = new RecordingWindow(BRect(0, 0, 399, 299));
				auto* panel = new ScriptedView(made->Bounds(), "panel");
				*panelMade = panel;
				for (const ButtonDefinition& entry : definitions) {
					auto* button = new BButton(entry.frame, entry.label, entry.label,
						new BMessage(entry.code), B_FOLLOW_LEFT | B_FOLLOW_TOP,
						B_WILL_DRAW | B_NAVIGABLE);
					panel->AddChild(button);
					buttons->push_back(button);
				}
				made->AddChild(panel);
				return made;
			},
			&fBaseWindow);
		// The cast holds because the lambda above makes a RecordingWindow.
		fWindow = static_cast<RecordingWindow*>(fBaseWindow);
		// A window counts as idle until its thread has started; input must wait for that.
		ASSERT_TRUE(WaitUntil([this] { return fPanel->fDraws > 0; }));
		ASSERT_TRUE(fRunner->WaitForIdle());
	}

	// The frame is in screen coordinates, which are also the window's, since the window starts at
	// 0, 0. Both edges are included.
	int CountPixels(BRect frame, const std::function<bool(uint32)>& wanted) const
	{
		const kit::Surface screen = fRunner->Display().Screenshot();
		const kit::PixelRect area = kit::PixelsOf(frame.left, frame.top, frame.right, frame.bottom);
		int count = 0;
		for (int32 y = area.top; y <= area.bottom; y++) {
			for (int32 x = area.left; x <= area.right; x++)
				count += wanted(screen.At(x, y)) ? 1 : 0;
		}
		return count;
	}

	int CountPixels(BRect frame, uint32 value) const
	{
		return CountPixels(frame, [value](uint32 pixel) { return pixel == value; });
	}

	// The lock covers the reading alone. The pointer is meant for comparing with fButtons, as the
	// focus may move once the window is unlocked.
	BView* Focus()
	{
		fWindow->Lock();
		BView* focus = fWindow->CurrentFocus();
		fWindow->Unlock();
		return focus;
	}

	std::unique_ptr<AppRunner> fRunner;
	BWindow* fBaseWindow = nullptr;
	RecordingWindow* fWindow = nullptr;
	ScriptedView* fPanel = nullptr;
	std::vector<BButton*> fButtons;
};

// Press and release semantics: only a release inside the button that was pressed invokes it.
struct PressCase {
	const char* name;
	BPoint down;
	BPoint up;
	// How many messages the press must post, 0 or 1.
	size_t posts;
};

// 80 x 24 pixels: x 179 and y 123 are the last ones inside. The cases release at (179, 123) and at
// x 180, which pins the edges down from both sides.
constexpr BRect kButtonFrame(100, 100, 179, 123);
constexpr uint32 kPressed = 'Prss';

constexpr std::array kPressCases = {
	PressCase{"DownAndUpInside", BPoint(140, 110), BPoint(140, 110), 1},
	PressCase{"UpOnTheOtherEdgeInside", BPoint(101, 101), BPoint(179, 123), 1},
	PressCase{"UpOutside", BPoint(140, 110), BPoint(250, 200), 0},
	PressCase{"UpJustPastTheRightEdge", BPoint(140, 110), BPoint(180, 110), 0},
	PressCase{"DownOutsideUpInside", BPoint(250, 200), BPoint(140, 110), 0},
};

class ButtonPressTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, PostsOnlyForAReleaseInsideThePressedButton)
{
	const PressCase& press = GetParam();
	Show({{"Press", kPressed, kButtonFrame}});
	fRunner->Display().MouseDown(press.down, B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_TRUE(fWindow->Codes().empty()) << "a press alone must not post";
	fRunner->Display().MouseUp(press.up);
	ASSERT_TRUE(fRunner->WaitForIdle());
	// As many copies of the code as posts says, so 0 expects an empty list and a second message
	// would fail the test.
	EXPECT_EQ(fWindow->Codes(), std::vector<uint32>(press.posts, kPressed));
}

INSTANTIATE_TEST_SUITE_P(Presses, ButtonPressTest, ::testing::ValuesIn(kPressCases),
	[](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, IsDrawnWithItsFaceAndLabelAndLooksPressedWhileHeld)
{
	Show({{"Press", kPressed, kButtonFrame}});
	// Leaves out the border: 102 to 177 by 102 to 121 is 76 x 20, so innerPixels is 1520 and the
	// face must cover more than 760.
	const BRect inside = BRect(kButtonFrame).InsetBy(2, 2);
	const int innerPixels = int(inside.Width() + 1) * int(inside.Height() + 1);
	const int face = CountPixels(inside, kFacePixel);
	EXPECT_GT(face, innerPixels / 2);
	EXPECT_GT(CountPixels(inside, IsDark), 20) << "the label's black pixels";
	// The same count over the whole screen means that no pixel of this colour lies outside the
	// inset area, not even in the border.
	EXPECT_EQ(CountPixels(BRect(0, 0, 399, 299), kFacePixel), face) << "the face stays inside";

	fRunner->Display().MouseDown(BPoint(140, 110), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(fRunner->WaitForIdle());
	// No raised pixel may be left, so a button repainted only in part fails here.
	EXPECT_EQ(CountPixels(inside, kFacePixel), 0);
	EXPECT_GT(CountPixels(inside, kPressedFacePixel), innerPixels / 2);

	fRunner->Display().MouseUp(BPoint(250, 200));
	ASSERT_TRUE(fRunner->WaitForIdle());
	// The exact count from before the press must come back, not merely a large part of it.
	EXPECT_EQ(CountPixels(inside, kFacePixel), face) << "released outside: raised again";
}

// Tab and Shift+Tab go round the navigable views in the order they were added; Space and
// Return invoke the focused button, other keys do nothing.
TEST_F(ButtonTest, TabOrderAndKeysInvokeTheFocusedButton)
{
	Show({{"First", 'frst', BRect(10, 10, 89, 33)}, {"Second", 'scnd', BRect(10, 50, 89, 73)},
		{"Third", 'thrd', BRect(10, 90, 89, 113)}});
	struct Step {
		const char* bytes;
		int32 modifiers;
		int focus;  // index into the buttons
	};
	// The focus goes from none to 0, then 1, back to 0, and round to 2 with the second Shift+Tab.
	// Space invokes the third button, Tab goes round to 0, Return invokes the first, and "x"
	// changes nothing.
	constexpr std::array steps = {
		Step{"\t", 0, 0},
		Step{"\t", 0, 1},
		Step{"\t", B_SHIFT_KEY, 0},
		Step{"\t", B_SHIFT_KEY, 2},
		Step{" ", 0, 2},
		Step{"\t", 0, 0},
		Step{"\n", 0, 0},
		Step{"x", 0, 0},
	};
	for (const Step& step : steps) {
		fRunner->Display().KeyDown(step.bytes, step.modifiers);
		ASSERT_TRUE(fRunner->WaitForIdle());
		// The key is printed as a number because Tab and Return would be invisible in the message.
		EXPECT_EQ(Focus(), fButtons[step.focus]) << "after key " << int(step.bytes[0]);
	}
	// One code for Space and one for Return, in that order. Any code posted by Tab or "x" would
	// show up here as well.
	EXPECT_EQ(fWindow->Codes(), (std::vector<uint32>{'thrd', 'frst'}));
}

TEST_F(ButtonTest, OnlyTheFocusedButtonShowsTheFocusMark)
{
	const std::vector<ButtonDefinition> definitions = {
		{"First", 'frst', BRect(10, 10, 89, 33)}, {"Second", 'scnd', BRect(10, 50, 89, 73)}};
	Show(definitions);
	// Nothing has the focus until the first Tab.
	EXPECT_EQ(CountPixels(BRect(0, 0, 399, 299), kFocusPixel), 0);
	// The first Tab marks the first button and the second moves on, so the check below also shows
	// that the old mark was wiped.
	fRunner->Display().KeyDown("\t");
	fRunner->Display().KeyDown("\t");
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(CountPixels(definitions[0].frame, kFocusPixel), 0);
	const int mark = CountPixels(definitions[1].frame, kFocusPixel);
	// The mark must be about as long as the label. The width is cut to a whole number and lowered
	// by one, to allow for rounding to pixels.
	EXPECT_GE(mark, int(be_plain_font->StringWidth("Second")) - 1);
	EXPECT_EQ(CountPixels(BRect(0, 0, 399, 299), kFocusPixel), mark);
}

// The fourteen buttons of the main screen: frames (0, 0, 115, 0) moved to these corners, then
// ResizeToPreferred. x = R * 0.0625 * column + offset, y = B / 12 * row + offset, computed in
// double and passed as float.
struct MainScreenButton {
	const char* label;
	int row;  // 0 and 1 the two rows, 2 the last row
	// Counted in sixteenths of the right edge, so 12 is three quarters across, and a negative
	// offset moves left from there.
	double column;
	double xOffset;
	// Counted in twelfths of the bottom edge.
	double gridRow;
	double yOffset;
};

constexpr std::array<MainScreenButton, 14> kMainScreenButtons = {{
	{"Geometry", 0, 4, 4, 8, 4},
	{"Color", 0, 4, 84, 8, 4},
	{"Focus", 0, 4, 164, 8, 4},
	{"Brightness/Contrast", 0, 4, 244, 8, 4},
	{"Convergence", 0, 4, 366, 8, 4},
	{"Resolution", 1, 4, 4, 8, 31},
	{"Moire", 1, 4, 84, 8, 31},
	{"Readability", 1, 4, 164, 8, 31},
	{"Jumping", 1, 4, 244, 8, 31},
	{"Sound", 1, 4, 324, 8, 31},
	{"Media", 2, 12, -364, 10, -28},
	{"Screen", 2, 12, -284, 10, -28},
	{"About", 2, 12, -164, 10, -28},
	{"Quit", 2, 12, -84, 10, -28},
}};

// For right 1599 and bottom 1199, "Geometry" gets x = 1599 * 0.0625 * 4 + 4 = 403.75 and y = 1199
// / 12 * 8 + 4, about 803.33. The sums stay in double until the cast, so rounding to float happens
// once.
BPoint MainScreenCorner(const MainScreenButton& button, float right, float bottom)
{
	return BPoint(static_cast<float>(double(right) * 0.0625 * button.column + button.xOffset),
		static_cast<float>(double(bottom) / 12 * button.gridRow + button.yOffset));
}

struct ScreenSize {
	float right;
	float bottom;
	// Expected corners of the first and last table entries, compared exactly, so the literals
	// carry the full float value.
	BPoint geometryCorner;
	BPoint quitCorner;
};

class MainScreenLayoutTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MainScreenLayoutTest, PreferredSizesKeepTheCornersAndTheRowsClear)
{
	const ScreenSize& screen = GetParam();
	EXPECT_EQ(MainScreenCorner(kMainScreenButtons.front(), screen.right, screen.bottom),
		screen.geometryCorner);
	EXPECT_EQ(MainScreenCorner(kMainScreenButtons.back(), screen.right, screen.bottom),
		screen.quitCorner);

	std::vector<std::vector<kit::PixelRect>> rows(3);
	for (const MainScreenButton& entry : kMainScreenButtons) {
		const BPoint corner = MainScreenCorner(entry, screen.right, screen.bottom);
		// Starts 115 wide and 0 high, so the final size has to come from ResizeToPreferred, which
		// must leave the top left corner where it is.
		BButton button(BRect(0, 0, 115, 0).OffsetToCopy(corner), entry.label, entry.label,
			new BMessage('test'), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		button.ResizeToPreferred();
		const BRect frame = button.Frame();
		SCOPED_TRACE(entry.label);
		EXPECT_EQ(frame.LeftTop(), corner);
		// The second row starts 27 below the first (offsets 4 and 31), so a height of up to 24
		// keeps the two apart.
		EXPECT_LE(frame.Height(), 24);
		EXPECT_GE(frame.Height(), 18) << "tall enough for its label";
		EXPECT_GE(frame.Width() - 4, be_plain_font->StringWidth(entry.label))
			<< "the label fits inside the border";
		EXPECT_LE(frame.right, screen.right);
		rows[entry.row].push_back(kit::PixelsOf(frame.left, frame.top, frame.right, frame.bottom));
	}
	for (const std::vector<kit::PixelRect>& row : rows) {
		// Relies on the table listing each row from left to right. Neighbours may not share even
		// one pixel column.
		for (size_t next = 1; next < row.size(); next++)
			EXPECT_LT(row[next - 1].right, row[next].left) << "button " << next << " of its row";
	}
	// Buttons of a row have the same gridRow and yOffset and so the same top, which lets the first
	// one stand for its row.
	EXPECT_LT(rows[0].front().bottom, rows[1].front().top);
	EXPECT_LT(rows[1].front().bottom, rows[2].front().top);
}

// Cases are named after the width in pixels: a right edge of 1599 becomes "1600".
INSTANTIATE_TEST_SUITE_P(ScreenSizes, MainScreenLayoutTest,
	::testing::Values(
		ScreenSize{1599, 1199, BPoint(403.75f, 803.33331298828125f),
			BPoint(1115.25f, 971.16668701171875f)},
		ScreenSize{1023, 767, BPoint(259.75f, 515.33331298828125f),
			BPoint(683.25f, 611.16668701171875f)}),
	[](const auto& info) { return std::to_string(int(info.param.right) + 1); });

TEST(ButtonInvokeTest, InvokeOutsideAWindowPostsNothingAndSaysSo)
{
	BButton button(BRect(0, 0, 10, 10), "Lonely", "Lonely", new BMessage('lone'));
	EXPECT_EQ(button.Invoke(), B_NO_INIT);
	// This button has no window either, yet the status differs: a missing message is reported
	// ahead of a missing window.
	BButton silent(BRect(0, 0, 10, 10), "Silent", "Silent", nullptr);
	EXPECT_EQ(silent.Invoke(), B_BAD_VALUE);
	EXPECT_STREQ(button.Label(), "Lonely");
	// The failed Invoke must leave the button's message in place.
	EXPECT_EQ(button.Message()->what, uint32('lone'));
}

}  // namespace
