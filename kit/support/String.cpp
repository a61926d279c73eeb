// SPDX-License-Identifier: MIT
#include "String.h"

#include <cstdio>

// Builds text in a std::string, taking a null C string as empty text, so assigning null clears the
// string and appending null changes nothing. The operators change the object in place and return
// it, so calls can be chained.
BString::BString(const char* text)
	: fText(text != nullptr ? text : "")
{
}

BString& BString::operator=(const char* text)
{
	fText = text != nullptr ? text : "";
	return *this;
}

BString& BString::operator<<(const char* text)
{
	if (text != nullptr)
		fText += text;
	return *this;
}

BString& BString::operator<<(const BString& other)
{
	fText += other.fText;
	return *this;
}

BString& BString::operator<<(int32 value)
{
	fText += std::to_string(value);
	return *this;
}

BString& BString::operator<<(float value)
{
	char buffer[64];
	// The largest float has 39 digits before the point; with sign, decimals and NUL it still fits
	// in 64 bytes.
	std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
	fText += buffer;
	return *this;
}

BString& BString::RemoveAll(const char* text)
{
	// An empty needle would match at every start without moving it on, and the loop below would
	// not end.
	if (text == nullptr || *text == '\0')
		return *this;
	const std::string needle(text);
	std::string result;
	result.reserve(fText.size());
	size_t start = 0;
	// Only the old text is searched, so pieces that join up are not matched again: removing "ab"
	// from "aabb" leaves "ab".
	for (size_t found; (found = fText.find(needle, start)) != std::string::npos;
		start = found + needle.size())
		result.append(fText, start, found - start);
	result.append(fText, start, std::string::npos);
	fText = std::move(result);
	return *this;
}

bool BString::operator==(const char* text) const
{
	return fText == (text != nullptr ? text : "");
}
