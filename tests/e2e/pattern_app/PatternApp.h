// SPDX-License-Identifier: MIT
#pragma once

#include <Application.h>

// The pattern test program: one window over the whole main screen with a PatternView in it.
// It says what the screen reports before it shows the window.
class PatternApp : public BApplication {
public:
	PatternApp();
};
