// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// How the command-line tools talk: each message one line on standard error, whatever it
// quotes, and every failed write of their output reported.
namespace tool {

// The text with whatever could break a message's line or reach a terminal as a command
// escaped: control characters (\n, \r, \t and \xHH), the backslash itself (\\), bytes that
// are not UTF-8, and the C1 controls and line and paragraph separators among those that are
// (their bytes as \xHH). Other UTF-8 stays as it is.
std::string Printable(std::string_view text);

// Gives descriptors 0, 1 and 2 something to be when the tool was started without them, so
// that no file it opens takes their place; a missing standard output stays one that cannot
// be written, so writing it fails as it would have.
void KeepStandardStreams();

// Flushes standard output; false, with the reason in reason, when any of it could not be
// written since the last flush.
bool FlushStandardOutput(std::string* reason);

// "program: message" and a line end on standard error, in one write.
void Complain(const char* program, const std::string& message);

}  // namespace tool
