// SPDX-License-Identifier: MIT
// Every page of the program drawn and composed on the headless display, beside the floor: one
// pass writing every pixel of a framebuffer of the same size, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchPages.h"
#include "FrameFloor.h"
#include "ProgramSession.h"
#include "RatioTable.h"

namespace {

using Clock = std::chrono::steady_clock;

RatioTable sTable;
// One program at a time: the one for the size being measured.
std::unique_ptr<ProgramSession> sSession;
BenchSize sSessionSize{0, 0};

ProgramSession* SessionFor(const BenchSize& size)
{
	if (!sSession || sSessionSize.width != size.width || sSessionSize.height != size.height) {
		sSession.reset();
		sSession = std::make_unique<ProgramSession>(size.width, size.height);
		sSessionSize = size;
	}
	return sSession->Started() ? sSession.get() : nullptr;
}

double Seconds(Clock::duration elapsed)
{
	return std::chrono::duration<double>(elapsed).count();
}

double TimedFloorPass(FrameFloor& floor, FloorStore store)
{
	const auto started = Clock::now();
	floor.WritePass(store);
	benchmark::DoNotOptimize(floor.Data());
	benchmark::ClobberMemory();
	return Seconds(Clock::now() - started);
}

void Floor(benchmark::State& state, BenchSize size, FloorStore store)
{
	FrameFloor floor(size.width, size.height);
	floor.WritePass(store);
	for (auto _ : state) {
		const double seconds = TimedFloorPass(floor, store);
		state.SetIterationTime(seconds);
		sTable.AddFloor(size.Name(), RatioTable::kFloor, store, seconds);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * size.width * size.height * 4);
}

// Each frame is timed right after a floor pass of its own, the two ways to store taking turns,
// so frames and floor see the same machine: its load, its clock, its caches.
void Page(benchmark::State& state, BenchSize size, BenchPage page)
{
	ProgramSession* session = SessionFor(size);
	if (session == nullptr) {
		state.SkipWithError("the program did not start");
		return;
	}
	if (!session->Show(page)) {
		state.SkipWithError("the page could not be reached");
		return;
	}
	if (!page.handOverOnly && !session->DrawsPageOverCover()) {
		state.SkipWithError("the page was not drawn whole over the cover");
		return;
	}
	// One buffer for each way to store: a streaming pass would push the other's out of the cache.
	FrameFloor cachedFloor(size.width, size.height), streamedFloor(size.width, size.height);
	cachedFloor.WritePass(FloorStore::kCached);
	streamedFloor.WritePass(FloorStore::kStreaming);
	bool streamed = false;
	for (auto _ : state) {
		const FloorStore store = streamed ? FloorStore::kStreaming : FloorStore::kCached;
		streamed = !streamed;
		FrameFloor& floor = store == FloorStore::kCached ? cachedFloor : streamedFloor;
		if (!page.handOverOnly && !session->Cover()) {
			state.SkipWithError("the cover was not drawn and composed once");
			return;
		}
		const double floorSeconds = TimedFloorPass(floor, store);
		const auto started = Clock::now();
		const bool drawn = page.handOverOnly ? session->RoundTrip() : session->Uncover();
		const double seconds = Seconds(Clock::now() - started);
		if (!drawn) {
			state.SkipWithError("the frame was not drawn and composed once");
			return;
		}
		state.SetIterationTime(seconds);
		sTable.AddFrame(size.Name(), page.name, seconds);
		sTable.AddFloor(size.Name(), page.name, store, floorSeconds);
	}
	state.counters["x_floor"] = sTable.Ratio(size.Name(), page.name);
}

void RegisterAll()
{
	for (const BenchSize& size : kBenchSizes) {
		for (const auto& [name, store] : {std::pair{"floor_cached/", FloorStore::kCached},
				 std::pair{"floor_streamed/", FloorStore::kStreaming}}) {
			benchmark::RegisterBenchmark((name + size.Name()).c_str(), Floor, size, store)
				->UseManualTime()
				->Unit(benchmark::kMillisecond);
		}
		std::vector<BenchPage> pages = {kHandOver};
		pages.insert(pages.end(), kBenchPages.begin(), kBenchPages.end());
		for (const BenchPage& page : pages) {
			benchmark::RegisterBenchmark((std::string(page.name) + "/" + size.Name()).c_str(), Page,
				size, page)
				->UseManualTime()
				->Unit(benchmark::kMillisecond);
		}
	}
}

}  // namespace

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	RegisterAll();
	benchmark::RunSpecifiedBenchmarks();
	sSession.reset();
	std::vector<std::string> sizes;
	for (const BenchSize& size : kBenchSizes)
		sizes.push_back(size.Name());
	sTable.Print(sizes);
	benchmark::Shutdown();
	return 0;
}
