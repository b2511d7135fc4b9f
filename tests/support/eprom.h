// eprom.h - the Enterprise's stand-in ROM set: EXOS page 0 is a Z80 program
// of ours (pasmo), EXOS page 1 the picture it copies to RAM 0000-3FFF (a line
// parameter table at 0000 over pseudo-random data). The program reports
// through the status block of the system runners at C000 (RAM page FF):
// 80h running, then the number of the first check that failed, or 0; DE B0
// 61 after it. What it saw follows at C010.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint16_t EP_STATUS = 0xc000;
const uint8_t EP_FIXBIAS = 0x1f, EP_BORDER = 0x5b;
const int EP_TONE_VALUE = 124;    // 62,500 / 125 = 500 Hz

// One LPT entry: lines (1-256), mode byte, margins, pointers, palette.
struct ep_lpt_entry
{
	int lines;
	uint8_t mb, lm, rm;
	uint16_t ld1, ld2;
};

// The list: every display mode, every colour mode, the margin bits, a
// wrapped margin pair, a one-line entry; 280 lines, then an entry that
// reloads the list start and ends the frame.
inline std::vector<ep_lpt_entry> ep_lpt_entries()
{
	// clang-format off
	return {
		{ 20, 0x02, 10,   50,   0x0100, 0 },      // pixel, two colours, borders
		{ 20, 0x22, 0xc7, 57,   0x0800, 0 },      // pixel, four colours, LM bits 6 and 7
		{ 20, 0x42, 8,    0xb8, 0x1000, 0 },      // pixel, sixteen colours, RM bit 7
		{ 16, 0x02, 0x87, 0xb9, 0x1800, 0 },      // pixel, two colours, LM bit 7 and RM bit 7
		{ 10, 0x62, 7,    57,   0x2000, 0 },      // pixel, 256 colours
		{ 16, 0x04, 7,    57,   0x2400, 0x2800 }, // attribute
		{ 16, 0x06, 9,    55,   0x2c00, 0x0020 }, // 256 characters, two colours
		{ 12, 0x28, 7,    57,   0x2d00, 0x0040 }, // 128 characters, four colours
		{ 12, 0x4a, 7,    57,   0x2e00, 0x0080 }, // 64 characters, sixteen colours
		{ 20, 0x0e, 7,    57,   0x3000, 0 },      // low-resolution pixel, two colours
		{ 10, 0x6e, 7,    57,   0x3400, 0 },      // low-resolution pixel, 256 colours
		{ 10, 0x22, 40,   8,    0x3800, 0 },      // RM < LM: 224 slots
		{  8, 0x00, 0x3f, 0,    0x0000, 0 },      // no picture, all border
		{  1, 0x02, 7,    57,   0x3c00, 0 },      // one line
		{ 89, 0x4e, 0x47, 0x39, 0x3d00, 0 },      // low-resolution pixel, sixteen colours, LM bit 6
		{  1, 0x81, 7,    57,   0x0000, 0 },      // reload, end of frame
	};
	// clang-format on
}

// EXOS page 1: the list at 0000, pseudo-random bytes after it.
inline std::vector<uint8_t> ep_video_page()
{
	std::vector<uint8_t> page(0x4000);
	uint32_t seed = 0x1234567;
	for (uint8_t &b : page)
	{
		seed = seed * 1103515245u + 12345u;
		b = uint8_t(seed >> 16);
	}
	const std::vector<ep_lpt_entry> entries = ep_lpt_entries();
	for (size_t i = 0; i < entries.size(); i++)
	{
		uint8_t *e = &page[i * 16];
		const ep_lpt_entry &x = entries[i];
		e[0] = uint8_t(256 - x.lines);
		e[1] = x.mb;
		e[2] = x.lm;
		e[3] = x.rm;
		e[4] = uint8_t(x.ld1);
		e[5] = uint8_t(x.ld1 >> 8);
		e[6] = uint8_t(x.ld2);
		e[7] = uint8_t(x.ld2 >> 8);
	}
	return page;
}

