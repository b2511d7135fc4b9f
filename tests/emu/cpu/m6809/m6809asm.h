// m6809asm.h - a small table-driven 6809 emitter for the tests: one line per
// instruction in Motorola syntax, labels, two passes.
//
//   m6809_asm a(0x0100);
//   a.line("loop", "LDA  [,Y++]");   a.line("", "LBNE loop");
//   a.finish();   // resolves labels; a.code(), a.records()
//
// Operands: "#v" immediate, "<v" direct, "v" extended (or the target of a
// branch), indexed ",R" ",R+" ",R++" ",-R" ",--R" "A,R" "B,R" "D,R" "n,R"
// (5, 8 or 16 bits by the value; "<n,R" forces 8, ">n,R" 16; a label is
// 16), "n,PCR" (16-bit offset, "<n,PCR" 8-bit), "[...]" indirect, "[v]"
// extended indirect; register lists for PSH/PUL and pairs for TFR/EXG.
// Values: $hex, decimal, 'c, labels, each optionally +/- one more term.
// Data: bytes() and text() go where the next instruction would.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One row per mnemonic, with an opcode for each addressing mode. The name is a bare pointer, so
// its text must live as long as the table.
struct m6809_asm_op
{
	const char *name;
	int         prefix;                  // 0, 0x10 or 0x11
	// Branches, TFR/EXG and PSH/PUL also keep their opcode in imm, although emit() handles them
	// before it looks at addressing modes.
	int         imm, dir, idx, ext, inh;  // opcodes, -1 where the mode is absent
	int         rel;                     // 1: 8-bit branch, 2: 16-bit branch
	bool        wide;                    // 16-bit immediate
};

