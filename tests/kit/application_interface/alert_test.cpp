// SPDX-License-Identifier: MIT
#include <DriverTable.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Alert.h>
#include <Button.h>
#include <Painter.h>
#include <TextWrap.h>

#include "TestWindow.h"

#include "WaitUntil.h"

namespace {

// Runs a modal alert from the message handler of a caller window while the test thread clicks,
// types and examines the screen. The caller notes what it did in a Journal, and the order of the
// entries shows whether Go really held it up. A typical test shows the alert, waits for idle,
// gives input, waits until the alert is gone and then reads the journal. Threads share the journal
// and the deletion flag, hence the mutex and the atomic. The last tests do without a window: they
// cover Go with no application, and kit::WrapText.
constexpr uint32 kShowAlert = 'Alrt';
constexpr uint32 kPing = 'Ping';
constexpr BRect kPingButtonFrame(10, 10, 89, 33);

constexpr const char* kLongLine =
	"Note: Plavora does nothing to your monitor. It cannot harm or change any monitor related "
	"settings!";
const std::string kText = std::string("Plavora 0.1\n\nNavigate with the mouse.\n") + kLongLine;

// An alert that says when it is deleted.
class TrackedAlert : public BAlert {
public:
	// Needs at least one label and uses the first three at most. The ones not given become null,
	// so {"Cool"} makes an alert with one button.
	TrackedAlert(const std::vector<const char*>& labels, std::atomic<bool>* deleted)
		: BAlert("Test", kText.c_str(), labels[0], labels.size() > 1 ? labels[1] : nullptr,
			  labels.size() > 2 ? labels[2] : nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT),
		  fDeleted(deleted)
	{
	}
	~TrackedAlert() override { *fDeleted = true; }

private:
	// Points outside the alert, so that the flag can still be read after the deletion.
	std::atomic<bool>* fDeleted;
};

// What the window that runs the alert does, in order, as text: "go", "result <n>", "ping".
class Journal {
public:
	void Add(std::string entry)
	{
		std::lock_guard<std::mutex> lock(fMutex);
		fEntries.push_back(std::move(entry));
	}
	// Returns a copy taken under the lock, so a test can compare it while the caller goes on
	// adding.
	std::vector<std::string> Entries()
	{
		std::lock_guard<std::mutex> lock(fMutex);
		return fEntries;
	}

private:
	std::mutex fMutex;
	std::vector<std::string> fEntries;
};

// Runs an alert with as many buttons as kShowAlert's "buttons" says, on its own thread, from
// its message handler, as the program's window runs its About alert. It also has a button of
// its own, outside where the alert appears, that posts kPing.
class CallerWindow : public BWindow {
public:
	CallerWindow(BRect frame, Journal* journal, std::atomic<bool>* alertDeleted)
		: BWindow(frame, "Caller", B_BORDERED_WINDOW, B_NOT_RESIZABLE),
		  fJournal(journal),
		  fAlertDeleted(alertDeleted)
	{
		fPanel = new ScriptedView(Bounds(), "panel");
		fPanel->AddChild(new BButton(kPingButtonFrame, "Ping", "Ping", new BMessage(kPing)));
		AddChild(fPanel);
	}

	bool HasDrawn() const { return fPanel->fDraws > 0; }

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kPing) {
			fJournal->Add("ping");
			return;
		}
		if (message->what != kShowAlert) {
			BWindow::MessageReceived(message);
			return;
		}
		static const std::array<const char*, 3> kLabels = {"Cancel", "Later", "Cool"};
		const int32 count = message->FindInt32("buttons", int32(0));
		// Takes the last labels of the list: a count of 1 gives "Cool", 3 gives all of them in
		// order. The count must be from 1 to 3, because TrackedAlert reads the first label.
		const std::vector<const char*> labels(kLabels.end() - count, kLabels.end());
		// Written before Go and followed by the result, so a "ping" between the two would mean
		// that the window handled messages while Go was waiting.
		fJournal->Add("go");
		// The pointer is not kept: deleting the alert is the work of Go, and the tests check it
		// through the flag.
		const int32 result = (new TrackedAlert(labels, fAlertDeleted))->Go();
		fJournal->Add("result " + std::to_string(result));
	}

