// SPDX-License-Identifier: MIT
// plavora-rescomp DEFINITION OUTPUT: compiles a resource definition file into a container.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <ResourceContainer.h>

#include "DefinitionLexer.h"
#include "DefinitionParser.h"

namespace {

// Takes a definition through a chain of stages: read the text, split it into tokens, parse those
// into resource entries, encode the entries as container bytes, write them out. Each stage works
// on the result of the one before, and the first to fail ends the run through Fail, whose 1
// becomes the exit status. The output path is not touched until the whole container exists in
// memory, so a mistake in the definition leaves an earlier output as it was.
int Fail(const std::string& where, const std::string& message)
{
	std::fprintf(stderr, "plavora-rescomp: %s: %s\n", where.c_str(), message.c_str());
	return 1;
}

bool ReadText(const char* path, std::string* text)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	std::ostringstream contents;
	contents << file.rdbuf();
	*text = contents.str();
	return !file.bad();
}

// Written beside the target and renamed, so a failed run never leaves half a container.
bool WriteBytes(const std::string& path, const std::vector<uint8>& bytes)
{
	const std::string temporary = path + ".partial";
	{
		// The inner block closes the stream before the rename below.
		std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
		file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
		// Flushing pushes out buffered bytes, so a late write error shows here; a failed open does
		// too, since the stream keeps its failed state.
		if (!file.flush())
			return false;
	}
	return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: plavora-rescomp DEFINITION OUTPUT\n");
		return 2;
	}
	const std::string definition = argv[1];
	std::string source;
	if (!ReadText(argv[1], &source))
		return Fail(definition, "cannot be read");

	std::vector<DefinitionToken> tokens;
	DefinitionLexer lexer(std::move(source));
	if (!lexer.Tokenize(&tokens))
		return Fail(definition, lexer.Error());
	std::vector<kit::ResourceEntry> entries;
	DefinitionParser parser(std::move(tokens));
	if (!parser.Parse(&entries))
		return Fail(definition, parser.Error());

	std::vector<uint8> container;
	std::string problem;
	if (kit::WriteResourceContainer(entries, &container, &problem) != B_OK)
		return Fail(definition, problem);
	if (!WriteBytes(argv[2], container))
		return Fail(argv[2], "cannot be written");
	return 0;
}
