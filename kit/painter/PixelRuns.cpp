// SPDX-License-Identifier: MIT
#include "PixelRuns.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <RowStripes.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

namespace {

// Below this a string store's start-up costs more than a plain loop.
constexpr size_t kStringStoreMinimum = 64;
// When the system does not say how large its last cache is.
constexpr int64 kAssumedLastCache = 8 * 1024 * 1024;

// The first word of a small file of the kernel's, such as "512K"; empty if there is none.
std::string FirstWordOf(const std::string& path)
{
	const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (file < 0)
		return std::string();
	char text[32] = {};
	const ssize_t got = read(file, text, sizeof text - 1);
	close(file);
	if (got <= 0)
		return std::string();
	std::string word(text, size_t(got));
	return word.substr(0, word.find_first_of(" \t\n"));
}

// The last level of cache the first processor has, as the kernel describes it: in a virtual
// machine the processor itself may report the host's whole cache instead. Read without a
// stream: iostreams would bring their locale in for two words.
int64 CacheFromSysfs()
{
	int64 largest = 0;
	for (int index = 0; index < 8; index++) {
		const std::string folder = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index);
		const std::string size = FirstWordOf(folder + "/size");
		if (size.empty())
			break;
		int64 bytes = std::strtoll(size.c_str(), nullptr, 10);
		if (size.back() == 'K')
			bytes *= 1024;
		else if (size.back() == 'M')
			bytes *= 1024 * 1024;
		largest = std::max(largest, bytes);
	}
	return largest;
}

int64 LastCacheBytes()
{
	static const int64 bytes = [] {
		if (const int64 described = CacheFromSysfs(); described > 0)
			return described;
		const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
		return reported > 0 ? int64(reported) : kAssumedLastCache;
	}();
	return bytes;
}

void FillLoop(uint32* pixels, size_t count, uint32 value)
{
	// Eight at a time, so the compiler writes them with vector stores.
	size_t index = 0;
	for (; index + 8 <= count; index += 8) {
		for (size_t k = 0; k < 8; k++)
			pixels[index + k] = value;
	}
	for (; index < count; index++)
		pixels[index] = value;
}

}  // namespace

void FillPixelRun(uint32* pixels, size_t count, uint32 value)
{
#if defined(__x86_64__)
	// The processor's own string store writes whole cache lines without reading them first.
	if (count >= kStringStoreMinimum) {
		asm volatile("rep stosl" : "+D"(pixels), "+c"(count) : "a"(value) : "memory");
		return;
	}
#endif
	FillLoop(pixels, count, value);
}

void StreamPixelRun(uint32* pixels, size_t count, uint32 value)
{
#if defined(__SSE2__)
	size_t index = 0;
	while (index < count && (reinterpret_cast<uintptr_t>(pixels + index) & 15) != 0)
		pixels[index++] = value;
	const __m128i four = _mm_set1_epi32(int(value));
	for (; index + 16 <= count; index += 16) {
		_mm_stream_si128(reinterpret_cast<__m128i*>(pixels + index), four);
		_mm_stream_si128(reinterpret_cast<__m128i*>(pixels + index + 4), four);
		_mm_stream_si128(reinterpret_cast<__m128i*>(pixels + index + 8), four);
		_mm_stream_si128(reinterpret_cast<__m128i*>(pixels + index + 12), four);
	}
	FillLoop(pixels + index, count - index, value);
#else
	FillPixelRun(pixels, count, value);
#endif
}

void FillPixelPairs(uint32* pixels, size_t count, uint32 first, uint32 second)
{
	if (first == second) {
		FillPixelRun(pixels, count, first);
		return;
	}
#if defined(__x86_64__)
	if (count >= kStringStoreMinimum) {
		// Little-endian: the pixel at the lower address is the low half.
		const uint64_t pair = uint64_t(first) | (uint64_t(second) << 32);
		size_t pairCount = count / 2;
		uint32* end = pixels + pairCount * 2;
		asm volatile("rep stosq" : "+D"(pixels), "+c"(pairCount) : "a"(pair) : "memory");
		if (count % 2 != 0)
			*end = first;
		return;
	}
#endif
	for (size_t index = 0; index < count; index++)
		pixels[index] = index % 2 == 0 ? first : second;
}

