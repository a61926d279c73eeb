#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Resources.h>
#include <SystemColors.h>
#include <TranslationUtils.h>

#include "CommandRun.h"
#include "TempFolder.h"
#include "TextFiles.h"

// What cmake --install and cpack make of the build tree.
namespace {

const std::string kBuildFolder = PLAVORA_BIN_DIR "/..";

struct IconSize {
	int32 side;
	type_code source;
};

constexpr IconSize kIconSizes[] = {
	{16, 'MICN'}, {32, 'ICON'}, {48, 'MICN'}, {64, 'ICON'}, {128, 'ICON'}};

std::string IconPath(int32 side)
{
	const std::string size = std::to_string(side) + "x" + std::to_string(side);
	return "/usr/share/icons/hicolor/" + size + "/apps/plavora.png";
}

// The package names of a Depends field, without versions.
std::set<std::string> PackageNames(const std::string& depends)
{
	std::set<std::string> names;
	std::istringstream stream(depends);
	for (std::string item; std::getline(stream, item, ',');) {
		const size_t start = item.find_first_not_of(" \n");
		const size_t end = item.find_first_of(" (\n", start);
		if (start != std::string::npos)
			names.insert(item.substr(start, end - start));
	}
	return names;
}

uint32 ArgbOf(uint8 index)
{
	const rgb_color color = kit::SystemColorMap()[index];
	return uint32(color.alpha) << 24 | uint32(color.red) << 16 | uint32(color.green) << 8
		| color.blue;
}

// The build installed once per test into a folder of its own, as a packager would: DESTDIR
// with the prefix /usr.
class InstallTest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fRoot.IsValid());
		const CommandResult result = RunCommand(
			{"cmake", "--install", kBuildFolder, "--prefix", "/usr"}, {{"DESTDIR", fRoot.Path()}});
		ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
	}

	std::string Installed(const std::string& path) const { return fRoot.Path() + path; }

	TempFolder fRoot;
};

}  // namespace

TEST_F(InstallTest, PutsTheProgramTheDesktopEntryAndTheIconsUnderThePrefix)
{
	struct stat info;
	ASSERT_EQ(stat(Installed("/usr/bin/plavora").c_str(), &info), 0);
	EXPECT_TRUE(info.st_mode & S_IXUSR);
	EXPECT_TRUE(
		std::filesystem::is_regular_file(Installed("/usr/share/applications/plavora.desktop")));
	for (const IconSize& size : kIconSizes)
		EXPECT_TRUE(std::filesystem::is_regular_file(Installed(IconPath(size.side)))) << size.side;
	// The build's own tools stay in the build.
	EXPECT_FALSE(std::filesystem::exists(Installed("/usr/bin/plavora-rescomp")));
	EXPECT_FALSE(std::filesystem::exists(Installed("/usr/bin/plavora-reslist")));
	EXPECT_FALSE(std::filesystem::exists(Installed("/usr/bin/plavora-iconpng")));
}

