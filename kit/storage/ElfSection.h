#pragma once

#include <span>
#include <string>
#include <string_view>

#include <SupportDefs.h>

namespace kit {

// True when the bytes start like an ELF file.
bool LooksLikeElf(std::span<const uint8> file);

// Finds the contents of the named section in the bytes of an ELF file, 32 or 64 bits, either
// byte order. Every offset is checked against the bytes, so any input is safe. B_OK with the
// section in contents; B_BAD_TYPE for bytes that are not ELF; B_NAME_NOT_FOUND when no section
// has that name; B_BAD_DATA, with the reason in problem, for headers that point outside the file.
status_t FindElfSection(std::span<const uint8> file, std::string_view name,
	std::span<const uint8>* contents, std::string* problem = nullptr);

}  // namespace kit
