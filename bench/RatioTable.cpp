// SPDX-License-Identifier: MIT
#include "RatioTable.h"

#include <algorithm>
#include <cstdio>

#include "BenchPages.h"

// Gathers frame and floor times in seconds, by size and page name, and prints their medians in
// milliseconds with the ratios between them. Samples are only appended and medians are worked out
// anew at each query, so frames and floors may be added in any order before printing. Rows come
// out in the order in which names were first added, which the sorted maps would not keep. A median
// of 0 stands for no samples, and the table shows it as "not run".
void RatioTable::AddFrame(const std::string& size, const std::string& name, double seconds)
{
	Note(name);
	fSamples[size][name].frames.push_back(seconds);
}

void RatioTable::AddFloor(const std::string& size, const std::string& name, FloorStore store,
	double seconds)
{
	Note(name);
	Samples& samples = fSamples[size][name];
	(store == FloorStore::kCached ? samples.cachedFloors : samples.streamedFloors).push_back(seconds);
}

void RatioTable::Note(const std::string& name)
{
	if (std::find(fOrder.begin(), fOrder.end(), name) == fOrder.end())
		fOrder.push_back(name);
}

namespace {

// Takes a copy because sorting must not reorder the stored samples. {3, 1, 2} gives 2, and {4, 1,
// 3, 2} gives (2 + 3) / 2 = 2.5.
double MedianOf(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

const RatioTable::Samples* RatioTable::Find(const std::string& size, const std::string& name) const
{
	// Looks up with find, as operator[] would insert an empty entry and cannot be used in a const
	// method.
	auto bySize = fSamples.find(size);
	if (bySize == fSamples.end())
		return nullptr;
	auto found = bySize->second.find(name);
	return found != bySize->second.end() ? &found->second : nullptr;
}

double RatioTable::Median(const std::string& size, const std::string& name) const
{
	const Samples* samples = Find(size, name);
	return samples != nullptr ? MedianOf(samples->frames) : 0;
}

// The faster way to store is the floor.
double RatioTable::FloorMedian(const std::string& size, const std::string& name) const
{
	const Samples* samples = Find(size, name);
	if (samples == nullptr)
		return 0;
	const double cached = MedianOf(samples->cachedFloors);
	const double streamed = MedianOf(samples->streamedFloors);
	// With one way untimed its median is 0, and the minimum would wrongly pick that; 0 and 0.004
	// must give 0.004.
	if (cached == 0 || streamed == 0)
		return std::max(cached, streamed);
	return std::min(cached, streamed);
}

double RatioTable::Ratio(const std::string& size, const std::string& name) const
{
	const double floor = FloorMedian(size, name);
	// A frame median of 0.006 over a floor of 0.002 gives 3. Without a floor the result is 0
	// instead of a division by zero.
	return floor > 0 ? Median(size, name) / floor : 0;
}

namespace {

double TargetOf(const std::string& name)
{
	for (const BenchPage& page : kBenchPages) {
		if (name == page.name)
			return page.target;
	}
	// Names outside kBenchPages, such as "hand_over", have no target and so can never miss one.
	return kNoTarget;
}

}  // namespace

double RatioTable::RatioToFloorAlone(const std::string& size, const std::string& name) const
{
	// Reads the floor samples filed under kFloor, where Ratio reads those filed under the page's
	// own name.
	const double floor = FloorMedian(size, kFloor);
	return floor > 0 ? Median(size, name) / floor : 0;
}

namespace {

// A ratio, marked when it misses the target.
void PrintRatio(double ratio, double target, int* missed)
{
	// A ratio equal to the target still meets it. The comparison uses the unrounded value, so
	// 3.001 against 3 prints as "3.00x!".
	const bool miss = target != kNoTarget && ratio > target;
	*missed += miss ? 1 : 0;
	std::printf(" %6.2fx%s", ratio, miss ? "!" : " ");
}

}  // namespace

int RatioTable::Print(const std::vector<std::string>& sizes) const
{
	int missedBeside = 0, missedAlone = 0;
	std::printf("\nmedian ms per frame; \"beside\": its ratio to the floor passes timed between "
				"its frames;\n\"alone\": its ratio to the floor benchmark of its size in this run; "
				"a floor is the faster median\nof a pass through the cache and one past it; \"!\" "
				"marks a ratio over the target\n");
	std::printf("%-12s %6s", "", "");
	for (const std::string& size : sizes)
		std::printf(" | %28s", size.c_str());
	std::printf("\n%-12s %6s", "page", "target");
	for (size_t column = 0; column < sizes.size(); column++)
		std::printf(" | %10s %8s %8s", "ms", "beside", "alone");
	std::printf("\n");
	for (const std::string& name : fOrder) {
		const double target = name == kFloor ? kNoTarget : TargetOf(name);
		if (target == kNoTarget)
			std::printf("%-12s %6s", name.c_str(), "-");
		else
			std::printf("%-12s %5.0fx", name.c_str(), target);
		for (const std::string& size : sizes) {
			const double median = name == kFloor ? FloorMedian(size, name) : Median(size, name);
			if (median == 0) {
				// The 28 columns match a filled cell: 10 for the time and 9 for each ratio with
				// its leading space and mark.
				std::printf(" | %28s", "not run");
				continue;
			}
			if (name == kFloor) {
				std::printf(" | %10.3f %8s %8s", median * 1000, "", "");
				continue;
			}
			std::printf(" | %10.3f", median * 1000);
			PrintRatio(Ratio(size, name), target, &missedBeside);
			PrintRatio(RatioToFloorAlone(size, name), target, &missedAlone);
		}
		std::printf("\n");
	}
	std::printf("targets missed: %d beside, %d alone\n", missedBeside, missedAlone);
	// Misses against the floor timed alone are printed but do not count in the result.
	return missedBeside;
}
