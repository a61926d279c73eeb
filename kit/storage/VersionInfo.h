// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include <SupportDefs.h>

// A version record as the 'APPV' resource stores it: five unsigned 32-bit integers, then the
// two texts, each NUL-terminated and padded with zeros to its field. Stored little-endian.
struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};

// The 'APPV' resource holds one record of each kind, in this order.
enum version_kind {
	B_APP_VERSION_KIND = 0,
	B_SYSTEM_VERSION_KIND = 1,
};

enum {
	B_DEVELOPMENT_VERSION = 0,
	B_ALPHA_VERSION,
	B_BETA_VERSION,
	B_GAMMA_VERSION,
	B_GOLDEN_MASTER_VERSION,
	B_FINAL_VERSION,
};

namespace kit {

inline constexpr size_t B_VERSION_INFO_SIZE = 340;
static_assert(sizeof(version_info) == B_VERSION_INFO_SIZE);

// Appends the record's stored form, B_VERSION_INFO_SIZE bytes.
void AppendVersionInfo(const version_info& info, std::vector<uint8>& bytes);

// Reads one record from exactly B_VERSION_INFO_SIZE bytes. B_BAD_DATA for another size or for
// a text that fills its field without a NUL.
status_t ReadVersionInfo(std::span<const uint8> bytes, version_info* info);

// "development", "alpha", ... "final"; null for a variety that has no name.
const char* VersionVarietyName(uint32 variety);

}  // namespace kit
