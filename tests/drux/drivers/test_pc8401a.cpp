// test_pc8401a.cpp - the PC-8500 on its record, through a ROM of our own
// assembled with pasmo (tests/support/pc6rom.h): the memory mapping
// register, the keyboard latch and its one interrupt, the I/O ROM port,
// the SED1330 LCD picture and the save state; the PC-8401A boots its map.
#include "pc6rom.h"
#include "systest.h"

#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &body)
{
	sys_setup how;
	how.roms = { { "pc8500.bin", sys_assemble(ASM_Z80, pc8500_rom_source(body), 0) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// probe with A = mmr, HL = address, C = byte written, the byte read back to DE
std::string probe(uint8_t mmr, uint16_t address, uint8_t data, uint16_t result)
{
	char text[160];
	std::snprintf(text, sizeof(text), "\tld a,0%02xh\n\tld hl,0%04xh\n\tld c,0%02xh\n\tld de,0%04xh\n\tcall probe\n", mmr,
	              address, data, result);
	return text;
}

TEST(Pc8500Memory, MappingRegisterWindows)
{
	struct row { const char *name; uint8_t mmr; uint16_t address; uint8_t data, read; };
	const row rows[] = {
		{ "3 in bits 0-1: 0000-7FFF unmapped", 0x03, 0x1234, 0x5a, 0xff },
		{ "4: RAM 0000 read and written", 0x04, 0x1234, 0x5a, 0x5a },
		{ "0: the ROM, the write ignored", 0x00, 0x1234, 0x77, 0x00 },
		{ "0x30 with 64 KB: 8000-BFFF unmapped", 0x30, 0x8000, 0x12, 0xff },
		{ "0x40: C000 the CRT RAM", 0x40, 0xc000, 0x3c, 0x3c },
		{ "0x40: E000-E7FF unmapped", 0x40, 0xe000, 0x3c, 0xff },
		{ "3 in bits 2-3: the ROM stays", 0x0c, 0x0000, 0x00, 0xf3 },
	};
	std::string body;
	for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); i++)
		body += probe(rows[i].mmr, rows[i].address, rows[i].data, uint16_t(P85_RESULTS + i));
	// what mmr 4 wrote at 1234 is RAM 1234, seen at 9234 through mmr 0; C000 without bit 6 is RAM
	body += "\tld a,(09234h)\n\tld (0f030h),a\n\tld a,(0c000h)\n\tld (0f031h),a\n";
	sys_machine m("pc8500", rom_setup(body));
	m.run_frames(3);
	ASSERT_EQ(peek(m, P85_STATUS), 0);
	for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); i++)
		EXPECT_EQ(peek(m, offs_t(P85_RESULTS + i)), rows[i].read) << rows[i].name;
	EXPECT_EQ(peek(m, 0xf030), 0x5a);
	EXPECT_EQ(peek(m, 0xf031), 0xcd) << "the RAM's first value";
	EXPECT_NE(m.log().find("0x0000-0x7fff = invalid\n"), std::string::npos);
}

