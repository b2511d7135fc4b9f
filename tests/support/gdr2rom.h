// gdr2rom.h - stand-in ROMs of ours for the CompJU+TEr family, the LLC-1/2,
// the Belvin MC and the AC1: Z80 programs assembled with pasmo at test
// time, UB8830D programs hand-encoded (each line checked against our Z8
// disassembler by the tests), and the font and encoder tables the tests
// write. Shared by their tests and bench/hobby_gdr2.h.
#pragma once

#include "handcode.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gdr2rom {

// A PIO port (control port given) in bit mode with every line an input.
inline std::string pio_bit_inputs(int control)
{
	const std::string port = std::to_string(control);
	return "\tld a,0xcf\n\tout (" + port + "),a\n\tld a,0xff\n\tout (" + port + "),a\n";
}

// Zeros over count bytes from start.
inline std::string z80_clear(int start, int count)
{
	return "\tld hl," + std::to_string(start) + "\n\tld de," + std::to_string(start + 1) + "\n\tld bc," +
	       std::to_string(count - 1) + "\n\tld (hl),0\n\tldir\n";
}

// AC1 at 0000: screen 1000-17FF cleared, codes 1 at 1000, 0x41 at 1001 and
// 2 at 103F, then a loop copying the keyboard (PIO port A) to 1800.
inline std::string ac1_source()
{
	return "\torg 0\n\tdi\n\tld sp,0x1f00\n" + pio_bit_inputs(6) + z80_clear(0x1000, 0x800) +
	       "\tld a,1\n\tld (0x1000),a\n\tld a,0x41\n\tld (0x1001),a\n\tld a,2\n\tld (0x103f),a\n"
	       "loop:\tin a,(4)\n\tld (0x1800),a\n\tjr loop\n";
}

// Belvin MC at 0000: screen FC00-FFFF cleared, 0x41 at FC00, then a loop
// putting the byte at 1000 on PIO port A (output) and port B (the row's
// keys) at 1001.
inline std::string belvinmc_source()
{
	return "\torg 0\n\tdi\n\tld sp,0x7000\n\tld a,0x0f\n\tout (0xfe),a\n" + pio_bit_inputs(0xff) +
	       z80_clear(0xfc00, 0x400) +
	       "\tld a,0x41\n\tld (0xfc00),a\n"
	       "loop:\tld a,(0x1000)\n\tout (0xfc),a\n\tin a,(0xfd)\n\tld (0x1001),a\n\tjr loop\n";
}

// LLC-1 at 0000: screen 1C00-1FFF cleared, codes 1 at 1C00 and 0x81 at
// 1C01; then each key from PIO port B: the three reads of its handshake at
// 2000-2002 and a count at 2003.
inline std::string llc1_source()
{
	return "\torg 0\n\tdi\n\tld sp,0x3000\n" + pio_bit_inputs(0xef) + z80_clear(0x1c00, 0x400) + z80_clear(0x2000, 4) +
	       "\tld a,1\n\tld (0x1c00),a\n\tld a,0x81\n\tld (0x1c01),a\n"
	       "loop:\tin a,(0xed)\n\tor a\n\tjr z,loop\n\tld (0x2000),a\n\tin a,(0xed)\n\tld (0x2001),a\n"
	       "\tin a,(0xed)\n\tld (0x2002),a\n\tld hl,0x2003\n\tinc (hl)\n\tjr loop\n";
}

