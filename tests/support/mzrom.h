// mzrom.h - monitor and IPL ROMs of the tests' own for the Sharp MZ-700,
// MZ-800, MZ-1500, MZ-80K/A/B and MZ-2500, assembled at test time with
// pasmo, with character sets of our own, under the ROM sets' file names.
//
// The program at 0000 sets its status byte to 0x80 with the runner's
// signature after it, runs the body with interrupts off, sets the status to
// 0 and loops (sysrun -status C000 on the MZ-700 family and the MZ-80,
// 8000 on the MZ-2500). The stack is below the status; the body's scratch
// RAM is status + 0x10 to + 0xFF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t MZ_STATUS = 0xc000;
constexpr uint16_t MZ2500_STATUS = 0x8000;

inline std::string mz_rom_source(const std::string &body, uint16_t status = MZ_STATUS)
{
	char start[400];
	std::snprintf(start, sizeof(start),
	              "status\tequ 0%04xh\n\torg 0\n\tdi\n\tld sp,status\n\tim 1\n\tld hl,status\n"
	              "\tld (hl),80h\n\tinc hl\n\tld (hl),0deh\n\tinc hl\n\tld (hl),0b0h\n\tinc hl\n"
	              "\tld (hl),61h\n\tinc hl\n\tld (hl),0\n",
	              status);
	return start + body + "\n\txor a\n\tld (status),a\nforever\tjr forever\n";
}

// Glyph row r of character c of our character sets: never blank, and
// different between neighbours and between the two halves of a set.
inline uint8_t mz_glyph_row(int c, int r) { return uint8_t((c * 7 + r * 29 + (c >> 8) * 0x55) ^ (1 << (r & 7))); }

inline std::vector<uint8_t> mz_charset(int characters)
{
	std::vector<uint8_t> set;
	for (int c = 0; c < characters; c++)
		for (int r = 0; r < 8; r++)
			set.push_back(mz_glyph_row(c, r));
	return set;
}

inline uint8_t mz2500_file_byte(size_t i) { return uint8_t(i ^ (i >> 8) ^ 0x5a); }

// The assembled monitor as the files of the system's set, with our
// character set where the set has one.
inline std::map<std::string, std::vector<uint8_t>> mz_rom_files(const std::string &system, std::vector<uint8_t> rom)
{
	if (system == "mz700" || system == "mz700j")
	{
		rom.resize(0x1000, 0xff);
		return { { "1z-013a.rom", rom }, { system == "mz700" ? "mz700fon.int" : "mz700fon.jpn", mz_charset(512) } };
	}
	if (system == "mz800")
	{
		rom.resize(0x4000, 0xff);
		return { { "mz800.rom", rom } };
	}
	if (system == "mz1500")
	{
		rom.resize(0x1000, 0xff);
		return { { "1z-009b.rom", rom } };
	}
	if (system == "mz80kj" || system == "mz80k")
	{
		rom.resize(0x1000, 0xff);
		return { { "sp1002.rom", rom }, { system == "mz80k" ? "80kcg.rom" : "mz80k.jpn", mz_charset(256) } };
	}
	if (system == "mz80a")
	{
		rom.resize(0x1000, 0xff);
		return { { "sa1510.rom", rom }, { "mz80acg.rom", mz_charset(256) } };
	}
	if (system == "mz80b")
	{
		rom.resize(0x800, 0xff);
		return { { "ipl.rom", rom }, { "mzfont.rom", mz_charset(256) } };
	}
	// mz2500: the IPL, and a file ROM and a kanji ROM of counting patterns
	rom.resize(0x8000, 0xff);
	std::vector<uint8_t> file(0x8000), kanji(0x40000);
	for (size_t i = 0; i < file.size(); i++)
		file[i] = mz2500_file_byte(i);
	for (size_t i = 0; i < kanji.size(); i++)
		kanji[i] = uint8_t((i >> 11) + i);
	return { { "ipl.rom", rom }, { "file.rom", file }, { "kanji.rom", kanji } };
}

// The MZ-700's tone: PIT counter 0 in mode 3 dividing 886,723 Hz by count
// (the speaker then sounds at half that), gated on through E008.
inline std::string mz700_tone_source(uint16_t count)
{
	char text[200];
	std::snprintf(text, sizeof(text),
	              "\tld a,36h\n\tld (0e007h),a\n\tld a,0%02xh\n\tld (0e004h),a\n\tld a,0%02xh\n"
	              "\tld (0e004h),a\n\tld a,1\n\tld (0e008h),a\n",
	              count & 0xff, count >> 8);
	return text;
}

// A tape loader for the MZ-700 family's PPI tape bit (port C bit 5 at
// E002): it finds a tape mark of 16 or more long pulses, reads the 128-byte
// header to status + 0x20, finds the data block's mark and reads the
// header's length of bytes to its load address. A pulse is long when the
// signal is still high 1.5 samples (at 5120 Hz) after its rising edge.
inline std::string mz_tape_loader()
{
	return R"(
	call sync
	ld hl,status+20h
	ld bc,128
	call block
	call sync
	ld hl,(status+20h+14h)
	ld bc,(status+20h+12h)
	call block
	jp loaded

; bc bytes to hl
block	call rdbyte
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,block
	ret

; a byte: a start pulse, then bits 7-0
rdbyte	call pulse
	ld e,8
rdbit	call pulse
	add a,0ffh
	rl d
	dec e
	jr nz,rdbit
	ld a,d
	ret

; 16 or more long pulses, shorts, then the long pulse that ends the mark
sync	ld e,0
sync1	call pulse
	jr z,sync2
	inc e
	jr nz,sync1
	dec e
	jr sync1
sync2	ld a,e
	cp 16
	jr c,sync
sync3	call pulse
	jr z,sync3
	ret

; nz (a = 20h) for a long pulse, z for a short one
pulse	ld a,(0e002h)
	and 20h
	jr nz,pulse
pulse1	ld a,(0e002h)
	and 20h
	jr z,pulse1
	ld a,64
pulse2	dec a
	jr nz,pulse2
	ld a,(0e002h)
	and 20h
	ret
loaded
)";
}
