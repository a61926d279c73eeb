// SPDX-License-Identifier: MIT
#pragma once

#include <Application.h>

// Constructing the application object already creates and shows the program's window.
class App : public BApplication {
public:
	App();
	~App() override;
};
