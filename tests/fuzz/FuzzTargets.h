// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets, shared by the libFuzzer programs and by the kit test that
// replays their seeds and every input that once made them fail. Each aborts on a broken
// invariant; the sanitizers catch the rest.
namespace fuzz {

// The bytes as a picture file, through BTranslationUtils::GetBitmap.
void GetBitmapFromBytes(const uint8_t* data, size_t size);

// The bytes as a file with attached resources, through BResources and the readers of the
// resources' contents.
void ReadResourcesFromBytes(const uint8_t* data, size_t size);

}  // namespace fuzz
