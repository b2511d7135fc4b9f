// test_trs80.cpp - the TRS-80 Model I, III and 4 family on ROMs of our own
// assembled with pasmo: the records, the keyboard, interrupt, drive-select
// and memory-mode ports, the UART's clocks and framing, the screens of the
// Model I, Level I, Model 4 and LNW-80 against pictures of their memory,
// /CMD quickloads (and refused ones) and a "cas" tape read by our Level II
// stand-in through the cassette latch.
#include "astrocart.h"
#include "guestrun.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/trs80.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/ay31015.h"
#include "emu/memory.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr offs_t STATUS = 0x7f00;

// Our ROM: the status block at 7F00, the body, then passed.
std::vector<uint8_t> rom_image(const std::string &body, const std::string &extra = "")
{
	return sys_assemble(ASM_Z80, z80_status_start(STATUS, 0x7ef0) + body + "\n" + z80_status_done(STATUS) + extra, 0);
}

// Character generator bytes of our own: every line of every character differs.
std::vector<uint8_t> font(size_t size, uint8_t mask)
{
	std::vector<uint8_t> f(size);
	for (size_t i = 0; i < size; i++)
		f[i] = uint8_t((i * 29 + (i >> 3) * 13 + (i >> 6) * 5 + 7) & mask);
	return f;
}

std::vector<uint8_t> slice(const std::vector<uint8_t> &rom, size_t at, size_t length)
{
	std::vector<uint8_t> r(length, 0xff);
	for (size_t i = 0; i < length && at + i < rom.size(); i++)
		r[i] = rom[at + i];
	return r;
}

sys_setup rom_setup(const std::string &system, const std::vector<uint8_t> &rom)
{
	sys_setup how;
	if (system == "trs80")
		how.roms = { { "level1.rom", rom }, { "trs80m1.chr", font(0x400, 0x3f) } };
	else if (system == "trs80l2")
		how.roms = { { "trs80.z33", slice(rom, 0, 0x1000) }, { "trs80.z34", slice(rom, 0x1000, 0x1000) },
			         { "trs80.zl2", slice(rom, 0x2000, 0x1000) }, { "trs80m1.chr", font(0x400, 0x3f) } };
	else if (system == "sys80")
		how.roms = { { "sys80rom.1", slice(rom, 0, 0x1000) }, { "trs80m1.chr", font(0x400, 0x3f) } };
	else if (system == "trs80m3")
		how.roms = { { "8041364.u104", slice(rom, 0, 0x2000) }, { "8044316a.u36", font(0x800, 0xff) } };
	else if (system == "trs80m4")
		how.roms = { { "trs80m4.rom", rom }, { "8044316a.u36", font(0x800, 0xff) } };
	else if (system == "lnw80")
		how.roms = { { "lnw_a.bin", rom }, { "lnw_chr.bin", font(0x800, 0xff) } };
	return how;
}

sys_setup body_setup(const std::string &system, const std::string &body, const std::string &extra = "")
{
	return rom_setup(system, rom_image(body, extra));
}

// "db" lines of the bytes.
std::string db(const std::vector<uint8_t> &bytes)
{
	std::string s;
	for (size_t i = 0; i < bytes.size(); i++)
	{
		char t[16];
		std::snprintf(t, sizeof(t), "%s%03xh", i % 16 == 0 ? "\n\tdb " : ",", unsigned(bytes[i]));
		s += t;
	}
	return s + "\n";
}

uint64_t pc_of(sys_machine &m) { return device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC); }

/* ----- records ----- */

TEST(Trs80Records, ParentsDescriptionsAndRoms)
{
	const struct { const char *name, *parent, *description, *rom; } rows[] = {
		{ "trs80", "0", "TRS-80 Model I (Level I Basic)", "level1.rom" },
		{ "trs80l2", "trs80", "TRS-80 Model I (Level II Basic)", "trs80alt.zl2" },
		{ "radionic", "trs80", "Radionic", "trschar.bin" },
		{ "sys80", "trs80", "System-80", "sys80.ext" },
		{ "lnw80", "trs80", "LNW-80", "lnw_c1.bin" },
		{ "trs80m3", "trs80", "TRS-80 Model III", "276a.u106" },
		{ "trs80m4", "trs80", "TRS-80 Model 4", "trs80m4.rom" },
		{ "trs80m4p", "trs80", "TRS-80 Model 4P", "trs80m4p_loader_hack.rom" },
		{ "ht1080z", "trs80", "HT-1080Z Series I", "ht1080z.chr" },
		{ "ht1080z2", "trs80", "HT-1080Z Series II", "ht1080z2.ext" },
		{ "ht108064", "trs80", "HT-1080Z/64", "ht108064.rom" },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, 0, { r.description, r.rom });
}