// LLC-2 at 0000, run from the monitor ROM: screen C000-C7FF cleared, code
// 1 at C000; BASIC at 4000 (its first byte to D001, again after a write of
// 0x99 to D002), RAM back (D003); then from a copy at E000: a port E0
// write, 0000 read (D004), 0x5A written there and read back (D005), and a
// loop copying the keyboard (PIO port A) to D000.
inline std::string llc2_source()
{
	return "\torg 0\n\tdi\n\tld sp,0xf000\n" + pio_bit_inputs(0xea) + z80_clear(0xc000, 0x800) +
	       "\tld a,1\n\tld (0xc000),a\n"
	       "\tld a,2\n\tout (0xec),a\n\tld a,(0x4000)\n\tld (0xd001),a\n"
	       "\tld a,0x99\n\tld (0x4000),a\n\tld a,(0x4000)\n\tld (0xd002),a\n"
	       "\txor a\n\tout (0xec),a\n\tld a,(0x4000)\n\tld (0xd003),a\n"
	       "\tld hl,ram\n\tld de,0xe000\n\tld bc,ramend-ram\n\tldir\n\tjp 0xe000\n"
	       "ram:\tout (0xe0),a\n\tld a,(0)\n\tld (0xd004),a\n\tld a,0x5a\n\tld (0),a\n\tld a,(0)\n\tld (0xd005),a\n"
	       "loop:\tin a,(0xe8)\n\tld (0xd000),a\n\tjr loop\n"
	       "ramend:\n";
}

// A font of 256 characters of 8 bytes (character c, row r at c x 8 + r),
// or row-major (row r of character c at r x chars + c), with character 1 a
// diagonal (row r = 0x80 >> r, bit 7 first) and character 0x41 solid.
inline std::vector<uint8_t> font(size_t size, bool row_major, int chars = 256)
{
	std::vector<uint8_t> rom(size, 0x00);
	for (int r = 0; r < 8; r++)
	{
		const size_t one = row_major ? size_t(r * chars + 1) : size_t(8 + r);
		const size_t solid = row_major ? size_t(r * chars + 0x41) : size_t(0x41 * 8 + r);
		if (one < size)
			rom[one] = uint8_t(0x80 >> r);
		if (solid < size)
			rom[solid] = 0xff;
	}
	return rom;
}

/* ----- UB8830D programs, from the reset address 000C ----- */

// Hand-encoded UB8830D code, each line with the text our disassembler must
// give; working registers R0-R15 are registers 10-1F once srp() ran.
class z8_program
{
public:
	explicit z8_program(uint32_t at = 0x000c) : m_pc(at) {}

	const std::vector<hand_line> &lines() const { return m_lines; }
	uint32_t pc() const { return m_pc; }

	void srp(uint8_t base) { add({ 0x31, base }, "SRP #" + hex(base)); }
	void ld(int r, uint8_t value) { add({ uint8_t(r << 4 | 0x0c), value }, "LD R" + std::to_string(r) + ", #" + hex(value)); }
	void clr(int r) { add({ 0xb0, uint8_t(0xe0 | r) }, "CLR R" + std::to_string(r)); }
	// LDC @RRp, Rr: program memory at RRp = Rr; LDC Rr, @RRp the other way.
	void ldc_store(int pair, int r)
	{
		add({ 0xd2, uint8_t(r << 4 | pair) }, "LDC @RR" + std::to_string(pair) + ", R" + std::to_string(r));
	}
	void ldc_load(int r, int pair)
	{
		add({ 0xc2, uint8_t(r << 4 | pair) }, "LDC R" + std::to_string(r) + ", @RR" + std::to_string(pair));
	}
	void incw(int r) { add({ 0xa0, uint8_t(0xe0 | r) }, "INCW R" + std::to_string(r)); }
	void decw(int r) { add({ 0x80, uint8_t(0xe0 | r) }, "DECW R" + std::to_string(r)); }
	// LD Rr, Pn: a port register into a working register.
	void ld_port(int r, int port) { add({ uint8_t(r << 4 | 0x08), uint8_t(port) }, "LD R" + std::to_string(r) + ", P" + std::to_string(port)); }
	// LD Pn, Rr: a working register to a port register.
	void ld_to_port(int port, int r) { add({ uint8_t(r << 4 | 0x09), uint8_t(port) }, "LD P" + std::to_string(port) + ", R" + std::to_string(r)); }
	void com(int r) { add({ 0x60, uint8_t(0xe0 | r) }, "COM R" + std::to_string(r)); }
	void djnz(int r, uint32_t target)
	{
		const uint8_t offset = uint8_t(target - (m_pc + 2));
		add({ uint8_t(r << 4 | 0x0a), offset }, "DJNZ R" + std::to_string(r) + ", " + hex16(target));
	}
	// JR to target, always (cc 8) or on NZ (cc E).
	void jr(uint32_t target, bool nz = false)
	{
		const uint8_t offset = uint8_t(target - (m_pc + 2));
		add({ uint8_t(nz ? 0xeb : 0x8b), offset }, std::string(nz ? "JR NZ, " : "JR ") + hex16(target));
	}

