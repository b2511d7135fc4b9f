// vboyrom.h - Virtual Boy cartridges of our own: hand-encoded V810 code at
// 07000000 with the reset vector at FFFFFFF0 (ROM offset 1FFFF0) jumping to
// it. Each line keeps the text the V810 disassembler gives for it, so a
// test can check every encoding.
//
// A probe reports in work RAM: the status block at 05000000 (status byte,
// then DE B0 61; 80h running, 0 passed, else the number of the check that
// failed, which R10 holds).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr uint32_t VBOY_ROM_BASE = 0x07000000;
constexpr uint32_t VBOY_ROM_SIZE = 0x200000;
constexpr uint32_t VBOY_STATUS = 0x05000000;

struct v810_line
{
	uint32_t at;
	std::vector<uint16_t> halfwords;
	std::string text;
};

// Branch conditions by their code.
enum v810_cond : uint16_t
{
	V810_BE = 2, V810_BR = 5, V810_BNE = 10
};

class v810_program
{
public:
	// Code from start (after the fail routine, which sits at the ROM's base).
	explicit v810_program(uint32_t start = VBOY_ROM_BASE + 0x100) : m_pc(start), m_start(start)
	{
		const uint32_t entry = m_pc;
		m_pc = VBOY_ROM_BASE;
		// fail: status = 61B0DE00 | R10, then stay
		set32(5, 0x61b0de00);
		format1(0x0c, 10, 5, "OR");   // OR R10,R5
		set32(6, VBOY_STATUS);
		st_w(5, 0, 6);
		branch(V810_BR, m_pc);
		m_pc = entry;
		// running
		set32(5, 0x61b0de80);
		set32(6, VBOY_STATUS);
		st_w(5, 0, 6);
	}

	uint32_t here() const { return m_pc; }
	uint32_t start() const { return m_start; }
	const std::vector<v810_line> &lines() const { return m_lines; }

	/* ----- instructions ----- */

	void movhi(uint16_t imm, int reg1, int reg2) { format5(0x2f, imm, reg1, reg2, "MOVHI %X, %s, %s", false); }
	void movea(uint16_t imm, int reg1, int reg2) { format5(0x28, imm, reg1, reg2, "MOVEA %X, %s, %s", true); }
	// reg = value (MOVHI then MOVEA, the high half adjusted for the low's sign)
	void set32(int reg, uint32_t value)
	{
		const uint16_t low = uint16_t(value);
		movhi(uint16_t((value >> 16) + (low & 0x8000 ? 1 : 0)), 0, reg);
		movea(low, reg, reg);
	}
	void mov(int reg1, int reg2) { format1(0x00, reg1, reg2, "MOV"); }
	void cmp(int reg1, int reg2) { format1(0x03, reg1, reg2, "CMP"); }
	void add_imm(int imm5, int reg2)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "ADD %X,%s", unsigned(int32_t(imm5)), reg(reg2));
		emit({ uint16_t(0x11 << 10 | reg2 << 5 | (imm5 & 31)) }, text);
	}
	void ld_h(int16_t disp, int reg1, int reg2) { load_store(0x31, disp, reg1, reg2, true, "LDH"); }
	void ld_w(int16_t disp, int reg1, int reg2) { load_store(0x33, disp, reg1, reg2, true, "LDW"); }
	void st_h(int reg2, int16_t disp, int reg1) { load_store(0x35, disp, reg1, reg2, false, "STH"); }
	void st_w(int reg2, int16_t disp, int reg1) { load_store(0x37, disp, reg1, reg2, false, "STW"); }
	void branch(v810_cond cond, uint32_t target)
	{
		static const char *const names[16] = { "BV", "BL", "BE", "BNH", "BN", "BR", "BLT", "BLE",
			                                   "BNV", "BNL", "BNE", "BH", "BP", "NOP", "BGE", "BGT" };
		char text[32];
		std::snprintf(text, sizeof(text), "%s %X", names[cond], unsigned(target));
		emit({ uint16_t(0x8000 | cond << 9 | ((target - m_pc) & 0x1ff)) }, text);
	}
	void jr(uint32_t target)
	{
		const uint32_t disp = (target - m_pc) & 0x3ffffff;
		char text[32];
		std::snprintf(text, sizeof(text), "JR %X", unsigned(target));
		emit({ uint16_t(0x2a << 10 | disp >> 16), uint16_t(disp) }, text);
	}

	/* ----- sequences ----- */

	void store16(uint32_t address, uint16_t value)
	{
		set32(5, value);
		set32(6, address);
		st_h(5, 0, 6);
	}
	void store32(uint32_t address, uint32_t value)
	{
		set32(5, value);
		set32(6, address);
		st_w(5, 0, 6);
	}
	// Check n: the halfword at address (zero-extended) must be value.
	void expect16(int n, uint32_t address, uint16_t value)
	{
		set32(6, address);
		ld_h(0, 6, 7);
		expect_masked(n, value);
	}
	// Check n: the word at address must be value.
	void expect32(int n, uint32_t address, uint32_t value)
	{
		set32(6, address);
		ld_w(0, 6, 7);
		set32(9, value);
		check(n);
	}
	// Halfwords copied from ROM at source to the bus at dest.
	void copy16(uint32_t source, uint32_t dest, uint32_t count)
	{
		set32(5, source);
		set32(6, dest);
		set32(7, count);
		const uint32_t loop = m_pc;
		ld_h(0, 5, 8);
		st_h(8, 0, 6);
		add_imm(2, 5);
		add_imm(2, 6);
		add_imm(-1, 7);
		branch(V810_BNE, loop);
	}
	void pass()
	{
		store32(VBOY_STATUS, 0x61b0de00);
		branch(V810_BR, m_pc);
	}

	// The 2 MB image: the code, blocks placed at their ROM addresses, the
	// reset vector.
	std::vector<uint8_t> image(const std::vector<std::pair<uint32_t, std::vector<uint16_t>>> &data = {}) const
	{
		std::vector<uint8_t> rom(VBOY_ROM_SIZE, 0);
		auto put = [&rom](uint32_t at, uint16_t h) {
			rom[(at - VBOY_ROM_BASE) % VBOY_ROM_SIZE] = uint8_t(h);
			rom[(at - VBOY_ROM_BASE + 1) % VBOY_ROM_SIZE] = uint8_t(h >> 8);
		};
		for (const auto &block : data)
			for (size_t i = 0; i < block.second.size(); i++)
				put(block.first + 2 * uint32_t(i), block.second[i]);
		for (const v810_line &l : m_lines)
			for (size_t i = 0; i < l.halfwords.size(); i++)
				put(l.at + 2 * uint32_t(i), l.halfwords[i]);
		for (const v810_line &l : reset_vector())
			for (size_t i = 0; i < l.halfwords.size(); i++)
				put(l.at + 2 * uint32_t(i), l.halfwords[i]);
		return rom;
	}

	// JR to the start at 07FFFFF0, where FFFFFFF0 lands.
	std::vector<v810_line> reset_vector() const
	{
		v810_program v(m_start, 0x07fffff0);
		v.jr(m_start);
		return v.m_lines;
	}

