// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "Sanitized.h"
#include "TempFolder.h"
#include "TextFiles.h"

namespace {

const std::string kRenderTool = std::string(PLAVORA_BIN_DIR) + "/plavora-render";

struct Cap {
	int mebibytes;
	const char* size;  // the screen's mode
};

// From the least address space the tool's libraries can be mapped in (below about 15 MiB the
// dynamic loader gives up before any of it runs) to enough, and screens too large for the cap.
const std::vector<Cap> kCaps = {
	{16, "1600x1200"}, {20, "1600x1200"}, {24, "1600x1200"}, {28, "1600x1200"},
	{32, "1600x1200"}, {36, "1600x1200"}, {40, "1600x1200"}, {44, "1600x1200"},
	{48, "1600x1200"}, {52, "1600x1200"}, {56, "1600x1200"}, {60, "1600x1200"},
	{64, "1600x1200"}, {68, "1600x1200"}, {72, "1600x1200"}, {76, "1600x1200"},
	{80, "1600x1200"}, {84, "1600x1200"}, {88, "1600x1200"}, {92, "1600x1200"},
	{96, "1600x1200"}, {100, "1600x1200"}, {104, "1600x1200"}, {108, "1600x1200"},
	{112, "1600x1200"}, {116, "1600x1200"}, {120, "1600x1200"},
	{256, "8192x8192"}, {512, "16384x16384"},
};

// The tool under a cap on its address space: whatever runs out (a thread's stack, a page's
// memory, the room for fontconfig), it ends with one line and status 1 or gets through with
// status 0; never an abort, a crash or the C++ runtime's dump.
TEST(ExhaustionTest, UnderAnAddressSpaceCapItEndsInOneLineOrGetsThrough)
{
	if (kSanitized)
		GTEST_SKIP() << "a sanitizer reserves more address space than any cap here";
	int endedInOneLine = 0, gotThrough = 0;
	for (const Cap& cap : kCaps) {
		const CommandResult run = RunCommand({"prlimit", "--as=" + std::to_string(cap.mebibytes << 20),
			kRenderTool, "--size", cap.size, "press:Geometry", "png:/dev/null"});
		const std::vector<std::string> lines = Lines(run.err);
		const std::string at = std::to_string(cap.mebibytes) + " MiB, " + cap.size + ": status "
			+ std::to_string(run.exitCode) + ", " + run.err;
		if (run.exitCode == 0) {
			EXPECT_TRUE(lines.empty()) << at;
			gotThrough++;
		} else {
			ASSERT_EQ(run.exitCode, 1) << at;
			ASSERT_EQ(lines.size(), 1u) << at;
			EXPECT_EQ(lines[0].rfind("plavora: stopped by running out of ", 0), 0u) << at;
			endedInOneLine++;
		}
	}
	std::printf("caps that ended in one line: %d, got through: %d\n", endedInOneLine, gotThrough);
	EXPECT_GT(endedInOneLine, 0);
	EXPECT_GT(gotThrough, 0);
}

// zlib's working space is allocated once the picture's file is open: memory that runs out
// there ends the tool as it does anywhere else, not as a file that could not be written, and
// nothing of the picture is left.
TEST(ExhaustionTest, MemoryRunningOutWhileThePictureIsWrittenEndsInOneLineAndLeavesNoFile)
{
	if (kSanitized)
		GTEST_SKIP() << "a sanitizer's runtime must come before anything preloaded";
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const CommandResult run = RunCommand(
		{kRenderTool, "--size", "1600x1200", "press:Geometry", "png:" + folder.Path("page.png")},
		{{"LD_PRELOAD", PLAVORA_MEMORY_OUT_ONCE_WRITING}});
	EXPECT_EQ(run.exitCode, 1);
	EXPECT_EQ(run.err, "plavora: stopped by running out of memory\n");
	EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
