// t11asm.h - a small table-driven PDP-11 emitter for the T-11 tests: one
// line per instruction in MACRO-11 syntax, labels, and the absolute-loader
// paper tape that t11run loads.
//
//   t11_asm a(01000);
//   a.line("loop", "MOV  (R1)+,R0");   a.line("", "SOB  R2,loop");
//   a.finish();   // resolves labels; a.words(), a.listing(), a.tape(start)
//
// Operands: R0-R5, SP, PC; (R) @R (R)+ @(R)+ -(R) @-(R) X(R) @X(R); #v
// immediate, @#v absolute, v and @v PC-relative; (PC)+ and @(PC)+ emit the
// word they step over as 0. Values are octal unless
// they end in "." (decimal); 'c is a character; labels; each optionally +/-
// further terms. Data: .WORD v,..., .BYTE v,..., .ASCIZ /text/, .EVEN.
//
// Every instruction keeps the text the core's disassembler must give for
// its words (listing()); the tests hold the emitter to it.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

enum t11_asm_form
{
	T11_NONE,     // no operand
	T11_DOUBLE,   // SS,DD
	T11_SINGLE,   // DD
	T11_BRANCH,   // 8-bit word offset
	T11_JSR,      // R,DD
	T11_RTS,      // R
	T11_XOR,      // R,DD
	T11_SOB,      // R,label back
	T11_MARK,     // 6-bit count
	T11_TRAP8     // EMT, TRAP: 8-bit code
};

struct t11_asm_op
{
	const char * name;
	uint16_t     base;
	t11_asm_form form;
	bool         byte;   // byte width: immediates show two digits
};

// The instruction table, in the opcode map's order.
inline const std::vector<t11_asm_op> &t11_asm_table()
{
	static const std::vector<t11_asm_op> table = [] {
		std::vector<t11_asm_op> t = {
			{ "HALT", 0000000, T11_NONE, false }, { "WAIT", 0000001, T11_NONE, false }, { "RTI", 0000002, T11_NONE, false },
			{ "BPT", 0000003, T11_NONE, false },  { "IOT", 0000004, T11_NONE, false },  { "RESET", 0000005, T11_NONE, false },
			{ "RTT", 0000006, T11_NONE, false },  { "JMP", 0000100, T11_SINGLE, false }, { "RTS", 0000200, T11_RTS, false },
			{ "NOP", 0000240, T11_NONE, false },  { "CLC", 0000241, T11_NONE, false },  { "CLV", 0000242, T11_NONE, false },
			{ "CLZ", 0000244, T11_NONE, false },  { "CLN", 0000250, T11_NONE, false },  { "CCC", 0000257, T11_NONE, false },
			{ "SEC", 0000261, T11_NONE, false },  { "SEV", 0000262, T11_NONE, false },  { "SEZ", 0000264, T11_NONE, false },
			{ "SEN", 0000270, T11_NONE, false },  { "SCC", 0000277, T11_NONE, false },  { "SWAB", 0000300, T11_SINGLE, false },
			{ "JSR", 0004000, T11_JSR, false },   { "MARK", 0006400, T11_MARK, false }, { "SXT", 0006700, T11_SINGLE, false },
			{ "XOR", 0074000, T11_XOR, false },   { "SOB", 0077000, T11_SOB, false },   { "EMT", 0104000, T11_TRAP8, false },
			{ "TRAP", 0104400, T11_TRAP8, false }, { "MTPS", 0106400, T11_SINGLE, true }, { "MFPS", 0106700, T11_SINGLE, true },
			{ "SUB", 0160000, T11_DOUBLE, false },
		};
		static const char *const branches[] = { "BR",  "BNE", "BEQ", "BGE",  "BLT", "BGT", "BLE", "BPL",
			                                    "BMI", "BHI", "BLOS", "BVC", "BVS", "BCC", "BCS" };
		for (int i = 0; i < 15; i++)
			t.push_back({ branches[i], uint16_t(i < 7 ? 0000400 * (i + 1) : 0100000 + 0000400 * (i - 7)), T11_BRANCH, false });
		static const char *const singles[] = { "CLR", "COM", "INC", "DEC", "NEG", "ADC", "SBC", "TST", "ROR", "ROL", "ASR", "ASL" };
		static const char *const singles_b[] = { "CLRB", "COMB", "INCB", "DECB", "NEGB", "ADCB",
			                                     "SBCB", "TSTB", "RORB", "ROLB", "ASRB", "ASLB" };
		for (int i = 0; i < 12; i++)
		{
			t.push_back({ singles[i], uint16_t(0005000 + 0100 * i), T11_SINGLE, false });
			t.push_back({ singles_b[i], uint16_t(0105000 + 0100 * i), T11_SINGLE, true });
		}
		static const char *const doubles[] = { "MOV", "CMP", "BIT", "BIC", "BIS", "ADD" };
		static const char *const doubles_b[] = { "MOVB", "CMPB", "BITB", "BICB", "BISB" };
		for (int i = 0; i < 6; i++)
			t.push_back({ doubles[i], uint16_t(0010000 * (i + 1)), T11_DOUBLE, false });
		for (int i = 0; i < 5; i++)
			t.push_back({ doubles_b[i], uint16_t(0110000 + 0010000 * i), T11_DOUBLE, true });
		return t;
	}();
	return table;
}

