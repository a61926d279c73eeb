// SPDX-License-Identifier: MIT
// A fill shared out among the stripe helpers writes every pixel it is given, once, and nothing
// past either end, whatever its size against the blocks it goes out in.

#include <PixelRuns.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SharedFillTest, WritesEveryPixelAndNothingBeyond)
{
	constexpr uint32 kGuard = 0x12345678u;
	constexpr uint32 kValue = 0xff00ff80u;
	constexpr size_t kBlock = 64 * 1024;
	const size_t kCounts[] = {0, 1, 17, kBlock - 1, 4 * kBlock - 1, 4 * kBlock, 4 * kBlock + 1,
		7 * kBlock + 3, 1600 * 1200, 3840 * 2160 + 5};
	for (size_t count : kCounts) {
		SCOPED_TRACE(count);
		// One pixel of guard on each side; the fill starts off the 16-byte grid on purpose.
		std::vector<uint32> memory(count + 2, kGuard);
		kit::FillPixelsWithHelp(memory.data() + 1, count, kValue);
		EXPECT_EQ(memory.front(), kGuard);
		EXPECT_EQ(memory.back(), kGuard);
		size_t wrong = 0;
		for (size_t index = 1; index <= count; index++)
			wrong += memory[index] != kValue;
		EXPECT_EQ(wrong, 0u);
	}
}

}  // namespace
