// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <Bitmap.h>
#include <TranslationUtils.h>

#include "Sanitized.h"
#include "TempFolder.h"

namespace {

long AddressSpaceBytes()
{
	long pages = 0;
	if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
		if (std::fscanf(statm, "%ld", &pages) != 1)
			pages = 0;
		std::fclose(statm);
	}
	return pages * sysconf(_SC_PAGESIZE);
}

// Runs check in a child process whose address space may grow by only 64 MB more, far less than
// the 256 MB of the largest bitmap; the child's exit status is check's result, 2 when it threw.
int RunWithLittleMemory(bool (*check)())
{
	const pid_t child = fork();
	if (child == 0) {
		const rlim_t limit = rlim_t(AddressSpaceBytes()) + (64 << 20);
		const struct rlimit little = {limit, limit};
		if (setrlimit(RLIMIT_AS, &little) != 0)
			_exit(3);
		try {
			_exit(check() ? 0 : 1);
		} catch (...) {
			_exit(2);
		}
	}
	int status = 0;
	if (child < 0 || waitpid(child, &status, 0) != child)
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A 60-byte picture file claiming 8192 x 8192, within the bitmap limits.
std::string g_largePicture;

bool LargestBitmapIsInvalid()
{
	BBitmap bitmap(BRect(0, 0, 8191, 8191), B_RGBA32);
	return !bitmap.IsValid() && bitmap.InitCheck() != B_OK;
}

bool LargePictureGivesNoBitmap()
{
	return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(g_largePicture.c_str()))
		== nullptr;
}

// AddressSanitizer and ThreadSanitizer reserve terabytes of address space for themselves.
TEST(BitmapMemoryTest, WithoutTheMemoryABitmapIsInvalidInsteadOfTheEnd)
{
	if (kSanitized)
		GTEST_SKIP() << "an address-space limit cannot be set under the sanitizers";
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	g_largePicture = folder.Path("large.png");
	{
		// Signature, IHDR 8192 x 8192 RGBA 8 bits, an IDAT of one stored byte, IEND.
		const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
			'I', 'H', 'D', 'R', 0, 0, 0x20, 0, 0, 0, 0x20, 0, 8, 6, 0, 0, 0, 0x72, 0xaa, 0xca,
			0x59, 0, 0, 0, 12, 'I', 'D', 'A', 'T', 0x78, 0x01, 0x01, 0x01, 0x00, 0xfe, 0xff,
			0x00, 0x00, 0x01, 0x00, 0x01, 0xf7, 0x8d, 0x01, 0x51, 0, 0, 0, 0, 'I', 'E', 'N', 'D',
			0xae, 0x42, 0x60, 0x82};
		std::ofstream file(g_largePicture, std::ios::binary);
		file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
	}
	EXPECT_EQ(RunWithLittleMemory(LargestBitmapIsInvalid), 0);
	EXPECT_EQ(RunWithLittleMemory(LargePictureGivesNoBitmap), 0);
	// With the memory there, the same bitmap is made.
	EXPECT_FALSE(LargestBitmapIsInvalid());
}

}  // namespace