class t11_asm
{
public:
	// An instruction as emitted: its address, words and the disassembler's text.
	struct record
	{
		uint32_t    address;
		int         words;
		std::string text;
		std::string source;
	};

	explicit t11_asm(uint32_t org) : m_pc(org) {}

	void line(const std::string &label, const std::string &text)
	{
		if (!label.empty())
			define(label, m_pc);
		std::string name, rest;
		split_name(text, name, rest);
		if (name.empty())
			return;
		if (name[0] == '.')
			return directive(name, rest, text);
		const t11_asm_op *op = find(name);
		if (op == nullptr)
			throw std::runtime_error("t11_asm: unknown instruction in '" + text + "'");
		instruction(*op, rest, text);
	}

	// Several lines, "label: text" or "text" each (';' starts a comment).
	void lines(const std::string &program)
	{
		size_t at = 0;
		while (at <= program.size())
		{
			size_t end = program.find('\n', at);
			if (end == std::string::npos)
				end = program.size();
			std::string l = program.substr(at, end - at);
			if (const size_t semi = l.find(';'); semi != std::string::npos)
				l.resize(semi);
			std::string label;
			const size_t colon = l.find(':');
			if (colon != std::string::npos && l.find('/') > colon && l.find('\'') > colon)
			{
				label = trim(l.substr(0, colon));
				l = l.substr(colon + 1);
			}
			line(label, l);
			at = end + 1;
		}
	}

	void define(const std::string &label, uint32_t value)
	{
		if (!m_labels.emplace(label, value).second)
			throw std::runtime_error("t11_asm: label " + label + " defined twice");
	}

	void finish()
	{
		for (const fixup &f : m_fixups)
		{
			const uint32_t v = value(f.expression);
			uint32_t w = 0;
			switch (f.kind)
			{
				case fix_word: w = v & 0xffff; break;
				case fix_relative: w = (v - (f.at + 2)) & 0xffff; break;
				case fix_branch:
				case fix_sob:
				{
					const int32_t distance = f.kind == fix_branch ? int32_t(v) - int32_t(f.at + 2) : int32_t(f.at + 2) - int32_t(v);
					const int32_t limit_low = f.kind == fix_branch ? -256 : 0, limit_high = f.kind == fix_branch ? 254 : 126;
					if ((distance & 1) != 0 || distance < limit_low || distance > limit_high)
						throw std::runtime_error("t11_asm: " + f.expression + " is out of reach");
					w = word_at(f.at) | ((uint32_t(distance / 2)) & (f.kind == fix_branch ? 0xff : 077));
					break;
				}
			}
			put_word(f.at, uint16_t(w));
		}
		for (record &r : m_records)
			r.text = dasm_text(r);
		m_finished = true;
	}

