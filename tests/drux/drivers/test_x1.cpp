// test_x1.cpp - the X1 family on its records, through IPLs of our own
// assembled with pasmo: the banking and I/O map, the simultaneous plane
// write, the floppy glue, the turbo's kanji latch and DMA, the
// sub-processor's keyboard, clock and tape commands, the screens the IPL
// sets up against pictures computed here, TAP tapes read through the tape
// commands, the PSG's pitch and bad media.
#include "systest.h"
#include "tempdir.h"
#include "x1rom.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/ui.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

sys_setup ipl_setup(const std::string &system, const std::string &body, const std::string &extra = "")
{
	sys_setup how;
	std::string error;
	const std::vector<uint8_t> ipl = x1_ipl(system, body, extra, &error);
	EXPECT_FALSE(ipl.empty()) << error;
	how.roms = x1_rom_files(system, ipl);
	return how;
}

// Runs until the status byte reads passed.
#define BOOT_X1(m, system, ...)                            \
	sys_machine m(system, ipl_setup(system, __VA_ARGS__)); \
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 2))


TEST(X1Records, ParentsFlagsAndRoms)
{
	sys_expect_record("x1", "0", 0, { "X1 (CZ-800C)", "ipl.x1", "ipl_alt.x1", "fnt0808.x1", "ank.fnt" });
	sys_expect_record("x1ck", "x1", 0, { "X1Ck (CZ-804C)" });
	sys_expect_record("x1turbo", "x1", GAME_NOT_WORKING, { "X1 Turbo (CZ-850C)", "ipl.x1t", "kanji1.rom" });
	sys_expect_record("x1turbo40", "x1", GAME_NOT_WORKING, { "X1 Turbo (CZ-862C)", "ipl.bin", "fnt0808_turbo.x1" });
}

/* ----- banking and the I/O map ----- */

TEST(X1Machine, IplOrRamUnderItWritesAlwaysReachRam)
{
	BOOT_X1(m, "x1", "");
	const uint8_t ipl_byte = sys_peek(m, 0x0001);
	sys_poke(m, 0x0001, uint8_t(ipl_byte ^ 0xff));
	EXPECT_EQ(sys_peek(m, 0x0001), ipl_byte) << "the write went under the IPL";
	sys_out(m, 0x1e00, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0001), uint8_t(ipl_byte ^ 0xff));
	sys_out(m, 0x1d00, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0001), ipl_byte);
	// the upper half is RAM whatever the bank
	sys_poke(m, 0x8000, 0x5a);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x5a);
}

TEST(X1Machine, UndecodedPortsLogAndReadFF)
{
	BOOT_X1(m, "x1", "");
	m.clear_log();
	for (offs_t port : { 0x0800u, 0x1000u, 0x1d00u, 0x1fd0u })
		EXPECT_EQ(sys_in(m, port), 0xff) << std::hex << port;
	sys_out(m, 0x0900, 0x12);
	const std::string log = m.log();
	EXPECT_NE(log.find(") Read i/o address 0800\n"), std::string::npos) << log;
	EXPECT_NE(log.find(") Read i/o address 1fd0\n"), std::string::npos) << log;
	EXPECT_NE(log.find(") Write 12 at i/o address 0900\n"), std::string::npos) << log;
	EXPECT_NE(log.find("(PC=00"), std::string::npos) << log;
}

TEST(X1Machine, ScrnSelectsPagesAndPrintsItsHighBits)
{
	BOOT_X1(m, "x1", "");
	// page 0 and page 1 told apart through the access page
	sys_out(m, 0x1fd0, 0x00);
	sys_out(m, 0x4000, 0x11);
	sys_out(m, 0x1fd0, 0x10);
	sys_out(m, 0x4000, 0x22);
	EXPECT_EQ(sys_in(m, 0x4000), 0x22);
	testing::internal::CaptureStdout();
	sys_out(m, 0x1fd0, 0x0b);
	EXPECT_EQ(sys_in(m, 0x4000), 0x11) << "0x0B accesses page 0";
	sys_out(m, 0x1fd0, 0xc4);
	std::fflush(stdout);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "SCRN = c4\n");
}

