// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <TranslationUtils.h>
#include <Bitmap.h>

#include "Sanitized.h"
#include "TempFolder.h"
#include "TextFiles.h"
#include "ToolRun.h"

namespace {

const std::string kTool = PLAVORA_BIN_DIR "/plavora-render";

// Runs the tool with the arguments, in a scratch folder; its exit status.
class RenderToolTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		fFolder = std::filesystem::temp_directory_path()
			/ ("plavora-render-" + std::to_string(getpid()));
		std::filesystem::create_directories(fFolder);
	}
	void TearDown() override { std::filesystem::remove_all(fFolder); }

	int Run(const std::string& arguments)
	{
		const std::string command = "cd '" + fFolder.string() + "' && timeout 30 '" + kTool + "' "
			+ arguments + " >stdout.txt 2>stderr.txt";
		const int status = std::system(command.c_str());
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	std::vector<std::string> Lines(const std::string& name)
	{
		std::ifstream file(fFolder / name);
		std::vector<std::string> lines;
		for (std::string line; std::getline(file, line);)
			lines.push_back(line);
		return lines;
	}

	std::filesystem::path fFolder;
};

TEST_F(RenderToolTest, UnusableArgumentsSayWhyInOneLineAndExitTwo)
{
	const char* const kUnusable[] = {"", "--size 1600 png:a.png", "--size 0x10 png:a.png",
		"--space B_RGB8 png:a.png", "click:x", "click:1@3", "key:F1", "mode:10x", "jump:1",
		"press:NoSuchButton", "--size"};
	for (const char* arguments : kUnusable) {
		EXPECT_EQ(Run(arguments), 2) << arguments;
		EXPECT_EQ(Lines("stderr.txt").size(), 1u) << arguments;
	}
}

TEST_F(RenderToolTest, WritesThePngAtTheScreensSizeAndTheCallsSinceTheLastCallsStep)
{
	ASSERT_EQ(Run("--size 640x480 --space B_RGB16 --timing calls:start.jsonl press:Color calls:white.jsonl "
		"click:1 calls:red.jsonl png:red.png mode:320x200 png:after.png"), 0);
	BBitmap* red = BTranslationUtils::GetBitmap((fFolder / "red.png").c_str());
	ASSERT_NE(red, nullptr);
	EXPECT_EQ(red->Bounds(), BRect(0, 0, 639, 479));
	EXPECT_EQ(red->Pixels()[0], 0xffff0000u);
	delete red;
	BBitmap* after = BTranslationUtils::GetBitmap((fFolder / "after.png").c_str());
	ASSERT_NE(after, nullptr);
	EXPECT_EQ(after->Bounds(), BRect(0, 0, 319, 199));
	delete after;

	const std::vector<std::string> start = Lines("start.jsonl");
	ASSERT_FALSE(start.empty());
	EXPECT_EQ(start.front(), R"({"op":"Draw","view":"Main View"})");
	EXPECT_NE(std::find(start.begin(), start.end(),
		R"({"op":"DrawString","view":"Main View","args":["640x480 Pixels, 16 bit Color"]})"), start.end());
	const std::vector<std::string> red_calls = Lines("red.jsonl");
	const std::vector<std::string> white = Lines("white.jsonl");
	ASSERT_GE(white.size(), 3u);
	EXPECT_EQ(white[white.size() - 3], R"({"op":"Draw","view":"Color View"})");
	const std::vector<std::string> expected = {R"({"op":"Draw","view":"Color View"})",
		R"({"op":"SetHighColor","view":"Color View","args":[255,0,0,255]})",
		R"({"op":"FillRect","view":"Color View","args":[0,0,639,479],"pattern":"B_SOLID_HIGH"})"};
	EXPECT_EQ(red_calls, expected);
	const std::vector<std::string> timing = Lines("stdout.txt");
	ASSERT_EQ(timing.size(), 8u);
	EXPECT_EQ(timing[1].rfind("press:Color: ", 0), 0u) << timing[1];
	EXPECT_EQ(timing[1].substr(timing[1].size() - 3), " ms");
}

