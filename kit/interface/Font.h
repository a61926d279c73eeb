// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

// Which properties SetFont takes from a font.
enum {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
#if PLAVORA_KIT_RELEASE >= 2
	// The second release of the kit adds a property, and with it a bit to the full mask.
	B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
	B_FONT_ALL = 0x000001FF,
#else
	B_FONT_ALL = 0x000000FF,
#endif
};

// A font: a family and style of the system's fonts at a size (one point is one pixel).
class BFont {
public:
	BFont();
	BFont(const BFont*);

	void SetFamilyAndStyle(const char* family, const char* style);
	void SetSize(float size) { fSize = size; }

	const char* Family() const { return fFamily.c_str(); }
	const char* Style() const { return fStyle.c_str(); }
	float Size() const { return fSize; }

	float StringWidth(const char* text) const;

	struct Height {
		float ascent;
		float descent;
		float leading;
	};
	void GetHeight(Height* height) const;

	bool operator==(const BFont& other) const = default;

private:
	std::string fFamily;
	std::string fStyle;
	float fSize;
};

typedef BFont::Height font_height;

// DejaVu Sans at 10.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
