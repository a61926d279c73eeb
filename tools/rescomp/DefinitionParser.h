// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <ResourceFormat.h>
#include <VersionInfo.h>

#include "DefinitionLexer.h"

// Turns the tokens of a definition file into resources. The file is a list of blocks:
//
//   legend                         characters of pixel rows and the B_CMAP8 index of each
//       '.' 255   '#' 0 ...
//   end
//   resource 'TYPE' ID "NAME"      one resource; its data is its items, one after another
//       string "text"              the text and a NUL
//       version major N middle N minor N variety WORD internal N short "..." long "..."
//                                  one 340-byte version record; variety is development,
//                                  alpha, beta, gamma, golden_master or final
//       message what N             a flattened message without fields; N may be a 'CODE'
//       pixels W H "row" ...       H rows of W legend characters, one byte each
//   end
class DefinitionParser {
public:
	explicit DefinitionParser(std::vector<DefinitionToken> tokens) : fTokens(std::move(tokens)) {}

	// False with Error() set at the first mistake.
	bool Parse(std::vector<kit::ResourceEntry>* entries);
	const std::string& Error() const { return fError; }

private:
	const DefinitionToken& _Peek() const { return fTokens[fPosition]; }
	const DefinitionToken& _Take();
	bool _AtWord(const char* word) const;
	bool _ExpectWord(const char* word);
	bool _ExpectKind(DefinitionToken::Kind kind, const char* what, DefinitionToken* token);
	bool _ExpectNumber(const char* what, int64 low, int64 high, int64* value);

	bool _ParseLegend();
	bool _ParseResource(std::vector<kit::ResourceEntry>* entries);
	bool _ParseItem(kit::ResourceEntry* entry);
	bool _ParseString(std::vector<uint8>* data);
	bool _ParseVersion(std::vector<uint8>* data);
	bool _ParseVersionText(const char* key, char* field, size_t size);
	bool _ParseMessage(std::vector<uint8>* data);
	bool _ParsePixels(std::vector<uint8>* data);

	bool _Fail(const std::string& message);
	bool _FailAt(const DefinitionToken& token, const std::string& message);

	std::vector<DefinitionToken> fTokens;
	size_t fPosition = 0;
	std::array<std::optional<uint8>, 256> fLegend;
	std::string fError;
};
