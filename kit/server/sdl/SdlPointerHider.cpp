// SPDX-License-Identifier: MIT
#include "SdlPointerHider.h"

#include <SDL.h>

namespace kit {

SdlPointerHider::SdlPointerHider(std::chrono::milliseconds stillFor)
	: fStillFor(stillFor),
	  fLastMotion(Clock::now())
{
}

void SdlPointerHider::Moved(Clock::time_point now)
{
	fLastMotion = now;
	// SDL is called only when the state changes, so a stream of motion events shows the pointer
	// once.
	if (!fShown) {
		SDL_ShowCursor(SDL_ENABLE);
		fShown = true;
	}
}

void SdlPointerHider::Tick(Clock::time_point now)
{
	if (fShown && now - fLastMotion >= fStillFor) {
		SDL_ShowCursor(SDL_DISABLE);
		fShown = false;
	}
}

int32 SdlPointerHider::MillisecondsUntilHidden(Clock::time_point now) const
{
	if (!fShown)
		return -1;
	// Rounded up: with 0.4 ms left this gives 1, where 0 would have a caller wake before Tick can
	// hide the pointer.
	const auto left = std::chrono::ceil<std::chrono::milliseconds>(fLastMotion + fStillFor - now);
	return left.count() > 0 ? static_cast<int32>(left.count()) : 0;
}

}  // namespace kit
