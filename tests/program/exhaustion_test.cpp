// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "CommandRun.h"
#include "Sanitized.h"
#include "TextFiles.h"

namespace {

const std::string kRenderTool = std::string(PLAVORA_BIN_DIR) + "/plavora-render";

// The program under a cap on its address space, from too little to start at all to enough:
// whatever runs out (a thread's stack, a page's memory), it ends with one line and status 1 or
// gets through, never with an abort and the C++ runtime's dump. Under about 60 MiB fontconfig
// itself may crash while it parses its configuration (its own handling of a failed malloc, seen
// in FcRuleDestroy): those runs are counted and printed, not failed.
TEST(ExhaustionTest, UnderAnAddressSpaceCapItEndsInOneLineOrGetsThrough)
{
	if (kSanitized)
		GTEST_SKIP() << "a sanitizer reserves more address space than any cap here";
	int endedInOneLine = 0, gotThrough = 0, crashedInFontconfig = 0;
	for (int mebibytes = 40; mebibytes <= 120; mebibytes += 4) {
		const CommandResult run = RunCommand({"prlimit", "--as=" + std::to_string(mebibytes << 20),
			kRenderTool, "--size", "1600x1200", "press:Geometry", "png:/dev/null"});
		const std::vector<std::string> lines = Lines(run.err);
		const std::string cap = std::to_string(mebibytes) + " MiB: " + run.err;
		EXPECT_NE(run.exitCode, 128 + 6) << "aborted at " << cap;
		if (run.exitCode == 0) {
			gotThrough++;
		} else if (run.exitCode == 1) {
			ASSERT_EQ(lines.size(), 1u) << cap;
			EXPECT_EQ(lines[0].rfind("plavora: stopped by running out of ", 0), 0u) << cap;
			endedInOneLine++;
		} else if (run.exitCode == 128 + 11 && mebibytes < 60) {
			crashedInFontconfig++;
		} else {
			ADD_FAILURE() << "status " << run.exitCode << " at " << cap;
		}
	}
	std::printf("caps that ended in one line: %d, got through: %d, fontconfig crashed: %d\n",
		endedInOneLine, gotThrough, crashedInFontconfig);
	EXPECT_GT(endedInOneLine, 0);
	EXPECT_GT(gotThrough, 0);
}

}  // namespace
