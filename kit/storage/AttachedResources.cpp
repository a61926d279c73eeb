// SPDX-License-Identifier: MIT
#include "AttachedResources.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <ElfSection.h>
#include <FileSource.h>
#include <MemorySource.h>
#include <RegularFile.h>
#include <ResourceContainer.h>

namespace kit {

namespace {

// Reads resources from a bare resource container or from a section of an ELF file, and gives a
// status and a reason when it cannot. ReadFileResources opens a path and the span overload wraps
// memory, and both end in the same ReadAttachedResources. That one tells the two kinds apart by
// the first four bytes, loads the part that holds the container under a size limit and has it
// parsed. ReadWholeFile shares only the opening step and returns the bytes unparsed. The reason is
// optional: a null problem is passed over.
status_t Fail(status_t status, std::string* problem, std::string reason)
{
	if (problem != nullptr)
		*problem = std::move(reason);
	return status;
}

status_t StatusForErrno(int error)
{
	// ENOTDIR means that a part of the path before the last is not a directory, so the entry
	// cannot exist either.
	switch (error) {
		case ENOENT:
		case ENOTDIR:
			return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case ENOMEM:
			return B_NO_MEMORY;
		default:
			return B_IO_ERROR;
	}
}

// The regular file at path, open, or closed with the status of why not in status.
RegularFile OpenRegular(const char* path, uint64 maxBytes, status_t* status,
	std::string* problem)
{
	RegularFile file = RegularFile::Open(path, maxBytes);
	*status = B_OK;
	// The null path is tested first, so it is reported as a missing name whatever the opening made
	// of it. Callers look at status before they use the file.
	if (path == nullptr)
		*status = Fail(B_BAD_VALUE, problem, "no file named");
	else if (file.How() == RegularFile::kSystemError)
		*status = Fail(StatusForErrno(file.Error()), problem, std::strerror(file.Error()));
	else if (file.How() == RegularFile::kNotRegular)
		*status = Fail(B_BAD_TYPE, problem, "not a regular file");
	else if (file.How() == RegularFile::kTooLarge)
		*status = Fail(B_BAD_VALUE, problem, "too large to read");
	return file;
}

// The bytes from offset on, when there are no more than the limit allows.
status_t ReadPart(const ByteSource& file, uint64 offset, uint64 size, const char* what,
	std::vector<uint8>* bytes, std::string* problem)
{
	// The size may come straight from a section header, so it is checked before the memory is
	// allocated; a damaged header cannot ask for gigabytes. The shift by 20 turns bytes into MiB
	// for the message.
	if (size > B_RESOURCE_SECTION_SIZE_LIMIT) {
		return Fail(B_BAD_VALUE, problem, std::string(what) + " is larger than "
			+ std::to_string(B_RESOURCE_SECTION_SIZE_LIMIT >> 20) + " MiB");
	}
	bytes->resize(size_t(size));
	std::string why;
	if (!file.ReadAt(offset, bytes->size(), bytes->data(), &why))
		return Fail(B_IO_ERROR, problem, why);
	return B_OK;
}

}  // namespace

status_t ReadAttachedResources(const ByteSource& file, std::vector<ResourceEntry>* entries,
	std::string* problem)
{
	uint8 magic[4] = {};
	// A file shorter than the magic is read only as far as it goes: with 2 bytes, start is 2 and
	// the tests below see just those.
	const size_t start = size_t(std::min<uint64>(file.Size(), sizeof magic));
	std::string why;
	if (!file.ReadAt(0, start, magic, &why))
		return Fail(B_IO_ERROR, problem, why);
	const std::span<const uint8> first(magic, start);
	std::vector<uint8> bytes;
	if (LooksLikeResourceContainer(first)) {
		// Here the whole file is the container, so the limit applies to all of it. In an ELF file
		// it applies to the section alone, however large the program around it is.
		if (const status_t read = ReadPart(file, 0, file.Size(), "the resource file", &bytes,
				problem); read != B_OK)
			return read;
		return ReadResourceContainer(bytes, entries, problem);
	}
	if (!LooksLikeElf(first))
		return Fail(B_BAD_TYPE, problem, "not an ELF file or a resource file");

	uint64 offset = 0, size = 0;
	const status_t found = FindElfSection(file, B_RESOURCE_SECTION_NAME, &offset, &size, &why);
	// A missing section and a failed read keep statuses of their own, so a caller can tell a
	// program without resources from a broken one. Any other failure counts as damage.
	if (found == B_NAME_NOT_FOUND) {
		return Fail(B_NAME_NOT_FOUND, problem,
			std::string("no resources attached (no ") + B_RESOURCE_SECTION_NAME + " section)");
	}
	if (found == B_IO_ERROR)
		return Fail(B_IO_ERROR, problem, why);
	if (found != B_OK)
		return Fail(B_BAD_DATA, problem, "damaged ELF file: " + why);
	if (const status_t read = ReadPart(file, offset, size, "the resource section", &bytes,
			problem); read != B_OK)
		return read;
	// The parser's reason goes into why, so that the message can say it was the section that is
	// damaged. Its status becomes B_BAD_DATA, while a bare container above returns the parser's
	// own.
	const status_t read = ReadResourceContainer(bytes, entries, &why);
	if (read != B_OK)
		return Fail(B_BAD_DATA, problem, "damaged resource section: " + why);
	return B_OK;
}

status_t ReadAttachedResources(std::span<const uint8> file, std::vector<ResourceEntry>* entries,
	std::string* problem)
{
	return ReadAttachedResources(MemorySource(file), entries, problem);
}

status_t ReadFileResources(const char* path, std::vector<ResourceEntry>* entries,
	std::string* problem)
{
	status_t opened = B_OK;
	// No limit on the file itself, since a large program may carry a small section; ReadPart
	// limits what is loaded.
	const RegularFile file = OpenRegular(path, UINT64_MAX, &opened, problem);
	if (opened != B_OK)
		return opened;
	// The source gets only the descriptor and the size, so file has to stay in scope until the
	// call returns.
	return ReadAttachedResources(FileSource(file.Descriptor(), file.Size()), entries, problem);
}

status_t ReadWholeFile(const char* path, std::vector<uint8>* bytes, std::string* problem)
{
	status_t opened = B_OK;
	const RegularFile file = OpenRegular(path, B_RESOURCE_FILE_SIZE_LIMIT, &opened, problem);
	if (opened != B_OK)
		return opened;
	const int fd = file.Descriptor();

	// The size is the one found at opening; bytes added to the file later are not read.
	std::vector<uint8> result(size_t(file.Size()));
	size_t got = 0;
	while (got < result.size()) {
		// One read may bring less than was asked for: of 10 bytes, 6 may come first and 4 the next
		// time, with got as the place to go on from. A read broken off by a signal is simply
		// repeated.
		const ssize_t count = read(fd, result.data() + got, result.size() - got);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return Fail(B_IO_ERROR, problem, std::strerror(errno));
		if (count == 0)
			break;  // the file shrank while being read: take what there is
		got += size_t(count);
	}
	// Cuts off the zeros left where a shrunken file gave no bytes. The caller's vector is replaced
	// only now, so a failure leaves it as it was.
	result.resize(got);
	*bytes = std::move(result);
	return B_OK;
}

}  // namespace kit
