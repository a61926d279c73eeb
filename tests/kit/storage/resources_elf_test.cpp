// SPDX-License-Identifier: MIT
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <ElfSection.h>

namespace {

// Checks kit::FindElfSection against ELF files built in memory, in both word sizes and both byte
// orders. ElfBuilder turns a list of named sections into a complete image and then gives the
// positions of its header fields, so a test can build a sample, overwrite a field with Put and
// look the resource section up through Find. Build has to run before SectionHeaderAt, which
// depends on the table offset that Build records. The parameterized tests run once per entry of
// kKinds; the plain ones at the end use short byte lists or a single kind.
struct ElfKind {
	const char* label;
	bool is64;
	bool bigEndian;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ElfKind.
void PrintTo(const ElfKind& kind, std::ostream* out)
{
	*out << kind.label;
}

// An ELF file made in memory: the header, the sections' bytes, then the section table with a
// null section first and the section names last. Offsets are kept so tests can damage fields.
class ElfBuilder {
public:
	using Section = std::pair<std::string, std::vector<uint8>>;

	ElfBuilder(ElfKind kind, std::vector<Section> sections)
		: fKind(kind), fSections(std::move(sections)) {}

	std::vector<uint8> Build();

	// The 12 bytes of difference are the entry point and the two table offsets, each 4 bytes wider
	// in 64-bit files. That also moves the fields behind them, hence the pairs of positions below.
	size_t HeaderSize() const { return fKind.is64 ? 64 : 52; }
	size_t EntrySize() const { return fKind.is64 ? 64 : 40; }
	size_t SectionCountAt() const { return fKind.is64 ? 0x3c : 0x30; }
	size_t NamesIndexAt() const { return fKind.is64 ? 0x3e : 0x32; }
	size_t TableOffsetAt() const { return fKind.is64 ? 0x28 : 0x20; }
	size_t EntrySizeAt() const { return fKind.is64 ? 0x3a : 0x2e; }
	// Where the header of section index starts, and its fields within it.
	size_t SectionHeaderAt(size_t index) const { return fTableOffset + index * EntrySize(); }
	size_t NameFieldAt() const { return 0; }
	size_t TypeFieldAt() const { return 4; }
	size_t LinkFieldAt() const { return fKind.is64 ? 40 : 24; }
	size_t OffsetFieldAt() const { return fKind.is64 ? 24 : 16; }
	size_t SizeFieldAt() const { return fKind.is64 ? 32 : 20; }
	// Width of the fields that grow in 64-bit files: the table offset, and a section's offset and
	// size. Counts, indexes, names, types and links keep 2 or 4 bytes, so callers pass those
	// widths to Put outright.
	size_t WordSize() const { return fKind.is64 ? 8 : 4; }
	// The null section takes index 0 and the given ones 1 to n, so the names come at n + 1: 4 for
	// the sample's three sections.
	size_t NamesIndex() const { return fSections.size() + 1; }