TEST_F(RenderToolTest, AboutAlertComesAndGoesAndAltQEndsTheProgram)
{
	ASSERT_EQ(Run("--size 800x600 png:card.png press:About png:about.png press:Cool png:again.png "
		"key:Alt+q"), 0);
	auto bytes = [&](const char* name) {
		std::ifstream file(fFolder / name, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(file), {});
	};
	EXPECT_NE(bytes("card.png"), bytes("about.png"));
	EXPECT_EQ(bytes("card.png"), bytes("again.png"));
}

// What a case leaves in its folder: every file by name, with its bytes.
std::vector<std::pair<std::string, std::string>> FilesIn(const std::string& folder)
{
	std::vector<std::pair<std::string, std::string>> files;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		files.emplace_back(entry.path().filename().string(), ReadText(entry.path().string()));
	std::sort(files.begin(), files.end());
	return files;
}

struct WriteFailureCase {
	const char* name;
	std::vector<std::string> arguments;  // after the tool; "@" stands for the case's folder
	ToolOutput output;
	rlim_t fileSizeLimit;
	int exitCode;
	std::string message;  // the one line on stderr, after "plavora-render: "
	// The files the folder holds afterwards; each starts as "old" when it is in before.
	std::vector<std::string> before;
	std::vector<std::string> after;
};

void PrintTo(const WriteFailureCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

const std::array kWriteFailures = {
	WriteFailureCase{"PngOnAFullDevice", {"--size", "640x480", "png:/dev/full"}, ToolOutput::kFile,
		0, 1, "cannot write /dev/full: No space left on device", {}, {}},
	WriteFailureCase{"CallsOnAFullDevice", {"--size", "64x48", "calls:/dev/full"},
		ToolOutput::kFile, 0, 1, "cannot write /dev/full: No space left on device", {}, {}},
	WriteFailureCase{"PngInAMissingFolder", {"--size", "64x48", "png:@/missing/a.png"},
		ToolOutput::kFile, 0, 1, "cannot write @/missing/a.png: No such file or directory", {},
		{}},
	WriteFailureCase{"CallsInAMissingFolder", {"--size", "64x48", "calls:@/missing/a.jsonl"},
		ToolOutput::kFile, 0, 1, "cannot write @/missing/a.jsonl: No such file or directory",
		{}, {}},
	// A full disk, as near as a test gets: no file may grow past 1 KiB. What was there stays.
	WriteFailureCase{"PngOnAFullDisk", {"--size", "640x480", "png:@/a.png"}, ToolOutput::kFile,
		1024, 1, "cannot write @/a.png: File too large", {}, {}},
	WriteFailureCase{"PngOnAFullDiskKeepsTheOldFile", {"--size", "640x480", "png:@/a.png"},
		ToolOutput::kFile, 1024, 1, "cannot write @/a.png: File too large", {"a.png"},
		{"a.png"}},
	WriteFailureCase{"CallsOnAFullDiskKeepTheOldFile",
		{"--size", "640x480", "calls:@/a.jsonl"}, ToolOutput::kFile, 1024, 1,
		"cannot write @/a.jsonl: File too large", {"a.jsonl"}, {"a.jsonl"}},
	// A step that fails takes the calls file it was to write with it, half-recorded.
	WriteFailureCase{"CallsOfARunThatFails",
		{"--size", "64x48", "press:Color", "press:NoSuchButton", "calls:@/a.jsonl"},
		ToolOutput::kFile, 0, 2, "no button named \"NoSuchButton\" on the screen", {}, {}},
	WriteFailureCase{"HelpOnAFullDevice", {"--help"}, ToolOutput::kDevFull, 0, 1,
		"cannot write the standard output: No space left on device", {}, {}},
	WriteFailureCase{"HelpWithoutAStandardOutput", {"--help"}, ToolOutput::kClosed, 0, 1,
		"cannot write the standard output: Bad file descriptor", {}, {}},
	WriteFailureCase{"TimingOnAFullDevice", {"--size", "64x48", "--timing", "click:1"},
		ToolOutput::kDevFull, 0, 1, "cannot write the standard output: No space left on device",
		{}, {}},
	// Without a standard output no file the tool opens takes its place: the picture is whole.
	WriteFailureCase{"TimingWithoutAStandardOutput",
		{"--size", "64x48", "--timing", "png:@/a.png"}, ToolOutput::kClosed, 0, 1,
		"cannot write the standard output: Bad file descriptor", {}, {"a.png"}},
};

class RenderToolWriteTest : public testing::TestWithParam<WriteFailureCase> {};

// Every output that cannot be written ends the run with status 1 and one line saying why, and
// leaves either the whole file or what was there before: never a part, never a scrap beside.
TEST_P(RenderToolWriteTest, AFailedWriteIsOneLineAndLeavesNoPartOfTheFile)
{
	const WriteFailureCase& testCase = GetParam();
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	auto place = [&](std::string text) {
		for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
			text.replace(at, 1, folder.Path());
		return text;
	};
	for (const std::string& name : testCase.before)
		std::ofstream(folder.Path(name)) << "old";
	std::vector<std::string> arguments = {kTool};
	for (const std::string& argument : testCase.arguments)
		arguments.push_back(place(argument));

	const ToolRun run = RunTool(arguments, folder.Path(), testCase.output, 120,
		testCase.fileSizeLimit);
	EXPECT_EQ(run.exitCode, testCase.exitCode) << run.err;
	EXPECT_EQ(run.err, "plavora-render: " + place(testCase.message) + "\n");

	std::vector<std::string> names;
	for (const auto& [name, bytes] : FilesIn(folder.Path())) {
		names.push_back(name);
		const bool kept = std::find(testCase.before.begin(), testCase.before.end(), name)
			!= testCase.before.end();
		if (kept) {
			EXPECT_EQ(bytes, "old") << name;
		} else if (name.ends_with(".png")) {
			EXPECT_NE(std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(
						  folder.Path(name).c_str())),
				nullptr)
				<< name << " is not a whole picture";
		}
	}
	EXPECT_EQ(names, testCase.after);
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenderToolWriteTest, testing::ValuesIn(kWriteFailures),
	[](const auto& info) { return std::string(info.param.name); });

