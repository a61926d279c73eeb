// SPDX-License-Identifier: MIT
#include <initializer_list>
#include <utility>

#include "PlavoraTest.h"

namespace {

// Drives the program with posted messages and simulated mouse clicks, then checks which view is
// showing and what the page counter holds. A table pairs message sequences with their expected
// result, and one parameterized test queues a whole sequence before it waits. The tests after it
// cover what the table can't express: redrawing, mouse buttons, double clicks and the screen id a
// click carries. Handling is asynchronous, so each test waits for idle before it reads the
// window's state.
enum class Shown { Main, Geometry, Color, Moire };

struct Posted {
	uint32 command;
	// Page commands name the screen they are meant for; commands that open a screen or stand for a
	// main screen button use -1.
	int32 screenID;
};

struct NavigationCase {
	const char* name;
	std::vector<Posted> messages;
	Shown shown;
	// This is the raw counter, which also moves on the step that leaves a screen. Geometry has 4
	// pages, so going past the end leaves 5, and going back from page one leaves 0.
	int32 page;
};

// The list in before is taken by value, added to and returned, so the caller's copy is untouched.
// Repeat(kNextGeometry, 3, {kGeom}) gives one opening message and three page turns, ending on page
// 1 + 3 = 4.
std::vector<Posted> Repeat(Posted posted, int count, std::vector<Posted> before = {})
{
	for (int i = 0; i < count; i++)
		before.push_back(posted);
	return before;
}

constexpr Posted kGeom{kGeometryCommand, -1};
constexpr Posted kColo{kColorCommand, -1};
constexpr Posted kMoir{kMoireCommand, -1};
// The id is part of the message, so a case can send a geometry page turn while the colour screen
// is up.
constexpr Posted kNextGeometry{kNextPageCommand, kGeometryScreenID};
constexpr Posted kNextColor{kNextPageCommand, kColorScreenID};
constexpr Posted kNextMoire{kNextPageCommand, kMoireScreenID};
constexpr Posted kBackGeometry{kPreviousPageCommand, kGeometryScreenID};
constexpr Posted kBackColor{kPreviousPageCommand, kColorScreenID};
constexpr Posted kBackMoire{kPreviousPageCommand, kMoireScreenID};

// Puts the parts together in order. In ReenteringStartsAtPageOne the counter goes 1, 2, 3, back to
// 2, then 3, 4, 5, which leaves the screen; the extra page turn is dropped and the last kGeom
// starts again at 1.
std::vector<Posted> Join(std::initializer_list<std::vector<Posted>> parts)
{
	std::vector<Posted> joined;
	for (const auto& part : parts)
		joined.insert(joined.end(), part.begin(), part.end());
	return joined;
}

// Every message is queued at once, so the later ones also show what a click handled after its
// screen was left does.
const NavigationCase kCases[] = {
	{"EnterGeometry", {kGeom}, Shown::Geometry, 1},
	{"EnterColor", {kColo}, Shown::Color, 1},
	{"EnterMoire", {kMoir}, Shown::Moire, 1},
	{"GeometryToItsLastPage", Repeat(kNextGeometry, 3, {kGeom}), Shown::Geometry, 4},
	{"GeometryPastTheEnd", Repeat(kNextGeometry, 4, {kGeom}), Shown::Main, 5},
	{"ColorToItsLastPage", Repeat(kNextColor, 4, {kColo}), Shown::Color, 5},
	{"ColorPastTheEnd", Repeat(kNextColor, 5, {kColo}), Shown::Main, 6},
	{"MoireToItsLastPage", Repeat(kNextMoire, 3, {kMoir}), Shown::Moire, 4},
	{"MoirePastTheEnd", Repeat(kNextMoire, 4, {kMoir}), Shown::Main, 5},
	{"GeometryBackAtPageOne", {kGeom, kBackGeometry}, Shown::Main, 0},
	{"ColorBackAtPageOne", {kColo, kBackColor}, Shown::Main, 0},
	{"MoireBackAtPageOne", {kMoir, kBackMoire}, Shown::Main, 0},
	{"ForwardAndBack", {kColo, kNextColor, kNextColor, kBackColor}, Shown::Color, 2},
	{"ReenteringStartsAtPageOne", Join({Repeat(kNextGeometry, 2, {kGeom}), {kBackGeometry},
		Repeat(kNextGeometry, 3), {kNextGeometry}, {kGeom}}), Shown::Geometry, 1},
	{"ReenteringAfterGoingBack", {kMoir, kNextMoire, kBackMoire, kBackMoire, kColo}, Shown::Color, 1},
	{"ScreenIdFourMovesOnlyTheCounter", {kColo, {kNextPageCommand, 4}, {kNextPageCommand, 4}},
		Shown::Color, 3},
	{"ScreenIdFourBackwards", {kGeom, {kPreviousPageCommand, 4}}, Shown::Geometry, 0},
	{"StaleClickAfterLeavingIsDropped", Repeat(kNextGeometry, 6, {kGeom}), Shown::Main, 5},
	{"StaleBackClickAfterLeavingIsDropped", {kColo, kBackColor, kBackColor, kBackColor},
		Shown::Main, 0},
	{"StaleGeometryClickDoesNotTurnAColorPage", {kGeom, kBackGeometry, kColo, kNextGeometry,
		kBackGeometry}, Shown::Color, 1},
	{"ButtonQueuedBehindAnotherIsDropped", {kGeom, kColo, kMoir}, Shown::Geometry, 1},
	{"UnhandledButtonsChangeNothing", {{kFocusCommand, -1}, {kBrightContrastCommand, -1},
		{kConvergenceCommand, -1}, {kResolutionCommand, -1}, {kReadabilityCommand, -1},
		{kJumpingCommand, -1}, {kSoundCommand, -1}}, Shown::Main, 0},
};

class NavigationTest : public PlavoraTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, EndsOnTheScreenAndPageTheRulesGive)
{
	StartPlavora(320, 240);
	// There is no wait between posts: waiting would let each screen change finish first, and the
	// cases about late clicks would no longer test a full queue.
	for (const Posted& posted : GetParam().messages)
		Post(posted.command, posted.screenID);
	ASSERT_TRUE(WaitForIdle());