TEST(Trs80Records, RadionicLoadsTheMiddleOfItsFourthRom)
{
	std::vector<uint8_t> ep4(0x1000);
	for (size_t i = 0; i < ep4.size(); i++)
		ep4[i] = uint8_t(i >> 4);
	sys_setup how = body_setup("trs80l2", "");
	how.roms = { { "ep1.bin", rom_image("") }, { "ep4.bin", ep4 } };
	sys_machine m("radionic", how);
	const uint8_t *rom = memory_region_base(m, "maincpu");
	EXPECT_EQ(rom[0x3000], ep4[0x800]);
	EXPECT_EQ(rom[0x35ff], ep4[0xdff]);
}

// In 32-column mode the Radionic shows the first 256 pixels of its 64 cells
// a row: cell 1 on the screen is video RAM cell 1.
TEST(Trs80Records, RadionicThirtyTwoColumnsShowTheFirstCells)
{
	sys_setup how = body_setup("trs80l2", "");
	std::vector<uint8_t> chargen(0x1000, 0);
	for (size_t i = 0; i < 0x800; i++)
		chargen[i] = uint8_t(i >> 3);   // every row of code c is c
	how.roms = { { "ep1.bin", rom_image("") }, { "trschar.bin", chargen } };
	sys_machine m("radionic", how);
	m.run_frames(1);
	for (offs_t cell = 0; cell < 64; cell++)
		sys_poke(m, 0x3c00 + cell, uint8_t(1u << (cell % 8)));
	sys_out(m, 0xff, 0x08);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 256);
	for (int cell = 0; cell < 32; cell++)
		for (int b = 0; b < 8; b++)
			EXPECT_EQ((frame.at(cell * 8 + b, 0) & 0xffffff) != 0, b == cell % 8) << "cell " << cell << " bit " << b;
}

/* ----- Model I ports ----- */

TEST(Trs80Model1, KeyboardRowsInterruptLatchAndFloppyConfig)
{
	sys_machine m("trs80l2", body_setup("trs80l2", ""));
	m.press(ITEM_ID_A);
	m.press(ITEM_ID_H);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x3801), 0x02);
	EXPECT_EQ(sys_peek(m, 0x3803), 0x03);   // LINE0 OR LINE1
	EXPECT_EQ(sys_peek(m, 0x3800), 0x00);
	EXPECT_EQ(sys_peek(m, 0x3b01), sys_peek(m, 0x3801));
	EXPECT_EQ(sys_peek(m, 0x3a02), 0x01);   // LINE1, mirrored

	sys_peek(m, 0x37e0);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 30));
	EXPECT_EQ(sys_peek(m, 0x37e0), 0x80);
	EXPECT_EQ(sys_peek(m, 0x37e0), 0x00);

	EXPECT_EQ(sys_peek(m, 0x37ec), 0xff);   // "Floppy Disc Drives" Off
	ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x80, 0x80));
	EXPECT_NE(sys_peek(m, 0x37ec), 0xff);

	// FF: bit 5 with 64 columns, bit 3 written selects 32
	EXPECT_EQ(sys_in(m, 0xff) & 0x20, 0x20);
	sys_out(m, 0xff, 0x08);
	EXPECT_EQ(sys_in(m, 0xff) & 0x20, 0x00);
}

TEST(Trs80Model1, DriveSelectStartsOrStopsTheMotors)
{
	const struct { uint8_t value; bool run; } rows[] = {
		{ 1, true }, { 2, true }, { 4, true }, { 8, true }, { 9, true }, { 10, true }, { 12, true },
		{ 0, false }, { 3, false }, { 5, false }, { 11, false }, { 0x10, false }, { 0xff, false },
	};
	// a motor runs only with a disk in the drive
	sys_setup how = body_setup("trs80l2", "");
	for (const char *slot : { "flop1", "flop2", "flop3", "flop4" })
		how.media.push_back({ slot, std::string(slot) + ".dsk", std::string(89600, '\xe5') });
	sys_machine m("trs80l2", how);
	m.run_frames(1);
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.value));
		sys_poke(m, 0x37e1, 1);   // running first, so a stop shows
		sys_poke(m, 0x37e1, r.value);
		for (int d = 0; d < 4; d++)
			EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m, d)), r.run ? 0 : 1) << d;
	}
}

TEST(Trs80Model1, DriveSelectPicksTheDriveWithTheDisk)
{
	sys_setup how = body_setup("trs80l2", "");
	how.media.push_back({ "flop2", "d.dsk", std::string(89600, '\xe5') });
	sys_machine m("trs80l2", how);
	ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x80, 0x80));
	m.run_frames(1);
	const struct { uint8_t value; bool ready; } rows[] = { { 1, false }, { 2, true }, { 4, false }, { 10, true } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.value));
		sys_poke(m, 0x37e1, r.value);
		sys_poke(m, 0x37ec, 0xd0);   // force interrupt: a type I status
		m.run_frames(1);
		EXPECT_EQ((sys_peek(m, 0x37ec) & 0x80) == 0, r.ready);
	}
}

