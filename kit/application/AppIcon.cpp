// SPDX-License-Identifier: MIT
#include "AppIcon.h"

#include <string>
#include <vector>

#include <AttachedResources.h>
#include <ResourceFormat.h>
#include <SystemColors.h>

namespace kit {

bool ReadApplicationIcon(Surface* icon)
{
	std::vector<ResourceEntry> entries;
	if (ReadFileResources("/proc/self/exe", &entries) != B_OK)
		return false;
	for (const ResourceEntry& entry : entries) {
		if (entry.type != B_LARGE_ICON_TYPE || entry.data.size() != B_LARGE_ICON * B_LARGE_ICON)
			continue;
		const ColorMap& colors = SystemColorMap();
		icon->Resize(B_LARGE_ICON, B_LARGE_ICON, 0);
		for (size_t at = 0; at < entry.data.size(); at++) {
			const rgb_color color = colors[entry.data[at]];
			icon->pixels[at] = uint32(color.alpha) << 24 | uint32(color.red) << 16
				| uint32(color.green) << 8 | color.blue;
		}
		return true;
	}
	return false;
}

}  // namespace kit
