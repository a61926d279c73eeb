// SPDX-License-Identifier: MIT
#include "StartUpDeadline.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QuitSignals.h>

namespace kit {

namespace {

// Far beyond the slowest start seen (a third of a second with a cold font cache), and enough
// for a first start that builds the font cache of a large collection of fonts, or for a
// sanitizer build on a loaded machine; short enough that nobody gives up waiting first.
constexpr unsigned kDefaultSeconds = 30;
constexpr unsigned kLongestSeconds = 3600;

const char* const kStepNames[] = {"font set-up", "the display connection", "the first frame"};

std::atomic<unsigned> sStepsUnderWay{0};
std::atomic<bool> sArmed{false};
std::atomic<bool> sOver{false};
static_assert(std::atomic<unsigned>::is_always_lock_free);

// Written before the alarm is set, so that the handler only copies it out.
char sHowLong[32] = "";

unsigned Bit(StartUpStep step)
{
	return 1u << static_cast<unsigned>(step);
}

void Write(const char* text)
{
	const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
	(void)written;
}

// Nothing but the first frame is under way once the fonts and the display are there.
const char* BlamedStep()
{
	const unsigned under = sStepsUnderWay.load();
	for (unsigned step = 0; step < std::size(kStepNames); step++) {
		if (under & (1u << step))
			return kStepNames[step];
	}
	return kStepNames[static_cast<unsigned>(StartUpStep::kFirstFrame)];
}

}  // namespace

StartUpStepUnderWay::StartUpStepUnderWay(StartUpStep step)
	: fStep(step)
{
	BeginStartUpStep(step);
}

StartUpStepUnderWay::~StartUpStepUnderWay()
{
	EndStartUpStep(fStep);
}

void BeginStartUpStep(StartUpStep step)
{
	sStepsUnderWay.fetch_or(Bit(step));
}

void EndStartUpStep(StartUpStep step)
{
	sStepsUnderWay.fetch_and(~Bit(step));
}

unsigned StartUpDeadlineSeconds()
{
	const char* text = std::getenv("PLAVORA_STARTUP_SECONDS");
	if (text == nullptr || *text == '\0')
		return kDefaultSeconds;
	char* end = nullptr;
	const unsigned long seconds = std::strtoul(text, &end, 10);
	if (*end != '\0' || seconds < 1 || seconds > kLongestSeconds)
		return kDefaultSeconds;
	return static_cast<unsigned>(seconds);
}

void ArmStartUpDeadline(unsigned seconds)
{
	if (sOver.load() || sArmed.exchange(true))
		return;
	std::snprintf(sHowLong, sizeof sHowLong, " for %u s\n", seconds);
	// A quit signal may already have set its own, shorter deadline.
	if (!QuitSignals::DeadlineRunning())
		alarm(seconds);
}

void StartUpIsOver()
{
	if (sOver.exchange(true) || !sArmed.load())
		return;
	alarm(0);
	// A quit signal that came meanwhile keeps its deadline.
	if (QuitSignals::DeadlineRunning())
		alarm(QuitSignals::kDeadlineSeconds);
}

void EndWhenStartUpIsLate()
{
	if (!sArmed.load() || sOver.load())
		return;
	Write("plavora: start-up stuck in ");
	Write(BlamedStep());
	Write(sHowLong);
	_exit(1);
}

}  // namespace kit