TEST_F(InstallTest, TheInstalledProgramCarriesItsResources)
{
	BResources resources(Installed("/usr/bin/plavora").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << resources.Problem();
	EXPECT_EQ(resources.CountResources(), 6);
	size_t length = 0;
	const void* signature = resources.LoadResource('MIMS', "BEOS:APP_SIG", &length);
	ASSERT_NE(signature, nullptr);
	EXPECT_STREQ(static_cast<const char*>(signature), "application/x-vnd.Kesh-Plavora");
}

TEST_F(InstallTest, TheIconsAreTheResourceIconsWithPixelsRepeated)
{
	BResources resources(Installed("/usr/bin/plavora").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << resources.Problem();
	for (const IconSize& size : kIconSizes) {
		size_t length = 0;
		const uint8* icon
			= static_cast<const uint8*>(resources.LoadResource(size.source, 101, &length));
		ASSERT_NE(icon, nullptr);
		const int32 iconSide = size.source == 'ICON' ? 32 : 16;
		ASSERT_EQ(length, size_t(iconSide * iconSide));
		std::unique_ptr<BBitmap> png(
			BTranslationUtils::GetBitmap(Installed(IconPath(size.side)).c_str()));
		ASSERT_NE(png, nullptr) << size.side;
		ASSERT_EQ(int32(png->Bounds().Width()) + 1, size.side);
		ASSERT_EQ(int32(png->Bounds().Height()) + 1, size.side);
		const int32 scale = size.side / iconSide;
		int32 wrong = 0;
		for (int32 y = 0; y < size.side; y++) {
			for (int32 x = 0; x < size.side; x++) {
				const uint32 expected = ArgbOf(icon[(y / scale) * iconSide + x / scale]);
				const uint32 actual = png->Pixels()[y * size.side + x];
				// A transparent pixel's colour does not matter.
				const bool same = (expected >> 24) == 0 ? (actual >> 24) == 0 : actual == expected;
				wrong += !same;
			}
		}
		EXPECT_EQ(wrong, 0) << size.side << "x" << size.side;
	}
}

TEST_F(InstallTest, TheInstalledDesktopEntryValidates)
{
	const std::string entry = Installed("/usr/share/applications/plavora.desktop");
	const CommandResult result = RunCommand({"desktop-file-validate", entry});
	EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
	EXPECT_EQ(result.out + result.err, "");
	const std::string text = ReadText(entry);
	for (const char* line : {"Name=Plavora", "Exec=plavora", "Icon=plavora", "Type=Application"})
		EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line;
}

TEST_F(InstallTest, TheInstalledRenderToolFindsThePictures)
{
	const std::string tool = Installed("/usr/bin/plavora-render");
	if (!std::filesystem::exists(tool))
		GTEST_SKIP() << "the build has no plavora-render to install";
	// Run from a folder with no Screens in it, so only the installed pictures can be found.
	TempFolder work;
	ASSERT_TRUE(work.IsValid());
	const CommandResult result
		= RunCommand({tool, "calls:" + work.Path("calls.jsonl")}, {}, 60, work.Path());
	ASSERT_EQ(result.exitCode, 0) << result.err;
	const std::string calls = ReadText(work.Path("calls.jsonl"));
	// The last two arguments are the picture's width and height: zero for no picture.
	const std::regex drawBitmap(
		R"re("op":"DrawBitmap".*"args":\[[^,\]]+,[^,\]]+,([0-9.]+),([0-9.]+)\])re");
	int pictures = 0;
	for (const std::string& line : Lines(calls)) {
		std::smatch match;
		if (std::regex_search(line, match, drawBitmap) && std::stod(match[1]) > 0
			&& std::stod(match[2]) > 0)
			pictures++;
	}
	EXPECT_EQ(pictures, 2) << calls.substr(0, 2000);
}

TEST(DebianPackageTest, HoldsTheStrippedProgramWithItsResourcesAndDependsOnWhatItLinks)
{
	TempFolder output;
	ASSERT_TRUE(output.IsValid());
	const CommandResult packed = RunCommand(
		{"cpack", "--config", kBuildFolder + "/CPackConfig.cmake", "-B", output.Path()}, {}, 110);
	ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
	std::string package;
	for (const auto& entry : std::filesystem::directory_iterator(output.Path())) {
		if (entry.path().extension() == ".deb")
			package = entry.path().string();
	}
	ASSERT_FALSE(package.empty()) << packed.out;

	const CommandResult contents = RunCommand({"dpkg-deb", "--contents", package});
	ASSERT_EQ(contents.exitCode, 0) << contents.err;
	const std::string paths[] = {"/usr/bin/plavora", "/usr/share/applications/plavora.desktop",
		IconPath(16), IconPath(128)};
	for (const std::string& path : paths)
		EXPECT_NE(contents.out.find(" ." + path + "\n"), std::string::npos) << path;

	const CommandResult unpacked
		= RunCommand({"dpkg-deb", "--extract", package, output.Path("root")});
	ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
	BResources resources(output.Path("root/usr/bin/plavora").c_str());
	EXPECT_EQ(resources.InitCheck(), B_OK) << "the packaged program: " << resources.Problem();
	EXPECT_EQ(resources.CountResources(), 6);

	const CommandResult depends = RunCommand({"dpkg-deb", "--field", package, "Depends"});
	ASSERT_EQ(depends.exitCode, 0) << depends.err;
	EXPECT_TRUE(PackageNames(depends.out).count("fonts-dejavu-core")) << depends.out;
	// Every library the program names must come from a package the package depends on. With
	// a merged /usr a library may be registered under /usr/lib while the loader finds /lib.
	const CommandResult owners = RunCommand({"sh", "-c",
		"readelf -d \"$1\" | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p' | while read name; do "
		"path=$(ldd \"$1\" | sed -n \"s|^[[:space:]]*$name => \\([^ ]*\\) .*|\\1|p\"); "
		"dpkg -S \"$path\" 2>/dev/null || dpkg -S \"/usr$path\" 2>/dev/null || echo \"?: $name\"; "
		"done | cut -d: -f1 | sort -u",
		"owners", kBuildFolder + "/bin/plavora"});
	ASSERT_EQ(owners.exitCode, 0) << owners.err;
	const std::vector<std::string> packages = Lines(owners.out);
	const std::set<std::string> depended = PackageNames(depends.out);
	EXPECT_GE(packages.size(), 4u) << owners.out;
	for (const std::string& owner : packages) {
		EXPECT_NE(owner, "?") << owners.out;
		EXPECT_TRUE(depended.count(owner)) << owner << " is missing from Depends: " << depends.out;
	}
}
