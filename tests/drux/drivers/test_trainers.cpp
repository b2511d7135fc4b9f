// The trainer kits: the BOB85's keypad codes and its repeat filter and its
// digits, the MMD-1's LEDs and keypad, the MK-14's keypad lines and digits
// from a hand-encoded SC/MP program, the Amico 2000's silent 8255 and the
// Micronic's HD61830 picture drawn by a Z80 stand-in.
#include "handcode.h"
#include "systest.h"

#include "drux/drivers/micronic.h"
#include "emu/cpu/scmp/scmpdasm.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// An idle loop as the whole program: the tests drive the ports.
std::vector<uint8_t> idle_8080() { return { 0xc3, 0x00, 0x00 }; }

TEST(Trainers, Records)
{
	const uint32_t skeleton = GAME_NOT_WORKING | GAME_NO_SOUND;
	sys_expect_record("bob85", "0", skeleton, { "BOB85", "bob85.rom", "&lt;unknown&gt;" });
	sys_expect_record("mmd1", "0", GAME_NO_SOUND, { "MMD-1", "kex.ic15", "E&amp;L Instruments, Inc." });
	sys_expect_record("mmd2", "mmd1", skeleton, { "MMD-2", "mmd2360.bin" });
	sys_expect_record("mk14", "0", GAME_NO_SOUND, { "MK-14", "scios.bin", "Science of Cambridge" });
	sys_expect_record("amico2k", "0", skeleton, { "Amico 2000", "prom.ic7", "A.S.EL.", "nodump" });
	sys_expect_record("micronic", "0", skeleton, { "Micronic 1000", "monitor2.bin", "Victor Micronic" });
}

TEST(Bob85, KeypadCodesAndTheRepeatFilter)
{
	sys_machine m("bob85", sys_setup{ {}, {}, { { "bob85.rom", idle_8080() } } });
	m.run_frames(1);
	auto key = [&](input_item_id item, bool down) {
		m.press(item, down);
		m.run_frames(1);
	};
	key(ITEM_ID_5, true);
	EXPECT_EQ(sys_in(m, 0x0a), 0x85);
	EXPECT_EQ(sys_in(m, 0x0a), 0x85) << "the first repeat";
	EXPECT_EQ(sys_in(m, 0x0a), 0x00);
	EXPECT_EQ(sys_in(m, 0x0a), 0x00);
	key(ITEM_ID_5, false);
	const struct
	{
		std::vector<input_item_id> keys;
		uint8_t code;
	} rows[] = {
		{ { ITEM_ID_A, ITEM_ID_F1 }, 0x9a },      // GO with A
		{ { ITEM_ID_F6 }, 0xf0 },                 // NEXT alone
		{ { ITEM_ID_C }, 0x8c },
		{ { ITEM_ID_3, ITEM_ID_F3 }, 0xb3 },      // REC with 3
		{ { ITEM_ID_2, ITEM_ID_3 }, 0x00 },       // two digits of one line
		{ { ITEM_ID_2, ITEM_ID_B, ITEM_ID_F2 }, 0xab },   // LINE1 wins, SMEM
		{ { ITEM_ID_F1, ITEM_ID_F2 }, 0x00 },     // two function keys: the digit code, none
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.code));
		for (input_item_id k : r.keys)
			m.press(k);
		m.run_frames(1);
		sys_in(m, 0x0a);   // a read that differs from the last, or a 0
		EXPECT_EQ(sys_in(m, 0x0a), r.code);
		m.release_all();
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0x0a), 0x00);
	}
}

