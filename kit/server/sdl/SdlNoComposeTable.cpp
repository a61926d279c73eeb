// SPDX-License-Identifier: MIT
#include "SdlNoComposeTable.h"

#include <cstdlib>

namespace kit {

namespace {

constexpr const char* kVariable = "XCOMPOSEFILE";

}  // namespace

SdlNoComposeTable::SdlNoComposeTable()
{
	// Copied into a string, because setenv may overwrite or free what getenv returned. A variable
	// set but empty is kept apart from one unset.
	if (const char* before = std::getenv(kVariable))
		fBefore = before;
	setenv(kVariable, "/dev/null", 1);
}

SdlNoComposeTable::~SdlNoComposeTable()
{
	if (fBefore)
		setenv(kVariable, fBefore->c_str(), 1);
	else
		unsetenv(kVariable);
}

}  // namespace kit