TEST(X1Machine, PortCBitFiveFallingEdgeWritesPlanesAtOnce)
{
	BOOT_X1(m, "x1", "");
	sys_out(m, 0x1a03, 0x92);   // A and B in, C out
	sys_out(m, 0x1a02, 0x20);
	sys_out(m, 0x1a02, 0x00);   // the falling edge
	sys_out(m, 0x5000, 0xa5);
	// the read ends the mode: red and green have it at 0x1000, blue does not
	EXPECT_EQ(sys_in(m, 0x5000), 0x00);
	EXPECT_EQ(sys_in(m, 0x9000), 0xa5);
	EXPECT_EQ(sys_in(m, 0xd000), 0xa5);
	sys_out(m, 0x5000, 0x3c);
	EXPECT_EQ(sys_in(m, 0x5000), 0x3c) << "a plain write after the read";
	EXPECT_EQ(sys_in(m, 0x9000), 0xa5);
	// ports below 0x4000 reach all three planes
	sys_out(m, 0x1a02, 0x20);
	sys_out(m, 0x1a02, 0x00);
	sys_out(m, 0x0010, 0x77);
	for (offs_t port : { 0x4010u, 0x8010u, 0xc010u })
		EXPECT_EQ(sys_in(m, port), 0x77) << std::hex << port;
	// port C as an input after the mode word cleared it: bit 5 clear reads 0xFF
	sys_out(m, 0x1a03, 0x9b);
	EXPECT_EQ(sys_in(m, 0x1a02), 0xff);
}

// A 2D image: two sides of 40 tracks of 16 sectors of 256 bytes; each
// byte tells its side, track, sector and place.
std::string disk_2d()
{
	std::string disk;
	for (int track = 0; track < 40; track++)
		for (int side = 0; side < 2; side++)
			for (int sector = 1; sector <= 16; sector++)
				for (int i = 0; i < 256; i++)
					disk += char((side * 0x80) ^ (track * 7) ^ (sector * 0x11) ^ i);
	return disk;
}

TEST(X1Machine, DriveRegisterSelectsDriveSideAndMotorAndTheIplReadsASector)
{
	sys_setup how = ipl_setup("x1", R"(
        ld a,91h
        outp 0ffch
        ld a,0bh            ; restore
        outp 0ff8h
rbusy:  inp 0ff8h
        rrca
        jr c,rbusy
        ld a,3
        outp 0ffah
        ld a,80h            ; read sector 3
        outp 0ff8h
        ld hl,0f100h
rd:     inp 0ff8h
        bit 1,a
        jr nz,take
        rrca
        jr c,rd
        jr done
take:   inp 0ffbh
        ld (hl),a
        inc hl
        jr rd
done:   ld (0f010h),hl
        inp 0ff8h
        ld (0f012h),a
)");
	how.media.push_back({ "flop2", "disk.2d", disk_2d() });
	sys_machine m("x1", how);
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 3));
	EXPECT_EQ(sys_peek(m, 0xf010) | sys_peek(m, 0xf011) << 8, 0xf200) << "256 bytes read";
	EXPECT_EQ(sys_peek(m, 0xf012) & 0x1c, 0) << "no error";
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(sys_peek(m, offs_t(0xf100 + i)), uint8_t(0x80 ^ (3 * 0x11) ^ i)) << i;
	running_device *drive1 = floppy_get_device(m, 1);
	ASSERT_NE(drive1, nullptr);
	EXPECT_EQ(floppy_drive_get_motor_line(drive1), 0);
	sys_out(m, 0x0ffc, 0x11);
	EXPECT_EQ(floppy_drive_get_motor_line(drive1), 1);
	m.clear_log();
	EXPECT_EQ(sys_in(m, 0x0ffd), 0xff);
	sys_out(m, 0x0ffe, 0x42);
	EXPECT_NE(m.log().find("FDC: read from 0ffd\n"), std::string::npos);
	EXPECT_NE(m.log().find("FDC: write to 0ffe = 42\n"), std::string::npos);
}

/* ----- the turbo ----- */

// Kanji ROM files whose byte at i of file n is n * 0x40 ^ i.
std::map<std::string, std::vector<uint8_t>> kanji_files()
{
	std::map<std::string, std::vector<uint8_t>> files;
	for (int n = 1; n <= 4; n++)
	{
		std::vector<uint8_t> bytes(0x8000);
		for (size_t i = 0; i < bytes.size(); i++)
			bytes[i] = uint8_t((n * 0x40) ^ i ^ (i >> 8));
		files["kanji" + std::to_string(n) + ".rom"] = bytes;
	}
	return files;
}

