#pragma once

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
	// reaped when it ends, so it never lingers as a zombie.
	static status_t Start(const std::string& path, const std::vector<std::string>& argv,
		team_id* team);
};

}  // namespace kit
