// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <FramePlan.h>

namespace kit {

struct X11ScreenWindow;

// Has the X server draw a frame of solid fills and shapes itself (FramePlan): a few requests,
// sent in place of the frame's pixels, which the window writes into its memory only once they
// are read, where a field or a grating takes longer to be written and put whole than to be drawn
// by the server.
// Through SDL's connection, so that it lands in turn with what is put. Only for a window whose
// pixels are those of the screen (X11ScreenWindow); main thread only.
class SdlX11FrameAhead {
public:
	// The window outlives it.
	explicit SdlX11FrameAhead(const X11ScreenWindow& window);
	~SdlX11FrameAhead();
	SdlX11FrameAhead(const SdlX11FrameAhead&) = delete;
	SdlX11FrameAhead& operator=(const SdlX11FrameAhead&) = delete;

	// Whether every pixel of the plan is one an X request can name; from any thread.
	static bool Reaches(const FramePlan& plan);
	// Sends the plan's requests.
	void Send(const FramePlan& plan);
	// Returns once the server has drawn what was sent.
	void Finish();

private:
	struct Requests;

	void SendPieces(const FramePlan& plan);
	void SendPatterns(const FramePlan& plan);
	void SendShapes(const FramePlan& plan);

	const X11ScreenWindow& fX;
	std::unique_ptr<Requests> fRequests;
};

}  // namespace kit
