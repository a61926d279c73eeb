// SPDX-License-Identifier: MIT
#pragma once

namespace kit {

// fontconfig does not survive running out of memory while it parses its configuration (it
// crashes in FcRuleDestroy, freeing what it had half built), so font set-up starts only under
// an address-space limit the program can live under: false below that.
bool RoomForFontSetUp();

}  // namespace kit