// The instruction table, built from the opcode map's rows.
inline const std::vector<m6809_asm_op> &m6809_asm_table()
{
	static const std::vector<m6809_asm_op> table = [] {
		std::vector<m6809_asm_op> t;
		// The four modes lie 10h apart, so the immediate opcode yields the rest: SUBD 83 gives 93,
		// a3 and b3. Stores and JSR pass the immediate column's number just as a base, and has_imm
		// false keeps that form out.
		const auto alu = [&t](const char *n, int prefix, int imm, bool wide, bool has_imm) {
			t.push_back({ n, prefix, has_imm ? imm : -1, imm + 0x10, imm + 0x20, imm + 0x30, -1, 0, wide });
		};
		// The position in this list is the opcode's low digit, so the gap at 3 must stay. LD is at
		// 6, which makes LDB 80h + 40h + 6 = c6h. Entry 7 is ST, which has no immediate form.
		static const char *const acc[] = { "SUB", "CMP", "SBC", nullptr, "AND", "BIT", "LD", "ST",
			                               "EOR", "ADC", "OR", "ADD" };
		static std::vector<std::string> names;
		// Growing past the reserved size would move the strings and leave dangling name pointers
		// in the rows. Raise the number if the generated names could ever exceed it.
		names.reserve(256);   // the table keeps pointers into it
		for (int r = 0; r < 2; r++)
			for (int i = 0; i < 12; i++)
				if (acc[i] != nullptr)
				{
					names.push_back(std::string(acc[i]) + (r == 0 ? "A" : "B"));
					alu(names.back().c_str(), 0, 0x80 + 0x40 * r + i, false, i != 7);
				}
		alu("SUBD", 0, 0x83, true, true);  alu("ADDD", 0, 0xc3, true, true); alu("CMPX", 0, 0x8c, true, true);
		alu("LDX", 0, 0x8e, true, true);   alu("STX", 0, 0x8f, true, false); alu("LDD", 0, 0xcc, true, true);
		alu("STD", 0, 0xcd, true, false);  alu("LDU", 0, 0xce, true, true);  alu("STU", 0, 0xcf, true, false);
		alu("JSR", 0, 0x8d, true, false);
		alu("CMPD", 0x10, 0x83, true, true); alu("CMPY", 0x10, 0x8c, true, true); alu("LDY", 0x10, 0x8e, true, true);
		alu("STY", 0x10, 0x8f, true, false); alu("LDS", 0x10, 0xce, true, true);  alu("STS", 0x10, 0xcf, true, false);
		alu("CMPU", 0x11, 0x83, true, true); alu("CMPS", 0x11, 0x8c, true, true);
		static const char *const unary[] = { "NEG", nullptr, nullptr, "COM", "LSR", nullptr, "ROR", "ASR",
			                                 "ASL", "ROL", "DEC", nullptr, "INC", "TST", "JMP", "CLR" };
		for (int i = 0; i < 16; i++)
			if (unary[i] != nullptr)
			{
				// The index is again the low digit: rows 0x, 6x and 7x hold the direct, indexed
				// and extended forms, and 4x and 5x the A and B forms.
				t.push_back({ unary[i], 0, -1, i, 0x60 + i, 0x70 + i, -1, 0, false });
				// Entry 14 is JMP, which has no accumulator form.
				if (i != 14)
				{
					names.push_back(std::string(unary[i]) + "A");
					t.push_back({ names.back().c_str(), 0, -1, -1, -1, -1, 0x40 + i, 0, false });
					names.push_back(std::string(unary[i]) + "B");
					t.push_back({ names.back().c_str(), 0, -1, -1, -1, -1, 0x50 + i, 0, false });
				}
			}
		static const char *const inherent[] = { "NOP", "SYNC", "DAA", "SEX", "RTS", "ABX", "RTI", "MUL", "SWI" };
		static const int inherent_op[] = { 0x12, 0x13, 0x19, 0x1d, 0x39, 0x3a, 0x3b, 0x3d, 0x3f };
		for (int i = 0; i < 9; i++)
			t.push_back({ inherent[i], 0, -1, -1, -1, -1, inherent_op[i], 0, false });
		t.push_back({ "SWI2", 0x10, -1, -1, -1, -1, 0x3f, 0, false });
		t.push_back({ "SWI3", 0x11, -1, -1, -1, -1, 0x3f, 0, false });
		for (auto [n, op] : { std::pair<const char *, int>{ "ORCC", 0x1a }, { "ANDCC", 0x1c }, { "CWAI", 0x3c },
		                      { "EXG", 0x1e }, { "TFR", 0x1f }, { "PSHS", 0x34 }, { "PULS", 0x35 }, { "PSHU", 0x36 },
		                      { "PULU", 0x37 } })
			t.push_back({ n, 0, op, -1, -1, -1, -1, 0, false });
		for (auto [n, op] : { std::pair<const char *, int>{ "LEAX", 0x30 }, { "LEAY", 0x31 }, { "LEAS", 0x32 },
		                      { "LEAU", 0x33 } })
			t.push_back({ n, 0, -1, -1, op, -1, -1, 0, false });
		static const char *const cond[] = { "RA", "RN", "HI", "LS", "CC", "CS", "NE", "EQ",
			                                "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE" };
		for (int i = 0; i < 16; i++)
		{
			names.push_back(std::string("B") + cond[i]);
			t.push_back({ names.back().c_str(), 0, 0x20 + i, -1, -1, -1, -1, 1, false });
			names.push_back(std::string("LB") + cond[i]);
			// LBRA has its own unprefixed opcode 16; the other long branches are the short opcode
			// behind prefix 10, so LBNE is 10 26.
			t.push_back({ names.back().c_str(), i == 0 ? 0 : 0x10, i == 0 ? 0x16 : 0x20 + i, -1, -1, -1, -1, 2, false });
		}
		t.push_back({ "BSR", 0, 0x8d, -1, -1, -1, -1, 1, false });
		t.push_back({ "LBSR", 0, 0x17, -1, -1, -1, -1, 2, false });
		return t;
	}();
	return table;
}

// Lines are only queued until finish() assembles them, so code(), records() and label() have
// nothing to give before that call, and mistakes in the source are thrown from finish() rather
// than from line().
class m6809_asm
{
public:
	// One emitted instruction, for the disassembler checks.
	struct record
	{
		// The address is cut to 16 bits, and the length counts prefix, opcode and operand bytes.
		// Data lines leave no record.
		uint32_t    address;
		uint32_t    length;
		std::string mnemonic;
	};

	explicit m6809_asm(uint32_t org) : m_org(org) {}

	void line(const std::string &label, const std::string &text) { m_lines.push_back({ label, text, {}, false }); }
	void bytes(const std::string &label, std::vector<uint8_t> data) { m_lines.push_back({ label, "", std::move(data), true }); }
	void text(const std::string &label, const std::string &s)
	{
		std::vector<uint8_t> data(s.begin(), s.end());
		// A closing 04h byte is added to the string, so "AB" takes three bytes: 41 42 04.
		data.push_back(0x04);
		bytes(label, std::move(data));
	}

