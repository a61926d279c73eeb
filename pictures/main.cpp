// SPDX-License-Identifier: MIT
// Draws the two test card pictures for one screen size into a folder:
//   picture_generator <folder> <screen width> <screen height>
// writes <folder>/Main_Colorfade_WxH.png and <folder>/Main_Brightness_WxH.png.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Brightness.h"
#include "Colorfade.h"
#include "PictureSize.h"

namespace {

// Checks the arguments, makes the folder, derives the picture size from the screen size, then
// draws and writes both pictures. Failures are reported on stderr; the exit code is 2 for bad
// arguments or too small a screen, 1 when the folder or a picture cannot be written, and 0
// otherwise.
bool ParseSide(const char* text, int* side)
{
	char* end = nullptr;
	const long value = std::strtol(text, &end, 10);
	// Rejects text without digits, trailing characters as in "1024x", and overflow, for which
	// strtol returns a limit of long outside this range.
	if (end == text || *end != '\0' || value < 2 || value > 16384)
		return false;
	*side = int(value);
	return true;
}

bool Write(const pictures::Image& image, const std::filesystem::path& path)
{
	if (image.WritePng(path.c_str()))
		return true;
	std::fprintf(stderr, "picture_generator: cannot write %s\n", path.c_str());
	return false;
}

}  // namespace

int main(int argc, char** argv)
{
	int screenWidth = 0;
	int screenHeight = 0;
	if (argc != 4 || !ParseSide(argv[2], &screenWidth) || !ParseSide(argv[3], &screenHeight)) {
		std::fprintf(stderr, "usage: picture_generator <folder> <screen width> <screen height>\n");
		return 2;
	}
	const std::filesystem::path folder = argv[1];
	std::error_code error;
	// The error_code form reports failure without throwing; a folder that already exists is no
	// error.
	std::filesystem::create_directories(folder, error);
	if (error) {
		std::fprintf(stderr, "picture_generator: cannot make %s: %s\n", folder.c_str(),
			error.message().c_str());
		return 1;
	}
	const pictures::PictureSize size = pictures::PictureSizeForScreen(screenWidth, screenHeight);
	// Eight pixels come off the height, so a screen 54 high gives 8 - 8 = 0 and is refused, while
	// 55 gives 1.
	if (size.width < 1 || size.height < 1) {
		std::fprintf(stderr, "picture_generator: %dx%d is too small a screen\n", screenWidth,
			screenHeight);
		return 2;
	}
	const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
	// The results are kept apart so that the second picture is still tried when the first fails.
	// The names carry the screen size, not the picture's own.
	const bool fade = Write(pictures::MakeColorfade(size.width, size.height),
		folder / ("Main_Colorfade_" + screen + ".png"));
	const bool brightness = Write(pictures::MakeBrightness(size.width, size.height),
		folder / ("Main_Brightness_" + screen + ".png"));
	return fade && brightness ? 0 : 1;
}
