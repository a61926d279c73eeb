// SPDX-License-Identifier: MIT
#include "TranslationUtils.h"

#include <Bitmap.h>
#include <PictureFile.h>
#include <PngDecoder.h>

// Decodes while the local file object keeps the stream open, then releases the bitmap from its
// smart pointer to the caller.
BBitmap* BTranslationUtils::GetBitmap(const char* path, BTranslatorRoster*)
{
	kit::PictureFile file = kit::PictureFile::Find(path);
	if (!file.IsOpen())
		return nullptr;
	return kit::PngDecoder::Decode(file.Stream(), kit::PictureFile::kMaxBytes).release();
}
