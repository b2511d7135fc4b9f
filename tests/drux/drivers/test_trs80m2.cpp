// test_trs80m2.cpp - the TRS-80 Model II and 16 on their records, through a
// boot ROM of our own assembled with pasmo: the boot overlay and the RAM
// pages, the CRTC clock, a Z80 DMA block move and a DMA-fed sector read
// from the WD179x, and the keyboard's codes through the CTC interrupt on
// the daisy chain.
#include "floppytest.h"
#include "outside_tool.h"
#include "systest.h"
#include "trs80m2rom.h"

#include "emu/input.h"
#include "emu/machine.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &body, const std::string &tables = "", const char *file = "8043216.u11")
{
	sys_setup how;
	how.roms = { { file, sys_assemble(ASM_Z80, trs80m2_rom_source(body, tables), 0) } };
	return how;
}

TEST(Trs80m2Records, ConfigurationsAndRomSets)
{
	sys_expect_record("trs80m2", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "TRS-80 Model II", "1979", "Tandy Radio Shack", "8043216.u11", "8043316.u9", "65-1991.z4",
	                    "\"u12\"", "4000000", ">32768<", ">524288<", "\"flop\"" });
	sys_expect_record("trs80m16", "trs80m2", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "TRS-80 Model 16", "1982", "cpu_c8ff.u11", "cpu_9733.u11", "cpu_2119.u11", "cpu_2bff.u11",
	                    "S/N 120353", "S/N 187173", "m68000.rom", ">262144<", ">1048576<" });
	// the Model 16 starts on its default BIOS choice alone
	sys_machine m("trs80m16", rom_setup("", "", "cpu_c8ff.u11"));
	EXPECT_TRUE(sys_run_to_status(m, TRS80M2_STATUS, 1));
}

// -validate passes with no complaint about this family's records.
TEST(Trs80m2Records, ValidateNamesNoneOfTheTandyRecords)
{
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	for (const char *system : { "trs80m2", "trs80m16", "tandy2k", "tandy2khd", "mc10", "alice" })
		EXPECT_EQ(out.find(std::string(system) + ":"), std::string::npos) << out;
}

// The boot ROM over 0000-07FF (seen from RAM code with port F9 at 0 and 1),
// and the upper 32 KB page of port FF against the RAM size.
TEST(Trs80m2Memory, BootOverlayAndUpperPages)
{
	const std::string body = R"(
	ld a,05ah
	ld (01000h),a
	xor a
	out (0ffh),a
	ld a,(09000h)
	ld (07f10h),a
	ld a,1
	out (0ffh),a
	ld a,0a5h
	ld (09000h),a
	ld a,(09000h)
	ld (07f11h),a
	ld a,(01000h)
	ld (07f12h),a
	xor a
	out (0ffh),a
	ld hl,probe
	ld de,04000h
	ld bc,probe_end-probe
	ldir
	call 04000h
)";
	// 0000 written and read with the ROM off, then read with it back on
	const std::string tables = R"(
probe	xor a
	out (0f9h),a
	ld a,0c3h
	ld (0),a
	ld a,(0)
	ld (07f13h),a
	ld a,1
	out (0f9h),a
	ld a,(0)
	ld (07f14h),a
	ret
probe_end
)";
	struct row { const char *ram; uint8_t mirror, page1, low; };
	for (const row &r : { row{ "32K", 0x5a, 0x00, 0x5a }, row{ "64K", 0x5a, 0xa5, 0x5a } })
	{
		SCOPED_TRACE(r.ram);
		sys_setup how = rom_setup(body, tables);
		how.options.push_back({ "ramsize", r.ram });
		sys_machine m("trs80m2", how);
		ASSERT_TRUE(sys_run_to_status(m, TRS80M2_STATUS, 1));
		EXPECT_EQ(sys_peek(m, 0x7f10), r.mirror);   // page 0 is the low 32 KB
		if (std::string(r.ram) == "32K")
			EXPECT_NE(sys_peek(m, 0x7f11), 0xa5);   // page 1 is not there
		else
			EXPECT_EQ(sys_peek(m, 0x7f11), 0xa5);
		EXPECT_EQ(sys_peek(m, 0x7f12), r.low);
		EXPECT_EQ(sys_peek(m, 0x7f13), 0xc3);   // RAM under the ROM
		EXPECT_EQ(sys_peek(m, 0x7f14), 0xf3);   // the ROM's own "di"
	}
}

