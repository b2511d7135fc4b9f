// Tests for the laserdisc VBI decoder and the packed records.
#include "lib/util/vbiparse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int WIDTH = 720;
constexpr int PERIOD = 28;          // samples per bit
// Black samples ahead of the first bit. 20 + 24 * 28 = 692, so a whole code fits into WIDTH and
// leaves 28 black samples after it.
constexpr int LEADIN = 20;

// A Manchester line: each bit is low-high (1) or high-low (0); strong bits
// swing fully, weak ones less (but still past the slicer thresholds).
std::vector<uint16_t> manchester_line(uint32_t code, int shift, uint32_t weakmask = 0)
{
	std::vector<uint16_t> line(WIDTH, 0);
	for (int i = 0; i < 24; i++)
	{
		// Bit 23 of the code goes out first, and weakmask is read the same way, so a mask lines up
		// with the code's hex digits: 0x000fff weakens the last three.
		const bool bit = (code >> (23 - i)) & 1;
		const bool weak = (weakmask >> (23 - i)) & 1;
		const int lo = weak ? 40 : 0, hi = weak ? 215 : 255;
		for (int s = 0; s < PERIOD; s++)
		{
			const bool firsthalf = s < PERIOD / 2;
			// A 1 is low in its first half and high in its second, a 0 the reverse. A full-swing
			// code with its top bit set therefore starts low, merges with the black lead-in and
			// has its first edge at mid-bit, at sample 20 + 14 = 34.
			const int level = (firsthalf != bit) ? hi : lo;
			line[LEADIN + i * PERIOD + s] = uint16_t(level << shift);
		}
	}
	return line;
}

// A field of 20 lines with a white flag and codes on lines 16-18 (0 = blank).
std::vector<uint16_t> make_field(bool white, uint32_t l16, uint32_t l17, uint32_t l18, uint32_t weak17 = 0, uint32_t weak18 = 0)
{
	std::vector<uint16_t> field(20 * WIDTH, 0);
	// The flag covers samples 20 to 699 of row 11. The black ends stay, so the line holds both
	// dark and bright levels.
	if (white)
		for (int x = 20; x < WIDTH - 20; x++)
			field[11 * WIDTH + x] = 230;
	const uint32_t codes[3] = { l16, l17, l18 };
	const uint32_t weak[3] = { 0, weak17, weak18 };
	for (int line = 0; line < 3; line++)
		if (codes[line] != 0)
		{
			const std::vector<uint16_t> src = manchester_line(codes[line], 0, weak[line]);
			std::copy(src.begin(), src.end(), field.begin() + (16 + line) * WIDTH);
		}
	return field;
}

TEST(Vbi, ManchesterDecodesCodes)
{
	// 0xffffff has an edge every 14 samples and 0xaaaaaa one every 28, so the decoder meets both
	// extremes of edge spacing.
	for (uint32_t code : { 0xf12345u, 0x8ba000u, 0x800001u, 0xffffffu, 0x88ffffu, 0xaaaaaau })
		for (int shift : { 0, 8 })
		{
			const std::vector<uint16_t> line = manchester_line(code, shift);
			uint32_t bits[24];
			ASSERT_EQ(vbi_parse_manchester_code(line.data(), WIDTH, shift, 24, bits), 24) << std::hex << code;
			uint32_t decoded = 0;
			for (uint32_t b : bits)
			{
				// Entries come most significant bit first. Bit 0 of an entry is the decoded value,
				// and the word as a whole serves as its strength.
				decoded = (decoded << 1) | (b & 1);
				EXPECT_GT(b, 1000u);   // a full swing over a bit is a confident bit
			}
			EXPECT_EQ(decoded, code) << std::hex << code << " shift " << shift;
		}
}

TEST(Vbi, LinesWithoutSignal)
{
	uint32_t bits[24];
	const std::vector<uint16_t> flat(WIDTH, 128);
	EXPECT_EQ(vbi_parse_white_flag(flat.data(), WIDTH, 0), 0);
	EXPECT_EQ(vbi_parse_manchester_code(flat.data(), WIDTH, 0, 24, bits), 0);

	// a code that never reaches 128
	std::vector<uint16_t> dim = manchester_line(0xf12345, 0);
	// Halving takes 255 down to 127, just under the level named above, while the timing of a good
	// code stays intact.
	for (uint16_t &s : dim)
		s = uint16_t(s / 2);
	EXPECT_EQ(vbi_parse_manchester_code(dim.data(), WIDTH, 0, 24, bits), 0);

	// widths outside 1-1024
	const std::vector<uint16_t> wide(2000, 0);
	// The buffer holds 2000 samples, so a width of 1025 is refused for its size and not for lack
	// of data.
	EXPECT_EQ(vbi_parse_manchester_code(wide.data(), 1025, 0, 24, bits), 0);
	EXPECT_EQ(vbi_parse_manchester_code(wide.data(), 0, 0, 24, bits), 0);

	// a single edge and then nothing: no clock fits
	std::vector<uint16_t> step(WIDTH, 0);
	std::fill(step.begin() + 100, step.end(), 255);
	EXPECT_EQ(vbi_parse_manchester_code(step.data(), WIDTH, 0, 24, bits), 0);
}

