// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
	const char* name;
	void (*run)(const uint8_t* data, size_t size);
};

constexpr std::array kTargets = {
	FuzzTarget{"get_bitmap", fuzz::GetBitmapFromBytes},
	FuzzTarget{"resources", fuzz::ReadResourcesFromBytes},
};

// The seeds, and every input that once made a target fail.
std::vector<fs::path> InputsOf(const std::string& target)
{
	std::vector<fs::path> inputs;
	for (const fs::path& folder : {fs::path(PLAVORA_FUZZ_CORPUS) / target,
			 fs::path(PLAVORA_FIXTURES) / "fuzz" / target}) {
		if (!fs::is_directory(folder))
			continue;
		for (const auto& entry : fs::directory_iterator(folder)) {
			if (entry.is_regular_file())
				inputs.push_back(entry.path());
		}
	}
	std::sort(inputs.begin(), inputs.end());
	return inputs;
}

std::vector<uint8_t> ReadAll(const fs::path& path)
{
	std::ifstream file(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A target aborts on a broken invariant, and the sanitizer builds catch the rest, so getting
// through every input is the test.
TEST(FuzzReplayTest, EveryTargetGetsThroughItsSeedsAndPastFailures)
{
	for (const FuzzTarget& target : kTargets) {
		SCOPED_TRACE(target.name);
		const std::vector<fs::path> inputs = InputsOf(target.name);
		EXPECT_FALSE(inputs.empty()) << "no seeds for " << target.name;
		for (const fs::path& input : inputs) {
			SCOPED_TRACE(input.string());
			const std::vector<uint8_t> bytes = ReadAll(input);
			target.run(bytes.data(), bytes.size());
		}
		// The empty input, which no file in the tree is.
		target.run(nullptr, 0);
	}
}

}  // namespace
