// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace kit {

// How many bytes the UTF-8 sequence that starts with this byte has: 1 to 4, or 0 for a byte
// that cannot start one.
size_t Utf8SequenceLength(unsigned char lead);

// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(const char* text);

}  // namespace kit
