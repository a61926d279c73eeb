// SPDX-License-Identifier: MIT
#include "ProgramLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <future>
#include <string_view>
#include <system_error>
#include <thread>

extern char** environ;

namespace kit {

namespace {

bool IsExecutableFile(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.c_str(), X_OK) == 0;
}

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
public:
	SpawnSetup()
	{
		fReady = posix_spawnattr_init(&fAttributes) == 0;
		fReady = posix_spawn_file_actions_init(&fActions) == 0 && fReady;
	}
	~SpawnSetup()
	{
		posix_spawn_file_actions_destroy(&fActions);
		posix_spawnattr_destroy(&fAttributes);
	}
	SpawnSetup(const SpawnSetup&) = delete;
	SpawnSetup& operator=(const SpawnSetup&) = delete;

	bool Configure()
	{
		return fReady && ConfigureAttributes() && ConfigureActions();
	}
	const posix_spawnattr_t* Attributes() const { return &fAttributes; }
	const posix_spawn_file_actions_t* Actions() const { return &fActions; }

private:
	// Our threads may block signals, and an ignored signal stays ignored across exec; the
	// settings program must start as if from a desktop launcher.
	bool ConfigureAttributes()
	{
		sigset_t none, all;
		sigemptyset(&none);
		sigfillset(&all);
		sigdelset(&all, SIGKILL);
		sigdelset(&all, SIGSTOP);
		return posix_spawnattr_setsigmask(&fAttributes, &none) == 0
			&& posix_spawnattr_setsigdefault(&fAttributes, &all) == 0
			&& posix_spawnattr_setflags(&fAttributes,
				   POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
	}

	// It must not read our terminal nor keep our display's or anyone's descriptors open.
	bool ConfigureActions()
	{
		return posix_spawn_file_actions_addopen(&fActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0)
			== 0
			&& posix_spawn_file_actions_addclosefrom_np(&fActions, STDERR_FILENO + 1) == 0;
	}

	posix_spawnattr_t fAttributes;
	posix_spawn_file_actions_t fActions;
	bool fReady = false;
};

// Waits for exactly this child, so other children of the process are left to their owners. The
// thread is there before the child, so that no child is ever left without one; a child id of
// zero or less means none was started.
bool WatchChild(std::future<pid_t> started, std::function<void(team_id)> ended)
{
	try {
		std::thread([started = std::move(started), ended = std::move(ended)]() mutable {
			const pid_t child = started.get();
			if (child <= 0)
				return;
			// Ended, but not yet reaped: the id cannot be reused while ended runs.
			siginfo_t info;
			while (waitid(P_PID, child, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
			}
			if (ended)
				ended(static_cast<team_id>(child));
			while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
			}
		}).detach();
	} catch (const std::system_error&) {
		return false;
	}
	return true;
}

}  // namespace

std::string ProgramLauncher::FindOnPath(const char* name)
{
	const char* path = std::getenv("PATH");
	if (name == nullptr || *name == '\0'
		|| std::string_view(name).find('/') != std::string_view::npos || path == nullptr)
		return {};
	std::string_view folders(path);
	while (true) {
		const size_t end = folders.find(':');
		std::string folder(folders.substr(0, end));
		// An empty entry in PATH means the current folder.
		std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
		if (IsExecutableFile(candidate))
			return candidate;
		if (end == std::string_view::npos)
			return {};
		folders.remove_prefix(end + 1);
	}
}

status_t ProgramLauncher::Start(const std::string& path, const std::vector<std::string>& argv,
	team_id* team, std::function<void(team_id)> ended)
{
	if (path.empty() || argv.empty())
		return B_BAD_VALUE;
	std::vector<char*> arguments;
	for (const std::string& argument : argv)
		arguments.push_back(const_cast<char*>(argument.c_str()));
	arguments.push_back(nullptr);

	SpawnSetup setup;
	if (!setup.Configure())
		return B_NO_MEMORY;
	std::promise<pid_t> started;
	if (!WatchChild(started.get_future(), std::move(ended)))
		return B_NO_MEMORY;
	pid_t child = -1;
	// glibc's posix_spawn reports a failed exec here, so a program that cannot run is an error.
	if (posix_spawn(&child, path.c_str(), setup.Actions(), setup.Attributes(), arguments.data(),
			environ) != 0) {
		started.set_value(-1);
		return B_LAUNCH_FAILED;
	}
	started.set_value(child);
	if (team != nullptr)
		*team = static_cast<team_id>(child);
	return B_OK;
}

}  // namespace kit
