// SPDX-License-Identifier: MIT
#include "VersionInfo.h"

#include <array>
#include <cstring>

#include <ByteOrder.h>

namespace kit {

namespace {

// Converts version_info to and from its stored form, five little-endian uint32 numbers followed by
// two fixed-size texts, and names the varieties. The writer and the reader must keep the same
// field order, because the bytes carry no labels.
constexpr size_t kNumbersSize = 5 * 4;

bool HasNul(const char* text, size_t size)
{
	return std::memchr(text, 0, size) != nullptr;
}

}  // namespace

void AppendVersionInfo(const version_info& info, std::vector<uint8>& bytes)
{
	for (uint32 number : {info.major, info.middle, info.minor, info.variety, info.internal})
		AppendLittle32(bytes, number);
	bytes.insert(bytes.end(), info.short_info, info.short_info + sizeof(info.short_info));
	bytes.insert(bytes.end(), info.long_info, info.long_info + sizeof(info.long_info));
}

status_t ReadVersionInfo(std::span<const uint8> bytes, version_info* info)
{
	if (bytes.size() != B_VERSION_INFO_SIZE)
		return B_BAD_DATA;
	version_info result;
	// In the order AppendVersionInfo writes them: number i lies at byte 4 * i, so variety is at
	// 12.
	uint32* numbers[] = {&result.major, &result.middle, &result.minor, &result.variety,
		&result.internal};
	for (size_t i = 0; i < std::size(numbers); i++)
		*numbers[i] = ReadLittle32(bytes.data() + 4 * i);
	std::memcpy(result.short_info, bytes.data() + kNumbersSize, sizeof(result.short_info));
	std::memcpy(result.long_info, bytes.data() + kNumbersSize + sizeof(result.short_info),
		sizeof(result.long_info));
	// Without a NUL inside its array, a text used as a C string would be read past its end.
	if (!HasNul(result.short_info, sizeof(result.short_info))
		|| !HasNul(result.long_info, sizeof(result.long_info)))
		return B_BAD_DATA;
	*info = result;
	return B_OK;
}

const char* VersionVarietyName(uint32 variety)
{
	static constexpr std::array<const char*, 6> kNames
		= {"development", "alpha", "beta", "gamma", "golden master", "final"};
	// A variety of 5 gives "final"; 6 and above give null, which callers must expect.
	return variety < kNames.size() ? kNames[variety] : nullptr;
}

}  // namespace kit
