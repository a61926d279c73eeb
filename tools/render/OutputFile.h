// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// A file the tool writes, which appears whole or not at all: it is written beside its target
// under a name of its own, renamed over the target once complete, and removed on any failure.
// A target that exists and is no regular file (/dev/stdout, a FIFO, a device) cannot be
// replaced that way, so it is written in place.
class OutputFile {
public:
	OutputFile() = default;
	~OutputFile() { Discard(); }
	OutputFile(const OutputFile&) = delete;
	OutputFile& operator=(const OutputFile&) = delete;

	// false, with the reason in Problem(), when the file cannot be made.
	bool Open(const std::string& target);
	bool Write(std::string_view bytes);
	// Puts the whole file in the target's place.
	bool Commit();
	// Removes what was written, unless it was written in place.
	void Discard();

	// Where a writer that opens the file by name puts it: the file beside the target, or the
	// target itself when it is written in place. Failed records why such a writer failed.
	const std::string& WritePath() const { return fTemporary.empty() ? fTarget : fTemporary; }
	void Failed(int error) { Fail(error); }

	bool IsOpen() const { return fDescriptor >= 0; }
	const std::string& Target() const { return fTarget; }
	// Why the first failure failed, as strerror says it.
	const std::string& Problem() const { return fProblem; }

private:
	bool Flush();
	bool Fail(int error);

	std::string fTarget;
	std::string fTemporary;  // empty when written in place
	int fDescriptor = -1;
	std::string fBuffer;
	std::string fProblem;
};