private:
	Journal* fJournal;
	std::atomic<bool>* fAlertDeleted;
	ScriptedView* fPanel;
};


// The result may lie between pixels: (10, 10, 89, 33) gives (49.5, 21.5).
BPoint Centre(const BRect& rect)
{
	return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class AlertTest : public ::testing::Test {
protected:
	static constexpr int32 kScreenWidth = 800;
	static constexpr int32 kScreenHeight = 600;

	void SetUp() override
	{
		fRunner = std::make_unique<AppRunner>(kScreenWidth, kScreenHeight);
		Journal* journal = &fJournal;
		std::atomic<bool>* deleted = &fAlertDeleted;
		RunWindowApp(*fRunner,
			[journal, deleted] {
				// Edges are inclusive, so 799 and 599 fill the 800 x 600 screen.
				return new CallerWindow(BRect(0, 0, kScreenWidth - 1, kScreenHeight - 1), journal,
					deleted);
			},
			&fCaller);
		// A window counts as idle until its thread has started; input must wait for that.
		ASSERT_TRUE(WaitUntil([this] { return static_cast<CallerWindow*>(fCaller)->HasDrawn(); }));
		ASSERT_TRUE(fRunner->WaitForIdle());
	}

	// Has the caller run an alert with that many buttons, and waits until it is up.
	BAlert* ShowAlert(int32 buttons)
	{
		BMessage show(kShowAlert);
		show.AddInt32("buttons", buttons);
		fCaller->PostMessage(&show);
		// Two windows are the caller and the alert. The caller came first, so the alert is at
		// index 1; anything else there makes the cast null, which the tests assert against.
		if (!fRunner->Display().WaitForWindows(2) || !fRunner->WaitForIdle())
			return nullptr;
		return dynamic_cast<BAlert*>(be_app->WindowAt(1));
	}

	// Where a button of the alert is on the screen.
	BPoint ButtonCentre(BAlert* alert, int32 index)
	{
		// The window is locked while the test thread reads its views. Adding the alert's corner
		// afterwards turns window coordinates into screen coordinates.
		alert->Lock();
		BButton* button = alert->ButtonAt(index);
		const BPoint inWindow = button->ConvertToWindow(Centre(button->Bounds()));
		alert->Unlock();
		return inWindow + alert->Frame().LeftTop();
	}

	bool AlertGone()
	{
		// The flag alone is too early: the destructor of TrackedAlert runs before that of BAlert,
		// so the window may still be listed when it is set. Waiting for idle then gives the caller
		// time to note the result and handle what was queued.
		return WaitUntil([this] { return fAlertDeleted && be_app->CountWindows() == 1; })
			&& fRunner->WaitForIdle();
	}

	// Both edges of the area are included. One screenshot serves the whole count, so all its
	// pixels belong to the same moment.
	int CountPixels(const kit::PixelRect& area, const std::function<bool(uint32)>& wanted)
	{
		const kit::Surface screen = fRunner->Display().Screenshot();
		int count = 0;
		for (int32 y = area.top; y <= area.bottom; y++) {
			for (int32 x = area.left; x <= area.right; x++)
				count += wanted(screen.At(x, y)) ? 1 : 0;
		}
		return count;
	}

	using Entries = std::vector<std::string>;

	// Before the runner, so that they outlive the application's windows.
	Journal fJournal;
	std::atomic<bool> fAlertDeleted{false};
	std::unique_ptr<AppRunner> fRunner;
	BWindow* fCaller = nullptr;
};

TEST_F(AlertTest, GoBlocksTheCallerUntilDismissedThenDeletesTheAlert)
{
	BAlert* alert = ShowAlert(1);
	ASSERT_NE(alert, nullptr);
	// Queued while the caller is still inside Go. It can be handled only once that message handler
	// returns, so it has to show up after "result 0".
	fCaller->PostMessage(kPing);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fJournal.Entries(), Entries{"go"}) << "the caller handled a message meanwhile";
	EXPECT_TRUE(alert->IsModal());
	const BRect frame = alert->Frame();
	// The middle of the screen is at 399.5 and 299.5, which a frame on whole pixels may miss by a
	// fraction, so a distance up to 1 passes.
	EXPECT_LE(std::abs((frame.left + frame.right) / 2 - (kScreenWidth - 1) / 2.0f), 1);
	EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - (kScreenHeight - 1) / 2.0f), 1);

	fRunner->Display().Click(ButtonCentre(alert, 0), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(AlertGone());
	EXPECT_EQ(fJournal.Entries(), (Entries{"go", "result 0", "ping"}));
	EXPECT_EQ(fRunner->Display().CountWindows(), 1);
}

