// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AttachedResources.h>
#include <FlattenedMessage.h>
#include <ResourceContainer.h>
#include <Resources.h>
#include <VersionInfo.h>

#include "TempFolder.h"

namespace {

using kit::ResourceEntry;

// Tests the byte formats around resources and the code that reads them: the resource container,
// containers attached to ELF files, BResources on top of both, version info and flattened
// messages. Most format tests write valid bytes, change or cut them, and expect a particular
// status, often with a matching piece of the problem text. The fixture files stand for real
// toolchain output, and several tests rely on the exact resources in with-resources.o. The folder
// path ends in a slash because file names are appended to it directly.
const std::string kFixtures = PLAVORA_FIXTURES "/resources/";

// Taking a std::string lets a caller keep NULs by giving the length, as in std::string("app\0",
// 4); a bare literal would end at the first NUL.
std::vector<uint8> Bytes(const std::string& text)
{
	return std::vector<uint8>(text.begin(), text.end());
}

// Entries at the edges of what a container can hold: data ending in NUL, a negative id, an empty
// name with empty data, and a name of exactly the greatest length. 'DATA' may appear twice because
// the ids differ.
std::vector<ResourceEntry> SampleEntries()
{
	return {
		{'MIMS', 1, "BEOS:APP_SIG", Bytes(std::string("app\0", 4))},
		{'ICON', 101, "BEOS:L:STD_ICON", std::vector<uint8>(1024, 0xff)},
		{'DATA', -7, "", {}},
		{'DATA', 8, std::string(kit::B_RESOURCE_NAME_LENGTH, 'n'), {0, 1, 2}},
	};
}

// Uses EXPECT_EQ because GoogleTest's ASSERT macros work only in functions returning void. After a
// failed write the test is marked failed but goes on with whatever bytes holds.
std::vector<uint8> Container(const std::vector<ResourceEntry>& entries)
{
	std::vector<uint8> bytes;
	EXPECT_EQ(kit::WriteResourceContainer(entries, &bytes), B_OK);
	return bytes;
}

}  // namespace

// Pins the format byte by byte: numbers are little-endian, so 'MIMS' is stored as S, I, M, M's
// reverse order of its letters, and name and data follow without NUL or padding. The size field
// counts the whole container: 16 + 16 + 2 + 3 = 37.
TEST(ResourceContainerTest, WritesTheDocumentedLayout)
{
	const std::vector<uint8> bytes = Container({{'MIMS', 2, "ab", {9, 8, 7}}});
	const std::vector<uint8> expected = {
		'P', 'R', 'S', 'C', 1, 0, 0, 0, 1, 0, 0, 0, 37, 0, 0, 0,  // header
		'S', 'M', 'I', 'M', 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,   // record header
		'a', 'b', 9, 8, 7};
	EXPECT_EQ(bytes, expected);
}

// Comparing whole vectors also requires the order of the entries to survive. The empty list is a
// valid container too.
TEST(ResourceContainerTest, ReadsBackWhatWasWritten)
{
	const std::array<std::vector<ResourceEntry>, 3> cases = {
		std::vector<ResourceEntry>{}, std::vector<ResourceEntry>{SampleEntries()[0]},
		SampleEntries()};
	for (const std::vector<ResourceEntry>& entries : cases) {
		std::vector<ResourceEntry> read;
		std::string problem;
		ASSERT_EQ(kit::ReadResourceContainer(Container(entries), &read, &problem), B_OK) << problem;
		EXPECT_EQ(read, entries);
	}
}

// The long name is one character over the limit that SampleEntries reaches. The last case has
// different names, which shows that type and id alone identify a resource.
TEST(ResourceContainerTest, RefusesToWriteWhatItCannotHold)
{
	struct Case {
		const char* label;
		std::vector<ResourceEntry> entries;
	};
	const Case cases[] = {
		{"name too long", {{'DATA', 1, std::string(kit::B_RESOURCE_NAME_LENGTH + 1, 'n'), {}}}},
		{"NUL in name", {{'DATA', 1, std::string("a\0b", 3), {}}}},
		{"type and id twice", {{'DATA', 1, "one", {}}, {'DATA', 1, "two", {}}}},
	};
	for (const Case& test : cases) {
		// A marker value, to show that a refused write leaves the caller's output as it was.
		std::vector<uint8> bytes = {42};
		std::string problem;
		EXPECT_EQ(kit::WriteResourceContainer(test.entries, &bytes, &problem), B_BAD_VALUE)
			<< test.label;
		EXPECT_FALSE(problem.empty()) << test.label;
		EXPECT_EQ(bytes, std::vector<uint8>{42}) << test.label;
	}
}

