// hp48rom.h - HP48 ROMs of the tests' own: Saturn code hand-encoded in
// nibbles, each instruction kept with its text, which the tests check
// against the Saturn disassembler.
//
// The boot program configures the I/O block at HP48_IO and 128 KB of RAM
// at HP48_RAM, keeps the first two identities it read at HP48_IDS, shows a
// pattern on the LCD from HP48_LCD (line 0 even pixels, line 2 all of its
// first 64), selects every keyboard line, enables interrupts and loops. Its
// interrupt handler at 0000F counts interrupts at HP48_COUNT. The busy form
// ends in a loop that counts at HP48_BUSY in RAM instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t HP48_IO = 0x00100;
constexpr uint32_t HP48_RAM = 0x80000;
constexpr uint32_t HP48_COUNT = 0x80100;
constexpr uint32_t HP48_IDS = 0x80110;
constexpr uint32_t HP48_LCD = 0x80200;
constexpr uint32_t HP48_BUSY = 0x80120;

struct saturn_line
{
	uint32_t at;
	std::vector<uint8_t> nibbles;
	std::string text;   // as the disassembler prints it
};

class saturn_program
{
public:
	uint32_t here() const { return m_pc; }
	void org(uint32_t a) { m_pc = a; }
	const std::vector<saturn_line> &lines() const { return m_lines; }

	// LC with the low n nibbles of v
	void lc(uint64_t v, int n)
	{
		std::vector<uint8_t> code = { 3, uint8_t(n - 1) };
		std::string digits;
		for (int i = 0; i < n; i++)
		{
			code.push_back(uint8_t((v >> (4 * i)) & 0xf));
			digits = "0123456789abcdef"[(v >> (4 * i)) & 0xf] + digits;
		}
		char text[48];
		std::snprintf(text, sizeof(text), "lC %-2x   %s", unsigned(n), digits.c_str());
		emit(code, text);
	}
	void d0(uint32_t a) { emit(with_address({ 1, 0xb }, a), "D0=     " + hex5(a)); }
	void d1(uint32_t a) { emit(with_address({ 1, 0xf }, a), "D1=     " + hex5(a)); }
	void dat0_c_a() { emit({ 1, 4, 4 }, "Dat0=C  A"); }
	void dat0_a_a() { emit({ 1, 4, 0 }, "Dat0=A  A"); }
	void a_dat0_a() { emit({ 1, 4, 2 }, "A=Dat0  A"); }
	void a_inc_a() { emit({ 0xe, 4 }, "A=A+1   A"); }
	void dat1_c_a() { emit({ 1, 4, 5 }, "Dat1=C  A"); }
	void c_dat1_a() { emit({ 1, 4, 7 }, "C=Dat1  A"); }
	void dat0_c_w() { emit({ 1, 5, 4, 7 }, "Dat0=C  W"); }
	// DAT0=C of n nibbles
	void dat0_c_n(int n) { emit({ 1, 5, 0xc, uint8_t(n - 1) }, "Dat0=C  " + std::string(1, "0123456789abcdefg"[n])); }
	void a_eq_c_a() { emit({ 0xd, 0xa }, "A=C     A"); }
	void c_inc_a() { emit({ 0xe, 6 }, "C=C+1   A"); }
	void c_id() { emit({ 8, 0, 6 }, "C=id"); }
	void config() { emit({ 8, 0, 5 }, "config"); }
	void out_c() { emit({ 8, 0, 1 }, "OUT=C"); }
	void inton() { emit({ 8, 0, 8, 0 }, "!inton"); }
	void rti() { emit({ 0, 0xf }, "rti"); }
	void goto_(uint32_t a)
	{
		const int32_t offset = int32_t(a) - int32_t(m_pc + 1);
		const uint32_t o = uint32_t(offset) & 0xfff;
		emit({ 6, uint8_t(o & 0xf), uint8_t((o >> 4) & 0xf), uint8_t(o >> 8) }, "goto    " + hex5(a));
	}

	// Nibble n of the program, 0 where it wrote none.
	uint8_t nibble(uint32_t n) const
	{
		for (const saturn_line &l : m_lines)
			if (n >= l.at && n < l.at + l.nibbles.size())
				return l.nibbles[n - l.at];
		return 0;
	}

	// The ROM file: two nibbles a byte, the lower-addressed in the low bits.
	std::vector<uint8_t> rom(size_t bytes) const
	{
		std::vector<uint8_t> out(bytes, 0);
		for (const saturn_line &l : m_lines)
			for (size_t i = 0; i < l.nibbles.size(); i++)
			{
				const size_t n = l.at + i;
				if (n / 2 < bytes)
					out[n / 2] |= uint8_t(l.nibbles[i] << (4 * (n & 1)));
			}
		return out;
	}

private:
	static std::string hex5(uint32_t a)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "%05x", unsigned(a));
		return text;
	}
	static std::vector<uint8_t> with_address(std::vector<uint8_t> code, uint32_t a)
	{
		for (int i = 0; i < 5; i++)
			code.push_back(uint8_t((a >> (4 * i)) & 0xf));
		return code;
	}
	void emit(const std::vector<uint8_t> &nibbles, const std::string &text)
	{
		m_lines.push_back({ m_pc, nibbles, text });
		m_pc += uint32_t(nibbles.size());
	}

	uint32_t m_pc = 0;
	std::vector<saturn_line> m_lines;
};

inline saturn_program hp48_boot(bool busy = false)
{
	saturn_program p;
	p.goto_(0x20);
	p.org(0x0f);   // the interrupt vector
	p.d1(HP48_COUNT);
	p.c_dat1_a();
	p.c_inc_a();
	p.dat1_c_a();
	p.rti();

	p.org(0x20);
	p.c_id();         // the I/O block, its mask set by the reset: 00019
	p.a_eq_c_a();
	p.lc(HP48_IO, 5);
	p.config();
	p.lc(0xc0000, 5);   // 128 KB: the mask, then the base
	p.config();
	p.lc(HP48_RAM, 5);
	p.config();
	p.d0(HP48_IDS);
	p.dat0_a_a();
	p.c_id();         // the next module (CE1, never configured): 00005
	p.d0(HP48_IDS + 5);
	p.dat0_c_a();

	p.d0(HP48_IO + 0x20);   // main area
	p.lc(HP48_LCD, 5);
	p.dat0_c_a();
	p.d0(HP48_IO + 0x01);   // contrast 1F
	p.lc(0x1f, 2);
	p.dat0_c_n(2);
	p.d0(HP48_IO + 0x00);   // display on, no shift
	p.lc(0x8, 1);
	p.dat0_c_n(1);
	p.d0(HP48_LCD);
	p.lc(0x5555555555555555ull, 16);
	p.dat0_c_w();
	p.d0(HP48_LCD + 2 * 34);
	p.lc(0xffffffffffffffffull, 16);
	p.dat0_c_w();

	p.lc(0x1ff, 3);   // every keyboard line
	p.out_c();
	p.inton();
	if (busy)
	{
		p.d0(HP48_BUSY);
		const uint32_t loop = p.here();
		p.a_dat0_a();
		p.a_inc_a();
		p.dat0_a_a();
		p.goto_(loop);
	}
	else
		p.goto_(p.here());
	return p;
}