struct QuotingCase {
	const char* name;
	std::string argument;
	int exitCode;
	std::string message;  // after "plavora-render: "
};

void PrintTo(const QuotingCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

// Whatever bytes an argument holds, the message stays one line and sends nothing a terminal
// would take for a command: controls, bytes that are not UTF-8 and C1 controls are escaped.
const std::array kQuotingCases = {
	QuotingCase{"ALineEndAndAnEscapeInAButtonName", "press:a\nb\x1b[2J", 2,
		"no button named \"a\\nb\\x1b[2J\" on the screen"},
	QuotingCase{"ControlsInAnUnusableStep", "jump:\r\a\x7f", 2,
		"unusable step \"jump:\\r\\x07\\x7f\" (see --help)"},
	QuotingCase{"BytesThatAreNoUtf8InAFileName", "png:/nonexistent/\xff\xfe\n.png", 1,
		"cannot write /nonexistent/\\xff\\xfe\\n.png: No such file or directory"},
	QuotingCase{"AC1ControlInAFileName", "png:/nonexistent/\xc2\x9b" "31m.png", 1,
		"cannot write /nonexistent/\\xc2\\x9b31m.png: No such file or directory"},
	QuotingCase{"ALineSeparatorInAFileName", "calls:/nonexistent/a\xe2\x80\xa8" "b", 1,
		"cannot write /nonexistent/a\\xe2\\x80\\xa8b: No such file or directory"},
	QuotingCase{"ABackslashInAFileName", "png:/nonexistent/a\\nb", 1,
		"cannot write /nonexistent/a\\\\nb: No such file or directory"},
	QuotingCase{"Utf8InAFileNameAsItIs", "png:/nonexistent/Bildschirm-\xc3\xbc.png", 1,
		"cannot write /nonexistent/Bildschirm-\xc3\xbc.png: No such file or directory"},
};

class RenderToolQuotingTest : public testing::TestWithParam<QuotingCase> {};

TEST_P(RenderToolQuotingTest, MessagesStayOneLineWhateverTheArgumentsHold)
{
	const QuotingCase& testCase = GetParam();
	const ToolRun run = RunTool({kTool, "--size", "64x48", testCase.argument});
	EXPECT_EQ(run.exitCode, testCase.exitCode);
	EXPECT_EQ(run.err, "plavora-render: " + testCase.message + "\n");
	EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(Arguments, RenderToolQuotingTest, testing::ValuesIn(kQuotingCases),
	[](const auto& info) { return std::string(info.param.name); });

// Rounds of every moire page: press the button, then four clicks turn its pages and come back.
std::vector<std::string> MoireRounds(int rounds)
{
	std::vector<std::string> arguments = {kTool, "--size", "1024x768"};
	for (int round = 0; round < rounds; round++) {
		arguments.push_back("press:Moire");
		for (int page = 0; page < 4; page++)
			arguments.push_back("click:1");
	}
	return arguments;
}

// Drawing calls are kept only for a calls: step that writes them, and then a step at a time
// in its file, not in memory: eight times the steps take no more memory, with or without a
// calls: step at the end. 8 MiB is half what the calls of 80 rounds took when kept.
TEST(RenderToolMemoryTest, AnyNumberOfStepsTakesTheSameMemory)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const ToolRun few = RunTool(MoireRounds(10));
	ASSERT_EQ(few.exitCode, 0) << few.err;
	const ToolRun many = RunTool(MoireRounds(80));
	ASSERT_EQ(many.exitCode, 0) << many.err;
	std::vector<std::string> recorded = MoireRounds(80);
	recorded.push_back("calls:" + folder.Path("calls.jsonl"));
	const ToolRun withCalls = RunTool(recorded);
	ASSERT_EQ(withCalls.exitCode, 0) << withCalls.err;
	std::printf("peak: %lld KiB for 10 rounds, %lld KiB for 80, %lld KiB for 80 with their calls\n",
		(long long)few.peakKiB, (long long)many.peakKiB, (long long)withCalls.peakKiB);
	constexpr int64_t kBoundKiB = 8 * 1024;
	if (!kSanitized) {
		EXPECT_LE(many.peakKiB, few.peakKiB + kBoundKiB);
		EXPECT_LE(withCalls.peakKiB, few.peakKiB + kBoundKiB);
	}

	// Written a step at a time, the calls are all there: four moire pages a round.
	const std::vector<std::string> calls = Lines(ReadText(folder.Path("calls.jsonl")));
	EXPECT_EQ(std::count(calls.begin(), calls.end(), R"({"op":"Draw","view":"Moire View"})"),
		80 * 4);
}

// With a calls: step after each round, each file holds that round's calls and no other's: the
// four moire pages, then the card they go back to (the first file begins with the card shown
// at start). Whether the Moire button is drawn pressed on the way depends on whether its
// release is already waiting when the window comes to draw.
TEST(RenderToolMemoryTest, EachCallsFileHoldsTheCallsSinceThePreviousOne)
{
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	std::vector<std::string> arguments = MoireRounds(0);
	for (int round = 0; round < 3; round++) {
		const std::vector<std::string> one = MoireRounds(1);
		arguments.insert(arguments.end(), one.begin() + 3, one.end());
		arguments.push_back("calls:" + folder.Path("round" + std::to_string(round) + ".jsonl"));
	}
	const ToolRun run = RunTool(arguments);
	ASSERT_EQ(run.exitCode, 0) << run.err;
	for (int round = 0; round < 3; round++) {
		SCOPED_TRACE(round);
		const std::vector<std::string> calls
			= Lines(ReadText(folder.Path("round" + std::to_string(round) + ".jsonl")));
		const std::string moire = R"({"op":"Draw","view":"Moire View"})";
		const std::string card = R"({"op":"Draw","view":"Main View"})";
		ASSERT_FALSE(calls.empty());
		if (round == 0) {
			EXPECT_EQ(calls.front(), card);
		}
		EXPECT_EQ(std::count(calls.begin(), calls.end(), moire), 4);
		const auto lastMoire = std::find(calls.rbegin(), calls.rend(), moire);
		EXPECT_NE(std::find(calls.rbegin(), lastMoire, card), lastMoire);
	}
	EXPECT_EQ(FilesIn(folder.Path()).size(), 3u);
}

}  // namespace
