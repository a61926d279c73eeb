// SPDX-License-Identifier: MIT
#include "TextWrap.h"

#include <cstring>

namespace kit {

namespace {

// Splits text at its line breaks, then fills each line with as many words as fit in the given
// font. WrapText hands one paragraph at a time to WrapParagraph, which appends to a shared list,
// so lines come out in text order. FittingPrefix cuts a word too wide on its own.
bool Fits(const BFont& font, const std::string& line, float maxWidth)
{
	return font.StringWidth(line.c_str()) <= maxWidth;
}

// The longest start of word that fits, at least one character (UTF-8 sequences kept whole).
size_t FittingPrefix(const BFont& font, const std::string& word, float maxWidth)
{
	size_t fitting = 0;
	for (size_t end = 1; end <= word.size(); end++) {
		// A byte of the form 10xxxxxx continues a character, so no cut may fall before it: in a
		// two-byte character, end 1 is skipped.
		if (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xc0) == 0x80)
			continue;
		if (fitting > 0 && !Fits(font, word.substr(0, end), maxWidth))
			break;
		fitting = end;
	}
	return fitting;
}

void WrapParagraph(const std::string& paragraph, const BFont& font, float maxWidth,
	std::vector<std::string>* lines)
{
	std::string line;
	size_t position = 0;
	while (position < paragraph.size()) {
		const size_t wordEnd = std::min(paragraph.find(' ', position), paragraph.size());
		std::string word = paragraph.substr(position, wordEnd - position);
		position = wordEnd + 1;
		// Runs of spaces give empty words, so "a  b" becomes "a b".
		if (word.empty())
			continue;
		const std::string joined = line.empty() ? word : line + " " + word;
		if (Fits(font, joined, maxWidth)) {
			line = joined;
			continue;
		}
		if (!line.empty())
			lines->push_back(line);
		line.clear();
		while (!Fits(font, word, maxWidth)) {
			// The prefix is never empty, so the word shrinks each round; a lone character that is
			// too wide ends the loop instead.
			const size_t prefix = FittingPrefix(font, word, maxWidth);
			if (prefix >= word.size())
				break;
			lines->push_back(word.substr(0, prefix));
			word.erase(0, prefix);
		}
		line = word;
	}
	lines->push_back(line);
}

}  // namespace

// Null or empty text still gives one empty line, and "a\n" gives two lines.
std::vector<std::string> WrapText(const char* text, const BFont& font, float maxWidth)
{
	std::vector<std::string> lines;
	const std::string all = text != nullptr ? text : "";
	size_t start = 0;
	while (true) {
		const size_t end = all.find('\n', start);
		WrapParagraph(all.substr(start, end == std::string::npos ? std::string::npos : end - start),
			font, maxWidth, &lines);
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return lines;
}

}  // namespace kit
