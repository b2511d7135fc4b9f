// tms99emit.h - a small table-driven emitter of 9900-family code for the
// tests (no 9900 assembler is packaged): one table row per mnemonic gives
// its opcode and format; operands are registers, the four memory modes,
// numbers and labels. Each instruction is also listed with the text the
// family disassembler shows for it, so the tests check the encodings
// against that disassembler.
//
//   emitter e(0x0100);
//   e("li", 1, 0x1234);  e("mov", R(1), SYM("buf"));  e.label("loop");
//   e("dec", R(2));  e("jne", "loop");  e.word(0);
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tms99emit {

// A general operand: mode 0 Rn, 1 *Rn, 2 @addr(Rn) (symbolic with n = 0), 3 *Rn+.
struct opd
{
	// The mode is the two-bit field that field() puts above the four register bits.
	uint8_t     mode;
	uint8_t     reg;
	// Emitted for mode 2 alone; with a label it stays 0 until resolve() fills it in.
	uint16_t    word;
	std::string label;   // the word's label, if any
};
inline opd R(int n) { return { 0, uint8_t(n), 0, {} }; }
inline opd IND(int n) { return { 1, uint8_t(n), 0, {} }; }
inline opd SYM(uint16_t a) { return { 2, 0, a, {} }; }
inline opd SYM(const char *label) { return { 2, 0, 0, label }; }
inline opd IDX(uint16_t a, int n) { return { 2, uint8_t(n), a, {} }; }
inline opd INC(int n) { return { 3, uint8_t(n), 0, {} }; }

// An argument: an operand, a number or a label.
struct arg
{
	// Tells which of the members below holds the value; number() and operand() throw on the wrong
	// kind.
	enum kind_t { OPERAND, NUMBER, LABEL } kind;
	opd         o{};
	int64_t     n = 0;
	std::string label;
	// The constructors are implicit so that calls can pass bare values, as in e("li", 1, "start").
	arg(const opd &v) : kind(OPERAND), o(v) {}
	arg(int v) : kind(NUMBER), n(v) {}
	arg(const char *v) : kind(LABEL), label(v) {}
};

enum format
{
	TWO,      // src, dst
	JUMP,     // target
	CRUBIT,   // displacement
	REGSRC,   // src, register (COC CZC XOR MPY DIV)
	COUNT,    // src, count (LDCR STCR; 16 as 0)
	XOPN,     // src, number
	SHIFT,    // register, count (0: from R0)
	ONE,      // src
	REGIMM,   // register, immediate
	IMM,      // immediate
	REG,      // register (STWP STST LST LWP)
	LMFF,     // register, map file
	NONE
};

// The opcode has its operand bits clear, since emit() ORs the fields into it.
struct row
{
	const char *name;
	uint16_t    opcode;
	format      form;
};

// clang-format off
const row table[] = {
	{ "szc", 0x4000, TWO }, { "szcb", 0x5000, TWO }, { "s", 0x6000, TWO }, { "sb", 0x7000, TWO },
	{ "c", 0x8000, TWO }, { "cb", 0x9000, TWO }, { "a", 0xa000, TWO }, { "ab", 0xb000, TWO },
	{ "mov", 0xc000, TWO }, { "movb", 0xd000, TWO }, { "soc", 0xe000, TWO }, { "socb", 0xf000, TWO },
	{ "jmp", 0x1000, JUMP }, { "jlt", 0x1100, JUMP }, { "jle", 0x1200, JUMP }, { "jeq", 0x1300, JUMP },
	{ "jhe", 0x1400, JUMP }, { "jgt", 0x1500, JUMP }, { "jne", 0x1600, JUMP }, { "jnc", 0x1700, JUMP },
	{ "joc", 0x1800, JUMP }, { "jno", 0x1900, JUMP }, { "jl", 0x1a00, JUMP }, { "jh", 0x1b00, JUMP },
	{ "jop", 0x1c00, JUMP },
	{ "sbo", 0x1d00, CRUBIT }, { "sbz", 0x1e00, CRUBIT }, { "tb", 0x1f00, CRUBIT },
	{ "coc", 0x2000, REGSRC }, { "czc", 0x2400, REGSRC }, { "xor", 0x2800, REGSRC }, { "xop", 0x2c00, XOPN },
	{ "ldcr", 0x3000, COUNT }, { "stcr", 0x3400, COUNT }, { "mpy", 0x3800, REGSRC }, { "div", 0x3c00, REGSRC },
	{ "sra", 0x0800, SHIFT }, { "srl", 0x0900, SHIFT }, { "sla", 0x0a00, SHIFT }, { "src", 0x0b00, SHIFT },
	{ "blwp", 0x0400, ONE }, { "b", 0x0440, ONE }, { "x", 0x0480, ONE }, { "clr", 0x04c0, ONE },
	{ "neg", 0x0500, ONE }, { "inv", 0x0540, ONE }, { "inc", 0x0580, ONE }, { "inct", 0x05c0, ONE },
	{ "dec", 0x0600, ONE }, { "dect", 0x0640, ONE }, { "bl", 0x0680, ONE }, { "swpb", 0x06c0, ONE },
	{ "seto", 0x0700, ONE }, { "abs", 0x0740, ONE }, { "lds", 0x0780, ONE }, { "ldd", 0x07c0, ONE },
	{ "divs", 0x0180, ONE }, { "mpys", 0x01c0, ONE },
	{ "li", 0x0200, REGIMM }, { "ai", 0x0220, REGIMM }, { "andi", 0x0240, REGIMM }, { "ori", 0x0260, REGIMM },
	{ "ci", 0x0280, REGIMM }, { "stwp", 0x02a0, REG }, { "stst", 0x02c0, REG }, { "lwpi", 0x02e0, IMM },
	{ "limi", 0x0300, IMM }, { "lmf", 0x0320, LMFF }, { "idle", 0x0340, NONE }, { "rset", 0x0360, NONE },
	{ "rtwp", 0x0380, NONE }, { "ckon", 0x03a0, NONE }, { "ckof", 0x03c0, NONE }, { "lrex", 0x03e0, NONE },
	{ "lst", 0x0080, REG }, { "lwp", 0x0090, REG },
};
// clang-format on

struct listing_entry
{
	uint16_t    address;
	uint16_t    length;   // bytes
	std::string text;     // as the disassembler shows it (after the fixups)
};

// Code is built in one pass: emit() encodes each instruction at once and leaves a fixup wherever a
// label's address is needed. bytes() and listing() settle the fixups, so a label may be used
// before it is defined but must exist by the time either is called. Data words and padding go into
// the image but not into the listing.
class emitter
{
public:
	explicit emitter(uint16_t org) : m_org(org) {}

	// Address of the next word: with origin 0100h and three words emitted it is 0106h.
	uint16_t here() const { return uint16_t(m_org + 2 * m_words.size()); }
	void label(const std::string &name)
	{
		if (m_labels.count(name) != 0)
			throw std::runtime_error("label defined twice: " + name);
		m_labels[name] = here();
	}
	void word(uint16_t v) { m_words.push_back(v); }
	void word(const char *label)
	{
		// A data word has no listing entry to correct, which the index -1 marks.
		m_fixups.push_back({ m_words.size(), label, false, size_t(-1), 0 });
		m_words.push_back(0);
	}
	// Fills with zero words up to the address; the current address itself adds nothing.
	void org(uint16_t address)
	{
		if (address < here())
			throw std::runtime_error("org backwards");
		while (here() < address)
			m_words.push_back(0);
	}

	void operator()(const char *name) { emit(name, {}); }
	void operator()(const char *name, const arg &a) { emit(name, { a }); }
	void operator()(const char *name, const arg &a, const arg &b) { emit(name, { a, b }); }

	// The image as big-endian bytes, the labels resolved.
	std::vector<uint8_t> bytes()
	{
		resolve();
		std::vector<uint8_t> out;
		for (uint16_t w : m_words)
		{
			out.push_back(uint8_t(w >> 8));
			out.push_back(uint8_t(w));
		}
		return out;
	}
	// Looks the name up at once, without a fixup, so the label must already be defined. Forward
	// references have to go through a label argument instead.
	uint16_t address_of(const std::string &name) const
	{
		auto it = m_labels.find(name);
		if (it == m_labels.end())
			throw std::runtime_error("no label " + name);
		return it->second;
	}
	// Later instructions are appended to this same vector, so finish emitting before walking it.
	const std::vector<listing_entry> &listing()
	{
		resolve();
		return m_listing;
	}
	uint16_t org() const { return m_org; }

private:
	struct fixup
	{
		// A position in m_words rather than an address, so it stays right as the vector grows.
		size_t      index;
		std::string label;
		bool        jump;
		size_t      entry;    // the listing entry whose text names the label
		uint16_t    at;       // the jump's address
	};

	static std::string hex(uint32_t v)
	{
		char s[8];
		std::snprintf(s, sizeof(s), ">%04x", unsigned(v & 0xffff));
		return s;
	}

	// Returns the six-bit operand field and appends the operand's text. IDX(0x2000, 4) gives 24h,
	// "@>2000(R4)" and one extra word. The register must be 0 to 15, as the bits above it hold the
	// mode.
	uint32_t field(const opd &o, std::vector<uint16_t> &extra, std::string &text, std::vector<std::string> &labels)
	{
		switch (o.mode)
		{
			case 0: text += "R" + std::to_string(o.reg); break;
			case 1: text += "*R" + std::to_string(o.reg); break;
			case 2:
				extra.push_back(o.word);
				// Pushed even when empty, so that labels[i] always belongs to extra[i].
				labels.push_back(o.label);
				// The name in braces is a placeholder that resolve() replaces with the address.
				text += "@" + (o.label.empty() ? hex(o.word) : "{" + o.label + "}");
				if (o.reg != 0)
					text += "(R" + std::to_string(o.reg) + ")";
				break;
			default: text += "*R" + std::to_string(o.reg) + "+"; break;
		}
		return uint32_t(o.mode << 4) | o.reg;
	}

	static const row &find(const char *name)
	{
		for (const row &r : table)
			if (std::string(r.name) == name)
				return r;
		throw std::runtime_error(std::string("unknown mnemonic ") + name);
	}

	static int64_t number(const arg &a)
	{
		if (a.kind != arg::NUMBER)
			throw std::runtime_error("a number is needed");
		return a.n;
	}
	static const opd &operand(const arg &a)
	{
		if (a.kind != arg::OPERAND)
			throw std::runtime_error("an operand is needed");
		return a.o;
	}

	void emit(const char *name, const std::vector<arg> &args)
	{
		const row &r = find(name);
		// Taken before any word is pushed: jumps count from the instruction's own address.
		const uint16_t at = here();
		uint32_t op = r.opcode;
		std::vector<uint16_t> extra;
		std::vector<std::string> labels;
		std::string text = r.form == NONE ? std::string(name) : pad(name);
		bool jump_label = false;
		std::string jump_target;
		// Runs before args is indexed in each case, as the vector holds only what the caller
		// passed.
		auto need = [&](size_t n) {
			if (args.size() != n)
				throw std::runtime_error(std::string(name) + ": wrong operand count");
		};
		switch (r.form)
		{
			case TWO:
			{
				need(2);
				// The source goes first because its extra word precedes the destination's in
				// memory. The destination field sits six bits higher: MOV R1,@>F000 is C000h + 1 +
				// (20h << 6) = C801h, then F000h.
				op |= field(operand(args[0]), extra, text, labels);
				text += ",";
				op |= field(operand(args[1]), extra, text, labels) << 6;
				break;
			}
			case JUMP:
				need(1);
				if (args[0].kind == arg::LABEL)
				{
					jump_label = true;
					jump_target = args[0].label;
					text += "{" + jump_target + "}";
				}
				else
				{
					// A number is the target address, not a displacement. The displacement counts
					// words from the next instruction: a target of at + 6 gives (6 - 2) / 2 = 2,
					// which skips a two-word BL.
					const int64_t d = (number(args[0]) - (at + 2)) / 2;
					if (d < -128 || d > 127)
						throw std::runtime_error("jump out of range");
					op |= uint32_t(d) & 0xff;
					text += hex(uint32_t(number(args[0])));
				}
				break;
			case CRUBIT:
			{
				need(1);
				const int64_t d = number(args[0]);
				op |= uint32_t(d) & 0xff;
				// The displacement is signed, so the text shows it extended to 16 bits: -1 is
				// encoded as FFh and listed as >ffff.
				text += hex(uint32_t(int8_t(d)));
				break;
			}
			case REGSRC:
				need(2);
				op |= field(operand(args[0]), extra, text, labels);
				// The second operand is a bare register number with no mode bits: MPY R1,R2 is
				// 3800h + 1 + (2 << 6) = 3881h.
				op |= uint32_t(number(args[1]) & 15) << 6;
				text += ",R" + std::to_string(number(args[1]));
				break;
			case COUNT:
			case XOPN:
				need(2);
				op |= field(operand(args[0]), extra, text, labels);
				op |= uint32_t(number(args[1]) & 15) << 6;
				// A transfer of 16 bits is encoded as 0, so 0 and 16 are both listed as 16; an XOP
				// number of 0 stays 0.
				text += "," + std::to_string(r.form == COUNT && (number(args[1]) & 15) == 0 ? 16 : number(args[1]));
				break;
			case SHIFT:
				need(2);
				// The register is in the low four bits and the count above it: SRA R1,1 is 0811h.
				op |= uint32_t(number(args[0]) & 15) | uint32_t(number(args[1]) & 15) << 4;
				text += "R" + std::to_string(number(args[0])) + "," +
				        ((number(args[1]) & 15) != 0 ? std::to_string(number(args[1])) : std::string("R0"));
				break;
			case ONE:
				need(1);
				op |= field(operand(args[0]), extra, text, labels);
				break;
			case REGIMM:
				need(2);
				op |= uint32_t(number(args[0]) & 15);
				text += "R" + std::to_string(number(args[0])) + ",";
				immediate(args[1], extra, labels, text);
				break;
			case IMM:
				need(1);
				immediate(args[0], extra, labels, text);
				break;
			case REG:
				need(1);
				op |= uint32_t(number(args[0]) & 15);
				text += "R" + std::to_string(number(args[0]));
				break;
			case LMFF:
				need(2);
				op |= uint32_t(number(args[0]) & 15) | uint32_t(number(args[1]) & 1) << 4;
				text += "R" + std::to_string(number(args[0])) + "," + std::to_string(number(args[1]) & 1);
				break;
			case NONE: need(0); break;
		}
		m_listing.push_back({ at, uint16_t(2 + 2 * extra.size()), text });
		const size_t entry = m_listing.size() - 1;
		// The opcode word is not pushed yet, so m_words.size() is its index.
		if (jump_label)
			m_fixups.push_back({ m_words.size(), jump_target, true, entry, at });
		m_words.push_back(uint16_t(op));
		for (size_t i = 0; i < extra.size(); i++)
		{
			// The same holds here for each extra word, which is why the fixup is recorded before
			// the push.
			if (!labels[i].empty())
				m_fixups.push_back({ m_words.size(), labels[i], false, entry, 0 });
			m_words.push_back(extra[i]);
		}
	}

	// Unlike a symbolic operand, an immediate label is listed without the @.
	void immediate(const arg &a, std::vector<uint16_t> &extra, std::vector<std::string> &labels, std::string &text)
	{
		if (a.kind == arg::LABEL)
		{
			extra.push_back(0);
			labels.push_back(a.label);
			text += "{" + a.label + "}";
		}
		else
		{
			extra.push_back(uint16_t(a.n));
			labels.push_back({});
			text += hex(uint32_t(a.n));
		}
	}

	// Pads the mnemonic to four characters and a space, the column where the operands start: "ci"
	// becomes "ci" and three spaces.
	static std::string pad(const char *name)
	{
		std::string s = name;
		while (s.size() < 4)
			s += ' ';
		return s + " ";
	}

	// Can be called repeatedly: settled fixups are dropped, and code emitted afterwards adds new
	// ones for the next call.
	void resolve()
	{
		for (fixup &f : m_fixups)
		{
			const uint16_t target = address_of(f.label);
			if (f.jump)
			{
				const int32_t d = (int32_t(target) - (f.at + 2)) / 2;
				if (d < -128 || d > 127)
					throw std::runtime_error("jump out of range to " + f.label);
				// The opcode in the high byte is kept and only the displacement byte replaced.
				m_words[f.index] = uint16_t((m_words[f.index] & 0xff00) | (uint32_t(d) & 0xff));
			}
			else
				m_words[f.index] = target;
			if (f.entry != size_t(-1))
			{
				std::string &text = m_listing[f.entry].text;
				const std::string key = "{" + f.label + "}";
				// Each fixup replaces one occurrence, so an instruction that names the same label
				// twice is completed by its two fixups.
				const size_t pos = text.find(key);
				if (pos != std::string::npos)
					text.replace(pos, key.size(), hex(target));
			}
		}
		m_fixups.clear();
	}

	uint16_t                        m_org;
	std::vector<uint16_t>           m_words;
	std::map<std::string, uint16_t> m_labels;
	std::vector<fixup>              m_fixups;
	std::vector<listing_entry>      m_listing;
};

} // namespace tms99emit