TEST(Trs80Fdc, IntrqRaisesTheModelOneLatchOrTheModelThreeNmi)
{
	{
		sys_machine m("trs80l2", body_setup("trs80l2", ""));
		m.run_frames(1);
		sys_poke(m, 0x37ec, 0xd0);   // INTRQ low, whatever the reset left
		sys_peek(m, 0x37e0);
		sys_poke(m, 0x37ec, 0xd8);   // force interrupt, immediate
		EXPECT_EQ(sys_peek(m, 0x37e0) & 0x40, 0x40);
		sys_poke(m, 0x37ec, 0xd0);   // released
		EXPECT_EQ(sys_peek(m, 0x37e0) & 0x40, 0x00);
	}
	// Model III: the NMI latch only through its mask
	for (uint8_t mask : { 0x00, 0x80 })
	{
		SCOPED_TRACE(int(mask));
		sys_machine m("trs80m3", body_setup("trs80m3", ""));
		m.run_frames(1);
		sys_out(m, 0xe4, mask);
		sys_out(m, 0xf0, 0xd8);
		EXPECT_EQ(sys_in(m, 0xe4), mask ? 0x7f : 0xff);
	}
}

TEST(Trs80Cassette, EdgesCrossTheThresholdStrictly)
{
	const struct { double from, to; int edge; } rows[] = {
		{ 0.0, -1.0, -1 }, { -1.0, 0.0, 1 }, { 0.0, -0.2, 0 }, { -0.2, -1.0, 0 }, { -1.0, -0.2, 0 },
		{ -0.2, 0.0, 0 },  { 0.5, 0.1, 0 },  { -0.5, -0.9, 0 },
	};
	for (const auto &r : rows)
		EXPECT_EQ(trs80_cassette_edge(r.from, r.to), r.edge) << r.from << " -> " << r.to;
}

// Our Level II stand-in reads bytes off the tape through the latch at FF:
// after each clock pulse it clears the latch and looks for a data pulse.
std::string tape_reader(int count, uint16_t to)
{
	char text[1024];
	std::snprintf(text, sizeof(text), R"(
	ld a,04h
	out (0ffh),a        ; cassette motor on
	ld hl,0%04xh
	ld c,%d
nextbyte:
	ld e,8
nextbit:
	in a,(0ffh)
	rla
	jr nc,nextbit           ; wait for the clock pulse
	ld a,04h
	out (0ffh),a
	ld b,60
pause1:	djnz pause1
	ld a,04h
	out (0ffh),a        ; past the clock pulse
	ld b,110
pause2:	djnz pause2
	in a,(0ffh)
	rla                 ; the data pulse, if any
	rl d
	ld a,04h
	out (0ffh),a
	dec e
	jr nz,nextbit
	ld (hl),d
	inc hl
	dec c
	jr nz,nextbyte
)",
	              to, count);
	return text;
}

TEST(Trs80Cassette, OurLevelTwoStandInLoadsACasFile)
{
	const std::string bytes = std::string("\xa5\x00\xff\x3c\x81", 5);
	sys_setup how = body_setup("trs80l2", tape_reader(int(bytes.size()), 0x7e00));
	how.media.push_back({ "cassette", "t.cas", bytes });
	{
		sys_machine m("trs80l2", how);
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 2));
		for (size_t i = 0; i < bytes.size(); i++)
			EXPECT_EQ(sys_peek(m, offs_t(0x7e00 + i)), uint8_t(bytes[i])) << i;
	}
	// the same through the runner: the status reads 1 when a byte differs
	const std::string check = "\tld hl,7e00h\n\tld de,expect\n\tld b,5\ncmp:\tld a,(de)\n\tcp (hl)\n"
	                          "\tjr nz,bad\n\tinc hl\n\tinc de\n\tdjnz cmp\n\tjr good\nbad:\tld a,1\n"
	                          "\tld (7f00h),a\n\tjr $\nexpect:\tdb 0a5h,000h,0ffh,03ch,081h\ngood:\n";
	temp_dir dir;
	sys_write_rom_set(dir, "trs80l2",
	                  rom_setup("trs80l2", rom_image(tape_reader(int(bytes.size()), 0x7e00) + check)).roms);
	ASSERT_TRUE(dir.write("t.cas", bytes));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "trs80l2 -rompath . -cass t.cas -frames 120 -status 7f00"));
}

/* ----- Model III and 4 ports ----- */

