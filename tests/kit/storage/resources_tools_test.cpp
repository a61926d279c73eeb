// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AttachedResources.h>
#include <ResourceContainer.h>

#include "CommandRun.h"
#include "Sanitized.h"
#include "TempFolder.h"
#include "ToolRun.h"

// The resource compiler and the lister, run as a user runs them.
namespace {

// Runs the built resource compiler and lister as child processes and compares exit status, output
// and error text with exact expectations. The lister is tried first on ready-made fixtures, then
// on files built in a temporary folder, and then on sparse gigabyte files whose peak memory is
// held against that of a small listing. In these tests its status is 0 when all went well, 1 when
// a file or the output failed, and 2 for a missing argument. The compiler's sample is compared
// with the resources already attached to a fixture, and faulty definitions must give one message
// and no output file.
const std::string kFixtures = PLAVORA_FIXTURES "/resources/";
const std::string kCompiler = PLAVORA_BIN_DIR "/plavora-rescomp";
const std::string kLister = PLAVORA_BIN_DIR "/plavora-reslist";

void WriteText(const std::string& path, const std::string& text)
{
	std::ofstream(path, std::ios::binary) << text;
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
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
	// Texts, versions and messages get an indented second line, the icon only its size. The text's
	// 20 bytes are its 19 characters, with tab and newline counted once each, and the closing NUL.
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
	// A container written from no entries is well formed, so this case reaches the lister's
	// "section is empty" answer rather than one about damage.
	std::vector<uint8> empty;
	ASSERT_EQ(kit::WriteResourceContainer({}, &empty), B_OK);
	std::ofstream(folder.Path("empty.rsrc"), std::ios::binary)
		.write(reinterpret_cast<const char*>(empty.data()), std::streamsize(empty.size()));
	struct Case {
		std::string file;
		const char* message;
	};
	// The last two entries differ only in the path: one names nothing, the other is the folder
	// itself, which exists but cannot be read as a file.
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
	// The bad file comes first, so the listing of the second shows that the lister went on, and
	// status 1 shows that a later success does not hide the failure.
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

// A file of size bytes, all holes but for the pieces given: a gigabyte costs no disk.
void WriteSparse(const std::string& path, uint64 size,
	const std::vector<std::pair<uint64, std::vector<uint8>>>& pieces)
{
	const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	ASSERT_GE(file, 0);
	// The ASSERT macros leave the function with a plain return, so they compile only where the
	// return type is void.
	for (const auto& [offset, bytes] : pieces)
		ASSERT_EQ(pwrite(file, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
	// Setting the length last stretches the file from the end of the last piece to size. With no
	// pieces at all the whole file is one hole, which reads as zeros.
	ASSERT_EQ(ftruncate(file, off_t(size)), 0);
	close(file);
}

// The lowest size bytes of value, least significant first, as a little-endian ELF file stores
// numbers: Little(4096, 2) gives 0x00, 0x10. Size must not exceed 8, since a shift by 64 bits or
// more is undefined.
std::vector<uint8> Little(uint64 value, size_t size)
{
	std::vector<uint8> bytes(size);
	for (size_t i = 0; i < size; i++)
		bytes[i] = uint8(value >> (8 * i));
	return bytes;
}

constexpr uint64 kGigabyte = 1ull << 30;

// A 64-bit ELF file of a gigabyte whose only section besides the names is .plavora.rsrc,
// claiming size bytes from offset 1 MiB.
std::vector<std::pair<uint64, std::vector<uint8>>> ElfWithResourceSection(uint64 size)
{
	// File offset of the section header table. The ELF header takes bytes 0 to 63 and the names
	// 2048 to 2072, so no piece overlaps another. Entry 0 is never written: the hole's zeros are
	// the null section that ELF wants there.
	const uint64 table = 4096;
	// The length is given because the text holds NULs, at which a plain literal would end. Section
	// names are offsets into it: .shstrtab starts at 1 and .plavora.rsrc at 11.
	const std::string names("\0.shstrtab\0.plavora.rsrc\0", 25);
	// Builds one 64-byte section header and pairs it with its place in the file, so index 2 lands
	// at 4096 + 128 = 4224. Name, type, offset and size are filled in; the other fields stay zero.
	auto section = [&](uint64 index, uint32 name, uint32 type, uint64 offset, uint64 bytes) {
		std::vector<uint8> entry(64, 0);
		const auto put = [&](size_t at, const std::vector<uint8>& value) {
			std::copy(value.begin(), value.end(), entry.begin() + long(at));
		};
		put(0, Little(name, 4));
		put(4, Little(type, 4));
		put(24, Little(offset, 8));
		put(32, Little(bytes, 8));
		return std::pair(table + index * 64, entry);
	};
	// After the magic come 2 for 64-bit, 1 for little-endian and 1 for the ELF version.
	std::vector<uint8> header = {0x7f, 'E', 'L', 'F', 2, 1, 1};
	header.resize(64, 0);
	// These four fields lead a reader to the sections: the table's offset, the size of an entry
	// (64), the number of entries (3, with the null one) and the index of the section that holds
	// the names (1).
	std::copy_n(Little(table, 8).begin(), 8, header.begin() + 0x28);
	std::copy_n(Little(64, 2).begin(), 2, header.begin() + 0x3a);
	std::copy_n(Little(3, 2).begin(), 2, header.begin() + 0x3c);
	std::copy_n(Little(1, 2).begin(), 2, header.begin() + 0x3e);
	// Type 3 is a string table and type 1 is program data. Nothing is written at 1 MiB, so the
	// resource section's content is all zeros.
	return {{0, header}, section(1, 1, 3, 2048, names.size()), section(2, 11, 1, 1 << 20, size),
		{2048, std::vector<uint8>(names.begin(), names.end())}};
}

struct LargeFileCase {
	// Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
	// and underscores.
	const char* name;
	// Offsets with the bytes to put there; the rest of the gigabyte reads as zeros.
	std::vector<std::pair<uint64, std::vector<uint8>>> pieces;
	const char* message;
};

void PrintTo(const LargeFileCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

// The section of almost a gigabyte starts at 1 MiB and ends 1 MiB before the end of the file, so
// it is refused for its size and not for lying outside. The one of exactly 16 MiB is within the
// limit: it gets read, and fails only on its zeros.
const std::array kLargeFiles = {
	LargeFileCase{"AGigabyteOfNothing", {}, "not an ELF file or a resource file"},
	LargeFileCase{"AnElfHeaderAndAGigabyteOfNothing",
		{{0, {0x7f, 'E', 'L', 'F', 2, 1, 1}}}, "no resources attached (no .plavora.rsrc section)"},
	LargeFileCase{"AResourceSectionOfAlmostAGigabyte",
		ElfWithResourceSection(kGigabyte - (2 << 20)),
		"the resource section is larger than 16 MiB"},
	LargeFileCase{"AResourceSectionOf16MiBOfNothing", ElfWithResourceSection(16 << 20),
		"damaged resource section: no resource container magic"},
	LargeFileCase{"AContainerOfAGigabyte", {{0, {'P', 'R', 'S', 'C'}}},
		"the resource file is larger than 16 MiB"},
};

class ResourceListerLargeFileTest : public testing::TestWithParam<LargeFileCase> {};

// The lister reads the headers and the section it needs, never the whole file: whatever the
// file's size it takes no more memory than listing a small one, but for a section it reads
// (at most 16 MiB, twice over while it is parsed).
TEST_P(ResourceListerLargeFileTest, ReadsOnlyWhatItNeeds)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const std::string path = folder.Path("large");
	WriteSparse(path, kGigabyte, GetParam().pieces);
	// The baseline: what the process costs before a file's size matters. It has to succeed, or the
	// comparison below would mean nothing.
	const ToolRun small = RunTool({kLister, kFixtures + "with-resources.o"});
	ASSERT_EQ(small.exitCode, 0) << small.err;
	const ToolRun large = RunTool({kLister, path});
	EXPECT_EQ(large.exitCode, 1);
	EXPECT_EQ(large.out, "");
	EXPECT_EQ(large.err, "plavora-reslist: " + path + ": " + GetParam().message + "\n");
	std::printf("%s: peak %lld KiB, %lld KiB for a small file\n", GetParam().name,
		(long long)large.peakKiB, (long long)small.peakKiB);
	// Sanitizers add memory of their own, which would drown the difference measured here.
	if (!kSanitized) {
		// Two copies of 16 MiB and 4 MiB of slack make 36864 KiB over the baseline, far below the
		// 1048576 KiB that reading the whole file would take.
		EXPECT_LE(large.peakKiB, small.peakKiB + 2 * 16 * 1024 + 4 * 1024);
	}
}

INSTANTIATE_TEST_SUITE_P(Files, ResourceListerLargeFileTest, testing::ValuesIn(kLargeFiles),
	[](const auto& info) { return std::string(info.param.name); });

struct ListerOutputCase {
	const char* name;
	ToolOutput output;
	// The system's text for the error that the write meets.
	const char* reason;
};

// A listing that cannot be written is a failure like any other, said in one line.
TEST(ResourceListerTest, AFailedWriteOfTheListingIsStatusOne)
{
	const ListerOutputCase cases[] = {
		{"OnAFullDevice", ToolOutput::kDevFull, "No space left on device"},
		{"WithoutAStandardOutput", ToolOutput::kClosed, "Bad file descriptor"},
	};
	for (const ListerOutputCase& testCase : cases) {
		SCOPED_TRACE(testCase.name);
		// The second file is not listed once the output is lost.
		const ToolRun run = RunTool({kLister, kFixtures + "with-resources.o", "/nonexistent"}, "",
			testCase.output);
		EXPECT_EQ(run.exitCode, 1);
		// The whole text is compared, so a further message about /nonexistent would fail the test.
		EXPECT_EQ(run.err,
			std::string("plavora-reslist: cannot write the standard output: ") + testCase.reason
				+ "\n");
	}
}

// Whatever bytes a file's name holds, the message about it is one line: controls, bytes that
// are not UTF-8 and C1 controls are escaped, UTF-8 otherwise shown as it is.
TEST(ResourceListerTest, MessagesStayOneLineWhateverTheFileIsCalled)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	struct Case {
		std::string name;
		std::string shown;
	};
	// The backslash is doubled so that a name holding a real \n in two characters cannot look like
	// an escaped newline. The bytes c2 9b are valid UTF-8 but encode a control, so they are
	// escaped too. That literal is split because the digits of "31m" would otherwise be read as
	// part of the hex escape.
	const Case cases[] = {
		{"line\nend", "line\\nend"},
		{"escape\x1b[2J", "escape\\x1b[2J"},
		{"bell\a\rreturn", "bell\\x07\\rreturn"},
		{"not-utf8-\xff\xc3", "not-utf8-\\xff\\xc3"},
		{"c1-\xc2\x9b" "31m", "c1-\\xc2\\x9b31m"},
		{"back\\slash", "back\\\\slash"},
		{"Bildschirm-\xc3\xbc", "Bildschirm-\xc3\xbc"},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.shown);
		const std::string path = folder.Path(test.name);
		std::filesystem::copy_file(kFixtures + "no-section.o", path);
		const ToolRun run = RunTool({kLister, path});
		EXPECT_EQ(run.exitCode, 1);
		EXPECT_EQ(run.err, "plavora-reslist: " + folder.Path(test.shown)
			+ ": no resources attached (no .plavora.rsrc section)\n");
		// A missing file fails at another point than one without resources, so this checks the
		// escaping on both paths.
		const ToolRun missing = RunTool({kLister, path + "-missing"});
		EXPECT_EQ(missing.err, "plavora-reslist: " + folder.Path(test.shown)
			+ "-missing: No such file or directory\n");
	}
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
	// Entries are compared, not bytes, since one file is a bare container and the other an ELF
	// object around it.
	EXPECT_EQ(fromCompiler, fromFixture);
	// Stops the test before the index 3 below could run past the end.
	ASSERT_EQ(fromCompiler.size(), 4u);
	// Spelled out here so that compiler and fixture cannot merely agree on the same wrong bytes.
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
	// Lines count from 1, and a mistake found at the end of the text is reported on the line after
	// the last newline, as in "no end". Limits are passed by one: 2147483648 for an id, 64 digits
	// for the short info, 256 for a color index.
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
		// A new folder for each case, so a file left by one cannot be taken for the output of the
		// next.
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
