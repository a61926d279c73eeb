// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include <SupportDefs.h>

namespace kit {

// Splits a large write into stripes of rows, written at once by the calling thread and a few
// helper threads: one core alone cannot write memory as fast as the machine can, and a frame
// that covers the screen is mostly such a write.
class RowStripes {
public:
	// Writes one stripe of rows, top to bottom inclusive. index names the working space of the
	// thread writing it: below MostStripes, the caller's 0, and never that of a stripe being
	// written at the same time. It must end its streaming stores.
	using Job = void (*)(void* context, int32 top, int32 bottom, size_t index);

	// Shared by every painter of the process; the helpers start at its first use.
	static RowStripes& Shared();

	// How many stripes a Run may make: the helpers and the caller.
	size_t MostStripes() const { return fHelpers + 1; }
	// Calls job on stripes that together cover top to bottom once, a few for each thread, and
	// returns when all are written. While another thread's run is under way, or with no
	// helper, job takes the whole range on the calling thread.
	void Run(int32 top, int32 bottom, Job job, void* context);

	RowStripes(const RowStripes&) = delete;
	RowStripes& operator=(const RowStripes&) = delete;

private:
	struct State;

	explicit RowStripes(size_t helpers);
	static void* StartHelper(void* stripes);
	void Help();

	State* fState;
	size_t fHelpers = 0;
};

}  // namespace kit
