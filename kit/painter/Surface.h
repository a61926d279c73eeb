// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <PixelRuns.h>
#include <SupportDefs.h>

namespace kit {

// A rectangle of whole pixels, edges inclusive.
struct PixelRect {
	int32 left = 0;
	int32 top = 0;
	int32 right = -1;
	int32 bottom = -1;

	bool IsEmpty() const { return left > right || top > bottom; }
	int32 Width() const { return right - left + 1; }
	int32 Height() const { return bottom - top + 1; }
	PixelRect Intersect(const PixelRect& other) const
	{
		return PixelRect{std::max(left, other.left), std::max(top, other.top),
			std::min(right, other.right), std::min(bottom, other.bottom)};
	}
	// The smallest rectangle holding both; an empty one adds nothing.
	PixelRect Union(const PixelRect& other) const
	{
		if (IsEmpty())
			return other;
		if (other.IsEmpty())
			return *this;
		return PixelRect{std::min(left, other.left), std::min(top, other.top),
			std::max(right, other.right), std::max(bottom, other.bottom)};
	}
	bool Contains(const PixelRect& other) const
	{
		return other.left >= left && other.right <= right && other.top >= top
			&& other.bottom <= bottom;
	}
	bool operator==(const PixelRect& other) const = default;
};

// A surface's pixels: memory of its own, or memory lent to it by a display (the image the
// window system reads), which it holds until it is given back. Its own memory is taken only
// when it is first used, so pixels that go straight into lent memory never cost their own.
// Copies are always its own.
class PixelStore {
public:
	PixelStore() = default;
	PixelStore(const PixelStore& other) : fOwn(other.begin(), other.end()), fCount(other.size()) {}
	PixelStore(PixelStore&& other) noexcept { *this = std::move(other); }
	PixelStore& operator=(const PixelStore& other)
	{
		if (this != &other) {
			std::vector<uint32> copy(other.begin(), other.end());
			fOwn.swap(copy);
			fCount = fOwn.size();
			fLent = nullptr;
			fRefills++;
		}
		return *this;
	}
	PixelStore& operator=(PixelStore&& other) noexcept
	{
		if (this != &other) {
			fOwn = std::move(other.fOwn);
			fCount = std::exchange(other.fCount, 0);
			fFill = other.fFill;
			fLent = std::exchange(other.fLent, nullptr);
			fRefills++;
			other.fRefills++;
		}
		return *this;
	}

	uint32* data() { return fLent != nullptr ? fLent : Own(); }
	const uint32* data() const { return fLent != nullptr ? fLent : Own(); }
	size_t size() const { return fCount; }
	bool empty() const { return fCount == 0; }
	uint32* begin() { return data(); }
	uint32* end() { return data() + size(); }
	const uint32* begin() const { return data(); }
	const uint32* end() const { return data() + size(); }
	uint32& operator[](size_t index) { return data()[index]; }
	const uint32& operator[](size_t index) const { return data()[index]; }
	bool operator==(const PixelStore& other) const
	{
		return std::equal(begin(), end(), other.begin(), other.end());
	}

	// Pixels of its own again, count of them, all value.
	void assign(size_t count, uint32 value)
	{
		fLent = nullptr;
		std::vector<uint32>().swap(fOwn);
		fCount = count;
		fFill = value;
		fRefills++;
	}
	// Moves what it holds into memory lent to it, of as many pixels, and lets its own go. Lent
	// memory is often fresh, each page first touched here, which is slow enough at a large
	// screen's size to be shared out.
	void Borrow(uint32* memory)
	{
		if (fLent == nullptr && fOwn.size() != fCount)
			FillPixelsWithHelp(memory, fCount, fFill);
		else
			std::copy(begin(), end(), memory);
		fLent = memory;
		std::vector<uint32>().swap(fOwn);
	}
	// Copies what it holds back into memory of its own, so the lender may take its memory back.
	void GiveBack()
	{
		if (fLent == nullptr)
			return;
		std::vector<uint32> own(fLent, fLent + fCount);
		fOwn.swap(own);
		fLent = nullptr;
	}
	// Gives lent memory back without what it holds: its own memory, taken when next used, is
	// all the fill again.
	void Forget()
	{
		if (fLent == nullptr)
			return;
		fLent = nullptr;
		fFill = 0xff000000u;
		fRefills++;
	}
	bool IsLent() const { return fLent != nullptr; }
	// How often what it holds was replaced other than through its pixels (assigned, copied,
	// forgotten): whoever knows what its pixels are knows it only while this stays the same.
	uint64 Refills() const { return fRefills; }

private:
	uint32* Own() const
	{
		if (fOwn.size() != fCount)
			fOwn.assign(fCount, fFill);
		return fOwn.data();
	}

	mutable std::vector<uint32> fOwn;  // taken when first used
	size_t fCount = 0;
	uint32 fFill = 0;
	uint32* fLent = nullptr;
	uint64 fRefills = 0;
};

// 32-bit pixels, 0xAARRGGBB in native order (cairo's and SDL's ARGB8888), row after row.
struct Surface {
	int32 width = 0;
	int32 height = 0;
	PixelStore pixels;

	void Resize(int32 newWidth, int32 newHeight, uint32 fill = 0xff000000u)
	{
		width = std::max<int32>(newWidth, 0);
		height = std::max<int32>(newHeight, 0);
		pixels.assign(static_cast<size_t>(width) * height, fill);
	}
	uint32* Row(int32 y) { return pixels.data() + static_cast<size_t>(y) * width; }
	const uint32* Row(int32 y) const { return pixels.data() + static_cast<size_t>(y) * width; }
	uint32 At(int32 x, int32 y) const { return Row(y)[x]; }
	PixelRect Bounds() const { return PixelRect{0, 0, width - 1, height - 1}; }
};

}  // namespace kit
