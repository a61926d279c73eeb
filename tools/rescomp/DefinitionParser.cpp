// SPDX-License-Identifier: MIT
#include "DefinitionParser.h"

#include <cstring>
#include <utility>

#include <FlattenedMessage.h>

namespace {

// Turns the tokens into resource entries, looking one token ahead to choose what to parse. Legend
// blocks fill fLegend, which pixels items read, so a character must be in a legend before the row
// that uses it. A resource block reads type, id and name, then lets each item add its bytes to the
// entry's data. A method that returns false has set fError with a line number, and its callers
// pass the failure straight up.
type_code TypeCode(const std::string& characters)
{
	type_code code = 0;
	// The first character ends up in the highest byte: 'MIMS' becomes 0x4D494D53. Without the cast
	// a negative char would set all the bits above its own byte.
	for (char c : characters)
		code = (code << 8) | uint8(c);
	return code;
}

struct Variety {
	const char* word;
	uint32 value;
};

constexpr Variety kVarieties[] = {
	{"development", B_DEVELOPMENT_VERSION},
	{"alpha", B_ALPHA_VERSION},
	{"beta", B_BETA_VERSION},
	{"gamma", B_GAMMA_VERSION},
	{"golden_master", B_GOLDEN_MASTER_VERSION},
	{"final", B_FINAL_VERSION},
};

}  // namespace

bool DefinitionParser::Parse(std::vector<kit::ResourceEntry>* entries)
{
	// Filled aside and moved out only at the end, so a failed parse leaves the caller's list as it
	// was.
	std::vector<kit::ResourceEntry> result;
	while (_Peek().kind != DefinitionToken::END) {
		if (_AtWord("legend")) {
			if (!_ParseLegend())
				return false;
		} else if (_AtWord("resource")) {
			if (!_ParseResource(&result))
				return false;
		} else
			return _Fail("expected legend or resource");
	}
	*entries = std::move(result);
	return true;
}

const DefinitionToken& DefinitionParser::_Take()
{
	const DefinitionToken& token = fTokens[fPosition];
	// END is never stepped over, so fPosition stays inside the list however often this is called.
	// That relies on the list ending with END.
	if (token.kind != DefinitionToken::END)
		fPosition++;
	return token;
}

bool DefinitionParser::_AtWord(const char* word) const
{
	return _Peek().kind == DefinitionToken::WORD && _Peek().text == word;
}

bool DefinitionParser::_ExpectWord(const char* word)
{
	if (!_AtWord(word))
		return _Fail(std::string("expected ") + word);
	_Take();
	return true;
}

bool DefinitionParser::_ExpectKind(DefinitionToken::Kind kind, const char* what,
	DefinitionToken* token)
{
	if (_Peek().kind != kind)
		return _Fail(std::string("expected ") + what);
	*token = _Take();
	return true;
}

bool DefinitionParser::_ExpectNumber(const char* what, int64 low, int64 high, int64* value)
{
	DefinitionToken token;
	if (!_ExpectKind(DefinitionToken::NUMBER, what, &token))
		return false;
	// Compared as int64, so one check serves both signed ids and values up to 4294967295; callers
	// narrow afterwards. The token is already taken, so the error has to name it rather than the
	// next one.
	if (token.number < low || token.number > high) {
		return _FailAt(token, std::string(what) + " must be from " + std::to_string(low)
			+ " to " + std::to_string(high));
	}
	*value = token.number;
	return true;
}

bool DefinitionParser::_ParseLegend()
{
	// Parse has already seen this word, so the call only steps over it.
	_ExpectWord("legend");
	while (_Peek().kind == DefinitionToken::CODE) {
		const DefinitionToken character = _Take();
		if (character.text.size() != 1)
			return _FailAt(character, "a legend character is one character");
		int64 index;
		if (!_ExpectNumber("a B_CMAP8 index", 0, 255, &index))
			return false;
		// The cast keeps a char above 0x7F from becoming a negative index. The legend outlives its
		// block, so a character repeated in a later legend is refused too.
		std::optional<uint8>& entry = fLegend[uint8(character.text[0])];
		if (entry.has_value())
			return _FailAt(character, "'" + character.text + "' is in the legend twice");
		entry = uint8(index);
	}
	// The first token that is no code must be "end", so an empty legend is accepted.
	return _ExpectWord("end");
}

