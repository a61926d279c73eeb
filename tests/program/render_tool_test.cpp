#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <TranslationUtils.h>
#include <Bitmap.h>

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

}  // namespace
