// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <SupportDefs.h>

namespace kit {

// A picture file open for reading: always a regular file, never empty, never larger than
// kMaxBytes, so neither a FIFO nor a device can make a reader wait or read forever.
class PictureFile {
public:
	// Room for the largest picture the decoder takes (PngDecoder::kMaxPixels) stored without
	// compression at 16 bits a channel, 32 MiB, and 8 MiB more for whatever else it holds;
	// every byte of a file is read, so this bounds the time a picture can take too.
	static constexpr int64 kMaxBytes = 40ll * 1024 * 1024;

	// Opens path; a relative path is looked for in each of SearchFolders() in turn, and the
	// first folder holding anything by that name is the one it is opened from, or not at all.
	static PictureFile Find(const char* path);
	// The current folder, the running executable's folder, and the folder where the
	// installed program keeps its pictures.
	static std::vector<std::string> SearchFolders();

	bool IsOpen() const { return fStream != nullptr; }
	std::FILE* Stream() const { return fStream.get(); }

private:
	static PictureFile Open(const std::string& path);

	struct Closer {
		void operator()(std::FILE* stream) const { std::fclose(stream); }
	};
	std::unique_ptr<std::FILE, Closer> fStream;
};

}  // namespace kit
