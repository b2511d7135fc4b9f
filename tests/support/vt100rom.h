// vt100rom.h - stand-in ROMs of the DEC terminals: the VT100's in 8080
// code (pasmo --w8080), the VK100's and the MC7105's in 8085 code (pasmo
// again, with RIM and SIM written as bytes), the VT520's in 8051 code
// (as31), and a character ROM with a pattern in every glyph row.
//
// The VT100 ROM reports through the status block of the system runners at
// 3F00 (80h running, 0 passed, DE B0 61 after it) and leaves what it saw
// at 3F10:
//   3F10 port 42h at start          3F20 vertical interrupts (RST 4)
//   3F22 keyboard interrupts (RST 1) 3F24 both pending (RST 5)
//   3F26 vertical interrupts while the keyboard was scanned
//   3F31 1 when an acknowledge with nothing pending ran RST 0
// It copies vt100_display_list() to the screen RAM at 2000, selects
// 60 Hz, 80 columns and the reverse-video attribute, sounds the bell with
// a square wave of vt100_bell_hz() for half a second, scans the keyboard
// for VT100_SCAN_FRAMES frames, then writes 0 to port 82h and passes.
#pragma once

#include "assembler.h"
#include "sysmachine.h"
#include "tempdir.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

const int VT100_SCAN_FRAMES = 12;
const int VT100_BELL_DELAY = 88;   // delay-loop turns of a half period

// The display list: an entry line, a line the 60 Hz refresh skips, then
// rows of normal text with inverted codes, double width, the two halves of
// double height and three characters, and a last empty line that links to
// itself for the remaining rows. Every link points into the low block.
inline std::vector<uint8_t> vt100_display_list()
{
	std::vector<uint8_t> list(0x100, 0x00);
	auto line = [&](size_t at, const std::string &text, int attribute, size_t next) {
		for (size_t i = 0; i < text.size(); i++)
			list[at + i] = uint8_t(text[i]);
		const uint16_t link = uint16_t((attribute << 13) | 0x1000 | next);
		list[at + text.size()] = 0x7f;
		list[at + text.size() + 1] = uint8_t(link >> 8);
		list[at + text.size() + 2] = uint8_t(link);
	};
	line(0x00, "", 3, 0x10);
	line(0x10, "SKIPPED", 3, 0x30);
	line(0x30, std::string("VT100 OK ") + char(0x80 | 'R') + char(0x80 | 'V'), 2, 0x50);
	line(0x50, "WIDE", 1, 0x70);
	line(0x70, "TALL", 0, 0x90);
	line(0x90, "TALL", 3, 0xb0);
	line(0xb0, "ABC", 3, 0xd0);
	line(0xd0, "", 3, 0xd0);
	return list;
}

// The bell's frequency at the 8080's 2,764,800 Hz: a half period of 58
// cycles and 15 a delay turn.
inline double vt100_bell_hz()
{
	return 2764800.0 / (2.0 * (58 + 15 * VT100_BELL_DELAY));
}