// The CRTC at 100 x 26 rows of 10 lines (a 60 Hz frame at 1,560,000 Hz);
// port FF bit 4 halves its clock, bit 7 puts the video RAM at F800.
TEST(Trs80m2Video, Port0xffBit4HalvesTheCrtcClockAndBit7ShowsVideoRam)
{
	const std::string body = R"(
	ld hl,crtc
	ld b,0
regs	ld a,b
	out (0fch),a
	ld a,(hl)
	out (0fdh),a
	inc hl
	inc b
	ld a,b
	cp 10
	jr nz,regs
	ld a,090h
	out (0ffh),a
	ld a,077h
	ld (0f800h),a
	in a,(0ffh)
	ld (07f20h),a
	ld a,010h
	out (0ffh),a
	ld a,(0f800h)
	ld (07f21h),a
)";
	const std::string tables = R"(
crtc	db 99, 80, 85, 8, 25, 0, 24, 25, 0, 9
)";
	sys_machine m("trs80m2", rom_setup(body, tables));
	ASSERT_TRUE(sys_run_to_status(m, TRS80M2_STATUS, 1));
	EXPECT_EQ(sys_peek(m, 0x7f20) & 0x70, 0x10);
	EXPECT_NE(sys_peek(m, 0x7f21), 0x77);   // page 0 at F800 once the video RAM is away
	running_device *screen = machine_find_device(m, "screen");
	auto seconds = [](attotime t) { return double(t.seconds) + double(t.attoseconds) * 1e-18; };
	EXPECT_NEAR(seconds(video_screen_get_frame_period(screen)), 100.0 * 260 / 780000, 1e-6);
	sys_out(m, 0xff, 0x00);
	EXPECT_NEAR(seconds(video_screen_get_frame_period(screen)), 100.0 * 260 / 1560000, 1e-6);
}

// DMA programming: reset, WR0 (A to B transfer, port A address and block
// length), WR1, WR2, WR4 (port B address), WR5, load, enable.
TEST(Trs80m2Dma, MemoryToMemoryBlockMovesLengthPlusOneBytes)
{
	const std::string body = R"(
	ld hl,02000h
	ld b,0
src	ld (hl),l
	inc hl
	djnz src
	ld a,0aah
	ld (03100h),a
	ld hl,dmaprog
	ld b,dmaprog_end-dmaprog
	ld c,0f8h
	otir
	ld a,0bfh
	out (0f8h),a
	in a,(0f8h)
	ld (07f10h),a
)";
	const std::string tables = R"(
dmaprog	db 0c3h, 07dh, 000h, 020h, 0ffh, 000h, 014h, 010h, 0adh, 000h, 030h, 082h, 0cfh, 0b3h, 087h
dmaprog_end
)";
	sys_machine m("trs80m2", rom_setup(body, tables));
	ASSERT_TRUE(sys_run_to_status(m, TRS80M2_STATUS, 1));
	for (offs_t i = 0; i < 0x100; i++)
		ASSERT_EQ(sys_peek(m, 0x3000 + i), uint8_t(i)) << i;
	EXPECT_EQ(sys_peek(m, 0x3100), 0xaa);
	EXPECT_EQ(sys_peek(m, 0x7f10) & 0x21, 0x01);   // a byte moved, end of block reached
}

// Drive 0, side 0, double density; restore, then sector C1 read into 4000
// by the DMA on the FDC's DRQ (burst mode, I/O port E7 to memory).
TEST(Trs80m2Dma, FloppySectorReadThroughTheDma)
{
	const std::string body = R"(
	ld a,04eh
	out (0efh),a
	xor a
	out (0e4h),a
	call wait
	ld hl,dmaprog
	ld b,dmaprog_end-dmaprog
	ld c,0f8h
	otir
	ld a,0c1h
	out (0e6h),a
	ld a,080h
	out (0e4h),a
	call wait
	in a,(0e4h)
	ld (07f10h),a
	in a,(0e0h)
	ld (07f11h),a
)";
	const std::string tables = R"(
wait	ld b,0
settle	djnz settle
busy	in a,(0e4h)
	and 1
	jr nz,busy
	ret
