// SPDX-License-Identifier: MIT
#include "ElfSection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <ByteOrder.h>
#include <MemorySource.h>

namespace kit {

namespace {

// Finds a named section in an ELF file and reports where its contents lie, without loading the
// whole file. FindElfSection reads at most 64 bytes of header, picks the field layout from the
// class byte and hands over to ElfImage, whose Find walks the section table and compares names.
// The table and the names go through separate BlockReaders, so switching between them does not
// discard either block. Find must set fTableOffset and fEntrySize before the first ReadSection,
// which computes its positions from them. The overload for bytes in memory runs the same search
// through a MemorySource.
constexpr uint8 kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr uint8 kClass32 = 1;
constexpr uint8 kClass64 = 2;
constexpr uint8 kLittleEndian = 1;
constexpr uint8 kBigEndian = 2;
constexpr uint32 kNoBitsSection = 8;  // SHT_NOBITS: occupies no bytes of the file
constexpr uint16 kExtendedIndex = 0xffff;  // SHN_XINDEX: the real index is in section 0
// The 64-bit file header and section header are both 64 bytes, the largest in the layouts below,
// so this size fits a buffer for either.
constexpr size_t kLargestHeader = 64;

// Where the fields sit in the two classes of ELF.
struct ElfLayout {
	size_t headerSize;
	size_t sectionTableOffsetAt, sectionTableOffsetSize;
	size_t sectionEntrySizeAt, sectionCountAt, namesIndexAt;
	size_t sectionHeaderSize;
	size_t nameAt, typeAt, linkAt, offsetAt, sizeAt, wordSize;
};

// The values follow the order of ElfLayout's fields: the 32-bit table offset is 4 bytes at 0x20,
// the 64-bit one 8 bytes at 0x28.
constexpr ElfLayout kLayout32 = {52, 0x20, 4, 0x2e, 0x30, 0x32, 40, 0, 4, 24, 16, 20, 4};
constexpr ElfLayout kLayout64 = {64, 0x28, 8, 0x3a, 0x3c, 0x3e, 64, 0, 4, 40, 24, 32, 8};

struct Section {
	uint32 nameOffset;
	uint32 type;
	uint32 link;
	uint64 offset;
	uint64 size;
};

// Reads a source through one block kept in memory, so that walking a table of small entries
// costs one read of the source a block, not one an entry.
class BlockReader {
public:
	explicit BlockReader(const ByteSource& source) : fSource(source) {}

	// The caller keeps offset and length within the source.
	bool Read(uint64 offset, size_t length, uint8* bytes, std::string* problem)
	{
		// The block serves a request only when it holds the whole range; otherwise a new one
		// starts at offset itself. It is cut at the end of the source: with 100 bytes left and 40
		// asked for, 100 are read.
		if (offset < fStart || offset + length > fStart + fBlock.size()) {
			fBlock.resize(size_t(std::min<uint64>(std::max(length, kBlockSize),
				fSource.Size() - offset)));
			fStart = offset;
			if (!fSource.ReadAt(offset, fBlock.size(), fBlock.data(), problem)) {
				// A failed read may have filled the block partly, so it is emptied to make the
				// next call read again.
				fBlock.clear();
				return false;
			}
		}
		std::memcpy(bytes, fBlock.data() + (offset - fStart), length);
		return true;
	}

private:
	static constexpr size_t kBlockSize = 64 * 1024;

	const ByteSource& fSource;
	std::vector<uint8> fBlock;
	uint64 fStart = 0;
};

class ElfImage {
public:
	ElfImage(const ByteSource& file, const uint8* header, const ElfLayout& layout, bool bigEndian)
		: fFile(file), fHeader(header), fLayout(layout), fBigEndian(bigEndian), fTable(file),
		  fNames(file) {}

