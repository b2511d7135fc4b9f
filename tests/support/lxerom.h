// lxerom.h - stand-in programs of ours for the LX-800 (uPD7810) and the
// EXL 100 (two TMS7000s), hand-encoded: each instruction keeps the text our
// disassembler must give for it (hand_check).
//
// Both report through a status block (the status byte, then DE B0 61 and
// an empty text): 80h while running, 0 passed, 1 failed; sysrun -status.
//
// LX-800 ("lx800.ic3c", status at 8100h): loads 12h 34h 56h into the
// E05A03's shift register and checks the eight reads of offset 3 against
// the bits of 12h; checks port A (B8h with the feed keys up); sets paper end
// (the paper-out lamp goes off); writes port C 04h (online lamp off, beeper
// on); passes and idles.
//
// EXL 100 ("exl100in.bin", status at C000h): checks that 0200h and 7FFFh
// read FFh; points the TMS3556 at a bitmap from video address 0 and fills
// 7800h bytes with the repeated EXL_PATTERN; sends 5Ah through wx318 and
// waits for 5Bh in wx319; passes and idles.
// Its slave ("exl100_7041.bin") keeps the speech strobes high and the main
// CPU's line 0 clear, waits for 5Ah on port C, offers 5Bh and raises port B
// bit 6 (the copy into wx319), then offers 77h with bit 6 kept high (no
// copy) and idles.
#pragma once

#include "gmastercart.h"
#include "handcode.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint16_t LX800_STATUS = 0x8100;
constexpr uint16_t EXL_STATUS = 0xc000;
constexpr uint8_t EXL_PATTERN[3] = { 0x1e, 0x19, 0x15 };   // bits 5-7 clear: every line's background black

inline std::vector<hand_line> lx800_hand_lines(const upd7810_program &p)
{
	std::vector<hand_line> lines;
	for (const upd7810_line &l : p.lines())
		lines.push_back({ l.at, l.bytes, l.text });
	return lines;
}

inline std::vector<hand_line> lx800_program()
{
	constexpr uint16_t fail = 0x0400;
	upd7810_program p(0x0000);
	upd7810_status_start(p, LX800_STATUS);
	p.poke(0xc000, 0x12);
	p.poke(0xc001, 0x34);
	p.poke(0xc002, 0x56);
	for (int bit = 7; bit >= 0; bit--)
	{
		p.load_a(0xc003);
		p.eqi_a((0x12 >> bit) & 1 ? 0x80 : 0x00);
		p.jmp(fail);
	}
	p.mov_a_pa();
	p.eqi_a(0xb8);
	p.jmp(fail);
	p.poke(0xc003, 0x04);
	p.mvi_a(0x04);
	p.mov_pc_a();
	p.poke(LX800_STATUS, 0x00);
	p.forever();
	upd7810_program f(fail);
	f.poke(LX800_STATUS, 0x01);
	f.forever();
	std::vector<hand_line> lines = lx800_hand_lines(p);
	for (const hand_line &l : lx800_hand_lines(f))
		lines.push_back(l);
	return lines;
}

/* ----- the EXL 100 ----- */

// A TMS7000 program from org on, each instruction with its text.
class exl_program
{
public:
	explicit exl_program(uint16_t org) : m_pc(org) {}
	uint16_t here() const { return m_pc; }
	const std::vector<hand_line> &lines() const { return m_lines; }

	void mov_a(uint8_t v) { emit({ 0x22, v }, "MOV %>" + hex(v, 1) + ",A"); }
	void mov_r(uint8_t v, uint8_t r) { emit({ 0x72, v, r }, "MOV %>" + hex(v, 1) + ",R" + std::to_string(r)); }
	void sta(uint16_t a) { emit({ 0x8b, uint8_t(a >> 8), uint8_t(a) }, "STA @>" + hex(a)); }
	void lda(uint16_t a) { emit({ 0x8a, uint8_t(a >> 8), uint8_t(a) }, "LDA @>" + hex(a)); }
	void cmp_a(uint8_t v) { emit({ 0x2d, v }, "CMP %>" + hex(v, 1) + ",A"); }
	void inc_a() { emit({ 0xb3 }, "INC A"); }
	void movp_imm(uint8_t v, uint8_t p) { emit({ 0xa2, v, p }, "MOVP %>" + hex(v, 2) + ",P" + std::to_string(p)); }
	void movp_a(uint8_t p) { emit({ 0x82, p }, "MOVP A,P" + std::to_string(p)); }
	void movp_to_a(uint8_t p) { emit({ 0x80, p }, "MOVP P" + std::to_string(p) + ",A"); }
	void jnz(uint16_t to) { emit({ 0xe6, rel(to, 2) }, "JNZ $" + hex(to)); }
	void djnz(uint8_t r, uint16_t to) { emit({ 0xda, r, rel(to, 3) }, "DJNZ R" + std::to_string(r) + ",$" + hex(to)); }
	void br(uint16_t to) { emit({ 0x8c, uint8_t(to >> 8), uint8_t(to) }, "BR $" + hex(to)); }
	void forever() { emit({ 0xe0, 0xfe }, "JMP $" + hex(m_pc)); }