	uint32_t label(const std::string &name) const { return m_labels.at(name); }
	uint32_t pc() const { return m_pc; }
	const std::vector<record> &listing() const { return m_records; }

	// The bytes from the lowest to the highest address emitted.
	std::vector<uint8_t> image(uint32_t &start) const
	{
		start = m_bytes.empty() ? 0 : m_bytes.begin()->first;
		std::vector<uint8_t> out;
		for (const auto &b : m_bytes)
		{
			out.resize(b.first - start + 1, 0);
			out[b.first - start] = b.second;
		}
		return out;
	}

	// The absolute-loader tape: leader, blocks of 001 000, byte count (6 +
	// data), load address, data and a checksum that brings the block's sum
	// to 0, then the block of count 6 whose address is the start.
	std::vector<uint8_t> tape(uint32_t start, size_t block = 64) const
	{
		std::vector<uint8_t> t(8, 0);
		std::vector<std::pair<uint32_t, std::vector<uint8_t>>> runs;
		for (const auto &b : m_bytes)
		{
			if (runs.empty() || runs.back().first + runs.back().second.size() != b.first ||
			    runs.back().second.size() >= block)
				runs.push_back({ b.first, {} });
			runs.back().second.push_back(b.second);
		}
		runs.push_back({ start, {} });
		for (const auto &run : runs)
		{
			const size_t count = 6 + run.second.size();
			std::vector<uint8_t> b = { 1, 0, uint8_t(count), uint8_t(count >> 8), uint8_t(run.first), uint8_t(run.first >> 8) };
			b.insert(b.end(), run.second.begin(), run.second.end());
			uint8_t sum = 0;
			for (uint8_t x : b)
				sum = uint8_t(sum + x);
			b.push_back(uint8_t(-sum));
			t.insert(t.end(), b.begin(), b.end());
			t.push_back(0);
		}
		t.insert(t.end(), 8, 0);
		return t;
	}

private:
	enum fix_kind { fix_word, fix_relative, fix_branch, fix_sob };
	struct fixup
	{
		uint32_t    at;
		fix_kind    kind;
		std::string expression;
	};
	// A parsed operand: its 6-bit field and, for the modes with a word, what
	// goes there.
	struct operand
	{
		int         field = 0;
		bool        has_word = false;
		fix_kind    kind = fix_word;
		std::string expression;
	};

	static std::string trim(const std::string &s)
	{
		size_t a = 0, b = s.size();
		while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
			a++;
		while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
			b--;
		return s.substr(a, b - a);
	}

	static std::string upper(std::string s)
	{
		for (char &c : s)
			c = char(std::toupper(static_cast<unsigned char>(c)));
		return s;
	}

	static void split_name(const std::string &text, std::string &name, std::string &rest)
	{
		const std::string t = trim(text);
		size_t i = 0;
		while (i < t.size() && !std::isspace(static_cast<unsigned char>(t[i])))
			i++;
		name = upper(t.substr(0, i));
		rest = trim(t.substr(i));
	}

	static const t11_asm_op *find(const std::string &name)
	{
		for (const t11_asm_op &op : t11_asm_table())
			if (name == op.name)
				return &op;
		return nullptr;
	}

