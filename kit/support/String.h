// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

// A text string. String() never returns null: an empty BString is "".
class BString {
public:
	BString() = default;
	BString(const char* text);
	BString(const BString&) = default;
	BString& operator=(const BString&) = default;
	BString& operator=(const char* text);

	const char* String() const { return fText.c_str(); }
	int32 Length() const { return static_cast<int32>(fText.size()); }

	BString& operator<<(const char* text);
	BString& operator<<(const BString& other);
	BString& operator<<(int32 value);
	// Fixed point with two decimals: 1600.0f appends "1600.00".
	BString& operator<<(float value);

	BString& RemoveAll(const char* text);

	bool operator==(const char* text) const;
	bool operator==(const BString& other) const { return fText == other.fText; }

private:
	std::string fText;
};
