// SPDX-License-Identifier: MIT
#pragma once

#include "Image.h"

namespace pictures {

// The hues across (red, yellow, green, cyan, blue, magenta, red again), white at the top,
// pure in the middle row (both middle rows when the height is even), black at the bottom.
Image MakeColorfade(int width, int height);

}  // namespace pictures
