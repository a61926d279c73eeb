// SPDX-License-Identifier: MIT
#include "FontRoom.h"

#include <sys/mman.h>

namespace kit {

namespace {

// Under an address-space cap of 40 to 64 MiB fontconfig crashed with 16 MiB still free before
// it began, and never with 32; the program needs about 72 MiB in all, so asking for 32 turns
// away no cap it could have run under.
constexpr size_t kFontSetUpRoom = size_t(32) << 20;

}  // namespace

// Reserved and given back at once: an address-space cap counts a mapping nobody touches.
bool RoomForFontSetUp()
{
	void* room = mmap(nullptr, kFontSetUpRoom, PROT_NONE,
		MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (room == MAP_FAILED)
		return false;
	munmap(room, kFontSetUpRoom);
	return true;
}

}  // namespace kit
