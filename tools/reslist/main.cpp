// plavora-reslist FILE...: prints the resources attached to each file.
#include <cstdio>

#include <AttachedResources.h>

#include "ResourcePrinter.h"

namespace {

bool ListFile(const char* path)
{
	std::vector<uint8> bytes;
	std::vector<kit::ResourceEntry> entries;
	std::string problem;
	if (kit::ReadWholeFile(path, &bytes, &problem) != B_OK
		|| kit::ReadAttachedResources(bytes, &entries, &problem) != B_OK) {
		std::fprintf(stderr, "plavora-reslist: %s: %s\n", path, problem.c_str());
		return false;
	}
	if (entries.empty()) {
		std::fprintf(stderr, "plavora-reslist: %s: no resources (the section is empty)\n", path);
		return false;
	}
	std::printf("%s: %zu resources\n", path, entries.size());
	for (const kit::ResourceEntry& entry : entries)
		std::fputs(DescribeResource(entry).c_str(), stdout);
	return true;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: plavora-reslist FILE...\n");
		return 2;
	}
	bool allListed = true;
	for (int i = 1; i < argc; i++)
		allListed = ListFile(argv[i]) && allListed;
	return allListed ? 0 : 1;
}