	status_t Find(std::string_view name, uint64* offset, uint64* size, std::string* problem);

private:
	uint64 Read(const uint8* bytes, size_t at, size_t size) const
	{
		return ReadUnsigned(bytes + at, size, fBigEndian);
	}
	bool ReadSection(uint64 index, Section* section, std::string* problem);
	status_t Failed(std::string* problem, const char* reason) const;
	status_t Unreadable(std::string* problem, const std::string& why) const;
	bool Holds(const Section& section) const;
	bool HasName(const Section& section, const Section& names, std::string_view name,
		bool* has, std::string* problem);

	const ByteSource& fFile;
	// Borrowed, like fFile and fLayout; FindElfSection keeps the header buffer alive until Find
	// returns.
	const uint8* fHeader;
	const ElfLayout& fLayout;
	bool fBigEndian;
	BlockReader fTable;
	BlockReader fNames;
	uint64 fTableOffset = 0;
	uint64 fEntrySize = 0;
};

bool ElfImage::ReadSection(uint64 index, Section* section, std::string* problem)
{
	uint8 entry[kLargestHeader];
	// Entries are fEntrySize apart, but only the part the layout knows is read, so larger entries
	// work too: at 80 bytes each, entry 3 starts 240 bytes into the table. The caller keeps index
	// within the table.
	if (!fTable.Read(fTableOffset + index * fEntrySize, fLayout.sectionHeaderSize, entry,
			problem))
		return false;
	*section = Section{uint32(Read(entry, fLayout.nameAt, 4)), uint32(Read(entry, fLayout.typeAt, 4)),
		uint32(Read(entry, fLayout.linkAt, 4)), Read(entry, fLayout.offsetAt, fLayout.wordSize),
		Read(entry, fLayout.sizeAt, fLayout.wordSize)};
	return true;
}

status_t ElfImage::Failed(std::string* problem, const char* reason) const
{
	if (problem != nullptr)
		*problem = reason;
	return B_BAD_DATA;
}

status_t ElfImage::Unreadable(std::string* problem, const std::string& why) const
{
	if (problem != nullptr)
		*problem = why;
	return B_IO_ERROR;
}

bool ElfImage::Holds(const Section& section) const
{
	// Comparing size with what remains after offset avoids a sum that could wrap. In a file of
	// 1000 bytes, offset 900 passes with size 100 and fails with 101.
	return section.type != kNoBitsSection && section.offset <= fFile.Size()
		&& section.size <= fFile.Size() - section.offset;
}

// Only as many bytes of the names as the name sought and its NUL are read.
bool ElfImage::HasName(const Section& section, const Section& names, std::string_view name,
	bool* has, std::string* problem)
{
	*has = false;
	// A name that cannot fit is a mismatch, not an error, so a bad name offset in an unrelated
	// section does not end the search.
	if (section.nameOffset >= names.size || names.size - section.nameOffset < name.size() + 1)
		return true;
	std::string bytes(name.size() + 1, '\0');
	// The extra byte must be NUL, which rules out longer names: a search for ".text" does not
	// match ".text2".
	if (!fNames.Read(names.offset + section.nameOffset, bytes.size(),
			reinterpret_cast<uint8*>(bytes.data()), problem))
		return false;
	*has = bytes.back() == '\0' && std::string_view(bytes).substr(0, name.size()) == name;
	return true;
}

status_t ElfImage::Find(std::string_view name, uint64* offset, uint64* size,
	std::string* problem)
{
	fTableOffset = Read(fHeader, fLayout.sectionTableOffsetAt, fLayout.sectionTableOffsetSize);
	fEntrySize = Read(fHeader, fLayout.sectionEntrySizeAt, 2);
	uint64 count = Read(fHeader, fLayout.sectionCountAt, 2);
	uint64 namesIndex = Read(fHeader, fLayout.namesIndexAt, 2);
	const uint64 fileSize = fFile.Size();
	if (fTableOffset == 0)
		return B_NAME_NOT_FOUND;  // no section table at all
	// This also keeps fEntrySize from being zero in the division below.
	if (fEntrySize < fLayout.sectionHeaderSize)
		return Failed(problem, "the section headers are too small");
	// Room for one whole entry is required because section 0 is read before the count is known.
	if (fTableOffset > fileSize || fEntrySize > fileSize - fTableOffset)
		return Failed(problem, "the section table lies outside the file");

	std::string why;
	// With many sections the count and the index of the names live in section 0.
	Section first;
	if (!ReadSection(0, &first, &why))
		return Unreadable(problem, why);
	if (count == 0)
		count = first.size;
	if (namesIndex == kExtendedIndex)
		namesIndex = first.link;
	// Dividing avoids overflow in count * fEntrySize, as section 0 can supply a 64-bit count. With
	// 1000 bytes left and 64-byte entries, at most 15 sections pass.
	if (count > (fileSize - fTableOffset) / fEntrySize)
		return Failed(problem, "the section table lies outside the file");
	// A count still zero after looking in section 0 is refused here too, since no index is below
	// it.
	if (namesIndex >= count)
		return Failed(problem, "the section names point to no section");

	Section names;
	if (!ReadSection(namesIndex, &names, &why))
		return Unreadable(problem, why);
	if (!Holds(names))
		return Failed(problem, "the section names lie outside the file");
	for (uint64 index = 0; index < count; index++) {
		Section section;
		bool has = false;
		if (!ReadSection(index, &section, &why) || !HasName(section, names, name, &has, &why))
			return Unreadable(problem, why);
		if (!has)
			continue;
		// Only the matching section has its contents checked, so one elsewhere that occupies no
		// file bytes does not stop the search.
		if (!Holds(section))
			return Failed(problem, "the section lies outside the file");
		*offset = section.offset;
		*size = section.size;
		return B_OK;
	}
	return B_NAME_NOT_FOUND;
}

}  // namespace

bool LooksLikeElf(std::span<const uint8> file)
{
	return file.size() >= sizeof(kElfMagic)
		&& std::memcmp(file.data(), kElfMagic, sizeof(kElfMagic)) == 0;
}

status_t FindElfSection(const ByteSource& file, std::string_view name, uint64* offset,
	uint64* size, std::string* problem)
{
	uint8 header[kLargestHeader] = {};
	const size_t start = size_t(std::min<uint64>(file.Size(), sizeof header));
	std::string why;
	if (!file.ReadAt(0, start, header, &why)) {
		if (problem != nullptr)
			*problem = why;
		return B_IO_ERROR;
	}
	if (!LooksLikeElf(std::span<const uint8>(header, start)))
		return B_BAD_TYPE;
	auto damaged = [problem](const char* reason) {
		if (problem != nullptr)
			*problem = reason;
		return B_BAD_DATA;
	};
	// The magic proves only four bytes; the class and byte order are at 4 and 5.
	if (start < 6)
		return damaged("the ELF header is truncated");
	const uint8 elfClass = header[4];
	const uint8 byteOrder = header[5];
	if ((elfClass != kClass32 && elfClass != kClass64)
		|| (byteOrder != kLittleEndian && byteOrder != kBigEndian))
		return damaged("the ELF class or byte order is unknown");
	const ElfLayout& layout = elfClass == kClass64 ? kLayout64 : kLayout32;
	if (start < layout.headerSize)
		return damaged("the ELF header is truncated");
	ElfImage image(file, header, layout, byteOrder == kBigEndian);
	return image.Find(name, offset, size, problem);
}

status_t FindElfSection(std::span<const uint8> file, std::string_view name,
	std::span<const uint8>* contents, std::string* problem)
{
	uint64 offset = 0, size = 0;
	const status_t status = FindElfSection(MemorySource(file), name, &offset, &size, problem);
	// Find has already checked offset and size against these same bytes, so subspan stays in
	// range. The result is a view that lives only as long as file's bytes.
	if (status == B_OK)
		*contents = file.subspan(size_t(offset), size_t(size));
	return status;
}

}  // namespace kit
