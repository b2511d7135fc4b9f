// dairom.h - the DAI's stand-in ROM set: the C000 ROM (8080, pasmo
// --w8080), four E000 pages whose bytes name the page, and the character
// table "nch.bin" (256 codes of 16 rows). The ROM reports through the status
// block of the system runners at 8000: 80h running, 0 passed, DE B0 61
// after it; what it saw follows at 8010.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The 8253 count of the ROM's tone on counter 0 (2 MHz / 2000 = 1 kHz).
const int DAI_TONE_COUNT = 2000;

// Byte r of character c in "nch.bin": every row of every code differs.
inline uint8_t dai_char_row(int c, int r)
{
	return uint8_t((c * 37 + r * 11) ^ (r << 5) ^ (c >> 3));
}

inline std::vector<uint8_t> dai_char_rom()
{
	std::vector<uint8_t> rom(0x1000);
	for (int c = 0; c < 256; c++)
		for (int r = 0; r < 16; r++)
			rom[size_t(c * 16 + r)] = dai_char_row(c, r);
	return rom;
}

// A display-list entry in list order (mode byte, colour byte, then the data
// bytes downward), padded with 0 to its length.
inline std::vector<uint8_t> dai_entry(uint8_t mode, uint8_t colour, const std::vector<uint8_t> &data, size_t length)
{
	std::vector<uint8_t> entry = { mode, colour };
	entry.insert(entry.end(), data.begin(), data.end());
	entry.resize(length, 0);
	return entry;
}

// n data bytes from a seed.
inline std::vector<uint8_t> dai_bytes(size_t n, uint8_t seed)
{
	std::vector<uint8_t> bytes;
	for (size_t i = 0; i < n; i++)
		bytes.push_back(uint8_t(seed + i * 29 + (i >> 2) * 3));
	return bytes;
}

// The list the ROM copies to BFFF downward: every mode, resolution and data
// mode, a register loaded by a band below one that uses it (so the band
// above shows the previous frame's value), and bands of 16 rows to the
// bottom.
inline std::vector<uint8_t> dai_display_list()
{
	std::vector<uint8_t> list;
	auto add = [&](const std::vector<uint8_t> &entry) { list.insert(list.end(), entry.begin(), entry.end()); };
	add(dai_entry(0x00, 0xc5, dai_bytes(22, 0x11), 24));      // four-colour graphics, 11 pairs, register 0 = 5
	add(dai_entry(0x3f, 0x40, dai_bytes(132, 0x23), 134));    // 66 pairs of 16 rows, register 2 from the last frame
	add(dai_entry(0x2f, 0xa9, { 0x5a, 0x3c }, 4));            // unit colour at 44 pairs, register 2 = 9
	std::vector<uint8_t> sixteen = dai_bytes(44, 0x35);
	sixteen[0] = 0x80;
	sixteen[1] = 0x1e;
	add(dai_entry(0x97, 0xc3, sixteen, 46));                  // sixteen-colour graphics, register 0 = 3
	std::vector<uint8_t> text = dai_bytes(132, 0x47);
	text[0] = 0x41;
	add(dai_entry(0xf7, 0x40, text, 134));                    // sixteen-colour characters, 66 pairs, 8 rows
	add(dai_entry(0x4f, 0xf7, dai_bytes(24, 0x59), 26));      // four-colour characters, register 3 = 7
	add(dai_entry(0xcf, 0x1c, { 0x6b, 0xa4 }, 6));            // unit sixteen-colour characters
	add(dai_entry(0x5f, 0x2d, { 0x7d, 0x00, 0x00, 0xc6 }, 6));   // unit four-colour characters, attribute at p - 5
	add(dai_entry(0x8f, 0x81, { 0x8f, 0x5e }, 6));            // unit sixteen-colour graphics, register 0 = 1
	for (int i = 0; i < 12; i++)
		add(dai_entry(0x1f, uint8_t(i == 5 ? 0x9e : 0x00), { uint8_t(0x91 + 17 * i), uint8_t(0x0f * i) }, 6));
	return list;
}

