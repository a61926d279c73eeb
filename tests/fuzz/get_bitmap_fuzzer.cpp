// SPDX-License-Identifier: MIT
// libFuzzer: arbitrary bytes as a picture file for BTranslationUtils::GetBitmap.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzz::GetBitmapFromBytes(data, size);
	return 0;
}
