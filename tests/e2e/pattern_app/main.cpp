// SPDX-License-Identifier: MIT
// The pattern test program, on the real display; or, with --headless WIDTHxHEIGHT OUT.png, on
// the headless display, writing the composed screen once everything is drawn.
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <AppDefs.h>
#include <DriverTable.h>
#include <HeadlessDisplay.h>
#include <PatternApp.h>

namespace {

int RunHeadless(int32 width, int32 height, const char* output)
{
	auto display = std::make_unique<kit::HeadlessDisplay>(width, height, B_RGB32);
	kit::DriverTable::Choose(display.get());
	int status = 0;
	{
		PatternApp app;
		std::thread writer([&] {
			if (!display->WaitForWindows(1) || !display->WaitForIdle()
				|| display->WritePNG(output) != B_OK) {
				std::fprintf(stderr, "pattern_app: could not render %s\n", output);
				status = 2;
			}
			app.PostMessage(B_QUIT_REQUESTED);
		});
		app.Run();
		writer.join();
	}
	kit::DriverTable::Choose(nullptr);
	return status;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--headless") == 0) {
		int width = 0, height = 0;
		if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
			std::fprintf(stderr, "pattern_app: bad size %s\n", argv[2]);
			return 2;
		}
		return RunHeadless(width, height, argv[3]);
	}
	PatternApp app;
	app.Run();
	return 0;
}
