// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <RegularFile.h>

#include "TempFolder.h"

namespace {

// Opens paths of several kinds through kit::RegularFile under a size limit, and checks the outcome
// before relying on size, error or descriptor. Whatever is not opened reports size 0, be it
// missing, a folder, a FIFO or a device. The limit is inclusive: ten bytes open under a limit of
// 10 and are too large under 9. A second test takes the descriptor out of an open file and goes on
// using it.
TEST(RegularFileTest, OpensOnlyRegularFilesWithinTheLimit)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	std::ofstream(folder.Path("ten")) << "0123456789";
	std::ofstream(folder.Path("empty"));
	ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
	struct Case {
		std::string path;
		kit::RegularFile::Outcome how;
		uint64 size;
	};
	// A FIFO with no writer would block an opener that did not look first.
	const Case cases[] = {
		{folder.Path("ten"), kit::RegularFile::kOpened, 10},
		{folder.Path("empty"), kit::RegularFile::kOpened, 0},
		{folder.Path("missing"), kit::RegularFile::kSystemError, 0},
		{folder.Path(), kit::RegularFile::kNotRegular, 0},
		{folder.Path("fifo"), kit::RegularFile::kNotRegular, 0},
		{"/dev/zero", kit::RegularFile::kNotRegular, 0},
	};
	for (const Case& test : cases) {
		const kit::RegularFile file = kit::RegularFile::Open(test.path.c_str(), 10);
		EXPECT_EQ(file.How(), test.how) << test.path;
		EXPECT_EQ(file.IsOpen(), test.how == kit::RegularFile::kOpened) << test.path;
		EXPECT_EQ(file.Size(), test.size) << test.path;
	}
	EXPECT_EQ(kit::RegularFile::Open(folder.Path("missing").c_str(), 10).Error(), ENOENT);
	EXPECT_EQ(kit::RegularFile::Open(folder.Path("ten").c_str(), 9).How(),
		kit::RegularFile::kTooLarge);
}

TEST(RegularFileTest, ReleaseHandsTheDescriptorOver)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	std::ofstream(folder.Path("one")) << "1";
	kit::RegularFile file = kit::RegularFile::Open(folder.Path("one").c_str(), 10);
	ASSERT_TRUE(file.IsOpen());
	// From here the test owns the descriptor: the object no longer counts as open, yet reading
	// still works, and the close at the end is the test's own duty.
	const int descriptor = file.Release();
	EXPECT_FALSE(file.IsOpen());
	char byte = 0;
	EXPECT_EQ(read(descriptor, &byte, 1), 1);
	EXPECT_EQ(byte, '1');
	close(descriptor);
}

}  // namespace
