// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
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

// What cmake --install makes of the build tree, and what dpkg-buildpackage makes of the sources.
namespace {

const std::string kBuildFolder = PLAVORA_BIN_DIR "/..";

// The small icons are the program's own icon resources; the larger ones the scalable icon.
struct PixelIcon {
	int32 side;
	type_code source;
};

constexpr PixelIcon kPixelIcons[] = {{16, 'MICN'}, {32, 'ICON'}};
constexpr int32 kRenderedIconSides[] = {48, 64, 128};
constexpr int32 kIconSides[] = {16, 32, 48, 64, 128};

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

struct Rgb {
	int32 red;
	int32 green;
	int32 blue;
};

// A pixel as it shows over white.
Rgb OverWhite(uint32 argb)
{
	const int32 alpha = int32(argb >> 24);
	auto over = [alpha](int32 channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
	return {over(int32(argb >> 16 & 0xff)), over(int32(argb >> 8 & 0xff)), over(int32(argb & 0xff))};
}

constexpr const char* kMetainfo = "org.example.plavora.metainfo.xml";
constexpr const char* kManualPages[] = {"plavora.1", "plavora-render.1"};

// The project's version, as the build was configured with it.
std::string ProjectVersion()
{
	const std::regex version("^CMAKE_PROJECT_VERSION:STATIC=(.*)$");
	for (const std::string& line : Lines(ReadText(kBuildFolder + "/CMakeCache.txt"))) {
		std::smatch match;
		if (std::regex_match(line, match, version))
			return match[1];
	}
	return "";
}

// A manual page's source with roff's escaped hyphens as plain ones, as a reader sees them.
std::string ManualText(const std::string& path)
{
	std::string text = ReadText(path);
	for (size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
		text.replace(at, 2, "-");
	return text;
}

// What a --help text offers: every word that starts with a hyphen (-h, --size), and every
// step that starts a line of its own ("  press:NAME" gives "press:").
std::set<std::string> HelpWords(const std::string& help)
{
	std::set<std::string> words;
	const std::regex option(R"((?:^|[\s\[|,])(--?[a-z][a-z-]*))");
	const std::regex step(R"(^\s+([a-z]+:)[A-Z])");
	for (const std::string& line : Lines(help)) {
		for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
			 it != std::sregex_iterator(); ++it)
			words.insert((*it)[1]);
		std::smatch match;
		if (std::regex_search(line, match, step))
			words.insert(match[1]);
	}
	return words;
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
	for (int32 side : kIconSides)
		EXPECT_TRUE(std::filesystem::is_regular_file(Installed(IconPath(side)))) << side;
	EXPECT_TRUE(std::filesystem::is_regular_file(
		Installed("/usr/share/icons/hicolor/scalable/apps/plavora.svg")));
	for (const char* page : kManualPages) {
		EXPECT_TRUE(std::filesystem::is_regular_file(Installed("/usr/share/man/man1/") + page))
			<< page;
	}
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

TEST_F(InstallTest, TheSmallIconsAreTheProgramsIconResourcesPixelForPixel)
{
	BResources resources(Installed("/usr/bin/plavora").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << resources.Problem();
	for (const PixelIcon& size : kPixelIcons) {
		size_t length = 0;
		const uint8* icon
			= static_cast<const uint8*>(resources.LoadResource(size.source, 101, &length));
		ASSERT_NE(icon, nullptr);
		ASSERT_EQ(length, size_t(size.side * size.side));
		std::unique_ptr<BBitmap> png(
			BTranslationUtils::GetBitmap(Installed(IconPath(size.side)).c_str()));
		ASSERT_NE(png, nullptr) << size.side;
		ASSERT_EQ(int32(png->Bounds().Width()) + 1, size.side);
		ASSERT_EQ(int32(png->Bounds().Height()) + 1, size.side);
		int32 wrong = 0;
		for (int32 i = 0; i < size.side * size.side; i++) {
			const uint32 expected = ArgbOf(icon[i]);
			const uint32 actual = png->Pixels()[i];
			// A transparent pixel's colour does not matter.
			const bool same = (expected >> 24) == 0 ? (actual >> 24) == 0 : actual == expected;
			wrong += !same;
		}
		EXPECT_EQ(wrong, 0) << size.side << "x" << size.side;
	}
}

TEST_F(InstallTest, TheLargeIconsAreTheScalableIconRendered)
{
	const std::string scalable = Installed("/usr/share/icons/hicolor/scalable/apps/plavora.svg");
	ASSERT_TRUE(std::filesystem::is_regular_file(scalable));
	TempFolder work;
	ASSERT_TRUE(work.IsValid());
	for (int32 side : kRenderedIconSides) {
		const std::string rendered = work.Path(std::to_string(side) + ".png");
		const CommandResult result = RunCommand({"rsvg-convert", "--width=" + std::to_string(side),
			"--height=" + std::to_string(side), "--output=" + rendered, scalable});
		ASSERT_EQ(result.exitCode, 0) << result.err;
		std::unique_ptr<BBitmap> expected(BTranslationUtils::GetBitmap(rendered.c_str()));
		std::unique_ptr<BBitmap> installed(
			BTranslationUtils::GetBitmap(Installed(IconPath(side)).c_str()));
		ASSERT_NE(expected, nullptr) << side;
		ASSERT_NE(installed, nullptr) << side;
		ASSERT_EQ(int32(installed->Bounds().Width()) + 1, side);
		ASSERT_EQ(int32(installed->Bounds().Height()) + 1, side);
		EXPECT_TRUE(std::equal(installed->Pixels(), installed->Pixels() + side * side,
			expected->Pixels()))
			<< side << "x" << side;
		// Drawn, not blown up: a blow-up of the 32 pixel icon has at most its 12 colours.
		const std::set<uint32> colours(installed->Pixels(), installed->Pixels() + side * side);
		EXPECT_GT(colours.size(), 24u) << side << "x" << side;
	}
}

// The scalable icon shows what the pixel art shows: at 128 pixels, each 4 x 4 block, seen over
// white, has about the colour of the 32 pixel icon's pixel there, but where a smooth edge falls
// across an outline pixel. (Drawn to the design, 80 % of the blocks are close; the same drawing
// moved by half an art pixel 69 %, by one 63 %; mirrored, or nothing at all, about 50 %.)
TEST_F(InstallTest, TheScalableIconIsDrawnLikeTheProgramsIcon)
{
	BResources resources(Installed("/usr/bin/plavora").c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << resources.Problem();
	size_t length = 0;
	const uint8* icon = static_cast<const uint8*>(resources.LoadResource('ICON', 101, &length));
	ASSERT_NE(icon, nullptr);
	ASSERT_EQ(length, 32u * 32u);
	std::unique_ptr<BBitmap> large(BTranslationUtils::GetBitmap(Installed(IconPath(128)).c_str()));
	ASSERT_NE(large, nullptr);
	ASSERT_EQ(int32(large->Bounds().Width()) + 1, 128);

	int32 close = 0;
	int64 difference = 0;
	for (int32 y = 0; y < 32; y++) {
		for (int32 x = 0; x < 32; x++) {
			int32 block[3] = {0, 0, 0};
			for (int32 dy = 0; dy < 4; dy++) {
				for (int32 dx = 0; dx < 4; dx++) {
					const Rgb pixel = OverWhite(large->Pixels()[(4 * y + dy) * 128 + 4 * x + dx]);
					block[0] += pixel.red;
					block[1] += pixel.green;
					block[2] += pixel.blue;
				}
			}
			const Rgb art = OverWhite(ArgbOf(icon[y * 32 + x]));
			const int32 worst = std::max({std::abs(block[0] / 16 - art.red),
				std::abs(block[1] / 16 - art.green), std::abs(block[2] / 16 - art.blue)});
			close += worst <= 48;
			difference += worst;
		}
	}
	EXPECT_GE(close, 32 * 32 * 3 / 4);
	EXPECT_LE(difference / (32 * 32), 24) << close;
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

// Software centres find the component by its metadata, and the desktop entry by its launchable.
TEST_F(InstallTest, TheInstalledMetadataValidatesWithTheDesktopEntryItLaunches)
{
	const std::string metainfo = Installed("/usr/share/metainfo/" + std::string(kMetainfo));
	ASSERT_TRUE(std::filesystem::is_regular_file(metainfo));
	const CommandResult tree = RunCommand(
		{"appstreamcli", "validate-tree", "--pedantic", "--no-net", fRoot.Path()});
	EXPECT_EQ(tree.exitCode, 0) << tree.out << tree.err;
	const std::string text = ReadText(metainfo);
	EXPECT_NE(text.find("<launchable type=\"desktop-id\">plavora.desktop</launchable>"),
		std::string::npos);
	// The newest release is the one built.
	const std::regex release(R"re(<release version="([^"]+)")re");
	std::smatch match;
	ASSERT_TRUE(std::regex_search(text, match, release));
	EXPECT_EQ(match[1], ProjectVersion());
}

TEST_F(InstallTest, TheManualPagesFormatWithoutAWarningAndCarryTheVersion)
{
	for (const char* page : kManualPages) {
		const std::string path = Installed(std::string("/usr/share/man/man1/") + page);
		ASSERT_TRUE(std::filesystem::is_regular_file(path)) << page;
		const CommandResult result
			= RunCommand({"groff", "-man", "-ww", "-z", "-Tutf8", path}, {{"LC_ALL", "C.UTF-8"}});
		EXPECT_EQ(result.exitCode, 0) << page;
		EXPECT_EQ(result.out + result.err, "") << page;
		const std::vector<std::string> lines = Lines(ReadText(path));
		ASSERT_FALSE(lines.empty()) << page;
		EXPECT_NE(lines[0].find("\"Plavora " + ProjectVersion() + "\""), std::string::npos)
			<< page << ": " << lines[0];
	}
}

// Every option and step that a program's --help lists is described in its manual page.
TEST_F(InstallTest, TheManualPagesDescribeEveryOptionTheProgramsList)
{
	for (const char* program : {"plavora", "plavora-render"}) {
		const std::string page
			= ManualText(Installed(std::string("/usr/share/man/man1/") + program + ".1"));
		ASSERT_FALSE(page.empty()) << program;
		// No display is needed, nor opened, for the help.
		const CommandResult help = RunCommand(
			{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", Installed("/usr/bin/") + program,
				"--help"});
		ASSERT_EQ(help.exitCode, 0) << program << ": " << help.err;
		const std::set<std::string> words = HelpWords(help.out);
		EXPECT_GE(words.size(), 3u) << help.out;
		for (const std::string& word : words)
			EXPECT_NE(page.find(word), std::string::npos) << program << ".1 lacks " << word;
	}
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

// The package that dpkg-buildpackage made from a clean copy of the tree, named by PLAVORA_DEB:
// CI builds it and runs these tests on it. Without a package there is nothing to check.
class DebianPackageTest : public testing::Test {
protected:
	void SetUp() override
	{
		const char* package = std::getenv("PLAVORA_DEB");
		if (package == nullptr || *package == '\0')
			GTEST_SKIP() << "PLAVORA_DEB names no package made by dpkg-buildpackage";
		fPackage = package;
		ASSERT_TRUE(fRoot.IsValid());
		const CommandResult unpacked = RunCommand({"dpkg-deb", "--extract", fPackage, fRoot.Path()});
		ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
	}

	std::string Field(const std::string& name) const
	{
		const CommandResult field = RunCommand({"dpkg-deb", "--field", fPackage, name});
		EXPECT_EQ(field.exitCode, 0) << field.err;
		return field.out;
	}

	std::string Unpacked(const std::string& path) const { return fRoot.Path() + path; }

	std::string fPackage;
	TempFolder fRoot;
};

TEST_F(DebianPackageTest, HoldsTheProgramsTheirPagesPicturesAndDesktopFilesUnderUsr)
{
	const CommandResult contents = RunCommand({"dpkg-deb", "--contents", fPackage});
	ASSERT_EQ(contents.exitCode, 0) << contents.err;
	std::vector<std::string> paths = {"/usr/bin/plavora", "/usr/bin/plavora-render",
		"/usr/share/man/man1/plavora.1.gz", "/usr/share/man/man1/plavora-render.1.gz",
		"/usr/share/applications/plavora.desktop", "/usr/share/metainfo/" + std::string(kMetainfo),
		"/usr/share/icons/hicolor/scalable/apps/plavora.svg", "/usr/share/doc/plavora/copyright",
		"/usr/share/doc/plavora/changelog.gz", "/usr/share/lintian/overrides/plavora",
		"/usr/share/plavora/Screens/Main_Colorfade_1024x768.png",
		"/usr/share/plavora/Screens/Main_Brightness_1600x1200.png"};
	for (int32 side : kIconSides)
		paths.push_back(IconPath(side));
	for (const std::string& path : paths)
		EXPECT_NE(contents.out.find(" ." + path + "\n"), std::string::npos) << path;
	int32 files = 0;
	for (const std::string& line : Lines(contents.out)) {
		const size_t at = line.find(" ./");
		ASSERT_NE(at, std::string::npos) << line;
		const std::string path = line.substr(at + 2);
		EXPECT_TRUE(path == "/" || path.starts_with("/usr/")) << path;
		EXPECT_EQ(path.find("plavora-res"), std::string::npos) << path;
		EXPECT_EQ(path.find("plavora-iconpng"), std::string::npos) << path;
		files += line[0] == '-';
	}
	// The programs, two pages, the desktop entry, the metadata, six icons, eight pictures,
	// the copyright, the changelog and the lintian override.
	EXPECT_EQ(files, 2 + 2 + 2 + 6 + 8 + 3) << contents.out;
}

TEST_F(DebianPackageTest, TheProgramIsStrippedAndHardenedAndKeepsItsResources)
{
	const std::string program = Unpacked("/usr/bin/plavora");
	BResources resources(program.c_str());
	ASSERT_EQ(resources.InitCheck(), B_OK) << "the packaged program: " << resources.Problem();
	BResources built((kBuildFolder + "/bin/plavora").c_str());
	ASSERT_EQ(built.InitCheck(), B_OK) << built.Problem();
	EXPECT_EQ(resources.CountResources(), built.CountResources());
	size_t length = 0;
	const void* signature = resources.LoadResource('MIMS', "BEOS:APP_SIG", &length);
	ASSERT_NE(signature, nullptr);
	EXPECT_STREQ(static_cast<const char*>(signature), "application/x-vnd.Kesh-Plavora");

	for (const std::string& binary : {program, Unpacked("/usr/bin/plavora-render")}) {
		const CommandResult sections = RunCommand({"readelf", "--section-headers", "--wide", binary});
		ASSERT_EQ(sections.exitCode, 0) << sections.err;
		EXPECT_EQ(sections.out.find(" .symtab "), std::string::npos) << binary;
		EXPECT_EQ(sections.out.find(" .debug_info "), std::string::npos) << binary;
		// Relocations read-only after start, all bound at start, position independent, and
		// the stack protector in use.
		const CommandResult segments = RunCommand({"readelf", "--program-headers", "--wide", binary});
		EXPECT_NE(segments.out.find("GNU_RELRO"), std::string::npos) << binary;
		const CommandResult dynamic = RunCommand({"readelf", "--dynamic", "--wide", binary});
		EXPECT_NE(dynamic.out.find("BIND_NOW"), std::string::npos) << dynamic.out;
		EXPECT_NE(dynamic.out.find("PIE"), std::string::npos) << dynamic.out;
		const CommandResult symbols = RunCommand({"readelf", "--dyn-syms", "--wide", binary});
		EXPECT_NE(symbols.out.find("__stack_chk_fail"), std::string::npos) << binary;
	}
}

// Every library the programs name comes from a package the package depends on, and the
// font they draw their text in. The versions come from the libraries' symbols the programs
// use (dpkg-shlibdeps): SDL's, the C library's and the C++ library's carry one.
TEST_F(DebianPackageTest, DependsOnEveryLibraryItLinksAndOnTheFont)
{
	const std::string depends = Field("Depends");
	const std::set<std::string> depended = PackageNames(depends);
	EXPECT_TRUE(depended.count("fonts-dejavu-core")) << depends;
	for (const char* versioned : {"libsdl2-2.0-0 (>= ", "libc6 (>= ", "libstdc++6 (>= "})
		EXPECT_NE(depends.find(versioned), std::string::npos) << versioned << ": " << depends;
	for (const std::string& binary :
		{Unpacked("/usr/bin/plavora"), Unpacked("/usr/bin/plavora-render")}) {
		// With a merged /usr a library may be registered under /usr/lib while the loader
		// finds /lib.
		const CommandResult owners = RunCommand({"sh", "-c",
			"readelf -d \"$1\" | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p' | while read name; do "
			"path=$(ldd \"$1\" | sed -n \"s|^[[:space:]]*$name => \\([^ ]*\\) .*|\\1|p\"); "
			"dpkg -S \"$path\" 2>/dev/null || dpkg -S \"/usr$path\" 2>/dev/null || echo \"?: $name\"; "
			"done | cut -d: -f1 | sort -u",
			"owners", binary});
		ASSERT_EQ(owners.exitCode, 0) << owners.err;
		const std::vector<std::string> packages = Lines(owners.out);
		EXPECT_GE(packages.size(), 5u) << owners.out;
		for (const std::string& owner : packages) {
			EXPECT_NE(owner, "?") << owners.out;
			EXPECT_TRUE(depended.count(owner)) << owner << " is missing from Depends: " << depends;
		}
	}
}

TEST_F(DebianPackageTest, CarriesTheVersionBuiltAMachineReadableCopyrightAndTheChangelog)
{
	EXPECT_EQ(Field("Package"), "plavora\n");
	EXPECT_EQ(Field("Version"), ProjectVersion() + "\n");
	const std::string copyright = ReadText(Unpacked("/usr/share/doc/plavora/copyright"));
	EXPECT_TRUE(copyright.starts_with(
		"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
	EXPECT_NE(copyright.find("\nCopyright: 2026 The Plavora developers\n"), std::string::npos);
	EXPECT_NE(copyright.find("\nLicense: Expat\n"), std::string::npos);
	const CommandResult changelog = RunCommand(
		{"sh", "-c", "gzip -dc \"$1\" | head -n 1", "changelog",
			Unpacked("/usr/share/doc/plavora/changelog.gz")});
	ASSERT_EQ(changelog.exitCode, 0) << changelog.err;
	EXPECT_TRUE(changelog.out.starts_with("plavora (" + ProjectVersion() + ") ")) << changelog.out;
}
