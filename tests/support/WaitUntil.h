// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls condition until it holds; false at the deadline, so a test never hangs.
inline bool WaitUntil(const std::function<bool()>& condition,
	std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (!condition()) {
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}
