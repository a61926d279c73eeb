// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include <Surface.h>

// A square B_CMAP8 icon in the system colours, enlarged by repeating pixels (never smoothed,
// so every pixel of the icon stays a sharp block). The side must be a whole multiple of the
// icon's. B_BAD_VALUE for bytes that are not a square icon or a side that is no multiple.
status_t IconToSurface(std::span<const uint8> pixels, int32 side, kit::Surface* surface);
