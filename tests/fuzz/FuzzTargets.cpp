// SPDX-License-Identifier: MIT
#include "FuzzTargets.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <FlattenedMessage.h>
#include <Message.h>
#include <ResourceContainer.h>
#include <Resources.h>
#include <TranslationUtils.h>
#include <VersionInfo.h>

namespace fuzz {

namespace {

// Feeds raw bytes to the picture and resource readers and aborts with a message when a result
// breaks a promise, which a fuzzer reports as a crash. Refused input is a normal outcome: a null
// bitmap ends the picture run, and a failed resource read has its error state checked before the
// return. Pictures pass through one scratch file whose path is made on first use and shared by
// later calls in the process, while resources are read straight from memory. Resources that were
// accepted are also written out and read again, which checks reader and writer against each other.
void Require(bool holds, const char* what)
{
	if (holds)
		return;
	std::fprintf(stderr, "fuzz: broken invariant: %s\n", what);
	std::abort();
}

// One file per process, rewritten for every input: GetBitmap reads files, and the point is to
// go through its lookup and checks as the program does. Removed at exit.
class ScratchPicture {
public:
	ScratchPicture()
	{
		const char* folder = std::getenv("TMPDIR");
		// mkdtemp replaces the X characters in place, so the template must be a writable string.
		// An unset or empty TMPDIR falls back to /tmp.
		std::string pattern = std::string(folder != nullptr && *folder ? folder : "/tmp")
			+ "/plavora-fuzz-XXXXXX";
		Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
		fFolder = pattern;
		fPath = fFolder + "/picture.png";
	}
	~ScratchPicture()
	{
		// rmdir takes only an empty folder, so the picture goes first. std::abort skips static
		// destructors, so a failed Require leaves the folder and its last input behind.
		unlink(fPath.c_str());
		rmdir(fFolder.c_str());
	}

	const std::string& Path() const { return fPath; }

private:
	std::string fFolder;
	std::string fPath;
};

const std::string& PicturePath()
{
	// Built at the first call, so a run that only reads resources makes no folder.
	static const ScratchPicture picture;
	return picture.Path();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
	// O_TRUNC drops the previous input; without it a shorter one would keep the old tail.
	const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	Require(descriptor >= 0, "the scratch picture can be written");
	// write may take fewer bytes than asked, so the loop goes on from where it stopped. For size 0
	// it does not run and the file stays empty.
	for (size_t written = 0; written < size;) {
		const ssize_t count = write(descriptor, data + written, size - written);
		Require(count > 0, "the scratch picture can be written");
		written += size_t(count);
	}
	close(descriptor);
}

}  // namespace

void GetBitmapFromBytes(const uint8_t* data, size_t size)
{
	const std::string& path = PicturePath();
	WriteFile(path, data, size);
	std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(path.c_str()));
	if (!bitmap)
		return;
	Require(bitmap->IsValid(), "a bitmap returned is valid");
	Require(bitmap->ColorSpace() == B_RGBA32, "a picture becomes B_RGBA32");
	const BRect bounds = bitmap->Bounds();
	// The edges are inclusive: a right edge of 9 means 10 pixels. int64 keeps the product below
	// from overflowing 32 bits.
	const int64 width = int64(bounds.Width()) + 1;
	const int64 height = int64(bounds.Height()) + 1;
	Require(bounds.left == 0 && bounds.top == 0, "the bitmap starts at 0, 0");
	Require(BBitmap::SizeIsSane(width, height), "the bitmap is within the limits");
	// Every pixel is read, so a short buffer shows under AddressSanitizer.
	uint32 mix = 0;
	const uint32* pixels = bitmap->Pixels();
	for (int64 index = 0; index < width * height; index++)
		mix ^= pixels[index];
	// The volatile store makes the reads count as used, so the optimizer cannot drop the loop.
	volatile uint32 sink = mix;
	(void)sink;
}

void ReadResourcesFromBytes(const uint8_t* data, size_t size)
{
	const std::span<const uint8> bytes(data, size);
	BResources resources;
	const status_t status = resources.SetTo(bytes);
	Require(status == resources.InitCheck(), "InitCheck gives SetTo's status");
	if (status != B_OK) {
		Require(resources.CountResources() == 0, "a failed read leaves nothing");
		Require(!resources.Problem().empty(), "a failed read says why");
		return;
	}
	std::vector<kit::ResourceEntry> entries;
	for (int32 index = 0; index < resources.CountResources(); index++) {
		type_code type = 0;
		int32 id = 0;
		const char* name = nullptr;
		size_t length = 0;
		Require(resources.GetResourceInfo(index, &type, &id, &name, &length),
			"every index below the count has a resource");
		size_t loadedLength = 0;
		const void* loaded = resources.LoadResource(type, id, &loadedLength);
		Require(loaded != nullptr && loadedLength == length, "a listed resource loads");
		// This overwrites loadedLength, so the span below is built with length.
		Require(resources.LoadResource(type, name, &loadedLength) != nullptr,
			"a listed resource loads by its name");
		const auto* first = static_cast<const uint8*>(loaded);
		const std::span<const uint8> contents(first, length);
		entries.push_back(kit::ResourceEntry{type, id, name, {contents.begin(), contents.end()}});

		// What the program and the lister make of the contents.
		if (type == B_VERSION_INFO_TYPE) {
			// Reads whole records and leaves out a shorter tail. The call after the loop gets the
			// full contents, whatever their length.
			for (size_t offset = 0; offset + kit::B_VERSION_INFO_SIZE <= length;
				 offset += kit::B_VERSION_INFO_SIZE) {
				version_info info;
				kit::ReadVersionInfo(contents.subspan(offset, kit::B_VERSION_INFO_SIZE), &info);
			}
			version_info info;
			kit::ReadVersionInfo(contents, &info);
		} else if (type == B_MESSAGE_TYPE) {
			BMessage message;
			if (kit::UnflattenMessage(contents, &message) == B_OK) {
				std::vector<uint8> again;
				Require(kit::FlattenMessage(message, &again) == B_OK, "a read message flattens");
				Require(again.size() == length
						&& std::equal(again.begin(), again.end(), contents.begin()),
					"a message flattens back to its bytes");
			}
		}
	}
	// The smallest int32 is written as a difference because 2147483648 does not fit an int. The
	// input may really hold this resource, so a non-null result is accepted when HasResource
	// agrees.
	Require(resources.LoadResource(0, int32(-2147483647 - 1), nullptr) == nullptr
			|| resources.HasResource(0, int32(-2147483647 - 1)),
		"a missing resource does not load");

	// What was read can be written and reads back the same.
	std::vector<uint8> written;
	// The writer may refuse the entries, and that is no failure. If it accepts them, they must
	// come back equal and in the same order.
	if (kit::WriteResourceContainer(entries, &written) == B_OK) {
		std::vector<kit::ResourceEntry> reread;
		Require(kit::ReadResourceContainer(written, &reread) == B_OK, "a written container reads");
		Require(reread == entries, "a written container reads back its entries");
	}
}

}  // namespace fuzz
