/*
 * Writes a surface as an 8-bit RGB PNG, repacking it row by row for libpng. The file closes itself
 * on every return, but the libpng structures must be destroyed by hand on each path.
 */
#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

#include <HeadlessDisplay.h>

namespace kit {

status_t WriteSurfacePNG(const Surface& surface, const char* path)
{
	if (path == nullptr || surface.width <= 0 || surface.height <= 0)
		return B_BAD_VALUE;
	std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
	if (!file)
		return B_IO_ERROR;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	// info is null if either creation failed, so one test covers both.
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		return B_NO_MEMORY;
	}
	// Made before setjmp, because a libpng error jumps back there without running destructors.
	std::vector<png_byte> row(size_t(surface.width) * 3);
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		return B_IO_ERROR;
	}
	png_init_io(png, file.get());
	png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_compression_level(png, 3);
	png_write_info(png, info);
	for (int32 y = 0; y < surface.height; y++) {
		const uint32* pixels = surface.Row(y);
		for (int32 x = 0; x < surface.width; x++) {
			// The top byte is dropped: 0x00336699 becomes 0x33, 0x66, 0x99.
			row[size_t(x) * 3] = png_byte(pixels[x] >> 16);
			row[size_t(x) * 3 + 1] = png_byte(pixels[x] >> 8);
			row[size_t(x) * 3 + 2] = png_byte(pixels[x]);
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	// The file's deleter discards fclose's result, so flushing here is what reports a late write
	// error, such as a full disk.
	return std::fflush(file.get()) == 0 ? B_OK : B_IO_ERROR;
}

}  // namespace kit