// Ways to answer an alert: a click on a button, a key, or keys in turn.
struct Answer {
	const char* name;
	int32 buttons;
	int32 clickButton;  // -1 for none
	// Sent in order after the click, if there is one; null places are skipped.
	std::array<const char*, 2> keys;
	int32 result;
};

// ThreeButtonsIgnoreEscape sends Return after Escape: the alert must outlive the first key, and
// the second then gives 2, the last button. In ThreeButtonsTabThenSpace, Tab has to put the focus
// on the first button for Space to give 0.
constexpr std::array kAnswers = {
	Answer{"OneButtonClicked", 1, 0, {nullptr, nullptr}, 0},
	Answer{"OneButtonReturn", 1, -1, {"\n", nullptr}, 0},
	Answer{"OneButtonEscape", 1, -1, {"\x1b", nullptr}, 0},
	Answer{"ThreeButtonsFirstClicked", 3, 0, {nullptr, nullptr}, 0},
	Answer{"ThreeButtonsReturnTakesTheLast", 3, -1, {"\n", nullptr}, 2},
	Answer{"ThreeButtonsIgnoreEscape", 3, -1, {"\x1b", "\n"}, 2},
	Answer{"ThreeButtonsTabThenSpace", 3, -1, {"\t", " "}, 0},
};

class AlertAnswerTest : public AlertTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(AlertAnswerTest, GoReturnsTheIndexOfTheButtonChosen)
{
	const Answer& answer = GetParam();
	BAlert* alert = ShowAlert(answer.buttons);
	ASSERT_NE(alert, nullptr);
	ASSERT_EQ(alert->CountButtons(), answer.buttons);
	if (answer.clickButton >= 0)
		fRunner->Display().Click(ButtonCentre(alert, answer.clickButton), B_PRIMARY_MOUSE_BUTTON);
	for (const char* key : answer.keys) {
		if (key == nullptr)
			continue;
		fRunner->Display().KeyDown(key);
		// The first key must have taken effect, such as moving the focus, before the next one is
		// sent.
		ASSERT_TRUE(fRunner->WaitForIdle());
	}
	ASSERT_TRUE(AlertGone());
	EXPECT_EQ(fJournal.Entries(), (Entries{"go", "result " + std::to_string(answer.result)}));
}

