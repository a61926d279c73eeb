// SPDX-License-Identifier: MIT
#pragma once

namespace kit {

// The first step of a program's main: from here on an exception nothing catches ends the
// process in one line, SIGINT and SIGTERM are heard (the program quits, or ends within a second
// with status 0), and start-up has a deadline: should the first frame not be up in time
// (StartUpDeadlineSeconds), the process ends with one line naming the step that is stuck and
// status 1.
void GuardTheStartUp();

// The last step of a program's main, once its application has quit: the window goes with the
// process, taken down by the window system as it is anyway, so that quitting never waits on
// the window system to answer.
void EndWithTheProcess();

}  // namespace kit
