// SPDX-License-Identifier: MIT
#include "ThreadCores.h"

#include <sched.h>
#include <unistd.h>

namespace kit {

int32 CurrentCore()
{
	return sched_getcpu();
}

pid_t CurrentThreadId()
{
	return gettid();
}

bool KeepThreadOnCore(pid_t thread, int32 core)
{
	if (thread <= 0 || core < 0 || core >= CPU_SETSIZE)
		return false;
	cpu_set_t one;
	CPU_ZERO(&one);
	CPU_SET(core, &one);
	return sched_setaffinity(thread, sizeof one, &one) == 0;
}

namespace {

// The main thread's id is the process's; nothing in the program keeps it on one core.
bool ProcessCores(cpu_set_t* cores)
{
	return sched_getaffinity(getpid(), sizeof *cores, cores) == 0;
}

}  // namespace

int32 ProcessCoreCount()
{
	cpu_set_t cores;
	return ProcessCores(&cores) ? CPU_COUNT(&cores) : 0;
}

void RunOnProcessCores()
{
	cpu_set_t cores;
	if (ProcessCores(&cores))
		sched_setaffinity(0, sizeof cores, &cores);
}

void StartOnProcessCores(pthread_attr_t* attributes)
{
	cpu_set_t cores;
	if (ProcessCores(&cores))
		pthread_attr_setaffinity_np(attributes, sizeof cores, &cores);
}

}  // namespace kit
