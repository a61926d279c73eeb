// SPDX-License-Identifier: MIT
#pragma once

namespace kit {

// From now on, an exception that nothing catches ends the process with one line naming what
// ran out (memory, threads, ...) and status 1, instead of an abort and the C++ runtime's dump.
void EndInOneLineOnExhaustion();

}  // namespace kit
