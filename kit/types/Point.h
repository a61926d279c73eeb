// SPDX-License-Identifier: MIT
#pragma once

// A point in 32-bit float coordinates; a coordinate names a pixel centre.
class BPoint {
public:
	float x = 0;
	float y = 0;

	constexpr BPoint() = default;
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	constexpr BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	constexpr BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	constexpr bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
};
