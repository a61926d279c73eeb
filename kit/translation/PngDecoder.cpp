// SPDX-License-Identifier: MIT
#include "PngDecoder.h"

#include <bit>
#include <new>
#include <vector>

#include <png.h>

#include <PngChunkStream.h>

namespace kit {

namespace {

// libpng keeps up to this many text and unknown chunks; none are kept here anyway.
constexpr png_uint_32 kMaxCachedChunks = 8;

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

// What the callbacks fill in as libpng reads.
struct Picture {
	png_uint_32 width = 0;
	png_uint_32 height = 0;  // 0 until the header is read
	std::unique_ptr<BBitmap> bitmap;
	std::vector<png_bytep> rows;
	bool complete = false;

	// The bitmap and its row pointers; false without the memory.
	bool Allocate()
	{
		try {
			bitmap = std::make_unique<BBitmap>(
				BRect(0, 0, float(width - 1), float(height - 1)), B_RGBA32);
			if (!bitmap->IsValid())
				return false;
			rows.resize(height);
		} catch (const std::bad_alloc&) {
			return false;
		}
		for (png_uint_32 row = 0; row < height; row++)
			rows[row] = reinterpret_cast<png_bytep>(bitmap->Pixels() + size_t(row) * width);
		return true;
	}
};

// The callbacks run inside png_process_data, and an error leaves them by longjmp: nothing
// with a destructor may be alive in them when libpng is called.

// Called once the chunks before the pixel data are read: whatever the file holds becomes 8-bit
// RGBA in the bitmap's 0xAARRGGBB native words. Reading then pauses, so that the bitmap is
// made by the caller rather than deep inside libpng.
void OnHeader(png_structp png, png_infop info)
{
	const png_uint_32 width = png_get_image_width(png, info);
	const png_uint_32 height = png_get_image_height(png, info);
	if (!BBitmap::SizeIsSane(width, height) || int64(width) * height > PngDecoder::kMaxPixels)
		png_error(png, "the picture is too large");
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
	if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4
		|| png_get_rowbytes(png, info) != size_t(width) * 4)
		png_error(png, "the picture does not become 8-bit RGBA");
	auto* picture = static_cast<Picture*>(png_get_progressive_ptr(png));
	picture->width = width;
	picture->height = height;
	png_process_data_pause(png, 1);
}

// An interlaced picture delivers each row once a pass, to be merged into what is there.
void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int)
{
	auto* picture = static_cast<Picture*>(png_get_progressive_ptr(png));
	if (row != nullptr && rowNumber < picture->rows.size())
		png_progressive_combine_row(png, picture->rows[rowNumber], row);
}

void OnEnd(png_structp png, png_infop)
{
	static_cast<Picture*>(png_get_progressive_ptr(png))->complete = true;
}

// libpng's progressive reader, unlike png_read_image, stops inflating at the first byte past
// the last row, so pixel data that would inflate to gigabytes costs no more than the rows.
bool Feed(png_structp png, png_infop info, PngChunkStream* chunks, Picture* picture)
{
	png_byte piece[16 * 1024];
	if (setjmp(png_jmpbuf(png)))
		return false;
	// The chunk stream hands on only what makes the pixels, within the same limits; libpng is
	// held to them as well. The chunk limit is also its bound on inflating zTXt, iTXt and
	// iCCP chunks, which it is never given.
	png_set_user_limits(png, BBitmap::kMaxSide, BBitmap::kMaxSide);
	png_set_chunk_malloc_max(png, PngDecoder::kMaxChunkBytes);
	png_set_chunk_cache_max(png, kMaxCachedChunks);
	png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
	while (!picture->complete) {
		if (picture->height != 0 && picture->bitmap == nullptr) {
			if (!picture->Allocate())
				return false;
			// On with what libpng kept when it paused.
			png_process_data(png, info, piece, 0);
			continue;
		}
		const size_t count = chunks->ReadSome(piece, sizeof piece);
		if (count == 0)
			return false;
		png_process_data(png, info, piece, count);
	}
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
	PngChunkStream chunks(stream,
		{byteLimit, BBitmap::kMaxSide, kMaxPixels, png_uint_32(kMaxChunkBytes)});
	Picture picture;
	png_set_progressive_read_fn(state.Png(), &picture, OnHeader, OnRow, OnEnd);
	// Complete means up to the end chunk, so a file cut short after its pixels is refused too.
	if (!Feed(state.Png(), state.Info(), &chunks, &picture) || !picture.complete)
		return nullptr;
	picture.bitmap->ShareRepeatedRows();
	return std::move(picture.bitmap);
}

}  // namespace kit