TEST(Pc8500Memory, TheSameValueTwiceBanksOnce)
{
	sys_machine m("pc8500", rom_setup(R"(
	ld a,0ch
	out (030h),a
	out (030h),a
	xor a
	out (030h),a
	in a,(030h)
	ld (0f020h),a
)"));
	m.run_frames(2);
	ASSERT_EQ(peek(m, P85_STATUS), 0);
	const std::string log = m.log();
	const size_t first = log.find("0x0000-0x7fff = invalid\n");
	ASSERT_NE(first, std::string::npos);
	EXPECT_EQ(log.find("0x0000-0x7fff = invalid\n", first + 1), std::string::npos);
}

TEST(Pc8500Keyboard, LastRowWinsAndOneInterruptUntilPort70)
{
	sys_machine m("pc8500", rom_setup(""));
	m.run_frames(2);
	ASSERT_EQ(peek(m, P85_STATUS), 0);
	m.press(ITEM_ID_A);       // KEY1 bit 1
	m.press(ITEM_ID_ENTER);   // KEY9 bit 2
	m.run_frames(20);
	EXPECT_EQ(peek(m, P85_LATCH), 0xfb) << "the row-9 value";
	EXPECT_EQ(peek(m, P85_KEYS), 1);
	memory_write_byte_8le(m.program(), P85_STROBE_ASK, 1);
	m.run_frames(5);
	EXPECT_EQ(peek(m, P85_KEYS), 2);
	EXPECT_EQ(peek(m, P85_STROBE_ASK), 0);
}

TEST(Pc8500IoRom, AddressPortsSelectTheByteOfPortB3)
{
	std::vector<uint8_t> iorom(0x40000, 0);
	iorom[0x31234] = 0xa5;
	iorom[0x01234] = 0x11;
	sys_setup how = rom_setup(R"(
	ld a,07h
	out (0b0h),a
	ld a,012h
	out (0b1h),a
	ld a,034h
	out (0b2h),a
	in a,(0b3h)
	ld (0f020h),a
)");
	how.media.push_back({ "cartridge2", "io.rom", std::string(iorom.begin(), iorom.end()) });
	sys_machine m("pc8500", how);
	m.run_frames(2);
	ASSERT_EQ(peek(m, P85_STATUS), 0);
	EXPECT_EQ(peek(m, P85_RESULTS), 0xa5);
}

// SED1330: 8-pixel characters, 60 bytes a line, two panels of 100 lines, the
// first at 0000 and the second at 6000 (1770h); a pattern written through
// MWRITE from 0000.
const char *const lcd_body = R"(
	ld a,040h
	out (061h),a
	ld hl,sysset
	ld b,8
	call params
	ld a,044h
	out (061h),a
	ld hl,scroll
	ld b,10
	call params
	ld a,05bh
	out (061h),a
	xor a
	out (060h),a
	ld a,059h
	out (061h),a
	xor a
	out (060h),a
	ld a,046h
	out (061h),a
	xor a
	out (060h),a
	out (060h),a
	ld a,042h
	out (061h),a
	ld hl,0
	ld bc,12000
fill	ld a,l
	rlca
	xor h
	add a,b
	out (060h),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	jp lcd_done
params	ld a,(hl)
	out (060h),a
	inc hl
	djnz params
	ret
sysset	db 038h, 007h, 007h, 03bh, 040h, 0c7h, 03ch, 000h
scroll	db 000h, 000h, 063h, 000h, 000h, 063h, 070h, 017h, 070h, 017h
lcd_done
)";

std::vector<uint8_t> lcd_pattern()
{
	std::vector<uint8_t> v;
	for (uint32_t i = 0; i < 12000; i++)
	{
		const uint8_t l = uint8_t(i), h = uint8_t(i >> 8), b = uint8_t((12000 - i) >> 8);
		v.push_back(uint8_t(uint8_t((l << 1) | (l >> 7)) ^ h) + b);
	}
	return v;
}

TEST(Pc8500Video, LcdFrameIsThePictureOfItsVideoRam)
{
	sys_machine m("pc8500", rom_setup(lcd_body));
	m.run_frames(10);
	ASSERT_EQ(peek(m, P85_STATUS), 0);
	const std::vector<uint8_t> vram = lcd_pattern();
	const sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 480);
	ASSERT_EQ(got.height, 200);
	const sys_picture want = sys_computed_picture(480, 200, [&](int x, int y) {
		const uint8_t b = vram[size_t((y < 100 ? y * 60 : 6000 + (y - 100) * 60) + x / 8)];
		return ((b >> (7 - x % 8)) & 1) ? 0x102554u : 0x276c33u;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

TEST(Pc8500State, RoundTripKeepsRamCrtRamAndPicture)
{
	// the LCD drawn, then the CRT RAM and RAM changed for ever
	sys_setup how = rom_setup(std::string(lcd_body) + R"(
	ld a,040h
	out (030h),a
again	ld hl,0c000h
	ld bc,02000h
more	inc (hl)
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,more
	ld hl,09000h
	inc (hl)
	jr again
)");
	sys_machine m("pc8500", how);
	m.run_frames(5);
	expect_state_round_trip(m, 30, [&]() {
		std::vector<uint8_t> all = sys_main_ram(m);
		for (offs_t a = 0xc000; a < 0xe000; a++)
			all.push_back(peek(m, a));
		return all;
	});
}

TEST(Pc8401aMemory, BootsTheRomAtZeroWithRamAbove)
{
	sys_setup how;
	how.roms = { { "pc8401a.bin", sys_assemble(ASM_Z80, pc8500_rom_source(""), 0) } };
	sys_machine m("pc8401a", how);
	m.run_frames(2);
	EXPECT_EQ(peek(m, P85_STATUS), 0);
	EXPECT_EQ(peek(m, 0x0000), 0xf3);
}

} // namespace