uint8_t kanji_byte(int n, size_t i) { return uint8_t((n * 0x40) ^ i ^ (i >> 8)); }

TEST(X1Turbo, KanjiLatchNeedsANonZeroWriteToE82)
{
	sys_setup how = ipl_setup("x1turbo", "");
	for (const auto &f : kanji_files())
		how.roms[f.first] = f.second;
	sys_machine m("x1turbo", how);
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 2));
	testing::internal::CaptureStdout();
	sys_out(m, 0x0e80, 0x12);
	sys_out(m, 0x0e81, 0x00);
	sys_out(m, 0x0e82, 0x00);
	// glyph 0: left rows from kanji4.rom at 0
	EXPECT_EQ(sys_in(m, 0x0e80), kanji_byte(4, 0));
	sys_out(m, 0x0e81, 0x00);
	sys_out(m, 0x0e82, 0x01);
	// glyph 0x12: left 16 rows from kanji4.rom at 0x120, right from kanji2.rom at 0x120
	for (int i = 0; i < 32; i++)
		EXPECT_EQ(sys_in(m, 0x0e80), i < 16 ? kanji_byte(4, size_t(0x120 + i)) : kanji_byte(2, size_t(0x120 + i - 16)))
		    << i;
	std::fflush(stdout);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("0000 12 W\n0001 00 W\n0002 00 W\n00000000\n"), std::string::npos) << out;
	EXPECT_NE(out.find("00000240\n"), std::string::npos) << out;
}

TEST(X1Turbo, DmaMovesTheBlockTheIplPrograms)
{
	BOOT_X1(m, "x1turbo", R"(
        ld hl,9000h
        ld b,32
src:    ld (hl),b
        inc hl
        djnz src
        ld hl,dma_program
        ld d,dma_end-dma_program
prog:   ld a,(hl)
        push bc
        outp 1f80h
        pop bc
        inc hl
        dec d
        jr nz,prog
        ld b,0
wait:   djnz wait
)", R"(
dma_program:
        db 0c3h                 ; reset
        db 7dh, 00h, 90h, 1fh, 00h   ; A = 9000, 32 bytes, A to B
        db 14h                  ; A memory, incrementing
        db 10h                  ; B memory, incrementing
        db 0adh, 00h, 0a0h      ; continuous, B = A000
        db 82h                  ; RDY active low
        db 0cfh                 ; load
        db 0b3h                 ; force ready
        db 87h                  ; enable
dma_end:
)");
	for (int i = 0; i < 32; i++)
		EXPECT_EQ(sys_peek(m, offs_t(0xa000 + i)), uint8_t(32 - i)) << i;
	EXPECT_EQ(sys_peek(m, 0xa020), 0) << "one byte past the block";
}

TEST(X1Turbo, TextPaletteRegistersPrintAndApply)
{
	BOOT_X1(m, "x1turbo", "");
	testing::internal::CaptureStdout();
	sys_out(m, 0x1fb8 + 3, 0x39);   // not applied: TURBO PAL bit 7 clear
	sys_out(m, 0x1fb0, 0x80);
	sys_out(m, 0x1fb8 + 5, 0x1b);   // blue 3, red 2, green 1
	sys_out(m, 0x1fc0, 0x44);
	sys_out(m, 0x1fc5, 0x55);
	std::fflush(stdout);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "TURBO TEXT PAL 39 03\nTURBO PAL 80\nTURBO TEXT PAL 1b 05\nTURBO TEXT DISPLAY 44\nTURBO GFX PAL 55\n");
	EXPECT_EQ(palette_get_entry_color(m->palette, 5) & 0xffffff, 0xaa55ffu);
	EXPECT_EQ(palette_get_entry_color(m->palette, 3) & 0xffffff, 0xff00ffu);
	EXPECT_EQ(sys_in(m, 0x1fbd), 0x1b);
	EXPECT_EQ(sys_in(m, 0x1fc0), 0x44);
	EXPECT_EQ(sys_in(m, 0x1fc5), 0x55);
}

/* ----- the sub-processor ----- */

// IM 2 with the keyboard vector 0x20: the handler stores the two reply
// bytes and port B at F010-F012 and counts at F013.
const char *const key_interrupt_body = R"(
        ld a,0f2h
        ld i,a
        im 2
        ld a,0e4h
        outp 1900h
        ld a,20h
        outp 1900h
        xor a
        ld (0f013h),a
        ld (status),a
        ei
