// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kit {

// fontconfig reads its configuration file to the end into memory before it parses it, so a
// FONTCONFIG_FILE naming /dev/zero, or a pipe that never ends, would take all the memory there
// is. Before any font is looked up: a configuration larger than any real one is refused (false,
// with the reason in *problem); one that is not a file or a folder (a pipe, a device) is read
// here, no further than that, and given to fontconfig from memory. Anything else, including a
// name fontconfig looks up in its own folders, is left to fontconfig as it is.
bool LoadBoundedFontConfiguration(std::string* problem);

}  // namespace kit
