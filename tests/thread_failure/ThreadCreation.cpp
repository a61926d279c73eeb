// SPDX-License-Identifier: MIT
#include "ThreadCreation.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> sFailing{false};
std::atomic<int> sFailed{0};

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

// The executable's definition comes before the C library's for every library that asks for
// it, std::thread's included.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
	void* (*start)(void*), void* argument)
{
	if (sFailing.load()) {
		sFailed++;
		return EAGAIN;
	}
	static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
	return real(thread, attributes, start, argument);
}

FailingThreadCreation::FailingThreadCreation()
{
	sFailed = 0;
	sFailing = true;
}

FailingThreadCreation::~FailingThreadCreation()
{
	sFailing = false;
}

int FailingThreadCreation::Failed()
{
	return sFailed.load();
}
