#include "RatioTable.h"

#include <algorithm>
#include <cstdio>

#include "BenchPages.h"

void RatioTable::AddSample(const std::string& size, const std::string& name, double seconds,
	double floorSeconds)
{
	if (std::find(fOrder.begin(), fOrder.end(), name) == fOrder.end())
		fOrder.push_back(name);
	Samples& samples = fSamples[size][name];
	samples.frames.push_back(seconds);
	samples.floors.push_back(floorSeconds);
}

namespace {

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

double RatioTable::FloorMedian(const std::string& size, const std::string& name) const
{
	const Samples* samples = Find(size, name);
	return samples != nullptr ? MedianOf(samples->floors) : 0;
}

double RatioTable::Ratio(const std::string& size, const std::string& name) const
{
	const double floor = FloorMedian(size, name);
	return floor > 0 ? Median(size, name) / floor : 0;
}

namespace {

double TargetOf(const std::string& name)
{
	for (const BenchPage& page : kBenchPages) {
		if (name == page.name)
			return page.target;
	}
	return kNoTarget;
}

}  // namespace

int RatioTable::Print(const std::vector<std::string>& sizes) const
{
	int missed = 0;
	std::printf("\nmedian ms per frame, and its ratio to the median floor pass timed beside it\n");
	std::printf("%-12s %7s", "page", "target");
	for (const std::string& size : sizes)
		std::printf(" %22s", size.c_str());
	std::printf("\n");
	for (const std::string& name : fOrder) {
		const double target = TargetOf(name);
		if (target == kNoTarget)
			std::printf("%-12s %7s", name.c_str(), "-");
		else
			std::printf("%-12s %6.0fx", name.c_str(), target);
		for (const std::string& size : sizes) {
			const double median = Median(size, name);
			if (median == 0) {
				std::printf(" %22s", "not run");
				continue;
			}
			const double ratio = Ratio(size, name);
			const bool miss = name != kFloor && target != kNoTarget && ratio > target;
			missed += miss ? 1 : 0;
			std::printf(" %9.3f ms %6.2fx %-4s", median * 1000, ratio, miss ? "MISS" : "");
		}
		std::printf("\n");
	}
	std::printf("targets missed: %d\n", missed);
	return missed;
}
