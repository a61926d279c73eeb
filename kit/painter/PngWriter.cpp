// SPDX-License-Identifier: MIT
#include "PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <png.h>

namespace kit {

namespace {

// libpng reports through the status here, never with a line of its own on stderr.
void JumpOnError(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

status_t Encode(const Surface& surface, std::FILE* file, bool withAlpha)
{
	png_structp png
		= png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (info == nullptr) {
		png_destroy_write_struct(&png, nullptr);
		errno = ENOMEM;
		return B_NO_MEMORY;
	}
	const size_t channels = withAlpha ? 4 : 3;
	std::vector<png_byte> row(size_t(surface.width) * channels);
	if (setjmp(png_jmpbuf(png))) {
		// The failed fwrite's errno outlives the clean-up.
		const int error = errno;
		png_destroy_write_struct(&png, &info);
		errno = error;
		return B_IO_ERROR;
	}
	png_init_io(png, file);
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
	return B_OK;
}

status_t WritePNG(const Surface& surface, const char* path, bool withAlpha)
{
	if (path == nullptr || surface.width <= 0 || surface.height <= 0)
		return B_BAD_VALUE;
	std::FILE* file = std::fopen(path, "wb");
	if (file == nullptr)
		return errno == ENOMEM ? B_NO_MEMORY : B_IO_ERROR;
	status_t status = Encode(surface, file, withAlpha);
	int error = errno;
	if (status == B_OK && std::fflush(file) != 0) {
		status = B_IO_ERROR;
		error = errno;
	}
	// Some file systems report a failed write only when the file is closed.
	if (std::fclose(file) != 0 && status == B_OK) {
		status = B_IO_ERROR;
		error = errno;
	}
	if (status == B_OK)
		return B_OK;
	// zlib's working space is allocated on the first row written, so memory can run out
	// after the file is open, too.
	errno = error;
	return error == ENOMEM ? B_NO_MEMORY : status;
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
