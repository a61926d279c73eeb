// SPDX-License-Identifier: MIT
#pragma once

#include <Point.h>

// A rectangle of 32-bit floats, edges inclusive. The default rectangle (0, 0, -1, -1) is invalid.
class BRect {
public:
	// Nothing keeps the edges in order: the constructors store what they are given, and insets or
	// intersections can cross them, so only IsValid() tells whether a rectangle holds any point.
	float left = 0;
	float top = 0;
	float right = -1;
	float bottom = -1;

	constexpr BRect() = default;
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	// The distance between the edges, one less than the pixel columns covered: 0 to 639 gives 639,
	// and a single column gives 0.
	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	constexpr bool IsValid() const { return left <= right && top <= bottom; }
	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }

	constexpr bool Contains(BPoint point) const
	{
		return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
	}
	// Compares edges without asking IsValid(), so the default rectangle counts as inside (0, 0, 9,
	// 9).
	constexpr bool Contains(const BRect& other) const
	{
		return other.left >= left && other.right <= right && other.top >= top
			&& other.bottom <= bottom;
	}
	// Sharing an edge is enough: (0, 0, 9, 9) and (9, 9, 20, 20) meet in one point. An invalid
	// rectangle meets nothing.
	constexpr bool Intersects(const BRect& other) const
	{
		return IsValid() && other.IsValid() && left <= other.right && other.left <= right
			&& top <= other.bottom && other.top <= bottom;
	}

	// Adds dx to the left edge and subtracts it from the right, likewise dy vertically.
	constexpr BRect& InsetBy(float dx, float dy)
	{
		// Nothing is clamped: 0 to 9 inset by 5 becomes 5 to 4, which is invalid. A negative
		// amount grows the rectangle.
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
		return *this;
	}
	constexpr BRect& OffsetBy(float dx, float dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
		return *this;
	}
	constexpr BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
	// Returns by value, because the reference from OffsetTo points into a temporary that ends with
	// this statement.
	constexpr BRect OffsetToCopy(float x, float y) const { return BRect(*this).OffsetTo(x, y); }
	constexpr BRect OffsetToCopy(BPoint point) const { return OffsetToCopy(point.x, point.y); }
	constexpr BRect OffsetByCopy(float dx, float dy) const { return BRect(*this).OffsetBy(dx, dy); }
	constexpr BRect InsetByCopy(float dx, float dy) const { return BRect(*this).InsetBy(dx, dy); }

	// Takes the inner edge of each pair. Rectangles that do not meet give crossed edges: 0 to 4
	// and 6 to 9 become 6 to 4.
	constexpr BRect operator&(const BRect& other) const
	{
		return BRect(left > other.left ? left : other.left, top > other.top ? top : other.top,
			right < other.right ? right : other.right,
			bottom < other.bottom ? bottom : other.bottom);
	}
	// The smallest rectangle holding both.
	constexpr BRect operator|(const BRect& other) const
	{
		return BRect(left < other.left ? left : other.left, top < other.top ? top : other.top,
			right > other.right ? right : other.right,
			bottom > other.bottom ? bottom : other.bottom);
	}
	constexpr bool operator==(const BRect& other) const
	{
		// Exact float comparison, so edges that differ only by rounding are unequal.
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
};