INSTANTIATE_TEST_SUITE_P(Answers, AlertAnswerTest, ::testing::ValuesIn(kAnswers),
	[](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, ClicksOnTheWindowBelowDoNothingWhileTheAlertIsUp)
{
	BAlert* alert = ShowAlert(1);
	ASSERT_NE(alert, nullptr);
	// If the alert covered the button, the click would land on the alert and prove nothing about
	// the window below.
	ASSERT_FALSE(alert->Frame().Intersects(kPingButtonFrame));
	fRunner->Display().Click(Centre(kPingButtonFrame), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(fRunner->WaitForIdle());
	fRunner->Display().KeyDown("\n");
	// This also waits for idle, so a click that was merely delayed until the dismissal would be in
	// the journal by now.
	ASSERT_TRUE(AlertGone());
	EXPECT_EQ(fJournal.Entries(), (Entries{"go", "result 0"})) << "the click reached the window";

	// The same click now gets through, which shows that the alert had stopped it and not a wrong
	// position.
	fRunner->Display().Click(Centre(kPingButtonFrame), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fJournal.Entries(), (Entries{"go", "result 0", "ping"}));
}

TEST_F(AlertTest, QuittingTheApplicationWhileTheAlertIsUpEndsRun)
{
	ASSERT_NE(ShowAlert(1), nullptr);
	ASSERT_TRUE(fRunner->Quit()) << "Run did not return with the alert up";
	EXPECT_TRUE(fAlertDeleted);
	// No button was chosen, so Go gives -1. The entry also shows that Go returned to its caller
	// instead of being cut off.
	EXPECT_EQ(fJournal.Entries(), (Entries{"go", "result -1"}));
}

// All three channels must be below 96. The alert's border, 0x40 or 64 in each, counts as dark too,
// so areas searched for text have to stay clear of it.
bool IsDark(uint32 pixel)
{
	return ((pixel >> 16) & 0xff) < 96 && ((pixel >> 8) & 0xff) < 96 && (pixel & 0xff) < 96;
}

// White has enough blue but fails on red and green, so the icon's letter is not counted with its
// disc.
bool IsBlue(uint32 pixel)
{
	const uint32 red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
	return blue > 150 && red < 100 && green < 150;
}

// Shifts a rectangle by the given screen position before rounding it to pixels, so fractions of
// both are added first.
kit::PixelRect OnScreen(const BRect& rect, BPoint origin)
{
	return kit::PixelsOf(origin.x + rect.left, origin.y + rect.top, origin.x + rect.right,
		origin.y + rect.bottom);
}

TEST_F(AlertTest, DrawsItsBorderIconTextAndButtons)
{
	BAlert* alert = ShowAlert(1);
	ASSERT_NE(alert, nullptr);
	const BRect frame = alert->Frame();
	const BPoint origin = frame.LeftTop();
	const kit::PixelRect all = OnScreen(alert->Bounds(), origin);
	const auto borderPixel = [](uint32 pixel) { return pixel == 0xff404040u; };
	// These areas are one pixel thick and must match in full, so a single gap in the line fails
	// the test.
	EXPECT_EQ(CountPixels({all.left, all.top, all.right, all.top}, borderPixel), all.Width());
	EXPECT_EQ(CountPixels({all.left, all.bottom, all.right, all.bottom}, borderPixel), all.Width());
	EXPECT_EQ(CountPixels({all.left, all.top, all.left, all.bottom}, borderPixel), all.Height());

	// The information icon: a blue disc with a white letter, in the top-left corner.
	const kit::PixelRect icon{all.left + 8, all.top + 8, all.left + 52, all.top + 52};
	// The area is 45 x 45, or 2025 pixels. The limits are far lower, leaving room for the corners
	// around the disc and for blended edges.
	EXPECT_GT(CountPixels(icon, IsBlue), 400);
	EXPECT_GT(CountPixels(icon, [](uint32 pixel) { return pixel == 0xffffffffu; }), 40);

	alert->Lock();
	const BRect buttonFrame = alert->ButtonAt(0)->Frame();
	const BPoint buttonOrigin = alert->ButtonAt(0)->ConvertToWindow(BPoint(0, 0)) + origin;
	alert->Unlock();
	// Starts right of the icon, keeps off the border and ends 4 pixels above the button, so that
	// dark pixels of the border or the label do not pass for text.
	const kit::PixelRect text{icon.right + 1, all.top + 2, all.right - 2,
		int32(origin.y + buttonFrame.top) - 4};
	EXPECT_GT(CountPixels(text, IsDark), 300) << "the text";

	// The frame is moved to 0, 0 because buttonOrigin already holds the button's place on the
	// screen. The inset leaves out the button's edge.
	const kit::PixelRect button = OnScreen(BRect(buttonFrame).OffsetToCopy(0, 0).InsetBy(3, 3),
		buttonOrigin);
	EXPECT_GT(CountPixels(button, [](uint32 pixel) { return pixel == 0xffe0e0e0u; }),
		button.Width() * button.Height() / 2);
	EXPECT_GT(CountPixels(button, IsDark), 20) << "the label";
	fRunner->Display().KeyDown("\n");
	ASSERT_TRUE(AlertGone());
}

// Picks the strings that one view drew out of the log. A line must start with the prefix, and the
// three characters that close it, a quote, a bracket and a brace, are cut off. Escapes are not
// undone, so this suits plain text.
std::vector<std::string> DrawnStrings(const std::vector<std::string>& log, const char* view)
{
	const std::string prefix =
		std::string("{\"op\":\"DrawString\",\"view\":\"") + view + "\",\"args\":[\"";
	std::vector<std::string> strings;
	for (const std::string& line : log) {
		if (line.rfind(prefix, 0) == 0)
			strings.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 3));
	}
	return strings;
}

