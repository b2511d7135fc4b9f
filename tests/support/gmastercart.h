// gmastercart.h - Game Master programs of the tests' own, hand-encoded for
// the uPD7810 (each instruction kept with its text, which the tests check
// against the uPD7810 disassembler).
//
// The stand-in "gmaster.bin" jumps to the cartridge at 8000. A probe writes
// DE B0 61 and an empty text after its status byte GMASTER_STATUS (in the
// RAM at FF00), sets the status to 0x80, runs its body and sets it to 0
// (passed); a failed check jumps to GMASTER_FAIL, which sets it to 1
// (sysrun -status ff80).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t GMASTER_STATUS = 0xff80;
constexpr uint16_t GMASTER_FAIL = 0x8f00;

struct upd7810_line
{
	uint16_t at;
	std::vector<uint8_t> bytes;
	std::string text;   // as the disassembler prints it
};

class upd7810_program
{
public:
	explicit upd7810_program(uint16_t org) : m_pc(org) {}

	uint16_t here() const { return m_pc; }
	const std::vector<upd7810_line> &lines() const { return m_lines; }

	void mvi_a(uint8_t v) { emit({ 0x69, v }, "MVI     A,$" + hex2(v)); }
	void eqi_a(uint8_t v) { emit({ 0x77, v }, "EQI     A,$" + hex2(v)); }
	void store_a(uint16_t a) { emit({ 0x70, 0x79, uint8_t(a), uint8_t(a >> 8) }, "MOV     ($" + hex4(a) + "),A"); }
	void load_a(uint16_t a) { emit({ 0x70, 0x69, uint8_t(a), uint8_t(a >> 8) }, "MOV     A,($" + hex4(a) + ")"); }
	void mov_pc_a() { emit({ 0x4d, 0xc2 }, "MOV     PC,A"); }
	void mov_mc_a() { emit({ 0x4d, 0xd4 }, "MOV     MC,A"); }
	void mov_a_pa() { emit({ 0x4c, 0xc0 }, "MOV     A,PA"); }
	void inr_a() { emit({ 0x41 }, "INR     A"); }
	void jmp(uint16_t a) { emit({ 0x54, uint8_t(a), uint8_t(a >> 8) }, "JMP     $" + hex4(a)); }

	void poke(uint16_t a, uint8_t v)
	{
		mvi_a(v);
		store_a(a);
	}
	// Fails unless A is v.
	void expect_a(uint8_t v)
	{
		eqi_a(v);
		jmp(GMASTER_FAIL);
	}
	void expect(uint16_t a, uint8_t v)
	{
		load_a(a);
		expect_a(v);
	}
	void forever() { jmp(here()); }

private:
	void emit(std::vector<uint8_t> bytes, std::string text)
	{
		m_lines.push_back({ m_pc, bytes, text });
		m_pc = uint16_t(m_pc + bytes.size());
	}
	static std::string hex2(unsigned v)
	{
		static const char d[] = "0123456789ABCDEF";
		return std::string() + d[(v >> 4) & 15] + d[v & 15];
	}
	static std::string hex4(unsigned v) { return hex2(v >> 8) + hex2(v); }

	uint16_t m_pc;
	std::vector<upd7810_line> m_lines;
};

// The bytes of the program at their addresses, from base on.
inline void upd7810_place(std::vector<uint8_t> &image, uint16_t base, const upd7810_program &p)
{
	for (const upd7810_line &l : p.lines())
		for (size_t k = 0; k < l.bytes.size(); k++)
			if (l.at + k >= base && l.at + k - base < image.size())
				image[l.at + k - base] = l.bytes[k];
}

// The stand-in internal program: straight to the cartridge.
inline upd7810_program gmaster_boot()
{
	upd7810_program p(0x0000);
	p.jmp(0x8000);
	return p;
}

inline std::vector<uint8_t> gmaster_boot_rom()
{
	std::vector<uint8_t> rom(0x1000, 0);
	upd7810_place(rom, 0, gmaster_boot());
	return rom;
}

// Port C as outputs, the signature and empty text after the status byte,
// the running status.
inline void upd7810_status_start(upd7810_program &p, uint16_t status)
{
	p.mvi_a(0x00);
	p.mov_mc_a();
	p.poke(status + 1, 0xde);
	p.poke(status + 2, 0xb0);
	p.poke(status + 3, 0x61);
	p.poke(status + 4, 0x00);
	p.poke(status, 0x80);
}

// The start of a probe.
inline upd7810_program gmaster_probe_start()
{
	upd7810_program p(0x8000);
	upd7810_status_start(p, GMASTER_STATUS);
	return p;
}

inline void gmaster_probe_pass(upd7810_program &p)
{
	p.poke(GMASTER_STATUS, 0x00);
	p.forever();
}

inline upd7810_program gmaster_fail_routine()
{
	upd7810_program p(GMASTER_FAIL);
	p.poke(GMASTER_STATUS, 0x01);
	p.forever();
	return p;
}

// A cartridge of the size (from 8000 on) with the probe and the fail routine.
inline std::vector<uint8_t> gmaster_cart(const upd7810_program &body, size_t size = 0x1000)
{
	std::vector<uint8_t> image(size, 0);
	upd7810_place(image, 0x8000, body);
	upd7810_place(image, 0x8000, gmaster_fail_routine());
	return image;
}