bool DefinitionParser::_ParseResource(std::vector<kit::ResourceEntry>* entries)
{
	// Kept so that a duplicate is reported at the line where its block starts.
	const DefinitionToken start = _Take();
	DefinitionToken type;
	DefinitionToken name;
	int64 id;
	if (!_ExpectKind(DefinitionToken::CODE, "a type code such as 'MIMS'", &type))
		return false;
	if (type.text.size() != 4)
		return _FailAt(type, "a type code has four characters");
	if (!_ExpectNumber("an id", INT32_MIN, INT32_MAX, &id))
		return false;
	if (!_ExpectKind(DefinitionToken::TEXT, "a quoted name", &name))
		return false;
	// The lexer lets a NUL in through \x00, so it has to be looked for here.
	if (name.text.size() > kit::B_RESOURCE_NAME_LENGTH || name.text.find('\0') != std::string::npos)
		return _FailAt(name, "a name has at most 255 characters and no NUL");

	kit::ResourceEntry entry;
	entry.type = TypeCode(type.text);
	entry.id = int32(id);
	entry.name = name.text;
	for (const kit::ResourceEntry& earlier : *entries) {
		// Type and id together identify a resource: the same id under another type is accepted,
		// and names may repeat.
		if (earlier.type == entry.type && earlier.id == entry.id) {
			return _FailAt(start, "'" + type.text + "' " + std::to_string(id)
				+ " is defined twice");
		}
	}
	if (_AtWord("end"))
		return _Fail("a resource needs at least one item");
	// A missing "end" cannot loop for ever: at END no item matches, and _ParseItem fails.
	while (!_AtWord("end")) {
		if (!_ParseItem(&entry))
			return false;
	}
	_Take();
	entries->push_back(std::move(entry));
	return true;
}

bool DefinitionParser::_ParseItem(kit::ResourceEntry* entry)
{
	if (_AtWord("string"))
		return _ParseString(&entry->data);
	if (_AtWord("version"))
		return _ParseVersion(&entry->data);
	if (_AtWord("message"))
		return _ParseMessage(&entry->data);
	if (_AtWord("pixels"))
		return _ParsePixels(&entry->data);
	return _Fail("expected string, version, message, pixels or end");
}

bool DefinitionParser::_ParseString(std::vector<uint8>* data)
{
	_Take();
	DefinitionToken text;
	if (!_ExpectKind(DefinitionToken::TEXT, "a quoted text", &text))
		return false;
	// Items are joined without a separator of their own: the strings "a" and "b" in one resource
	// give the bytes 61 00 62 00.
	data->insert(data->end(), text.text.begin(), text.text.end());
	data->push_back(0);
	return true;
}

bool DefinitionParser::_ParseVersion(std::vector<uint8>* data)
{
	_Take();
	version_info info = {};
	// The pointers lead into info, so the loop fills it directly. The keys must come in this
	// order, followed by variety, internal, short and long.
	const std::pair<const char*, uint32*> numbers[] = {{"major", &info.major},
		{"middle", &info.middle}, {"minor", &info.minor}};
	for (const auto& [key, field] : numbers) {
		int64 value;
		if (!_ExpectWord(key) || !_ExpectNumber(key, 0, UINT32_MAX, &value))
			return false;
		*field = uint32(value);
	}
	DefinitionToken variety;
	if (!_ExpectWord("variety") || !_ExpectKind(DefinitionToken::WORD, "a variety", &variety))
		return false;
	bool known = false;
	for (const Variety& candidate : kVarieties) {
		if (variety.text == candidate.word) {
			info.variety = candidate.value;
			known = true;
		}
	}
	if (!known)
		return _FailAt(variety, "unknown variety " + variety.text);
	int64 internal;
	if (!_ExpectWord("internal") || !_ExpectNumber("internal", 0, UINT32_MAX, &internal))
		return false;
	info.internal = uint32(internal);
	if (!_ParseVersionText("short", info.short_info, sizeof(info.short_info))
		|| !_ParseVersionText("long", info.long_info, sizeof(info.long_info)))
		return false;
	kit::AppendVersionInfo(info, *data);
	return true;
}

