// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

// How an executable carries its resources. This is the one place the format is written down;
// the resource compiler writes it, the kit's reader and the lister read it.
//
// Where: an ELF section of its own, named B_RESOURCE_SECTION_NAME, that is not loaded into
// memory. A file that is itself a container (what the compiler writes) is read the same way.
//
// The container. Every integer is little-endian, whatever the machine.
//
//   header, B_RESOURCE_HEADER_SIZE bytes:
//     0   4  magic, the bytes "PRSC"
//     4   4  uint32 format version, B_RESOURCE_FORMAT_VERSION
//     8   4  uint32 number of records
//    12   4  uint32 size of the whole container, header included
//   then each record, back to back, with no padding:
//     0   4  uint32 type code ('MIMS' is the uint32 0x4d494d53)
//     4   4  int32 id
//     8   4  uint32 name size n, at most B_RESOURCE_NAME_LENGTH
//    12   4  uint32 data size d
//    16   n  the name, no NUL, none inside it either
//  16+n   d  the data
//
// The last record ends exactly where the container ends; anything else, and two records of
// the same type and id, make the container damaged.
//
// The contents this program stores:
//
//   'MIMS', 'CSTR'  text with its NUL.
//   'APPV'          two version records (VersionInfo.h): the application's, then the system's.
//   'MSGG'          a flattened message (FlattenedMessage.h):
//                     0  4  magic, the bytes "PMSG"
//                     4  4  uint32 what
//                     8  4  uint32 number of fields, always 0: nothing here stores a message
//                           with fields, so the form defines none, and a reader refuses any
//   'ICON', 'MICN'  B_CMAP8 pixels, rows top to bottom, 32 x 32 and 16 x 16: one byte per
//                   pixel, an index into the system colour map (SystemColors.h).

namespace kit {

inline constexpr char B_RESOURCE_SECTION_NAME[] = ".plavora.rsrc";
inline constexpr char B_RESOURCE_MAGIC[4] = {'P', 'R', 'S', 'C'};
inline constexpr uint32 B_RESOURCE_FORMAT_VERSION = 1;
inline constexpr size_t B_RESOURCE_HEADER_SIZE = 16;
inline constexpr size_t B_RESOURCE_RECORD_HEADER_SIZE = 16;
inline constexpr size_t B_RESOURCE_NAME_LENGTH = 255;

inline constexpr char B_FLAT_MESSAGE_MAGIC[4] = {'P', 'M', 'S', 'G'};
inline constexpr size_t B_FLAT_MESSAGE_HEADER_SIZE = 12;

// One resource as stored.
struct ResourceEntry {
	type_code type = 0;
	int32 id = 0;
	std::string name;
	std::vector<uint8> data;

	bool operator==(const ResourceEntry& other) const = default;
};

}  // namespace kit

// Resource type codes.
enum : type_code {
	B_VERSION_INFO_TYPE = 'APPV',
	B_MESSAGE_TYPE = 'MSGG',
	B_LARGE_ICON_TYPE = 'ICON',
	B_MINI_ICON_TYPE = 'MICN',
};

// Icon sides in pixels.
enum icon_size {
	B_MINI_ICON = 16,
	B_LARGE_ICON = 32,
};
