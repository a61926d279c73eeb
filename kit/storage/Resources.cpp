// SPDX-License-Identifier: MIT
#include "Resources.h"


#include <AttachedResources.h>

// Loads a file's resources once and answers lookups from the entries kept in memory. Both SetTo
// overloads drop the earlier entries and problem first, and clear the entries again on failure, so
// lookups then find nothing. Lookups end in _Load, which turns an entry into a pointer and a
// length. Names and data handed out point into fEntries, so callers must not use them after
// another SetTo or the object's end.
status_t BResources::SetTo(const char* path)
{
	fEntries.clear();
	fProblem.clear();
	fStatus = kit::ReadFileResources(path, &fEntries, &fProblem);
	if (fStatus != B_OK)
		fEntries.clear();
	return fStatus;
}

status_t BResources::SetTo(std::span<const uint8> file)
{
	fEntries.clear();
	fProblem.clear();
	fStatus = kit::ReadAttachedResources(file, &fEntries, &fProblem);
	if (fStatus != B_OK)
		fEntries.clear();
	return fStatus;
}

// Any output pointer may be null to skip that value; a bad index writes none of them.
bool BResources::GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
	size_t* length) const
{
	if (index < 0 || index >= CountResources())
		return false;
	const kit::ResourceEntry& entry = fEntries[size_t(index)];
	if (type != nullptr)
		*type = entry.type;
	if (id != nullptr)
		*id = entry.id;
	if (name != nullptr)
		*name = entry.name.c_str();
	if (length != nullptr)
		*length = entry.data.size();
	return true;
}

bool BResources::HasResource(type_code type, int32 id) const
{
	return _Find(type, id) != nullptr;
}

const void* BResources::LoadResource(type_code type, int32 id, size_t* length) const
{
	return _Load(_Find(type, id), length);
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* length) const
{
	if (name == nullptr)
		return nullptr;
	// Only type and id together are unique, so names may repeat within a type; the first in stored
	// order wins.
	for (const kit::ResourceEntry& entry : fEntries) {
		if (entry.type == type && entry.name == name)
			return _Load(&entry, length);
	}
	return nullptr;
}

const kit::ResourceEntry* BResources::_Find(type_code type, int32 id) const
{
	for (const kit::ResourceEntry& entry : fEntries) {
		if (entry.type == type && entry.id == id)
			return &entry;
	}
	return nullptr;
}

const void* BResources::_Load(const kit::ResourceEntry* entry, size_t* length) const
{
	// A missing resource leaves length untouched.
	if (entry == nullptr)
		return nullptr;
	if (length != nullptr)
		*length = entry->data.size();
	// An empty resource still has an address, so that it is told apart from a missing one.
	static const uint8 kNothing = 0;
	return entry->data.empty() ? &kNothing : entry->data.data();
}