TEST(Bob85, DigitsTakeTheNibblesExchanged)
{
	sys_machine m("bob85", sys_setup{ {}, {}, { { "bob85.rom", sys_assemble(ASM_8080, R"(
        ld a,3fh
        out (0ch),a
        ld a,12h
        out (0fh),a
        ld a,5ah
        ld (1fffh),a
idle:   jp idle
)") } } });
	m.run_frames(2);
	EXPECT_EQ(output_read_indexed_value("digit", 2), 0xf3);
	EXPECT_EQ(output_read_indexed_value("digit", 5), 0x21);
	EXPECT_EQ(sys_peek(m, 0x1fff), 0x5a) << "RAM to 0x1FFF";
	EXPECT_EQ(sys_peek(m, 0x2000), 0xff);
}

TEST(Mmd1, LedsLightForZeroBitsAndTheKeypadCodes)
{
	sys_machine m("mmd1", sys_setup{ {}, {}, { { "kex.ic15", sys_assemble(ASM_8080, R"(
        ld a,01h
        out (1),a
        ld a,0feh
        out (0ah),a
idle:   jp idle
)") } } });
	m.run_frames(2);
	EXPECT_EQ(output_read_value("p1_0"), 0);
	for (int bit = 1; bit < 8; bit++)
		EXPECT_EQ(output_read_value(("p1_" + std::to_string(bit)).c_str()), 1) << bit;
	EXPECT_EQ(output_read_value("p2_0"), 1) << "port 0x0A is port 2 under the mask";
	EXPECT_EQ(output_read_value("p2_1"), 0);

	EXPECT_EQ(sys_in(m, 0), 0xff) << "no key";
	const struct
	{
		std::vector<input_item_id> keys;
		uint8_t code;
	} rows[] = { { { ITEM_ID_0 }, 0 }, { { ITEM_ID_7, ITEM_ID_3 }, 3 }, { { ITEM_ID_S }, 8 },
		         { { ITEM_ID_B, ITEM_ID_G }, 11 }, { { ITEM_ID_5, ITEM_ID_A }, 5 }, { { ITEM_ID_R }, 0xff } };
	for (const auto &r : rows)
	{
		for (input_item_id k : r.keys)
			m.press(k);
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0), r.code) << int(r.code);
		m.release_all();
	}
}

// The MK-14's SC/MP program, over and over: each keypad line's byte (the
// keys active low, the bits without a key 0) stored at 0xB00 on, then
// digits written at offsets 0 and 5 of 0x900 and through the 0xD00 mirror.
TEST(Mk14, KeypadLinesAndDigits)
{
	std::vector<hand_line> program = {
		{ 0x000, { 0xc4, 0x09 }, "ldi $09" },
		{ 0x002, { 0x35 }, "xpah 1" },
		{ 0x003, { 0xc4, 0x00 }, "ldi $00" },
		{ 0x005, { 0x31 }, "xpal 1" },
		{ 0x006, { 0xc4, 0x0b }, "ldi $0b" },
		{ 0x008, { 0x36 }, "xpah 2" },
		{ 0x009, { 0xc4, 0x00 }, "ldi $00" },
		{ 0x00b, { 0x32 }, "xpal 2" },
	};
	offs_t at = 0x00c;
	for (int line = 0; line < 9; line++)
	{
		program.push_back({ at, { 0xc1, uint8_t(line) }, "ld +$0" + std::to_string(line) + "(1)" });
		program.push_back({ at + 2, { 0xca, uint8_t(line) }, "st +$0" + std::to_string(line) + "(2)" });
		at += 4;
	}
	program.push_back({ at, { 0xc4, 0x3f }, "ldi $3f" });
	program.push_back({ at + 2, { 0xc9, 0x00 }, "st +$00(1)" });
	program.push_back({ at + 4, { 0xc4, 0x06 }, "ldi $06" });
	program.push_back({ at + 6, { 0xc9, 0x05 }, "st +$05(1)" });
	program.push_back({ at + 8, { 0xc4, 0x0d }, "ldi $0d" });
	program.push_back({ at + 10, { 0x35 }, "xpah 1" });
	program.push_back({ at + 11, { 0xc4, 0x5b }, "ldi $5b" });
	program.push_back({ at + 13, { 0xc9, 0x07 }, "st +$07(1)" });
	const int back = 0x00c - int(at + 15) - 2;   // to the first line read
	char text[16];
	std::snprintf(text, sizeof(text), "jmp -$%02x", -back);
	program.push_back({ at + 15, { 0x90, uint8_t(back) }, text });
	hand_check(program, scmp_disassemble);

	sys_setup how;
	how.roms = { { "scios.bin", hand_image(program, 0x200) } };
	sys_machine m("mk14", how);
	m.press(ITEM_ID_3);
	m.press(ITEM_ID_F4);   // TERM: line 7 bit 5
	m.press(ITEM_ID_9);    // line 1 bit 6
	m.run_frames(3);
	const uint8_t want[9] = { 0xd0, 0x90, 0xb0, 0x30, 0xa0, 0x80, 0x90, 0x90, 0xff };
	for (int line = 0; line < 9; line++)
		EXPECT_EQ(sys_peek(m, offs_t(0xb00 + line)), want[line]) << "line " << line;
	EXPECT_EQ(output_read_indexed_value("digit", 7), 0x3f) << "offset 0 drives digit 7";
	EXPECT_EQ(output_read_indexed_value("digit", 2), 0x06);
	EXPECT_EQ(output_read_indexed_value("digit", 0), 0x5b) << "the 0xD00 mirror";
	// the 12-bit bus and its mirrors
	sys_poke(m, 0x800, 0x42);
	EXPECT_EQ(sys_peek(m, 0xe00), 0x42);
	EXPECT_EQ(sys_peek(m, 0x1800), 0x42);
	EXPECT_EQ(sys_peek(m, 0x600), sys_peek(m, 0x000)) << "ROM mirror";
	// the INS8154 at 0x880: output definition A and the port latch read back
	sys_poke(m, 0x882, 0xf0);
	sys_poke(m, 0x880, 0x5a);
	EXPECT_EQ(sys_peek(m, 0xa82), 0xf0);
	EXPECT_EQ(sys_peek(m, 0x880), 0x5f) << "outputs from the latch, inputs float high";
}

TEST(Amico2k, ItsPpiReadsAllOnesAndTakesNothing)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_6502, R"(
        .org $fe00
reset:  lda #$55
        sta $fd03
        lda $fd00
        sta $0200
        lda #'K'
        sta $03ff
idle:   jmp idle
        .res $fffc - *, $ff
        .word reset, reset
)", 0xfe00);
	ASSERT_EQ(rom.size(), 0x200u);
	sys_machine m("amico2k", sys_setup{ {}, {}, { { "prom.ic9", rom } } });
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x0200), 0xff);
	EXPECT_EQ(sys_peek(m, 0x03ff), 'K');
	EXPECT_EQ(sys_peek(m, 0xfd01), 0xff);
	EXPECT_EQ(sys_peek(m, 0x0400), 0xff) << "past the RAM";
}

// The Micronic's Z80 (whose whole map is ROM: no stack) sets the HD61830
// to graphics, 8 dots a byte, 20 bytes a line, 32 lines a half, and fills
// 1,280 bytes with the low byte XOR the high byte of their address.
TEST(Micronic, LcdShowsWhatItsZ80Wrote)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, R"(
        org 0
        ld hl,setup
        ld b,6
init:   ld a,(hl)
        out (23h),a
        inc hl
        ld a,(hl)
        out (03h),a
        inc hl
        djnz init
        ld a,12
        out (23h),a
        ld de,0
fill:   ld a,e
        xor d
        out (03h),a
        inc de
        ld a,d
        cp 5
        jr nz,fill
idle:   jr idle
setup:  db 0,32h, 1,07h, 2,19, 3,31, 10,0, 11,0
)");
	ASSERT_FALSE(rom.empty());
	sys_machine m("micronic", sys_setup{ {}, {}, { { "micron1.bin", rom } } });
	m.run_frames(10);
	const sys_picture want = sys_computed_picture(160, 64, [](int x, int y) {
		const unsigned address = unsigned(y) * 20 + unsigned(x / 8);
		const uint8_t byte = uint8_t((address & 0xff) ^ (address >> 8));
		return ((byte >> (x % 8)) & 1) ? 0x5c5358u : 0x8a9294u;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// The driver's state is the machine's own, in its pool, naming its LCD controller.
TEST(Micronic, StateIsEachMachinesOwn)
{
	for (int run = 0; run < 2; run++)
	{
		sys_machine m("micronic", sys_setup{ {}, {}, { { "micron1.bin", std::vector<uint8_t>(0x8000, 0x76) } } });   // HALT
		ASSERT_EQ(sys_driver_state_size(m), sizeof(micronic_state)) << run;
		EXPECT_EQ(static_cast<const micronic_state *>(m->driver_data)->lcdc, machine_find_device(m, "hd61830"));
	}
}

} // namespace
