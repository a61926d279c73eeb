// SPDX-License-Identifier: MIT
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <SupportDefs.h>

namespace kit {

// Which cores a thread runs on. A thread woken on an idle core can start a fraction of a
// millisecond late (in a virtual machine the idle processor itself must be woken first); one
// woken on the core of the thread that wakes it, which is about to wait, starts at once.

// The core the calling thread runs on now, or -1 where the system cannot say.
int32 CurrentCore();

// The calling thread's id as the system knows it.
pid_t CurrentThreadId();

// Keeps the thread with that system id on that core alone, until it is moved again; false when
// the system refuses (the core is not the process's to use, the thread is gone).
bool KeepThreadOnCore(pid_t thread, int32 core);

// How many cores the process's main thread may run on (a container or taskset may keep them
// below the machine's); 0 where the system cannot say.
int32 ProcessCoreCount();

// Lets the calling thread run on every core the process's main thread may: a thread started by
// one kept on a single core would otherwise be kept there too.
void RunOnProcessCores();

// The same for threads started with these attributes, from their first instruction.
void StartOnProcessCores(pthread_attr_t* attributes);

}  // namespace kit