// Too short for the magic means the type cannot be told; from there on a cut is damage.
TEST(ResourceContainerTest, EveryTruncationIsDamageNeverSuccess)
{
	const std::vector<uint8> whole = Container(SampleEntries());
	for (size_t size = 0; size < whole.size(); size++) {
		std::vector<ResourceEntry> read;
		const status_t status
			= kit::ReadResourceContainer(std::span(whole.data(), size), &read);
		if (size < sizeof(kit::B_RESOURCE_MAGIC))
			EXPECT_EQ(status, B_BAD_TYPE) << size;
		else
			EXPECT_EQ(status, B_BAD_DATA) << size;
		// Holds for late cuts as well, where the first records are complete: a failed read hands
		// out no partial list.
		EXPECT_TRUE(read.empty());
	}
}

TEST(ResourceContainerTest, DamagedContainersSayWhy)
{
	// The fields lie at 4 (version), 8 (record count), 12 (size), 24 (name size), 28 (data size)
	// and 32 (name). A count of 200 would need 3200 bytes of record headers where 21 bytes remain.
	// A data size of 4 needs 38 bytes in all, and one of 2 leaves a byte over.
	struct Case {
		const char* label;
		size_t offset;
		std::vector<uint8> replacement;
		const char* reason;
	};
	// Offsets into the container of one record {'DATA', 5, "nm", {1, 2, 3}}, 37 bytes.
	const Case cases[] = {
		{"format version", 4, {2, 0, 0, 0}, "format version"},
		{"declared size", 12, {36, 0, 0, 0}, "declares"},
		{"record count", 8, {200, 0, 0, 0}, "cannot fit"},
		{"record count zero", 8, {0, 0, 0, 0}, "21 bytes follow the last record"},
		{"name size", 24, {0, 1, 0, 0}, "name too long"},
		{"data size", 28, {4, 0, 0, 0}, "runs past the end"},
		{"data shorter", 28, {2, 0, 0, 0}, "follow the last record"},
		{"NUL in name", 32, {0}, "NUL"},
	};
	const std::vector<uint8> good = Container({{'DATA', 5, "nm", {1, 2, 3}}});
	// The offsets and the "21 bytes" message depend on this size, so a change of layout stops the
	// test here.
	ASSERT_EQ(good.size(), 37u);
	for (const Case& test : cases) {
		std::vector<uint8> bytes = good;
		// Overwrites in place, so the length stays 37 and only the chosen field is wrong.
		std::copy(test.replacement.begin(), test.replacement.end(), bytes.begin() + test.offset);
		std::vector<ResourceEntry> read;
		std::string problem;
		EXPECT_EQ(kit::ReadResourceContainer(bytes, &read, &problem), B_BAD_DATA) << test.label;
		EXPECT_NE(problem.find(test.reason), std::string::npos) << test.label << ": " << problem;
	}
}

TEST(ResourceContainerTest, RefusesTwoRecordsWithTheSameTypeAndId)
{
	// The writer refuses duplicates, so the container is written with ids 1 and 2 and then
	// patched. The low byte of the second id is at 16 + 16 + 1 + 4 = 37.
	std::vector<uint8> bytes = Container({{'DATA', 1, "a", {}}, {'DATA', 2, "b", {}}});
	// The second record starts after the first's header and one-byte name; its id follows its type.
	bytes[kit::B_RESOURCE_HEADER_SIZE + kit::B_RESOURCE_RECORD_HEADER_SIZE + 1 + 4] = 1;
	std::vector<ResourceEntry> read;
	std::string problem;
	EXPECT_EQ(kit::ReadResourceContainer(bytes, &read, &problem), B_BAD_DATA);
	EXPECT_NE(problem.find("repeats"), std::string::npos) << problem;
}