// The program. Checks (status on failure): 1 every segment shows EXOS page
// 0 after reset, 2 page FC in two segments is one RAM, 3 a ROM page drops
// writes, 4 Dave registers 00-0F and 18-1F read FF and 11 its page, 5
// keyboard lines 10 and 15 read FF. Recorded:
//   C010 register 10 after reset   C011 page F8 after writing A5 through it
//   C012 register 16 on line 0     C013 register 16 on line 7
//   C014 register 15 on line 0     C015 port 18
//   C016 interrupts taken in the tone's second (the 50 Hz source)
// The picture and the tone (channel 0 on both sides) are set up before the
// second that C016 counts; C012-C015 are read after it; then status 0.
inline std::string ep_rom_source()
{
	auto out = [](int port, int value) {
		return "\tld a," + std::to_string(value) + "\n\tout (" + std::to_string(port) + "),a\n";
	};
	auto in_expect = [](int port, int value, int check) {
		return "\tin a,(" + std::to_string(port) + ")\n\tcp " + std::to_string(value) + "\n\tld e," +
		       std::to_string(check) + "\n\tjp nz,fail\n";
	};
	std::string s = "\torg 0\n\tdi\n\tjp start\n"
	                "\torg 38h\n"
	                "\tpush af\n\tld a,(0C016h)\n\tinc a\n\tld (0C016h),a\n\tld a,3\n\tout (0B4h),a\n\tpop af\n\tei\n\treti\n"
	                "start:\n";
	s += out(0xb3, 0xff);
	s += "\tld sp,0\n\tld a,80h\n\tld (0C000h),a\n\tld a,0DEh\n\tld (0C001h),a\n\tld a,0B0h\n\tld (0C002h),a\n"
	     "\tld a,61h\n\tld (0C003h),a\n\txor a\n\tld (0C016h),a\n";
	s += "\tin a,(0B0h)\n\tld (0C010h),a\n";
	// 1: segments 1 and 2 hold the ROM of segment 0
	s += "\tld hl,0\n\tld ix,4000h\n\tld iy,8000h\n\tld b,64\n\tld e,1\n"
	     "c1:\tld a,(hl)\n\tcp (ix+0)\n\tjp nz,fail\n\tcp (iy+0)\n\tjp nz,fail\n\tinc hl\n\tinc ix\n\tinc iy\n"
	     "\tdjnz c1\n";
	// 2: page FC through segments 1 and 2
	s += out(0xb1, 0xfc) + out(0xb2, 0xfc);
	s += "\tld a,5Ah\n\tld (4000h),a\n\tld a,(8000h)\n\tcp 5Ah\n\tld e,2\n\tjp nz,fail\n"
	     "\tld a,0A6h\n\tld (8001h),a\n\tld a,(4001h)\n\tcp 0A6h\n\tjp nz,fail\n";
	// 3: EXOS page 0 in segment 1 keeps its bytes
	s += out(0xb1, 0x00);
	s += "\tld a,(4005h)\n\tld b,a\n\tcpl\n\tld (4005h),a\n\tld a,(4005h)\n\tcp b\n\tld e,3\n\tjp nz,fail\n";
	// 4: Dave's read-only registers
	for (int port : { 0xa0, 0xa7, 0xaf, 0xb8, 0xbf })
		s += in_expect(port, 0xff, 4);
	s += in_expect(0xb1, 0x00, 4);
	// 5: keyboard lines without a row
	s += out(0xb5, 10) + in_expect(0xb5, 0xff, 5) + out(0xb5, 15) + in_expect(0xb5, 0xff, 5);
	// page F8 (RAM 10000 on a 128 KB machine)
	s += out(0xb2, 0xf8);
	s += "\tld a,0A5h\n\tld (8000h),a\n\tld a,(8000h)\n\tld (0C011h),a\n";
	// the picture: EXOS page 1 to RAM 0000-3FFF, then Nick at it
	s += out(0xb1, 0x01) + out(0xb2, 0xfc);
	s += "\tld hl,4000h\n\tld de,8000h\n\tld bc,4000h\n\tldir\n";
	s += out(0x80, EP_FIXBIAS) + out(0x81, EP_BORDER) + out(0x82, 0) + out(0x83, 0);
	// the tone on both sides, the 50 Hz interrupt for about a second
	s += out(0xa0, EP_TONE_VALUE & 0xff) + out(0xa1, EP_TONE_VALUE >> 8) + out(0xa7, 0x20) + out(0xa8, 0x3f) +
	     out(0xac, 0x3f) + out(0xb4, 0x03);
	s += "\tim 1\n\tei\n\tld d,3\n"
	     "w1:\tld bc,0\n"
	     "w2:\tdec bc\n\tld a,b\n\tor c\n\tjr nz,w2\n\tdec d\n\tjr nz,w1\n\tdi\n";
	// joystick, keyboard and EXDOS card, once keys held from the start are seen
	s += out(0xb5, 0) + "\tin a,(0B6h)\n\tld (0C012h),a\n\tin a,(0B5h)\n\tld (0C014h),a\n";
	s += out(0xb5, 7) + "\tin a,(0B6h)\n\tld (0C013h),a\n";
	s += "\tin a,(18h)\n\tld (0C015h),a\n";
	s += "\txor a\n\tld (0C000h),a\n"
	     "done:\tjr done\n"
	     "fail:\tld a,e\n\tld (0C000h),a\n\tjr done\n";
	return s;
}

// The set of the system by file name; empty when the assembler fails.
inline std::map<std::string, std::vector<uint8_t>> ep_rom_set(const std::string &system = "ep128")
{
	const asm_outcome outcome = asm_assemble(ASM_Z80, ep_rom_source(), 0);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> exos = outcome.program.bytes;
	exos.resize(0x4000, 0xff);
	const std::vector<uint8_t> page1 = ep_video_page();
	exos.insert(exos.end(), page1.begin(), page1.end());
	const char *name = system == "ep128" ? "9256ds-0019_enter08-45-a.u2" : "9256ds-0038_enter05-23-a.u2";
	return { { name, exos } };
}