// The ROM at C000. Values from 8010:
//   8010 FD00           8011 FD01
//   8012 the keyboard with scan mask 81h, 8013 with 0, 8014 with 01h then 02h
//   8015 E000 before any FD06 write, 8016 after 0C0h to FD06
//   8020 sensor interrupts (RST 2) taken after one write to F123
//   8021 timer 2 interrupts (RST 3) taken after loading it with 0
// Then the display list, counter 0 of the 8253 as a square wave of
// DAI_TONE_COUNT at volume 15, about 0.6 s, and status 0.
inline std::string dai_rom_source()
{
	const std::vector<uint8_t> list = dai_display_list();
	std::string table;
	for (size_t i = 0; i < list.size(); i++)
		table += std::string(i % 16 == 0 ? "\n\tdb " : ",") + std::to_string(list[i]);
	return "\tjp start\n"
	       "start:\tld sp,7000h\n"
	       "\tld a,80h\n\tld (8000h),a\n\tld a,0DEh\n\tld (8001h),a\n\tld a,0B0h\n\tld (8002h),a\n"
	       "\tld a,61h\n\tld (8003h),a\n"
	       "\txor a\n\tld (8020h),a\n\tld (8021h),a\n"
	       // RST 2 and RST 3 land in RAM: jumps to the handlers
	       "\tld a,0C3h\n\tld (0010h),a\n\tld (0018h),a\n"
	       "\tld hl,sensor\n\tld (0011h),hl\n\tld hl,timer\n\tld (0019h),hl\n"
	       "\tld a,(0FD00h)\n\tld (8010h),a\n\tld a,(0FD01h)\n\tld (8011h),a\n"
	       // the keyboard latch through the parallel output, once keys held from the start are seen
	       "\tcall pause\n\tcall pause\n"
	       "\tld a,81h\n\tld (0FF07h),a\n\tld a,(0FF01h)\n\tld (8012h),a\n"
	       "\txor a\n\tld (0FF07h),a\n\tld a,(0FF01h)\n\tld (8013h),a\n"
	       "\tld a,01h\n\tld (0FF07h),a\n\tld a,02h\n\tld (0FF07h),a\n\tld a,(0FF01h)\n\tld (8014h),a\n"
	       // the ROM pages
	       "\tld a,(0E000h)\n\tld (8015h),a\n\tld a,0C0h\n\tld (0FD06h),a\n\tld a,(0E000h)\n\tld (8016h),a\n"
	       // interrupts to the CPU, the sensor and timer 2 enabled
	       "\tld a,08h\n\tld (0FF04h),a\n\tld a,0Ch\n\tld (0FF08h),a\n\tei\n"
	       "\tld (0F123h),a\n\tcall pause\n"
	       "\txor a\n\tld (0FF0Bh),a\n\tcall pause\n"
	       // the display list
	       "\tld hl,list\n\tld de,0BFFFh\n\tld bc," + std::to_string(list.size()) + "\n"
	       "copy:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tdec de\n\tdec bc\n\tld a,b\n\tor c\n\tjp nz,copy\n"
	       // counter 0: mode 3, LSB then MSB; volume 15 on channel 0, the rest silent
	       "\tld a,36h\n\tld (0FC03h),a\n"
	       "\tld a," + std::to_string(DAI_TONE_COUNT & 0xff) + "\n\tld (0FC00h),a\n"
	       "\tld a," + std::to_string(DAI_TONE_COUNT >> 8) + "\n\tld (0FC00h),a\n"
	       "\tld a,0Fh\n\tld (0FD04h),a\n\txor a\n\tld (0FD05h),a\n"
	       "\tld bc,50000\n"
	       "wait:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,wait\n"
	       "\txor a\n\tld (8000h),a\n"
	       "done:\tjp done\n"
	       // about 36 ms: longer than a quantum, so a request raised before it is taken
	       "pause:\tld bc,3000\n"
	       "pl:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,pl\n\tret\n"
	       "sensor:\tpush af\n\tld a,(8020h)\n\tinc a\n\tld (8020h),a\n\tpop af\n\tei\n\tret\n"
	       "timer:\tpush af\n\tld a,(8021h)\n\tinc a\n\tld (8021h),a\n\tpop af\n\tei\n\tret\n"
	       "list:" + table + "\n";
}

// The whole set by file name; empty when the assembler fails. Page n of
// E000 holds 30h + n in every byte.
inline std::map<std::string, std::vector<uint8_t>> dai_rom_set()
{
	const asm_outcome outcome = asm_assemble(ASM_8080, dai_rom_source(), 0xc000);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> rom = outcome.program.bytes;
	rom.resize(0x2000, 0xff);
	std::map<std::string, std::vector<uint8_t>> set = { { "dai.bin", rom }, { "nch.bin", dai_char_rom() } };
	for (int n = 0; n < 4; n++)
		set["dai0" + std::to_string(n) + ".bin"] = std::vector<uint8_t>(0x1000, uint8_t(0x30 + n));
	return set;
}
