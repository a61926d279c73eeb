// SPDX-License-Identifier: MIT
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <FlattenedMessage.h>
#include <Resources.h>
#include <SystemColors.h>
#include <VersionInfo.h>

// The identity resources attached to the built executable, read back with the kit's reader.
namespace {

// The macro has to expand to a quoted string, because the compiler joins it to the path by placing
// two literals side by side.
const std::string kProgram = PLAVORA_BIN_DIR "/plavora";

// The + 1 takes in the terminating NUL, so "ab" gives three bytes. A resource stored without its
// NUL then compares unequal.
std::vector<uint8> Text(const char* text)
{
	return std::vector<uint8>(text, text + std::strlen(text) + 1);
}

// Each test gets a fresh fixture and opens the executable again. A failed ASSERT in SetUp keeps
// the test body from running, so the tests can rely on an open file.
class IdentityTest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(fResources.SetTo(kProgram.c_str()), B_OK)
			<< kProgram << ": " << fResources.Problem();
	}

	// Returns a copy of the bytes. A missing resource and one of zero length both give an empty
	// vector, which the callers' size or content checks then catch.
	std::vector<uint8> Load(type_code type, int32 id) const
	{
		size_t length = 0;
		const void* data = fResources.LoadResource(type, id, &length);
		if (data == nullptr)
			return {};
		const uint8* bytes = static_cast<const uint8*>(data);
		return std::vector<uint8>(bytes, bytes + length);
	}

	BResources fResources;
};

// Pixels of an icon, in the system colours.
struct Icon {
	int32 side;
	std::vector<uint8> pixels;

	// Rows are stored one after another: with side 32, (3, 2) is index 2 * 32 + 3 = 67. There is
	// no range check, so tests assert the size of pixels before calling this.
	uint8 At(int32 x, int32 y) const { return pixels[size_t(y * side + x)]; }
	bool Opaque(int32 x, int32 y) const { return At(x, y) != B_TRANSPARENT_MAGIC_CMAP8; }
	// The plain mean of the three channels, rounded down: (255, 255, 0) gives 170.
	int Brightness(int32 x, int32 y) const
	{
		const rgb_color color = kit::SystemColorMap()[At(x, y)];
		return (color.red + color.green + color.blue) / 3;
	}
};

}  // namespace

TEST_F(IdentityTest, CarriesExactlyTheIdentityResources)
{
	struct Expected {
		type_code type;
		int32 id;
		const char* name;
		size_t size;
	};
	// The order counts, since entries are compared by index. The string sizes include the NUL (30
	// characters + 1 = 31), and the icons take one byte a pixel (32 * 32 = 1024).
	const Expected table[] = {
		{'MIMS', 1, "BEOS:APP_SIG", 31},
		{'MIMS', 2, "BEOS:TYPE", 35},
		{'APPV', 1, "BEOS:APP_VERSION", 680},
		{'MSGG', 1, "BEOS:FILE_TYPES", 12},
		{'ICON', 101, "BEOS:L:STD_ICON", 1024},
		{'MICN', 101, "BEOS:M:STD_ICON", 256},
	};
	// This must stop the test on a mismatch, or the loop could read past the end of table.
	ASSERT_EQ(fResources.CountResources(), int32(std::size(table)));
	for (int32 index = 0; index < fResources.CountResources(); index++) {
		type_code type;
		int32 id;
		const char* name;
		size_t length;
		ASSERT_TRUE(fResources.GetResourceInfo(index, &type, &id, &name, &length));
		const Expected& expected = table[index];
		EXPECT_EQ(type, expected.type) << index;
		EXPECT_EQ(id, expected.id) << index;
		EXPECT_STREQ(name, expected.name) << index;
		EXPECT_EQ(length, expected.size) << index;
	}
}

TEST_F(IdentityTest, TheSignatureAndTypeAreNulTerminated)
{
	EXPECT_EQ(Load('MIMS', 1), Text("application/x-vnd.Kesh-Plavora"));
	EXPECT_EQ(Load('MIMS', 2), Text("application/x-vnd.Be-elfexecutable"));
}