TEST(Trs80Model3, InterruptsOnlyThroughTheMask)
{
	// the handler counts at 7E00; E0 is read back into 7E01 after 0.4 s
	const std::string isr = R"(
	org 38h
	push af
	in a,(0e0h)
	in a,(0ech)
	in a,(0ffh)
	ld a,(7e00h)
	inc a
	ld (7e00h),a
	pop af
	ei
	reti
)";
	const struct { uint8_t enable; bool tape; bool interrupts; uint8_t e0; } rows[] = {
		{ 0x00, false, false, 0xff }, { 0x00, true, false, 0xff }, { 0x04, false, true, 0xff }, { 0x03, true, true, 0xff },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.enable) * 10 + r.tape);
		char body[512];
		std::snprintf(body, sizeof(body), R"(
	jp main
%s
main:
	xor a
	ld (7e00h),a
	ld a,02h
	out (0ech),a        ; cassette motor on
	ld a,0%02xh
	out (0e0h),a
	ei
	ld de,0
wait:
	dec de
	ld a,d
	or e
	jr nz,wait
	di
	in a,(0e0h)
	ld (7e01h),a
)",
		              isr.c_str(), r.enable);
		sys_setup how = body_setup("trs80m3", body);
		if (r.tape)
			how.media.push_back({ "cassette", "t.cas", std::string(200, '\xaa') });
		sys_machine m("trs80m3", how);
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 2));
		EXPECT_EQ(sys_peek(m, 0x7e00) != 0, r.interrupts) << int(sys_peek(m, 0x7e00));
		if (!r.interrupts)
		{
			EXPECT_EQ(sys_peek(m, 0x7e01), r.e0);
		}
	}
}

TEST(Trs80Model4, ClockMemoryModesAndDriveSelect)
{
	sys_setup how = body_setup("trs80m4", "");
	how.media.push_back({ "flop1", "d.dsk", std::string(89600, '\xe5') });
	sys_machine m("trs80m4", how);
	m.run_frames(1);
	sys_out(m, 0xec, 0x40);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 4055040);
	sys_out(m, 0xec, 0x00);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 2027520);

	uint8_t *region = memory_region_base(m, "maincpu");
	// mode 0: the keyboard at 3800, the video RAM at 3C00, ROM below
	sys_poke(m, 0x3c00, 0x12);
	EXPECT_EQ(region[0x4000], 0x12);
	EXPECT_EQ(sys_peek(m, 0x3800), 0x00);
	sys_poke(m, 0x0010, 0x77);
	EXPECT_EQ(sys_peek(m, 0x0010), region[0x0010]);
	// mode 3: RAM everywhere
	sys_out(m, 0x84, 3);
	sys_poke(m, 0x3c00, 0x34);
	sys_poke(m, 0x3800, 0x56);
	sys_poke(m, 0x0010, 0x78);
	EXPECT_EQ(sys_peek(m, 0x3c00), 0x34);
	EXPECT_EQ(sys_peek(m, 0x3800), 0x56);
	EXPECT_EQ(sys_peek(m, 0x0010), 0x78);
	EXPECT_EQ(region[0x4000], 0x12);
	EXPECT_EQ(region[0x10000 + 0x3c00], 0x34);
	// mode 2: the video RAM's 2 KB at F800, the keyboard at F400
	sys_out(m, 0x84, 2);
	sys_poke(m, 0xffff, 0x9a);
	EXPECT_EQ(region[0x47ff], 0x9a);
	EXPECT_EQ(sys_peek(m, 0xf400), 0x00);
	// back to mode 0 with the second page
	sys_out(m, 0x84, 0x80);
	sys_poke(m, 0x3c00, 0xbc);
	EXPECT_EQ(region[0x4400], 0xbc);

	// F4 drive select
	const struct { uint8_t value; bool run; } rows[] = { { 0x01, true }, { 0x18, true }, { 0x10, false }, { 0x00, false } };
	for (const auto &r : rows)
	{
		sys_out(m, 0xf4, r.value);
		EXPECT_EQ(floppy_drive_get_motor_line(floppy_get_device(m, 0)), r.run ? 0 : 1) << int(r.value);
	}
}

TEST(Trs80Model4, FourPBootRomSwitchesWithPort9C)
{
	std::vector<uint8_t> rom = rom_image("");
	rom.resize(0x1000, 0xff);
	rom[0x0800] = 0x5e;
	sys_setup how = rom_setup("trs80l2", rom);
	how.roms = { { "8075332.u69", rom } };
	sys_machine m("trs80m4p", how);
	m.run_frames(1);
	uint8_t *region = memory_region_base(m, "maincpu");
	region[0x10800] = 0xa1;
	EXPECT_EQ(sys_peek(m, 0x0800), 0x5e);
	sys_out(m, 0x9c, 0);
	EXPECT_EQ(sys_peek(m, 0x0800), 0xa1);
	sys_out(m, 0x9c, 1);
	EXPECT_EQ(sys_peek(m, 0x0800), 0x5e);
}

/* ----- UART ----- */

// The levels of SO sampled 8 times a bit from now for the bits.
std::vector<int> sample_so(sys_machine &m, running_device *uart, double bit, int bits)
{
	std::vector<int> levels;
	for (int i = 0; i < bits * 8; i++)
	{
		m.run_for(attotime_make(0, attoseconds_t(bit / 8 * ATTOSECONDS_PER_SECOND)));
		levels.push_back(ay31015_get_output_pin(uart, 25));
	}
	return levels;
}

