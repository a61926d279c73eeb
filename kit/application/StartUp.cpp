// SPDX-License-Identifier: MIT
#include "StartUp.h"

#include <Exhaustion.h>
#include <QuitSignals.h>
#include <StartUpDeadline.h>

namespace kit {

void GuardTheStartUp()
{
	EndInOneLineOnExhaustion();
	// Never destroyed: the signals are heard until the process ends.
	static QuitSignals* const sSignals = new QuitSignals;
	(void)sSignals;
	ArmStartUpDeadline(StartUpDeadlineSeconds());
}

}  // namespace kit
