// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WaitUntil.h"

// What /proc says about this process's children, for tests of programs started and reaped.

struct ProcessStatus {
	char state = '?';
	pid_t parent = 0;
	pid_t session = 0;
};

// /proc/<pid>/stat: "pid (comm) state ppid pgrp session ..."; comm may hold anything but ')'.
inline std::optional<ProcessStatus> StatusOf(pid_t pid)
{
	std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
	std::string line;
	if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
		return std::nullopt;
	// Cutting after the last ')' keeps spaces in comm from shifting the fields: "7 (a b) S 1 7 7"
	// leaves " S 1 7 7", read as state S, parent 1, session 7.
	std::istringstream fields(line.substr(line.rfind(')') + 1));
	ProcessStatus status;
	pid_t group = 0;
	fields >> status.state >> status.parent >> group >> status.session;
	// A missing or malformed field fails the stream, so a short line gives nullopt, not half a
	// status.
	return fields ? std::optional(status) : std::nullopt;
}

struct Children {
	std::vector<pid_t> living;
	int zombies = 0;
};

inline Children ListChildren()
{
	Children children;
	for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
		const std::string name = entry.path().filename();
		// Process folders have names of digits alone; passing over others, such as "self", also
		// keeps stoi from throwing.
		if (name.find_first_not_of("0123456789") != std::string::npos)
			continue;
		const pid_t pid = std::stoi(name);
		const std::optional<ProcessStatus> status = StatusOf(pid);
		// A process can end between the listing and this read; its stat is then gone and it is
		// skipped.
		if (!status || status->parent != getpid())
			continue;
		if (status->state == 'Z')
			children.zombies++;
		else
			children.living.push_back(pid);
	}
	return children;
}

inline bool AllChildrenGone()
{
	// Both checks use one listing, so a child that dies between them cannot slip past both.
	const Children children = ListChildren();
	return children.living.empty() && children.zombies == 0;
}