inline std::string vt100_rom_source()
{
	std::string list;
	for (uint8_t b : vt100_display_list())
		list += "\tdefb " + std::to_string(b) + "\n";
	return "\torg 0\n"
	       "\tjp entry\n"
	       "\torg 08h\n"                                      // RST 1: the keyboard alone
	       "\tpush hl\n\tld hl,3F22h\n\tinc (hl)\n\tpop hl\n\tei\n\tret\n"
	       "\torg 20h\n\tjp vertical\n"                       // RST 4
	       "\torg 28h\n\tjp both\n"                           // RST 5
	       "\torg 40h\n"
	       "vertical:\tpush af\n\tpush hl\n\tld hl,3F20h\n\tinc (hl)\n"
	       "clear:\tld a,9\n\tout (0A2h),a\n\tpop hl\n\tpop af\n\tei\n\tret\n"
	       "both:\tpush af\n\tpush hl\n\tld hl,3F24h\n\tinc (hl)\n\tjp clear\n"
	       "entry:\tld sp,3F00h\n"
	       "\tld a,(3F30h)\n\tcp 0A5h\n\tjp z,from_rst0\n"
	       "\tld hl,3F00h\n\tld (hl),80h\n\tinc hl\n\tld (hl),0DEh\n\tinc hl\n\tld (hl),0B0h\n\tinc hl\n\tld (hl),61h\n"
	       "\txor a\n\tld hl,3F10h\n"
	       "zero:\tld (hl),a\n\tinc l\n\tjp nz,zero\n"
	       "\tin a,(42h)\n\tld (3F10h),a\n"
	       // the display list
	       "\tld hl,list\n\tld de,2000h\n\tld b,0\n"
	       "copy:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec b\n\tjp nz,copy\n"
	       "\tld a,20h\n\tout (0C2h),a\n"                     // 60 Hz
	       "\tld a,00h\n\tout (0C2h),a\n"                     // 80 columns
	       "\tld a,0Dh\n\tout (0A2h),a\n"                     // reverse video
	       "\tld a,0E9h\n\tout (02h),a\n"
	       "\tld a,0Fh\n\tout (82h),a\n"
	       // an acknowledge with nothing pending: the vertical interrupt
	       // held, its flag cleared, then interrupts enabled
	       "\tdi\n\tld bc,6000\n"
	       "hold:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,hold\n"
	       "\tld a,9\n\tout (0A2h),a\n"
	       "\tld a,0A5h\n\tld (3F30h),a\n"
	       "\tei\n\tnop\n\tnop\n"
	       "\txor a\n\tld (3F30h),a\n\tjp frames\n"
	       "from_rst0:\txor a\n\tld (3F30h),a\n\tinc a\n\tld (3F31h),a\n\tei\n"
	       // ten frames
	       "frames:\tld a,(3F20h)\n\tcp 10\n\tjp c,frames\n"
	       // the bell
	       "\tdi\n\tld de,1000\n\tld c,80h\n"
	       "tone:\tld a,c\n\tout (82h),a\n\txor 80h\n\tld c,a\n\tld b," + std::to_string(VT100_BELL_DELAY) + "\n"
	       "turn:\tdec b\n\tjp nz,turn\n"
	       "\tdec de\n\tld a,d\n\tor e\n\tjp nz,tone\n"
	       "\tld a,00h\n\tout (82h),a\n\tei\n"
	       // the keyboard scan for a number of frames
	       "\tld a,40h\n\tout (82h),a\n"
	       "scan:\tld a,(3F24h)\n\tcp " + std::to_string(VT100_SCAN_FRAMES) + "\n\tjp c,scan\n"
	       "\tld a,(3F24h)\n\tld (3F26h),a\n"
	       "\tld a,00h\n\tout (82h),a\n"
	       "\txor a\n\tld (3F00h),a\n"
	       "done:\tjp done\n"
	       "list:\n" + list;
}

// The ROM image of 0000-1FFF, or none when the assembler fails.
inline std::vector<uint8_t> vt100_rom_image()
{
	const asm_outcome out = asm_assemble(ASM_8080, vt100_rom_source(), 0);
	if (out.status != asm_status::ok)
		return {};
	std::vector<uint8_t> rom = out.program.bytes;
	rom.resize(0x2000, 0xff);
	return rom;
}

// Glyph row n of character c in the stand-in character ROM.
inline uint8_t vt100_glyph_row(int c, int n)
{
	return uint8_t((c * 37) ^ (n * 29) ^ (n << 4) ^ 0x5a);
}

inline std::vector<uint8_t> vt100_char_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (int c = 0; c < 128; c++)
		for (int n = 0; n < 16; n++)
			rom[size_t(c * 16 + n)] = vt100_glyph_row(c, n);
	return rom;
}

// The VT100 set's files of the stand-in (the newer ROMs and the character
// ROM); none when the assembler fails.
inline std::map<std::string, std::vector<uint8_t>> vt100_rom_files()
{
	const std::vector<uint8_t> rom = vt100_rom_image();
	if (rom.empty())
		return {};
	std::map<std::string, std::vector<uint8_t>> files;
	const char *names[4] = { "23-061e2-00.e56", "23-032e2-00.e52", "23-033e2-00.e45", "23-034e2-00.e40" };
	for (size_t i = 0; i < 4; i++)
		files[names[i]] = std::vector<uint8_t>(rom.begin() + long(i * 0x800), rom.begin() + long(i * 0x800 + 0x800));
	files["23-018e2-00.e4"] = vt100_char_rom();
	return files;
}

// The 8085 boards: RIM after SIM 0Dh (masks 7.5 and 5.5 set, 6.5 clear,
// so its low nibble reads 5 with interrupts disabled) and the ROM bytes
// at 6E-70, at ram + 0x10; then the status block at ram (80h running,
// 0 passed, DE B0 61).
inline std::string dec8085_rom_source(unsigned ram)
{
	const std::string at = std::to_string(ram);
	auto cell = [&](int n) { return std::to_string(ram + unsigned(n)); };
	return "\torg 0\n"
	       "\tjp start\n"
	       "\torg 100h\n"
	       "start:\tld sp," + std::to_string(ram + 0x400) + "\n"
	       "\tld hl," + at + "\n\tld (hl),80h\n\tinc hl\n\tld (hl),0DEh\n\tinc hl\n\tld (hl),0B0h\n\tinc hl\n\tld (hl),61h\n"
	       "\tld a,0Dh\n\tdefb 30h\n"                         // SIM
	       "\tdefb 20h\n\tld (" + cell(0x10) + "),a\n"         // RIM
	       "\tld a,(6Eh)\n\tld (" + cell(0x11) + "),a\n"
	       "\tld a,(6Fh)\n\tld (" + cell(0x12) + "),a\n"
	       "\tld a,(70h)\n\tld (" + cell(0x13) + "),a\n"
	       "\txor a\n\tld (" + at + "),a\n"
	       "done:\tjp done\n";
}

