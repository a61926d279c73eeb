// SPDX-License-Identifier: MIT
// libFuzzer: arbitrary bytes as a file with attached resources.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz::ReadResourcesFromBytes(data, size);
	return 0;
}
