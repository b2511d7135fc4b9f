// arcadiacart.h - Arcadia 2001 cartridges of the tests' own, hand-encoded
// for the 2650 (each instruction kept with its text, which the tests check
// against the 2650 disassembler).
//
// A probe cartridge writes DE B0 61 and an empty text after its status byte
// ARCADIA_STATUS (in the custom chip's plain storage), sets the status to
// 0x80, runs its body and then sets it to 0 (passed) and loops; a failed
// check jumps to 0x0F00, which sets it to 1 (sysrun -status 1af0). The
// 2650's direct addresses stay in the 8 KB page of the code, so reads of
// 0x2000 on go through a pointer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t ARCADIA_STATUS = 0x1af0;
constexpr uint16_t ARCADIA_FAIL = 0x0f00;
constexpr uint16_t ARCADIA_POINTER = 0x1ae8;   // two bytes of the chip's plain storage

struct arcadia_line
{
	uint16_t at;
	std::vector<uint8_t> bytes;
	std::string text;   // as the disassembler prints it
};

class arcadia_program
{
public:
	explicit arcadia_program(uint16_t org = 0) : m_pc(org) {}

	uint16_t here() const { return m_pc; }
	const std::vector<arcadia_line> &lines() const { return m_lines; }

	void lodi(int r, uint8_t v) { emit({ uint8_t(0x04 | r), v }, "lodi," + reg(r) + " $" + hex2(v)); }
	void comi(int r, uint8_t v) { emit({ uint8_t(0xe4 | r), v }, "comi," + reg(r) + " $" + hex2(v)); }
	void addi(int r, uint8_t v) { emit({ uint8_t(0x84 | r), v }, "addi," + reg(r) + " $" + hex2(v)); }
	void stra(int r, uint16_t a) { emit({ uint8_t(0xcc | r), uint8_t(a >> 8), uint8_t(a) }, "stra," + reg(r) + " $" + hex4(a)); }
	void loda(int r, uint16_t a) { emit({ uint8_t(0x0c | r), uint8_t(a >> 8), uint8_t(a) }, "loda," + reg(r) + " $" + hex4(a)); }
	// cc: 0 z, 1 p, 2 n, 3 always
	void bcta(int cc, uint16_t a) { emit({ uint8_t(0x1c | cc), uint8_t(a >> 8), uint8_t(a) }, "bcta," + cond(cc) + " $" + hex4(a)); }
	void bcfa(int cc, uint16_t a) { emit({ uint8_t(0x9c | cc), uint8_t(a >> 8), uint8_t(a) }, "bcfa," + cond(cc) + " $" + hex4(a)); }
	// only the sense bit's name is spelt here
	void tpsu(uint8_t mask) { emit({ 0xb4, mask }, mask == 0x80 ? "tpsu   si" : "tpsu   $" + hex2(mask)); }
	// the interrupt inhibit (20) or the flag output (40)
	void ppsu(uint8_t mask) { emit({ 0x76, mask }, "ppsu   " + psu_name(mask)); }
	void cpsu(uint8_t mask) { emit({ 0x74, mask }, "cpsu   " + psu_name(mask)); }
	void rete(int cc) { emit({ uint8_t(0x34 | cc) }, "rete   " + cond(cc)); }
	// Indirect through the pointer at p (15-bit address, high byte first).
	void loda_indirect(int r, uint16_t ptr)
	{
		emit({ uint8_t(0x0c | r), uint8_t(0x80 | (ptr >> 8)), uint8_t(ptr) }, "loda," + reg(r) + " *$" + hex4(ptr));
	}

	// Writes a byte to an address through R0.
	void poke(uint16_t a, uint8_t v)
	{
		lodi(0, v);
		stra(0, a);
	}
	// Fails unless the byte at the address is v. Addresses past the first
	// 8 KB page are read through a pointer at ARCADIA_POINTER.
	void expect(uint16_t a, uint8_t v)
	{
		if (a >= 0x2000)
		{
			poke(ARCADIA_POINTER, uint8_t(a >> 8));
			poke(ARCADIA_POINTER + 1, uint8_t(a));
			loda_indirect(0, ARCADIA_POINTER);
		}
		else
			loda(0, a);
		comi(0, v);
		bcfa(0, ARCADIA_FAIL);
	}
	// Until the sense flag is 1 (set) or 0 (clear).
	void wait_sense(bool set)
	{
		const uint16_t loop = here();
		tpsu(0x80);
		if (set)
			bcfa(0, loop);
		else
			bcta(0, loop);
	}
	void forever()
	{
		const uint16_t loop = here();
		bcta(3, loop);
	}

private:
	void emit(std::vector<uint8_t> bytes, std::string text)
	{
		m_lines.push_back({ m_pc, bytes, text });
		m_pc = uint16_t(m_pc + bytes.size());
	}
	static std::string reg(int r) { return std::string(1, char('0' + r)); }
	static std::string cond(int cc) { return std::string(1, "zpna"[cc & 3]); }
	static std::string hex2(unsigned v)
	{
		static const char d[] = "0123456789abcdef";
		return std::string() + d[(v >> 4) & 15] + d[v & 15];
	}
	static std::string hex4(unsigned v) { return hex2(v >> 8) + hex2(v); }
	static std::string psu_name(uint8_t mask) { return mask == 0x20 ? "ii" : mask == 0x40 ? "fo" : "$" + hex2(mask); }

	uint16_t m_pc;
	std::vector<arcadia_line> m_lines;
};

inline void arcadia_place(std::vector<uint8_t> &image, const arcadia_program &p)
{
	for (const arcadia_line &l : p.lines())
		for (size_t k = 0; k < l.bytes.size(); k++)
			if (l.at + k < image.size())
				image[l.at + k] = l.bytes[k];
}

// The start of a probe: the signature, the running status.
inline arcadia_program arcadia_probe_start()
{
	arcadia_program p;
	p.poke(ARCADIA_STATUS + 1, 0xde);
	p.poke(ARCADIA_STATUS + 2, 0xb0);
	p.poke(ARCADIA_STATUS + 3, 0x61);
	p.poke(ARCADIA_STATUS + 4, 0x00);
	p.poke(ARCADIA_STATUS, 0x80);
	return p;
}

inline void arcadia_probe_pass(arcadia_program &p)
{
	p.poke(ARCADIA_STATUS, 0x00);
	p.forever();
}

inline arcadia_program arcadia_fail_routine()
{
	arcadia_program p(ARCADIA_FAIL);
	p.poke(ARCADIA_STATUS, 0x01);
	p.forever();
	return p;
}

// A cartridge image of the size, filled with fill, with the probe body and
// the fail routine placed in it.
inline std::vector<uint8_t> arcadia_image(size_t size, const arcadia_program &body, uint8_t fill = 0)
{
	std::vector<uint8_t> image(size, fill);
	arcadia_place(image, body);
	arcadia_place(image, arcadia_fail_routine());
	return image;
}

inline std::string arcadia_bytes(const std::vector<uint8_t> &image) { return std::string(image.begin(), image.end()); }
