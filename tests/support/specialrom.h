// specialrom.h - stand-in ROMs for the Specialist family (pasmo, 8080 and
// Z80): the Specialist monitors that draw a pattern into the screen RAM or
// read a tape file with the family's reader, the MX ROM that reads and writes
// sectors through the WD1793, and halting ROMs for the tests that drive the
// machine from outside.
#pragma once

#include "soviet2rom.h"
#include "systest.h"

#include <string>
#include <vector>

const unsigned SPECIAL_STATUS = 0x8f10;      // the status block (below the stack)
const unsigned SPECIAL_SCRATCH = 0x8f20;
const unsigned SPECIALP_STATUS = 0x7f10;
const unsigned SPECIMX_STATUS = 0xd100;      // MX: page-0 RAM in the boot configuration
const unsigned SPECIMX_RESULTS = 0xd120;     // status after each sector command
const unsigned SPECIMX_BUFFER = 0xe000;      // three 1 KB sector buffers

// A monitor at 0xC000 of size bytes: sets the PPI (A out, B in, C out),
// then either draws a pattern over the screen RAM from video on and waits
// some frames, or reads a
// tape file with the family's reader (bit 0 of port B, clear while the level
// is high); passes and stops.
inline std::vector<uint8_t> special_monitor(bool tape, unsigned video = 0x9000, size_t size = 0x800)
{
	const unsigned status = video == 0x9000 ? SPECIAL_STATUS : SPECIALP_STATUS;
	std::string s = "\tjp start\nstart:\n\tld sp," + s2_num(status - 0x10) + "\n" + s2_status(status) +
	                "\tld a,82h\n\tld (0FFFBh),a\n";
	if (tape)
		s += s2_rk_reader_on("ld a,(0F801h)", 1, "\txor 1\n\trra\n", SPECIAL_SCRATCH);
	else
		s += "\tld hl," + s2_num(video) + "\n"
		     "fill:\tld a,l\n\trlca\n\txor h\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0C0h\n\tjp nz,fill\n" +
		     s2_settle();   // a few frames show the whole pattern before the pass
	s += s2_pass(status) + "stop:\tjp stop\n";
	return s2_rom(s, 0xc000, size);
}

// Code that halts at once (8080 and Z80 alike), in a ROM of size bytes.
inline std::vector<uint8_t> special_halt_rom(size_t size)
{
	std::vector<uint8_t> rom(size, 0xff);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i * 7 + 3);
	rom[0] = 0xf3;   // di
	rom[1] = 0x76;   // halt
	return rom;
}

// The MX ROM (run at 0 in the boot configuration): seeks track 2, reads
// sector 4, writes it back as sector 5 with its first byte complemented,
// reads sector 5 back and asks for sector 6; each command's last status goes
// to SPECIMX_RESULTS + n.
inline std::vector<uint8_t> specimx_disk_rom()
{
	auto sector = [](unsigned id, unsigned command, unsigned buffer, const char *routine, unsigned result) {
		return "\tld a," + s2_num(id) + "\n\tld (0FFEAh),a\n\tld hl," + s2_num(buffer) + "\n\tld a," + s2_num(command) +
		       "\n\tld (0FFE8h),a\n\tcall " + routine + "\n\tld (" + s2_num(result) + "),a\n";
	};
	const unsigned b0 = SPECIMX_BUFFER, b1 = SPECIMX_BUFFER + 0x400, b2 = SPECIMX_BUFFER + 0x800;
	std::string s = "\tdi\n\tld sp,0D0F0h\n" + s2_status(SPECIMX_STATUS) +
	                "\tcall wait\n\tld a,2\n\tld (0FFEBh),a\n\tld a,18h\n\tld (0FFE8h),a\n\tcall wait\n" +
	                sector(4, 0x80, b0, "rd", SPECIMX_RESULTS) +
	                "\tld a,(" + s2_num(b0) + ")\n\tcpl\n\tld (" + s2_num(b0) + "),a\n" +
	                sector(5, 0xa0, b0, "wr", SPECIMX_RESULTS + 1) + sector(5, 0x80, b1, "rd", SPECIMX_RESULTS + 2) +
	                sector(6, 0x80, b2, "rd", SPECIMX_RESULTS + 3) + s2_pass(SPECIMX_STATUS) +
	                "stop:\tjp stop\n"
	                "wait:\tld a,(0FFE8h)\n\tand 1\n\tjp nz,wait\n\tret\n"
	                "rd:\tld a,(0FFE8h)\n\tld b,a\n\tand 2\n\tjp z,rd1\n\tld a,(0FFEBh)\n\tld (hl),a\n\tinc hl\n\tjp rd\n"
	                "rd1:\tld a,b\n\tand 1\n\tjp nz,rd\n\tld a,b\n\tret\n"
	                "wr:\tld a,(0FFE8h)\n\tld b,a\n\tand 2\n\tjp z,wr1\n\tld a,(hl)\n\tld (0FFEBh),a\n\tinc hl\n\tjp wr\n"
	                "wr1:\tld a,b\n\tand 1\n\tjp nz,wr\n\tld a,b\n\tret\n";
	return s2_rom(s, 0, 0xb800);
}

// The MX ROM for the sound: PIT counters 0-2 in mode 0 (low while their
// gates are low), about half a second, then counter 0 in mode 1 (high).
inline std::vector<uint8_t> specimx_pit_rom()
{
	return s2_rom("\tdi\n\tld a,30h\n\tld (0FFEFh),a\n\tld a,70h\n\tld (0FFEFh),a\n\tld a,0B0h\n\tld (0FFEFh),a\n"
	              "\tld bc,41666\nhold:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,hold\n"
	              "\tld a,32h\n\tld (0FFEFh),a\nstop:\tjp stop\n",
	              0, 0xb800);
}
