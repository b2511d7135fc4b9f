// m68kref.cpp - objdump's 680x0 text brought to the form of ours.
#include "m68kref.h"

#include "dasmtest/dasmref.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Rewrites two spellings of 680x0 disassembly, ours and objdump's MIT syntax, into one canonical
// text so that they can be compared as strings. m68k_canonical_ours and m68k_canonical_mit each
// split a line into mnemonic and operands, normalize the operands one by one, then repair the
// forms that need the whole instruction. Where an MIT operand can be read in two ways,
// memory_operand writes both as "<a|b>", and m68k_canonical_matches accepts either. The helpers
// keep no state between calls; they share only constant tables.
bool is_number(const std::string &text)
{
	// A lone "-" leaves no digit after the sign and fails, as does an empty text.
	size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
	return at < text.size() && text.find_first_not_of("0123456789", at) == std::string::npos;
}

// Accepts lower-case digits without prefix or sign. A text such as "10" passes both this and
// is_number, which is why memory_operand may keep two readings.
bool is_hex(const std::string &text)
{
	return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A number that objdump prints in hex without a prefix: 64-bit, negative
// values in two's complement.
int64_t hex_value(const std::string &text)
{
	// strtoull keeps the full 64 bits, so "fffffffffffffffe" becomes -2; the signed strtoll would
	// stop at its maximum.
	return int64_t(strtoull(text.c_str(), nullptr, 16));
}

const char *const condition_names[16] = { "t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
	                                      "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le" };

// With two_letters_only, "t" and "f" are refused: split_size cuts two letters for a branch
// condition, while traps may use the one-letter names.
bool is_condition(const std::string &text, bool two_letters_only)
{
	for (const char *name : condition_names)
		if (text == name && (!two_letters_only || text.size() == 2))
			return true;
	return false;
}

// "%sp" is a7 and "%fp" a6; other registers lose their "%".
std::string register_name(const std::string &text)
{
	// Reading text[0] of an empty string yields the terminating null, so an empty token comes back
	// empty.
	std::string name = text[0] == '%' ? text.substr(1) : text;
	if (name == "sp")
		return "a7";
	if (name == "fp")
		return "a6";
	return name;
}

// "%d1:w:2" as "d1.w*2".
std::string index_name(const std::string &text)
{
	std::vector<std::string> parts = dasmref_split(text, ':');
	std::string out = register_name(parts[0]);
	if (parts.size() > 1)
		out += "." + parts[1];
	// A scale of 1 is dropped, so "%d1:w:1" and "%d1:w" both give "d1.w".
	if (parts.size() > 2 && parts[2] != "1")
		out += "*" + parts[2];
	return out;
}

// The memory-indirect and full-format shapes as ours prints them.
std::string full_format(const std::string &base, int64_t base_disp, const std::string &index, bool indirect,
                        bool post, int64_t outer_disp)
{
	// comma turns true once something stands before the next part. Base a0, displacement 16, index
	// d1.w and outer displacement 4 give "([16,a0],d1.w,4)" with post set and "([16,a0,d1.w],4)"
	// without.
	std::string out = indirect ? "([" : "(";
	bool comma = false;
	// A zero displacement is left out, and so is that of pc, because the reference prints a target
	// there and m68k_canonical_ours removes the number too.
	if (base_disp != 0 && base != "pc")
	{
		out += std::to_string(base_disp);
		comma = true;
	}
	if (!base.empty())
	{
		out += (comma ? "," : "") + base;
		comma = true;
	}
	// Exactly one of the two bracket blocks runs for an indirect operand; this one closes it
	// before the index, the later one after it.
	if (indirect && post)
	{
		out += "]";
		comma = true;
	}
	if (!index.empty())
	{
		out += (comma ? "," : "") + index;
		comma = true;
	}
	if (indirect && !post)
	{
		out += "]";
		comma = true;
	}
	if (indirect && outer_disp != 0)
		out += (comma ? "," : "") + std::to_string(outer_disp);
	return out + ")";
}

// One memory operand in MIT syntax: "%a0@", "%a0@+", "%a0@-", "%a0@(16)",
// "%a0@(34,%d1:w:2)", "%a0@(bd)@(od,%d1:l)", "@(...)" and "%zpc@(...)"
// without a base register. False when text is none of these.
bool memory_operand(const std::string &text, std::string &out)
{
	size_t at = text.find('@');
	if (at == std::string::npos || (at > 0 && text[0] != '%'))
		return false;
	std::string base = at > 0 ? register_name(text.substr(0, at)) : "";
	// A suppressed PC counts as no base at all, so its displacement is printed and not dropped as
	// it is for a real pc.
	if (base == "zpc")
		base = "";
	std::string rest = text.substr(at + 1);
	if (rest.empty())
	{
		out = "(" + base + ")";
		return true;
	}
	if (rest == "+" || rest == "-")
	{
		out = rest == "+" ? "(" + base + ")+" : "-(" + base + ")";
		return true;
	}
	if (rest[0] != '(')
		return false;
	size_t close = rest.find(')');
	if (close == std::string::npos)
		return false;
	std::vector<std::string> first = dasmref_split(rest.substr(1, close - 1), ',');
	std::vector<std::string> second;
	// Text behind the first ")" can only be the outer part of a memory-indirect operand. In
	// "(10)@(4,%d1:l)" close is 3, and the second list is the 7 characters from position 6.
	bool indirect = close + 1 < rest.size();
	if (indirect)
	{
		if (rest.compare(close + 1, 2, "@(") != 0 || rest.back() != ')')
			return false;
		second = dasmref_split(rest.substr(close + 3, rest.size() - close - 4), ',');
	}
	if (first.empty())
		return false;

	if (!indirect)
	{
		if (first.size() == 1)
		{
			// (d16,An) prints in decimal, a full-format operand without an
			// index in hex; PC-relative ones print their target, which ours
			// shows for (d16,PC) only
			std::set<std::string> readings;
			// Ours shows the target when its line carried one, and otherwise just "(pc)", so both
			// are offered.
			if (base == "pc")
			{
				readings.insert("(" + first[0] + ",pc)");
				readings.insert("(pc)");
			}
			else
			{
				// "%a0@(10)" yields "(10,a0)" and, read as hex, "(16,a0)". For "5" both readings
				// are equal and the set keeps one; for "0" they are "(0,a0)" and "(a0)", as
				// full_format drops the zero.
				if (!base.empty() && is_number(first[0]))
					readings.insert("(" + first[0] + "," + base + ")");
				if (is_hex(first[0]))
					readings.insert(full_format(base, hex_value(first[0]), "", false, false, 0));
			}
			if (readings.empty())
				return false;
			out = readings.size() == 1 ? *readings.begin()
			                           : "<" + dasmref_join(std::vector<std::string>(readings.begin(), readings.end()), "|") + ">";
			return true;
		}
		if (base != "pc" && !is_hex(first[0]))
			return false;
		// An index settles the number base: "%a0@(34,%d1:w:2)" is read as hex and becomes
		// "(52,a0,d1.w*2)".
		out = full_format(base, base == "pc" ? 0 : hex_value(first[0]), index_name(first[1]), false, false, 0);
		return true;
	}

	if ((base != "pc" && !is_hex(first[0])) || second.empty() || !is_hex(second[0]))
		return false;
	std::string index;
	// The place of the index tells the mode: in the first list it is added before the memory
	// fetch, in the second after it. An index in the first list takes precedence.
	bool post = false;
	if (first.size() > 1)
		index = index_name(first[1]);
	else if (second.size() > 1)
	{
		index = index_name(second[1]);
		post = true;
	}
	out = full_format(base, base == "pc" ? 0 : hex_value(first[0]), index, true, post, hex_value(second[0]));
	return true;
}

// Register lists: "%d0-%d1/%a0-%a1" as "d0-d1/a0-a1".
std::string register_list(const std::string &text)
{
	std::string out;
	std::string token;
	// The loop runs one step past the end, where the null character flushes the last token. A
	// single register passes through as a list of one.
	for (size_t i = 0; i <= text.size(); i++)
	{
		char c = i < text.size() ? text[i] : '\0';
		if (c == '-' || c == '/' || c == '\0')
		{
			out += register_name(token);
			if (c != '\0')
				out += c;
			token.clear();
		}
		else
			token += c;
	}
	return out;
}

// A movem list as ours prints it: runs within the data and within the
// address registers, "/" between them.
std::string movem_list(const std::string &text)
{
	std::string plain = register_list(text);
	uint32_t mask = 0;
	// Data registers map to bits 0-7 and address registers to bits 8-15, so a7 is 15. The names
	// must already be plain, since "%sp" has no digit to read.
	auto number = [](const std::string &name) { return (name[0] == 'a' ? 8 : 0) + (name[1] - '0'); };
	for (const std::string &item : dasmref_split(plain, '/'))
	{
		size_t dash = item.find('-');
		int first = number(item.substr(0, dash));
		int last = dash == std::string::npos ? first : number(item.substr(dash + 1));
		// A range may cross from data to address registers: "%d6-%a1" sets bits 6 to 9 and is
		// later printed as "d6-d7/a0-a1".
		for (int r = first; r <= last; r++)
			mask |= 1u << r;
	}
	std::vector<std::string> runs;
	for (int kind = 0; kind < 2; kind++)
		for (int i = 0; i < 8; i++)
		{
			if (!(mask >> (kind * 8 + i) & 1))
				continue;
			int last = i;
			// A run stops at register 7 so that d7 and a0 are never joined.
			while (last < 7 && (mask >> (kind * 8 + last + 1) & 1))
				last++;
			std::string name = std::string(1, kind == 0 ? 'd' : 'a');
			runs.push_back(last > i ? name + std::to_string(i) + "-" + name + std::to_string(last) : name + std::to_string(i));
			// The loop's own increment then moves on to the register behind the run.
			i = last;
		}
	return dasmref_join(runs, "/");
}

// The floating-point data registers of a list, in ascending order, "/"
// between them: "fp0/fp1/fp7".
std::string fp_register_set(const std::string &text)
{
	// The set sorts the registers and drops duplicates, so the order and grouping of the input
	// don't matter: "fp7/fp0-fp2" gives "fp0/fp1/fp2/fp7".
	std::set<int> registers;
	for (size_t i = 0; i + 2 < text.size(); i++)
		if (text.compare(i, 2, "fp") == 0 && isdigit(static_cast<unsigned char>(text[i + 2])))
		{
			int first = text[i + 2] - '0';
			int last = first;
			if (i + 6 < text.size() + 1 && text.compare(i + 3, 3, "-fp") == 0 && i + 6 < text.size())
			{
				last = text[i + 6] - '0';
				i += 4;
			}
			for (int r = first; r <= last; r++)
				registers.insert(r);
		}
	std::vector<std::string> names;
	for (int r : registers)
		names.push_back("fp" + std::to_string(r));
	return dasmref_join(names, "/");
}

// The floating-point control registers in one order: "fpcr/fpsr/fpiar".
std::string fp_control_set(const std::string &text)
{
	std::vector<std::string> names;
	// The order comes from this list and not from the text, so both sides agree however they order
	// the registers.
	for (const char *name : { "fpcr", "fpsr", "fpiar" })
		if (text.find(name) != std::string::npos)
			names.push_back(name);
	return dasmref_join(names, "/");
}

// Makes signed and unsigned spellings of one immediate equal: "#-1" with mask FFh becomes "#255".
// A mask of 0, or an operand that is not "#" and a decimal number, returns the operand unchanged.
std::string masked_immediate_by(const std::string &operand, uint64_t mask)
{
	if (mask == 0 || operand.size() < 2 || operand[0] != '#' || operand.find_first_not_of("-0123456789", 1) != std::string::npos)
		return operand;
	return "#" + std::to_string(uint64_t(strtoll(operand.c_str() + 1, nullptr, 10)) & mask);
}

// Sizes other than b, w and l give 0, which masked_immediate_by takes as "leave alone", so
// floating-point immediates are not cut.
uint64_t size_mask(char size)
{
	switch (size)
	{
		case 'b': return 0xff;
		case 'w': return 0xffff;
		case 'l': return 0xffffffff;
		default: return 0;
	}
}

// "#N" as the unsigned value of the size.
std::string masked_immediate(const std::string &operand, char size)
{
	uint64_t mask = size_mask(size);
	return masked_immediate_by(operand, mask);
}

// The immediates of forms without a size: bit numbers and callm's count are
// bytes, the adjustments of pack and unpk words.
uint64_t unsized_mask(const std::string &mnemonic)
{
	if (mnemonic == "btst" || mnemonic == "bchg" || mnemonic == "bclr" || mnemonic == "bset" || mnemonic == "callm")
		return 0xff;
	if (mnemonic == "pack" || mnemonic == "unpk")
		return 0xffff;
	return 0;
}

// clang-format off
const std::set<std::string> sized_mnemonics = {
	"add",  "adda", "addi",  "addq",  "addx", "and",   "andi",  "asl",   "asr",  "cas",  "cas2", "chk",
	"chk2", "clr",  "cmp",   "cmp2",  "cmpa", "cmpi",  "cmpm",  "divs",  "divsl", "divu", "divul", "eor",
	"eori", "ext",  "extb",  "lsl",   "lsr",  "move",  "movea", "movem", "movep", "moves", "muls", "mulu",
	"neg",  "negx", "not",   "or",    "ori",  "rol",   "ror",   "roxl",  "roxr",  "sub",  "suba", "subi",
	"subq", "subx", "tst",   "link",  "fmove", "fmovem", "fmovecr", "fint", "fsinh", "fintrz", "fsqrt",
	"flognp1", "fetoxm1", "ftanh", "fatan", "fasin", "fatanh", "fsin", "ftan", "fetox", "ftwotox", "ftentox",
	"flogn", "flog10", "flog2", "fabs", "fcosh", "fneg", "facos", "fcos", "fgetexp", "fgetman", "fdiv", "fmod",
	"fadd", "fmul", "fsgldiv", "frem", "fscale", "fsglmul", "fsub", "fsincos", "fcmp", "ftst", "fssqrt", "fdsqrt",
	"fsabs", "fsneg", "fdabs", "fdneg", "fsdiv", "fsadd", "fsmul", "fddiv", "fdadd", "fdmul", "fssub", "fdsub"
};
// clang-format on

// Splits "movew" into "move" and 'w'; size 0 when the mnemonic has none.
void split_size(const std::string &mnemonic, std::string &base, char &size)
{
	// Defaults go in first, so each path without a match hands back the whole mnemonic with size
	// 0.
	base = mnemonic;
	size = 0;
	if (mnemonic.size() < 2)
		return;
	char last = mnemonic.back();
	std::string stem = mnemonic.substr(0, mnemonic.size() - 1);
	// The last letter counts as a size only if the rest is in the table: "movew" splits, while
	// "rts" stays whole because "rt" is no mnemonic.
	if (std::string("bwlsxpd").find(last) != std::string::npos && sized_mnemonics.count(stem) != 0)
	{
		base = stem;
		size = last;
		return;
	}
	// branches and traps: the size is implied by the length
	if (mnemonic[0] == 'b' && mnemonic.size() >= 3)
	{
		// The two condition letters are taken before the size, so "bcs" remains a branch on cs,
		// while "bccs" becomes "bcc" with size 's'.
		std::string cond = mnemonic.substr(1, 2);
		std::string tail = mnemonic.substr(3);
		if ((cond == "ra" || cond == "sr" || is_condition(cond, true)) &&
		    (tail.empty() || (tail.size() == 1 && std::string("swl").find(tail) != std::string::npos)))
		{
			base = "b" + cond;
			size = tail.empty() ? 0 : tail[0];
			return;
		}
	}
	if (mnemonic.compare(0, 4, "trap") == 0 && mnemonic.size() > 4 && mnemonic != "trapv")
	{
		std::string rest = mnemonic.substr(4);
		char tail = rest.back();
		if ((tail == 'w' || tail == 'l') && is_condition(rest.substr(0, rest.size() - 1), false))
		{
			base = "trap" + rest.substr(0, rest.size() - 1);
			size = tail;
		}
	}
}

}