bool DefinitionParser::_ParseVersionText(const char* key, char* field, size_t size)
{
	DefinitionToken text;
	if (!_ExpectWord(key) || !_ExpectKind(DefinitionToken::TEXT, "a quoted text", &text))
		return false;
	// The field keeps room for its NUL.
	if (text.text.size() >= size || text.text.find('\0') != std::string::npos) {
		return _FailAt(text, std::string("the ") + key + " info has at most "
			+ std::to_string(size - 1) + " bytes and no NUL");
	}
	// The text is shorter than the field, so at least one of these zeros remains behind it as its
	// NUL.
	std::memset(field, 0, size);
	std::memcpy(field, text.text.data(), text.text.size());
	return true;
}

bool DefinitionParser::_ParseMessage(std::vector<uint8>* data)
{
	_Take();
	if (!_ExpectWord("what"))
		return false;
	BMessage message;
	// A code and a number are two spellings of one value: 'ABCD' is the same as 0x41424344.
	if (_Peek().kind == DefinitionToken::CODE) {
		const DefinitionToken code = _Take();
		if (code.text.size() != 4)
			return _FailAt(code, "a message code has four characters");
		message.what = TypeCode(code.text);
	} else {
		int64 what;
		if (!_ExpectNumber("what", 0, UINT32_MAX, &what))
			return false;
		message.what = uint32(what);
	}
	// Flattened into a buffer of its own, then added behind the bytes of any earlier items.
	std::vector<uint8> flattened;
	kit::FlattenMessage(message, &flattened);
	data->insert(data->end(), flattened.begin(), flattened.end());
	return true;
}

bool DefinitionParser::_ParsePixels(std::vector<uint8>* data)
{
	_Take();
	int64 width;
	int64 height;
	if (!_ExpectNumber("a width", 1, 1024, &width) || !_ExpectNumber("a height", 1, 1024, &height))
		return false;
	// One byte is stored for each pixel, row after row without padding: 3 by 2 gives 6 bytes. The
	// width and height only check the rows and are not stored.
	for (int64 row = 0; row < height; row++) {
		DefinitionToken pixels;
		if (!_ExpectKind(DefinitionToken::TEXT, "a quoted row of pixels", &pixels))
			return false;
		// The size is taken after unescaping, so \x41 counts as one pixel.
		if (int64(pixels.text.size()) != width) {
			return _FailAt(pixels, "row " + std::to_string(row + 1) + " has "
				+ std::to_string(pixels.text.size()) + " pixels, not " + std::to_string(width));
		}
		for (char c : pixels.text) {
			const std::optional<uint8>& index = fLegend[uint8(c)];
			// Pixels already added stay in data, but the entry holding them is dropped when the
			// failure reaches _ParseResource.
			if (!index.has_value())
				return _FailAt(pixels, std::string("'") + c + "' is not in the legend");
			data->push_back(*index);
		}
	}
	return true;
}

bool DefinitionParser::_Fail(const std::string& message)
{
	// Names the line of the token not yet taken. For one already taken, _FailAt is the call to
	// use, since the next token may be on a later line.
	return _FailAt(_Peek(), message);
}

bool DefinitionParser::_FailAt(const DefinitionToken& token, const std::string& message)
{
	fError = "line " + std::to_string(token.line) + ": " + message;
	return false;
}
