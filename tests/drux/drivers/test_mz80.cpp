// test_mz80.cpp - the MZ-80K, MZ-80A and MZ-80B on their records, through
// monitors of our own assembled with pasmo: the strobe register, the PPI's
// blink and 32-frame bits, the keyboard lines and the character screen in
// both bit orders.
#include "mztest.h"

#include "emu/input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Names are the short system names; a parent of "0" marks a set that is no clone, so mz80k hangs
// off mz80kj and not the other way round.
TEST(Mz80Records, ParentsAndFlags)
{
	const struct { const char *name, *parent; uint32_t flags; const char *words[2]; } rows[] = {
		{ "mz80kj", "0", 0, { "MZ-80K (Japanese)", "mz80k.jpn" } },
		{ "mz80k", "mz80kj", 0, { "80ktc.rom", "sp1002" } },
		{ "mz80a", "0", GAME_NOT_WORKING, { "MZ-80A", "mz80afi.rom" } },
		{ "mz80b", "0", GAME_NOT_WORKING, { "MZ-80B", "mzfont.rom" } },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, { r.words[0], r.words[1] });
}

TEST(Mz80Ports, StrobeReadsTempoInBitZeroOnly)
{
	sys_machine m("mz80k", mz_setup("mz80k", ""));
	m.run_frames(1);
	std::set<int> seen;
	// Steps of 23 cycles sample the tempo at many phases while i & 3 walks the addresses E008 to
	// E00B. The exact set at the end then asks for both states of bit 0 and for no change in the
	// other bits.
	for (int i = 0; i < 400; i++)
	{
		m.run_cycles(23);
		seen.insert(sys_peek(m, offs_t(0xe008 + (i & 3))));
	}
	EXPECT_EQ(seen, (std::set<int>{ 0x7e, 0x7f }));
}

TEST(Mz80Ports, BlinkEveryFrameAndBitSixForThirtyTwoFrames)
{
	sys_machine m("mz80kj", mz_setup("mz80kj", ""));
	m.run_frames(1);
	sys_poke(m, 0xe003, 0x8b);   // A out, B and C in
	std::vector<int> bit6, bit7;
	for (int frame = 0; frame < 160; frame++)
	{
		m.run_frames(1);
		const uint8_t c = sys_peek(m, 0xe002);
		bit6.push_back((c >> 6) & 1);
		bit7.push_back((c >> 7) & 1);
		ASSERT_EQ(c & 0x0f, 0);
	}
	// runs of bit 6 between its changes are 32 frames long
	std::vector<int> runs;
	// The run still open at the end is not stored, and the first one stored may have begun before
	// sampling, so the length check below starts at run 1.
	int length = 1;
	for (size_t i = 1; i < bit6.size(); i++)
		if (bit6[i] == bit6[i - 1])
			length++;
		else
		{
			runs.push_back(length);
			length = 1;
		}
	// With a change each 32 frames, 160 samples hold at least four changes. Without this floor a
	// bit that stood still would leave the loop nothing to check and pass.
	ASSERT_GE(runs.size(), 3u);
	for (size_t i = 1; i < runs.size(); i++)
		EXPECT_EQ(runs[i], 32) << "run " << i;
	for (size_t i = 1; i < bit7.size(); i++)
		ASSERT_NE(bit7[i], bit7[i - 1]) << "frame " << i;
}

TEST(Mz80Keyboard, LinesByRow)
{
	const struct { const char *system; uint8_t row; input_item_id key; uint8_t reads; } rows[] = {
		{ "mz80k", 0, ITEM_ID_1, 0xfe },      { "mz80k", 9, ITEM_ID_SPACE, 0xfd },
		{ "mz80k", 8, ITEM_ID_ENTER, 0xef },  { "mz80k", 12, ITEM_ID_1, 0xff },
		{ "mz80k", 15, ITEM_ID_SPACE, 0xff }, { "mz80a", 1, ITEM_ID_Z, 0xfe },
		{ "mz80a", 0, ITEM_ID_LSHIFT, 0xfe }, { "mz80a", 12, ITEM_ID_Z, 0xff },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " row " + std::to_string(r.row));
		sys_machine m(r.system, mz_setup(r.system, ""));
		m.press(r.key);
		m.run_frames(1);
		// The mode word goes before the row, because setting an 8255's mode clears its output
		// latches.
		sys_poke(m, 0xe003, 0x8b);
		sys_poke(m, 0xe000, r.row);
		EXPECT_EQ(sys_peek(m, 0xe001), r.reads);
	}
}

TEST(Mz80Display, CharactersInEachSetsBitOrder)
{
	// The fill stores C, the low byte of the countdown, so cell n holds (1000 - n) & FFh: cell 0
	// gets E8h, cell 1 E7h.
	const std::string body = R"(
	ld hl,0d000h
	ld bc,1000
fill	ld (hl),c
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
)";
	for (const char *system : { "mz80k", "mz80kj", "mz80b" })
	{
		SCOPED_TRACE(system);
		const bool bit0_left = std::string(system) == "mz80kj";
		sys_machine m(system, mz_setup(system, body));
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
		const sys_picture want = sys_computed_picture(320, 200, [&](int x, int y) {
			const int cell = (y / 8) * 40 + x / 8;
			const uint8_t row = mz_glyph_row(uint8_t(1000 - cell), y % 8);
			// Of the three systems just mz80kj has bit 0 at the left; the other two take pixel 0
			// from bit 7.
			const int bit = bit0_left ? x % 8 : 7 - x % 8;
			return ((row >> bit) & 1) ? 0xffffffu : 0u;
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

} // namespace
