// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include <Looper.h>
#include <LooperRegistry.h>
#include <Message.h>

namespace {

// Checks that messages posted to one looper from several threads are all handled, on a single
// thread and in the order each sender posted them, and that a BMessage copy keeps its own fields.
// The looper writes what it handles into plain vectors from its own thread. The test therefore
// joins the senders, waits for idle and takes the looper's lock before it reads them.
constexpr uint32 kNumbered = 'numb';

// Records the numbers it is sent, and on which thread it handled them.
class RecordingLooper : public BLooper {
public:
	RecordingLooper() : BLooper("recorder") {}
	~RecordingLooper() override
	{
		// The looper's thread must have ended before the vectors are destroyed, because
		// MessageReceived appends to them from that thread.
		Quit();
		JoinThread();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kNumbered)
			return;
		EXPECT_EQ(CurrentMessage(), message);
		fThreads.push_back(std::this_thread::get_id());
		fReceived.push_back(
			{message->FindInt32("sender", int32(0)), message->FindInt32("number", int32(0))});
	}

	std::vector<std::pair<int32, int32>> fReceived;
	std::vector<std::thread::id> fThreads;
};

bool WaitForIdle()
{
	return kit::LooperRegistry::Get().WaitForIdle(
		std::chrono::steady_clock::now() + std::chrono::seconds(10), [] { return true; });
}

TEST(BLooperTest, MessagesFromSeveralThreadsArriveInOrderOnTheLooperThread)
{
	RecordingLooper looper;
	looper.Run();
	constexpr int kSenders = 4;
	constexpr int kPerSender = 500;
	std::vector<std::thread> senders;
	for (int sender = 0; sender < kSenders; sender++) {
		senders.emplace_back([&looper, sender] {
			for (int number = 0; number < kPerSender; number++) {
				BMessage message(kNumbered);
				message.AddInt32("sender", sender);
				message.AddInt32("number", number);
				looper.PostMessage(&message);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();
	ASSERT_TRUE(WaitForIdle());

	ASSERT_TRUE(looper.Lock());
	ASSERT_EQ(looper.fReceived.size(), size_t(kSenders * kPerSender));
	// Holds the number expected next from each sender. Senders may interleave freely, but a lost,
	// repeated or reordered message breaks its own sender's count.
	std::array<int32, kSenders> next{};
	for (auto [sender, number] : looper.fReceived)
		EXPECT_EQ(number, next[sender]++) << "sender " << sender;
	for (std::thread::id id : looper.fThreads) {
		EXPECT_EQ(id, looper.fThreads.front());
		EXPECT_NE(id, std::this_thread::get_id());
	}
	looper.Unlock();
}

TEST(BMessageTest, FieldsAndCopies)
{
	BMessage message('LEcl');
	message.AddInt32("screen_id", 2);
	message.AddPoint("where", BPoint(3.5f, -1));
	BMessage copy(message);
	// Adding to an existing name appends, so 7 lands at index 1 beside the 2. The copy was made
	// earlier and still has index 0 alone.
	message.AddInt32("screen_id", 7);

	int32 value = -1;
	EXPECT_EQ(copy.FindInt32("screen_id", &value), B_OK);
	EXPECT_EQ(value, 2);
	EXPECT_EQ(copy.FindInt32("screen_id", 1, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("screen_id", 1), 7);
	EXPECT_EQ(copy.FindInt32("missing", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(copy.FindInt32("missing", int32(0)), 0);
	BPoint where;
	EXPECT_EQ(copy.FindPoint("where", &where), B_OK);
	EXPECT_EQ(where, BPoint(3.5f, -1));
	EXPECT_EQ(copy.FindInt32("where", &value), B_BAD_TYPE);
	EXPECT_EQ(copy.what, uint32('LEcl'));
}

}  // namespace
