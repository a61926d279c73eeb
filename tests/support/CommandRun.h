// SPDX-License-Identifier: MIT
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "TextFiles.h"

// What a command printed and how it ended.
struct CommandResult {
	int exitCode = -1;  // 124 when it ran out of time
	std::string out;
	std::string err;
};

// Runs a program with arguments (and extra environment variables, in a working folder when one
// is named) through the shell, killed after timeoutSeconds so that a test never hangs on it.
inline CommandResult RunCommand(const std::vector<std::string>& arguments,
	const std::vector<std::pair<std::string, std::string>>& environment = {},
	int timeoutSeconds = 60, const std::string& workingFolder = "")
{
	auto quote = [](const std::string& text) {
		std::string quoted = "'";
		for (char c : text)
			quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
		return quoted + "'";
	};
	TempFolder folder;
	std::string command;
	if (!workingFolder.empty())
		command += "cd " + quote(workingFolder) + " && ";
	for (const auto& [name, value] : environment)
		command += name + "=" + quote(value) + " ";
	command += "timeout --kill-after=5 " + std::to_string(timeoutSeconds);
	for (const std::string& argument : arguments)
		command += " " + quote(argument);
	command += " </dev/null >" + quote(folder.Path("out")) + " 2>" + quote(folder.Path("err"));
	const int status = std::system(command.c_str());
	CommandResult result;
	result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	result.out = ReadText(folder.Path("out"));
	result.err = ReadText(folder.Path("err"));
	return result;
}
