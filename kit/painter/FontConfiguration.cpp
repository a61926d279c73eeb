// SPDX-License-Identifier: MIT
#include "FontConfiguration.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <fontconfig/fontconfig.h>

namespace kit {

namespace {

// Debian's largest font configuration file is 13 KB, all of them together under 100 KB.
constexpr off_t kLargestConfiguration = 16 << 20;

std::string TooLarge(const char* name)
{
	return "FONTCONFIG_FILE=" + std::string(name) + " is more than "
		+ std::to_string(kLargestConfiguration >> 20) + " MiB, too much for a font configuration";
}

// Where fontconfig itself would look for the name, when it does not search its own folders.
std::optional<std::string> PathOf(const char* name)
{
	if (name[0] == '/')
		return std::string(name);
	const char* home = std::getenv("HOME");
	if (name[0] == '~' && name[1] == '/' && home != nullptr)
		return std::string(home) + (name + 1);
	return std::nullopt;
}

// Waits for something to read, in poll rather than in open or read: a pipe nobody writes then
// waits all the same, and a signal is still taken at once, also where the thread's signals are
// put off until a call returns (as under a thread sanitizer).
bool WaitToRead(int file)
{
	pollfd waiting{file, POLLIN, 0};
	while (poll(&waiting, 1, -1) < 0) {
		if (errno != EINTR)
			return false;
	}
	return true;
}

// At most one byte more than the largest configuration, so that a longer one shows.
std::optional<std::string> ReadBounded(const std::string& path)
{
	const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if (file < 0)
		return std::nullopt;
	std::string text;
	char buffer[64 << 10];
	// A pipe's end opened without waiting reads as ended until a writer comes; poll waits
	// for the writer.
	while (text.size() <= size_t(kLargestConfiguration) && WaitToRead(file)) {
		const ssize_t got = read(file, buffer, sizeof buffer);
		if (got < 0 && (errno == EINTR || errno == EAGAIN))
			continue;
		if (got <= 0)
			break;
		text.append(buffer, size_t(got));
	}
	close(file);
	return text;
}

// What fontconfig's own start would do with the file, but from memory.
void UseConfiguration(const std::string& text)
{
	FcConfig* config = FcConfigCreate();
	if (config == nullptr)
		return;
	FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue);
	FcConfigBuildFonts(config);
	FcConfigSetCurrent(config);
	FcConfigDestroy(config);
}

}  // namespace

bool LoadBoundedFontConfiguration(std::string* problem)
{
	const char* name = std::getenv("FONTCONFIG_FILE");
	if (name == nullptr || *name == '\0')
		return true;
	const std::optional<std::string> path = PathOf(name);
	struct stat info;
	if (!path || stat(path->c_str(), &info) != 0 || S_ISDIR(info.st_mode))
		return true;
	if (S_ISREG(info.st_mode)) {
		if (info.st_size <= kLargestConfiguration)
			return true;
		*problem = TooLarge(name);
		return false;
	}
	const std::optional<std::string> text = ReadBounded(*path);
	if (!text)
		return true;
	if (text->size() > size_t(kLargestConfiguration)) {
		*problem = TooLarge(name);
		return false;
	}
	UseConfiguration(*text);
	return true;
}

}  // namespace kit