	BView* expected = nullptr;
	switch (GetParam().shown) {
		case Shown::Main: expected = fAppWindow->fMainView; break;
		case Shown::Geometry: expected = fAppWindow->fGeometryView; break;
		case Shown::Color: expected = fAppWindow->fColorView; break;
		case Shown::Moire: expected = fAppWindow->fMoireView; break;
	}
	EXPECT_EQ(ShownView(), expected) << "exactly this one view is attached";
	EXPECT_EQ(Page(), GetParam().page);
}

// The case names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, NavigationTest, ::testing::ValuesIn(kCases),
	[](const auto& info) { return std::string(info.param.name); });

TEST_F(PlavoraTest, ScreenIdFourRedrawsNothing)
{
	StartPlavora(320, 240, B_RGB32, true);
	Post(kColorCommand);
	ASSERT_TRUE(WaitForIdle());
	// Throws away the calls made while page one was drawn, so that what is taken later comes only
	// from the message with id 4.
	TakeCalls();
	Post(kNextPageCommand, 4);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_TRUE(TakeCalls().empty());
	EXPECT_EQ(Page(), 2);
}

TEST_F(PlavoraTest, PagesTurnOnlyWithOnePrimaryOrOneSecondaryButton)
{
	struct Click {
		int32 buttons;
		int32 clicks;
		int32 pageAfter;
	};
	// Each click starts from page 2 of the colour screen.
	constexpr Click kClicks[] = {
		{B_PRIMARY_MOUSE_BUTTON, 1, 3},
		{B_SECONDARY_MOUSE_BUTTON, 1, 1},
		{B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, 1, 2},
		{B_TERTIARY_MOUSE_BUTTON, 1, 2},
		{B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON, 1, 2},
		{0, 1, 2},
	};
	StartPlavora(320, 240);
	for (const Click& click : kClicks) {
		// Starting on page 2 keeps the three outcomes apart without leaving the screen: forward
		// gives 3, back gives 1 and an ignored click stays on 2.
		Post(kColorCommand);
		Post(kNextPageCommand, kColorScreenID);
		ASSERT_TRUE(WaitForIdle());
		ASSERT_EQ(Page(), 2);
		Display().MouseDown(BPoint(17, 200), click.buttons, click.clicks);
		Display().MouseUp(BPoint(17, 200), 0);
		ASSERT_TRUE(WaitForIdle());
		EXPECT_EQ(Page(), click.pageAfter) << "buttons " << click.buttons;
		// Back to the main screen for the next case.
		fAppWindow->Lock();
		// The click may have left the counter on 1, 2 or 3. From 100 a single next-page message is
		// past the end in every case and returns to the main screen. The lock is held because the
		// window's own thread also uses the counter.
		fAppWindow->fPage = 100;
		fAppWindow->Unlock();
		Post(kNextPageCommand, kColorScreenID);
		ASSERT_TRUE(WaitForIdle());
		ASSERT_EQ(ShownView(), fAppWindow->fMainView);
	}
}

TEST_F(PlavoraTest, ADoubleClickTurnsTwoPages)
{
	StartPlavora(320, 240);
	Post(kMoireCommand);
	ASSERT_TRUE(WaitForIdle());
	// The two presses differ only in their click count, 1 and then 2. Both must turn a page,
	// taking the counter from 1 to 3.
	Display().MouseDown(BPoint(3, 4), B_PRIMARY_MOUSE_BUTTON, 1);
	Display().MouseUp(BPoint(3, 4), 0);
	Display().MouseDown(BPoint(3, 4), B_PRIMARY_MOUSE_BUTTON, 2);
	Display().MouseUp(BPoint(3, 4), 0);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(Page(), 3);
	EXPECT_EQ(ShownView(), fAppWindow->fMoireView);
}

TEST_F(PlavoraTest, ClicksCarryTheScreenIdOfTheirView)
{
	struct Entry {
		uint32 command;
		int32 screenID;
	};
	constexpr Entry kEntries[] = {
		{kGeometryCommand, kGeometryScreenID},
		{kColorCommand, kColorScreenID},
		{kMoireCommand, kMoireScreenID},
	};
	StartPlavora(320, 240);
	for (const Entry& entry : kEntries) {
		Post(entry.command);
		ASSERT_TRUE(WaitForIdle());
		// This is the last pixel of the 320x240 screen, so the click also shows that the view
		// reaches the far corner. It moves on to page 2.
		Display().Click(BPoint(319, 239), B_PRIMARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitForIdle());
		fAppWindow->Lock();
		EXPECT_EQ(fAppWindow->fScreenID, entry.screenID);
		fAppWindow->Unlock();
		// Two steps back are needed, from page 2 to 1 and then out to the main screen, where the
		// next entry has to start.
		Display().Click(BPoint(0, 0), B_SECONDARY_MOUSE_BUTTON);
		Display().Click(BPoint(0, 0), B_SECONDARY_MOUSE_BUTTON);
		ASSERT_TRUE(WaitForIdle());
		ASSERT_EQ(ShownView(), fAppWindow->fMainView);
	}
}

}  // namespace
