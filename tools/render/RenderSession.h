#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <HeadlessDisplay.h>

#include "RenderStep.h"

class BApplication;

// Runs the real program on a headless display and plays a script of steps against it.
class RenderSession {
public:
	enum ExitStatus { kOK = 0, kFailed = 1, kUnusable = 2, kNotIdle = 3 };

	RenderSession(int32 width, int32 height, color_space space, bool timing);
	~RenderSession();

	// Starts the program, plays the steps, asks it to quit; the process's exit status.
	int Run(const std::vector<RenderStep>& steps);

private:
	bool Start();
	int Perform(const RenderStep& step);
	int Press(const std::string& name);
	int WriteCalls(const std::string& path);
	bool FindButtonCentre(const std::string& name, BPoint* centre);
	bool QuitProgram();
	// Runs action with the application object, unless it has stopped running.
	bool WithApplication(const std::function<void(BApplication*)>& action);

	kit::HeadlessDisplay fDisplay;
	bool fTiming;
	std::thread fProgram;
	std::mutex fProgramLock;
	bool fRunReturned = false;  // guarded by fProgramLock
	std::atomic<bool> fFinished{false};
};