// The 8085 ROM of 0000 up to length, with the bytes at 6E-70 set to AAh.
inline std::vector<uint8_t> dec8085_rom_image(unsigned ram, size_t length)
{
	const asm_outcome out = asm_assemble(ASM_8080, dec8085_rom_source(ram), 0);
	if (out.status != asm_status::ok)
		return {};
	std::vector<uint8_t> rom = out.program.bytes;
	rom.resize(length, 0xff);
	rom[0x6e] = rom[0x6f] = rom[0x70] = 0xaa;
	return rom;
}

// The VT520's 8032 program, run from the last 64 KB of the ROM: the
// external reads of 7FFB and 1234 into internal RAM 30h and 31h, then 5Ah
// into 32h as the sign that it ran.
inline const char *vt520_rom_source()
{
	return "\tmov dptr,#0x7ffb\n"
	       "\tmovx a,@dptr\n"
	       "\tmov 0x30,a\n"
	       "\tmov dptr,#0x1234\n"
	       "\tmovx a,@dptr\n"
	       "\tmov 0x31,a\n"
	       "\tmov 0x32,#0x5a\n"
	       "done:\tsjmp done\n";
}

// The tests' own rendering of a display list: the pens of a picture of
// width x height (row after row), starting from the pixels in *pens.
struct vt100_list_view
{
	std::function<uint8_t(uint16_t)> ram;   // display RAM at an offset
	std::vector<uint8_t> chars;              // 16 bytes a character
	int columns = 80, skip = 2, rows = 25;
	bool reverse = false;                    // the basic attribute
};

inline void vt100_render(const vt100_list_view &view, int width, int height, std::vector<uint16_t> *pens)
{
	if (view.ram(0) != 0x7f)
		return;
	auto cell = [&](uint8_t code, int column, int row, int attribute) {
		const bool wide = attribute == 2;
		for (int i = 0; i < 10; i++)
		{
			int g = wide || attribute == 3 ? (i == 0 ? 15 : i - 1) : 0;
			if (attribute == 0)
				g = i / 2 + 4;
			else if (attribute == 1)
				g = i / 2 == 0 ? 15 : i / 2 - 1;
			uint8_t bits = view.chars[size_t((code & 0x7f) * 16 + g)];
			if (view.reverse && (code & 0x80))
				bits = uint8_t(~bits);
			for (int p = 0; p < (wide ? 20 : 10); p++)
			{
				const int x = column * (wide ? 20 : 10) + p, y = row * 10 + i;
				const int bit = wide ? (p < 14 ? 7 - p / 2 : 0) : (p < 8 ? 7 - p : 0);
				if (x < width && y < height)
					(*pens)[size_t(y) * size_t(width) + size_t(x)] = uint16_t((bits >> bit) & 1);
			}
		}
	};
	unsigned at = 0;
	int attribute = 3, row = 0;
	int line = 0;
	while (line < view.skip + view.rows)
	{
		int x = 0;
		while (x <= view.columns && view.ram(uint16_t(at + unsigned(x))) != 0x7f)
		{
			if (line >= view.skip)
				cell(view.ram(uint16_t(at + unsigned(x))), x, row, attribute);
			x++;
		}
		if (x > view.columns)
		{
			line++;   // no terminator: the same line again
			continue;
		}
		const bool drawn = line >= view.skip;
		if (drawn)
			for (int c = x; c < (attribute == 2 ? view.columns / 2 : view.columns); c++)
				cell(0x7f, c, row, attribute);
		const unsigned link = unsigned(view.ram(uint16_t(at + unsigned(x) + 1)) << 8) | view.ram(uint16_t(at + unsigned(x) + 2));
		attribute = int(link >> 13) & 3;
		at = (link & 0xfff) | ((link & 0x1000) ? 0 : 0x2000);
		row += drawn ? 1 : 0;
		line++;
	}
}

// The system's whole ROM set under dir/system for the runners: the files
// given, zeros for the others, each in its length.
inline bool vt_write_rom_set(const std::string &dir, const char *system,
                             const std::map<std::string, std::vector<uint8_t>> &roms)
{
	const game_driver *driver = driver_find_by_name(system);
	if (driver == nullptr)
		return false;
	for (const sys_rom_file &file : sys_rom_set(driver))
	{
		std::string bytes(file.length, '\0');
		const auto own = roms.find(file.name);
		if (own != roms.end())
			bytes.replace(0, std::min<size_t>(own->second.size(), file.length),
			              std::string(own->second.begin(), own->second.end()).substr(0, file.length));
		if (!write_file(dir + "/" + system + "/" + file.name, bytes))
			return false;
	}
	return true;
}
