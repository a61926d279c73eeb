// SPDX-License-Identifier: MIT
#include "PictureFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <RegularFile.h>

namespace kit {

namespace {

std::string ExecutableFolder()
{
	char executable[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable);
	if (length <= 0 || size_t(length) >= sizeof executable)
		return std::string();
	const std::string path(executable, size_t(length));
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return std::string();
	return slash == 0 ? std::string("/") : path.substr(0, slash);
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
	RegularFile opened = RegularFile::Open(path.c_str(), kMaxBytes);
	if (!opened.IsOpen() || opened.Size() == 0)
		return {};
	PictureFile file;
	const int descriptor = opened.Release();
	file.fStream.reset(fdopen(descriptor, "rb"));
	if (!file.IsOpen())
		close(descriptor);
	return file;
}

}  // namespace kit
