// SPDX-License-Identifier: MIT
#include "DrawingLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kit {

std::atomic<DrawingLog*> DrawingLog::sCurrent{nullptr};

void DrawingLog::Stop()
{
	// Clears sCurrent only while it still points at this log, so stopping an old log leaves one
	// started after it recording. A failed exchange overwrites expected, hence the local copy of
	// this.
	DrawingLog* expected = this;
	sCurrent.compare_exchange_strong(expected, nullptr);
}

std::string DrawingLog::FormatFloat(float value)
{
	// JSON has no NaN or infinity; they are written as strings so the call is still recorded.
	if (std::isnan(value))
		return "\"NaN\"";
	if (std::isinf(value))
		return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
	// The shortest form of any float fits in 32 characters with room to spare, so the result's
	// error code is not looked at. to_chars ignores the locale and writes no terminator, which is
	// why the string is built from the two pointers; 0.1f gives 0.1.
	char buffer[32];
	auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
	return std::string(buffer, result.ptr);
}

std::string DrawingLog::QuoteJson(const char* text)
{
	std::string quoted = "\"";
	// Null text is recorded as an empty string.
	for (const char* c = text != nullptr ? text : ""; *c != '\0'; c++) {
		// Unsigned, so that UTF-8 bytes from 0x80 up are copied as they are; as negative chars
		// they would pass the test for control characters below.
		const unsigned char byte = static_cast<unsigned char>(*c);
		switch (byte) {
			case '"': quoted += "\\\""; break;
			case '\\': quoted += "\\\\"; break;
			case '\n': quoted += "\\n"; break;
			case '\r': quoted += "\\r"; break;
			case '\t': quoted += "\\t"; break;
			default:
				if (byte < 0x20) {
					char escape[8];
					std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
					quoted += escape;
				} else {
					quoted += static_cast<char>(byte);
				}
		}
	}
	return quoted + "\"";
}

// Compares the patterns' contents, so a caller's own copy of a standard pattern gets its name too.
// The bits of any other pattern are not recorded.
const char* DrawingLog::PatternName(const pattern& fill)
{
	if (fill == B_SOLID_HIGH)
		return "B_SOLID_HIGH";
	if (fill == B_SOLID_LOW)
		return "B_SOLID_LOW";
	if (fill == B_MIXED_COLORS)
		return "B_MIXED_COLORS";
	return "custom";
}

void DrawingLog::RecordDraw(const char* view)
{
	Append("{\"op\":\"Draw\",\"view\":" + QuoteJson(view) + "}");
}

// Builds a line such as
// {"op":"FillRect","view":"main","args":[0,0,10.5,20],"pattern":"B_SOLID_HIGH"}; a null fill
// leaves the pattern key out. op goes in unescaped, so it must hold no quotes, backslashes or
// control characters.
void DrawingLog::RecordNumbers(const char* op, const char* view, std::initializer_list<float> args,
	const pattern* fill)
{
	std::string line = "{\"op\":\"" + std::string(op) + "\",\"view\":" + QuoteJson(view) + ",\"args\":[";
	bool first = true;
	for (float value : args) {
		if (!first)
			line += ",";
		line += FormatFloat(value);
		first = false;
	}
	line += "]";
	if (fill != nullptr)
		line += ",\"pattern\":\"" + std::string(PatternName(*fill)) + "\"";
	Append(line + "}");
}

void DrawingLog::RecordText(const char* op, const char* view, const char* text)
{
	Append("{\"op\":\"" + std::string(op) + "\",\"view\":" + QuoteJson(view) + ",\"args\":["
		+ QuoteJson(text) + "]}");
}

void DrawingLog::RecordFont(const char* view, const char* family, const char* style, float size,
	uint32 mask)
{
	Append("{\"op\":\"SetFont\",\"view\":" + QuoteJson(view) + ",\"args\":[" + QuoteJson(family) + ","
		+ QuoteJson(style) + "," + FormatFloat(size) + "," + std::to_string(mask) + "]}");
}

// Lines arrive fully built, so the lock is held only for the push. With several threads drawing,
// their order is the order in which they get the lock.
void DrawingLog::Append(std::string line)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fLines.push_back(std::move(line));
}

std::vector<std::string> DrawingLog::TakeLines()
{
	std::lock_guard<std::mutex> lock(fMutex);
	std::vector<std::string> lines;
	// The swap empties fLines under the lock, so each line is handed out once and recording goes
	// on into a fresh list.
	lines.swap(fLines);
	return lines;
}

}  // namespace kit
