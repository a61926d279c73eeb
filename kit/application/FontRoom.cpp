// SPDX-License-Identifier: MIT
#include "FontRoom.h"

#include <sys/resource.h>

namespace kit {

namespace {

// Under an address-space cap of 40 to 64 MiB fontconfig crashes inside its own clean-up after
// it has run out of memory parsing its configuration, whatever was free before it began (it
// runs beside the display's start, which maps libraries of its own meanwhile). The program
// needs about 72 MiB in all, so below this it could never have run.
constexpr rlim_t kLeastAddressSpace = rlim_t(96) << 20;

}  // namespace

bool RoomForFontSetUp()
{
	rlimit limit;
	if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
		return true;
	return limit.rlim_cur >= kLeastAddressSpace;
}

}  // namespace kit
