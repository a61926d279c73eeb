// SPDX-License-Identifier: MIT
#include "SdlX11Pixels.h"

#include <cstring>

namespace kit {

namespace {

// The order of a pixel's bytes in this machine's memory, which is the image's.
int HostByteOrder()
{
	const uint32 probe = 1;
	uint8 first = 0;
	std::memcpy(&first, &probe, 1);
	return first == 1 ? LSBFirst : MSBFirst;
}

}  // namespace

bool HasScreenPixels(::Display* display, const XWindowAttributes& attributes)
{
	const Visual* visual = attributes.visual;
	if ((attributes.depth != 24 && attributes.depth != 32) || visual == nullptr
		|| visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
		|| visual->blue_mask != 0xff)
		return false;
	int count = 0;
	XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
	bool thirtyTwoBits = false;
	for (int index = 0; index < count; index++) {
		if (formats[index].depth == attributes.depth)
			thirtyTwoBits = formats[index].bits_per_pixel == 32;
	}
	if (formats != nullptr)
		XFree(formats);
	return thirtyTwoBits;
}

bool BorrowScreenPixels(XImage* image, const uint32* pixels, int32 width, int32 height, int depth,
	const Visual& visual)
{
	*image = XImage{};
	image->width = width;
	image->height = height;
	image->format = ZPixmap;
	image->data = reinterpret_cast<char*>(const_cast<uint32*>(pixels));
	image->byte_order = HostByteOrder();
	image->bitmap_unit = 32;
	image->bitmap_bit_order = image->byte_order;
	image->bitmap_pad = 32;
	image->depth = depth;
	image->bytes_per_line = width * 4;
	image->bits_per_pixel = 32;
	image->red_mask = visual.red_mask;
	image->green_mask = visual.green_mask;
	image->blue_mask = visual.blue_mask;
	return XInitImage(image) != 0;
}

}  // namespace kit
