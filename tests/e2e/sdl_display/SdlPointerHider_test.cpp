// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SdlPointerHider.h>

namespace {

using namespace std::chrono_literals;

// Drives kit::SdlPointerHider with made-up times and asks SDL whether the pointer is shown.
// Moved() and Tick() take the time as an argument, so the two still seconds pass without any
// waiting.
class SdlPointerHiderTest : public testing::Test {
protected:
	void SetUp() override
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	}

	void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

	// SDL_QUERY reads the state without changing it.
	static bool PointerShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
};

TEST_F(SdlPointerHiderTest, HidesAfterTwoStillSecondsAndShowsOnMotion)
{
	kit::SdlPointerHider hider;
	const auto start = kit::SdlPointerHider::Clock::now();
	hider.Moved(start);
	hider.Tick(start + 1999ms);
	EXPECT_TRUE(PointerShown());
	// Hiding is due 2000 ms after the motion, so at 1500 ms there are 500 left.
	EXPECT_EQ(hider.MillisecondsUntilHidden(start + 1500ms), 500);

	hider.Tick(start + 2s);
	EXPECT_FALSE(PointerShown());
	// Once the pointer is hidden there is nothing to wait for, which is reported as -1.
	EXPECT_EQ(hider.MillisecondsUntilHidden(start + 2s), -1);

	hider.Moved(start + 3s);
	EXPECT_TRUE(PointerShown());
	EXPECT_EQ(hider.MillisecondsUntilHidden(start + 3s), 2000);
	hider.Tick(start + 4s);
	EXPECT_TRUE(PointerShown()) << "the still time starts again at the last motion";
}

}  // namespace
