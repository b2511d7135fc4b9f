// tlcs900emit.h - TLCS-900/H code encoded at test time (Debian has no
// assembler for it). Each instruction is kept with the text the
// disassembler must give for it, so a test holds its own encodings to
// 900dasm (disassembly_mismatches); branches name labels, placed when the
// bytes are taken.
//
//   tlcs900_code c(0xff0000);
//   c.ld8(TLCS900_A_, 5).label("loop").raw({ 0xc9, 0x69 }, "dec 1,A").jr(TLCS900_NZ_, "loop");
//   memcpy(rom, c.bytes().data(), c.bytes().size());
#pragma once

#include "emu/cpu/tlcs900/900dasm.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Register numbers of the short forms.
enum { TLCS900_W_, TLCS900_A_, TLCS900_B_, TLCS900_C_, TLCS900_D_, TLCS900_E_, TLCS900_H_, TLCS900_L_ };
enum { TLCS900_WA_, TLCS900_BC_, TLCS900_DE_, TLCS900_HL_, TLCS900_IX_, TLCS900_IY_, TLCS900_IZ_, TLCS900_SP_ };
// Conditions.
enum
{
	TLCS900_F_, TLCS900_LT_, TLCS900_LE_, TLCS900_ULE_, TLCS900_OV_, TLCS900_MI_, TLCS900_Z_, TLCS900_CY_,
	TLCS900_T_, TLCS900_GE_, TLCS900_GT_, TLCS900_UGT_, TLCS900_NOV_, TLCS900_PL_, TLCS900_NZ_, TLCS900_NC_
};

class tlcs900_code
{
public:
	struct line
	{
		uint32_t             at;
		std::vector<uint8_t> bytes;
		std::string          text;   // "" for data
	};

	explicit tlcs900_code(uint32_t org) : m_org(org) {}

	uint32_t org() const { return m_org; }
	uint32_t here() const { return m_org + uint32_t(m_bytes.size()); }

	// One instruction and its disassembly.
	tlcs900_code &raw(const std::vector<uint8_t> &b, const std::string &text)
	{
		m_lines.push_back({ here(), b, text });
		m_bytes.insert(m_bytes.end(), b.begin(), b.end());
		return *this;
	}
	// Bytes that are no instruction.
	tlcs900_code &data(const std::vector<uint8_t> &b) { return raw(b, ""); }
	tlcs900_code &label(const std::string &name)
	{
		m_labels[name] = here();
		return *this;
	}
	// A label of code placed elsewhere.
	tlcs900_code &label_at(const std::string &name, uint32_t address)
	{
		m_labels[name] = address;
		return *this;
	}
	uint32_t address_of(const std::string &name) const { return m_labels.at(name); }

