#include "PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kit {

namespace {

bool IsPictureSized(const struct stat& info)
{
	return S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= PictureFile::kMaxBytes;
}

std::string ExecutableFolder()
{
	std::error_code error;
	const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
	return error ? std::string() : executable.parent_path().string();
}

}  // namespace

std::vector<std::string> PictureFile::SearchFolders()
{
	std::vector<std::string> folders{"."};
	const std::string executableFolder = ExecutableFolder();
	if (!executableFolder.empty()) {
		folders.push_back(executableFolder);
		folders.push_back(executableFolder + "/../share/plavora");
	}
	return folders;
}

PictureFile PictureFile::Find(const char* path)
{
	if (path == nullptr || *path == '\0')
		return {};
	if (*path == '/')
		return Open(path);
	// The first folder that has anything by that name decides, readable or not: a broken
	// picture here shows as missing rather than being quietly replaced by another folder's.
	for (const std::string& folder : SearchFolders()) {
		const std::string candidate = folder + "/" + path;
		struct stat entry;
		if (lstat(candidate.c_str(), &entry) == 0)
			return Open(candidate);
	}
	return {};
}

PictureFile PictureFile::Open(const std::string& path)
{
	// Looking first keeps us from opening devices at all; fstat on what was opened settles it,
	// and O_NONBLOCK covers a FIFO swapped in between.
	struct stat info;
	if (stat(path.c_str(), &info) != 0 || !IsPictureSized(info))
		return {};
	const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (descriptor < 0)
		return {};
	if (fstat(descriptor, &info) != 0 || !IsPictureSized(info)) {
		close(descriptor);
		return {};
	}
	PictureFile file;
	file.fStream.reset(fdopen(descriptor, "rb"));
	if (!file.IsOpen())
		close(descriptor);
	return file;
}

}  // namespace kit