TEST(AttachedResourcesTest, ToolchainFilesGiveTheirStatus)
{
	struct Case {
		const char* file;
		status_t status;
		size_t count;
	};
	const Case cases[] = {
		{"with-resources.o", B_OK, 4},
		{"no-section.o", B_NAME_NOT_FOUND, 0},
		{"truncated-section.o", B_BAD_DATA, 0},
		{"truncated-elf.o", B_BAD_DATA, 0},
		{"not-a-program.txt", B_BAD_TYPE, 0},
	};
	for (const Case& test : cases) {
		std::vector<uint8> bytes;
		ASSERT_EQ(kit::ReadWholeFile((kFixtures + test.file).c_str(), &bytes), B_OK) << test.file;
		std::vector<ResourceEntry> entries;
		std::string problem;
		EXPECT_EQ(kit::ReadAttachedResources(bytes, &entries, &problem), test.status)
			<< test.file << ": " << problem;
		EXPECT_EQ(entries.size(), test.count) << test.file;
		// The problem text is empty exactly when reading succeeds, so callers can show it on
		// failure without a fallback.
		EXPECT_EQ(problem.empty(), test.status == B_OK) << test.file;
	}
}

// Reads the running test program itself through Linux's /proc. Attaching resources to this test
// binary would make the test fail.
TEST(AttachedResourcesTest, AnExecutableWithoutTheSectionHasNone)
{
	std::vector<uint8> bytes;
	ASSERT_EQ(kit::ReadWholeFile("/proc/self/exe", &bytes), B_OK);
	std::vector<ResourceEntry> entries;
	EXPECT_EQ(kit::ReadAttachedResources(bytes, &entries), B_NAME_NOT_FOUND);
}

// Asks only for failure, since the status depends on where the cut falls. The fixture must end in
// bytes the reader needs; with unneeded ones at its end, the longest prefixes would succeed.
TEST(AttachedResourcesTest, EveryTruncationOfARealFileIsSafe)
{
	std::vector<uint8> whole;
	ASSERT_EQ(kit::ReadWholeFile((kFixtures + "with-resources.o").c_str(), &whole), B_OK);
	for (size_t size = 0; size < whole.size(); size++) {
		std::vector<ResourceEntry> entries;
		EXPECT_NE(kit::ReadAttachedResources(std::span(whole.data(), size), &entries), B_OK)
			<< size;
	}
}

// The kind of file has to be checked before its content is read: /dev/zero never reaches an end,
// so reading it whole would not finish.
TEST(ReadWholeFileTest, RefusesWhatIsNoRegularFile)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const std::string fifo = folder.Path("fifo");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	struct Case {
		std::string path;
		status_t status;
	};
	// A FIFO with no writer would block a reader that opened it plainly.
	const Case cases[] = {
		{folder.Path("missing"), B_ENTRY_NOT_FOUND},
		{folder.Path(), B_BAD_TYPE},
		{fifo, B_BAD_TYPE},
		{"/dev/zero", B_BAD_TYPE},
	};
	for (const Case& test : cases) {
		std::vector<uint8> bytes;
		std::string problem;
		EXPECT_EQ(kit::ReadWholeFile(test.path.c_str(), &bytes, &problem), test.status)
			<< test.path;
		EXPECT_FALSE(problem.empty()) << test.path;
	}
}

