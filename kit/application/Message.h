// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <variant>
#include <vector>

#include <Point.h>
#include <SupportDefs.h>

// A message: a command code and named, typed fields. Copies are deep.
class BMessage {
public:
	uint32 what = 0;

	BMessage() = default;
	explicit BMessage(uint32 what) : what(what) {}

	// A name already present gains one more value, read back by index; a different type for it
	// gives B_BAD_TYPE.
	status_t AddInt32(const char* name, int32 value);
	status_t AddBool(const char* name, bool value);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddString(const char* name, const char* text);
	// Keeps the address alone: a copied message points at the same object, which must outlive its
	// use.
	status_t AddPointer(const char* name, const void* pointer);

	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	// The older form: the value itself, or 0 when the field is missing.
	int32 FindInt32(const char* name, int32 index = 0) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	// The text belongs to the message and is gone once its fields are emptied or the message is
	// destroyed.
	status_t FindString(const char* name, const char** text) const;
	status_t FindPointer(const char* name, void** pointer) const;

	bool HasField(const char* name) const;
	// Counts names, not values: three AddInt32 calls under one name make one field.
	int32 CountFields() const { return static_cast<int32>(fFields.size()); }
	bool IsEmpty() const { return fFields.empty(); }
	// Leaves the command code unchanged.
	void MakeEmpty() { fFields.clear(); }

private:
	using Value = std::variant<int32, bool, BPoint, std::string, const void*>;
	struct Field {
		std::string name;
		type_code type;
		// Holds at least one value, as _Add creates a field with its first.
		std::vector<Value> values;
	};

	status_t _Add(const char* name, type_code type, Value value);
	const Value* _Find(const char* name, type_code type, int32 index, status_t* status) const;

	std::vector<Field> fFields;
};
