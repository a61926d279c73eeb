// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <ResourceFormat.h>

// One resource as the lister shows it: type, id, name and size on the first line, then for
// texts, versions and messages what they hold, on lines indented below.
std::string DescribeResource(const kit::ResourceEntry& entry);

// A type code as 'MIMS' when its four bytes are printable, else as hexadecimal.
std::string DescribeTypeCode(type_code type);
