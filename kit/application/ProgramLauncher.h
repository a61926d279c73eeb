// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <SupportDefs.h>

namespace kit {

// Starts other programs without a shell and without ever waiting for them.
class ProgramLauncher {
public:
	// The full path of an executable regular file called name in one of PATH's folders,
	// searched in order; empty when there is none.
	static std::string FindOnPath(const char* name);

	// Starts the program at path with argv in a session of its own, stdin from /dev/null,
	// default signal handling and no descriptor but stdout and stderr inherited. The child is
	// reaped when it ends, so it never lingers as a zombie; when no thread can be made to wait
	// for it, nothing is started (B_NO_MEMORY). ended, when given, is called with the child's
	// id on that thread once the program has ended, before it is reaped: whoever sees the child
	// gone also sees ended done.
	static status_t Start(const std::string& path, const std::vector<std::string>& argv,
		team_id* team, std::function<void(team_id)> ended = {});
};

}  // namespace kit
