// SPDX-License-Identifier: MIT
#pragma once

#include <Surface.h>

namespace kit {

// The running program's large icon from the resources attached to its executable, as pixels
// whose alpha is 0 where the icon is transparent; false when it has none.
bool ReadApplicationIcon(Surface* icon);

}  // namespace kit
