// thomfdrom.h - disk routines of ours for the Thomson disk controllers, for
// the tests and the bench: a least DOS for the CD 90-351 stand-in ROMs
// ("cd-351-0.rom" ... at E000, MO A000), the TO8's built-in controller in a
// BIOS stand-in, and the CQ 90-028's ("cq90-028.rom").
//
// CD 90-351 (registers at base: 0 command 0, 1 command 1, 2 drive and head,
// 3 data, 5 sector, 6 track), drive 0, side 0, 256-byte sectors:
//   rdsec  A track, B sector, X buffer: reads the sector (skips A1 A1 FB)
//   wrsec  A track, B sector, X buffer: writes it (A1 A1 FB, then the bytes)
//   stepin moves the head one track inward
// CQ 90-028 (0 control 1 / status, 1 data), drive 0:
//   qdfind  B sector (1-255): reads the stream up to that sector's ID block
//   qdread  the same, then its 128 data bytes into X
//   qdwrite after qdfind: writes X's 128 bytes as the sector's data block
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace thomfdrom {

inline std::string hex4(unsigned v)
{
	static const char digits[] = "0123456789ABCDEF";
	std::string s = "$";
	for (int shift = 12; shift >= 0; shift -= 4)
		s += digits[(v >> shift) & 15];
	return s;
}

inline void lines(m6809_asm &a, const std::vector<std::pair<std::string, std::string>> &code)
{
	for (const auto &l : code)
		a.line(l.first, l.second);
}

// The CD 90-351 routines, registers at base.
inline void cd351_routines(m6809_asm &a, unsigned base)
{
	const std::string r0 = hex4(base), r1 = hex4(base + 1), r2 = hex4(base + 2), r3 = hex4(base + 3),
	                  r5 = hex4(base + 5), r6 = hex4(base + 6);
	lines(a, {
		{ "rdsec", "STA  " + r6 }, { "", "STB  " + r5 }, { "", "LDA  #$20" }, { "", "STA  " + r1 },
		{ "", "LDA  #$03" }, { "", "STA  " + r0 }, { "", "LDB  #3" },
		{ "rdskip", "LDA  " + r3 }, { "", "DECB" }, { "", "BNE  rdskip" },
		{ "rdcopy", "LDA  " + r3 }, { "", "STA  ,X+" }, { "", "DECB" }, { "", "BNE  rdcopy" }, { "", "RTS" },
		{ "wrsec", "STA  " + r6 }, { "", "STB  " + r5 }, { "", "LDA  #$20" }, { "", "STA  " + r1 },
		{ "", "LDA  #$01" }, { "", "STA  " + r0 }, { "", "LDA  #$A1" }, { "", "STA  " + r3 }, { "", "STA  " + r3 },
		{ "", "LDA  #$FB" }, { "", "STA  " + r3 }, { "", "CLRB" },
		{ "wrcopy", "LDA  ,X+" }, { "", "STA  " + r3 }, { "", "DECB" }, { "", "BNE  wrcopy" }, { "", "RTS" },
		{ "stepin", "LDA  #$70" }, { "", "STA  " + r2 }, { "", "RTS" },
	});
}

// The CQ 90-028 routines, registers at base.
inline void cq028_routines(m6809_asm &a, unsigned base)
{
	const std::string r0 = hex4(base), r1 = hex4(base + 1);
	lines(a, {
		// receive mode: control 1 bits 7-6 = 0, resets released
		{ "qdfind", "CLR  " + r0 },
		{ "qdmark", "LDA  " + r1 }, { "", "CMPA #$A5" }, { "", "BNE  qdmark" },
		{ "", "LDA  " + r1 }, { "", "BNE  qdmark" }, { "", "CMPB " + r1 }, { "", "BNE  qdmark" },
		{ "", "LDA  " + r1 }, { "", "RTS" },
		{ "qdread", "BSR  qdfind" },
		{ "qddata", "LDA  " + r1 }, { "", "CMPA #$5A" }, { "", "BNE  qddata" }, { "", "PSHS B" }, { "", "LDB  #128" },
		{ "qdcopy", "LDA  " + r1 }, { "", "STA  ,X+" }, { "", "DECB" }, { "", "BNE  qdcopy" }, { "", "PULS B" },
		{ "", "RTS" },
		// transmit mode: bits 7-6 = 2; 5A, the bytes, their sum with 5A
		{ "qdwrite", "LDA  #$80" }, { "", "STA  " + r0 }, { "", "PSHS B" }, { "", "LDA  #$5A" }, { "", "STA  " + r1 },
		{ "", "TFR  A,B" }, { "", "LDA  #128" }, { "", "STA  ,-S" },
		{ "qdwloop", "LDA  ,X+" }, { "", "STA  " + r1 }, { "", "PSHS A" }, { "", "ADDB ,S+" }, { "", "DEC  ,S" },
		{ "", "BNE  qdwloop" }, { "", "LEAS 1,S" }, { "", "STB  " + r1 }, { "", "PULS B" }, { "", "CLR  " + r0 },
		{ "", "RTS" },
	});
}

// A 0x7C0-byte controller ROM at org: a jump table (org: the first routine,
// org + 3 the second, ...) to the routines the emitter adds.
inline std::vector<uint8_t> controller_rom(unsigned org, const std::vector<std::string> &entries,
                                           void (*routines)(m6809_asm &, unsigned), unsigned base)
{
	m6809_asm a(org);
	for (const std::string &e : entries)
		a.line("", "JMP  " + e);
	routines(a, base);
	a.finish();
	std::vector<uint8_t> rom = a.code();
	rom.resize(0x7c0, 0x12);
	return rom;
}

inline std::vector<uint8_t> cd351_rom(unsigned org, unsigned base)
{
	return controller_rom(org, { "rdsec", "wrsec", "stepin" }, cd351_routines, base);
}

inline std::vector<uint8_t> cq028_rom(unsigned org, unsigned base)
{
	return controller_rom(org, { "qdread", "qdwrite", "qdfind" }, cq028_routines, base);
}

// A TO8 BIOS ("to8-0.rom") with the CD 90-351 routines and the program at
// E000 (the BIOS bank in the floppy window): three tracks in, sectors 7 and
// 8 of track 3 to 6200 and 6300, the status block at 6100 (80, DE B0 61,
// then 0); then forever: a counter at 6400 bumped, the 256 bytes from 6400
// written to sector 9 of track 3 and read back to 6500.
inline std::vector<uint8_t> to8_disk_bios()
{
	m6809_asm a(0xe000);
	cd351_routines(a, 0xe7d0);
	lines(a, {
		{ "reset", "LDS  #$6F00" }, { "", "LDA  #$80" }, { "", "STA  $6100" }, { "", "LDD  #$DEB0" },
		{ "", "STD  $6101" }, { "", "LDA  #$61" }, { "", "STA  $6103" },
		{ "", "JSR  stepin" }, { "", "JSR  stepin" }, { "", "JSR  stepin" },
		{ "", "LDA  #3" }, { "", "LDB  #7" }, { "", "LDX  #$6200" }, { "", "JSR  rdsec" },
		{ "", "LDA  #3" }, { "", "LDB  #8" }, { "", "LDX  #$6300" }, { "", "JSR  rdsec" },
		{ "", "CLR  $6100" },
		{ "loop", "INC  $6400" }, { "", "LDA  #3" }, { "", "LDB  #9" }, { "", "LDX  #$6400" }, { "", "JSR  wrsec" },
		{ "", "LDA  #3" }, { "", "LDB  #9" }, { "", "LDX  #$6500" }, { "", "JSR  rdsec" }, { "", "BRA  loop" },
	});
	a.finish();
	std::vector<uint8_t> rom(0x2000, 0x12);
	std::copy(a.code().begin(), a.code().end(), rom.begin());
	const uint32_t reset = a.label("reset");
	rom[0x1ffe] = uint8_t(reset >> 8);
	rom[0x1fff] = uint8_t(reset);
	return rom;
}

} // namespace thomfdrom
