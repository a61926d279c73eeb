// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include <SupportDefs.h>

namespace kit {

// Hides the pointer once the mouse has been still for a while, so it does not spoil a pattern,
// and shows it again when the mouse moves.
class SdlPointerHider {
public:
	using Clock = std::chrono::steady_clock;

	explicit SdlPointerHider(std::chrono::milliseconds stillFor = std::chrono::seconds(2));

	void Moved(Clock::time_point now);
	void Tick(Clock::time_point now);
	// How long until the pointer hides; -1 once it is hidden.
	int32 MillisecondsUntilHidden(Clock::time_point now) const;

private:
	std::chrono::milliseconds fStillFor;
	Clock::time_point fLastMotion;
	bool fShown = true;
};

}  // namespace kit