	void poke(uint16_t a, uint8_t v)
	{
		mov_a(v);
		sta(a);
	}
	// To fail unless A is v.
	void expect_a(uint8_t v, uint16_t fail)
	{
		cmp_a(v);
		emit({ 0xe2, 0x03 }, "JEQ $" + hex(m_pc + 5u));
		br(fail);
	}

private:
	uint8_t rel(uint16_t to, int length) const { return uint8_t(to - (m_pc + length)); }
	void emit(std::vector<uint8_t> bytes, std::string text)
	{
		m_lines.push_back({ m_pc, bytes, text });
		m_pc = uint16_t(m_pc + bytes.size());
	}
	// as the disassembler prints them: digits of the least width given
	static std::string hex(unsigned v, int width = 4)
	{
		char text[8];
		std::snprintf(text, sizeof(text), "%0*X", width, v);
		return text;
	}

	uint16_t m_pc;
	std::vector<hand_line> m_lines;
};

inline std::vector<hand_line> exl_vector(uint16_t at, uint16_t to)
{
	return { { at, { uint8_t(to >> 8), uint8_t(to) }, "" } };
}

inline std::vector<hand_line> exl100_main_program()
{
	constexpr uint16_t fail = 0xfe00;
	exl_program p(0xf800);
	p.poke(EXL_STATUS + 1, 0xde);
	p.poke(EXL_STATUS + 2, 0xb0);
	p.poke(EXL_STATUS + 3, 0x61);
	p.poke(EXL_STATUS + 4, 0x00);
	p.poke(EXL_STATUS, 0x80);
	for (uint16_t a : { 0x0200, 0x7fff })
	{
		p.lda(a);
		p.expect_a(0xff, fail);
	}
	// TMS3556 registers through P45: the pointer FFFFh makes address
	// register 2 (the name table) 0000h; then the pointer 0 for the video
	// memory, bitmap mode, black background
	for (uint8_t b : { 0x01, 0xff, 0x02, 0xff, 0x0a, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x06, 0x80, 0x07, 0x00 })
		p.movp_imm(b, 45);
	p.mov_r(0x28, 2);
	const uint16_t outer = p.here();
	p.mov_r(0x00, 3);
	const uint16_t inner = p.here();
	for (uint8_t b : EXL_PATTERN)
		p.movp_imm(b, 46);
	p.djnz(3, inner);
	p.djnz(2, outer);
	// the mailboxes at P48
	p.mov_a(0x5a);
	p.sta(0x0130);
	const uint16_t wait = p.here();
	p.lda(0x0130);
	p.cmp_a(0x5b);
	p.jnz(wait);
	p.poke(EXL_STATUS, 0x00);
	p.forever();
	exl_program f(fail);
	f.poke(EXL_STATUS, 0x01);
	f.forever();
	std::vector<hand_line> lines = p.lines();
	lines.insert(lines.end(), f.lines().begin(), f.lines().end());
	return lines;
}

inline std::vector<hand_line> exl100_slave_program()
{
	exl_program p(0xf000);
	p.movp_imm(0x07, 6);   // strobes high, line 0 clear, wx318 on port C
	const uint16_t wait = p.here();
	p.movp_to_a(8);
	p.cmp_a(0x5a);
	p.jnz(wait);
	p.inc_a();
	p.movp_imm(0xff, 9);
	p.movp_a(8);
	p.movp_imm(0x47, 6);   // bit 6 rises: wx319 = 5Bh
	p.movp_imm(0x77, 8);
	p.movp_imm(0x47, 6);   // bit 6 stays high: no copy
	p.forever();
	return p.lines();
}

// A ROM image of size bytes, based at base, filled with FFh; the reset
// vector at its end.
inline std::vector<uint8_t> exl_rom(const std::vector<hand_line> &program, size_t size, uint16_t base)
{
	std::vector<hand_line> all = program;
	for (const hand_line &v : exl_vector(0xfffe, base))
		all.push_back(v);
	return hand_image(all, size, base, 0xff);
}
