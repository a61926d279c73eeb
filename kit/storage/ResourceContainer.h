// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <vector>

#include <ResourceFormat.h>

namespace kit {

// Reads a whole container (ResourceFormat.h). B_OK; B_BAD_TYPE when the bytes do not start
// like a container; B_BAD_DATA when it is damaged or truncated, with the reason in problem.
status_t ReadResourceContainer(std::span<const uint8> bytes, std::vector<ResourceEntry>* entries,
	std::string* problem = nullptr);

// The container holding these entries, in their order. B_BAD_VALUE, with the reason, for an
// entry the format cannot hold (a name too long or with a NUL, a type and id used twice).
status_t WriteResourceContainer(const std::vector<ResourceEntry>& entries,
	std::vector<uint8>* bytes, std::string* problem = nullptr);

// True when the bytes start with the container's magic.
bool LooksLikeResourceContainer(std::span<const uint8> bytes);

}  // namespace kit
