// o2rom.h - a 1 KB "o2bios.rom" of ours for the Odyssey 2 family:
// hand-encoded 8048 code that writes the P8244's registers from a table at
// 0x300 (grid, characters, a quad and sprites), then scans keyboard row 1
// and the joystick of player 1 into external RAM 3 and 4; its VBLANK
// interrupt keeps the frame count, the status and the collisions in
// external RAM 0, 1 and 2.
#pragma once

#include "handcode.h"

#include <cstdint>
#include <utility>
#include <vector>

// Port 1 values: the bus to the video chip with the keyboard off and on;
// reads from the video chip and writes to the RAM.
//   0x14  0x10  0x00
inline const std::vector<hand_line> &o2_bios_code()
{
	static const std::vector<hand_line> code = {
		{ 0x000, { 0x04, 0x10 }, "jmp $010" },
		{ 0x003, { 0x04, 0x40 }, "jmp $040" },
		{ 0x010, { 0x23, 0x14 }, "mov a,#$14" },
		{ 0x012, { 0x39 }, "outl p1,a" },
		{ 0x013, { 0xb9, 0x00 }, "mov r1,#$00" },
		{ 0x015, { 0xf9 }, "mov a,r1" },        // table: address, value; 0xFF ends it
		{ 0x016, { 0xe3 }, "movp3 a,@a" },
		{ 0x017, { 0xa8 }, "mov r0,a" },
		{ 0x018, { 0x37 }, "cpl a" },
		{ 0x019, { 0xc6, 0x22 }, "jz $022" },
		{ 0x01b, { 0x19 }, "inc r1" },
		{ 0x01c, { 0xf9 }, "mov a,r1" },
		{ 0x01d, { 0xe3 }, "movp3 a,@a" },
		{ 0x01e, { 0x90 }, "movx @r0,a" },
		{ 0x01f, { 0x19 }, "inc r1" },
		{ 0x020, { 0x04, 0x15 }, "jmp $015" },
		{ 0x022, { 0x23, 0x10 }, "mov a,#$10" },
		{ 0x024, { 0x39 }, "outl p1,a" },
		{ 0x025, { 0x05 }, "en i" },
		{ 0x026, { 0x23, 0xf1 }, "mov a,#$F1" },   // the main loop: row 1, player 1; bits 4-7
		                                           // high to read the column
		{ 0x028, { 0x3a }, "outl p2,a" },
		{ 0x029, { 0x0a }, "in a,p2" },
		{ 0x02a, { 0xab }, "mov r3,a" },
		{ 0x02b, { 0x08 }, "in a,bus" },
		{ 0x02c, { 0xac }, "mov r4,a" },
		{ 0x02d, { 0x15 }, "dis i" },
		{ 0x02e, { 0x23, 0x00 }, "mov a,#$00" },
		{ 0x030, { 0x39 }, "outl p1,a" },
		{ 0x031, { 0xb8, 0x03 }, "mov r0,#$03" },
		{ 0x033, { 0xfb }, "mov a,r3" },
		{ 0x034, { 0x90 }, "movx @r0,a" },
		{ 0x035, { 0x18 }, "inc r0" },
		{ 0x036, { 0xfc }, "mov a,r4" },
		{ 0x037, { 0x90 }, "movx @r0,a" },
		{ 0x038, { 0x23, 0x10 }, "mov a,#$10" },
		{ 0x03a, { 0x39 }, "outl p1,a" },
		{ 0x03b, { 0x05 }, "en i" },
		{ 0x03c, { 0x04, 0x26 }, "jmp $026" },
		{ 0x040, { 0xd5 }, "sel rb1" },            // the VBLANK interrupt
		{ 0x041, { 0xaf }, "mov r7,a" },
		{ 0x042, { 0x23, 0x00 }, "mov a,#$00" },
		{ 0x044, { 0x39 }, "outl p1,a" },
		{ 0x045, { 0xb8, 0xa1 }, "mov r0,#$A1" },
		{ 0x047, { 0x80 }, "movx a,@r0" },
		{ 0x048, { 0xb8, 0x01 }, "mov r0,#$01" },
		{ 0x04a, { 0x90 }, "movx @r0,a" },
		{ 0x04b, { 0xb8, 0xa2 }, "mov r0,#$A2" },
		{ 0x04d, { 0x80 }, "movx a,@r0" },
		{ 0x04e, { 0xb8, 0x02 }, "mov r0,#$02" },
		{ 0x050, { 0x90 }, "movx @r0,a" },
		{ 0x051, { 0x1e }, "inc r6" },
		{ 0x052, { 0xfe }, "mov a,r6" },
		{ 0x053, { 0xb8, 0x00 }, "mov r0,#$00" },
		{ 0x055, { 0x90 }, "movx @r0,a" },
		{ 0x056, { 0x23, 0x10 }, "mov a,#$10" },
		{ 0x058, { 0x39 }, "outl p1,a" },
		{ 0x059, { 0xff }, "mov a,r7" },
		{ 0x05a, { 0x93 }, "retr" },
	};
	return code;
}