private:
	v810_program(uint32_t start, uint32_t at) : m_pc(at), m_start(start) {}

	static const char *reg(int n)
	{
		static const char *const names[32] = { "R0",  "R1",  "R2",  "SP",  "R4",  "R5",  "R6",  "R7",
			                                   "R8",  "R9",  "R10", "R11", "R12", "R13", "R14", "R15",
			                                   "R16", "R17", "R18", "R19", "R20", "R21", "R22", "R23",
			                                   "R24", "R25", "R26", "R27", "R28", "R29", "R30", "R31" };
		return names[n & 31];
	}
	void emit(std::vector<uint16_t> halfwords, const std::string &text)
	{
		const uint32_t at = m_pc;
		m_pc += 2 * uint32_t(halfwords.size());
		m_lines.push_back({ at, std::move(halfwords), text });
	}
	void format1(uint16_t opcode, int reg1, int reg2, const char *name)
	{
		emit({ uint16_t(opcode << 10 | reg2 << 5 | reg1) }, std::string(name) + " " + reg(reg1) + "," + reg(reg2));
	}
	void format5(uint16_t opcode, uint16_t imm, int reg1, int reg2, const char *format, bool sign)
	{
		char text[48];
		const uint32_t shown = sign && (imm & 0x8000) ? 0xffff0000u | imm : imm;
		std::snprintf(text, sizeof(text), format, unsigned(shown), reg(reg1), reg(reg2));
		emit({ uint16_t(opcode << 10 | reg2 << 5 | reg1), imm }, text);
	}
	void load_store(uint16_t opcode, int16_t disp, int reg1, int reg2, bool load, const char *name)
	{
		char text[48];
		const unsigned shown = unsigned(uint32_t(int32_t(disp)));
		if (load)
			std::snprintf(text, sizeof(text), "%s %X[%s], %s", name, shown, reg(reg1), reg(reg2));
		else
			std::snprintf(text, sizeof(text), "%s %s, %X[%s]", name, reg(reg2), shown, reg(reg1));
		emit({ uint16_t(opcode << 10 | reg2 << 5 | reg1), uint16_t(disp) }, text);
	}
	// R7 AND FFFF against value; then as check.
	void expect_masked(int n, uint16_t value)
	{
		emit({ uint16_t(0x2d << 10 | 7 << 5 | 7), 0xffff }, "ANDI FFFF, R7, R7");
		set32(9, value);
		check(n);
	}
	// R7 == R9, else to the fail routine with n in R10.
	void check(int n)
	{
		set32(10, uint32_t(n));
		cmp(9, 7);
		branch(V810_BE, m_pc + 6);
		jr(VBOY_ROM_BASE);
	}

	uint32_t m_pc, m_start;
	std::vector<v810_line> m_lines;
};
