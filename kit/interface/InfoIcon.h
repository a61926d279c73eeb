// SPDX-License-Identifier: MIT
#pragma once

#include <Point.h>

class BView;

namespace kit {

// The information icon of alerts: a blue disc with a white "i", 32 x 32 pixels with its
// left-top pixel at leftTop, drawn into the view with the view's own calls.
void DrawInfoIcon(BView* view, BPoint leftTop);

constexpr float kInfoIconSize = 32;

}  // namespace kit