void StreamPixelPairs(uint32* pixels, size_t count, uint32 first, uint32 second)
{
#if defined(__SSE2__)
	size_t index = 0;
	for (; index < count && (reinterpret_cast<uintptr_t>(pixels + index) & 15) != 0; index++)
		pixels[index] = index % 2 == 0 ? first : second;
	// From an even index the four lanes are first, second, first, second; from an odd one the
	// other way round. _mm_set_epi32 takes the highest lane first.
	const bool even = index % 2 == 0;
	const uint32 low = even ? first : second;
	const uint32 high = even ? second : first;
	const __m128i four = _mm_set_epi32(int(high), int(low), int(high), int(low));
	for (; index + 16 <= count; index += 16) {
		auto* to = reinterpret_cast<__m128i*>(pixels + index);
		_mm_stream_si128(to, four);
		_mm_stream_si128(to + 1, four);
		_mm_stream_si128(to + 2, four);
		_mm_stream_si128(to + 3, four);
	}
	for (; index < count; index++)
		pixels[index] = index % 2 == 0 ? first : second;
#else
	FillPixelPairs(pixels, count, first, second);
#endif
}

void CopyPixelRun(uint32* pixels, const uint32* source, size_t count)
{
	std::memcpy(pixels, source, count * 4);
}

void StreamPixelCopy(uint32* pixels, const uint32* source, size_t count)
{
#if defined(__SSE2__)
	size_t index = 0;
	while (index < count && (reinterpret_cast<uintptr_t>(pixels + index) & 15) != 0) {
		pixels[index] = source[index];
		index++;
	}
	// All four loads before the stores: interleaved, they cost a third more.
	for (; index + 16 <= count; index += 16) {
		const auto* from = reinterpret_cast<const __m128i*>(source + index);
		const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
		const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
		auto* to = reinterpret_cast<__m128i*>(pixels + index);
		_mm_stream_si128(to, a);
		_mm_stream_si128(to + 1, b);
		_mm_stream_si128(to + 2, c);
		_mm_stream_si128(to + 3, d);
	}
	CopyPixelRun(pixels + index, source + index, count - index);
#else
	CopyPixelRun(pixels, source, count);
#endif
}

void FinishStreaming()
{
#if defined(__SSE2__)
	// Streaming stores are not ordered with the others; a lock's release does not cover them.
	_mm_sfence();
#endif
}

bool WorthStreaming(int64 bytes)
{
	return bytes > LastCacheBytes() / 2;
}

namespace {

// A shared fill goes out in blocks of this many pixels; smaller fills are one thread's.
constexpr size_t kFillBlock = 64 * 1024;
constexpr size_t kLeastSharedFill = 4 * kFillBlock;

struct SharedFill {
	uint32* pixels;
	size_t count;
	uint32 value;
};

void FillBlocks(void* context, int32 first, int32 last, size_t)
{
	const SharedFill& fill = *static_cast<const SharedFill*>(context);
	const size_t from = size_t(first) * kFillBlock;
	const size_t to = std::min(fill.count, (size_t(last) + 1) * kFillBlock);
	StreamPixelRun(fill.pixels + from, to - from, fill.value);
	FinishStreaming();
}

}  // namespace

void FillPixelsWithHelp(uint32* pixels, size_t count, uint32 value)
{
	if (count < kLeastSharedFill) {
		FillPixelRun(pixels, count, value);
		return;
	}
	SharedFill fill{pixels, count, value};
	const size_t blocks = (count + kFillBlock - 1) / kFillBlock;
	RowStripes::Shared().Run(0, int32(blocks - 1), &FillBlocks, &fill);
}

}  // namespace kit