dmaprog	db 0c3h, 07dh, 0e7h, 000h, 0ffh, 001h, 02ch, 010h, 0cdh, 000h, 040h, 08ah, 0cfh, 087h
dmaprog_end
)";
	sys_setup how = rom_setup(body, tables);
	how.media.push_back({ "floppydisk", "disk.dsk", dsk_image([](int s, int i) { return uint8_t(i * 3 + s); }) });
	sys_machine m("trs80m2", how);
	ASSERT_TRUE(sys_run_to_status(m, TRS80M2_STATUS, 3));
	for (offs_t i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, 0x4000 + i), uint8_t(i * 3)) << i;
	EXPECT_EQ(sys_peek(m, 0x7f10) & 0x1d, 0);   // no error, not busy
}

/* ----- the keyboard through the CTC ----- */

// CTC channel 3 counts the keyboard's edges (time constant 1) and
// interrupts through the chain in mode 2. The handler counts at 7F30 and,
// while 7F31 is set, reads the code into 7F32. The main loop reads a code
// into 7F41 whenever 7F40 is set, and copies port FF to 7F43.
const char *const keyboard_body = R"(
	xor a
	ld (07f30h),a
	ld (07f40h),a
	ld (status),a
	im 2
	ld hl,vectors
	ld a,h
	ld i,a
	ld a,l
	out (0f0h),a
	ld a,0c7h
	out (0f3h),a
	ld a,1
	out (0f3h),a
	ei
loop	in a,(0ffh)
	ld (07f43h),a
	ld a,(07f40h)
	or a
	jr z,loop
	xor a
	ld (07f40h),a
	in a,(0fch)
	ld (07f41h),a
	jr loop
)";
const char *const keyboard_tables = R"(
isr	push af
	ld a,(07f30h)
	inc a
	ld (07f30h),a
	ld a,(07f31h)
	or a
	jr z,isr_end
	in a,(0fch)
	ld (07f32h),a
isr_end	pop af
	ei
	reti
	org 0700h
vectors	dw isr, isr, isr, isr
)";

TEST(Trs80m2Keyboard, CodeSetsThroughTheCtcInterrupt)
{
	struct row { const char *name; std::vector<input_item_id> held; input_item_id key; uint8_t code; };
	const row rows[] = {
		{ "A", {}, ITEM_ID_A, 0x61 },
		{ "SHIFT A", { ITEM_ID_LSHIFT }, ITEM_ID_A, 0x41 },
		{ "CTRL A", { ITEM_ID_RCONTROL }, ITEM_ID_A, 0x01 },
		{ "CTRL SHIFT 2", { ITEM_ID_LCONTROL, ITEM_ID_RSHIFT }, ITEM_ID_2, 0x92 },
		{ "SHIFT 2", { ITEM_ID_RSHIFT }, ITEM_ID_2, 0x40 },
		{ "HELP", {}, ITEM_ID_F1, 0x1e },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("trs80m2", rom_setup(keyboard_body, keyboard_tables));
		sys_poke(m, 0x7f31, 1);
		m.run_frames(3);
		for (input_item_id key : r.held)
			m.press(key);
		m.run_frames(2);
		m.press(r.key);
		m.run_frames(4);
		EXPECT_EQ(sys_peek(m, 0x7f30), 1);
		EXPECT_EQ(sys_peek(m, 0x7f32), r.code);
	}
}

TEST(Trs80m2Keyboard, SecondKeyWaitsForTheRead)
{
	sys_machine m("trs80m2", rom_setup(keyboard_body, keyboard_tables));
	sys_poke(m, 0x7f31, 0);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x7f43) & 0x80, 0);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	m.release_all();
	ASSERT_EQ(sys_peek(m, 0x7f30), 1);
	EXPECT_EQ(sys_peek(m, 0x7f43) & 0x80, 0x80);   // a code waits
	// B while the code of A has not been read: no edge, no interrupt
	m.press(ITEM_ID_B);
	m.run_frames(3);
	m.release_all();
	EXPECT_EQ(sys_peek(m, 0x7f30), 1);
	sys_poke(m, 0x7f40, 1);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x7f41), 0x61);
	EXPECT_EQ(sys_peek(m, 0x7f43) & 0x80, 0);
	// after the read the next key comes through
	m.press(ITEM_ID_C);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x7f30), 2);
	sys_poke(m, 0x7f40, 1);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x7f41), 0x63);
}

} // namespace
