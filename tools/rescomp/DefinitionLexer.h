// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

// The words of a resource definition file. '#' starts a comment outside quotes.
struct DefinitionToken {
	enum Kind {
		WORD,    // letters, digits and '_', not starting with a digit
		NUMBER,  // decimal or 0x hexadecimal, perhaps negative
		TEXT,    // "..." with the escapes \" \\ \n \t \xHH
		CODE,    // '...': one to four characters, a type code or a legend character
		END,
	};

	Kind kind = END;
	std::string text;  // the word, the unescaped text or the code's characters
	int64 number = 0;
	int32 line = 0;
};

class DefinitionLexer {
public:
	explicit DefinitionLexer(std::string source) : fSource(std::move(source)) {}

	// False with Error() set at the first thing that is no token.
	bool Tokenize(std::vector<DefinitionToken>* tokens);
	const std::string& Error() const { return fError; }

private:
	bool _Next(DefinitionToken* token);
	void _SkipSpaceAndComments();
	bool _ReadWord(DefinitionToken* token);
	bool _ReadNumber(DefinitionToken* token);
	bool _ReadQuoted(char quote, DefinitionToken* token);
	bool _ReadEscape(std::string* text);
	bool _Fail(const std::string& message);

	std::string fSource;
	size_t fPosition = 0;
	int32 fLine = 1;
	std::string fError;
};
