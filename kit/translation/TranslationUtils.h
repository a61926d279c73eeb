// SPDX-License-Identifier: MIT
#pragma once

#include <Bitmap.h>

class BTranslatorRoster;

class BTranslationUtils {
public:
	// A new B_RGBA32 bitmap from the PNG picture at path, owned by the caller; null when the
	// file is missing, unreadable, not a regular file, not a complete PNG picture, larger than
	// a picture may be (4 Mi pixels), or has a chunk of more than 1 MiB besides its pixels;
	// memory for the pixels is taken only once the header is found within those limits.
	// A relative path is looked up in the current folder, then beside the running
	// executable, then in <executable folder>/../share/plavora; the first of them holding
	// anything by that name decides, so a broken file there gives null. A null roster is the
	// default one.
	static BBitmap* GetBitmap(const char* path, BTranslatorRoster* roster = nullptr);
};
