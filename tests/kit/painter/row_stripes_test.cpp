// SPDX-License-Identifier: MIT
#include <RowStripes.h>
#include <ThreadCores.h>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using kit::RowStripes;

// Counts how often each row of a range was handed out, and how often a stripe was handed a
// working space that another stripe was being written with.
struct Tally {
	Tally(int32 top, int32 bottom, size_t mostStripes)
		: first(top),
		  rows(size_t(bottom - top + 1)),
		  inUse(mostStripes)
	{
		for (auto& row : rows)
			row = 0;
		for (auto& space : inUse)
			space = false;
	}

	static void Count(void* context, int32 top, int32 bottom, size_t index)
	{
		auto& tally = *static_cast<Tally*>(context);
		if (index >= tally.inUse.size() || top > bottom) {
			tally.outOfRange++;
			return;
		}
		if (tally.inUse[index].exchange(true))
			tally.shared++;
		for (int32 row = top; row <= bottom; row++) {
			if (row < tally.first || row >= tally.first + int32(tally.rows.size()))
				tally.outOfRange++;
			else
				tally.rows[size_t(row - tally.first)]++;
		}
		// Long enough for a helper to take the next stripe meanwhile.
		std::this_thread::sleep_for(std::chrono::microseconds(50));
		tally.inUse[index] = false;
	}

	int32 first;
	std::vector<std::atomic<int>> rows;
	std::vector<std::atomic<bool>> inUse;
	std::atomic<int> outOfRange{0};
	std::atomic<int> shared{0};
};

void ExpectEachRowOnceAndNoSpaceShared(const Tally& tally)
{
	EXPECT_EQ(tally.outOfRange.load(), 0);
	for (size_t row = 0; row < tally.rows.size(); row++)
		EXPECT_EQ(tally.rows[row].load(), 1) << "row " << tally.first + int32(row);
	EXPECT_EQ(tally.shared.load(), 0);
}

TEST(RowStripesTest, EveryRowIsWrittenOnceWhateverTheRange)
{
	RowStripes& stripes = RowStripes::Shared();
	ASSERT_GE(stripes.MostStripes(), 1u);
	const std::pair<int32, int32> ranges[] = {{0, 0}, {0, 1}, {7, 9}, {-3, 2}, {0, 1199},
		{5, 2164}, {100, 100 + int32(stripes.MostStripes()) - 1}};
	for (const auto& [top, bottom] : ranges) {
		Tally tally(top, bottom, stripes.MostStripes());
		stripes.Run(top, bottom, &Tally::Count, &tally);
		SCOPED_TRACE(testing::Message() << "rows " << top << " to " << bottom);
		ExpectEachRowOnceAndNoSpaceShared(tally);
	}
	// An empty range writes nothing.
	Tally none(0, 0, stripes.MostStripes());
	stripes.Run(5, 4, &Tally::Count, &none);
	EXPECT_EQ(none.rows[0].load(), 0);
}

// Windows draw on threads of their own: runs that meet are each written whole, the later one
// on its own thread if the helpers are busy.
TEST(RowStripesTest, RunsFromManyThreadsAtOnceAreEachWrittenWhole)
{
	RowStripes& stripes = RowStripes::Shared();
	constexpr int kThreads = 6;
	constexpr int kRuns = 200;
	std::vector<std::thread> threads;
	std::atomic<int> failures{0};
	for (int thread = 0; thread < kThreads; thread++) {
		threads.emplace_back([&, thread] {
			for (int run = 0; run < kRuns; run++) {
				const int32 bottom = 50 + thread * 37 + run % 13;
				Tally tally(0, bottom, stripes.MostStripes());
				stripes.Run(0, bottom, &Tally::Count, &tally);
				bool whole = tally.outOfRange.load() == 0;
				for (const auto& row : tally.rows)
					whole = whole && row.load() == 1;
				if (!whole)
					failures++;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
}

// Notes the thread that writes each stripe and how many cores it may run on. The caller's
// stripes wait for a helper to have written one, so that the caller cannot write them all.
struct NotedStripes {
	static constexpr int kMostNoted = 64;

	static void Write(void* context, int32, int32, size_t)
	{
		auto& noted = *static_cast<NotedStripes*>(context);
		const pid_t thread = kit::CurrentThreadId();
		cpu_set_t cores;
		const int coreCount = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
		const int slot = noted.count++;
		if (slot < kMostNoted) {
			noted.threads[slot] = thread;
			noted.coreCounts[slot] = coreCount;
		}
		if (thread != noted.caller) {
			noted.helperWrote = true;
			return;
		}
		const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (!noted.helperWrote.load() && std::chrono::steady_clock::now() < giveUp) {
		}
	}

	pid_t caller = 0;
	std::atomic<int> count{0};
	std::atomic<bool> helperWrote{false};
	std::atomic<pid_t> threads[kMostNoted] = {};
	std::atomic<int> coreCounts[kMostNoted] = {};
};

// The first run (each test has a process of its own) starts the helpers: started by a window's
// thread kept on one core, they must not be kept there with it, nor fewer of them made.
TEST(RowStripesTest, HelpersStartedFromAThreadKeptOnOneCoreMayRunOnEveryCore)
{
	cpu_set_t cores;
	ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
	if (CPU_COUNT(&cores) < 2)
		GTEST_SKIP() << "one core: no helper";
	NotedStripes noted;
	size_t mostStripes = 0;
	int callerCoresAfter = 0;
	std::thread([&] {
		noted.caller = kit::CurrentThreadId();
		ASSERT_TRUE(kit::KeepThreadOnCore(noted.caller, kit::CurrentCore()));
		RowStripes& stripes = RowStripes::Shared();
		mostStripes = stripes.MostStripes();
		stripes.Run(0, 99, &NotedStripes::Write, &noted);
		cpu_set_t own;
		if (sched_getaffinity(0, sizeof own, &own) == 0)
			callerCoresAfter = CPU_COUNT(&own);
	}).join();
	EXPECT_EQ(mostStripes, std::min<size_t>(size_t(CPU_COUNT(&cores)), 4));
	EXPECT_EQ(callerCoresAfter, 1);
	ASSERT_TRUE(noted.helperWrote.load());
	const int written = std::min(noted.count.load(), NotedStripes::kMostNoted);
	for (int slot = 0; slot < written; slot++) {
		// The caller on its one core; every helper free to go anywhere.
		const bool byCaller = noted.threads[slot].load() == noted.caller;
		EXPECT_EQ(noted.coreCounts[slot].load(), byCaller ? 1 : CPU_COUNT(&cores))
			<< "stripe written by thread " << noted.threads[slot].load();
	}
}

}  // namespace
