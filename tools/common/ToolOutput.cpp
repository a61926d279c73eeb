// SPDX-License-Identifier: MIT
#include "ToolOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tool {

namespace {

void AppendHex(std::string* text, unsigned char byte)
{
	static const char kDigits[] = "0123456789abcdef";
	*text += "\\x";
	*text += kDigits[byte >> 4];
	*text += kDigits[byte & 0xf];
}

// The length of the well-formed UTF-8 sequence at the start of bytes (no overlong forms, no
// surrogates, nothing past U+10FFFF) with its code point, or 0.
size_t Utf8Sequence(std::string_view bytes, uint32_t* codePoint)
{
	const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
	const unsigned char lead = byte(0);
	size_t length = 0;
	uint32_t value = 0, least = 0;
	if (lead >= 0xc2 && lead <= 0xdf) {
		length = 2, value = lead & 0x1f, least = 0x80;
	} else if (lead >= 0xe0 && lead <= 0xef) {
		length = 3, value = lead & 0x0f, least = 0x800;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4, value = lead & 0x07, least = 0x10000;
	}
	if (length == 0 || bytes.size() < length)
		return 0;
	for (size_t at = 1; at < length; at++) {
		if ((byte(at) & 0xc0) != 0x80)
			return 0;
		value = value << 6 | (byte(at) & 0x3f);
	}
	if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
		return 0;
	*codePoint = value;
	return length;
}

}  // namespace

std::string Printable(std::string_view text)
{
	std::string printable;
	for (size_t at = 0; at < text.size();) {
		const auto byte = static_cast<unsigned char>(text[at]);
		if (byte == '\\') {
			printable += "\\\\";
		} else if (byte == '\n') {
			printable += "\\n";
		} else if (byte == '\r') {
			printable += "\\r";
		} else if (byte == '\t') {
			printable += "\\t";
		} else if (byte < 0x20 || byte == 0x7f) {
			AppendHex(&printable, byte);
		} else if (byte < 0x80) {
			printable += char(byte);
		} else {
			uint32_t codePoint = 0;
			const size_t length = Utf8Sequence(text.substr(at), &codePoint);
			const bool shown = length > 0 && codePoint > 0x9f && codePoint != 0x2028
				&& codePoint != 0x2029;
			if (shown) {
				printable.append(text.substr(at, length));
			} else {
				for (size_t k = 0; k < (length > 0 ? length : 1); k++)
					AppendHex(&printable, static_cast<unsigned char>(text[at + k]));
			}
			at += length > 0 ? length : 1;
			continue;
		}
		at++;
	}
	return printable;
}

void KeepStandardStreams()
{
	for (int descriptor = 0; descriptor <= 2; descriptor++) {
		if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
			continue;
		// Read-only even in place of an output: writing it fails with EBADF, as it would have.
		// The lower descriptors are open by now, so this one is the one open gives.
		const int placeholder = open("/dev/null", O_RDONLY | O_NOCTTY);
		if (placeholder >= 0 && placeholder != descriptor)
			close(placeholder);
	}
}

bool FlushStandardOutput(std::string* reason)
{
	errno = 0;
	if (std::fflush(stdout) == 0 && !std::ferror(stdout))
		return true;
	*reason = std::strerror(errno != 0 ? errno : EIO);
	return false;
}

void Complain(const char* program, const std::string& message)
{
	const std::string line = std::string(program) + ": " + message + "\n";
	std::fwrite(line.data(), 1, line.size(), stderr);
	std::fflush(stderr);
}

}  // namespace tool
