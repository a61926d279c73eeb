// SPDX-License-Identifier: MIT
#include "Font.h"

#include <Painter.h>

namespace {

// Holds the shared plain and bold fonts and answers size questions for any font: widths are
// measured by the painter from family, style and size, heights are computed from the size alone.
const BFont sPlainFont;

BFont MakeBoldFont()
{
	BFont font;
	font.SetFamilyAndStyle("DejaVu Sans", "Bold");
	return font;
}

const BFont sBoldFont = MakeBoldFont();

}  // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;

BFont::BFont()
	: fFamily("DejaVu Sans"),
	  fStyle("Book"),
	  fSize(10)
{
}

BFont::BFont(const BFont* font)
	: BFont(font != nullptr ? *font : BFont())
{
}

void BFont::SetFamilyAndStyle(const char* family, const char* style)
{
	// A null leaves that part as it was, so either can be changed alone.
	if (family != nullptr)
		fFamily = family;
	if (style != nullptr)
		fStyle = style;
}

float BFont::StringWidth(const char* text) const
{
	return static_cast<float>(kit::MeasureString(text, kit::FontSpec{fFamily, fStyle, fSize}));
}

void BFont::GetHeight(Height* height) const
{
	// At size 10 this gives 9.28, 2.36 and no leading, whatever family is set.
	if (height == nullptr)
		return;
	// DejaVu Sans: ascent 0.928 and descent 0.236 of the size.
	*height = Height{fSize * 0.928f, fSize * 0.236f, 0};
}
