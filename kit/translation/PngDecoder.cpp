#include "PngDecoder.h"

#include <bit>
#include <vector>

#include <png.h>

namespace kit {

namespace {

// Ancillary chunks (text, colour profiles) are decompressed in memory; a picture file has no
// business making them huge.
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

struct Source {
	std::FILE* stream;
	int64 remaining;
};

void ReadFromSource(png_structp png, png_bytep data, size_t length)
{
	Source* source = static_cast<Source*>(png_get_io_ptr(png));
	if (int64(length) > source->remaining
		|| std::fread(data, 1, length, source->stream) != length)
		png_error(png, "the picture ends early or is too long");
	source->remaining -= int64(length);
}

// libpng must not return from its error handler; it jumps back to the stage that failed.
void JumpOnError(png_structp png, png_const_charp)
{
	png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

// Owns libpng's read state.
class ReadState {
public:
	ReadState()
		: fPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning))
	{
		if (fPng != nullptr)
			fInfo = png_create_info_struct(fPng);
	}
	~ReadState() { png_destroy_read_struct(&fPng, fInfo != nullptr ? &fInfo : nullptr, nullptr); }
	ReadState(const ReadState&) = delete;
	ReadState& operator=(const ReadState&) = delete;

	bool IsReady() const { return fInfo != nullptr; }
	png_structp Png() const { return fPng; }
	png_infop Info() const { return fInfo; }

private:
	png_structp fPng = nullptr;
	png_infop fInfo = nullptr;
};

// Each stage below sets its own jump point and holds nothing with a destructor, because an
// error leaves it by longjmp.

bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_set_user_limits(png, BBitmap::kMaxSide, BBitmap::kMaxSide);
	png_set_chunk_malloc_max(png, kMaxChunkBytes);
	png_read_info(png, info);
	*width = png_get_image_width(png, info);
	*height = png_get_image_height(png, info);
	return true;
}

// Whatever the file holds becomes 8-bit RGBA in the bitmap's 0xAARRGGBB native words.
bool RequestRgba8(png_structp png, png_infop info, png_uint_32 width)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_set_expand(png);
#ifdef PNG_READ_SCALE_16_TO_8_SUPPORTED
	png_set_scale_16(png);
#else
	png_set_strip_16(png);
#endif
	png_set_gray_to_rgb(png);
	if constexpr (std::endian::native == std::endian::little) {
		png_set_bgr(png);
		png_set_filler(png, 0xff, PNG_FILLER_AFTER);
	} else {
		png_set_swap_alpha(png);
		png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
	}
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 4
		&& png_get_rowbytes(png, info) == size_t(width) * 4;
}

// Reads on to the end chunk, so a file cut short after its pixels is refused too.
bool ReadPixels(png_structp png, png_infop info, png_bytepp rows)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_read_image(png, rows);
	png_read_end(png, info);
	return true;
}

}  // namespace

std::unique_ptr<BBitmap> PngDecoder::Decode(std::FILE* stream, int64 byteLimit)
{
	if (stream == nullptr)
		return nullptr;
	ReadState state;
	if (!state.IsReady())
		return nullptr;
	Source source{stream, byteLimit};
	png_set_read_fn(state.Png(), &source, ReadFromSource);

	png_uint_32 width = 0, height = 0;
	if (!ReadHeader(state.Png(), state.Info(), &width, &height)
		|| !BBitmap::SizeIsSane(width, height)
		|| !RequestRgba8(state.Png(), state.Info(), width))
		return nullptr;

	auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, float(width - 1), float(height - 1)),
		B_RGBA32);
	if (!bitmap->IsValid())
		return nullptr;
	std::vector<png_bytep> rows(height);
	for (png_uint_32 row = 0; row < height; row++)
		rows[row] = reinterpret_cast<png_bytep>(bitmap->Pixels() + size_t(row) * width);
	if (!ReadPixels(state.Png(), state.Info(), rows.data()))
		return nullptr;
	return bitmap;
}

}  // namespace kit
