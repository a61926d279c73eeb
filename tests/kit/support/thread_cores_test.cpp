// SPDX-License-Identifier: MIT
#include <ThreadCores.h>

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <thread>

namespace {

int ProcessCoreCount()
{
	cpu_set_t cores;
	return sched_getaffinity(getpid(), sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
}

int CallersCoreCount()
{
	cpu_set_t cores;
	return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
}

int32 LastProcessCore()
{
	cpu_set_t cores;
	if (sched_getaffinity(getpid(), sizeof cores, &cores) != 0)
		return -1;
	for (int32 core = CPU_SETSIZE - 1; core >= 0; core--) {
		if (CPU_ISSET(core, &cores))
			return core;
	}
	return -1;
}

// A thread kept on one core runs there, a thread it starts is kept there too until it asks for
// the process's cores, and a core the process may not use is refused.
TEST(ThreadCoresTest, KeepsAThreadOnOneCoreAndGivesTheProcessCoresBack)
{
	if (ProcessCoreCount() < 2)
		GTEST_SKIP() << "one core: nothing to keep a thread on";
	const int32 core = LastProcessCore();
	std::thread([core] {
		ASSERT_TRUE(kit::KeepThreadOnCore(kit::CurrentThreadId(), core));
		EXPECT_EQ(kit::CurrentCore(), core);
		EXPECT_EQ(CallersCoreCount(), 1);
		std::thread([] {
			EXPECT_EQ(CallersCoreCount(), 1);
			kit::RunOnProcessCores();
			EXPECT_EQ(CallersCoreCount(), ProcessCoreCount());
		}).join();
		EXPECT_FALSE(kit::KeepThreadOnCore(kit::CurrentThreadId(), CPU_SETSIZE));
		EXPECT_FALSE(kit::KeepThreadOnCore(0, core));
	}).join();
	EXPECT_EQ(CallersCoreCount(), ProcessCoreCount());
}

}  // namespace