// The frame's bits after the start bit, sampled in their middles.
std::vector<int> frame_bits(const std::vector<int> &levels, int count)
{
	std::vector<int> bits;
	size_t start = 0;
	while (start < levels.size() && levels[start] != 0)
		start++;
	for (int k = 0; k <= count; k++)
	{
		const size_t at = start + size_t(k * 8 + 4);
		bits.push_back(at < levels.size() ? levels[at] : -1);
	}
	bits.erase(bits.begin());   // the start bit
	return bits;
}

TEST(Trs80Uart, ProgrammedFramingOnTheLine)
{
	// 7 bits, even parity, 2 stop bits (EA = B0); ignored while E8 bit 1 is 0
	const struct { uint8_t e8; std::vector<int> bits; } rows[] = {
		{ 0x02, { 0, 1, 0, 1, 1, 0, 1, /* parity */ 0, 1, 1, 1 } },
		{ 0x00, { 0, 1, 0, 1, 1, 0, 1, 0, /* stop */ 1, 1 } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.e8));
		char body[256];
		std::snprintf(body, sizeof(body), R"(
	ld a,66h
	out (0e9h),a        ; 9600 Hz both ways: 600 baud
	ld a,0%02xh
	out (0e8h),a
	ld a,0b0h
	out (0eah),a
	ld a,5ah
	out (0ebh),a
)",
		              r.e8);
		sys_machine m("trs80m3", body_setup("trs80m3", body));
		running_device *uart = machine_find_device(m, "tr1602");
		ASSERT_NE(uart, nullptr);
		const std::vector<int> levels = sample_so(m, uart, 1.0 / 600, 14);
		EXPECT_EQ(frame_bits(levels, int(r.bits.size())), r.bits);
	}
}

TEST(Trs80Uart, E9PicksTheTransmitClockFromTheTable)
{
	// 0x00 sent 8N1: start and eight data bits low, nine bits of clock / 16
	const struct { uint8_t e9; double hz; } rows[] = {
		{ 0x0f, 800 }, { 0x3a, 2152 }, { 0x7b, 19200 }, { 0xc1, 76800 }, { 0xf0, 307200 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.e9));
		char body[128];
		std::snprintf(body, sizeof(body), "\tld a,0%02xh\n\tout (0e9h),a\n\txor a\n\tout (0ebh),a\n", r.e9);
		sys_machine m("trs80m3", body_setup("trs80m3", body));
		running_device *uart = machine_find_device(m, "tr1602");
		const double bit = 16 / r.hz;
		const std::vector<int> levels = sample_so(m, uart, bit, 12);
		size_t first = 0;
		while (first < levels.size() && levels[first] != 0)
			first++;
		size_t low = 0;
		while (first + low < levels.size() && levels[first + low] == 0)
			low++;
		EXPECT_NEAR(double(low), 72.0, 1.0);
	}
}

TEST(Trs80Uart, StatusAndReceivedData)
{
	sys_machine m("trs80m3", body_setup("trs80m3", "\tld a,66h\n\tout (0e9h),a\n"));
	m.run_frames(1);
	running_device *uart = machine_find_device(m, "tr1602");
	EXPECT_EQ(sys_in(m, 0xea), 0x47);   // TBMT, bits 2-0 set

	// 0xC3, 8N1 at 600 baud into SI
	const double bit = 1.0 / 600;
	const uint8_t byte = 0xc3;
	std::vector<int> line = { 0 };
	for (int b = 0; b < 8; b++)
		line.push_back((byte >> b) & 1);
	line.push_back(1);
	line.push_back(1);
	for (int level : line)
	{
		ay31015_set_input_pin(uart, 20, level);
		m.run_for(attotime_make(0, attoseconds_t(bit * ATTOSECONDS_PER_SECOND)));
	}
	EXPECT_EQ(sys_in(m, 0xea) & 0x80, 0x80);   // RDA
	EXPECT_EQ(sys_in(m, 0xeb), byte);
	EXPECT_EQ(sys_in(m, 0xea) & 0x80, 0x00);
}

TEST(Trs80Uart, SystemEightyStatusLayout)
{
	sys_machine s("sys80", body_setup("sys80", ""));
	s.run_frames(1);
	EXPECT_EQ(sys_in(s, 0xf9), 0x40);   // TBMT high reads bit 7 clear
}

/* ----- screens ----- */

uint32_t pen_rgb(bool lit) { return lit ? 0xffffff : 0x000000; }

// The Model I screen of the video RAM by the block and character rules.
sys_picture model1_picture(const std::vector<uint8_t> &vram, bool level2)
{
	const std::vector<uint8_t> f = font(0x400, 0x3f);
	return sys_computed_picture(384, 192, [&](int x, int y) {
		const int row = y / 12, line = y % 12, px = x % 6;
		uint8_t code = vram[size_t(row * 64 + x / 6)];
		if (code & 0x80)
			return pen_rgb((code >> (2 * (line / 4) + (px >= 3 ? 1 : 0))) & 1);
		if (code < 0x20 && level2)
			code += 0x40;
		return pen_rgb(line < 8 && ((f[size_t(code * 8 + line)] >> (5 - px)) & 1));
	});
}

