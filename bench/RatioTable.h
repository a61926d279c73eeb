// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FrameFloor.h"

// The time of each page's frame at each size, each beside a floor pass timed with it, kept as
// samples, and reported as the ratio of the frames' median to the floor's: the faster median of
// the two ways to store.
class RatioTable {
public:
	void AddFrame(const std::string& size, const std::string& name, double seconds);
	void AddFloor(const std::string& size, const std::string& name, FloorStore store,
		double seconds);
	// The medians of the samples so far, or 0 with none.
	double Median(const std::string& size, const std::string& name) const;
	double FloorMedian(const std::string& size, const std::string& name) const;
	double Ratio(const std::string& size, const std::string& name) const;
	// The same against the floor benchmark of that size, timed on its own.
	double RatioToFloorAlone(const std::string& size, const std::string& name) const;

	// The table of every page at every size; the number of targets missed beside the floor.
	int Print(const std::vector<std::string>& sizes) const;

	static constexpr const char* kFloor = "floor";

private:
	struct Samples {
		std::vector<double> frames;
		std::vector<double> cachedFloors;
		std::vector<double> streamedFloors;
	};

	void Note(const std::string& name);

	const Samples* Find(const std::string& size, const std::string& name) const;

	std::map<std::string, std::map<std::string, Samples>> fSamples;
	std::vector<std::string> fOrder;
};