	// Two passes: the sizes never depend on a label's value.
	void finish()
	{
		// The first pass exists to fill m_labels, which is not cleared between passes; code and
		// records are rebuilt. The second pass can then resolve a label defined further down.
		for (int pass = 0; pass < 2; pass++)
		{
			m_code.clear();
			m_records.clear();
			m_final = pass == 1;
			for (const auto &l : m_lines)
			{
				// The label is set before the line's bytes are added, so it names the first of
				// them.
				if (!l.label.empty())
					m_labels[l.label] = pc();
				if (l.data)
					m_code.insert(m_code.end(), l.payload.begin(), l.payload.end());
				else
					emit(l.text);
			}
		}
	}

	const std::vector<uint8_t> &code() const { return m_code; }
	const std::vector<record> &records() const { return m_records; }
	uint32_t org() const { return m_org; }
	// An unknown name throws std::out_of_range from the map.
	uint32_t label(const std::string &name) const { return m_labels.at(name); }

private:
	struct source_line
	{
		std::string          label, text;
		std::vector<uint8_t> payload;
		bool                 data;
	};

	uint32_t pc() const { return uint32_t(m_org + m_code.size()) & 0xffff; }
	[[noreturn]] void fail(const std::string &why, const std::string &text) const
	{
		throw std::runtime_error("m6809_asm: " + why + ": " + text);
	}

	static std::string trim(const std::string &s)
	{
		const size_t a = s.find_first_not_of(" \t");
		if (a == std::string::npos)
			return "";
		return s.substr(a, s.find_last_not_of(" \t") - a + 1);
	}

	// Reads one unsigned term: "$1F" is 31, "'A" is 65, and what is neither hex, character nor
	// decimal is looked up as a label.
	int32_t term(const std::string &t, const std::string &text) const
	{
		if (t.empty())
			fail("missing value", text);
		if (t[0] == '$')
			return int32_t(std::stoul(t.substr(1), nullptr, 16));
		if (t[0] == '\'')
			return uint8_t(t[1]);
		if (t[0] >= '0' && t[0] <= '9')
			return int32_t(std::stol(t));
		const auto it = m_labels.find(t);
		if (it == m_labels.end())
		{
			// In the first pass a label may simply not have been reached yet, so 0 stands in for
			// it; in the second it is an error.
			if (m_final)
				fail("unknown label " + t, text);
			return 0;
		}
		return int32_t(it->second);
	}

	bool is_label(const std::string &v) const
	{
		// Judges by the first character alone, so "table+1" counts as a label. indexed() uses this
		// to choose a size without looking at a value that may change between passes.
		return !v.empty() && v[0] != '$' && v[0] != '\'' && v[0] != '-' && !(v[0] >= '0' && v[0] <= '9');
	}

	int32_t value(const std::string &v, const std::string &text) const
	{
		std::string s = trim(v);
		int sign = 1;
		if (!s.empty() && s[0] == '-')
		{
			sign = -1;
			s = s.substr(1);
		}
		// The search starts at the second character, after any leading minus has been removed.
		// That sign covers the first term only: "-4+2" is -4 + 2 = -2.
		const size_t op = s.find_first_of("+-", 1);
		if (op == std::string::npos)
			return sign * term(s, text);
		const int32_t rest = term(trim(s.substr(op + 1)), text);
		return sign * term(trim(s.substr(0, op)), text) + (s[op] == '+' ? rest : -rest);
	}

	// Only the low byte is kept, which turns negative values into two's complement: -1 is stored
	// as ff. put16() relies on this and writes the high byte first.
	void put(uint32_t v) { m_code.push_back(uint8_t(v)); }
	void put16(uint32_t v)
	{
		put(v >> 8);
		put(v);
	}

	static int reg_code(const std::string &r)
	{
		// The index is the register's four-bit code in the TFR/EXG post-byte. The two blanks hold
		// the places of codes 6 and 7, and the test for an empty name keeps a missing operand from
		// matching them.
		static const char *const names[] = { "D", "X", "Y", "U", "S", "PC", "", "", "A", "B", "CC", "DP" };
		for (int i = 0; i < 12; i++)
			if (r == names[i] && *names[i] != 0)
				return i;
		return -1;
	}

