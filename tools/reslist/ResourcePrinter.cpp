// SPDX-License-Identifier: MIT
#include "ResourcePrinter.h"

#include <cstdio>

#include <FlattenedMessage.h>
#include <VersionInfo.h>

namespace {

// Turns one resource into the text shown for it. DescribeResource builds the header line and then
// picks a helper by type code for texts, version records or messages; other types get the header
// alone. The helpers return whole indented lines, and data that does not fit its type becomes a
// note in that text instead of an error for the caller. Names and texts go through Quote, which
// keeps their bytes from breaking the line layout.
constexpr const char* kIndent = "    ";

bool IsPrintable(uint8 c)
{
	return c >= 0x20 && c < 0x7f;
}

// Printable ASCII as it is, everything else escaped, so that any bytes print on one line.
std::string Quote(const uint8* bytes, size_t size)
{
	std::string quoted = "\"";
	for (size_t i = 0; i < size; i++) {
		const uint8 c = bytes[i];
		// The backslash is escaped too, so a literal \n in the data prints as \\n and can't be
		// mistaken for a newline byte.
		if (c == '"' || c == '\\') {
			quoted += '\\';
			quoted += char(c);
		} else if (c == '\n')
			quoted += "\\n";
		else if (c == '\t')
			quoted += "\\t";
		else if (IsPrintable(c))
			quoted += char(c);
		else {
			// Room for the backslash, the x, two digits and the NUL; byte 0x1b gives \x1b.
			char escaped[5];
			std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
			quoted += escaped;
		}
	}
	return quoted + "\"";
}

// The text must end in a NUL, as its length is found by searching for one.
std::string QuoteText(const char* text)
{
	return Quote(reinterpret_cast<const uint8*>(text), std::char_traits<char>::length(text));
}

bool IsTextType(type_code type)
{
	return type == B_MIME_STRING_TYPE || type == B_STRING_TYPE;
}

std::string DescribeText(const std::vector<uint8>& data)
{
	// Only one final NUL is dropped; others show as \x00. Empty data has no last byte to test and
	// prints as "" with the note.
	if (!data.empty() && data.back() == 0)
		return kIndent + Quote(data.data(), data.size() - 1) + "\n";
	return kIndent + Quote(data.data(), data.size()) + " (no NUL at the end)\n";
}

std::string DescribeVersionRecord(const char* kind, const version_info& info)
{
	const char* variety = kit::VersionVarietyName(info.variety);
	const std::string varietyText
		= variety != nullptr ? variety : "variety " + std::to_string(info.variety);
	return std::string(kIndent) + kind + " " + std::to_string(info.major) + "."
		+ std::to_string(info.middle) + "." + std::to_string(info.minor) + " " + varietyText
		+ ", internal " + std::to_string(info.internal) + ", short " + QuoteText(info.short_info)
		+ ", long " + QuoteText(info.long_info) + "\n";
}

std::string DescribeVersions(const std::vector<uint8>& data)
{
	constexpr const char* kKinds[] = {"app", "system"};
	const std::span<const uint8> bytes(data);
	// The exact size is checked first because the subspan calls below must stay within the data.
	if (data.size() != std::size(kKinds) * kit::B_VERSION_INFO_SIZE)
		return std::string(kIndent) + "(not two version records)\n";
	std::string text;
	for (size_t i = 0; i < std::size(kKinds); i++) {
		version_info info;
		const auto record = bytes.subspan(i * kit::B_VERSION_INFO_SIZE, kit::B_VERSION_INFO_SIZE);
		if (kit::ReadVersionInfo(record, &info) != B_OK)
			text += std::string(kIndent) + kKinds[i] + " (damaged record)\n";
		else
			text += DescribeVersionRecord(kKinds[i], info);
	}
	return text;
}

std::string DescribeMessage(const std::vector<uint8>& data)
{
	BMessage message;
	const status_t status = kit::UnflattenMessage(data, &message);
	// Has to come before the general test, which would also catch this status and call a message
	// with fields no message at all.
	if (status == B_NOT_SUPPORTED)
		return std::string(kIndent) + "message with fields (not readable here)\n";
	if (status != B_OK)
		return std::string(kIndent) + "(not a flattened message)\n";
	return std::string(kIndent) + "message what " + DescribeTypeCode(message.what)
		+ ", no fields\n";
}

}  // namespace

std::string DescribeTypeCode(type_code type)
{
	if (type == 0)
		return "0";
	// Shifting puts the highest byte first on any host, so 0x4d494d53 reads 'MIMS'.
	const uint8 bytes[4] = {uint8(type >> 24), uint8(type >> 16), uint8(type >> 8), uint8(type)};
	bool printable = true;
	for (uint8 c : bytes)
		printable = printable && IsPrintable(c) && c != '\'';
	if (printable)
		return std::string("'") + char(bytes[0]) + char(bytes[1]) + char(bytes[2]) + char(bytes[3])
			+ "'";
	// Holds 0x, eight digits and the NUL.
	char hex[11];
	std::snprintf(hex, sizeof(hex), "0x%08x", type);
	return hex;
}

std::string DescribeResource(const kit::ResourceEntry& entry)
{
	std::string text = DescribeTypeCode(entry.type) + " " + std::to_string(entry.id) + " "
		+ Quote(reinterpret_cast<const uint8*>(entry.name.data()), entry.name.size()) + " "
		+ std::to_string(entry.data.size()) + " bytes\n";
	if (IsTextType(entry.type))
		text += DescribeText(entry.data);
	else if (entry.type == B_VERSION_INFO_TYPE)
		text += DescribeVersions(entry.data);
	else if (entry.type == B_MESSAGE_TYPE)
		text += DescribeMessage(entry.data);
	return text;
}