	// RR6 = address, then Rr there or Rr from there.
	void store(uint16_t address, uint8_t value)
	{
		point(address);
		ld(0, value);
		ldc_store(6, 0);
	}
	void load(uint16_t address)
	{
		point(address);
		ldc_load(0, 6);
	}
	void copy(uint16_t from, uint16_t to)
	{
		load(from);
		point(to);
		ldc_store(6, 0);
	}
	// count zeros from address on.
	void clear(uint16_t address, uint16_t count)
	{
		point(address);
		ld(8, uint8_t(count >> 8));
		ld(9, uint8_t(count));
		clr(0);
		const uint32_t loop = m_pc;
		ldc_store(6, 0);
		incw(6);
		decw(8);
		jr(loop, true);
	}

private:
	void point(uint16_t address)
	{
		ld(6, uint8_t(address >> 8));
		ld(7, uint8_t(address));
	}
	static std::string hex(uint8_t v)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "%02Xh", v);
		return text;
	}
	static std::string hex16(uint32_t v)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "%04Xh", v & 0xffff);
		return text;
	}
	void add(std::vector<uint8_t> bytes, std::string text)
	{
		m_lines.push_back({ m_pc, bytes, text });
		m_pc += uint32_t(bytes.size());
	}

	uint32_t               m_pc;
	std::vector<hand_line> m_lines;
};

// The loop every CompJU+TEr program ends in: rows 7005 and 7F05 to E000
// and E001, port 3 to E002.
inline void z8_keyboard_loop(z8_program &p)
{
	const uint32_t loop = p.pc();
	p.copy(0x7005, 0xe000);
	p.copy(0x7f05, 0xe001);
	p.ld_port(0, 3);
	p.ld(7, 0x02);
	p.ldc_store(6, 0);
	p.jr(loop);
}

// jtc: port 3 bit 7 (the speaker) toggled every 256 turns of a DJNZ loop.
inline z8_program jtc_tone_program()
{
	z8_program p;
	p.srp(0x10);
	p.ld(0, 0x00);
	const uint32_t loop = p.pc();
	p.com(0);
	p.ld_to_port(3, 0);
	p.ld(1, 0x00);
	p.djnz(1, p.pc());
	p.jr(loop);
	return p;
}

// jtc and its 64 x 64 relatives: the bitmap at video cleared (size bytes),
// 0x01 at its first byte, then the keyboard loop.
inline z8_program jtc_program(uint16_t video, uint16_t size)
{
	z8_program p;
	p.srp(0x10);
	p.clear(video, size);
	p.store(video, 0x01);
	z8_keyboard_loop(p);
	return p;
}

// jtces40: planes F0 selected, FF at 4000; none selected, 4000 read to
// E003; bits 4-5 selected through 63FF (0x3F), 0F at 4001 and 4000 read to
// E004; then the keyboard loop.
inline z8_program jtces40_program()
{
	z8_program p;
	p.srp(0x10);
	p.store(0x6000, 0xf0);
	p.store(0x4000, 0xff);
	p.store(0x6000, 0x00);
	p.copy(0x4000, 0xe003);
	p.store(0x63ff, 0x3f);
	p.store(0x4001, 0x0f);
	p.copy(0x4000, 0xe004);
	z8_keyboard_loop(p);
	return p;
}

} // namespace gdr2rom