std::string fill_video(const std::vector<uint8_t> &vram)
{
	return "\tld hl,table\n\tld de,3c00h\n\tld bc,0" + std::to_string(vram.size()) + "\n\tldir\n";
}

TEST(Trs80Video, ModelOneBlocksAndLevelTwoCodes)
{
	std::vector<uint8_t> vram(1024, 0x20);
	vram[0] = 0x81;
	vram[1] = 0xbf;
	vram[2] = 0x01;
	vram[3] = 0x41;
	vram[64] = 0x9a;
	for (size_t i = 128; i < 1024; i++)
		vram[i] = uint8_t(i * 7);
	for (const char *system : { "trs80l2", "trs80" })
	{
		SCOPED_TRACE(system);
		const bool level2 = std::string(system) == "trs80l2";
		sys_machine m(system, body_setup(system, fill_video(vram), "table:" + db(vram)));
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 1));
		m.run_frames(2);
		const sys_picture got = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(got, model1_picture(vram, level2)), "");
		// 0x81: the left block of the top third only; 0xBF: all six
		EXPECT_EQ(got.at(0, 0) & 0xffffff, 0xffffffu);
		EXPECT_EQ(got.at(3, 0) & 0xffffff, 0u);
		EXPECT_EQ(got.at(0, 4) & 0xffffff, 0u);
		for (int y : { 0, 4, 8, 11 })
			for (int x : { 6, 9, 11 })
				EXPECT_EQ(got.at(x, y) & 0xffffff, 0xffffffu);
		// 0x01 is the letter A only on Level II
		bool same_as_a = true;
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 6; x++)
				same_as_a = same_as_a && got.at(12 + x, y) == got.at(18 + x, y);
		EXPECT_EQ(same_as_a, level2);
	}
}

// The Model 4 screen of the 2 KB video RAM from a start address.
sys_picture model4_picture(const std::vector<uint8_t> &vram, uint16_t start, bool big, bool inverse)
{
	const std::vector<uint8_t> f = font(0x800, 0xff);
	const int columns = big ? 80 : 64, lines = big ? 10 : 12;
	return sys_computed_picture(columns * 8, big ? 240 : 192, [&](int x, int y) {
		const int row = y / lines, line = y % lines;
		const uint8_t code = vram[size_t((start + row * columns + x / 8) & 0x7ff)];
		if (!inverse && code >= 0x80 && code < 0xc0)
			return pen_rgb((code >> (2 * (line / 4) + (x % 8 >= 4 ? 1 : 0))) & 1);
		uint8_t bits = line < 8 ? f[size_t((code & 0x7f) * 8 + line)] : 0;
		if (inverse && (code & 0x80))
			bits = uint8_t(~bits);
		return pen_rgb((bits >> (7 - x % 8)) & 1);
	});
}

TEST(Trs80Video, ModelFourStartAddressWrapsAndInverse)
{
	// every byte of both pages, then the mode and the start address
	std::vector<uint8_t> vram(0x800);
	for (size_t i = 0; i < vram.size(); i++)
		vram[i] = uint8_t(0x30 + (i / 80) % 0x40);
	vram[5] = 0x80;
	const struct { uint8_t mode; uint16_t start; bool big, inverse; } rows[] = {
		{ 0x04, 80, true, false }, { 0x04, 0x7f0, true, false }, { 0x08, 0, false, true },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.start);
		char body[640];
		std::snprintf(body, sizeof(body), R"(
	ld hl,table
	ld de,3c00h
	ld bc,400h
	ldir
	ld a,80h
	out (84h),a
	ld de,3c00h
	ld bc,400h
	ldir
	ld a,0%02xh
	out (84h),a
	ld a,12
	out (88h),a
	ld a,0%02xh
	out (89h),a
	ld a,13
	out (88h),a
	ld a,0%02xh
	out (89h),a
)",
		              r.mode, r.start >> 8, r.start & 0xff);
		sys_machine m("trs80m4", body_setup("trs80m4", body, "table:" + db(vram)));
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 1));
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), model4_picture(vram, r.start, r.big, r.inverse)), "");
	}
}

uint32_t lnw80_rgb(int pen) { return lnw80_palette[pen & 7]; }

