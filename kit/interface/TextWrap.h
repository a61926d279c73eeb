// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <Font.h>

namespace kit {

// Breaks a text into the lines it is drawn as: every line break of the text is kept (an empty
// line stays an empty line), and a line wider than maxWidth in the font is broken at spaces,
// or inside a word that is wider than maxWidth on its own.
std::vector<std::string> WrapText(const char* text, const BFont& font, float maxWidth);

}  // namespace kit
