// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <ByteSource.h>
#include <SupportDefs.h>

namespace kit {

// True when the bytes start like an ELF file.
bool LooksLikeElf(std::span<const uint8> file);

// Finds the named section of an ELF file, 32 or 64 bits, either byte order, reading only the
// file's header, its section table and the section names, a block at a time: what it reads
// is bounded whatever the file's size. Every offset is checked against the file, so any
// input is safe. B_OK with where the section's contents lie; B_BAD_TYPE for a file that is
// not ELF; B_NAME_NOT_FOUND when no section has that name; B_BAD_DATA, with the reason in
// problem, for headers that point outside the file; B_IO_ERROR when the file cannot be read.
status_t FindElfSection(const ByteSource& file, std::string_view name, uint64* offset,
	uint64* size, std::string* problem = nullptr);

// The same in the bytes of an ELF file in memory, with the section's contents.
status_t FindElfSection(std::span<const uint8> file, std::string_view name,
	std::span<const uint8>* contents, std::string* problem = nullptr);

}  // namespace kit