TEST_F(AlertTest, KeepsTheLineBreaksAndWrapsTheLongLine)
{
	// Started before the alert exists, so that its first drawing is in the log.
	fRunner->Display().StartLog();
	BAlert* alert = ShowAlert(1);
	ASSERT_NE(alert, nullptr);
	fRunner->Display().StopLog();
	const std::vector<std::string> drawn = DrawnStrings(fRunner->Display().TakeLog(), "AlertView");
	// Two short lines and at least two pieces of the long one. The blank line in the text adds no
	// string: the second one drawn is already the sentence about the mouse.
	ASSERT_GE(drawn.size(), 4u);
	EXPECT_EQ(drawn[0], "Plavora 0.1");
	EXPECT_EQ(drawn[1], "Navigate with the mouse.");
	// Wrapping drops the space at each break, so joining the pieces with spaces must give back the
	// original line.
	std::string rejoined = drawn[2];
	for (size_t line = 3; line < drawn.size(); line++)
		rejoined += " " + drawn[line];
	EXPECT_EQ(rejoined, kLongLine);
	for (const std::string& line : drawn)
		EXPECT_LT(be_plain_font->StringWidth(line.c_str()), alert->Bounds().Width() - 50) << line;
	fRunner->Display().KeyDown("\n");
	ASSERT_TRUE(AlertGone());
}

// Windows are shown by their application; without one, Go cannot show the alert, and waiting
// for a dismissal that cannot come would hang the caller.
TEST(AlertWithoutApplicationTest, GoReturnsAtOnceAndDeletesTheAlert)
{
	// An application left over from an earlier test would change what Go does here.
	ASSERT_EQ(be_app, nullptr);
	std::atomic<bool> deleted{false};
	EXPECT_EQ((new TrackedAlert({"Cool"}, &deleted))->Go(), -1);
	EXPECT_TRUE(deleted);
}

struct WrapCase {
	const char* name;
	const char* text;
	float width;
	std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksAtNewlinesAndSpacesWithinTheWidth)
{
	const WrapCase& wrap = GetParam();
	const std::vector<std::string> lines = kit::WrapText(wrap.text, *be_plain_font, wrap.width);
	EXPECT_EQ(lines, wrap.lines);
	for (const std::string& line : lines)
		EXPECT_LE(be_plain_font->StringWidth(line.c_str()), wrap.width) << line;
}

// A newline at the end opens one more line, so "a\n\nb\n" gives four, and empty text still gives
// one empty line. At width 55 "one two" fits but the third word does not, so it moves down whole.
INSTANTIATE_TEST_SUITE_P(Texts, WrapTextTest,
	::testing::Values(
		WrapCase{"Empty", "", 100, {""}},
		WrapCase{"EmptyLinesKept", "a\n\nb\n", 100, {"a", "", "b", ""}},
		WrapCase{"FitsAsItIs", "one two three", 1000, {"one two three"}},
		WrapCase{"BrokenAtSpaces", "one two three", 55, {"one two", "three"}},
		WrapCase{"OneWordPerLine", "one two three", 30, {"one", "two", "three"}}),
	[](const auto& info) { return std::string(info.param.name); });

TEST(WrapTextTest, AWordWiderThanTheLineIsBrokenInside)
{
	// Measured with the font itself, so five letters fill the line exactly: a piece as wide as the
	// limit still fits.
	const float width = be_plain_font->StringWidth("abcde");
	EXPECT_EQ(kit::WrapText("abcdefghij", *be_plain_font, width),
		(std::vector<std::string>{"abcde", "fghij"}));
	// Here a line is wider than the limit, which the parameterised test does not allow, so the
	// case stands apart.
	EXPECT_EQ(kit::WrapText("ab", *be_plain_font, 0), (std::vector<std::string>{"a", "b"}))
		<< "at least one character a line";
}

}  // namespace
