// SPDX-License-Identifier: MIT
#pragma once

namespace kit {

// What start-up waits on, in the order a stuck start-up is blamed on them: the display waits
// for the fonts before it opens, and the first frame waits for both.
enum class StartUpStep : unsigned {
	kFontSetUp,
	kDisplayConnection,
	kFirstFrame,
};

// Marks a step as under way for as long as it lives.
class StartUpStepUnderWay {
public:
	explicit StartUpStepUnderWay(StartUpStep step);
	~StartUpStepUnderWay();
	StartUpStepUnderWay(const StartUpStepUnderWay&) = delete;
	StartUpStepUnderWay& operator=(const StartUpStepUnderWay&) = delete;

private:
	StartUpStep fStep;
};

void BeginStartUpStep(StartUpStep step);
void EndStartUpStep(StartUpStep step);

// How long start-up may take: PLAVORA_STARTUP_SECONDS (1 to 3600), or 30 seconds.
unsigned StartUpDeadlineSeconds();

// Should the first frame not be up that many seconds from now, the process prints one line
// naming the step still under way and ends with status 1. It rides on SIGALRM, whose handler
// QuitSignals installs; a quit signal's own deadline replaces this one.
void ArmStartUpDeadline(unsigned seconds);

// The first frame is up: the deadline is off.
void StartUpIsOver();

// For SIGALRM's handler: ends the process with the line when the alarm was start-up's, and
// returns otherwise. Async-signal-safe.
void EndWhenStartUpIsLate();

}  // namespace kit
