// SPDX-License-Identifier: MIT
// plavora-reslist FILE...: prints the resources attached to each file.
#include <cstdio>
#include <string>
#include <vector>

#include <AttachedResources.h>
#include <ToolOutput.h>

#include "ResourcePrinter.h"

namespace {

// Lists the files named on the command line in order and sums up the outcome in the exit status.
// ListFile prints a count and then the description of each resource, and tells main how it went. A
// file that can't be read or has no resources gets a complaint and the run goes on, while lost
// output ends it; both give status 1.
constexpr const char* kProgram = "plavora-reslist";

enum class Listed { kListed, kNotListed, kOutputLost };

Listed ListFile(const char* path)
{
	const std::string shown = tool::Printable(path);
	std::vector<kit::ResourceEntry> entries;
	std::string problem;
	if (kit::ReadFileResources(path, &entries, &problem) != B_OK) {
		tool::Complain(kProgram, shown + ": " + tool::Printable(problem));
		return Listed::kNotListed;
	}
	if (entries.empty()) {
		tool::Complain(kProgram, shown + ": no resources (the section is empty)");
		return Listed::kNotListed;
	}
	std::printf("%s: %zu resources\n", shown.c_str(), entries.size());
	for (const kit::ResourceEntry& entry : entries)
		std::fputs(DescribeResource(entry).c_str(), stdout);
	std::string reason;
	// Flushing after each file makes a failed write show up before the next file is read.
	if (!tool::FlushStandardOutput(&reason)) {
		tool::Complain(kProgram, "cannot write the standard output: " + reason);
		return Listed::kOutputLost;
	}
	return Listed::kListed;
}

}  // namespace

int main(int argc, char** argv)
{
	tool::KeepStandardStreams();
	if (argc < 2) {
		std::fprintf(stderr, "usage: plavora-reslist FILE...\n");
		return 2;
	}
	bool allListed = true;
	for (int i = 1; i < argc; i++) {
		const Listed listed = ListFile(argv[i]);
		// Once the output is lost, listing more would only lose more.
		if (listed == Listed::kOutputLost)
			return 1;
		// One unlisted file keeps this false, whatever follows.
		allListed = listed == Listed::kListed && allListed;
	}
	return allListed ? 0 : 1;
}
