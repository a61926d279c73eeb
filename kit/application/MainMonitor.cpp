// SPDX-License-Identifier: MIT
#include "MainMonitor.h"

#include <atomic>

#include <DriverTable.h>
#include <StartUpDeadline.h>

namespace kit {

namespace {

// Holds the chosen monitor index in an atomic, so threads set and read it without a lock, and
// leaves listing to DriverTable, marked as the display-connection step.
std::atomic<int32> sMainMonitor{B_DEFAULT_MONITOR};

}  // namespace

void SetMainMonitor(int32 index)
{
	sMainMonitor = index;
}

int32 MainMonitor()
{
	return sMainMonitor.load();
}

bool ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure)
{
	StartUpStepUnderWay connecting(StartUpStep::kDisplayConnection);
	return DriverTable::ListMonitors(monitors, failure);
}

}  // namespace kit