	// The post-byte and its offset bytes; the instruction's end is needed
	// for PC-relative offsets, so the length is worked out first.
	void indexed(std::string o, uint32_t start, size_t opcode_bytes, const std::string &text)
	{
		uint32_t indirect = 0;
		if (o.front() == '[')
		{
			if (o.back() != ']')
				fail("bad indirection", text);
			o = trim(o.substr(1, o.size() - 2));
			// Indirection is one bit of the post-byte, ORed into the forms below. An address
			// without a comma has a post-byte of its own: "[$1234]" gives 9f 12 34.
			indirect = 0x10;
			if (o.find(',') == std::string::npos)
			{
				put(0x9f);
				put16(uint32_t(value(o, text)));
				return;
			}
		}
		const size_t comma = o.rfind(',');
		std::string left = trim(o.substr(0, comma)), right = trim(o.substr(comma + 1));
		if (right == "PCR" || right == "PC")
		{
			const bool small = !left.empty() && left[0] == '<';
			if (small)
				left = left.substr(1);
			const int32_t target = value(left, text);
			// The offset counts from the next instruction: the opcode bytes, the post-byte and one
			// or two offset bytes. LEAX $1010,PCR at 1000h ends at 1004h, so the offset is 000c.
			const uint32_t end = start + uint32_t(opcode_bytes) + (small ? 2 : 3);
			put(0x8c + (small ? 0 : 1) + indirect);
			if (small)
				put(uint32_t(target - int32_t(end)));
			else
				put16(uint32_t(target - int32_t(end)));
			return;
		}
		int mode = -1;
		std::string r = right;
		// The double signs must be tested before the single ones, or "Y++" would be taken as a
		// single step and leave "Y+" as the register. mode is the low bits of the post-byte:
		// ",Y++" gives 80 + 20 + 1 = a1, and "[,Y++]" gives b1.
		if (r.size() > 2 && r.compare(r.size() - 2, 2, "++") == 0) { mode = 1; r.resize(r.size() - 2); }
		else if (r.size() > 1 && r.back() == '+') { mode = 0; r.resize(r.size() - 1); }
		else if (r.size() > 2 && r.compare(0, 2, "--") == 0) { mode = 3; r = r.substr(2); }
		else if (r.size() > 1 && r[0] == '-') { mode = 2; r = r.substr(1); }
		static const char *const regs[] = { "X", "Y", "U", "S" };
		int rr = -1;
		for (int i = 0; i < 4; i++)
			if (r == regs[i])
				rr = i;
		if (rr < 0)
			fail("bad index register", text);
		const uint32_t rbits = uint32_t(rr) << 5;
		if (mode >= 0)
		{
			if (!left.empty())
				fail("offset with auto step", text);
			put(0x80 | rbits | indirect | uint32_t(mode));
			return;
		}
		// An empty offset has its own post-byte, so ",X" gives 84 while "0,X" takes the 5-bit form
		// and gives 00.
		if (left.empty()) { put(0x84 | rbits | indirect); return; }
		if (left == "A") { put(0x86 | rbits | indirect); return; }
		if (left == "B") { put(0x85 | rbits | indirect); return; }
		if (left == "D") { put(0x8b | rbits | indirect); return; }
		int force = 0;
		if (left[0] == '<') { force = 8; left = left.substr(1); }
		else if (left[0] == '>') { force = 16; left = left.substr(1); }
		const int32_t off = value(left, text);
		// Labels take 16 bits whatever their value, which keeps sizes equal in both passes. The
		// 5-bit form is ruled out for indirection because its offset occupies the bit that marks
		// it: "-1,X" is 1f, but "[-1,X]" is 98 ff. Beyond that, 16 needs 8 bits and 200 needs 16.
		if (force == 0)
			force = is_label(trim(left)) ? 16 : (off >= -16 && off <= 15 && !indirect) ? 5
			                                    : (off >= -128 && off <= 127) ? 8 : 16;
		if (force == 5)
			put(rbits | (uint32_t(off) & 0x1f));
		else if (force == 8)
		{
			put(0x88 | rbits | indirect);
			put(uint32_t(off));
		}
		else
		{
			put(0x89 | rbits | indirect);
			put16(uint32_t(off));
		}
	}

