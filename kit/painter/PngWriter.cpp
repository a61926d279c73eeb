#include "PngWriter.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <png.h>

namespace kit {

namespace {

status_t WritePNG(const Surface& surface, const char* path, bool withAlpha)
{
	if (path == nullptr || surface.width <= 0 || surface.height <= 0)
		return B_BAD_VALUE;
	std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
	if (!file)
		return B_IO_ERROR;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		return B_NO_MEMORY;
	}
	const size_t channels = withAlpha ? 4 : 3;
	std::vector<png_byte> row(size_t(surface.width) * channels);
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		return B_IO_ERROR;
	}
	png_init_io(png, file.get());
	png_set_IHDR(png, info, surface.width, surface.height, 8,
		withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_compression_level(png, 3);
	png_write_info(png, info);
	for (int32 y = 0; y < surface.height; y++) {
		const uint32* pixels = surface.Row(y);
		for (int32 x = 0; x < surface.width; x++) {
			png_byte* out = row.data() + size_t(x) * channels;
			out[0] = png_byte(pixels[x] >> 16);
			out[1] = png_byte(pixels[x] >> 8);
			out[2] = png_byte(pixels[x]);
			if (withAlpha)
				out[3] = png_byte(pixels[x] >> 24);
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return std::fflush(file.get()) == 0 ? B_OK : B_IO_ERROR;
}

}  // namespace

status_t WriteSurfacePNG(const Surface& surface, const char* path)
{
	return WritePNG(surface, path, false);
}

status_t WriteSurfacePNGWithAlpha(const Surface& surface, const char* path)
{
	return WritePNG(surface, path, true);
}

}  // namespace kit
