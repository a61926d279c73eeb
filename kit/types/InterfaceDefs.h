// SPDX-License-Identifier: MIT
#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

// Mouse buttons, or-ed together in the "buttons" field of mouse messages.
enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Keys, as the bytes of B_KEY_DOWN messages.
enum {
	B_BACKSPACE = 0x08,
	B_TAB = 0x09,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_ESCAPE = 0x1b,
	B_SPACE = 0x20,
};

// Modifier keys, in the "modifiers" field of key messages.
enum {
	B_SHIFT_KEY = 0x0001,
	B_COMMAND_KEY = 0x0002,
	B_CONTROL_KEY = 0x0004,
	B_OPTION_KEY = 0x0040,
};

struct screen_id {
	int32 id;
};
constexpr screen_id B_MAIN_SCREEN_ID = {0};

// Resizing modes: a nibble per edge, saying which parent edge it follows.
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x1010,
	B_FOLLOW_RIGHT = 0x3030,
	B_FOLLOW_LEFT_RIGHT = 0x1030,
	B_FOLLOW_TOP = 0x0202,
	B_FOLLOW_BOTTOM = 0x0404,
	B_FOLLOW_TOP_BOTTOM = 0x0204,
	B_FOLLOW_ALL_SIDES = 0x1234,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000u,
	B_WILL_DRAW = 0x20000000u,
	B_PULSE_NEEDED = 0x10000000u,
	B_NAVIGABLE_JUMP = 0x08000000u,
	B_FRAME_EVENTS = 0x04000000u,
	B_NAVIGABLE = 0x02000000u,
};

// Button widths of alerts.
enum button_width {
	B_WIDTH_AS_USUAL,
	B_WIDTH_FROM_WIDEST,
	B_WIDTH_FROM_LABEL,
};

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

