// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <Looper.h>
#include <LooperRegistry.h>
#include <Message.h>

namespace {

constexpr uint32 kCount = 'cont';

class CountingLooper : public BLooper {
public:
	CountingLooper() : BLooper("counter") {}
	~CountingLooper() override
	{
		Quit();
		JoinThread();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kCount)
			fCount++;
	}

	int fCount = 0;  // touched with the looper locked
};

bool WaitForIdle()
{
	return kit::LooperRegistry::Get().WaitForIdle(
		std::chrono::steady_clock::now() + std::chrono::seconds(10), [] { return true; });
}

// Another thread takes a running looper's lock with a timeout, as the render tool does, while
// the looper handles messages. Under ThreadSanitizer this once reported every such unlock.
TEST(BLooperLockTest, ATimedLockFromAnotherThreadExcludesTheLooperThread)
{
	CountingLooper looper;
	looper.Run();
	constexpr int kRounds = 200;
	for (int round = 0; round < kRounds; round++) {
		looper.PostMessage(kCount);
		ASSERT_TRUE(looper.LockWithTimeout(5'000'000)) << "round " << round;
		const int seen = looper.fCount;
		std::this_thread::sleep_for(std::chrono::microseconds(100));
		EXPECT_EQ(looper.fCount, seen) << "the looper ran while we held its lock";
		looper.Unlock();
	}
	ASSERT_TRUE(WaitForIdle());
	ASSERT_TRUE(looper.LockWithTimeout(5'000'000));
	EXPECT_EQ(looper.fCount, kRounds);
	looper.Unlock();
}

TEST(BLooperLockTest, ATimedLockGivesUpWhileAnotherThreadHoldsIt)
{
	CountingLooper looper;
	std::atomic<bool> held{false};
	std::atomic<bool> release{false};
	std::thread holder([&] {
		looper.Lock();
		held = true;
		while (!release)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		looper.Unlock();
	});
	while (!held)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	const auto started = std::chrono::steady_clock::now();
	EXPECT_FALSE(looper.LockWithTimeout(20'000));
	// Generous: it must give up, not wait for the holder.
	EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
	release = true;
	holder.join();
	ASSERT_TRUE(looper.LockWithTimeout(1'000'000));
	looper.Unlock();
}

}  // namespace