TEST(Vbi, WhiteFlag)
{
	struct flag_case
	{
		const char *name;
		// Runs of equal samples, laid end to end. The counts add up to 200 in each case, so the 2
		// outliers at 255 are exactly one percent.
		std::vector<std::pair<int, int>> levels;     // level, sample count
		int expected;
	};
	const flag_case cases[] =
	{
		{ "mostly white", { { 20, 10 }, { 200, 190 } }, 1 },
		{ "mostly black", { { 20, 190 }, { 200, 10 } }, 0 },
		{ "grey with white specks", { { 20, 20 }, { 120, 170 }, { 200, 10 } }, 0 },
		{ "small spread", { { 25, 50 }, { 34, 150 } }, 0 },
		{ "one percent of bright outliers ignored", { { 20, 22 }, { 180, 176 }, { 255, 2 } }, 1 },
	};
	for (const flag_case &c : cases)
	{
		std::vector<uint16_t> line;
		for (auto [level, count] : c.levels)
			line.insert(line.end(), count, uint16_t(level << 4));
		// The levels were stored 4 bits up, so the call has to be given the same shift.
		EXPECT_EQ(vbi_parse_white_flag(line.data(), int(line.size()), 4), c.expected) << c.name;
	}
}

TEST(Vbi, ParseAllPicksBestLine1718Code)
{
	struct best_case
	{
		const char *name;
		uint32_t l17, l18, weak17, weak18;
		uint32_t best;
	};
	const best_case cases[] =
	{
		{ "equal", 0xf12345, 0xf12345, 0, 0, 0xf12345 },
		{ "only 18", 0, 0x8ba000, 0, 0, 0x8ba000 },
		{ "only 17", 0x8ba000, 0, 0, 0, 0x8ba000 },
		{ "17 not decimal", 0xf1234a, 0xf12345, 0, 0, 0xf12345 },
		{ "18 not decimal", 0xf12345, 0xf1234a, 0, 0, 0xf12345 },
		// both plausible: each bit from the surer line
		{ "merge frame numbers", 0xf12345, 0xf19999, 0x000fff, 0xfff000, 0xf12999 },
		{ "merge other codes", 0x8ba000, 0x8ba0ff, 0x0000ff, 0xffff00, 0x8ba0ff },
		{ "merge with line 17 surer throughout", 0x8ba000, 0x8ba0ff, 0, 0xffffff, 0x8ba000 },
	};
	for (const best_case &c : cases)
	{
		const std::vector<uint16_t> field = make_field(true, 0x88ffff, c.l17, c.l18, c.weak17, c.weak18);
		// Declared without initial values: the checks below rely on vbi_parse_all setting the
		// fields they read.
		vbi_metadata vbi;
		vbi_parse_all(field.data(), WIDTH, WIDTH, 0, &vbi);
		EXPECT_EQ(vbi.white, 1) << c.name;
		EXPECT_EQ(vbi.line16, 0x88ffffu) << c.name;
		// The per-line fields keep what each line carried, even where the combined code equals
		// neither of them.
		EXPECT_EQ(vbi.line17, c.l17) << c.name;
		EXPECT_EQ(vbi.line18, c.l18) << c.name;
		EXPECT_EQ(vbi.line1718, c.best) << std::hex << c.name;
	}

	const std::vector<uint16_t> blank = make_field(false, 0, 0, 0);
	vbi_metadata vbi;
	vbi_parse_all(blank.data(), WIDTH, WIDTH, 0, &vbi);
	EXPECT_EQ(vbi.white, 0);
	// The OR is 0 only if all four codes are 0.
	EXPECT_EQ(vbi.line16 | vbi.line17 | vbi.line18 | vbi.line1718, 0u);
}

TEST(Vbi, PackAndUnpack)
{
	vbi_metadata vbi = { 1, 0, 0, 0, 0 };
	uint8_t packed[VBI_PACKED_BYTES];
	vbi_metadata_pack(packed, 0x012345, &vbi);
	// Three bytes of frame number, high byte first, then the white flag. The twelve bytes missing
	// from the initializer are zero, which matches four empty 3-byte codes.
	const uint8_t expected[VBI_PACKED_BYTES] = { 0x01, 0x23, 0x45, 0x01 };
	EXPECT_EQ(std::vector<uint8_t>(packed, packed + 16), std::vector<uint8_t>(expected, expected + 16));

	vbi_metadata full = { 1, 0x88ffff, 0xf12345, 0xf12346, 0xf12345 };
	vbi_metadata_pack(packed, 0xabcdef, &full);
	const uint8_t expected_full[VBI_PACKED_BYTES] = { 0xab, 0xcd, 0xef, 0x01, 0x88, 0xff, 0xff, 0xf1, 0x23, 0x45, 0xf1, 0x23, 0x46, 0xf1, 0x23, 0x45 };
	EXPECT_EQ(std::vector<uint8_t>(packed, packed + 16), std::vector<uint8_t>(expected_full, expected_full + 16));

	vbi_metadata back;
	uint32_t framenum = 0;
	vbi_metadata_unpack(&back, &framenum, packed);
	EXPECT_EQ(framenum, 0xabcdefu);
	EXPECT_EQ(back.white, 1);
	EXPECT_EQ(back.line16, full.line16);
	EXPECT_EQ(back.line17, full.line17);
	EXPECT_EQ(back.line18, full.line18);
	EXPECT_EQ(back.line1718, full.line1718);
	// The frame number output is optional; null skips it.
	vbi_metadata_unpack(&back, nullptr, packed);
	EXPECT_EQ(back.line1718, full.line1718);
}

} // anonymous namespace