TEST(Trs80Video, LnwColourModesReadOnlyTheirMemory)
{
	// from RAM: graphics RAM byte i = low(i) XOR high(i), text byte i = low(i) XOR 2A
	const std::string body = R"(
	ld hl,prog
	ld de,8000h
	ld bc,progend-prog
	ldir
	jp 8000h
prog:
	ld a,08h
	out (0feh),a
	ld hl,0
g:	ld a,l
	xor h
	ld (hl),a
	inc hl
	ld a,h
	cp 40h
	jr nz,g
	xor a
	out (0feh),a
	ld hl,3c00h
t:	ld a,l
	xor 2ah
	ld (hl),a
	inc hl
	ld a,h
	cp 40h
	jr nz,t
	ld a,(7e10h)
	out (0feh),a
	xor a
	ld (7f00h),a
	jr $
progend:
)";
	auto gfx = [](int i) { return uint8_t((i & 0xff) ^ (i >> 8)); };
	auto text = [](int i) { return uint8_t((i & 0xff) ^ 0x2a); };
	for (int mode : { 2, 3 })
	{
		SCOPED_TRACE(mode);
		sys_setup how = body_setup("lnw80", "\tld a,0" + std::to_string(mode * 2) + "h\n\tld (7e10h),a\n" + body);
		sys_machine m("lnw80", how);
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 1));
		m.run_frames(2);
		sys_picture want;
		if (mode == 2)
			want = sys_computed_picture(384, 192, [&](int x, int y) {
				const uint8_t b = gfx((y % 12) * 0x400 + (y / 12) * 64 + x / 6);
				return lnw80_rgb(x % 6 < 3 ? b >> 3 : b);
			});
		else
			want = sys_computed_picture(480, 192, [&](int x, int y) {
				const int row = y / 12, line = y % 12, cell = x / 6, px = x % 6;
				const uint8_t b = cell < 64 ? gfx(line * 0x400 + row * 64 + cell)
				                            : gfx(0x3000 + (line & 3) * 0x400 + (line >> 2) * 16 + cell - 64);
				const uint8_t colour = text((row * 64 + cell) & 0x3ff);
				return lnw80_rgb(((b >> px) & 1) ? (px < 3 ? colour >> 3 : colour) : 7);
			});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

/* ----- /CMD quickload ----- */

std::string record(uint8_t type, uint8_t length, const std::string &body)
{
	return std::string(1, char(type)) + char(length) + body;
}

std::string object(uint16_t address, uint8_t length, size_t n, char fill)
{
	return record(1, length, std::string(1, char(address & 0xff)) + char(address >> 8) + std::string(n, fill));
}

std::string transfer(uint16_t address) { return record(2, 2, std::string(1, char(address & 0xff)) + char(address >> 8)); }

// A header record before a record, so that the record is not the file's first.
std::string headed(const std::string &file) { return record(0x05, 0x08, "HEADER") + file; }

int load_cmd(sys_machine &m, const std::string &file)
{
	std::ofstream(m.path("p.cmd"), std::ios::binary) << file;
	running_device *image = machine_find_device(m, "quickload");
	EXPECT_NE(image, nullptr);
	const int result = image_load_existing(image, m.path("p.cmd").c_str());
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 7));
	return result;
}

