#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AttachedResources.h>
#include <ResourceContainer.h>

#include "CommandRun.h"
#include "TempFolder.h"

// The resource compiler and the lister, run as a user runs them.
namespace {

const std::string kFixtures = PLAVORA_FIXTURES "/resources/";
const std::string kCompiler = PLAVORA_BIN_DIR "/plavora-rescomp";
const std::string kLister = PLAVORA_BIN_DIR "/plavora-reslist";

void WriteText(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary) << text;
}

int CountLines(const std::string& text)
{
	return int(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(ResourceListerTest, ListsEveryResourceWithWhatTextsAndVersionsHold)
{
	const CommandResult result = RunCommand({kLister, kFixtures + "with-resources.o"});
	EXPECT_EQ(result.exitCode, 0) << result.err;
	EXPECT_EQ(result.err, "");
	const std::string expected = kFixtures + "with-resources.o: 4 resources\n"
		"'CSTR' 7 \"sample:text\" 20 bytes\n"
		"    \"two\\tparts \\\"quoted\\\"\\n\"\n"
		"'APPV' 1 \"sample:version\" 680 bytes\n"
		"    app 2.3.4 beta, internal 5, short \"Sample\", long \"Sample 2.3.4\"\n"
		"    system 0.0.0 final, internal 0, short \"\", long \"\"\n"
		"'MSGG' -3 \"sample:message\" 12 bytes\n"
		"    message what 'Geom', no fields\n"
		"'ICON' 200 \"\" 16 bytes\n";
	EXPECT_EQ(result.out, expected);
}

TEST(ResourceListerTest, FailsWithOneClearLineOnFilesWithoutGoodResources)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	std::vector<uint8> empty;
	ASSERT_EQ(kit::WriteResourceContainer({}, &empty), B_OK);
	std::ofstream(folder.Path("empty.rsrc"), std::ios::binary)
		.write(reinterpret_cast<const char*>(empty.data()), std::streamsize(empty.size()));
	struct Case {
		std::string file;
		const char* message;
	};
	const Case cases[] = {
		{kFixtures + "no-section.o", "no resources attached (no .plavora.rsrc section)"},
		{kFixtures + "truncated-section.o",
			"damaged resource section: the header declares 847 bytes but there are 100"},
		{kFixtures + "truncated-elf.o",
			"damaged ELF file: the section table lies outside the file"},
		{kFixtures + "not-a-program.txt", "not an ELF file or a resource file"},
		{folder.Path("empty.rsrc"), "no resources (the section is empty)"},
		{folder.Path("missing"), "No such file or directory"},
		{folder.Path(), "not a regular file"},
	};
	for (const Case& test : cases) {
		const CommandResult result = RunCommand({kLister, test.file});
		EXPECT_EQ(result.exitCode, 1) << test.file;
		EXPECT_EQ(result.out, "") << test.file;
		EXPECT_EQ(result.err, "plavora-reslist: " + test.file + ": " + test.message + "\n");
	}
}

TEST(ResourceListerTest, GoesOnPastABadFileAndStillFails)
{
	const CommandResult result = RunCommand(
		{kLister, kFixtures + "no-section.o", kFixtures + "with-resources.o"});
	EXPECT_EQ(result.exitCode, 1);
	EXPECT_EQ(CountLines(result.err), 1);
	EXPECT_NE(result.out.find("with-resources.o: 4 resources"), std::string::npos);
}

TEST(ResourceListerTest, WithoutAFileItShowsItsUsage)
{
	const CommandResult result = RunCommand({kLister});
	EXPECT_EQ(result.exitCode, 2);
	EXPECT_EQ(result.err, "usage: plavora-reslist FILE...\n");
}

TEST(ResourceCompilerTest, CompilesTheSampleToWhatTheFixtureCarries)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const CommandResult result
		= RunCommand({kCompiler, kFixtures + "sample.rdef", folder.Path("sample.rsrc")});
	ASSERT_EQ(result.exitCode, 0) << result.err;

	std::vector<uint8> compiled;
	std::vector<uint8> fixture;
	ASSERT_EQ(kit::ReadWholeFile(folder.Path("sample.rsrc").c_str(), &compiled), B_OK);
	ASSERT_EQ(kit::ReadWholeFile((kFixtures + "with-resources.o").c_str(), &fixture), B_OK);
	std::vector<kit::ResourceEntry> fromCompiler;
	std::vector<kit::ResourceEntry> fromFixture;
	ASSERT_EQ(kit::ReadAttachedResources(compiled, &fromCompiler), B_OK);
	ASSERT_EQ(kit::ReadAttachedResources(fixture, &fromFixture), B_OK);
	EXPECT_EQ(fromCompiler, fromFixture);
	ASSERT_EQ(fromCompiler.size(), 4u);
	const std::vector<uint8> icon = {0, 255, 255, 0, 255, 31, 31, 255, 255, 31, 31, 255, 0, 255,
		255, 0};
	EXPECT_EQ(fromCompiler[3].data, icon);
}

