// SPDX-License-Identifier: MIT
// plavora-iconpng FILE TYPE ID SIDE OUTPUT: writes an icon resource of FILE as an RGBA PNG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <PngWriter.h>
#include <Resources.h>

#include "IconImage.h"

namespace {

// Checks the arguments, loads the resource, expands it to a surface and writes that as a PNG,
// stopping at the first step that fails. Bad arguments print the usage and exit with 2; later
// failures go through Fail and exit with 1.
int Fail(const char* message, const char* detail)
{
	std::fprintf(stderr, "plavora-iconpng: %s%s\n", message, detail);
	return 1;
}

bool ParseNumber(const char* text, long low, long high, long* value)
{
	char* end = nullptr;
	*value = std::strtol(text, &end, 10);
	// Empty text leaves end at text, and "12x" leaves it at the x, so both are refused.
	return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv)
{
	long id;
	long side;
	if (argc != 6 || std::string(argv[2]).size() != 4
		|| !ParseNumber(argv[3], INT32_MIN, INT32_MAX, &id)
		|| !ParseNumber(argv[4], 1, 4096, &side)) {
		std::fprintf(stderr,
			"usage: plavora-iconpng FILE TYPE ID SIDE OUTPUT  (TYPE such as ICON)\n");
		return 2;
	}
	const char* code = argv[2];
	// The first character takes the high byte: "ICON" becomes 0x49434f4e. Without the uint8 casts
	// a negative char would sign-extend over the bytes above it.
	const type_code type = type_code(uint8(code[0])) << 24 | type_code(uint8(code[1])) << 16
		| type_code(uint8(code[2])) << 8 | type_code(uint8(code[3]));

	BResources resources(argv[1]);
	if (resources.InitCheck() != B_OK)
		return Fail(argv[1], (": " + resources.Problem()).c_str());
	size_t length = 0;
	const void* pixels = resources.LoadResource(type, int32(id), &length);
	if (pixels == nullptr)
		return Fail("no such icon in ", argv[1]);
	kit::Surface surface;
	if (IconToSurface({static_cast<const uint8*>(pixels), length}, int32(side), &surface) != B_OK)
		return Fail("not a square icon, or the side is no multiple of it, in ", argv[1]);
	if (kit::WriteSurfacePNGWithAlpha(surface, argv[5]) != B_OK)
		return Fail("cannot write ", argv[5]);
	return 0;
}
