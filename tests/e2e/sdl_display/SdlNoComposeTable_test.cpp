// SPDX-License-Identifier: MIT
// While SDL's X11 back end starts, X11's input method is given no Compose table to parse; the
// settings programs started later must still get the user's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <SdlNoComposeTable.h>

namespace {

std::optional<std::string> ComposeFile()
{
	const char* value = std::getenv("XCOMPOSEFILE");
	return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(SdlNoComposeTableTest, TheUsersComposeFileComesBackAsItWas)
{
	const std::optional<std::string> cases[] = {std::nullopt, std::string("/home/u/.XCompose"),
		std::string("")};
	for (const std::optional<std::string>& before : cases) {
		SCOPED_TRACE(before ? "XCOMPOSEFILE=" + *before : "XCOMPOSEFILE unset");
		if (before)
			setenv("XCOMPOSEFILE", before->c_str(), 1);
		else
			unsetenv("XCOMPOSEFILE");
		{
			kit::SdlNoComposeTable during;
			EXPECT_EQ(ComposeFile(), std::optional<std::string>("/dev/null"));
		}
		EXPECT_EQ(ComposeFile(), before);
	}
	unsetenv("XCOMPOSEFILE");
}

}  // namespace
