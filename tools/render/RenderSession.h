// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <HeadlessDisplay.h>

#include "OutputFile.h"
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
	int Perform(const std::vector<RenderStep>& steps, size_t index);
	int Press(const std::string& name);
	int WritePng(const std::string& path);
	// Drawing calls are recorded only while a calls: step lies ahead, into the file of the
	// next one, a step at a time, so that no number of steps makes them pile up in memory.
	int RecordCallsFor(const std::vector<RenderStep>& steps, size_t from);
	int KeepCalls();
	int WriteCalls(const std::vector<RenderStep>& steps, size_t index);
	int Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
	int CannotWrite(const std::string& path, const std::string& reason);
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
	OutputFile fCalls;  // open while a calls: step lies ahead
	std::string fCallsName;  // its file as the step names it
};