idle:   jr idle
)";

const char *const key_interrupt_handler = R"(
        org 800h
key_isr: push af
        push bc
        inp 1900h
        ld (0f010h),a
        inp 1900h
        ld (0f011h),a
        inp 1a01h
        ld (0f012h),a
        ld a,(0f013h)
        inc a
        ld (0f013h),a
        pop bc
        pop af
        ei
        reti
)";

TEST(X1Sub, KeyChangeInterruptsWithTheVectorAndReportsStatusAndCode)
{
	const struct { const char *name; std::vector<input_item_id> keys; uint8_t status, code; } rows[] = {
		{ "Z", { ITEM_ID_Z }, 0xbf, 0x7a },
		{ "Shift+1", { ITEM_ID_LSHIFT, ITEM_ID_1 }, 0xbd, 0x21 },
		{ "Shift+0", { ITEM_ID_LSHIFT, ITEM_ID_0 }, 0xbd, 0x3d },
		{ "Shift+A", { ITEM_ID_LSHIFT, ITEM_ID_A }, 0xbd, 0x41 },
		{ "Tenkey 5", { ITEM_ID_5_PAD }, 0xbf, 0x35 },
		{ "Tenkey +", { ITEM_ID_PLUS_PAD }, 0xff, 0x00 },
		{ "CTRL and Space", { ITEM_ID_LCONTROL, ITEM_ID_SPACE }, 0xbe, 0x20 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how = ipl_setup("x1", key_interrupt_body, key_interrupt_handler);
		sys_machine m("x1", how);
		// the vector table entry for 0x20 at F220
		ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 1));
		sys_poke(m, 0xf220, 0x00);
		sys_poke(m, 0xf221, 0x08);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0xf013), 0) << "no key, no interrupt";
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		EXPECT_EQ(sys_peek(m, 0xf013), 1);
		EXPECT_EQ(sys_peek(m, 0xf010), r.status);
		EXPECT_EQ(sys_peek(m, 0xf011), r.code);
		EXPECT_EQ(sys_peek(m, 0xf012) & 0x20, 0x20) << "port B shows no data";
	}
}

TEST(X1Sub, TimeCommandQueuesThreeBytesAndIdleReadsAlternate)
{
	BOOT_X1(m, "x1", "");
	m.clear_log();
	sys_out(m, 0x1900, 0xe4);
	sys_out(m, 0x1900, 0xef);
	EXPECT_NE(m.log().find("Key vector set to 0xef\n"), std::string::npos);
	EXPECT_EQ(sys_in(m, 0x1a01) & 0x20, 0) << "a reply is pending";
	system_time now;
	machine_get_base_datetime(m, &now);
	auto bcd = [](int v) { return uint8_t((v / 10) << 4 | (v % 10)); };
	const uint8_t want[3] = { bcd(now.local_time.hour), bcd(now.local_time.minute), bcd(now.local_time.second) };
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(sys_in(m, 0x1900), want[i]) << i;
	EXPECT_EQ(sys_in(m, 0x1a01) & 0x20, 0x20);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(sys_in(m, 0x1900), want[i & 1]) << "idle read " << i;
	// 0xE8 answers the byte written before it
	sys_out(m, 0x1900, 0x55);
	sys_out(m, 0x1900, 0xe8);
	EXPECT_EQ(sys_in(m, 0x1900), 0x55);
	// the date: day, month << 4 | weekday, year
	sys_out(m, 0x1900, 0xed);
	EXPECT_EQ(sys_in(m, 0x1900), bcd(now.local_time.mday));
	EXPECT_EQ(sys_in(m, 0x1900), uint8_t((now.local_time.month + 1) << 4 | now.local_time.weekday));
	EXPECT_EQ(sys_in(m, 0x1900), bcd(now.local_time.year % 100));
}

TEST(X1Sub, GameKeysReportThreeGroups)
{
	BOOT_X1(m, "x1", "");
	m.press(ITEM_ID_Q);
	m.press(ITEM_ID_C);
	m.press(ITEM_ID_7_PAD);
	m.press(ITEM_ID_ENTER);
	m.press(ITEM_ID_1);
	m.run_frames(1);
	sys_out(m, 0x1900, 0xe3);
	EXPECT_EQ(sys_in(m, 0x1900), 0x81);
	EXPECT_EQ(sys_in(m, 0x1900), 0x80);
	EXPECT_EQ(sys_in(m, 0x1900), 0x41);
}

