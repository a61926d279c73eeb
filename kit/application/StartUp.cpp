// SPDX-License-Identifier: MIT
#include "StartUp.h"

#include <Display.h>
#include <Exhaustion.h>
#include <QuitSignals.h>
#include <StartUpDeadline.h>

namespace kit {

// Never destroyed: the signals are heard until the process ends. Held where a leak checker
// looks for what is still in use.
QuitSignals* gStartUpSignals = nullptr;

void GuardTheStartUp()
{
	EndInOneLineOnExhaustion();
	if (gStartUpSignals == nullptr)
		gStartUpSignals = new QuitSignals;
	ArmStartUpDeadline(StartUpDeadlineSeconds());
}

void EndWithTheProcess()
{
	LeaveDisplaysToTheSystem();
}

}  // namespace kit