TEST(ResourceCompilerTest, MistakesAreReportedWithTheirLineAndNothingIsWritten)
{
	struct Case {
		const char* label;
		const char* definition;
		const char* message;
	};
	const Case cases[] = {
		{"short type", "resource 'MIM' 1 \"n\"\n string \"x\"\nend\n",
			"line 1: a type code has four characters"},
		{"twice",
			"resource 'DATA' 1 \"a\" string \"x\" end\n"
			"resource 'DATA' 1 \"b\" string \"y\" end\n",
			"line 2: 'DATA' 1 is defined twice"},
		{"empty", "resource 'DATA' 1 \"a\"\nend\n", "line 2: a resource needs at least one item"},
		{"no end", "resource 'DATA' 1 \"a\" string \"x\"\n",
			"line 2: expected string, version, message, pixels or end"},
		{"unknown item", "resource 'DATA' 1 \"a\"\n bytes 1 2\nend\n",
			"line 2: expected string, version, message, pixels or end"},
		{"open text", "resource 'DATA' 1 \"a\n", "line 1: missing closing \""},
		{"bad escape", "resource 'DATA' 1 \"a\\q\" string \"\" end\n",
			"line 1: unknown escape \\q"},
		{"stray character", "resource 'DATA' 1 \"a\" string \"\" end\n@\n",
			"line 2: unexpected character '@'"},
		{"id too large", "resource 'DATA' 2147483648 \"a\" string \"\" end\n",
			"line 1: an id must be from -2147483648 to 2147483647"},
		{"unknown variety",
			"resource 'APPV' 1 \"v\"\n version major 0 middle 1 minor 0 variety omega internal 0"
			" short \"\" long \"\"\nend\n",
			"line 2: unknown variety omega"},
		{"short info too long",
			"resource 'APPV' 1 \"v\"\n version major 0 middle 1 minor 0 variety final internal 0\n"
			" short \"0123456789012345678901234567890123456789012345678901234567890123\"\n"
			" long \"\"\nend\n",
			"line 3: the short info has at most 63 bytes and no NUL"},
		{"row too short",
			"legend '.' 255 end\nresource 'ICON' 1 \"i\"\n pixels 2 2\n \"..\"\n \".\"\nend\n",
			"line 5: row 2 has 1 pixels, not 2"},
		{"too few rows", "legend '.' 255 end\nresource 'ICON' 1 \"i\"\n pixels 2 2\n \"..\"\nend\n",
			"line 5: expected a quoted row of pixels"},
		{"not in legend",
			"legend '.' 255 end\nresource 'ICON' 1 \"i\"\n pixels 2 1\n \".x\"\nend\n",
			"line 4: 'x' is not in the legend"},
		{"legend twice", "legend '.' 255\n '.' 0 end\n", "line 2: '.' is in the legend twice"},
		{"index too large", "legend '.' 256 end\n",
			"line 1: a B_CMAP8 index must be from 0 to 255"},
		{"short message code", "resource 'MSGG' 1 \"m\" message what 'Geo' end\n",
			"line 1: a message code has four characters"},
	};
	for (const Case& test : cases) {
		TempFolder folder;
		ASSERT_TRUE(folder.IsValid());
		WriteText(folder.Path("bad.rdef"), test.definition);
		const CommandResult result
			= RunCommand({kCompiler, folder.Path("bad.rdef"), folder.Path("out.rsrc")});
		EXPECT_EQ(result.exitCode, 1) << test.label;
		EXPECT_EQ(result.err,
			"plavora-rescomp: " + folder.Path("bad.rdef") + ": " + test.message + "\n")
			<< test.label;
		EXPECT_FALSE(std::filesystem::exists(folder.Path("out.rsrc"))) << test.label;
		EXPECT_FALSE(std::filesystem::exists(folder.Path("out.rsrc.partial"))) << test.label;
	}
}
