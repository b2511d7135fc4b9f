// pokeminirom.h - Pokemon Mini code of the tests' own, hand-encoded for the
// Minx (each instruction kept with its text, which the tests check against
// the Minx disassembler): a stand-in "bios.min" and cartridges.
//
// The stand-in BIOS: the reset vector at 0000 points at 0040, which sets SP
// to 2000 (the top of the work RAM) and jumps to the cartridge at 2100;
// the word of each interrupt vector v (1-31) points at the cartridge's slot
// 2100 + 4v, which holds a jump to its handler or a RETI.
//
// A cartridge image is 2100 bytes of nothing (the part of an image that
// lies over the BIOS, RAM and registers) followed by the slots, the main
// program at POKEMINI_MAIN and whatever data the test places.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr uint32_t POKEMINI_CART = 0x2100;
constexpr uint32_t POKEMINI_MAIN = 0x2180;

struct minx_line
{
	uint32_t at;
	std::vector<uint8_t> bytes;
	std::string text;   // as the disassembler prints it
};

class minx_program
{
public:
	explicit minx_program(uint32_t org) : m_pc(org) {}

	uint32_t here() const { return m_pc; }
	const std::vector<minx_line> &lines() const { return m_lines; }

	void mov_a(uint8_t v) { emit({ 0xb0, v }, "mov    A,$" + hex2(v)); }
	void mov_f(uint8_t v) { emit({ 0x9f, v }, "mov    F,$" + hex2(v)); }
	void mov_x(uint16_t v) { emit({ 0xc6, lo(v), hi(v) }, "mov    X,$" + hex4(v)); }
	void mov_sp(uint16_t v) { emit({ 0xcf, 0x6e, lo(v), hi(v) }, "mov    SP,$" + hex4(v)); }
	void mov_b(uint8_t v) { emit({ 0xb1, v }, "mov    B,$" + hex2(v)); }
	void mov_n(uint8_t v) { emit({ 0xb4, v }, "mov    N,$" + hex2(v)); }
	void or_a(uint8_t v) { emit({ 0x2a, v }, "or     A,$" + hex2(v)); }
	void shl_nn(uint8_t n) { emit({ 0xce, 0x86, n }, "shl    [I+N+$" + hex2(n) + "]"); }
	void jnc(uint32_t target) { emit({ 0xe5, uint8_t(target - m_pc - 1) }, "jnc    $" + hex4(target)); }
	void call(uint32_t target)
	{
		const uint16_t d = uint16_t(target - m_pc - 2);
		emit({ 0xf2, lo(d), hi(d) }, "call   $" + hex4(target));
	}
	void ret() { emit({ 0xf8 }, "ret   "); }
	void add_a(uint8_t v) { emit({ 0x02, v }, "add    A,$" + hex2(v)); }
	void poke_x(uint8_t v) { emit({ 0xb6, v }, "mov    [X],$" + hex2(v)); }
	void and_a(uint8_t v) { emit({ 0x22, v }, "and    A,$" + hex2(v)); }
	void cmp_a(uint8_t v) { emit({ 0x32, v }, "cmp    A,$" + hex2(v)); }
	void inc_a() { emit({ 0x80 }, "inc    A"); }
	void store_a(uint16_t a) { emit({ 0xce, 0xd4, lo(a), hi(a) }, "mov    [$" + hex4(a) + "],A"); }
	void load_a(uint16_t a) { emit({ 0xce, 0xd0, lo(a), hi(a) }, "mov    A,[$" + hex4(a) + "]"); }
	void mov_x_ind_a() { emit({ 0x60 }, "mov    [X],A"); }
	void inc_x() { emit({ 0x92 }, "inc    X"); }
	void reti() { emit({ 0xf9 }, "reti  "); }
	void nop() { emit({ 0xff }, "nop   "); }
	// Relative jumps count from the instruction's last byte; jmp is for
	// forward targets.
	void jnz(uint32_t target) { emit({ 0xe7, uint8_t(target - m_pc - 1) }, "jnz    $" + hex4(target)); }
	void jmp(uint32_t target)
	{
		const uint16_t d = uint16_t(target - m_pc - 2);
		emit({ 0xf3, lo(d), hi(d) }, "jmp    $" + hex4(target));
	}
	void jmp8(uint32_t target) { emit({ 0xf1, uint8_t(target - m_pc - 1) }, "jmp    $" + hex4(target)); }
	void jdbnz(uint32_t target) { emit({ 0xf5, uint8_t(target - m_pc - 1) }, "jdbnz  $" + hex4(target)); }
	void forever() { jmp8(here()); }

