// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AttachedResources.h>
#include <ByteSource.h>
#include <ResourceContainer.h>
#include <Resources.h>

// Reading resources takes only the ELF header, the section table, the section names and the
// section itself, whatever the file's size: shown on files of a terabyte that exist only as a
// source counting what is read of them.
namespace {

using kit::ResourceEntry;

constexpr uint64 kTerabyte = 1ull << 40;
constexpr uint64 kBlock = 64 * 1024;

// A file of any size, zero but for the pieces put in it, that counts its reads.
class VirtualFile final : public kit::ByteSource {
public:
	explicit VirtualFile(uint64 size) : fSize(size) {}

	void Put(uint64 offset, const std::vector<uint8>& bytes) { fPieces[offset] = bytes; }
	void Put64(uint64 offset, uint64 value, size_t size)
	{
		std::vector<uint8> bytes(size);
		for (size_t i = 0; i < size; i++)
			bytes[i] = uint8(value >> (8 * i));
		Put(offset, bytes);
	}

	uint64 Size() const override { return fSize; }
	bool ReadAt(uint64 offset, size_t length, uint8* bytes, std::string*) const override
	{
		if (offset > fSize || length > fSize - offset)
			return false;
		fRead += length;
		fLargestRead = std::max<uint64>(fLargestRead, length);
		std::memset(bytes, 0, length);
		for (const auto& [at, piece] : fPieces) {
			const uint64 from = std::max(at, offset);
			const uint64 to = std::min(at + piece.size(), offset + length);
			if (from < to)
				std::memcpy(bytes + (from - offset), piece.data() + (from - at), to - from);
		}
		return true;
	}

