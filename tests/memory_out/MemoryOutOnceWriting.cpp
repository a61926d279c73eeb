// SPDX-License-Identifier: MIT
// Preloaded into a program, this stands in front of the C library's malloc and fopen: once a
// file is opened for writing, every allocation of 16 KiB or more fails as an exhausted heap's
// would. A test sees through it what a writer does when memory runs out half way.
#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

extern "C" void* __libc_malloc(size_t size);

namespace {

constexpr size_t kLeastRefused = 16 * 1024;

std::atomic<bool> gWriting{false};

using OpenFunction = FILE* (*)(const char*, const char*);

FILE* OpenNoting(const char* name, const char* path, const char* mode)
{
	const auto open = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
	if (open == nullptr) {
		errno = ENOSYS;
		return nullptr;
	}
	FILE* file = open(path, mode);
	if (file != nullptr && mode != nullptr && std::strchr(mode, 'w') != nullptr)
		gWriting.store(true);
	return file;
}

}  // namespace

extern "C" void* malloc(size_t size)
{
	if (size >= kLeastRefused && gWriting.load(std::memory_order_relaxed)) {
		errno = ENOMEM;
		return nullptr;
	}
	return __libc_malloc(size);
}

extern "C" FILE* fopen(const char* path, const char* mode)
{
	return OpenNoting("fopen", path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
	return OpenNoting("fopen64", path, mode);
}