	tlcs900_code &nop() { return raw({ 0x00 }, "nop"); }
	tlcs900_code &halt() { return raw({ 0x05 }, "halt"); }
	tlcs900_code &ei(int level = 0) { return raw({ 0x06, uint8_t(level) }, text("ei 0x%02x", level)); }
	tlcs900_code &di() { return ei(7); }
	tlcs900_code &ret() { return raw({ 0x0e }, "ret"); }
	tlcs900_code &reti() { return raw({ 0x07 }, "reti"); }
	tlcs900_code &ld8(int r, uint8_t v) { return raw({ uint8_t(0x20 + r), v }, text("ld %s,0x%02x", r8(r), v)); }
	tlcs900_code &ld16(int r, uint16_t v)
	{
		return raw({ uint8_t(0x30 + r), uint8_t(v), uint8_t(v >> 8) }, text("ld %s,0x%04x", r16(r), v));
	}
	tlcs900_code &ld32(int r, uint32_t v)
	{
		return raw({ uint8_t(0x40 + r), uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) },
		           text("ld %s,0x%08x", r32(r), v));
	}
	// A byte or word at a 24-bit address: a constant or a register.
	tlcs900_code &store8(uint32_t a, uint8_t v)
	{
		return raw({ 0xf2, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), 0x00, v },
		           text("ld (0x%06x),0x%02x", a, v));
	}
	tlcs900_code &store16(uint32_t a, uint16_t v)
	{
		return raw({ 0xf2, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), 0x02, uint8_t(v), uint8_t(v >> 8) },
		           text("ld (0x%06x),0x%04x", a, v));
	}
	tlcs900_code &store_r8(uint32_t a, int r)
	{
		return raw({ 0xf2, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(0x40 + r) },
		           text("ld (0x%06x),%s", a, r8(r)));
	}
	tlcs900_code &load_r8(int r, uint32_t a)
	{
		return raw({ 0xc2, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(0x20 + r) },
		           text("ld %s,(0x%06x)", r8(r), a));
	}
	tlcs900_code &cp8(int r, uint8_t v)
	{
		return raw({ uint8_t(0xc8 + r), 0xcf, v }, text("cp %s,0x%02x", r8(r), v));
	}
	tlcs900_code &cp16(int r, uint16_t v)
	{
		return raw({ uint8_t(0xd8 + r), 0xcf, uint8_t(v), uint8_t(v >> 8) }, text("cp %s,0x%04x", r16(r), v));
	}

	// Branches to labels (placed when the bytes are taken).
	tlcs900_code &jr(int cc, const std::string &target) { return branch(0x60 + cc, 1, target, cc); }
	tlcs900_code &jrl(int cc, const std::string &target) { return branch(0x70 + cc, 2, target, cc); }
	tlcs900_code &calr(const std::string &target) { return branch(0x1e, 2, target, -1); }
	tlcs900_code &jp(const std::string &target) { return branch(0x1b, 3, target, -1); }
	tlcs900_code &call(const std::string &target) { return branch(0x1d, 3, target, -1); }
	// djnz on a byte or word register (first byte C8h+r or D8h+r).
	tlcs900_code &djnz(uint8_t first, const std::string &target)
	{
		m_fixups.push_back({ m_lines.size(), target, -2 });
		return raw({ first, 0x1c, 0x00 }, "");
	}
	// A jump to itself.
	tlcs900_code &forever()
	{
		const uint32_t at = here();
		return raw({ 0x68, 0xfe }, text("jr T,0x%06x", at));
	}

	// The bytes, with every branch placed.
	const std::vector<uint8_t> &bytes()
	{
		for (const fixup &f : m_fixups)
			place(f);
		m_fixups.clear();
		return m_bytes;
	}
	const std::vector<line> &lines()
	{
		bytes();
		return m_lines;
	}
	// The instructions whose disassembly (text or length) is not the one
	// given, one message each.
	std::vector<std::string> disassembly_mismatches()
	{
		std::vector<std::string> out;
		for (const line &l : lines())
		{
			if (l.text.empty())
				continue;
			uint8_t buf[TLCS900_DASM_MAX_BYTES + 8] = {};
			for (size_t i = 0; i < l.bytes.size() && i < sizeof(buf); i++)
				buf[i] = l.bytes[i];
			char t[DASM_BUFFER_SIZE];
			const uint32_t n = tlcs900_disassemble(nullptr, t, l.at, buf, buf, 0) & DASM_LENGTH_MASK;
			if (t != l.text || n != l.bytes.size())
				out.push_back(text("%06x: ", l.at) + "\"" + t + "\" (" + std::to_string(n) + " bytes), wanted \"" +
				              l.text + "\" (" + std::to_string(l.bytes.size()) + ")");
		}
		return out;
	}
	// The bytes placed into an image that starts at base.
	void place_into(std::vector<uint8_t> &image, uint32_t base)
	{
		const std::vector<uint8_t> &b = bytes();
		for (size_t i = 0; i < b.size(); i++)
			if (m_org - base + i < image.size())
				image[m_org - base + i] = b[i];
	}

	static const char *r8(int r) { static const char *const n[8] = { "W", "A", "B", "C", "D", "E", "H", "L" }; return n[r & 7]; }
	static const char *r16(int r) { static const char *const n[8] = { "WA", "BC", "DE", "HL", "IX", "IY", "IZ", "SP" }; return n[r & 7]; }
	static const char *r32(int r) { static const char *const n[8] = { "XWA", "XBC", "XDE", "XHL", "XIX", "XIY", "XIZ", "XSP" }; return n[r & 7]; }
	static const char *cc(int c)
	{
		static const char *const n[16] = { "F", "LT", "LE", "ULE", "PE/OV", "M/MI", "Z", "C",
			                               "T", "GE", "GT", "UGT", "PO/NOV", "P/PL", "NZ", "NC" };
		return n[c & 15];
	}

	template <class... A> static std::string text(const char *format, A... args)
	{
		char buf[128];
		std::snprintf(buf, sizeof(buf), format, args...);
		return buf;
	}

private:
	struct fixup
	{
		size_t      line;
		std::string target;
		int         cc;   // -1: none shown; -2: djnz
	};

	tlcs900_code &branch(int op, int size, const std::string &target, int cc)
	{
		m_fixups.push_back({ m_lines.size(), target, cc });
		std::vector<uint8_t> b(size_t(1 + size), 0);
		b[0] = uint8_t(op);
		return raw(b, "");
	}

	void place(const fixup &f)
	{
		line &l = m_lines[f.line];
		const uint32_t to = m_labels.at(f.target);
		const uint32_t end = l.at + uint32_t(l.bytes.size());
		const size_t at = l.at - m_org;
		const int32_t distance = int32_t(to - end);
		const bool short_form = f.cc == -2 || (l.bytes[0] >= 0x60 && l.bytes[0] < 0x70);
		if (short_form && (distance < -128 || distance > 127))
		{
			l.text = "branch out of range";   // reported by disassembly_mismatches
			return;
		}
		if (f.cc == -2)
		{
			l.bytes[2] = uint8_t(to - end);
			l.text = text("djnz %s,0x%06x", (l.bytes[0] >= 0xd8 ? r16 : r8)(l.bytes[0] & 7), to);
		}
		else if (l.bytes[0] >= 0x60 && l.bytes[0] < 0x70)
		{
			l.bytes[1] = uint8_t(to - end);
			l.text = text("jr %s,0x%06x", cc(f.cc), to);
		}
		else if (l.bytes[0] >= 0x70 && l.bytes[0] < 0x80)
		{
			l.bytes[1] = uint8_t(to - end);
			l.bytes[2] = uint8_t((to - end) >> 8);
			l.text = text("jrl %s,0x%06x", cc(f.cc), to);
		}
		else if (l.bytes[0] == 0x1e)
		{
			l.bytes[1] = uint8_t(to - end);
			l.bytes[2] = uint8_t((to - end) >> 8);
			l.text = text("calr 0x%06x", to);
		}
		else
		{
			l.bytes[1] = uint8_t(to);
			l.bytes[2] = uint8_t(to >> 8);
			l.bytes[3] = uint8_t(to >> 16);
			l.text = text(l.bytes[0] == 0x1b ? "jp 0x%06x" : "call 0x%06x", to);
		}
		for (size_t i = 0; i < l.bytes.size(); i++)
			m_bytes[at + i] = l.bytes[i];
	}

	uint32_t                        m_org;
	std::vector<uint8_t>            m_bytes;
	std::vector<line>               m_lines;
	std::map<std::string, uint32_t> m_labels;
	std::vector<fixup>              m_fixups;
};