TEST(BResourcesTest, FindsResourcesByIdAndByName)
{
	BResources resources((kFixtures + "with-resources.o").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << resources.Problem();
	ASSERT_EQ(resources.CountResources(), 4);

	size_t length = 0;
	const void* text = resources.LoadResource('CSTR', 7, &length);
	ASSERT_NE(text, nullptr);
	// The length of 20 counts the trailing NUL, which is part of the stored data.
	EXPECT_EQ(std::string(static_cast<const char*>(text), length),
		std::string("two\tparts \"quoted\"\n\0", 20));
	// The same pointer, not just equal bytes: looking up by name and by id must reach one stored
	// resource.
	EXPECT_EQ(resources.LoadResource('CSTR', "sample:text", &length), text);
	EXPECT_EQ(resources.LoadResource('CSTR', 8, &length), nullptr);
	// Id 7 exists under 'CSTR' only, so the type has to match along with the id.
	EXPECT_EQ(resources.LoadResource('MIMS', 7, &length), nullptr);
	EXPECT_EQ(resources.LoadResource('CSTR', "sample:version", &length), nullptr);
	EXPECT_TRUE(resources.HasResource('MSGG', -3));
	EXPECT_FALSE(resources.HasResource('MSGG', 3));

	type_code type = 0;
	int32 id = 0;
	const char* name = nullptr;
	// Index 3 is the last of the four; 4 and -1 below are the first values outside either end.
	ASSERT_TRUE(resources.GetResourceInfo(3, &type, &id, &name, &length));
	EXPECT_EQ(type, type_code('ICON'));
	EXPECT_EQ(id, 200);
	EXPECT_STREQ(name, "");
	EXPECT_EQ(length, 16u);
	EXPECT_FALSE(resources.GetResourceInfo(4, &type, &id, &name, &length));
	EXPECT_FALSE(resources.GetResourceInfo(-1, &type, &id, &name, &length));
}

// SetTo on an object that already holds resources drops them even when the new file cannot be
// read, so the status, the problem and the lookups all speak of the failed file.
TEST(BResourcesTest, AFailedSetToLeavesNothing)
{
	BResources resources((kFixtures + "with-resources.o").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK);
	EXPECT_EQ(resources.SetTo((kFixtures + "truncated-section.o").c_str()), B_BAD_DATA);
	EXPECT_EQ(resources.InitCheck(), B_BAD_DATA);
	EXPECT_NE(resources.Problem().find("damaged resource section"), std::string::npos);
	EXPECT_EQ(resources.CountResources(), 0);
	EXPECT_FALSE(resources.HasResource('CSTR', 7));
	// A default-constructed object has its own status, distinct from a failed load.
	EXPECT_EQ(BResources().InitCheck(), B_NO_INIT);
}

TEST(BResourcesTest, AnEmptyResourceIsThereWithLengthZero)
{
	BResources resources;
	ASSERT_EQ(resources.SetTo(Container({{'DATA', 1, "empty", {}}})), B_OK);
	size_t length = 99;
	// Null means that a resource is missing, so an empty one needs a pointer that is not null.
	// Starting length at 99 shows that the 0 is really written.
	EXPECT_NE(resources.LoadResource('DATA', 1, &length), nullptr);
	EXPECT_EQ(length, 0u);
}

// The five numbers take 4 bytes each, so the short text starts at 20 and the long one at 84, after
// a field of 64 bytes. 0x0203 is stored as 3, 2, 0, 0.
TEST(VersionInfoTest, StoresFiveLittleEndianNumbersAndTwoTexts)
{
	version_info info = {};
	info.major = 1;
	info.middle = 0x0203;
	info.minor = 4;
	info.variety = B_FINAL_VERSION;
	info.internal = 0x01020304;
	std::strcpy(info.short_info, "short");
	std::strcpy(info.long_info, "long");
	std::vector<uint8> bytes;
	kit::AppendVersionInfo(info, bytes);
	ASSERT_EQ(bytes.size(), kit::B_VERSION_INFO_SIZE);
	const std::vector<uint8> numbers(bytes.begin(), bytes.begin() + 20);
	const std::vector<uint8> expected
		= {1, 0, 0, 0, 3, 2, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 4, 3, 2, 1};
	EXPECT_EQ(numbers, expected);
	EXPECT_EQ(std::memcmp(bytes.data() + 20, "short\0\0", 7), 0);
	EXPECT_EQ(std::memcmp(bytes.data() + 84, "long\0\0", 6), 0);

	version_info read;
	ASSERT_EQ(kit::ReadVersionInfo(bytes, &read), B_OK);
	// Compares the text fields to their ends, past the NULs. This works because info started
	// zeroed and ReadVersionInfo has to fill the whole of read, which starts uninitialized.
	EXPECT_EQ(std::memcmp(&read, &info, sizeof(info)), 0);
}

TEST(VersionInfoTest, RefusesAWrongSizeOrAnUnendedText)
{
	std::vector<uint8> bytes;
	kit::AppendVersionInfo(version_info{}, bytes);
	version_info read;
	EXPECT_EQ(kit::ReadVersionInfo(std::span(bytes.data(), bytes.size() - 1), &read), B_BAD_DATA);
	std::vector<uint8> longer = bytes;
	longer.push_back(0);
	EXPECT_EQ(kit::ReadVersionInfo(longer, &read), B_BAD_DATA);
	std::vector<uint8> unended = bytes;
	// Fills the short text's 64 bytes and no more. The next byte, at 84, is 0 but belongs to the
	// long text, so it must not count as the end.
	std::fill(unended.begin() + 20, unended.begin() + 84, 'x');
	EXPECT_EQ(kit::ReadVersionInfo(unended, &read), B_BAD_DATA);
	std::fill(bytes.begin() + 84, bytes.end(), 'x');
	EXPECT_EQ(kit::ReadVersionInfo(bytes, &read), B_BAD_DATA);
}

TEST(VersionInfoTest, NamesTheVarieties)
{
	EXPECT_STREQ(kit::VersionVarietyName(B_DEVELOPMENT_VERSION), "development");
	EXPECT_STREQ(kit::VersionVarietyName(B_FINAL_VERSION), "final");
	// One past the last variety has no name, and the result is null and not an empty string, so
	// callers must check before printing it.
	EXPECT_EQ(kit::VersionVarietyName(B_FINAL_VERSION + 1), nullptr);
}

// Magic, the what code and a field count of 0, 4 bytes each, with 'Geom' reversed by little-endian
// order. Unflattening into a message that has another code and a field must replace both.
TEST(FlattenedMessageTest, AnEmptyMessageIsTwelveBytes)
{
	std::vector<uint8> bytes;
	ASSERT_EQ(kit::FlattenMessage(BMessage('Geom'), &bytes), B_OK);
	const std::vector<uint8> expected = {'P', 'M', 'S', 'G', 'm', 'o', 'e', 'G', 0, 0, 0, 0};
	EXPECT_EQ(bytes, expected);
	BMessage message(1);
	message.AddInt32("stale", 1);
	ASSERT_EQ(kit::UnflattenMessage(bytes, &message), B_OK);
	EXPECT_EQ(message.what, uint32('Geom'));
	EXPECT_TRUE(message.IsEmpty());
}

TEST(FlattenedMessageTest, FieldsAreNotPartOfTheForm)
{
	BMessage withField('Geom');
	withField.AddInt32("screen_id", 1);
	std::vector<uint8> bytes;
	EXPECT_EQ(kit::FlattenMessage(withField, &bytes), B_NOT_SUPPORTED);

	ASSERT_EQ(kit::FlattenMessage(BMessage(0), &bytes), B_OK);
	BMessage message;
	std::vector<uint8> declaresFields = bytes;
	// Byte 8 is the low byte of the field count. The zeros added below give the declared field
	// some bytes, and the answer is still that fields are not supported, not that the data is
	// damaged.
	declaresFields[8] = 1;
	declaresFields.resize(40, 0);
	EXPECT_EQ(kit::UnflattenMessage(declaresFields, &message), B_NOT_SUPPORTED);
	std::vector<uint8> badMagic = bytes;
	badMagic[0] = 'X';
	EXPECT_EQ(kit::UnflattenMessage(badMagic, &message), B_BAD_DATA);
	std::vector<uint8> trailing = bytes;
	trailing.push_back(0);
	EXPECT_EQ(kit::UnflattenMessage(trailing, &message), B_BAD_DATA);
	// The form has exactly 12 bytes: 11 are refused like the 13 above.
	EXPECT_EQ(kit::UnflattenMessage(std::span(bytes.data(), 11), &message), B_BAD_DATA);
}
