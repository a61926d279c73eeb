// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include <GraphicsDefs.h>

namespace kit {

// The drawing calls of every view, in order, with their exact arguments, as JSON Lines:
//   {"op":"Draw","view":"<name>"}                       before each Draw of a view
//   {"op":"<call>","view":"<name>","args":[...]}        each drawing call
// Calls that take a pattern add "pattern":"B_SOLID_HIGH" (or the pattern's name). Numbers are
// the 32-bit floats as passed, in the shortest decimal that reads back to the same float.
class DrawingLog {
public:
	// The log that records now, or null: recording costs nothing while no one listens.
	static DrawingLog* Current() { return sCurrent.load(std::memory_order_acquire); }
	void Start() { sCurrent.store(this, std::memory_order_release); }
	void Stop();

	void RecordDraw(const char* view);
	void RecordNumbers(const char* op, const char* view, std::initializer_list<float> args,
		const pattern* fill = nullptr);
	void RecordText(const char* op, const char* view, const char* text);
	void RecordFont(const char* view, const char* family, const char* style, float size,
		uint32 mask);

	// The lines recorded since the last call, each without its newline.
	std::vector<std::string> TakeLines();

	static std::string FormatFloat(float value);
	static std::string QuoteJson(const char* text);
	static const char* PatternName(const pattern& fill);

private:
	void Append(std::string line);

	static std::atomic<DrawingLog*> sCurrent;
	std::mutex fMutex;
	std::vector<std::string> fLines;
};

}  // namespace kit
