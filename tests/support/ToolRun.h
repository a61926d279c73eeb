// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TextFiles.h"

// A program run directly (no shell between), with its standard output where a case wants it
// and its peak resident memory as the kernel counts it.
struct ToolRun {
	int exitCode = -1;  // -1 when it did not exit: see signal
	int signal = 0;
	std::string out;
	std::string err;
	int64_t peakKiB = 0;
};

enum class ToolOutput {
	kFile,     // read back into ToolRun::out
	kDevFull,  // every write fails with ENOSPC
	kClosed,   // no descriptor 1 at all
};

// Runs arguments[0] with the rest as its arguments, in folder when one is named; it is killed
// after timeoutSeconds (SIGALRM), so that a test never hangs on it. With a fileSizeLimit, no
// file it writes may grow beyond that many bytes: a write past it fails with EFBIG, as on a
// full disk (SIGXFSZ is ignored).
inline ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& folder = "",
	ToolOutput output = ToolOutput::kFile, unsigned timeoutSeconds = 120,
	rlim_t fileSizeLimit = 0)
{
	TempFolder scratch;
	const std::string outPath = scratch.Path("out");
	const std::string errPath = scratch.Path("err");
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(nullptr);

	ToolRun run;
	const pid_t child = fork();
	if (child == 0) {
		if (!folder.empty() && chdir(folder.c_str()) != 0)
			_exit(126);
		const int in = open("/dev/null", O_RDONLY);
		const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		int out = -1;
		if (output == ToolOutput::kFile)
			out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		else if (output == ToolOutput::kDevFull)
			out = open("/dev/full", O_WRONLY);
		if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0)
			_exit(126);
		if (output == ToolOutput::kClosed)
			close(1);
		else if (out < 0 || dup2(out, 1) < 0)
			_exit(126);
		for (int descriptor : {in, err, out}) {
			if (descriptor > 2)
				close(descriptor);
		}
		if (fileSizeLimit > 0) {
			const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
			signal(SIGXFSZ, SIG_IGN);
			if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
				_exit(126);
		}
		alarm(timeoutSeconds);
		execv(argv[0], argv.data());
		_exit(127);
	}
	if (child < 0)
		return run;
	int status = 0;
	struct rusage usage {};
	if (wait4(child, &status, 0, &usage) != child)
		return run;
	if (WIFEXITED(status))
		run.exitCode = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		run.signal = WTERMSIG(status);
	run.peakKiB = usage.ru_maxrss;
	run.out = ReadText(outPath);
	run.err = ReadText(errPath);
	return run;
}
