// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include <ByteSource.h>
#include <ResourceFormat.h>

namespace kit {

// The most of a file a reader of resources takes into memory: the resource section, or a
// container on its own. An executable's resources are a few kilobytes.
inline constexpr uint64 B_RESOURCE_SECTION_SIZE_LIMIT = 16ull << 20;

// The resources in a file: those of an ELF file's resource section, or those of a container on
// its own. Only the ELF headers and the section are read, so any file is safe and costs at
// most B_RESOURCE_SECTION_SIZE_LIMIT. B_OK; B_BAD_TYPE for a file that is neither;
// B_NAME_NOT_FOUND for an ELF file without the section; B_BAD_DATA for a damaged ELF file or
// section; B_BAD_VALUE for a section or container beyond the limit; B_IO_ERROR when the file
// cannot be read. problem says why in words.
status_t ReadAttachedResources(const ByteSource& file, std::vector<ResourceEntry>* entries,
	std::string* problem = nullptr);
// The same for a file's bytes in memory.
status_t ReadAttachedResources(std::span<const uint8> file, std::vector<ResourceEntry>* entries,
	std::string* problem = nullptr);
// The same for the regular file at path, of any size; devices and folders are refused before
// anything is read, with the statuses of ReadWholeFile.
status_t ReadFileResources(const char* path, std::vector<ResourceEntry>* entries,
	std::string* problem = nullptr);

// The bytes of a regular file of at most B_RESOURCE_FILE_SIZE_LIMIT bytes: devices, folders
// and huge files are refused before anything is read.
inline constexpr uint64 B_RESOURCE_FILE_SIZE_LIMIT = 1ull << 30;
status_t ReadWholeFile(const char* path, std::vector<uint8>* bytes, std::string* problem = nullptr);

}  // namespace kit