// Trailing notes go before the operand split, since their text would otherwise end up in the last
// operand. The target number is saved first because the operand loop needs it for (d16,PC).
std::string m68k_canonical_ours(const std::string &input)
{
	std::string text = input;
	// the target of a (d16,PC) operand, printed behind the line
	std::string target;
	size_t trailer = text.rfind("; (");
	if (trailer != std::string::npos && text.back() == ')' &&
	    is_number(text.substr(trailer + 3, text.size() - trailer - 4)))
	{
		target = text.substr(trailer + 3, text.size() - trailer - 4);
		text.erase(trailer);
	}
	// the CPUs a form belongs to
	for (const char *note : { "; (1+)", "; (2+)", "; (2)", "; (4)", " (2-3)", "; (2,3)", "; (4+)", "; (?)" })
	{
		// A note is removed only when it ends the line; the same characters further left stay.
		size_t at = text.rfind(note);
		if (at != std::string::npos && at + strlen(note) == text.size())
			text.erase(at);
	}
	for (const char *comment : { "; illegal", "; opcode 1010", "; opcode 1111" })
	{
		size_t at = text.find(comment);
		if (at != std::string::npos)
			text.erase(at);
	}
	text = dasmref_squeeze(text);

	size_t blank = text.find(' ');
	std::string mnemonic = text.substr(0, blank);
	std::vector<std::string> operands = blank == std::string::npos ? std::vector<std::string>()
	                                                               : dasmref_split(text.substr(blank + 1), ',');
	size_t dot = mnemonic.find('.');
	// Only a single letter behind the first dot counts as a size; otherwise size is 0 and
	// unsized_mask chooses the immediate's width.
	char size = dot != std::string::npos && dot + 2 == mnemonic.size() ? mnemonic.back() : 0;

	if (mnemonic.compare(0, 2, "pb") == 0 && operands.size() == 1 && is_hex(operands[0]))
	{
		// ours prints the target of the memory unit's branches in hex without "$"
		operands[0] = std::to_string(hex_value(operands[0]));
	}
	for (std::string &op : operands)
	{
		// a bit field's "{offset:width}" stays as it is
		std::string field;
		size_t brace = op.find('{');
		if (brace != std::string::npos && brace > 0)
		{
			field = op.substr(brace);
			op.erase(brace);
		}
		op = size != 0 ? masked_immediate(op, size) : masked_immediate_by(op, unsized_mask(mnemonic));
		// absolute words are sign-extended, longs print as they are
		if (op.size() > 2 && op.compare(op.size() - 2, 2, ".w") == 0 && is_number(op.substr(0, op.size() - 2)) &&
		    op.find('(') == std::string::npos)
		{
			// strtoul stops at the ".w". The value 32768 becomes -32768 as a 16-bit number and
			// prints as 4294934528, the 32-bit address it stands for.
			uint32_t value = uint32_t(strtoul(op.c_str(), nullptr, 10));
			op = std::to_string(uint32_t(int32_t(int16_t(value))));
		}
		else if (op.size() > 2 && op.compare(op.size() - 2, 2, ".l") == 0 && is_number(op.substr(0, op.size() - 2)))
			op.erase(op.size() - 2);
		// PC-relative: (d16,PC) as its target, other displacements left out
		size_t pc = op.find(",pc");
		if (pc != std::string::npos)
		{
			size_t open = op.find_last_of("([", pc);
			if (open != std::string::npos && is_number(op.substr(open + 1, pc - open - 1)))
			{
				// With the target 4114, "(16,pc)" becomes "(4114,pc)". The comparison holds only
				// if pc is the last part, so "(16,pc,d1.w)" takes the other path and becomes
				// "(pc,d1.w)", the form full_format produces.
				if (!target.empty() && op == "(" + op.substr(1, pc - 1) + ",pc)")
					op = "(" + target + ",pc)";
				else
					op.erase(open + 1, pc - open);
			}
		}
		op += field;
	}
	if (mnemonic == "movep.w" || mnemonic == "movep.l")
	{
		// ours shows the displacement unsigned
		for (std::string &op : operands)
			if (op.size() > 3 && op[0] == '(' && is_number(op.substr(1, op.find(',') - 1)))
			{
				size_t comma = op.find(',');
				// strtol stops at the comma, and the cast restores the sign: "(65534,a0)" becomes
				// "(-2,a0)".
				int value = int16_t(strtol(op.c_str() + 1, nullptr, 10));
				op = "(" + std::to_string(value) + op.substr(comma);
			}
	}
	if (mnemonic.compare(0, 6, "move16") == 0)
	{
		// ours prints the absolute address of move16 with "#"
		for (std::string &op : operands)
			if (op[0] == '#')
				op.erase(0, 1);
	}
	if (mnemonic.compare(0, 7, "pflushn") == 0 || (mnemonic.compare(0, 6, "pflush") == 0 && mnemonic.find('(') != std::string::npos))
	{
		// The first operand can be attached to the mnemonic without a blank. It is moved to the
		// front of the list so that it is joined like any other operand.
		size_t open = mnemonic.find('(');
		if (open != std::string::npos)
		{
			operands.insert(operands.begin(), mnemonic.substr(open));
			mnemonic.erase(open);
		}
	}
	if (mnemonic == "fmovem.x" || mnemonic == "fmovem.l")
		for (std::string &op : operands)
		{
			// Memory operands and immediates are skipped; only register lists are expanded to the
			// fixed order that the MIT side uses too.
			if (op.find("fp") != std::string::npos && op.find('(') == std::string::npos && op[0] != '#')
				op = mnemonic == "fmovem.x" ? fp_register_set(op) : fp_control_set(op);
		}
	if (operands.empty())
		return mnemonic;
	return mnemonic + " " + dasmref_join(operands, ",");
}