TEST_F(IdentityTest, TheVersionIsZeroOneZeroDevelopmentThenAnEmptySystemVersion)
{
	const std::vector<uint8> bytes = Load('APPV', 1);
	// The slices below rely on this size: the first half describes the application, the second the
	// system.
	ASSERT_EQ(bytes.size(), 2 * kit::B_VERSION_INFO_SIZE);
	const std::vector<uint8> numbers(bytes.begin(), bytes.begin() + 20);
	// major 0, middle 1, minor 0, variety 0 (development), internal 0, little-endian
	const std::vector<uint8> expected
		= {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(numbers, expected);

	version_info app;
	ASSERT_EQ(kit::ReadVersionInfo(std::span(bytes).first(kit::B_VERSION_INFO_SIZE), &app), B_OK);
	EXPECT_STREQ(app.short_info, "Plavora");
	EXPECT_NE(std::strstr(app.long_info, "Copyright"), nullptr) << app.long_info;
	// Each text is padded with zeros to the end of its field.
	const size_t shortLength = std::strlen(app.short_info);
	// Starts at the terminator itself, index 7 for "Plavora", and runs to the end of the array.
	for (size_t i = shortLength; i < sizeof(app.short_info); i++)
		EXPECT_EQ(app.short_info[i], 0) << i;
	for (size_t i = std::strlen(app.long_info); i < sizeof(app.long_info); i++)
		EXPECT_EQ(app.long_info[i], 0) << i;

	const std::vector<uint8> system(bytes.begin() + kit::B_VERSION_INFO_SIZE, bytes.end());
	EXPECT_EQ(system, std::vector<uint8>(kit::B_VERSION_INFO_SIZE, 0));
}

TEST_F(IdentityTest, TheFileTypesAreAnEmptyMessage)
{
	std::vector<uint8> empty;
	ASSERT_EQ(kit::FlattenMessage(BMessage(0), &empty), B_OK);
	EXPECT_EQ(Load('MSGG', 1), empty);
	// Starts with a what of 1, so that reading 0 afterwards shows that unflattening set it.
	BMessage message(1);
	ASSERT_EQ(kit::UnflattenMessage(Load('MSGG', 1), &message), B_OK);
	EXPECT_EQ(message.what, 0u);
	EXPECT_TRUE(message.IsEmpty());
}

TEST_F(IdentityTest, TheIconsStandOnATransparentBackground)
{
	const Icon icons[] = {{32, Load('ICON', 101)}, {16, Load('MICN', 101)}};
	for (const Icon& icon : icons) {
		ASSERT_EQ(icon.pixels.size(), size_t(icon.side * icon.side));
		const int32 last = icon.side - 1;
		for (int32 i = 0; i < icon.side; i++)
			EXPECT_FALSE(icon.Opaque(i, 0)) << icon.side << ": top row, column " << i;
		EXPECT_FALSE(icon.Opaque(0, last)) << icon.side;
		EXPECT_FALSE(icon.Opaque(last, last)) << icon.side;
		int opaque = 0;
		int black = 0;
		for (uint8 index : icon.pixels) {
			opaque += index != B_TRANSPARENT_MAGIC_CMAP8;
			black += index == 0;
		}
		// More than 341 drawn pixels for the large icon, more than 85 for the mini one.
		EXPECT_GT(opaque, icon.side * icon.side / 3) << icon.side;
		EXPECT_GT(black, icon.side) << icon.side << ": the outline";
	}
}

TEST_F(IdentityTest, TheScreenFacesLeftAndTheShadowFallsToTheLowerRight)
{
	const Icon icons[] = {{32, Load('ICON', 101)}, {16, Load('MICN', 101)}};
	for (const Icon& icon : icons) {
		ASSERT_EQ(icon.pixels.size(), size_t(icon.side * icon.side));
		const int32 half = icon.side / 2;
		int darkLeft = 0;
		int darkRight = 0;
		int brightOnScreen = 0;
		int shadowLowerRight = 0;
		for (int32 y = 0; y < icon.side; y++) {
			for (int32 x = 0; x < icon.side; x++) {
				// Index 0 is the outline's black; counting it would blur the comparison of dark
				// pixels on the left and right.
				if (!icon.Opaque(x, y) || icon.At(x, y) == 0)
					continue;
				const rgb_color color = kit::SystemColorMap()[icon.At(x, y)];
				const bool grey = color.red == color.green && color.green == color.blue;
				if (icon.Brightness(x, y) < 60)
					(x < half ? darkLeft : darkRight)++;
				if (!grey && icon.Brightness(x, y) > 150 && x < half)
					brightOnScreen++;
				// For side 32 this is x from 24 and y from 16; for side 16, x from 12 and y from
				// 8.
				if (grey && icon.Brightness(x, y) > 170 && x >= icon.side * 3 / 4
					&& y >= half)
					shadowLowerRight++;
			}
		}
		// Strictly greater, so even with no dark pixel on the right, at least one is needed on the
		// left.
		EXPECT_GT(darkLeft, 4 * darkRight) << icon.side;
		EXPECT_GT(brightOnScreen, 2) << icon.side << ": the bright lines";
		EXPECT_GT(shadowLowerRight, icon.side / 4) << icon.side << ": the shadow";
	}
}

TEST_F(IdentityTest, TheMiniIconIsTheLargeOneAtHalfSize)
{
	const Icon large{32, Load('ICON', 101)};
	const Icon mini{16, Load('MICN', 101)};
	ASSERT_EQ(large.pixels.size(), 1024u);
	ASSERT_EQ(mini.pixels.size(), 256u);
	// Where the large icon's 2 x 2 block is mostly drawn, the mini icon's pixel is drawn.
	int agreeing = 0;
	for (int32 y = 0; y < 16; y++) {
		for (int32 x = 0; x < 16; x++) {
			const int drawn = large.Opaque(2 * x, 2 * y) + large.Opaque(2 * x + 1, 2 * y)
				+ large.Opaque(2 * x, 2 * y + 1) + large.Opaque(2 * x + 1, 2 * y + 1);
			// Two drawn pixels of four are a tie and agree with either result. Three or four need
			// a drawn mini pixel, none or one a transparent one.
			if (drawn == 2 || (drawn > 2) == mini.Opaque(x, y))
				agreeing++;
		}
	}
	// The bound is 230 after integer division, so up to 26 pixels may disagree.
	EXPECT_GE(agreeing, 256 * 9 / 10);
}
