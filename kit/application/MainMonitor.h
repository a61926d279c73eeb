// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <MonitorInfo.h>

namespace kit {

// The monitor that applications made from now on open their display on and take as their main
// screen (BScreen, the windows): an index as ListMonitors counts them, or B_DEFAULT_MONITOR,
// which it is until set. A display of its own chosen for tests has one screen and no monitors
// to choose from, and takes no notice.
void SetMainMonitor(int32 index);
int32 MainMonitor();

// The monitors the real display can open on, without opening it; false, with the reason in
// failure, when there is no display to ask.
bool ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure);

}  // namespace kit
