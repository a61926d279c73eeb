// SPDX-License-Identifier: MIT
#pragma once

// This test program's own pthread_create stands in front of the C library's, so that a test
// can make every thread the process asks for fail, as when the system is out of threads.
class FailingThreadCreation {
public:
	FailingThreadCreation();
	~FailingThreadCreation();
	FailingThreadCreation(const FailingThreadCreation&) = delete;
	FailingThreadCreation& operator=(const FailingThreadCreation&) = delete;

	// How many creations failed while it lived.
	static int Failed();
};
