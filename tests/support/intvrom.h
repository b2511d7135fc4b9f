// intvrom.h - stand-in ROMs for the Intellivision records: a CP1610
// executive built from hand-encoded instructions (each line keeps the text
// our disassembler must give for it), a GROM of patterns of our own, and
// the ROM map under the sets' file names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct intv_line
{
	uint32_t at;
	std::vector<uint16_t> words;
	std::string text;
};

class intv_program
{
public:
	explicit intv_program(uint32_t org = 0x1000) : m_org(org), m_pc(org) {}

	// MVII #imm,Rn
	intv_program &mvii(uint16_t imm, int r) { return add({ uint16_t(0x02b8 | r), imm }, fmt("MVII #%04X,R%d", imm, r)); }
	// MVO Rn,(addr)
	intv_program &mvo(int r, uint16_t addr) { return add({ uint16_t(0x0240 | r), addr }, fmt("MVO  R%d,(%04X)", r, addr)); }
	// MVI (addr),Rn
	intv_program &mvi(uint16_t addr, int r) { return add({ uint16_t(0x0280 | r), addr }, fmt("MVI  (%04X),R%d", addr, r)); }
	// the value through R0 to a word
	intv_program &poke(uint16_t addr, uint16_t value) { return mvii(value, 0).mvo(0, addr); }
	// B back to target (a loop)
	intv_program &branch_back(uint32_t target)
	{
		const uint32_t disp = m_pc + 1 - target;
		return add({ 0x0220, uint16_t(disp) }, fmt("B    %04X", target));
	}
	intv_program &halt_loop() { return branch_back(m_pc); }

	uint32_t pc() const { return m_pc; }
	const std::vector<intv_line> &lines() const { return m_lines; }

	// The words as a big-endian image of 0x1000 words from the origin.
	std::vector<uint8_t> image(size_t words = 0x1000) const
	{
		std::vector<uint8_t> out(words * 2, 0);
		for (const intv_line &l : m_lines)
			for (size_t i = 0; i < l.words.size(); i++)
			{
				const size_t w = l.at - m_org + i;
				out[2 * w] = uint8_t(l.words[i] >> 8);
				out[2 * w + 1] = uint8_t(l.words[i]);
			}
		return out;
	}

private:
	static std::string fmt(const char *f, unsigned a, unsigned b = 0)
	{
		char text[64];
		std::snprintf(text, sizeof text, f, a, b);
		return text;
	}
	intv_program &add(std::vector<uint16_t> words, const std::string &text)
	{
		m_lines.push_back({ m_pc, words, text });
		m_pc += uint32_t(words.size());
		return *this;
	}

	uint32_t m_org, m_pc;
	std::vector<intv_line> m_lines;
};

// GROM card n, row r: a pattern of our own that differs card to card.
inline uint8_t intv_grom_row(int card, int row) { return uint8_t((card * 37 + row * 11) ^ (0x80 >> row)); }

inline std::vector<uint8_t> intv_grom()
{
	std::vector<uint8_t> grom(0x800);
	for (int i = 0; i < 0x800; i++)
		grom[size_t(i)] = intv_grom_row(i / 8, i % 8);
	return grom;
}

// The console's ROM set: exec.bin (0x2000 bytes at words 1000-1FFF) from
// the program, grom.bin from intv_grom(); extra files added by the caller.
inline std::map<std::string, std::vector<uint8_t>> intv_roms(const intv_program &exec, const char *exec_name = "exec.bin")
{
	return { { exec_name, exec.image() }, { "grom.bin", intv_grom() } };
}
