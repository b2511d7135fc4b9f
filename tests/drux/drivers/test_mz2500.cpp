// test_mz2500.cpp - the MZ-2500 on its record, through an IPL of our own
// assembled with pasmo: the indexed bank registers and the PCG/kanji page,
// the interrupt vector register, the file ROM port and its wrap, and floppy
// images of the wrong size.
#include "mztest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup mz2500_setup(const std::string &body) { return mz_setup("mz2500", body, MZ2500_STATUS); }

TEST(Mz2500Record, FlagsAndRoms)
{
	sys_expect_record("mz2500", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "MZ-2500", "ipl.rom", "kanji.rom", "dict.rom", "file.rom", "cg.rom" });
}

TEST(Mz2500Banks, IndexedRegistersAndThePcgPage)
{
	sys_machine m("mz2500", mz2500_setup(""));
	m.run_frames(1);
	ASSERT_EQ(sys_peek(m, MZ2500_STATUS), 0);
	// the reset's identity layout
	sys_out(m, 0xb4, 0);
	for (int w = 0; w < 8; w++)
		EXPECT_EQ(sys_in(m, 0xb5), w);
	EXPECT_EQ(sys_in(m, 0xb4), 0);

	sys_out(m, 0xb4, 6);
	sys_out(m, 0xb5, 0x39);
	sys_out(m, 0xb5, 0x3a);
	EXPECT_EQ(sys_in(m, 0xb4), 0);   // the next write goes to window 0
	sys_out(m, 0xb4, 6);
	EXPECT_EQ(sys_in(m, 0xb5), 0x39);
	EXPECT_EQ(sys_in(m, 0xb5), 0x3a);
	sys_out(m, 0xb4, 5);
	sys_out(m, 0xb5, 0x7a);   // six bits kept: window 5 on page 0x3A too
	sys_out(m, 0xb4, 5);
	EXPECT_EQ(sys_in(m, 0xb5), 0x3a);

	// windows 5 and 7 share page 0x3A
	sys_poke(m, 0xe123, 0x5c);
	EXPECT_EQ(sys_peek(m, 0xa123), 0x5c);
	// window 6: the PCG while kanji bank bit 7 is clear, else kanji ROM bank
	// (bank 3 here) read only
	sys_poke(m, 0xc010, 0xa7);
	EXPECT_EQ(sys_peek(m, 0xc010), 0xa7);
	sys_out(m, 0xcf, 0x83);
	const size_t kanji = (3 << 11) + 0x10;
	EXPECT_EQ(sys_peek(m, 0xc010), uint8_t((kanji >> 11) + kanji));
	EXPECT_EQ(sys_peek(m, 0xc810), uint8_t((kanji >> 11) + kanji));   // 2 KB banks repeat
	sys_poke(m, 0xc010, 0x00);
	sys_out(m, 0xcf, 0x03);
	EXPECT_EQ(sys_peek(m, 0xc010), 0xa7);
}

TEST(Mz2500Interrupts, VectorRegisterBitsChooseTheVectors)
{
	// IM 2 with I = 90h: the VBLANK vector 20h or the reset's EFh picks the
	// handler that marks status + 10h
	const struct { uint8_t sel; uint8_t mark; } rows[] = {
		{ 0xc0, 0x20 }, { 0x80, 0x20 }, { 0x40, 0xef }, { 0x10, 0xef }, { 0xf0, 0x20 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.sel));
		char body[900];
		std::snprintf(body, sizeof(body), R"(
	ld hl,mark20
	ld (9020h),hl
	ld hl,markef
	ld (90efh),hl
	xor a
	ld (status+10h),a
	ld a,0%02xh
	out (0c6h),a
	ld a,20h
	out (0c7h),a
	ld a,90h
	ld i,a
	im 2
	ei
wait	ld a,(status+10h)
	or a
	jr z,wait
	di
	jr done
mark20	ld a,20h
	ld (status+10h),a
	ei
	reti
markef	ld a,0efh
	ld (status+10h),a
	ei
	reti
done
)", r.sel);
		sys_machine m("mz2500", mz2500_setup(body));
		m.run_frames(3);
		ASSERT_EQ(sys_peek(m, MZ2500_STATUS), 0);
		EXPECT_EQ(sys_peek(m, MZ2500_STATUS + 0x10), r.mark);
	}
}

TEST(Mz2500FileRom, ConsecutiveReadsAndTheWrap)
{
	sys_machine m("mz2500", mz2500_setup(""));
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0xa9), mz2500_file_byte(0));
	EXPECT_EQ(sys_in(m, 0xa9), mz2500_file_byte(1));
	// bits 15-8 of the address; the low byte stays 02
	sys_out(m, 0xa8, 0x7f);
	for (size_t i = 2; i < 0x100; i++)
		ASSERT_EQ(sys_in(m, 0xa9), mz2500_file_byte(0x7f00 + i)) << i;
	// past the ROM's 0x8000 bytes the reads wrap to its start
	EXPECT_EQ(sys_in(m, 0xa9), mz2500_file_byte(0));
	EXPECT_EQ(sys_in(m, 0xa9), mz2500_file_byte(1));
}

TEST(Mz2500Floppy, ImagesOfTheWrongSizeAreRefused)
{
	temp_dir dir;
	sys_write_rom_set(dir, "mz2500", mz_rom_files("mz2500", sys_assemble(ASM_Z80, mz_rom_source("", MZ2500_STATUS))));
	const struct { size_t size; bool loads; } rows[] = {
		{ 655360, true }, { 655359, false }, { 655361, false }, { 1000, false }, { 0, false },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.size);
		ASSERT_TRUE(dir.write("disk.2d", std::string(r.size, '\xe5')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "mz2500 -rompath . -flop1 disk.2d -video none -nosound "
		                                             "-nothrottle -seconds_to_run 1",
		                                 &status);
		if (r.loads)
			EXPECT_EQ(status, 0) << out;
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(out.find("failed"), std::string::npos) << out;
		}
	}
}

} // namespace
