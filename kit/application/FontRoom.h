// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace kit {

// fontconfig does not survive running out of memory while it parses its configuration (it
// crashes in FcRuleDestroy, freeing what it had half built), so font set-up starts only with
// room for it: false when the address space has no room left for that much more.
bool RoomForFontSetUp();

}  // namespace kit
