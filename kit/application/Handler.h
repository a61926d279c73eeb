// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

class BLooper;
class BMessage;

// Something that handles messages on a looper's thread.
class BHandler {
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	// The default ignores every message.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const { return fLooper; }
	const char* Name() const { return fName.c_str(); }
	void SetName(const char* name);

private:
	friend class BLooper;
	friend class BView;
	friend class BWindow;

	std::string fName;
	BLooper* fLooper = nullptr;
};
