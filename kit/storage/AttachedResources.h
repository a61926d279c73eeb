#pragma once

#include <span>
#include <string>
#include <vector>

#include <ResourceFormat.h>

namespace kit {

// The resources in a file's bytes: those of an ELF file's resource section, or those of a
// container on its own. Any bytes are safe. B_OK; B_BAD_TYPE for bytes that are neither;
// B_NAME_NOT_FOUND for an ELF file without the section; B_BAD_DATA for a damaged ELF file or
// section. problem says why in words.
status_t ReadAttachedResources(std::span<const uint8> file, std::vector<ResourceEntry>* entries,
	std::string* problem = nullptr);

// The bytes of a regular file of at most B_RESOURCE_FILE_SIZE_LIMIT bytes: devices, folders
// and huge files are refused before anything is read.
inline constexpr uint64 B_RESOURCE_FILE_SIZE_LIMIT = 1ull << 30;
status_t ReadWholeFile(const char* path, std::vector<uint8>* bytes, std::string* problem = nullptr);

}  // namespace kit
