// SPDX-License-Identifier: MIT
#include "FlattenedMessage.h"

#include <cstring>

#include <ByteOrder.h>
#include <ResourceFormat.h>

namespace kit {

status_t FlattenMessage(const BMessage& message, std::vector<uint8>* bytes)
{
	if (!message.IsEmpty())
		return B_NOT_SUPPORTED;
	std::vector<uint8> result(B_FLAT_MESSAGE_MAGIC, B_FLAT_MESSAGE_MAGIC + 4);
	AppendLittle32(result, message.what);
	AppendLittle32(result, 0);
	*bytes = std::move(result);
	return B_OK;
}

status_t UnflattenMessage(std::span<const uint8> bytes, BMessage* message)
{
	if (bytes.size() < B_FLAT_MESSAGE_HEADER_SIZE
		|| std::memcmp(bytes.data(), B_FLAT_MESSAGE_MAGIC, sizeof(B_FLAT_MESSAGE_MAGIC)) != 0)
		return B_BAD_DATA;
	if (ReadLittle32(bytes.data() + 8) != 0)
		return B_NOT_SUPPORTED;
	if (bytes.size() != B_FLAT_MESSAGE_HEADER_SIZE)
		return B_BAD_DATA;
	message->MakeEmpty();
	message->what = ReadLittle32(bytes.data() + 4);
	return B_OK;
}

}  // namespace kit
