// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include <ResourceFormat.h>

// The resources attached to a file (ResourceFormat.h), read once and kept in memory.
class BResources {
public:
	BResources() = default;
	explicit BResources(const char* path) { SetTo(path); }

	// Reads the file at path. The statuses are those of kit::ReadAttachedResources, and of
	// reading the file.
	status_t SetTo(const char* path);
	// Reads the bytes of a file already in memory.
	status_t SetTo(std::span<const uint8> file);
	status_t InitCheck() const { return fStatus; }
	// Why the last SetTo failed, in words; empty after success.
	const std::string& Problem() const { return fProblem; }

	int32 CountResources() const { return int32(fEntries.size()); }
	bool GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
		size_t* length) const;
	bool HasResource(type_code type, int32 id) const;
	// The resource's bytes, owned by this object, or null when there is none.
	const void* LoadResource(type_code type, int32 id, size_t* length) const;
	const void* LoadResource(type_code type, const char* name, size_t* length) const;

private:
	const kit::ResourceEntry* _Find(type_code type, int32 id) const;
	const void* _Load(const kit::ResourceEntry* entry, size_t* length) const;

	status_t fStatus = B_NO_INIT;
	std::string fProblem;
	std::vector<kit::ResourceEntry> fEntries;
};