	// Overwrites size bytes in the file's byte order, keeping only the low bytes of value. 0x0102
	// in 2 bytes becomes 01 02 in a big-endian file and 02 01 in a little-endian one. The vector
	// never grows here, so at + size must not exceed its length.
	void Put(std::vector<uint8>& bytes, size_t at, uint64 value, size_t size) const
	{
		for (size_t i = 0; i < size; i++) {
			const size_t shift = fKind.bigEndian ? size - 1 - i : i;
			bytes[at + i] = uint8(value >> (8 * shift));
		}
	}

private:
	ElfKind fKind;
	std::vector<Section> fSections;
	// Zero until Build sets it; section positions taken earlier would point into the file header.
	size_t fTableOffset = 0;
};

// Appends the parts in file order and fills in the header last, once the table's place is known.
// In the 64-bit sample .text lies at 64, .plavora.rsrc at 66, .comment at 73, the names at 75 and
// the table at 115, 435 bytes in all. Nothing is aligned, so the reader has to cope with a table
// at an odd offset.
std::vector<uint8> ElfBuilder::Build()
{
	std::vector<uint8> bytes(HeaderSize(), 0);
	bytes[0] = 0x7f;
	bytes[1] = 'E';
	bytes[2] = 'L';
	bytes[3] = 'F';
	bytes[4] = fKind.is64 ? 2 : 1;
	bytes[5] = fKind.bigEndian ? 2 : 1;
	bytes[6] = 1;

	// The leading NUL makes name offset 0, which the zeroed null section has, the empty name. The
	// sample's names then start at 1, 7, 21 and 30.
	std::vector<uint8> names = {0};
	std::vector<std::pair<size_t, size_t>> nameOffsets;  // of every section after the null one
	std::vector<std::pair<size_t, size_t>> places;       // file offset and size
	auto addName = [&names](const std::string& name) {
		const size_t at = names.size();
		names.insert(names.end(), name.begin(), name.end());
		names.push_back(0);
		return at;
	};
	for (const Section& section : fSections) {
		nameOffsets.push_back({addName(section.first), 0});
		places.push_back({bytes.size(), section.second.size()});
		bytes.insert(bytes.end(), section.second.begin(), section.second.end());
	}
	// The names section's own name goes in before the size is taken, so the recorded size, 40 in
	// the sample, covers it.
	nameOffsets.push_back({addName(".shstrtab"), 0});
	places.push_back({bytes.size() + 0, 0});
	places.back().second = names.size();
	bytes.insert(bytes.end(), names.begin(), names.end());

	fTableOffset = bytes.size();
	const size_t count = fSections.size() + 2;
	// The zero fill makes entry 0 the null section and leaves fields not set below, such as the
	// link, at 0.
	bytes.resize(fTableOffset + count * EntrySize(), 0);
	for (size_t index = 1; index < count; index++) {
		const size_t at = SectionHeaderAt(index);
		Put(bytes, at + NameFieldAt(), nameOffsets[index - 1].first, 4);
		// Type 3 marks a string table and type 1 program data, which has its bytes in the file.
		Put(bytes, at + TypeFieldAt(), index == count - 1 ? 3 : 1, 4);
		Put(bytes, at + OffsetFieldAt(), places[index - 1].first, WordSize());
		Put(bytes, at + SizeFieldAt(), places[index - 1].second, WordSize());
	}
	Put(bytes, TableOffsetAt(), fTableOffset, WordSize());
	Put(bytes, EntrySizeAt(), EntrySize(), 2);
	Put(bytes, SectionCountAt(), count, 2);
	Put(bytes, NamesIndexAt(), NamesIndex(), 2);
	return bytes;
}

constexpr ElfKind kKinds[] = {
	{"64-bit little-endian", true, false},
	{"64-bit big-endian", true, true},
	{"32-bit little-endian", false, false},
	{"32-bit big-endian", false, true},
};

const std::vector<uint8> kPayload = {'P', 'R', 'S', 'C', 1, 2, 3};

// Puts the wanted section at index 2, with a neighbour on either side. The builder comes back
// unbuilt, so the caller must run Build before asking for section positions.
ElfBuilder SampleElf(ElfKind kind)
{
	return ElfBuilder(kind, {{".text", {0x90, 0x90}}, {".plavora.rsrc", kPayload},
		{".comment", {'x', 0}}});
}

// The span owns nothing, so bytes has to stay alive and unchanged while contents is in use.
status_t Find(const std::vector<uint8>& bytes, std::span<const uint8>* contents,
	std::string* problem = nullptr)
{
	return kit::FindElfSection(bytes, ".plavora.rsrc", contents, problem);
}

}  // namespace

class ElfSectionTest : public testing::TestWithParam<ElfKind> {};

TEST_P(ElfSectionTest, FindsTheNamedSectionsBytes)
{
	ElfBuilder builder = SampleElf(GetParam());
	const std::vector<uint8> bytes = builder.Build();
	std::span<const uint8> contents;
	std::string problem;
	ASSERT_EQ(Find(bytes, &contents, &problem), B_OK) << problem;
	EXPECT_EQ(std::vector<uint8>(contents.begin(), contents.end()), kPayload);

	std::span<const uint8> text;
	ASSERT_EQ(kit::FindElfSection(bytes, ".text", &text), B_OK);
	EXPECT_EQ(text.size(), 2u);
	// A name is matched whole, never as a prefix.
	EXPECT_EQ(kit::FindElfSection(bytes, ".plavora", &text), B_NAME_NOT_FOUND);
	EXPECT_EQ(kit::FindElfSection(bytes, ".plavora.rsrc2", &text), B_NAME_NOT_FOUND);
}

// ELF's escape for large tables: a count of 0 in the header sends the reader to the size field of
// section 0, and a names index of 0xffff to its link field. The sample's ordinary 5 sections and
// names index 4 are moved there, so the lookup works only if both detours are taken.
TEST_P(ElfSectionTest, ManySectionsKeepTheirCountAndNamesInSectionZero)
{
	ElfBuilder builder = SampleElf(GetParam());
	std::vector<uint8> bytes = builder.Build();
	const size_t count = 5;
	builder.Put(bytes, builder.SectionCountAt(), 0, 2);
	builder.Put(bytes, builder.NamesIndexAt(), 0xffff, 2);
	builder.Put(bytes, builder.SectionHeaderAt(0) + builder.SizeFieldAt(), count,
		builder.WordSize());
	builder.Put(bytes, builder.SectionHeaderAt(0) + builder.LinkFieldAt(), builder.NamesIndex(), 4);
	std::span<const uint8> contents;
	std::string problem;
	ASSERT_EQ(Find(bytes, &contents, &problem), B_OK) << problem;
	EXPECT_EQ(std::vector<uint8>(contents.begin(), contents.end()), kPayload);
}

// Each damage is applied to a freshly built file, so no two add up. They all give the same status,
// which is why the message is compared as well: it shows that the intended check refused the file.
TEST_P(ElfSectionTest, DamagedHeadersAreReportedNotFollowed)
{
	struct Damage {
		const char* label;
		void (*apply)(const ElfBuilder&, std::vector<uint8>&);
		const char* reason;
	};
	const Damage damages[] = {
		{"table beyond the file",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				b.Put(bytes, b.TableOffsetAt(), bytes.size() + 1, b.WordSize());
			},
			"outside the file"},
		{"table offset near the top of the address space",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				// The largest value the field can hold: the shift is 0 for 8-byte words and 32 for
				// 4-byte ones. Adding the table's size to it can wrap around, so a bounds check on
				// the plain sum could pass.
				b.Put(bytes, b.TableOffsetAt(), ~uint64(0) >> (64 - 8 * b.WordSize()),
					b.WordSize());
			},
			"outside the file"},
		{"more sections than the file holds",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				b.Put(bytes, b.SectionCountAt(), 0xfff0, 2);
			},
			"outside the file"},
		{"entries too small",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				b.Put(bytes, b.EntrySizeAt(), b.EntrySize() - 1, 2);
			},
			"too small"},
		{"names index past the table",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				// Index 5 in a table of 5 sections, the first value out of range.
				b.Put(bytes, b.NamesIndexAt(), b.NamesIndex() + 1, 2);
			},
			"point to no section"},
		{"names beyond the file",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				b.Put(bytes, b.SectionHeaderAt(b.NamesIndex()) + b.SizeFieldAt(), bytes.size(),
					b.WordSize());
			},
			"names lie outside"},
		{"section beyond the file",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				// The section starts inside the file, but only 2 of its 7 bytes fit, so checking
				// the start alone is not enough.
				b.Put(bytes, b.SectionHeaderAt(2) + b.OffsetFieldAt(), bytes.size() - 2,
					b.WordSize());
			},
			"section lies outside"},
		{"section of no bytes in the file",
			[](const ElfBuilder& b, std::vector<uint8>& bytes) {
				// Type 8 is a section that takes no space in the file, so its offset and size
				// describe no readable bytes even though they are in range.
				b.Put(bytes, b.SectionHeaderAt(2) + b.TypeFieldAt(), 8, 4);
			},
			"section lies outside"},
	};
	for (const Damage& damage : damages) {
		ElfBuilder builder = SampleElf(GetParam());
		std::vector<uint8> bytes = builder.Build();
		damage.apply(builder, bytes);
		std::span<const uint8> contents;
		std::string problem;
		EXPECT_EQ(Find(bytes, &contents, &problem), B_BAD_DATA) << damage.label;
		EXPECT_NE(problem.find(damage.reason), std::string::npos)
			<< damage.label << ": " << problem;
	}
}