	// The order of the tests matters: branches, register pairs and register lists are singled out
	// first, since their operands would otherwise pass for extended or indexed ones. The remaining
	// operands are told apart by their punctuation.
	void emit(const std::string &line)
	{
		const std::string text = trim(line);
		const size_t space = text.find_first_of(" \t");
		const std::string name = text.substr(0, space);
		const std::string operand = space == std::string::npos ? "" : trim(text.substr(space));
		const m6809_asm_op *op = nullptr;
		for (const auto &o : m6809_asm_table())
			if (name == o.name)
				op = &o;
		if (op == nullptr)
			fail("unknown mnemonic", text);
		const uint32_t start = pc();
		const size_t before = m_code.size();
		const auto prefix = [&]() {
			if (op->prefix != 0)
				put(uint32_t(op->prefix));
		};
		const size_t opcode_bytes = op->prefix != 0 ? 2 : 1;
		if (op->rel != 0)
		{
			prefix();
			put(uint32_t(op->imm));
			const int32_t target = value(operand, text);
			// rel doubles as the number of offset bytes. A BNE at 0102h to 0100h ends at 0104h, so
			// the offset is -4 and the bytes are 26 fc.
			const uint32_t end = start + uint32_t(opcode_bytes) + uint32_t(op->rel);
			const int32_t off = target - int32_t(end);
			if (op->rel == 1)
			{
				// The range is checked only in the second pass, because a forward label still
				// counts as 0 in the first and could seem out of reach.
				if (m_final && (off < -128 || off > 127))
					fail("branch out of range", text);
				put(uint32_t(off));
			}
			else
				put16(uint32_t(off));
		}
		else if (name == "TFR" || name == "EXG")
		{
			const size_t comma = operand.find(',');
			const int a = reg_code(trim(operand.substr(0, comma))), b = reg_code(trim(operand.substr(comma + 1)));
			if (a < 0 || b < 0)
				fail("bad register pair", text);
			put(uint32_t(op->imm));
			// The source goes in the high digit and the destination in the low one: "X,D" gives
			// 10.
			put(uint32_t((a << 4) | b));
		}
		else if (name.compare(0, 3, "PSH") == 0 || name.compare(0, 3, "PUL") == 0)
		{
			uint32_t mask = 0;
			size_t pos = 0;
			// Running up to and including the size lets an empty list, or one ending in a comma,
			// produce an empty name and fail below. After the last name pos is size + 1, which
			// ends the loop.
			while (pos <= operand.size())
			{
				size_t comma = operand.find(',', pos);
				if (comma == std::string::npos)
					comma = operand.size();
				const std::string r = trim(operand.substr(pos, comma - pos));
				static const char *const bits[] = { "CC", "A", "B", "DP", "X", "Y", "U", "PC" };
				int bit = -1;
				for (int i = 0; i < 8; i++)
					if (r == bits[i] || (i == 6 && r == "S"))
						bit = i;
				if (r == "D")
					mask |= 0x06;
				else if (bit >= 0)
					mask |= 1u << bit;
				else if (r.size() > 0 && r[0] == '#')
					mask |= uint32_t(value(r.substr(1), text));
				else
					fail("bad register list", text);
				pos = comma + 1;
			}
			put(uint32_t(op->imm));
			put(mask);
		}
		else if (operand.empty())
		{
			if (op->inh < 0)
				fail("operand missing", text);
			prefix();
			put(uint32_t(op->inh));
		}
		else if (operand[0] == '#')
		{
			if (op->imm < 0)
				fail("no immediate form", text);
			prefix();
			put(uint32_t(op->imm));
			if (op->wide)
				put16(uint32_t(value(operand.substr(1), text)));
			else
				put(uint32_t(value(operand.substr(1), text)));
		}
		else if (operand[0] == '[' || operand.find(',') != std::string::npos)
		{
			// Any comma leads here before the test for "<" below, because "<5,X" is an indexed
			// operand with a forced 8-bit offset, not a direct address.
			if (op->idx < 0)
				fail("no indexed form", text);
			prefix();
			put(uint32_t(op->idx));
			indexed(operand, start, opcode_bytes, text);
		}
		else if (operand[0] == '<')
		{
			if (op->dir < 0)
				fail("no direct form", text);
			prefix();
			put(uint32_t(op->dir));
			put(uint32_t(value(operand.substr(1), text)));
		}
		else
		{
			if (op->ext < 0)
				fail("no extended form", text);
			prefix();
			put(uint32_t(op->ext));
			// A plain value is not shortened to the direct form even when it would fit: "LDA $20"
			// gives b6 00 20, and direct mode has to be asked for with "<".
			put16(uint32_t(value(operand, text)));
		}
		// The length comes from the growth of the code, not from pc(), so it stays right when the
		// address wraps past ffff.
		m_records.push_back({ start, uint32_t(m_code.size() - before), name });
	}

	uint32_t                        m_org;
	std::vector<source_line>        m_lines;
	std::map<std::string, uint32_t> m_labels;
	std::vector<uint8_t>            m_code;
	std::vector<record>             m_records;
	bool                            m_final = false;
};