// A TAP file of 8000 Hz: the bits given, then ones.
std::string tap_image(const std::vector<uint8_t> &data)
{
	std::string file(0x28, '\0');
	file.replace(0, 4, "TAPE");
	const uint32_t rate = 8000, bits = uint32_t(data.size() * 8);
	for (int i = 0; i < 4; i++)
	{
		file[size_t(0x1c + i)] = char(rate >> (8 * i));
		file[size_t(0x20 + i)] = char(bits >> (8 * i));
	}
	file.append(data.begin(), data.end());
	return file;
}

TEST(X1Sub, RewindWindsToTheStartAndStops)
{
	sys_setup how = ipl_setup("x1", "");
	how.media.push_back({ "cass", "tape.tap", tap_image(std::vector<uint8_t>(8000, 0x55)) });
	sys_machine m("x1", how);
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 1));
	running_device *cass = machine_find_device(m, "cass");
	cassette_seek(cass, 0.5, SEEK_SET);
	sys_out(m, 0x1900, 0xe9);
	sys_out(m, 0x1900, 0x04);
	EXPECT_STREQ(ui_popup_text(), "CMT: Rewind");
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 15));
	EXPECT_EQ(cassette_get_position(cass), 0.0);
	EXPECT_STREQ(ui_popup_text(), "CMT: Stop");
	EXPECT_EQ(sys_in(m, 0x1a01) & 1, 0) << "the stop pulse, once";
	EXPECT_EQ(sys_in(m, 0x1a01) & 1, 1);
	sys_out(m, 0x1900, 0xea);
	EXPECT_EQ(sys_in(m, 0x1900), 0x01);
	sys_out(m, 0x1900, 0xeb);
	EXPECT_EQ(sys_in(m, 0x1900), 0x07) << "a tape is in";
}

