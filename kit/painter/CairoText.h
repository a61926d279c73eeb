// SPDX-License-Identifier: MIT
#pragma once

#include <Painter.h>

typedef struct _cairo cairo_t;

namespace kit {

// The text's glyphs, laid out in the font from the context's current point and shown in its
// source: the pixels cairo_show_text would draw, from a layout kept for the next time.
void ShowText(cairo_t* context, const char* text, const FontSpec& font);

}  // namespace kit
