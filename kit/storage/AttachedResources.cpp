#include "AttachedResources.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include <ElfSection.h>
#include <RegularFile.h>
#include <ResourceContainer.h>

namespace kit {

namespace {

status_t Fail(status_t status, std::string* problem, std::string reason)
{
	if (problem != nullptr)
		*problem = std::move(reason);
	return status;
}

status_t StatusForErrno(int error)
{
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

}  // namespace

status_t ReadAttachedResources(std::span<const uint8> file, std::vector<ResourceEntry>* entries,
	std::string* problem)
{
	if (LooksLikeResourceContainer(file))
		return ReadResourceContainer(file, entries, problem);
	if (!LooksLikeElf(file))
		return Fail(B_BAD_TYPE, problem, "not an ELF file or a resource file");

	std::span<const uint8> section;
	std::string why;
	const status_t found = FindElfSection(file, B_RESOURCE_SECTION_NAME, &section, &why);
	if (found == B_NAME_NOT_FOUND) {
		return Fail(B_NAME_NOT_FOUND, problem,
			std::string("no resources attached (no ") + B_RESOURCE_SECTION_NAME + " section)");
	}
	if (found != B_OK)
		return Fail(B_BAD_DATA, problem, "damaged ELF file: " + why);
	const status_t read = ReadResourceContainer(section, entries, &why);
	if (read != B_OK)
		return Fail(B_BAD_DATA, problem, "damaged resource section: " + why);
	return B_OK;
}

status_t ReadWholeFile(const char* path, std::vector<uint8>* bytes, std::string* problem)
{
	if (path == nullptr)
		return Fail(B_BAD_VALUE, problem, "no file named");
	const RegularFile file = RegularFile::Open(path, B_RESOURCE_FILE_SIZE_LIMIT);
	switch (file.How()) {
		case RegularFile::kOpened:
			break;
		case RegularFile::kSystemError:
			return Fail(StatusForErrno(file.Error()), problem, std::strerror(file.Error()));
		case RegularFile::kNotRegular:
			return Fail(B_BAD_TYPE, problem, "not a regular file");
		case RegularFile::kTooLarge:
			return Fail(B_BAD_VALUE, problem, "too large to read");
	}
	const int fd = file.Descriptor();

	std::vector<uint8> result(size_t(file.Size()));
	size_t got = 0;
	while (got < result.size()) {
		const ssize_t count = read(fd, result.data() + got, result.size() - got);
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return Fail(B_IO_ERROR, problem, std::strerror(errno));
		if (count == 0)
			break;  // the file shrank while being read: take what there is
		got += size_t(count);
	}
	result.resize(got);
	*bytes = std::move(result);
	return B_OK;
}

}  // namespace kit
