// m20rom.h - a boot ROM of ours for the Olivetti M20 and M40, Z8001 code
// encoded by hand (segmented, system mode).
//
// It fills the 8 KB of screen memory at 3:0000 with 0x8001 rotated right
// by one more bit each word, writes 0xFFFF just past it (never shown),
// selects and writes a CRTC register, waits some frames, then puts the system runner's status
// block (00 DE B0 61: passed) at 3:3000 and loops.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t M20_STATUS = 0x33000;

// The word the ROM stores at word index i of the screen memory.
inline uint16_t m20rom_word(unsigned i)
{
	const unsigned n = i % 16;
	return n == 0 ? 0x8001 : uint16_t((0x8001 >> n) | (0x8001 << (16 - n)));
}

inline std::vector<uint8_t> m20rom_image(size_t length = 0x2000)
{
	// clang-format off
	const uint16_t words[] = {
		0x0000, 0xc000, 0x0000, 0x0008,   // reset block: FCW segmented system, PC 0:0008
		0x2102, 0x0300,                   // 0008 ld    r2,#0300
		0xbd30,                           // 000c ldk   r3,#0        rr2 = 3:0000
		0x2100, 0x8001,                   // 000e ld    r0,#8001
		0x2104, 0x1000,                   // 0012 ld    r4,#4096
		0x2f20,                           // 0016 ld    @rr2,r0
		0xa931,                           // 0018 inc   r3,#2
		0xb304,                           // 001a rr    r0,#1
		0xf484,                           // 001c djnz  r4,0016
		0x2101, 0xffff,                   // 001e ld    r1,#ffff
		0x2f21,                           // 0022 ld    @rr2,r1      3:2000
		0xc801,                           // 0024 ldb   rl0,#01
		0x3a86, 0x0061,                   // 0026 outb  #0061,rl0
		0xc850,                           // 002a ldb   rl0,#50
		0x3a86, 0x0063,                   // 002c outb  #0063,rl0
		0xbd40,                           // 0030 ldk   r4,#0
		0xf481,                           // 0032 djnz  r4,0032      65,536 turns: frames drawn
		0x2105, 0x00de,                   // 0034 ld    r5,#00de
		0x2106, 0xb061,                   // 0038 ld    r6,#b061
		0x2103, 0x3000,                   // 003c ld    r3,#3000
		0x2f25,                           // 0040 ld    @rr2,r5
		0xa931,                           // 0042 inc   r3,#2
		0x2f26,                           // 0044 ld    @rr2,r6
		0xe8ff,                           // 0046 jr    0046
	};
	// clang-format on
	std::vector<uint8_t> rom(length, 0xff);
	size_t at = 0;
	for (uint16_t w : words)
	{
		rom[at++] = uint8_t(w >> 8);
		rom[at++] = uint8_t(w);
	}
	return rom;
}