// A character's pointer byte and attribute for glyph g drawn from line y0
// in colour c: the chip adds y0 / 2 to the pointer.
inline std::pair<uint8_t, uint8_t> o2_glyph(int g, int y0, int c)
{
	const int pointer = (8 * g - (y0 >> 1)) & 0x1ff;
	return { uint8_t(pointer), uint8_t((c << 1) | (pointer >> 8)) };
}

// The registers the BIOS writes, in order; the control register last.
inline std::vector<std::pair<uint8_t, uint8_t>> o2_bios_registers()
{
	std::vector<std::pair<uint8_t, uint8_t>> r = {
		{ 0xa3, 0x4a },   // bright green grid on blue
		{ 0xa2, 0x01 },   // collisions with sprite 0
		{ 0xc0, 0x01 }, { 0xc4, 0x11 }, { 0xc8, 0x80 }, { 0xd3, 0x01 },
		{ 0xe0, 0x03 }, { 0xe5, 0x10 }, { 0xe9, 0xff },
	};
	// characters 0-2: glyphs 0, 1 and 12 (blank)
	const int chars[3][4] = { { 40, 20, 0, 3 }, { 60, 40, 1, 5 }, { 80, 60, 12, 1 } };
	for (int n = 0; n < 3; n++)
	{
		const auto g = o2_glyph(chars[n][2], chars[n][0], chars[n][3]);
		const uint8_t base = uint8_t(0x10 + 4 * n);
		r.insert(r.end(), { { base, uint8_t(chars[n][0]) }, { uint8_t(base + 1), uint8_t(chars[n][1]) },
		                    { uint8_t(base + 2), g.first }, { uint8_t(base + 3), g.second } });
	}
	// quad 0 at (80, 100): glyphs 47, 0, 1, 47
	r.insert(r.end(), { { 0x40, 100 }, { 0x41, 80 } });
	const int quad[4][2] = { { 47, 7 }, { 0, 2 }, { 1, 4 }, { 47, 6 } };
	for (int c = 0; c < 4; c++)
	{
		const auto g = o2_glyph(quad[c][0], 100, quad[c][1]);
		r.insert(r.end(), { { uint8_t(0x42 + 4 * c), g.first }, { uint8_t(0x43 + 4 * c), g.second } });
	}
	// sprites: a box, a double-size diamond over its corner, two solid
	// blocks at x 156 (4 columns shown) and 160 (none)
	const uint8_t sprites[4][3] = { { 120, 100, 0x10 }, { 124, 104, 0x2c }, { 200, 156, 0x38 }, { 150, 160, 0x08 } };
	const uint8_t shapes[2][8] = { { 0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff },
		                           { 0x18, 0x3c, 0x7e, 0xff, 0xff, 0x7e, 0x3c, 0x18 } };
	for (int n = 0; n < 4; n++)
	{
		for (int i = 0; i < 3; i++)
			r.push_back({ uint8_t(4 * n + i), sprites[n][i] });
		for (int row = 0; row < 8; row++)
			r.push_back({ uint8_t(0x80 + 8 * n + row), n < 2 ? shapes[n][row] : uint8_t(0xff) });
	}
	r.push_back({ 0xa0, 0x28 });   // grid and objects on
	return r;
}

// The BIOS image: the code, the register table at 0x300.
inline std::vector<uint8_t> o2_bios()
{
	std::vector<uint8_t> image = hand_image(o2_bios_code(), 0x400);
	size_t at = 0x300;
	for (const auto &r : o2_bios_registers())
	{
		image[at++] = r.first;
		image[at++] = r.second;
	}
	image[at] = 0xff;
	return image;
}
