// SPDX-License-Identifier: MIT
#include "Utf8.h"

namespace kit {

// Measures UTF-8 sequences by the high bits of their lead byte and rebuilds NUL-terminated text
// from them, checking the bytes that follow each lead.
size_t Utf8SequenceLength(unsigned char lead)
{
	if (lead < 0x80)
		return 1;
	if ((lead >> 5) == 0x6)
		return 2;
	if ((lead >> 4) == 0xe)
		return 3;
	if ((lead >> 3) == 0x1e)
		return 4;
	return 0;
}

std::string ValidUtf8(const char* text)
{
	std::string result;
	const auto* bytes = reinterpret_cast<const unsigned char*>(text);
	for (size_t i = 0; bytes[i] != 0;) {
		const unsigned char lead = bytes[i];
		const size_t length = Utf8SequenceLength(lead);
		// Overlong two-byte forms and leads past U+10FFFF start no valid sequence.
		bool valid = length > 0 && !(lead == 0xc0 || lead == 0xc1 || lead > 0xf4);
		// The closing NUL fails this test, so a sequence cut short stops here and nothing past the
		// end is read.
		for (size_t k = 1; valid && k < length; k++)
			valid = (bytes[i + k] & 0xc0) == 0x80;
		if (valid) {
			result.append(text + i, length);
			i += length;
		} else {
			result += "\xef\xbf\xbd";
			// Moving on by one byte lets the next be tried as a lead: 0xe2 followed by "A" gives
			// U+FFFD, then "A".
			i++;
		}
	}
	return result;
}

}  // namespace kit
