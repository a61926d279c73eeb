// SPDX-License-Identifier: MIT
#include "Handler.h"

// Keeps a handler's name as its own copy, a null name becoming empty.
BHandler::BHandler(const char* name)
	: fName(name != nullptr ? name : "")
{
}

BHandler::~BHandler() = default;

void BHandler::MessageReceived(BMessage*)
{
}

void BHandler::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}