TEST(Trs80Cmd, RecordLengthsTransfersAndTexts)
{
	// code at 9000 marks 7E20 and stops; the first transfer would mark 7E21
	const std::string code = "\x3e\x42\x32\x20\x7e\x18\xfe";   // ld a,42h; ld (7e20h),a; jr $
	const std::string file = record(0x05, 0x08, "HEADER") + object(0x5000, 0x02, 256, 'a') +
	                         object(0x5200, 0x03, 1, 'b') + object(0x5300, 0x00, 254, 'c') +
	                         record(0x1f, 0x07, "(C) 1") + record(0x01, 0x09, std::string("\x00\x90", 2) + code) +
	                         record(0x42, 0x05, "xyz") + transfer(0x9100) + transfer(0x9000);
	sys_machine m("trs80l2", body_setup("trs80l2", ""));
	m.run_frames(2);
	m.clear_log();
	ASSERT_EQ(load_cmd(m, file), 0);
	EXPECT_EQ(sys_peek(m, 0x50ff), 'a');
	EXPECT_EQ(sys_peek(m, 0x5100), 0x00);
	EXPECT_EQ(sys_peek(m, 0x5200), 'b');
	EXPECT_EQ(sys_peek(m, 0x5201), 0x00);
	EXPECT_EQ(sys_peek(m, 0x53fd), 'c');
	EXPECT_EQ(sys_peek(m, 0x53fe), 0x00);
	EXPECT_EQ(sys_peek(m, 0x7e20), 0x42);
	EXPECT_EQ(pc_of(m), 0x9005u);
	const std::string log = m.log();
	for (const char *line : { "/CMD load module header 'HEADER'", "/CMD copyright block '(C) 1'",
	                          "/CMD object code block: address 5000 length 256", "/CMD transfer address 9000",
	                          "/CMD unsupported block type 66!" })
		EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(Trs80Cmd, ShortRecordsStopAndBadBlocksAreRefused)
{
	const struct { const char *what; std::string file; int result; const char *message; } rows[] = {
		{ "cut short", headed(object(0x6000, 0x12, 4, 'd')), 0, "" },
		{ "past FFFF", object(0xfff0, 0x22, 32, 'e'), 1, "runs past FFFF" },
		{ "on the ROM", headed(object(0x0100, 0x06, 4, 'f')), 1, "falls outside memory" },
		{ "type byte only", headed(std::string("\x01", 1)), 0, "" },
		{ "no address", headed(std::string("\x01\x05\x00", 3)), 0, "" },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_machine m("trs80l2", body_setup("trs80l2", ""));
		m.run_frames(2);
		m.clear_log();
		load_cmd(m, r.file);
		if (r.result == 0)
			EXPECT_EQ(std::string(ui_popup_text()).find("/CMD"), std::string::npos);
		else
		{
			EXPECT_NE(std::string(ui_popup_text()).find(r.message), std::string::npos) << ui_popup_text();
			EXPECT_NE(m.log().find(r.message), std::string::npos);
		}
		// nothing wraps into low RAM
		for (offs_t a = 0x4000; a < 0x4010; a++)
			EXPECT_EQ(sys_peek(m, a), 0x00) << a;
	}
	sys_machine m("trs80l2", body_setup("trs80l2", ""));
	m.run_frames(2);
	load_cmd(m, headed(object(0x6000, 0x12, 4, 'd')));
	EXPECT_EQ(sys_peek(m, 0x6003), 'd');
	EXPECT_EQ(sys_peek(m, 0x6004), 0x00);
	// a title straight into the video RAM goes through its handler
	EXPECT_EQ(load_cmd(m, headed(object(0x3c00, 0x06, 4, 'f'))), 0);
	EXPECT_EQ(sys_peek(m, 0x3c03), 'f');
}

// A file of one whole record loads however short it is; one too short to
// hold a whole record is refused before the loader runs.
TEST(Trs80Cmd, FilesOfOneSmallRecordLoad)
{
	const struct { const char *what; std::string file; bool loads; } rows[] = {
		{ "a lone transfer record", transfer(0x9000), true },
		{ "a one-byte object block", object(0x6000, 0x03, 1, 'x'), true },
		{ "a one-character header", record(0x05, 0x03, "H"), true },
		{ "a transfer record cut short", std::string("\x02\x02", 2), false },
		{ "an empty file", "", false },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_machine m("trs80l2", body_setup("trs80l2", ""));
		m.run_frames(2);
		m.clear_log();
		sys_poke(m, 0x9000, 0x18);   // jr $
		sys_poke(m, 0x9001, 0xfe);
		const uint64_t pc = pc_of(m);
		EXPECT_EQ(load_cmd(m, r.file) == 0, r.loads);
		EXPECT_EQ(sys_peek(m, 0x6000), r.file[0] == 0x01 ? 'x' : 0x00);
		if (r.loads && r.file[0] == 0x02)
		{
			EXPECT_EQ(pc_of(m), 0x9000u);
		}
		else
			EXPECT_LT(pc_of(m), 0x3000u) << "still in our ROM, from " << pc;
		if (r.file[0] == 0x05)
		{
			EXPECT_NE(m.log().find("/CMD load module header 'H'"), std::string::npos) << m.log();
		}
	}
}

// A start-up /CMD file whose second block falls on the ROM: refused 0.5 s
// in with a line in the log, nothing of it loaded (not its first block, not
// its transfer address), and our program counts on. From the command line
// the run reaches its two seconds with exit 0, a few lines printed, in at
// most 30 s of host time.
TEST(Trs80Cmd, ARefusedStartupFileLeavesTheMachineRunning)
{
	const std::string file = object(0x6000, 0x06, 4, 'g') + object(0x0100, 0x06, 4, 'f') + transfer(0x6000);
	sys_setup how = body_setup("trs80l2", "count:\tld hl,(7e30h)\n\tinc hl\n\tld (7e30h),hl\n\tjr count\n");
	how.media.push_back({ "quik", "bad.cmd", file });
	{
		sys_machine m("trs80l2", how);
		m.run_for(attotime_make(1, 0));
		auto counted = [&] { return sys_peek(m, 0x7e30) | sys_peek(m, 0x7e31) << 8; };
		const int before = counted();
		m.run_frames(5);
		EXPECT_NE(counted(), before);
		EXPECT_EQ(sys_peek(m, 0x6000), 0x00);
		EXPECT_LT(pc_of(m), 0x3000u);   // in our ROM
		EXPECT_NE(m.log().find("/CMD object code block at 0100, length 4, falls outside memory"), std::string::npos)
			<< m.log();
	}
	temp_dir dir;
	sys_write_rom_set(dir, "trs80l2", how.roms);
	ASSERT_TRUE(dir.write("bad.cmd", file));
	EXPECT_TRUE(sys_guest_run_ok(
		sys_drux_guest_run(dir.path(), "trs80l2 -rompath . -quik bad.cmd -video none -nosound -nothrottle -seconds_to_run 2"),
		30));
}

} // namespace
