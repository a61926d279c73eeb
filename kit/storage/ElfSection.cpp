#include "ElfSection.h"

#include <cstring>
#include <optional>

#include <ByteOrder.h>

namespace kit {

namespace {

constexpr uint8 kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr uint8 kClass32 = 1;
constexpr uint8 kClass64 = 2;
constexpr uint8 kLittleEndian = 1;
constexpr uint8 kBigEndian = 2;
constexpr uint32 kNoBitsSection = 8;  // SHT_NOBITS: occupies no bytes of the file
constexpr uint16 kExtendedIndex = 0xffff;  // SHN_XINDEX: the real index is in section 0

// Where the fields sit in the two classes of ELF.
struct ElfLayout {
	size_t headerSize;
	size_t sectionTableOffsetAt, sectionTableOffsetSize;
	size_t sectionEntrySizeAt, sectionCountAt, namesIndexAt;
	size_t sectionHeaderSize;
	size_t nameAt, typeAt, linkAt, offsetAt, sizeAt, wordSize;
};

constexpr ElfLayout kLayout32 = {52, 0x20, 4, 0x2e, 0x30, 0x32, 40, 0, 4, 24, 16, 20, 4};
constexpr ElfLayout kLayout64 = {64, 0x28, 8, 0x3a, 0x3c, 0x3e, 64, 0, 4, 40, 24, 32, 8};

struct Section {
	uint32 nameOffset;
	uint32 type;
	uint32 link;
	uint64 offset;
	uint64 size;
};

class ElfImage {
public:
	ElfImage(std::span<const uint8> file, const ElfLayout& layout, bool bigEndian)
		: fFile(file), fLayout(layout), fBigEndian(bigEndian) {}

	status_t Find(std::string_view name, std::span<const uint8>* contents, std::string* problem);

private:
	uint64 Read(size_t at, size_t size) const
	{
		return ReadUnsigned(fFile.data() + at, size, fBigEndian);
	}
	Section ReadSection(uint64 index) const;
	status_t Damaged(std::string* problem, const char* reason) const;
	bool ContentsOf(const Section& section, std::span<const uint8>* contents) const;
	std::optional<std::string_view> NameOf(const Section& section,
		std::span<const uint8> names) const;

	std::span<const uint8> fFile;
	const ElfLayout& fLayout;
	bool fBigEndian;
	uint64 fTableOffset = 0;
	uint64 fEntrySize = 0;
};

Section ElfImage::ReadSection(uint64 index) const
{
	const size_t at = size_t(fTableOffset + index * fEntrySize);
	return Section{uint32(Read(at + fLayout.nameAt, 4)), uint32(Read(at + fLayout.typeAt, 4)),
		uint32(Read(at + fLayout.linkAt, 4)), Read(at + fLayout.offsetAt, fLayout.wordSize),
		Read(at + fLayout.sizeAt, fLayout.wordSize)};
}

status_t ElfImage::Damaged(std::string* problem, const char* reason) const
{
	if (problem != nullptr)
		*problem = reason;
	return B_BAD_DATA;
}

bool ElfImage::ContentsOf(const Section& section, std::span<const uint8>* contents) const
{
	if (section.type == kNoBitsSection)
		return false;
	if (section.offset > fFile.size() || section.size > fFile.size() - section.offset)
		return false;
	*contents = fFile.subspan(size_t(section.offset), size_t(section.size));
	return true;
}

std::optional<std::string_view> ElfImage::NameOf(const Section& section,
	std::span<const uint8> names) const
{
	if (section.nameOffset >= names.size())
		return std::nullopt;
	const char* start = reinterpret_cast<const char*>(names.data()) + section.nameOffset;
	const size_t room = names.size() - section.nameOffset;
	const void* end = std::memchr(start, 0, room);
	if (end == nullptr)
		return std::nullopt;
	return std::string_view(start, size_t(static_cast<const char*>(end) - start));
}

status_t ElfImage::Find(std::string_view name, std::span<const uint8>* contents,
	std::string* problem)
{
	if (fFile.size() < fLayout.headerSize)
		return Damaged(problem, "the ELF header is truncated");
	fTableOffset = Read(fLayout.sectionTableOffsetAt, fLayout.sectionTableOffsetSize);
	fEntrySize = Read(fLayout.sectionEntrySizeAt, 2);
	uint64 count = Read(fLayout.sectionCountAt, 2);
	uint64 namesIndex = Read(fLayout.namesIndexAt, 2);
	if (fTableOffset == 0)
		return B_NAME_NOT_FOUND;  // no section table at all
	if (fEntrySize < fLayout.sectionHeaderSize)
		return Damaged(problem, "the section headers are too small");
	if (fTableOffset > fFile.size() || fEntrySize > fFile.size() - fTableOffset)
		return Damaged(problem, "the section table lies outside the file");

	// With many sections the count and the index of the names live in section 0.
	const Section first = ReadSection(0);
	if (count == 0)
		count = first.size;
	if (namesIndex == kExtendedIndex)
		namesIndex = first.link;
	if (count > (fFile.size() - fTableOffset) / fEntrySize)
		return Damaged(problem, "the section table lies outside the file");
	if (namesIndex >= count)
		return Damaged(problem, "the section names point to no section");

	std::span<const uint8> names;
	if (!ContentsOf(ReadSection(namesIndex), &names))
		return Damaged(problem, "the section names lie outside the file");
	for (uint64 index = 0; index < count; index++) {
		const Section section = ReadSection(index);
		if (NameOf(section, names) != name)
			continue;
		if (!ContentsOf(section, contents))
			return Damaged(problem, "the section lies outside the file");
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

status_t FindElfSection(std::span<const uint8> file, std::string_view name,
	std::span<const uint8>* contents, std::string* problem)
{
	if (!LooksLikeElf(file))
		return B_BAD_TYPE;
	if (file.size() < 6) {
		if (problem != nullptr)
			*problem = "the ELF header is truncated";
		return B_BAD_DATA;
	}
	const uint8 elfClass = file[4];
	const uint8 byteOrder = file[5];
	if ((elfClass != kClass32 && elfClass != kClass64)
		|| (byteOrder != kLittleEndian && byteOrder != kBigEndian)) {
		if (problem != nullptr)
			*problem = "the ELF class or byte order is unknown";
		return B_BAD_DATA;
	}
	ElfImage image(file, elfClass == kClass64 ? kLayout64 : kLayout32, byteOrder == kBigEndian);
	return image.Find(name, contents, problem);
}

}  // namespace kit