TEST_P(ElfSectionTest, ANameRunningOffTheNamesIsNoMatch)
{
	ElfBuilder builder = SampleElf(GetParam());
	std::vector<uint8> bytes = builder.Build();
	// The names section shrunk to end inside ".plavora.rsrc", without its NUL.
	const size_t namesSizeAt
		= builder.SectionHeaderAt(builder.NamesIndex()) + builder.SizeFieldAt();
	// The leading NUL, ".text" with its NUL, and ".plav": 12 bytes, while the wanted name starts
	// at 7. The names of the later sections now start beyond the end.
	builder.Put(bytes, namesSizeAt, 1 + 6 + 5, builder.WordSize());
	std::span<const uint8> contents;
	EXPECT_EQ(Find(bytes, &contents), B_NAME_NOT_FOUND);
}

// The section table comes last, so each cut leaves it incomplete and no prefix may give success or
// a missing name.
TEST_P(ElfSectionTest, EveryTruncationIsSafe)
{
	const std::vector<uint8> whole = SampleElf(GetParam()).Build();
	for (size_t size = 0; size < whole.size(); size++) {
		// A separate copy, so that a read past size does not quietly find the rest of the whole
		// file.
		const std::vector<uint8> bytes(whole.begin(), whole.begin() + size);
		std::span<const uint8> contents;
		const status_t status = Find(bytes, &contents);
		EXPECT_TRUE(status == B_BAD_DATA || status == B_BAD_TYPE) << size << ": " << status;
	}
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ElfSectionTest, testing::ValuesIn(kKinds),
	[](const testing::TestParamInfo<ElfKind>& info) {
		std::string name = info.param.label;
		for (char& c : name) {
			// Test names may hold only letters, digits and underscores: "64-bit big-endian"
			// becomes "64_bit_big_endian". The cast is needed because isalnum is undefined for
			// negative char values.
			if (!std::isalnum(static_cast<unsigned char>(c)))
				c = '_';
		}
		return name;
	});