	uint64 Read() const { return fRead; }
	uint64 LargestRead() const { return fLargestRead; }

private:
	uint64 fSize;
	std::map<uint64, std::vector<uint8>> fPieces;
	mutable uint64 fRead = 0;
	mutable uint64 fLargestRead = 0;
};

// A 64-bit little-endian ELF header with its section table at tableOffset.
void PutElfHeader(VirtualFile* file, uint64 tableOffset, uint16 count, uint16 namesIndex)
{
	file->Put(0, {0x7f, 'E', 'L', 'F', 2, 1, 1});
	file->Put64(0x28, tableOffset, 8);
	file->Put64(0x3a, 64, 2);
	file->Put64(0x3c, count, 2);
	file->Put64(0x3e, namesIndex, 2);
}

void PutSection(VirtualFile* file, uint64 tableOffset, uint64 index, uint32 name, uint32 type,
	uint64 offset, uint64 size, uint32 link = 0)
{
	const uint64 at = tableOffset + index * 64;
	file->Put64(at, name, 4);
	file->Put64(at + 4, type, 4);
	file->Put64(at + 24, offset, 8);
	file->Put64(at + 32, size, 8);
	file->Put64(at + 40, link, 4);
}

const std::vector<ResourceEntry> kEntries = {{'CSTR', 7, "sample:text", {'h', 'i', 0}}};
// Its container: the header, one record's header, its name and its data.
constexpr uint64 kContainerSize = 16 + 16 + 11 + 3;

std::vector<uint8> Container()
{
	std::vector<uint8> bytes;
	EXPECT_EQ(kit::WriteResourceContainer(kEntries, &bytes), B_OK);
	return bytes;
}

const std::vector<uint8> kNames = [] {
	const std::string names("\0.shstrtab\0.plavora.rsrc\0", 25);
	return std::vector<uint8>(names.begin(), names.end());
}();
constexpr uint32 kNamesName = 1;
constexpr uint32 kResourcesName = 11;

// The section table, the names and the resources a terabyte apart.
void PutSpreadOutFile(VirtualFile* file, uint64 resourceSize)
{
	const uint64 table = 700ull << 30;
	PutElfHeader(file, table, 3, 1);
	PutSection(file, table, 1, kNamesName, 3, 300ull << 30, kNames.size());
	PutSection(file, table, 2, kResourcesName, 1, 500ull << 30, resourceSize);
	file->Put(300ull << 30, kNames);
	file->Put(500ull << 30, Container());
}

struct ReadingCase {
	const char* name;
	void (*make)(VirtualFile* file);
	status_t status;
	const char* problem;  // empty for B_OK
	uint64 mostRead;      // bytes read in all, at most
};

void PrintTo(const ReadingCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

const std::array kReadingCases = {
	ReadingCase{"NoElfNoContainer", [](VirtualFile*) {}, B_BAD_TYPE,
		"not an ELF file or a resource file", 64},
	ReadingCase{"AnElfHeaderAndNothingElse",
		[](VirtualFile* file) { PutElfHeader(file, 0, 0, 0); }, B_NAME_NOT_FOUND,
		"no resources attached (no .plavora.rsrc section)", 4 + 64},
	ReadingCase{"ResourcesFarApart", [](VirtualFile* file) { PutSpreadOutFile(file, kContainerSize); },
		B_OK, "", 4 + 64 + 2 * kBlock + kContainerSize},
	ReadingCase{"AResourceSectionOfHalfATerabyte",
		[](VirtualFile* file) { PutSpreadOutFile(file, kTerabyte / 2); }, B_BAD_VALUE,
		"the resource section is larger than 16 MiB", 4 + 64 + 2 * kBlock},
	// 4 Mi section headers, 256 MiB of table: read through a block at a time.
	ReadingCase{"FourMillionSections",
		[](VirtualFile* file) {
			const uint64 table = 1ull << 30;
			PutElfHeader(file, table, 0, 0xffff);
			PutSection(file, table, 0, 0, 0, 0, 4ull << 20, 1);
			PutSection(file, table, 1, kNamesName, 3, 4096, kNames.size());
			file->Put(4096, kNames);
		},
		B_NAME_NOT_FOUND, "no resources attached (no .plavora.rsrc section)",
		4 + 64 + (256ull << 20) + 2 * kBlock},
	ReadingCase{"AContainerOfATerabyte",
		[](VirtualFile* file) { file->Put(0, {'P', 'R', 'S', 'C'}); }, B_BAD_VALUE,
		"the resource file is larger than 16 MiB", 4},
};

class ResourceReadingTest : public testing::TestWithParam<ReadingCase> {};

TEST_P(ResourceReadingTest, ReadsOnlyTheHeadersAndTheSection)
{
	const ReadingCase& testCase = GetParam();
	ASSERT_EQ(Container().size(), kContainerSize);
	VirtualFile file(kTerabyte);
	testCase.make(&file);
	std::vector<ResourceEntry> entries;
	std::string problem;
	EXPECT_EQ(kit::ReadAttachedResources(file, &entries, &problem), testCase.status);
	EXPECT_EQ(problem, testCase.problem);
	if (testCase.status == B_OK) {
		EXPECT_EQ(entries, kEntries);
	}
	EXPECT_LE(file.Read(), testCase.mostRead);
	// No single read takes more than a block, but the section's own.
	EXPECT_LE(file.LargestRead(), kBlock);
}

INSTANTIATE_TEST_SUITE_P(Files, ResourceReadingTest, testing::ValuesIn(kReadingCases),
	[](const auto& info) { return std::string(info.param.name); });

// The reader of files and the reader of bytes agree on every fixture.
TEST(ReadFileResourcesTest, GivesWhatTheBytesGive)
{
	for (const char* name : {"with-resources.o", "no-section.o", "truncated-section.o",
			 "truncated-elf.o", "not-a-program.txt"}) {
		SCOPED_TRACE(name);
		const std::string path = std::string(PLAVORA_FIXTURES "/resources/") + name;
		std::vector<uint8> bytes;
		ASSERT_EQ(kit::ReadWholeFile(path.c_str(), &bytes), B_OK);
		std::vector<ResourceEntry> fromBytes, fromFile;
		std::string bytesProblem, fileProblem;
		const status_t status = kit::ReadAttachedResources(bytes, &fromBytes, &bytesProblem);
		EXPECT_EQ(kit::ReadFileResources(path.c_str(), &fromFile, &fileProblem), status);
		EXPECT_EQ(fromFile, fromBytes);
		EXPECT_EQ(fileProblem, bytesProblem);
		BResources resources(path.c_str());
		EXPECT_EQ(resources.InitCheck(), status);
		EXPECT_EQ(resources.CountResources(), int32(fromBytes.size()));
	}
}

}  // namespace