	static std::vector<std::string> split_operands(const std::string &rest)
	{
		std::vector<std::string> out;
		if (rest.empty())
			return out;
		size_t at = 0;
		for (;;)
		{
			const size_t comma = rest.find(',', at);
			out.push_back(trim(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
			if (comma == std::string::npos)
				return out;
			at = comma + 1;
		}
	}

	static int register_number(const std::string &text)
	{
		const std::string r = upper(trim(text));
		if (r == "SP")
			return 6;
		if (r == "PC")
			return 7;
		if (r.size() == 2 && r[0] == 'R' && r[1] >= '0' && r[1] <= '7')
			return r[1] - '0';
		return -1;
	}

	operand parse_operand(const std::string &text) const
	{
		operand o;
		std::string t = trim(text);
		if (t.empty())
			throw std::runtime_error("t11_asm: missing operand");
		bool deferred = false;
		if (t[0] == '@')
		{
			deferred = true;
			t = trim(t.substr(1));
		}
		if (t[0] == '#')
		{
			o.field = deferred ? 037 : 027;
			o.has_word = true;
			o.expression = t.substr(1);
			return o;
		}
		if (const int r = register_number(t); r >= 0)
		{
			o.field = deferred ? 010 | r : r;
			return o;
		}
		const bool minus = t[0] == '-' && t.size() > 1 && t[1] == '(';
		const size_t open = t.rfind('(');
		if (open != std::string::npos)
		{
			const size_t close = t.find(')', open);
			const int r = close == std::string::npos ? -1 : register_number(t.substr(open + 1, close - open - 1));
			if (r < 0)
				throw std::runtime_error("t11_asm: bad operand " + text);
			const std::string after = t.substr(close + 1), before = trim(t.substr(0, open));
			if (minus)
				o.field = (deferred ? 050 : 040) | r;
			else if (after == "+" && r == 7)
				o.field = deferred ? 037 : 027, o.has_word = true, o.expression = "0";   // the word it steps over
			else if (after == "+")
				o.field = (deferred ? 030 : 020) | r;
			else if (before.empty() && !deferred)
				o.field = 010 | r;
			else if (before.empty())
				o.field = 070 | r, o.has_word = true, o.expression = "0";
			else
				o.field = (deferred ? 070 : 060) | r, o.has_word = true, o.expression = before;
			return o;
		}
		o.field = deferred ? 077 : 067;
		o.has_word = true;
		o.kind = fix_relative;
		o.expression = t;
		return o;
	}

	uint32_t term(const std::string &text) const
	{
		const std::string t = trim(text);
		if (t.empty())
			throw std::runtime_error("t11_asm: empty value");
		if (t[0] == '\'' && t.size() >= 2)
			return uint8_t(t[1]);
		if (std::isdigit(static_cast<unsigned char>(t[0])) && t.back() != '$')
		{
			const bool decimal = t.back() == '.';
			const std::string digits = decimal ? t.substr(0, t.size() - 1) : t;
			uint32_t v = 0;
			for (char c : digits)
			{
				if (!std::isdigit(static_cast<unsigned char>(c)) || (!decimal && c > '7'))
					throw std::runtime_error("t11_asm: bad number " + t);
				v = v * (decimal ? 10 : 8) + uint32_t(c - '0');
			}
			return v;
		}
		const auto it = m_labels.find(t);
		if (it == m_labels.end())
			throw std::runtime_error("t11_asm: unknown label " + t);
		return it->second;
	}

	uint32_t value(const std::string &expression) const
	{
		uint32_t v = 0;
		int sign = 1;
		size_t at = 0;
		std::string e = trim(expression);
		if (!e.empty() && e[0] == '-')
		{
			sign = -1;
			at = 1;
		}
		for (;;)
		{
			size_t next = at;
			while (next < e.size() && e[next] != '+' && e[next] != '-')
				next += (e[next] == '\'' && next + 1 < e.size()) ? 2 : 1;
			v += uint32_t(sign) * term(e.substr(at, next - at));
			if (next >= e.size())
				return v & 0xffff;
			sign = e[next] == '-' ? -1 : 1;
			at = next + 1;
		}
	}

	void put_word(uint32_t address, uint16_t w)
	{
		m_bytes[address & 0xffff] = uint8_t(w);
		m_bytes[(address + 1) & 0xffff] = uint8_t(w >> 8);
	}

	uint16_t word_at(uint32_t address) const
	{
		return uint16_t(m_bytes.at(address & 0xffff) | (m_bytes.at((address + 1) & 0xffff) << 8));
	}

	void emit(uint16_t w) { put_word(m_pc, w); m_pc = (m_pc + 2) & 0xffff; }

	void emit_operand_word(const operand &o)
	{
		if (!o.has_word)
			return;
		m_fixups.push_back({ m_pc, o.kind, o.expression });
		emit(0);
	}

	void instruction(const t11_asm_op &op, const std::string &rest, const std::string &text)
	{
		if (m_pc & 1)
			throw std::runtime_error("t11_asm: instruction at an odd address: " + text);
		const std::vector<std::string> ops = split_operands(rest);
		const size_t wanted = op.form == T11_NONE ? 0 : (op.form == T11_DOUBLE || op.form == T11_JSR || op.form == T11_XOR || op.form == T11_SOB) ? 2 : 1;
		if (ops.size() != wanted)
			throw std::runtime_error("t11_asm: wrong operand count in '" + text + "'");
		const uint32_t at = m_pc;
		uint16_t word = op.base;
		operand first, second;
		switch (op.form)
		{
			case T11_NONE: emit(word); break;
			case T11_DOUBLE:
				first = parse_operand(ops[0]);
				second = parse_operand(ops[1]);
				emit(uint16_t(word | (first.field << 6) | second.field));
				emit_operand_word(first);
				emit_operand_word(second);
				break;
			case T11_SINGLE:
				first = parse_operand(ops[0]);
				emit(uint16_t(word | first.field));
				emit_operand_word(first);
				break;
			case T11_JSR:
			case T11_XOR:
			{
				const int r = register_number(ops[0]);
				if (r < 0)
					throw std::runtime_error("t11_asm: a register first in '" + text + "'");
				second = parse_operand(ops[1]);
				emit(uint16_t(word | (r << 6) | second.field));
				emit_operand_word(second);
				break;
			}
			case T11_RTS:
			{
				const int r = register_number(ops[0]);
				if (r < 0)
					throw std::runtime_error("t11_asm: RTS takes a register: '" + text + "'");
				emit(uint16_t(word | r));
				break;
			}
			case T11_SOB:
			{
				const int r = register_number(ops[0]);
				if (r < 0)
					throw std::runtime_error("t11_asm: SOB takes a register: '" + text + "'");
				m_fixups.push_back({ m_pc, fix_sob, ops[1] });
				emit(uint16_t(word | (r << 6)));
				break;
			}
			case T11_BRANCH:
				m_fixups.push_back({ m_pc, fix_branch, ops[0] });
				emit(word);
				break;
			case T11_MARK: emit(uint16_t(word | (value(ops[0]) & 077))); break;
			case T11_TRAP8: emit(uint16_t(word | (value(ops[0]) & 0377))); break;
		}
		m_records.push_back({ at, int(((m_pc - at) & 0xffff) / 2), "", trim(text) });
		m_ops.push_back(&op);
	}

	void directive(const std::string &name, const std::string &rest, const std::string &text)
	{
		if (name == ".WORD")
		{
			if (m_pc & 1)
				throw std::runtime_error("t11_asm: .WORD at an odd address");
			for (const std::string &v : split_operands(rest))
			{
				m_fixups.push_back({ m_pc, fix_word, v });
				emit(0);
			}
		}
		else if (name == ".BYTE")
			for (const std::string &v : split_operands(rest))
				put_byte(uint8_t(value(v)));
		else if (name == ".ASCIZ" || name == ".ASCII")
		{
			if (rest.size() < 2 || rest.back() != rest[0])
				throw std::runtime_error("t11_asm: bad text in '" + text + "'");
			for (size_t i = 1; i + 1 < rest.size(); i++)
				put_byte(uint8_t(rest[i]));
			if (name == ".ASCIZ")
				put_byte(0);
		}
		else if (name == ".EVEN")
		{
			if (m_pc & 1)
				put_byte(0);
		}
		else
			throw std::runtime_error("t11_asm: unknown directive in '" + text + "'");
	}

	void put_byte(uint8_t b)
	{
		m_bytes[m_pc] = b;
		m_pc = (m_pc + 1) & 0xffff;
	}

	/* ----- the disassembler's text of an emitted instruction ----- */

	static std::string hex(const char *format, uint32_t v)
	{
		char text[32];
		std::snprintf(text, sizeof(text), format, v);
		return text;
	}

	// An operand field as the disassembler shows it; next moves past its word.
	std::string operand_text(int field, uint32_t &next, bool byte) const
	{
		static const char *const names[8] = { "R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC" };
		const int mode = field >> 3, r = field & 7;
		const std::string rn = names[r];
		switch (mode)
		{
			case 0: return rn;
			case 1: return "(" + rn + ")";
			case 2:
				if (r != 7)
					return "(" + rn + ")+";
				next += 2;
				return byte ? hex("#$%02X", word_at(next - 2) & 0xff) : hex("#$%04X", word_at(next - 2));
			case 3:
				if (r != 7)
					return "@(" + rn + ")+";
				next += 2;
				return hex("$%04X", word_at(next - 2));
			case 4: return "-(" + rn + ")";
			case 5: return "@-(" + rn + ")";
			default:
			{
				const int offset = int16_t(word_at(next));
				next += 2;
				return std::string(mode == 7 ? "@" : "") + (offset < 0 ? "-" : "") + hex("$%X", uint32_t(offset < 0 ? -offset : offset)) +
				       "(" + rn + ")";
			}
		}
	}

	static std::string padded(const std::string &name, const std::string &operands)
	{
		std::string n = name;
		while (n.size() < 6)
			n += ' ';
		return n + operands;
	}

	std::string dasm_text(const record &r) const
	{
		const t11_asm_op &op = *m_ops[size_t(&r - m_records.data())];
		const uint32_t w = word_at(r.address);
		uint32_t next = r.address + 2;
		static const char *const names[8] = { "R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC" };
		switch (op.form)
		{
			case T11_NONE:
			{
				const uint32_t bits = w & 017;
				if (w < 0000240)
					return op.name;
				if (bits == 0)
					return "NOP";
				if (bits == 017)
					return (w & 020) ? "SCC" : "CCC";
				static const char flag[] = "CVZN";
				const int which = bits == 1 ? 0 : bits == 2 ? 1 : bits == 4 ? 2 : 3;
				return std::string((w & 020) ? "S" : "C") + "E" + flag[which];
			}
			case T11_DOUBLE:
			{
				const bool byte = op.byte;
				const std::string s = operand_text((w >> 6) & 077, next, byte);
				if (op.base == 0010000 && (w & 077) == 046)
					return padded("PUSH", s);
				const std::string d = operand_text(w & 077, next, byte);
				if (op.base == 0010000 && ((w >> 6) & 077) == 026)
					return padded("POP", d);
				return padded(op.name, s + "," + d);
			}
			case T11_SINGLE: return padded(op.name, operand_text(w & 077, next, op.byte));
			case T11_JSR:
			{
				const std::string d = operand_text(w & 077, next, false);
				return ((w >> 6) & 7) == 7 ? padded("JSR", d) : padded("JSR", std::string(names[(w >> 6) & 7]) + "," + d);
			}
			case T11_XOR: return padded("XOR", std::string(names[(w >> 6) & 7]) + "," + operand_text(w & 077, next, false));
			case T11_RTS: return (w & 7) == 7 ? "RTS" : padded("RTS", names[w & 7]);
			case T11_SOB:
				return padded("SOB", std::string(names[(w >> 6) & 7]) + "," + hex("$%X", (r.address + 2 - 2 * (w & 077)) & 0xffff));
			case T11_BRANCH: return padded(op.name, hex("$%04X", (r.address + 2 + 2 * int8_t(w & 0xff)) & 0xffff));
			case T11_MARK: return hex("???? (%06o)", w);   // the disassembler knows no MARK
			case T11_TRAP8: return padded(op.name, hex("#$%02X", w & 0xff));
		}
		return "";
	}

	uint32_t                           m_pc;
	std::map<uint32_t, uint8_t>        m_bytes;
	std::map<std::string, uint32_t>    m_labels;
	std::vector<fixup>                 m_fixups;
	std::vector<record>                m_records;
	std::vector<const t11_asm_op *>    m_ops;
	bool                               m_finished = false;
};