TEST(ElfSectionTest, BytesThatAreNoElfAreSaidSo)
{
	const std::vector<uint8> cases[] = {{}, {0x7f, 'E', 'L'}, {'P', 'R', 'S', 'C'},
		{0x7f, 'E', 'L', 'G', 2, 1}};
	for (const std::vector<uint8>& bytes : cases) {
		std::span<const uint8> contents;
		EXPECT_EQ(Find(bytes, &contents), B_BAD_TYPE);
	}
}

// With the four magic bytes right, the file counts as ELF, so a class of 3, a byte order of 0 or a
// missing byte order is bad data and no longer a wrong type.
TEST(ElfSectionTest, AnUnknownClassOrByteOrderIsDamage)
{
	const std::vector<uint8> cases[] = {{0x7f, 'E', 'L', 'F', 3, 1}, {0x7f, 'E', 'L', 'F', 2, 0},
		{0x7f, 'E', 'L', 'F', 2}};
	for (const std::vector<uint8>& bytes : cases) {
		std::span<const uint8> contents;
		EXPECT_EQ(Find(bytes, &contents), B_BAD_DATA);
	}
}

// A table offset of 0 means there is no table, even though the header still counts 5 sections.
TEST(ElfSectionTest, AFileWithoutASectionTableHasNoSections)
{
	ElfBuilder builder = SampleElf(kKinds[0]);
	std::vector<uint8> bytes = builder.Build();
	builder.Put(bytes, builder.TableOffsetAt(), 0, builder.WordSize());
	std::span<const uint8> contents;
	EXPECT_EQ(Find(bytes, &contents), B_NAME_NOT_FOUND);
}