TEST(X1Sub, UnknownTapeCommandLogsAndIsStillTheState)
{
	BOOT_X1(m, "x1", "");
	m.clear_log();
	sys_out(m, 0x1900, 0xe9);
	sys_out(m, 0x1900, 0x07);
	EXPECT_NE(m.log().find("Unimplemented or invalid CMT command (0x07)\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("CMT: Command 0xe9-0x07 received.\n"), std::string::npos);
	sys_out(m, 0x1900, 0xea);
	EXPECT_EQ(sys_in(m, 0x1900), 0x07);
	sys_out(m, 0x1900, 0xeb);
	EXPECT_EQ(sys_in(m, 0x1900), 0x05) << "no tape";
}

// Our IPL plays a tape of 0.5 s of low bits then high ones: it counts its
// polls of port B bit 1 while low, then stops the tape.
TEST(X1Sub, IplReadsATapThroughTheTapeCommands)
{
	std::vector<uint8_t> bits(500, 0x00);
	bits.resize(1000, 0xff);
	sys_setup how = ipl_setup("x1", R"(
        ld a,0e9h
        outp 1900h
        ld a,02h            ; play
        outp 1900h
        ld hl,0
waitlo: inc hl
        inp 1a01h
        and 02h
        jr z,waitlo
        ld (0f010h),hl
        ld a,0e9h
        outp 1900h
        ld a,01h            ; stop
        outp 1900h
        ld a,0eah
        outp 1900h
        inp 1900h
        ld (0f012h),a
)");
	how.media.push_back({ "cass", "tape.tap", tap_image(bits) });
	sys_machine m("x1", how);
	ASSERT_TRUE(sys_run_to_status(m, X1_STATUS, 2));
	// 0.5 s at 4 MHz over the poll loop of 6 + 10 + 12 + 7 + 12 cycles
	const int polls = sys_peek(m, 0xf010) | sys_peek(m, 0xf011) << 8;
	EXPECT_NEAR(polls, 2000000 / 47, 1000);
	EXPECT_EQ(sys_peek(m, 0xf012), 0x01);
	EXPECT_EQ(cassette_get_state(machine_find_device(m, "cass")) & CASSETTE_MASK_MOTOR, int(CASSETTE_MOTOR_DISABLED));
}

/* ----- the screen ----- */

// What the screen IPL sets up: priority, raster count, SCRN, the
// attribute of cell a from pattern[a & 7]; text code a & 0xFF; graphic
// byte at port p its high byte (page 0).
struct screen_setup
{
	uint8_t priority, raster, scrn;
	uint8_t pattern[8];
};

std::string screen_body(const screen_setup &s)
{
	char text[600];
	std::snprintf(text, sizeof(text), R"(
        ld a,%u
        outp 1300h
        ld a,9
        outp 1800h
        ld a,%u
        outp 1801h
        ld a,%u
        outp 1fd0h
        ld bc,3000h
cells:  ld a,c
        out (c),a
        res 4,b
        and 7
        ld e,a
        ld d,0
        ld hl,pattern
        add hl,de
        ld a,(hl)
        out (c),a
        set 4,b
        inc bc
        ld a,b
        cp 40h
        jr nz,cells
        ld bc,4000h
planes: ld a,b
        out (c),a
        inc bc
        ld a,b
        or c
        jr nz,planes
)", s.priority, s.raster, s.scrn);
	return text;
}

std::string screen_extra(const screen_setup &s)
{
	char text[200];
	std::snprintf(text, sizeof(text), "pattern: db %u,%u,%u,%u,%u,%u,%u,%u\n", s.pattern[0], s.pattern[1], s.pattern[2],
	              s.pattern[3], s.pattern[4], s.pattern[5], s.pattern[6], s.pattern[7]);
	return text;
}

const uint32_t digital_rgb[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };

// The picture the screen set-up makes on a 640 x 480 screen, drawn as the
// three layers are given: the graphic colours under the text, the text,
// the graphic colours over it.
sys_picture screen_picture(const screen_setup &s)
{
	const int W = 640, H = 480, C = 80, lines = s.raster + 1;
	const bool doubled = (s.scrn & 3) == 3;
	const std::vector<uint8_t> font = x1_font();
	std::vector<int> pen(size_t(W * H), 0);
	auto put = [&](int x, int y, int p) {
		for (int d = 0; d < (doubled ? 2 : 1); d++)
		{
			const int yy = doubled ? 2 * y + d : y;
			if (x < W && yy < H)
				pen[size_t(yy * W + x)] = p;
		}
	};
	// the IPL writes the access page; the other one stays clear
	const bool shown = ((s.scrn >> 3) & 1) == ((s.scrn >> 4) & 1);
	auto plane = [shown](int p, int a) { return shown ? uint8_t((0x4000 + p * 0x4000 + a) >> 8) : uint8_t(0); };
	auto graphics = [&](bool over) {
		for (int r = 0; r < 50; r++)
			for (int c = 0; c < C; c++)
				for (int l = 0; l < lines; l++)
				{
					const int a = (r * C + c + l * 0x800) & 0x3fff;
					for (int b = 0; b < 8; b++)
					{
						const int colour = ((plane(2, a) >> (7 - b)) & 1) << 2 | ((plane(1, a) >> (7 - b)) & 1) << 1 |
						                   ((plane(0, a) >> (7 - b)) & 1);
						if ((((s.priority >> colour) & 1) != 0) == over)
							put(c * 8 + b, r * lines + l, 256 + colour);
					}
				}
	};
	graphics(false);
	for (int r = 0; r < 50; r++)
		for (int c = 0; c < C; c++)
		{
			const int a = (r * C + c) & 0xfff;
			const uint8_t code = uint8_t(a & 0xff), attr = s.pattern[a & 7];
			if (((c & 1) && (attr & 0x80)) || ((r & 1) && (attr & 0x40)))
				continue;
			const bool wide = attr & 0x80, tall = attr & 0x40;
			for (int y = 0; y < (tall ? 2 : 1) * lines; y++)
				for (int x = 0; x < (wide ? 16 : 8); x++)
				{
					const int row = tall ? y / 2 : y, bit = 7 - (wide ? x / 2 : x);
					// the PCG is empty after reset; every plane of the ROM holds the font
					const uint8_t g = (attr & 0x20) ? 0 : font[size_t((code * 8 + row) & 0x7ff)];
					const int on = (g >> bit) & 1;
					int p = on * (attr & 7);
					if (p == 0 && !(attr & 0x08))
						continue;
					if (attr & 0x08)
						p ^= 7;
					put(c * 8 + x, r * lines + y, p);
				}
		}
	graphics(true);
	return sys_computed_picture(W, H, [&](int x, int y) { return digital_rgb[pen[size_t(y * W + x)] & 7]; });
}

// The screen's cells: plain colours, reverse (0x0F on the blank 0x20 cells
// and beside them), a PCG cell (empty, so transparent) and colour masks.
const screen_setup plain = { 0x00, 7, 0x00, { 0x0f, 0x01, 0x07, 0x22, 0x04, 0x0a, 0x06, 0x03 } };

TEST(X1Screen, PriorityZeroPutsEveryColourUnderTheTextInFinalPng)
{
	const sys_setup how = ipl_setup("x1", screen_body(plain), screen_extra(plain));
	temp_dir dir;
	sys_write_rom_set(dir, "x1", how.roms);
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "x1 -rompath . -video none -nosound -nothrottle -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture got = sys_png_picture(dir.path() + "/snap/x1/final.png");
	EXPECT_EQ(sys_picture_difference(got, screen_picture(plain)), "");
	// cell 0x20 (row 0, column 32): attribute 0x0F on the blank glyph is white all over
	for (int y = 0; y < 8; y++)
		for (int x = 256; x < 264; x++)
			ASSERT_EQ(got.at(x, y) & 0xffffff, 0xffffffu) << x << "," << y;
}

TEST(X1Screen, PrioritiesRasterCountsAndSizesMatchTheLayers)
{
	const struct { const char *name; screen_setup setup; } rows[] = {
		{ "priority 0xFE: colours 1-7 over the text", { 0xfe, 7, 0x00, { 0x0f, 0x01, 0x07, 0x22, 0x04, 0x0a, 0x06, 0x03 } } },
		{ "R = 15: rows 30-49 below the screen", { 0x00, 15, 0x00, { 0x07, 0x01, 0x0f, 0x02, 0x04, 0x05, 0x06, 0x03 } } },
		{ "double width and height, priority 0x5A", { 0x5a, 7, 0x00, { 0x87, 0x41, 0xc7, 0x0f, 0x84, 0x4a, 0x06, 0xc3 } } },
		{ "line doubling", { 0x30, 3, 0x03, { 0x0f, 0x01, 0x07, 0x22, 0x84, 0x4a, 0x06, 0x03 } } },
		{ "SCRN 0x0B: page 0 written, page 1 shown, lines doubled", { 0x00, 3, 0x0b, { 0x0f, 0x01, 0x07, 0x22, 0x04, 0x0a, 0x06, 0x03 } } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		BOOT_X1(m, "x1", screen_body(r.setup), screen_extra(r.setup));
		m.run_frames(1);
		const sys_picture got = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(got, screen_picture(r.setup)), "");
		if (r.setup.raster == 15)
		{
			// row 29 (lines 464-479) is the last one drawn
			bool row29 = false;
			for (int x = 0; x < 640; x++)
				row29 = row29 || (got.at(x, 470) & 0xffffff) != 0;
			EXPECT_TRUE(row29);
		}
	}
}

TEST(X1Screen, GraphicPaletteRegisters)
{
	BOOT_X1(m, "x1", "");
	sys_out(m, 0x1000, 0x0f);   // blue for colours 0-3
	sys_out(m, 0x1100, 0x55);   // red for the even ones
	sys_out(m, 0x1200, 0x80);   // green for 7
	const uint32_t want[8] = { 0xff00ff, 0x0000ff, 0xff00ff, 0x0000ff, 0xff0000, 0x000000, 0xff0000, 0x00ff00 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(palette_get_entry_color(m->palette, uint32_t(256 + i)) & 0xffffff, want[i]) << i;
	EXPECT_EQ(palette_get_entry_color(m->palette, 1) & 0xffffff, 0x0000ffu) << "the text pens keep theirs";
}

TEST(X1Screen, SlowPcgWritesFillRowsInOrderAndPlaneZeroOnlyWarns)
{
	BOOT_X1(m, "x1", "");
	sys_out(m, 0x3000, 0x41);
	for (int row = 0; row < 8; row++)
		sys_out(m, 0x1500, uint8_t(0x10 + row));
	// read back through the same plane: rows 0-7 of character 0x41
	for (int row = 0; row < 8; row++)
		EXPECT_EQ(sys_in(m, 0x1500), 0x10 + row) << row;
	EXPECT_EQ(sys_in(m, 0x1600), 0x00) << "red untouched";
	m.clear_log();
	sys_out(m, 0x1400, 0x99);
	EXPECT_NE(m.log().find("Warning: write to the BIOS PCG area! 1400 99\n"), std::string::npos) << m.log();
	for (int row = 0; row < 8; row++)
		EXPECT_EQ(sys_in(m, 0x1500), 0x10 + row) << "after the warning, row " << row;
	// fast mode: the line is the port's bits 3-1, the code the first PCG cell's
	sys_out(m, 0x1fd0, 0x20);
	sys_out(m, 0x27ff, 0x20);
	sys_out(m, 0x37ff, 0x42);
	sys_out(m, 0x1700 | (5 << 1), 0xe7);
	sys_out(m, 0x1fd0, 0x00);
	sys_out(m, 0x3000, 0x42);
	for (int row = 0; row < 8; row++)
		EXPECT_EQ(sys_in(m, 0x1700), row == 5 ? 0xe7 : 0x00) << row;
}

TEST(X1Screen, PcgWriteRowRestartsAfterVsync)
{
	BOOT_X1(m, "x1", "");
	// a CRTC set-up that runs: 80 of 112 columns, 25 of 33 rows of 8 lines, VSYNC at row 28
	const uint8_t crtc[10] = { 111, 80, 90, 0x28, 32, 2, 25, 28, 0, 7 };
	for (int r = 0; r < 10; r++)
	{
		sys_out(m, 0x1800, uint8_t(r));
		sys_out(m, 0x1801, crtc[r]);
	}
	m.run_frames(2);
	sys_out(m, 0x3000, 0x41);
	for (uint8_t row = 0; row < 3; row++)
		sys_out(m, 0x1500, uint8_t(0x10 + row));
	m.run_frames(1);
	sys_out(m, 0x1500, 0x55);
	const uint8_t want[8] = { 0x55, 0x11, 0x12, 0, 0, 0, 0, 0 };
	for (int row = 0; row < 8; row++)
		EXPECT_EQ(sys_in(m, 0x1500), want[row]) << row;
}

/* ----- sound and media ----- */

TEST(X1Sound, PsgToneAtItsProgrammedPitchInWavwrite)
{
	const sys_setup how = ipl_setup("x1", R"(
        ld hl,regs
        ld d,0
psg:    ld a,d
        outp 1c00h
        ld a,(hl)
        outp 1b00h
        inc hl
        inc d
        ld a,d
        cp 9
        jr nz,psg
)", "regs:   db 00h, 01h, 0, 0, 0, 0, 0, 3eh, 0fh\n");
	temp_dir dir;
	sys_write_rom_set(dir, "x1", how.roms);
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "x1 -rompath . -video none -nothrottle -seconds_to_run 2 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> wav = sys_wav_samples(dir.read("tone.wav"));
	ASSERT_GT(wav.size(), 48000u);
	const double want = 2000000.0 / (16 * 256);
	EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 0), 48000, 4800), want, want * 0.01);
}

