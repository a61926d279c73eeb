// SPDX-License-Identifier: MIT
#include "Message.h"

#include <cstring>

// Keeps a message's fields in a vector searched by name, each with one type and a list of values.
// The Add methods go through _Add, which extends a field or creates it. The typed Find methods go
// through _Find, which checks name, type and index, and they write the result only when a value
// was found and the caller gave somewhere to put it, so a failed find leaves the caller's variable
// alone.
status_t BMessage::_Add(const char* name, type_code type, Value value)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (Field& field : fFields) {
		if (field.name == name) {
			// The first value fixes a name's type: AddInt32 and then AddBool under one name gives
			// B_BAD_TYPE and changes nothing.
			if (field.type != type)
				return B_BAD_TYPE;
			field.values.push_back(std::move(value));
			return B_OK;
		}
	}
	fFields.push_back(Field{name, type, {std::move(value)}});
	return B_OK;
}

const BMessage::Value* BMessage::_Find(const char* name, type_code type, int32 index,
	status_t* status) const
{
	*status = B_NAME_NOT_FOUND;
	if (name == nullptr) {
		*status = B_BAD_VALUE;
		return nullptr;
	}
	for (const Field& field : fFields) {
		if (field.name != name)
			continue;
		if (field.type != type) {
			*status = B_BAD_TYPE;
			return nullptr;
		}
		// With two values stored, 0 and 1 pass, while -1 and 2 give B_BAD_INDEX.
		if (index < 0 || static_cast<size_t>(index) >= field.values.size()) {
			*status = B_BAD_INDEX;
			return nullptr;
		}
		*status = B_OK;
		return &field.values[index];
	}
	return nullptr;
}

status_t BMessage::AddInt32(const char* name, int32 value) { return _Add(name, B_INT32_TYPE, value); }
status_t BMessage::AddBool(const char* name, bool value) { return _Add(name, B_BOOL_TYPE, value); }
status_t BMessage::AddPoint(const char* name, BPoint point) { return _Add(name, B_POINT_TYPE, point); }

status_t BMessage::AddString(const char* name, const char* text)
{
	// A std::string cannot be built from a null pointer, so null is refused first.
	if (text == nullptr)
		return B_BAD_VALUE;
	return _Add(name, B_STRING_TYPE, std::string(text));
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	return _Add(name, B_POINTER_TYPE, pointer);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return FindInt32(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	status_t status;
	const Value* found = _Find(name, B_INT32_TYPE, index, &status);
	// The Add methods pair each type code with one variant alternative, so once _Find has matched
	// the code, std::get cannot throw.
	if (found != nullptr && value != nullptr)
		*value = std::get<int32>(*found);
	return status;
}

int32 BMessage::FindInt32(const char* name, int32 index) const
{
	// Stays 0 on failure, so a missing field looks like a stored 0; the forms returning a status
	// tell them apart.
	int32 value = 0;
	FindInt32(name, index, &value);
	return value;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	status_t status;
	const Value* found = _Find(name, B_BOOL_TYPE, 0, &status);
	if (found != nullptr && value != nullptr)
		*value = std::get<bool>(*found);
	return status;
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, 0, point);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	status_t status;
	const Value* found = _Find(name, B_POINT_TYPE, index, &status);
	if (found != nullptr && point != nullptr)
		*point = std::get<BPoint>(*found);
	return status;
}

status_t BMessage::FindString(const char* name, const char** text) const
{
	status_t status;
	const Value* found = _Find(name, B_STRING_TYPE, 0, &status);
	if (found != nullptr && text != nullptr)
		*text = std::get<std::string>(*found).c_str();
	return status;
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
	status_t status;
	const Value* found = _Find(name, B_POINTER_TYPE, 0, &status);
	if (found != nullptr && pointer != nullptr)
		*pointer = const_cast<void*>(std::get<const void*>(*found));
	return status;
}

bool BMessage::HasField(const char* name) const
{
	for (const Field& field : fFields) {
		if (name != nullptr && field.name == name)
			return true;
	}
	return false;
}
