#include "PngWriter.h"

#include <cstdio>
#include <memory>
#include <new>

#include <png.h>

namespace kit {

namespace {

// libpng reports through its status here, never with a line of its own on stderr.
void JumpOnError(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

void AppendBytes(png_structp png, png_bytep data, size_t length)
{
	auto* bytes = static_cast<std::vector<uint8>*>(png_get_io_ptr(png));
	try {
		bytes->insert(bytes->end(), data, data + length);
	} catch (const std::bad_alloc&) {
		png_error(png, "no memory for the picture");
	}
}

void FlushNothing(png_structp)
{
}

// Into file, or into bytes when file is null.
status_t Encode(const Surface& surface, bool withAlpha, std::FILE* file, std::vector<uint8>* bytes)
{
	if (surface.width <= 0 || surface.height <= 0)
		return B_BAD_VALUE;
	png_structp png
		= png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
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
	if (file != nullptr)
		png_init_io(png, file);
	else
		png_set_write_fn(png, bytes, AppendBytes, FlushNothing);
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
	std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
	if (!file)
		return B_IO_ERROR;
	const status_t status = Encode(surface, withAlpha, file.get(), nullptr);
	if (status != B_OK)
		return status;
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

status_t EncodeSurfacePNG(const Surface& surface, std::vector<uint8>* bytes)
{
	if (bytes == nullptr)
		return B_BAD_VALUE;
	bytes->clear();
	return Encode(surface, false, nullptr, bytes);
}

}  // namespace kit
