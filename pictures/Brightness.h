// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "Image.h"

namespace pictures {

// Upper half: a wedge of 16 grey steps, 0, 17, ... 255, left to right.
// Lower half: a black field on the left and a white field on the right, each with six
// patches whose place says their level: the faintest at the outer edges, the plainest
// next to the middle.
inline constexpr int kWedgeSteps = 16;
inline constexpr std::array<int, 6> kNearBlack = {1, 2, 3, 5, 8, 12};
inline constexpr std::array<int, 6> kNearWhite = {243, 247, 250, 252, 253, 254};

Image MakeBrightness(int width, int height);

}  // namespace pictures
