// SPDX-License-Identifier: MIT
#include "Exhaustion.h"

#include <unistd.h>

#include <exception>
#include <new>
#include <system_error>

namespace kit {

namespace {

void Write(const char* text)
{
	size_t length = 0;
	while (text[length] != '\0')
		length++;
	const ssize_t written = write(STDERR_FILENO, text, length);
	(void)written;
}

// Memory may be what ran out, so nothing here allocates: the line goes out in pieces.
[[noreturn]] void EndInOneLine()
{
	Write("plavora: stopped by ");
	try {
		if (std::exception_ptr current = std::current_exception())
			std::rethrow_exception(current);
		Write("an internal failure");
	} catch (const std::bad_alloc&) {
		Write("running out of memory");
	} catch (const std::system_error& error) {
		Write("running out of system resources: ");
		Write(error.what());
	} catch (const std::exception& error) {
		Write("an unexpected failure: ");
		Write(error.what());
	} catch (...) {
		Write("an unexpected failure");
	}
	Write("\n");
	_exit(1);
}

}  // namespace

void EndInOneLineOnExhaustion()
{
	std::set_terminate(EndInOneLine);
}

}  // namespace kit
