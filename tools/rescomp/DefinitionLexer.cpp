// SPDX-License-Identifier: MIT
#include "DefinitionLexer.h"

#include <cctype>

namespace {

// Cuts the source of a resource definition into tokens, each marked with its line. Tokenize asks
// _Next for one token at a time until END, which closes every complete list, so a reader can stop
// there without checking the size. _Next skips blanks and comments, then chooses a reader by the
// first character. The readers share fPosition and fLine, which only move forward, so a lexer
// serves for one pass over its source.
bool IsWordStart(char c)
{
	// The cast matters: isalpha is undefined for a negative char, which a byte above 0x7F can be.
	return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWordPart(char c)
{
	return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

}  // namespace

bool DefinitionLexer::Tokenize(std::vector<DefinitionToken>* tokens)
{
	tokens->clear();
	while (true) {
		DefinitionToken token;
		// On failure the tokens read so far stay in the list.
		if (!_Next(&token))
			return false;
		tokens->push_back(token);
		if (token.kind == DefinitionToken::END)
			return true;
	}
}

bool DefinitionLexer::_Next(DefinitionToken* token)
{
	_SkipSpaceAndComments();
	// Read after the skipping, so it is the line the token starts on. No token spans lines, which
	// is why only the skipping counts them.
	token->line = fLine;
	if (fPosition >= fSource.size()) {
		token->kind = DefinitionToken::END;
		return true;
	}
	const char c = fSource[fPosition];
	if (IsWordStart(c))
		return _ReadWord(token);
	if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
		return _ReadNumber(token);
	if (c == '"' || c == '\'')
		return _ReadQuoted(c, token);
	return _Fail(std::string("unexpected character '") + c + "'");
}

void DefinitionLexer::_SkipSpaceAndComments()
{
	while (fPosition < fSource.size()) {
		const char c = fSource[fPosition];
		if (c == '#') {
			// Stops at the newline, not past it, so that the branch for blanks counts the line.
			while (fPosition < fSource.size() && fSource[fPosition] != '\n')
				fPosition++;
		} else if (std::isspace(static_cast<unsigned char>(c))) {
			if (c == '\n')
				fLine++;
			fPosition++;
		} else
			return;
	}
}

bool DefinitionLexer::_ReadWord(DefinitionToken* token)
{
	token->kind = DefinitionToken::WORD;
	while (fPosition < fSource.size() && IsWordPart(fSource[fPosition]))
		token->text += fSource[fPosition++];
	return true;
}

bool DefinitionLexer::_ReadNumber(DefinitionToken* token)
{
	token->kind = DefinitionToken::NUMBER;
	const bool negative = fSource[fPosition] == '-';
	if (negative)
		fPosition++;
	int base = 10;
	if (fSource.compare(fPosition, 2, "0x") == 0 || fSource.compare(fPosition, 2, "0X") == 0) {
		base = 16;
		fPosition += 2;
	}
	int64 value = 0;
	size_t digits = 0;
	while (fPosition < fSource.size()) {
		// One digit reader serves both bases: in "12a" the 'a' gives 10, which ends a decimal
		// number, and the check after the loop then refuses the word part left over.
		const int digit = HexValue(fSource[fPosition]);
		if (digit < 0 || digit >= base)
			break;
		value = value * base + digit;
		// Tested after each digit, so the next multiplication cannot overflow int64. 4294967295
		// passes and 4294967296 fails; with a minus sign the same limit holds for the magnitude.
		if (value > int64(UINT32_MAX))
			return _Fail("number too large");
		digits++;
		fPosition++;
	}
	if (digits == 0 || (fPosition < fSource.size() && IsWordPart(fSource[fPosition])))
		return _Fail("malformed number");
	token->number = negative ? -value : value;
	return true;
}

bool DefinitionLexer::_ReadQuoted(char quote, DefinitionToken* token)
{
	token->kind = quote == '"' ? DefinitionToken::TEXT : DefinitionToken::CODE;
	fPosition++;
	while (true) {
		if (fPosition >= fSource.size() || fSource[fPosition] == '\n')
			return _Fail(std::string("missing closing ") + quote);
		const char c = fSource[fPosition++];
		if (c == quote)
			break;
		if (c == '\\') {
			if (!_ReadEscape(&token->text))
				return false;
		} else
			token->text += c;
	}
	// Counted after unescaping: '\x41BC' has three characters.
	if (token->kind == DefinitionToken::CODE && (token->text.empty() || token->text.size() > 4))
		return _Fail("a quoted code has one to four characters");
	return true;
}

bool DefinitionLexer::_ReadEscape(std::string* text)
{
	if (fPosition >= fSource.size())
		return _Fail("an escape at the end of the file");
	const char c = fSource[fPosition++];
	switch (c) {
		case '"':
		case '\'':
		case '\\':
			*text += c;
			return true;
		case 'n':
			*text += '\n';
			return true;
		case 't':
			*text += '\t';
			return true;
		case 'x': {
			// Exactly two digits are taken, so \x41B is 'A' (4 * 16 + 1 = 65) followed by a plain
			// 'B'.
			const int high = fPosition < fSource.size() ? HexValue(fSource[fPosition]) : -1;
			const int low = fPosition + 1 < fSource.size() ? HexValue(fSource[fPosition + 1]) : -1;
			if (high < 0 || low < 0)
				return _Fail("\\x wants two hexadecimal digits");
			fPosition += 2;
			*text += char(high * 16 + low);
			return true;
		}
		default:
			return _Fail(std::string("unknown escape \\") + c);
	}
}

bool DefinitionLexer::_Fail(const std::string& message)
{
	fError = "line " + std::to_string(fLine) + ": " + message;
	return false;
}