	// [a] = v
	void poke(uint16_t a, uint8_t v)
	{
		mov_a(v);
		store_a(a);
	}
	// Until ([a] & mask) == mask.
	void wait_bits(uint16_t a, uint8_t mask)
	{
		const uint32_t loop = here();
		load_a(a);
		and_a(mask);
		cmp_a(mask);
		jnz(loop);
	}

	// The bytes at their addresses.
	void place(std::vector<uint8_t> &image, uint32_t base) const
	{
		for (const minx_line &l : m_lines)
			for (size_t k = 0; k < l.bytes.size(); k++)
			{
				const size_t at = l.at - base + k;
				if (image.size() <= at)
					image.resize(at + 1, 0);
				image[at] = l.bytes[k];
			}
	}

	static std::string hex2(unsigned v)
	{
		char t[8];
		std::snprintf(t, sizeof(t), "%02X", v & 0xff);
		return t;
	}
	static std::string hex4(unsigned v)
	{
		char t[8];
		std::snprintf(t, sizeof(t), "%04X", v & 0xffff);
		return t;
	}

private:
	static uint8_t lo(unsigned v) { return uint8_t(v); }
	static uint8_t hi(unsigned v) { return uint8_t(v >> 8); }
	void emit(std::vector<uint8_t> bytes, std::string text)
	{
		m_lines.push_back({ m_pc, bytes, text });
		m_pc += uint32_t(bytes.size());
	}

	uint32_t m_pc;
	std::vector<minx_line> m_lines;
};

// The stand-in BIOS's code at 0040.
inline minx_program pokemini_bios_code()
{
	minx_program p(0x40);
	p.mov_sp(0x2000);
	p.jmp(POKEMINI_CART);
	return p;
}

// "bios.min": the vector words and the code.
inline std::vector<uint8_t> pokemini_bios()
{
	std::vector<uint8_t> bios(0x1000, 0xff);
	bios[0] = 0x40;
	bios[1] = 0x00;
	for (uint32_t v = 1; v < 32; v++)
	{
		const uint32_t slot = POKEMINI_CART + 4 * v;
		bios[2 * v] = uint8_t(slot);
		bios[2 * v + 1] = uint8_t(slot >> 8);
	}
	pokemini_bios_code().place(bios, 0);
	return bios;
}

// The slots: slot 0 jumps to the main program, the vectors given to their
// handlers, the others return.
inline minx_program pokemini_slots(const std::map<int, uint32_t> &handlers)
{
	minx_program p(POKEMINI_CART);
	p.jmp(POKEMINI_MAIN);
	p.nop();
	for (int v = 1; v < 32; v++)
	{
		const auto h = handlers.find(v);
		if (h != handlers.end())
		{
			p.jmp(h->second);
			p.nop();
		}
		else
		{
			p.reti();
			p.nop();
			p.nop();
			p.nop();
		}
	}
	return p;
}

// A cartridge image of the programs (each placed at its own address) and
// data blocks, at least size bytes long.
inline std::vector<uint8_t> pokemini_cart(const std::vector<minx_program> &programs,
                                          const std::map<uint32_t, std::vector<uint8_t>> &data = {},
                                          size_t size = 0x4000)
{
	std::vector<uint8_t> image(size, 0xff);
	std::fill(image.begin(), image.begin() + POKEMINI_CART, 0);
	for (const minx_program &p : programs)
		p.place(image, 0);
	for (const auto &block : data)
	{
		if (image.size() < block.first + block.second.size())
			image.resize(block.first + block.second.size(), 0xff);
		std::copy(block.second.begin(), block.second.end(), image.begin() + block.first);
	}
	return image;
}
