// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

// PNG files made byte by byte, for pictures no encoder would write: sizes beyond every limit,
// chunks of a hundred megabytes, compressed text that inflates to gigabytes. Large parts are
// written in pieces, and the compressed ones are runs of one byte, so making them is quick and
// costs no memory.
namespace png_bytes {

inline uint32_t Crc32(uint32_t crc, std::string_view bytes)
{
	static const std::array<uint32_t, 256> kTable = [] {
		std::array<uint32_t, 256> table{};
		for (uint32_t n = 0; n < 256; n++) {
			uint32_t c = n;
			for (int bit = 0; bit < 8; bit++)
				c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
			table[n] = c;
		}
		return table;
	}();
	crc = ~crc;
	for (unsigned char byte : bytes)
		crc = kTable[(crc ^ byte) & 0xff] ^ (crc >> 8);
	return ~crc;
}

inline std::string BigEndian(uint32_t value)
{
	return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string Chunk(std::string_view kind, std::string_view data)
{
	std::string body = std::string(kind) + std::string(data);
	return BigEndian(uint32_t(data.size())) + body + BigEndian(Crc32(0, body));
}

inline const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// IHDR's data; colour type 6 is RGBA.
inline std::string Header(uint32_t width, uint32_t height, int bitDepth = 8, int colourType = 6,
	int interlace = 0)
{
	return BigEndian(width) + BigEndian(height) + char(bitDepth) + char(colourType) + '\0' + '\0'
		+ char(interlace);
}

inline uint32_t Adler32(std::string_view bytes)
{
	uint32_t a = 1, b = 0;
	for (unsigned char byte : bytes) {
		a = (a + byte) % 65521;
		b = (b + a) % 65521;
	}
	return (b << 16) | a;
}

// A zlib stream of stored blocks: the bytes as they are.
inline std::string ZlibStored(std::string_view bytes)
{
	std::string stream("\x78\x01", 2);
	size_t at = 0;
	do {
		const size_t size = std::min<size_t>(bytes.size() - at, 65535);
		const bool last = at + size == bytes.size();
		stream += char(last ? 1 : 0);
		stream += char(size & 0xff);
		stream += char(size >> 8);
		stream += char(~size & 0xff);
		stream += char((~size >> 8) & 0xff);
		stream += bytes.substr(at, size);
		at += size;
	} while (at < bytes.size());
	return stream + BigEndian(Adler32(bytes));
}

// A zlib stream that inflates to count copies of one byte: the byte once, then copies of 258
// bytes at distance 1, 13 bits each in the fixed codes, so 1 MB inflates to 160 MB.
inline std::string ZlibOfRepeats(unsigned char byte, uint64_t count)
{
	std::string stream("\x78\x01", 2);
	uint32_t bits = 0;
	int used = 0;
	auto put = [&](uint32_t value, int width) {  // the low bit first
		bits |= value << used;
		used += width;
		while (used >= 8) {
			stream += char(bits & 0xff);
			bits >>= 8;
			used -= 8;
		}
	};
	auto putCode = [&](uint32_t code, int width) {  // Huffman codes go the high bit first
		uint32_t reversed = 0;
		for (int bit = 0; bit < width; bit++)
			reversed |= ((code >> bit) & 1) << (width - 1 - bit);
		put(reversed, width);
	};
	auto putLiteral = [&] {
		if (byte < 144)
			putCode(0x30 + byte, 8);
		else
			putCode(0x190 + (byte - 144), 9);
	};
	put(1, 1);  // the last block
	put(1, 2);  // fixed codes
	if (count > 0) {
		putLiteral();
		const uint64_t rest = count - 1;
		for (uint64_t copy = 0; copy < rest / 258; copy++) {
			putCode(0xc5, 8);  // length 258
			putCode(0, 5);  // distance 1
		}
		for (uint64_t literal = 0; literal < rest % 258; literal++)
			putLiteral();
	}
	putCode(0, 7);  // end of block
	if (used > 0)
		put(0, 8 - used);
	// Adler-32 of the run, worked out rather than summed byte by byte.
	constexpr uint64_t kBase = 65521;
	const uint64_t n = count % kBase;
	const uint64_t half = count % 2 == 0 ? (count / 2) % kBase * ((count + 1) % kBase)
										 : count % kBase * (((count + 1) / 2) % kBase);
	const uint64_t a = (1 + n * byte) % kBase;
	const uint64_t b = (n + half % kBase * byte) % kBase;
	return stream + BigEndian(uint32_t((b << 16) | a));
}

// A PNG file written as it is made.
class File {
public:
	explicit File(const std::string& path)
		: fOut(path, std::ios::binary | std::ios::trunc)
	{
		fOut << kSignature;
	}

	// Bytes as they are, such as chunks taken from another file.
	File& Raw(std::string_view bytes)
	{
		fOut << bytes;
		return *this;
	}

	File& Add(std::string_view kind, std::string_view data)
	{
		fOut << Chunk(kind, data);
		return *this;
	}

	// A chunk of head and then count copies of byte, written a megabyte at a time.
	File& AddWithRepeats(std::string_view kind, std::string_view head, char byte, uint64_t count)
	{
		fOut << BigEndian(uint32_t(head.size() + count));
		const std::string start = std::string(kind) + std::string(head);
		fOut << start;
		uint32_t crc = Crc32(0, start);
		const std::string piece(size_t(std::min<uint64_t>(count, 1 << 20)), byte);
		for (uint64_t left = count; left > 0;) {
			const size_t size = size_t(std::min<uint64_t>(left, piece.size()));
			const std::string_view part(piece.data(), size);
			fOut << part;
			crc = Crc32(crc, part);
			left -= size;
		}
		fOut << BigEndian(crc);
		return *this;
	}

	bool Close()
	{
		fOut.close();
		return !fOut.fail();
	}

private:
	std::ofstream fOut;
};

}  // namespace png_bytes
