// SPDX-License-Identifier: MIT
#include "ResourceContainer.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include <ByteOrder.h>

namespace kit {

namespace {

// Turns a container's bytes into resource entries and entries back into bytes. Both directions
// apply the same rules: IsStorableName limits a name's length and forbids NULs, and a set of type
// and id pairs catches duplicates. Each direction builds its result in a local vector and moves it
// to the caller's only at the end, so a failure leaves the caller's output as it was. Failures go
// through Fail, which stores the reason when problem is not null and passes the status back.
status_t Fail(status_t status, std::string* problem, std::string reason)
{
	if (problem != nullptr)
		*problem = std::move(reason);
	return status;
}

// Counts from one for the reader of the message: index 0 of 3 gives "record 1 of 3".
std::string RecordLabel(uint32 index, uint32 count)
{
	return "record " + std::to_string(index + 1) + " of " + std::to_string(count);
}

bool IsStorableName(const std::string& name)
{
	return name.size() <= B_RESOURCE_NAME_LENGTH && name.find('\0') == std::string::npos;
}

}  // namespace

bool LooksLikeResourceContainer(std::span<const uint8> bytes)
{
	return bytes.size() >= sizeof(B_RESOURCE_MAGIC)
		&& std::memcmp(bytes.data(), B_RESOURCE_MAGIC, sizeof(B_RESOURCE_MAGIC)) == 0;
}

status_t ReadResourceContainer(std::span<const uint8> bytes, std::vector<ResourceEntry>* entries,
	std::string* problem)
{
	if (!LooksLikeResourceContainer(bytes))
		return Fail(B_BAD_TYPE, problem, "no resource container magic");
	if (bytes.size() < B_RESOURCE_HEADER_SIZE)
		return Fail(B_BAD_DATA, problem, "the header is truncated");
	const uint32 version = ReadLittle32(bytes.data() + 4);
	const uint32 count = ReadLittle32(bytes.data() + 8);
	const uint32 declaredSize = ReadLittle32(bytes.data() + 12);
	if (version != B_RESOURCE_FORMAT_VERSION)
		return Fail(B_BAD_DATA, problem, "unknown format version " + std::to_string(version));
	if (declaredSize != bytes.size()) {
		return Fail(B_BAD_DATA, problem, "the header declares " + std::to_string(declaredSize)
			+ " bytes but there are " + std::to_string(bytes.size()));
	}
	// Every record takes at least its header, so a count beyond that is damage, not a reason
	// to reserve memory.
	if (count > (bytes.size() - B_RESOURCE_HEADER_SIZE) / B_RESOURCE_RECORD_HEADER_SIZE)
		return Fail(B_BAD_DATA, problem, std::to_string(count) + " records cannot fit");

	std::vector<ResourceEntry> result;
	result.reserve(count);
	std::set<std::pair<type_code, int32>> seen;
	size_t offset = B_RESOURCE_HEADER_SIZE;
	for (uint32 index = 0; index < count; index++) {
		// The count check above does not settle this, because the names and data of earlier
		// records also take room. Each advance of offset is checked first, so it never passes the
		// end and the subtraction cannot wrap.
		if (bytes.size() - offset < B_RESOURCE_RECORD_HEADER_SIZE)
			return Fail(B_BAD_DATA, problem, RecordLabel(index, count) + " is truncated");
		const uint8* header = bytes.data() + offset;
		ResourceEntry entry;
		entry.type = ReadLittle32(header);
		entry.id = int32(ReadLittle32(header + 4));
		const uint32 nameSize = ReadLittle32(header + 8);
		const uint32 dataSize = ReadLittle32(header + 12);
		offset += B_RESOURCE_RECORD_HEADER_SIZE;
		if (nameSize > B_RESOURCE_NAME_LENGTH)
			return Fail(B_BAD_DATA, problem, RecordLabel(index, count) + " has a name too long");
		// The sum is made in 64 bits: in 32 bits, a name size of 10 and a data size of 0xfffffffa
		// would wrap to 4 and pass.
		if (uint64(nameSize) + dataSize > bytes.size() - offset) {
			return Fail(B_BAD_DATA, problem,
				RecordLabel(index, count) + " runs past the end of the container");
		}
		entry.name.assign(reinterpret_cast<const char*>(bytes.data() + offset), nameSize);
		offset += nameSize;
		entry.data.assign(bytes.data() + offset, bytes.data() + offset + dataSize);
		offset += dataSize;
		// The length was checked before the name was copied, so only a NUL can fail here.
		if (!IsStorableName(entry.name))
			return Fail(B_BAD_DATA, problem, RecordLabel(index, count) + " has a NUL in its name");
		if (!seen.insert({entry.type, entry.id}).second) {
			return Fail(B_BAD_DATA, problem,
				RecordLabel(index, count) + " repeats the type and id of an earlier one");
		}
		result.push_back(std::move(entry));
	}
	// A record count too low for the bytes shows up here: a container of 40 bytes with one empty,
	// unnamed record ends its records at 32 and leaves 8.
	if (offset != bytes.size()) {
		return Fail(B_BAD_DATA, problem,
			std::to_string(bytes.size() - offset) + " bytes follow the last record");
	}
	*entries = std::move(result);
	return B_OK;
}

status_t WriteResourceContainer(const std::vector<ResourceEntry>& entries,
	std::vector<uint8>* bytes, std::string* problem)
{
	// Room for the header comes first, and its fields are filled in after the loop, when the total
	// size is known.
	std::vector<uint8> result(B_RESOURCE_HEADER_SIZE);
	std::set<std::pair<type_code, int32>> seen;
	for (const ResourceEntry& entry : entries) {
		if (!IsStorableName(entry.name))
			return Fail(B_BAD_VALUE, problem, "the name \"" + entry.name + "\" cannot be stored");
		if (!seen.insert({entry.type, entry.id}).second) {
			return Fail(B_BAD_VALUE, problem,
				"two resources have the type and id of \"" + entry.name + "\"");
		}
		const uint64 recordSize
			= B_RESOURCE_RECORD_HEADER_SIZE + uint64(entry.name.size()) + entry.data.size();
		// Keeps the total within the header's uint32 size field, which also makes the casts of the
		// name and data sizes below lossless. The same check on earlier records keeps the
		// subtraction from wrapping.
		if (recordSize > UINT32_MAX - result.size())
			return Fail(B_BAD_VALUE, problem, "the resources are too large");
		AppendLittle32(result, entry.type);
		AppendLittle32(result, uint32(entry.id));
		AppendLittle32(result, uint32(entry.name.size()));
		AppendLittle32(result, uint32(entry.data.size()));
		result.insert(result.end(), entry.name.begin(), entry.name.end());
		result.insert(result.end(), entry.data.begin(), entry.data.end());
	}
	std::memcpy(result.data(), B_RESOURCE_MAGIC, sizeof(B_RESOURCE_MAGIC));
	WriteLittle32(result.data() + 4, B_RESOURCE_FORMAT_VERSION);
	WriteLittle32(result.data() + 8, uint32(entries.size()));
	WriteLittle32(result.data() + 12, uint32(result.size()));
	*bytes = std::move(result);
	return B_OK;
}

}  // namespace kit
