// The Partner-01.01 on the stand-in monitor of radio86rom.h: the reset
// pages, the page-7 RAM swap, the floppy and graphics windows, sectors of a
// "cpm" image from both drives through the WD1793 and 8257 channel 0, the
// tape bit in bit 7, an rkp tape, the screen, and images of the wrong size.
#include "radio86test.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> filled(size_t size, uint8_t seed)
{
	std::vector<uint8_t> v(size);
	for (size_t i = 0; i < size; i++)
		v[i] = uint8_t(i * 7 + (i >> 8) * 3 + seed);
	return v;
}

sys_setup partner_setup(bool tape = false)
{
	sys_setup how;
	how.roms = { { "partner.rom", partner_monitor(tape) },    { "partner_basic.rom", filled(0x2000, 1) },
		         { "partner_graph.rom", filled(0x800, 2) },   { "partner_fdd.rom", filled(0x800, 3) },
		         { "partner_graph.fnt", filled(0x2000, 4) }, { "partner.fnt", r86_font(0x2000) } };
	return how;
}

const size_t DISK = 2 * 80 * 5 * 1024;

// Sector s (from 1) of track t, side h: every byte tells where it is.
std::string disk(uint8_t seed)
{
	std::string d(DISK, '\0');
	for (size_t i = 0; i < DISK; i++)
		d[i] = char(i / 1024 * 11 + i % 1024 + seed);
	return d;
}

size_t sector_at(unsigned track, unsigned head, unsigned sector)
{
	return ((track * 2 + head) * 5 + sector - 1) * 1024;
}

uint8_t result(sys_machine &m, unsigned which)
{
	return sys_peek(m, R86_RESULTS + which);
}

TEST(Partner, Record)
{
	sys_expect_record("partner", "radio86", 0x8, { "Partner-01.01", "SAM SKB VM" });
}

TEST(Partner, PagesWindowsAndTwoSectors)
{
	sys_setup how = partner_setup();
	const std::string one = disk(0x00), zero = disk(0x80);
	how.media = { { "flop2", "one.cpm", one }, { "flop1", "zero.cpm", zero } };
	sys_machine m("partner", how);
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS)) << "the stand-in never finished";
	const std::vector<uint8_t> monitor = partner_monitor(false);
	EXPECT_EQ(result(m, PARTNER_ZERO), monitor[0]);
	EXPECT_EQ(result(m, PARTNER_ZERO_AFTER_WRITE), monitor[0]) << "the monitor ROM is read only";
	EXPECT_EQ(result(m, PARTNER_DC00), monitor[0]);
	EXPECT_EQ(result(m, PARTNER_PAGE7_0000), 0xa5) << "page 7: RAM 8000 at 0000";
	EXPECT_EQ(result(m, PARTNER_PAGE7_9800), 0x3c) << "page 7: RAM 1800 at 9800";
	EXPECT_EQ(result(m, PARTNER_FLOPPY_BIOS), filled(0x800, 3)[0]);
	EXPECT_EQ(result(m, PARTNER_DD00), 0x00);
	EXPECT_EQ(result(m, PARTNER_TRACK), 0x5a) << "the WD1793's track register at DC01";
	EXPECT_EQ(result(m, PARTNER_GRAPHICS), filled(0x800, 2)[0]);
	EXPECT_EQ(result(m, PARTNER_GRAPHICS_FONT), filled(0x2000, 4)[0]);
	EXPECT_EQ(result(m, PARTNER_STATUS_1) & 0x1d, 0) << "no error";
	EXPECT_EQ(result(m, PARTNER_STATUS_2) & 0x1d, 0) << "no error";
	const size_t first = sector_at(0, 0, 1), second = sector_at(0, 1, 1);
	for (size_t i = 0; i < 1024; i++)
	{
		ASSERT_EQ(sys_peek(m, offs_t(PARTNER_SECTOR_1 + i)), uint8_t(one[first + i])) << "48h: drive 1 side 0, byte " << i;
		ASSERT_EQ(sys_peek(m, offs_t(PARTNER_SECTOR_2 + i)), uint8_t(zero[second + i])) << "C0h: drive 0 side 1, byte " << i;
	}
	m.run_frames(3);
	// no cursor (it sits a character early); GPA 1 picks the set at 0x800
	EXPECT_EQ(sys_picture_difference(sys_frame(m), r86_screen(m, r86_font(0x2000), 0, false, 0x800)), "");
}

TEST(Partner, TapeInBitSevenAndAnRkpFile)
{
	{
		sys_setup how = partner_setup();
		how.media = { { "cassette", "t.rkp", r86_tape_file("rkp", R86_TAPE, { 1, 2, 3 }) } };
		sys_machine m("partner", how);
		ASSERT_TRUE(sys_run_to_status(m, R86_STATUS));
		s2_play_tape(m);
		r86_expect_tape_bit(m, 0xd902, 0x80);
	}
	r86_expect_tape_loads("partner", partner_setup(true), "rkp");
}

TEST(Partner, DiskImagesOfOtherSizesAreRefused)
{
	for (size_t size : { DISK - 1, DISK + 1, DISK / 2, size_t(1) })
	{
		SCOPED_TRACE(size);
		sys_setup how = partner_setup();
		how.media = { { "flop1", "bad.cpm", std::string(size, '\x5a') } };
		testing::internal::CaptureStderr();
		EXPECT_ANY_THROW(sys_machine("partner", how));
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("bad.cpm"), std::string::npos) << printed;
	}
}

} // namespace