// The size has to be split off before the operand loop, which needs it to mask immediates. The
// forms that join or reorder operands come after the loop, when each operand already has its final
// spelling.
std::string m68k_canonical_mit(const std::string &input)
{
	std::string text = dasmref_squeeze(input);
	size_t blank = text.find(' ');
	std::string mnemonic = text.substr(0, blank);
	std::vector<std::string> operands = blank == std::string::npos ? std::vector<std::string>()
	                                                               : dasmref_split(text.substr(blank + 1), ',');
	if (mnemonic == ".short")
		return "dc.w " + dasmref_join(operands, ",");

	std::string base;
	char size;
	split_size(mnemonic, base, size);

	// sizes that ours leaves out: implied by the length (branches, traps,
	// link) or by the register (CCR, SR, USP); the immediates of link stay
	// signed as ours prints them
	bool drop_size = (base[0] == 'b' && base.size() == 3 && size != 0) || base.compare(0, 4, "trap") == 0 || base == "link";
	bool mask = base != "link";
	// This test needs the "%" names and so must run before the next loop strips them. One such
	// operand is enough to drop the size.
	for (std::string &op : operands)
		if (op == "%sr" || op == "%ccr" || op == "%usp")
			drop_size = true;
	for (std::string &op : operands)
	{
		if (mask)
			op = size != 0 ? masked_immediate(op, size) : masked_immediate_by(op, unsized_mask(base));
		// the k-factor of fmove.p stays behind the operand
		std::string field;
		size_t brace = op.find('{');
		if (brace != std::string::npos && brace > 0)
		{
			field = op.substr(brace);
			op.erase(brace);
		}
		std::string memory;
		// Memory is tried first because "%a0@" also starts with "%" and would otherwise be taken
		// for a register list. Only movem merges its registers into runs.
		if (memory_operand(op, memory))
			op = memory + field;
		else if (op[0] == '%')
			op = (base == "movem" ? movem_list(op) : register_list(op)) + field;
		else
			op += field;
	}
	if (base == "dbf")
		base = "dbra";
	if (base == "bkpt" && !operands.empty())
		operands[0] = "#" + operands[0];
	if (base.compare(0, 4, "cinv") == 0 || base.compare(0, 5, "cpush") == 0)
	{
		// The position in this table is the number that replaces the name, so "dc" becomes "1".
		static const char *const caches[4] = { "nc", "dc", "ic", "bc" };
		for (int i = 0; i < 4; i++)
			if (!operands.empty() && operands[0] == caches[i])
				operands[0] = std::to_string(i);
	}
	if (base.compare(0, 2, "bf") == 0 && operands.size() >= 3)
	{
		// "ea,offset,width" with the register first for bfins, last for the
		// extracting forms; ours writes "ea {offset:width}"
		bool register_first = base == "bfins";
		size_t ea = register_first ? 1 : 0;
		// bfins carries an extra register in front and so needs four operands; with three it is
		// left as it is.
		if (ea + 2 < operands.size())
		{
			// a width of 0 is 32
			std::string width = operands[ea + 2] == "0" ? "32" : operands[ea + 2];
			// "bfextu %d0,4,8,%d1" ends as "bfextu d1,d0{4:8}".
			std::string field = operands[ea] + "{" + operands[ea + 1] + ":" + width + "}";
			std::vector<std::string> out;
			if (register_first)
				out.push_back(operands[0]);
			else if (operands.size() > 3)
				out.push_back(operands[3]);
			out.push_back(field);
			operands = out;
		}
	}
	if ((base == "mulu" || base == "muls") && size == 'l' && operands.size() == 3)
		operands = { operands[0], operands[1] + "-" + operands[2] };
	if ((base == "divu" || base == "divs") && size == 'l' && operands.size() == 3)
		operands = { operands[0], operands[1] + ":" + operands[2] };
	if ((base == "divul" || base == "divsl") && size == 'l' && operands.size() == 3)
	{
		// Equal registers mean that no separate remainder is kept, which is the plain form:
		// "divull %d0,%d1,%d1" becomes "divu.l d0,d1".
		if (operands[1] == operands[2])
		{
			base.pop_back();
			operands = { operands[0], operands[1] };
		}
		else
			operands = { operands[0], operands[1] + ":" + operands[2] };
	}
	if (base == "cas2" && operands.size() == 6)
	{
		// the two address registers print as "%a0@" or, data registers, "@(%d0)"
		auto inner = [](const std::string &op) {
			// An address register has already become "(a0)" in the loop, while "@(%d0)" was
			// rejected by memory_operand and still has its "%". Taking the inside of the brackets
			// and passing it through register_name handles both.
			size_t open = op.find('(');
			size_t close = op.rfind(')');
			return open == std::string::npos || close == std::string::npos ? op
			                                                               : register_name(op.substr(open + 1, close - open - 1));
		};
		operands = { operands[0] + ":" + operands[1] + ":" + operands[2] + ":" + operands[3],
			         "(" + inner(operands[4]) + "):(" + inner(operands[5]) + ")" };
	}
	if ((base == "movem" && size == 'l') || (base == "movem" && size == 'w'))
		for (std::string &op : operands)
			if (op == "#0")
				op = "";
	if (base == "fmovem" || (base == "fmove" && size == 'l'))
		for (std::string &op : operands)
		{
			if (op.find("fp") == std::string::npos || op.find('(') != std::string::npos)
				continue;
			// A move to or from a control register is spelled fmovem here: "fmovel %d0,%fpcr"
			// becomes "fmovem.l d0,fpcr". A plain fmove.l of a data register keeps its name.
			if (op.find("fpcr") != std::string::npos || op.find("fpsr") != std::string::npos ||
			    op.find("fpiar") != std::string::npos)
			{
				op = fp_control_set(op);
				base = "fmovem";
			}
			else if (base == "fmovem")
				op = fp_register_set(op);
		}

	std::string out = base;
	if (size != 0 && !drop_size)
		out += std::string(".") + size;
	if (operands.empty())
		return out;
	return out + " " + dasmref_join(operands, ",");
}

// The mnemonic with its size comes first, then the operands in order; a text without a blank gives
// one element.
std::vector<std::string> m68k_canonical_split(const std::string &text)
{
	size_t blank = text.find(' ');
	std::vector<std::string> parts = { text.substr(0, blank) };
	if (blank != std::string::npos)
		for (const std::string &op : dasmref_split(text.substr(blank + 1), ','))
			parts.push_back(op);
	return parts;
}

bool m68k_canonical_matches(const std::string &ours, const std::string &reference)
{
	size_t open = reference.find('<');
	if (open == std::string::npos)
		return ours == reference;
	size_t close = reference.find('>', open);
	std::string head = reference.substr(0, open);
	std::string tail = reference.substr(close + 1);
	for (const std::string &reading : dasmref_split(reference.substr(open + 1, close - open - 1), '|'))
		if (m68k_canonical_matches(ours, head + reading + tail))
			return true;
	return false;
}
