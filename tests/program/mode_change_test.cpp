// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlavoraTest.h"

namespace {

const std::string kView = "Geometry View";

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& op)
{
	std::vector<std::string> selected;
	for (const std::string& call : calls) {
		if (call.find(R"("op":")" + op + "\"") != std::string::npos)
			selected.push_back(call);
	}
	return selected;
}

class ModeChangeTest : public PlavoraTest {};

// The screen server repaints every window at a change of mode: a page on the screen moves its
// circles to the new frame at once, with no input, and its grid keeps the frame it was built on.
TEST_F(ModeChangeTest, APageOnTheScreenIsDrawnAgainForTheNewMode)
{
	StartPlavora(1600, 1200, B_RGB32, true);
	Post(kGeometryCommand);
	ASSERT_TRUE(WaitForIdle());
	ASSERT_EQ(Only(LastDrawOf(kView), "StrokeEllipse").front(),
		Call("StrokeEllipse", kView, "200,0,1399,1199"));
	Display().TakeLog();

	Display().SetMode(1024, 768, B_RGB32);
	ASSERT_TRUE(WaitForIdle());
	const std::vector<std::string> drawn = LastDrawOf(kView);
	const std::vector<std::string> expected = {Call("StrokeEllipse", kView, "128,0,895,767"),
		Call("StrokeEllipse", kView, "0,0,199.875,199.83333"),
		Call("StrokeEllipse", kView, "823.125,0,1023,199.83333"),
		Call("StrokeEllipse", kView, "0,567.1667,199.875,767"),
		Call("StrokeEllipse", kView, "823.125,567.1667,1023,767")};
	EXPECT_EQ(Only(drawn, "StrokeEllipse"), expected);
	const std::vector<std::string> lines = Only(drawn, "StrokeLine");
	ASSERT_EQ(lines.size(), 26u);
	EXPECT_EQ(lines.front(), Call("StrokeLine", kView, "99.9375,0,99.9375,1199"));
}

// The window keeps its frame: the screen shows the top-left part of it the new mode covers.
TEST_F(ModeChangeTest, TheScreenShowsTheWindowsTopLeftAtTheNewSize)
{
	StartPlavora(1600, 1200);
	Post(kColorCommand);
	ASSERT_TRUE(WaitForIdle());
	Display().SetMode(1024, 768, B_RGB32);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(fAppWindow->Frame(), BRect(0, 0, 1599, 1199));
	const kit::Surface screen = Display().Screenshot();
	EXPECT_EQ(screen.width, 1024);
	EXPECT_EQ(screen.height, 768);
	EXPECT_EQ(screen.At(0, 0), 0xffffffffu);
	EXPECT_EQ(screen.At(1023, 767), 0xffffffffu);
}

}  // namespace