TEST(X1Media, BadTapesAndDisksAreRefused)
{
	const sys_setup how = ipl_setup("x1", "");
	std::string tap_short = tap_image({ 0x55 });
	tap_short.resize(0x20);
	std::string rate = tap_image({ 0x55 });
	rate[0x1d] = char(0x3e);   // 16000 Hz
	const struct { const char *name, *option, *file; std::string bytes; const char *message; } rows[] = {
		{ "empty tape", "-cass", "empty.tap", "", "TAP: image is shorter than its 40-byte header" },
		{ "cut tape", "-cass", "cut.tap", tap_short, "TAP: image is shorter than its 40-byte header" },
		{ "16000 Hz tape", "-cass", "fast.tap", rate, "TAP: images that are not 8000Hz are not yet supported" },
		{ "empty disk", "-flop1", "empty.2d", "", nullptr },
		{ "short disk", "-flop1", "short.2d", disk_2d().substr(0, 327679), nullptr },
		{ "long disk", "-flop1", "long.2d", disk_2d() + std::string(256, '\0'), nullptr },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		temp_dir dir;
		sys_write_rom_set(dir, "x1", how.roms);
		ASSERT_TRUE(dir.write(r.file, r.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("x1 -rompath . -video none -nosound -nothrottle "
		                                                         "-seconds_to_run 1 -log ") + r.option + " " + r.file,
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(r.file), std::string::npos) << out;
		if (r.message != nullptr)
		{
			EXPECT_NE(dir.read("error.log").find(r.message), std::string::npos) << out;
		}
	}
}

} // namespace
