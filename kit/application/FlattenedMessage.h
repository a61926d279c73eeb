// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include <Message.h>

// A message as the 'MSGG' resource stores it (the form is in ResourceFormat.h).
namespace kit {

// B_NOT_SUPPORTED for a message with fields: the form holds none.
status_t FlattenMessage(const BMessage& message, std::vector<uint8>* bytes);

// B_NOT_SUPPORTED for a message that declares fields; B_BAD_DATA for bytes that are not
// exactly one flattened message.
status_t UnflattenMessage(std::span<const uint8> bytes, BMessage* message);

}  // namespace kit
