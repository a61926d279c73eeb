// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include <Utf8.h>

namespace {

// Checks UTF-8 handling in two steps: the length a lead byte announces, with 0 for bytes that
// cannot start a sequence, and the repair of whole texts. The length alone does not make a
// sequence valid, so the second test covers what must be judged from the bytes that follow.
TEST(Utf8Test, SequenceLengthComesFromTheLeadByte)
{
	struct Case {
		unsigned char lead;
		size_t length;
	};
	const Case cases[] = {
		{0x00, 1}, {'a', 1}, {0x7f, 1},
		{0x80, 0}, {0xbf, 0},  // continuation bytes start nothing
		{0xc2, 2}, {0xdf, 2}, {0xe0, 3}, {0xef, 3}, {0xf0, 4}, {0xf7, 4},
		{0xf8, 0}, {0xff, 0},
	};
	for (const Case& test : cases)
		EXPECT_EQ(kit::Utf8SequenceLength(test.lead), test.length) << int(test.lead);
}

TEST(Utf8Test, EveryByteOutsideAWellFormedSequenceBecomesOneReplacement)
{
	const std::string kReplacement = "\xef\xbf\xbd";
	struct Case {
		std::string text;
		std::string valid;
	};
	// The lead f5 falls in the range announcing four bytes, but would encode a value beyond
	// U+10FFFF, so all four bytes are replaced one by one.
	const Case cases[] = {
		{"", ""},
		{"1600 x 1200", "1600 x 1200"},
		{"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // été
		{"\xf0\x9f\x96\xa5", "\xf0\x9f\x96\xa5"},  // four bytes
		{"a\x80z", "a" + kReplacement + "z"},
		{"\xc3(", kReplacement + "("},  // a lead cut short
		{"\xc0\xaf", kReplacement + kReplacement},  // overlong
		{"\xf5\x80\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
		{"\xe2\x82", kReplacement + kReplacement},  // at the end of the text
	};
	for (const Case& test : cases)
		EXPECT_EQ(kit::ValidUtf8(test.text.c_str()), test.valid) << test.text;
}

}  // namespace
