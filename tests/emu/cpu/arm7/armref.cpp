// armref.cpp - capstone's ARM and Thumb text brought to the form of ours.
#include "armref.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

bool starts_with(const std::string &text, const char *prefix)
{
	// compare clamps its count to the length of the text, so a text shorter than the prefix
	// compares unequal and nothing is read past its end.
	return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool ends_with(const std::string &text, const char *suffix)
{
	size_t length = std::char_traits<char>::length(suffix);
	return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The mnemonic and the operands of a text with one blank behind the mnemonic.
void split_line(const std::string &text, std::string &mnemonic, std::vector<std::string> &operands)
{
	size_t blank = text.find(' ');
	// Without a blank, find gives npos: substr then takes the whole text as the mnemonic and the
	// operands stay empty.
	mnemonic = text.substr(0, blank);
	operands.clear();
	if (blank != std::string::npos)
		operands = dasmref_split(text.substr(blank + 1), ',');
}

std::string make_line(const std::string &mnemonic, const std::vector<std::string> &operands)
{
	return operands.empty() ? mnemonic : mnemonic + " " + dasmref_join(operands, ",");
}

// sp, lr, pc and the other named registers as r9-r15, whole words only.
std::string register_numbers(const std::string &text)
{
	static const char *const names[7][2] = { { "sb", "r9" },  { "sl", "r10" }, { "fp", "r11" }, { "ip", "r12" },
		                                     { "sp", "r13" }, { "lr", "r14" }, { "pc", "r15" } };
	std::string out;
	for (size_t i = 0; i < text.size();)
	{
		if (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')
		{
			// The whole run of letters, digits and underscores is taken before it is compared, so
			// "[sp,#4]" becomes "[r13,#4]" while "spsr_fc" keeps its sp.
			size_t end = i;
			while (end < text.size() && (isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
				end++;
			std::string word = text.substr(i, end - i);
			for (const auto &name : names)
				if (word == name[0])
					word = name[1];
			out += word;
			i = end;
		}
		else
			out += text[i++];
	}
	return out;
}

// A register list as a set: "{r0-r3,r15}" in ascending runs, as ours prints
// LDM and STM lists (ranges of two or more), or every register listed
// ("{r4,r14}") for Thumb.
uint32_t list_mask(const std::string &list)
{
	uint32_t mask = 0;
	// In a list without braces find gives npos, and npos + 1 wraps to 0, so "r0,r1" is read from
	// its start. The Thumb functions pass joined operands and rely on this.
	std::string inner = list.substr(list.find('{') + 1);
	inner = inner.substr(0, inner.find('}'));
	for (const std::string &item : dasmref_split(inner, ','))
	{
		// Only numbered names count, so register_numbers has to run first: "lr" would be dropped
		// without a sign, "r14" sets bit 14.
		if (item.size() < 2 || item[0] != 'r')
			continue;
		size_t dash = item.find('-');
		int first = atoi(item.c_str() + 1);
		// dash + 2 steps over "-r": in "r4-r7" the dash is at 2 and atoi reads the 7 at 4.
		int last = dash == std::string::npos ? first : atoi(item.c_str() + dash + 2);
		for (int r = first; r <= last && r < 16; r++)
			mask |= 1u << r;
	}
	return mask;
}

std::string list_runs(uint32_t mask)
{
	std::vector<std::string> runs;
	for (int r = 0; r < 16; r++)
	{
		if (!(mask >> r & 1))
			continue;
		// Mask 0x4013 gives "{r0-r1,r4,r14}": from r0 the run reaches 1, while bits 4 and 14 have
		// no neighbour and stand alone.
		int last = r;
		while (last < 15 && (mask >> (last + 1) & 1))
			last++;
		runs.push_back(last > r ? "r" + std::to_string(r) + "-r" + std::to_string(last) : "r" + std::to_string(r));
		// The loop's own increment then goes on behind the run, so no register is listed twice.
		r = last;
	}
	return "{" + dasmref_join(runs, ",") + "}";
}

std::string list_each(uint32_t mask)
{
	std::vector<std::string> names;
	for (int r = 0; r < 16; r++)
		if (mask >> r & 1)
			names.push_back("r" + std::to_string(r));
	return "{" + dasmref_join(names, ",") + "}";
}

/* ----- unified mnemonics ----- */

const char *const condition_names[] = { "eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc",
	                                    "hi", "ls", "ge", "lt", "gt", "le", "hs", "lo" };

// "hs" and "lo" are "cs" and "cc"; empty when text is no condition.
std::string condition_of(const std::string &text)
{
	// A text that is not in the table gives "?", and so do "al" and the empty text; parse_ual
	// therefore tests for a missing condition before it calls this.
	for (const char *name : condition_names)
		if (text == name)
			return text == "hs" ? "cs" : text == "lo" ? "cc" : text;
	return "?";
}

// One operation with the letters that unified syntax may put between it and the condition.
struct base_form
{
	const char *name;
	const char *suffixes; // '|' between them; every form may have none
};

// The order of the rows does not matter, because parse_ual keeps the longest name that fits. An
// operation without a row makes parse_ual fail, which arm_later_architecture takes as a sign of a
// later architecture.
const base_form base_forms[] = {
	{ "and", "s" },
	{ "eor", "s" },
	{ "sub", "s" },
	{ "rsb", "s" },
	{ "add", "s" },
	{ "adc", "s" },
	{ "sbc", "s" },
	{ "rsc", "s" },
	{ "tst", "" },
	{ "teq", "" },
	{ "cmp", "" },
	{ "cmn", "" },
	{ "orr", "s" },
	{ "mov", "s" },
	{ "bic", "s" },
	{ "mvn", "s" },
	{ "lsl", "s" },
	{ "lsr", "s" },
	{ "asr", "s" },
	{ "ror", "s" },
	{ "rrx", "s" },
	{ "mul", "s" },
	{ "mla", "s" },
	{ "umull", "s" },
	{ "umlal", "s" },
	{ "smull", "s" },
	{ "smlal", "s" },
	{ "smlabb", "" },
	{ "smlabt", "" },
	{ "smlatb", "" },
	{ "smlatt", "" },
	{ "smlalbb", "" },
	{ "smlalbt", "" },
	{ "smlaltb", "" },
	{ "smlaltt", "" },
	{ "smulbb", "" },
	{ "smulbt", "" },
	{ "smultb", "" },
	{ "smultt", "" },
	{ "smulwb", "" },
	{ "smulwt", "" },
	{ "smlawb", "" },
	{ "smlawt", "" },
	{ "qadd", "" },
	{ "qsub", "" },
	{ "qdadd", "" },
	{ "qdsub", "" },
	{ "clz", "" },
	{ "ldr", "bt|sb|sh|b|h|t" },
	{ "str", "bt|b|h|t" },
	{ "ldrd", "" },
	{ "strd", "" },
	{ "swp", "b" },
	{ "ldm", "ia|ib|da|db" },
	{ "stm", "ia|ib|da|db" },
	{ "push", "" },
	{ "pop", "" },
	{ "b", "" },
	{ "bl", "" },
	{ "bx", "" },
	{ "ldc", "l" },
	{ "stc", "l" },
	{ "mrc", "" },
	{ "mcr", "" },
	{ "cdp", "" },
	{ "svc", "" },
	{ "mrs", "" },
	{ "msr", "" },
};

// cond holds a name as condition_of returns it, so never "hs" or "lo", and is empty for an
// unconditional instruction.
struct ual_mnemonic
{
	std::string base, suffix, cond;
};

// Splits a unified mnemonic into its operation, flag or size letters and
// condition; the longest operation that leaves a valid rest wins.
bool parse_ual(const std::string &mnemonic, ual_mnemonic &out)
{
	bool found = false;
	for (const base_form &form : base_forms)
	{
		std::string base = form.name;
		// found is tested before the lengths because out may still hold an earlier result. A
		// longer name replaces a shorter one only if its rest is valid: in "bls", bl would leave
		// "s", so b with "ls" stands, while "bleq" goes to bl with "eq".
		if (!starts_with(mnemonic, form.name) || (found && base.size() <= out.base.size()))
			continue;
		std::string rest = mnemonic.substr(base.size());
		std::vector<std::string> suffixes = dasmref_split(form.suffixes, '|');
		// The empty suffix is tried last: "ldcls" first fails as ldc, "l" and the rest "s", then
		// fits as ldc with the condition "ls".
		suffixes.push_back("");
		for (const std::string &suffix : suffixes)
		{
			if (!starts_with(rest, suffix.c_str()))
				continue;
			std::string cond = rest.substr(suffix.size());
			if (cond.empty() || condition_of(cond) != "?")
			{
				out = { base, suffix, cond.empty() ? "" : condition_of(cond) };
				found = true;
				break;
			}
		}
	}
	return found;
}

bool is_data_processing(const std::string &base)
{
	static const std::set<std::string> names = { "and", "eor", "sub", "rsb", "add", "adc", "sbc", "rsc",
		                                         "tst", "teq", "cmp", "cmn", "orr", "mov", "bic", "mvn" };
	return names.count(base) != 0;
}

bool is_shift(const std::string &base)
{
	return base == "lsl" || base == "lsr" || base == "asr" || base == "ror" || base == "rrx";
}

// "#a,#b" (an immediate with its rotation) as the value.
std::string rotated_immediate(const std::string &value, const std::string &rotation)
{
	// The + 1 skips the "#". "#255" with "#8" is 255 rotated right by 8, which gives "#4278190080"
	// (0xff000000).
	uint32_t v = uint32_t(strtoul(value.c_str() + 1, nullptr, 10));
	unsigned r = unsigned(strtoul(rotation.c_str() + 1, nullptr, 10)) & 31;
	// A rotation of 0 must skip this step, since shifting a 32-bit value left by 32 is undefined.
	if (r != 0)
		v = v >> r | v << (32 - r);
	return "#" + std::to_string(v);
}

// An offset of -0 as 0: the sign of a zero offset is left to each side.
std::string zero_sign(const std::string &text)
{
	std::string out = text;
	for (size_t at = 0; (at = out.find("-#0", at)) != std::string::npos;)
	{
		// A digit behind the 0 belongs to a longer number, whose sign has to stay; moving on by 3
		// keeps find from stopping at the same place forever.
		if (at + 3 < out.size() && isdigit(static_cast<unsigned char>(out[at + 3])))
			at += 3;
		else
			out.erase(at, 1);
	}
	return out;
}

// Inside brackets: "-#" in front of negative offsets, shifts glued to their
// register.
std::string memory_operand(const std::string &op)
{
	std::string out = op;
	// "[r1,#-4]" becomes "[r1,-#4]", and below "[r1,r2,lsl#2]" becomes "[r1,r2lsl#2]".
	for (size_t at; (at = out.find("#-")) != std::string::npos;)
		out.replace(at, 2, "-#");
	for (const char *shift : { ",lsl", ",lsr", ",asr", ",ror", ",rrx" })
		for (size_t at; (at = out.find(shift)) != std::string::npos;)
			out.erase(at, 1);
	return zero_sign(out);
}

}

std::string arm_canonical_ours(const std::string &input)
{
	std::string text = dasmref_squeeze(input);
	// the address of a PC-relative load, printed behind the line
	if (!text.empty() && text.back() == ')' && text.find("[r15") != std::string::npos)
		text.erase(text.rfind('('));
	for (size_t at; (at = text.find("{!}")) != std::string::npos;)
		text.replace(at, 3, "!");
	// a rotation by 0 prints as ROR #32: it is RRX
	for (size_t at; (at = text.find("ror#32")) != std::string::npos;)
		text.replace(at, 6, "rrx");
	return zero_sign(text);
}

std::string arm_capstone_base(const std::string &input)
{
	std::string text = dasmref_squeeze(input);
	ual_mnemonic ual;
	// Only the mnemonic is read, so the registers need no renaming here. A text without a blank is
	// taken whole.
	return parse_ual(text.substr(0, text.find(' ')), ual) ? ual.base : std::string();
}

// Splits the unified text once, then goes through the families of operations, where a branch that
// fits builds the line and returns. The order of the tests counts, since several look only at a
// prefix: plain smull and smlal must have returned before "smul" and "smlal" are tested. The sign
// of zero offsets is left to arm_canonical_capstone.
static std::string canonical_capstone(arm_decoder decoder, uint32_t word, const std::string &input)
{
	std::string text = dasmref_squeeze(register_numbers(input));
	std::string mnemonic;
	std::vector<std::string> ops;
	split_line(text, mnemonic, ops);
	ual_mnemonic ual;
	// An unknown mnemonic keeps its unified form, with only the registers renamed and the blanks
	// removed.
	if (!parse_ual(mnemonic, ual))
		return text;
	const std::string &base = ual.base;
	const std::string &cond = ual.cond;
	bool s = ual.suffix == "s";

	if (is_data_processing(base) || is_shift(base))
	{
		std::string op = base;
		if (is_shift(base))
		{
			// MOV with a shifted register
			op = "mov";
			// rrx has no amount, so "rrx r0,r1" becomes "mov r0,r1,rrx"; the other shifts bring
			// theirs along, and "lsl r1,r2,#2" becomes "mov r1,r2,lsl#2".
			if (base == "rrx" && ops.size() == 2)
				ops = { ops[0], ops[1] + ",rrx" };
			else if (ops.size() == 3)
				ops = { ops[0], ops[1] + "," + base + ops[2] };
		}
		// Two immediates at the end are a value and its rotation: "mov r0,#255,#8" becomes "mov
		// r0,#4278190080".
		if (ops.size() >= 2 && ops[ops.size() - 2][0] == '#' && ops.back()[0] == '#')
		{
			ops[ops.size() - 2] = rotated_immediate(ops[ops.size() - 2], ops.back());
			ops.pop_back();
		}
		// "r2,lsl #2": the shift glued to the register operand
		if (ops.size() >= 2)
		{
			std::string last = ops.back();
			for (const char *shift : { "lsl", "lsr", "asr", "ror", "rrx" })
				if (starts_with(last, shift))
				{
					ops.pop_back();
					ops.back() += "," + last;
					break;
				}
		}
		// Unified comparisons set the flags without an s, but the canonical form has one: "cmpeq"
		// becomes "cmpeqs". Elsewhere the s moves behind the condition, "addseq" to "addeqs".
		bool compare = base == "tst" || base == "teq" || base == "cmp" || base == "cmn";
		return make_line(op + cond + (s || compare ? "s" : ""), ops);
	}
	if (base == "mul" || base == "mla" || base == "umull" || base == "umlal" || base == "smull" || base == "smlal")
		return make_line(base + cond + (s ? "s" : ""), ops);
	// ours prints no condition for these
	if (starts_with(base, "smlal") && ops.size() == 4)
		return make_line(base, { ops[1], ops[0], ops[2], ops[3] });
	// The accumulator moves up behind the destination: "smlabb r0,r1,r2,r3" becomes "smlabb
	// r0,r3,r1,r2". The length of 6 keeps smlal and its halfword forms out.
	if (starts_with(base, "smla") && !starts_with(base, "smlaw") && base.size() == 6 && ops.size() == 4)
		return make_line(base, { ops[0], ops[3], ops[1], ops[2] });
	// These drop the condition as well, and their operands keep their order.
	if (starts_with(base, "smul") || starts_with(base, "smlaw") || starts_with(base, "q") || base == "clz")
		return make_line(base, ops);
	// The condition stands inside the name here: "bxne" becomes "bnex".
	if (base == "bx")
		return make_line("b" + cond + "x", ops);
	if (base == "b" || base == "bl")
	{
		for (std::string &op : ops)
			if (op[0] == '#')
				op.erase(0, 1);
		return make_line(base + cond, ops);
	}
	if (base == "svc")
	{
		for (std::string &op : ops)
			if (op[0] == '#')
				op.erase(0, 1);
		return make_line("swi" + cond, ops);
	}
	// The size letter goes behind the condition: "swpbeq" becomes "swpeqb".
	if (base == "swp")
		return make_line("swp" + cond + ual.suffix, ops);
	if (base == "mrs")
	{
		for (std::string &op : ops)
			if (starts_with(op, "apsr"))
				op = "cpsr";
		return make_line("mrs" + cond, ops);
	}
	// An immediate with a separate rotation is folded into one value first, so that the branch
	// below, which wants two operands, takes it too.
	if (base == "msr" && ops.size() == 3 && ops[1][0] == '#' && ops[2][0] == '#')
		ops = { ops[0], rotated_immediate(ops[1], ops[2]) };
	if (base == "msr" && ops.size() == 2)
	{
		// fields: ours shows only whether the control field (c) is written
		std::string psr = ops[0].substr(0, 4) == "spsr" ? "spsr" : "cpsr";
		size_t underscore = ops[0].find('_');
		// The search starts at the underscore to pass the c of "cpsr" itself. apsr is ruled out by
		// name, because the c in "apsr_nzcvq" is the carry flag and not the control field.
		bool control = !starts_with(ops[0], "apsr") && underscore != std::string::npos &&
		               ops[0].find('c', underscore) != std::string::npos;
		// The form for an immediate also shows bits 12-15 as a register, and these come from the
		// word: 0xe328f101 has 15 there, so "#1073741824" becomes "r15,#1073741824".
		std::string operand = ops[1][0] == '#' ? "r" + std::to_string((word >> 12) & 15) + "," + ops[1] : ops[1];
		return "msr" + cond + (control ? "" : "f") + " " + psr + "," + operand;
	}
	if (base == "ldrd" || base == "strd")
	{
		// Capstone lists both registers of the pair, and only the first is kept: "ldrd r0,r1,[r2]"
		// ends as "ldrd r0,[r2,#0]". A post-indexed offset leaves three operands, so the two
		// insertions below pass it by.
		if (ops.size() >= 3)
			ops.erase(ops.begin() + 1);
		for (std::string &op : ops)
			op = memory_operand(op);
		// ours prints an immediate offset of 0 too
		if (ops.size() == 2 && ops[1].find(',') == std::string::npos && ends_with(ops[1], "]"))
			ops[1].insert(ops[1].size() - 1, ",#0");
		if (ops.size() == 2 && ends_with(ops[1], "]!") && ops[1].find(',') == std::string::npos)
			ops[1].insert(ops[1].size() - 2, ",#0");
		return make_line(base + cond, ops);
	}
	if (base == "ldr" || base == "str")
	{
		std::string suffix = ual.suffix;
		for (std::string &op : ops)
			op = memory_operand(op);
		// Halfword and signed loads and stores follow other rules than words and bytes: they keep
		// a zero offset, and their "!" stays behind the bracket instead of moving to the mnemonic.
		bool halfword = suffix == "h" || suffix == "sb" || suffix == "sh";
		std::string write_back;
		if (ops.size() >= 2 && ends_with(ops[1], "]!") && !halfword)
		{
			// The mark ends up behind the mnemonic: "ldrbeq r0,[r1,#4]!" becomes "ldreqb!
			// r0,[r1,#4]".
			write_back = "!";
			ops[1].pop_back();
		}
		// the post-indexed offset follows the bracket: "[r1],#4", "[r1],-r3lsl#2"
		if (ops.size() >= 3)
			ops = { ops[0], ops[1] + "," + dasmref_join(std::vector<std::string>(ops.begin() + 2, ops.end()), "") };
		if (ops.size() == 2)
		{
			std::string &m = ops[1];
			for (const char *zero : { ",#0]", ",-#0]" })
				if (m.find(zero) != std::string::npos && !halfword)
					m.replace(m.find(zero), std::char_traits<char>::length(zero), "]");
			if (!halfword && (ends_with(m, "],#0") || ends_with(m, "],-#0")))
				m.erase(m.rfind(','));
			// "[r1]" becomes "[r1,#0]" for a halfword, while the lines above have removed the zero
			// offset of a word or byte.
			if (halfword && m.find(',') == std::string::npos)
				m.insert(m.find(']'), ",#0");
			if (ends_with(m, "-#0"))
				m.replace(m.size() - 3, 3, "#0");
			if (decoder == ARM_DECODER_EARLY)
			{
				// the early decoder prints an immediate offset behind the
				// bracket and a register offset inside it, whether the
				// address is pre- or post-indexed
				size_t comma = m.find(',');
				size_t close = m.find(']');
				// A minus may come before the "#", because memory_operand has already turned "#-4"
				// into "-#4".
				bool immediate =
					comma != std::string::npos && (m[comma + 1] == '#' || (m[comma + 1] == '-' && m[comma + 2] == '#'));
				// "[r1,#4]" becomes "[r1],#4", and what follows the bracket, such as the "!" of a
				// halfword form, is dropped. The other way round, "[r1],r3" becomes "[r1,r3]".
				// Without an offset, "[r1]" becomes "[r1],#0".
				if (immediate && comma < close)
					m = m.substr(0, comma) + "]," + m.substr(comma + 1, close - comma - 1);
				else if (comma != std::string::npos && !immediate && comma > close)
					m = m.substr(0, close) + "," + m.substr(comma + 1) + "]";
				else if (comma == std::string::npos)
					m += ",#0";
			}
		}
		return make_line(base + cond + suffix + write_back, ops);
	}
	if (base == "ldm" || base == "stm" || base == "push" || base == "pop")
	{
		// The letters come in the order p (the address steps before each transfer), u (upwards), ^
		// and w (write-back).
		std::string letters;
		std::string rn = "r13";
		std::string list;
		bool user = false;
		if (base == "push" || base == "pop")
		{
			// push is STMDB and pop is LDMIA on r13 with write-back: "push {r4,lr}" becomes "stmpw
			// [r13],{r4,r14}".
			letters = base == "push" ? "pw" : "uw";
			list = ops.empty() ? "{}" : ops[0];
		}
		else if (ops.size() == 2)
		{
			std::string mode = ual.suffix.empty() ? "ia" : ual.suffix;
			// Decrement after has neither p nor u, so "da" leaves the letters empty.
			letters = mode == "ia" ? "u" : mode == "ib" ? "pu" : mode == "db" ? "p" : "";
			rn = ops[0];
			if (ends_with(rn, "!"))
				rn.pop_back();
			list = ops[1];
			if (ends_with(list, "^"))
			{
				user = true;
				list.pop_back();
			}
			if (user)
				letters += "^";
			// rn is a copy that has lost its "!", so the test looks at ops[0]. "ldmdb
			// r0!,{r1,r2}^" becomes "ldmp^w [r0],{r1-r2}".
			if (ends_with(ops[0], "!"))
				letters += "w";
		}
		std::string op = base == "push" ? "stm" : base == "pop" ? "ldm" : base;
		return op + cond + letters + " [" + rn + "]," + list_runs(list_mask(list));
	}
	if (base == "ldc" || base == "stc")
	{
		for (std::string &op : ops)
			op = memory_operand(op);
		if (ops.size() == 4)
		{
			// ours shows the write-back bit of a post-indexed address as
			// "!", and the option of an unindexed one as an offset of 4
			// times its value
			std::string offset = ops[3];
			// With "[r3]" before it, an option of "{2}" gives "[r3],#8" and "{0}" plain "[r3]"; a
			// post-indexed "#4" gives "[r3],#4!" and "#0" gives "[r3]!".
			if (offset[0] == '{')
			{
				unsigned option = unsigned(strtoul(offset.c_str() + 1, nullptr, 10));
				ops = { ops[0], ops[1], option == 0 ? ops[2] : ops[2] + ",#" + std::to_string(option * 4) };
			}
			else
				ops = { ops[0], ops[1], offset == "#0" ? ops[2] + "!" : ops[2] + "," + offset + "!" };
		}
		if (ops.size() == 3)
		{
			std::string &m = ops[2];
			if (m.find(",#0]") != std::string::npos)
				m.replace(m.find(",#0]"), 4, "]");
		}
		return make_line(base + cond + ual.suffix, ops);
	}
	if (base == "mrc" || base == "mcr" || base == "cdp")
	{
		for (std::string &op : ops)
		{
			if (op[0] == '#')
				op.erase(0, 1);
			// A transfer to r15 changes only the flags, so unified syntax writes apsr_nzcv in its
			// place.
			if (starts_with(op, "apsr"))
				op = "r15";
		}
		if (decoder == ARM_DECODER_EARLY && ops.size() == 6)
		{
			// For the early decoder a cdp line is the whole word in hex, whatever the operands
			// are.
			if (base == "cdp")
			{
				char hex[16];
				snprintf(hex, sizeof(hex), "%08x", word);
				return "cdp" + cond + " " + hex;
			}
			// "mrc p15,0,r1,c2,c3,0" becomes "mrc r1,cr2{crm3,q0}"; the coprocessor number and the
			// first opcode do not appear.
			return base + cond + " " + ops[2] + ",cr" + ops[3].substr(1) + "{crm" + ops[4].substr(1) + ",q" + ops[5] +
			       "}";
		}
		// A last opcode of 0 is left out, any other value stays.
		if (ops.size() == 6 && ops[5] == "0")
			ops.pop_back();
		return make_line(base + cond, ops);
	}
	// A known operation gets here when its number of operands fits no branch, as with an msr of
	// neither two operands nor two trailing immediates.
	return text;
}

std::string arm_canonical_capstone(arm_decoder decoder, uint32_t word, const std::string &text)
{
	return zero_sign(canonical_capstone(decoder, word, text));
}

uint32_t arm_word(const std::vector<uint8_t> &bytes)
{
	// The lowest byte comes first: 01 20 a0 e3 is 0xe3a02001. The casts come before the shifts so
	// that the top byte is not shifted into the sign of an int. At least four bytes are required.
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

const char *arm_later_architecture(uint32_t word, const std::string &reference)
{
	if (word >> 28 == 15)
		return "condition NV prints as the instruction with the suffix NV; the reference reads the unconditional "
			   "space of later architectures";
	// This must come before the test of the mnemonic, since ".byte" has no base either and would
	// be given the wrong reason.
	if (starts_with(reference, ".byte"))
		return "encodings that the architecture leaves unpredictable or undefined print as the instruction whose "
			   "test they pass";
	if (arm_capstone_base(reference).empty())
		return "the reference decodes an instruction of a later architecture";
	return nullptr;
}

std::vector<std::vector<uint8_t>> arm_sweep_cases()
{
	std::vector<std::vector<uint8_t>> cases;
	for (uint32_t cond : { 0xe0000000u, 0x00000000u })
		for (uint32_t field : { 0x00000000u, 0x00012300u, 0x000fef0fu })
			for (uint32_t major = 0; major < 256; major++)
				for (uint32_t minor = 0; minor < 16; minor++)
				{
					// The field values leave bits 4-7 and 20-27 clear, so the parts never overlap:
					// major 0x1a, field 0x12300 and minor 1 under 0xe0000000 give 0xe1a12310. The
					// loops make 2 * 3 * 256 * 16 = 24576 cases.
					uint32_t w = cond | major << 20 | field | minor << 4;
					cases.push_back({ uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24) });
				}
	return cases;
}

dasmref_rules arm_rules(arm_decoder decoder, const char *(*allowed)(const dasmref_pair &pair))
{
	// decoder is captured by value because the function object is used after this call has
	// returned.
	return { [](const std::vector<uint8_t> &, const std::string &text) { return arm_canonical_ours(text); },
		     [decoder](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &) {
				 return arm_canonical_capstone(decoder, arm_word(bytes), text);
			 },
		     nullptr, allowed, nullptr };
}

void arm_expect_matches_capstone(const std::string &cstool, const char *mode, cpu_disassemble_func dasm, size_t length,
                                 const std::vector<std::vector<uint8_t>> &cases, size_t slot,
                                 const std::vector<uint8_t> &filler, const dasmref_rules &rules, const char *what)
{
	// Both disassemblers get the same origin, so that the targets of relative branches agree.
	const uint32_t origin = 0x10000;
	std::vector<uint8_t> image = dasmref_layout(cases, slot, filler);
	std::string error;
	std::map<uint32_t, dasmref_line> reference = dasmref_cstool(cstool, mode, image, origin, error);
	// ASSERT_EQ returns from this function, so a failed cstool run reports its error and no
	// comparison against a useless reference follows.
	ASSERT_EQ(error, "");
	std::map<std::string, int> allowed;
	std::vector<std::string> mismatches =
		dasmref_compare(dasm, length, origin, slot, cases, reference, rules, &allowed);
	dasmref_report(what, mismatches);
	for (const auto &reason : allowed)
		printf("%s: %d allowed: %s\n", what, reason.second, reason.first.c_str());
}

/* ----- Thumb state ----- */

namespace {

// A hex number of ours, in decimal.
std::string hex_decimal(const std::string &digits)
{
	return std::to_string(strtoul(digits.c_str(), nullptr, 16));
}

// "#3fc" inside an operand as "#1020".
std::string hex_immediates(const std::string &op)
{
	std::string out;
	for (size_t i = 0; i < op.size(); i++)
	{
		out += op[i];
		if (op[i] == '#' || (op[i] == '-' && i > 0 && op[i - 1] == '#'))
		{
			size_t end = i + 1;
			// The sign is copied ahead of the digits: "#-1fc" becomes "#-508".
			if (end < op.size() && op[end] == '-')
				out += op[end++];
			size_t digits = end;
			while (end < op.size() && isxdigit(static_cast<unsigned char>(op[end])))
				end++;
			out += hex_decimal(op.substr(digits, end - digits));
			i = end - 1;
		}
	}
	return out;
}

}

std::string thumb_canonical_ours(uint32_t op, const std::string &input)
{
	std::string text = register_numbers(dasmref_squeeze(input));
	// "ldr r0 [r1 + #08]": a comma after the register, none of the "+"
	for (size_t at; (at = text.find("+")) != std::string::npos;)
		text.replace(at, 1, ",");
	if (starts_with(text, "ldr r") && text.find(" [") == std::string::npos)
	{
		size_t bracket = text.find('[');
		// Without the comma, the register and the bracket would count as one operand: "ldr r0[r1]"
		// becomes "ldr r0,[r1]".
		if (bracket != std::string::npos && text[bracket - 1] != ',')
			text.insert(bracket, ",");
	}
	std::string mnemonic;
	std::vector<std::string> ops;
	split_line(dasmref_squeeze(text), mnemonic, ops);
	if (!ops.empty() && ops.back().empty())
		ops.pop_back();
	if (mnemonic == "invalid")
		return mnemonic;

	// The ranges of op are Thumb formats, and they decide how a number reads. The amount of a
	// shift below 0x1800 only gets its "#", while 8-bit immediates and the offsets of loads,
	// stores and SP or PC sums are hex: "mov r0,ff" becomes "mov r0,#255".
	if (op < 0x1800 && ops.size() == 3)
		ops[2] = "#" + ops[2];
	else if (op >= 0x2000 && op < 0x4000 && ops.size() == 2)
		ops[1] = "#" + hex_decimal(ops[1]);
	else if ((op >= 0x4800 && op < 0x5000) || (op >= 0x6000 && op < 0xb100))
		for (std::string &o : ops)
			o = hex_immediates(o);
	if (op >= 0xb000 && op < 0xb100 && ops.size() == 2 && starts_with(ops[1], "#-"))
	{
		// ours adds a negative offset to SP
		mnemonic = "sub";
		ops[1] = "#" + ops[1].substr(2);
	}
	if (mnemonic == "ldsh")
		mnemonic = "ldrsh"; // ours names it LDSH
	// Splitting at commas may have cut the list apart; it is joined again, and list_each writes it
	// in ascending order without ranges.
	if ((mnemonic == "push" || mnemonic == "pop") && !ops.empty())
		ops = { list_each(list_mask(dasmref_join(ops, ","))) };
	if ((mnemonic == "stmia" || mnemonic == "ldmia") && ops.size() >= 2)
		ops = { ops[0], list_each(list_mask(dasmref_join(std::vector<std::string>(ops.begin() + 1, ops.end()), ","))) };
	// The target of a conditional branch is the hex number before any parenthesis: "10010(" gives
	// "#65552". For the unconditional branch further down it is the one inside.
	if (op >= 0xd000 && op < 0xde00 && ops.size() == 1)
		ops[0] = "#" + hex_decimal(ops[0].substr(0, ops[0].find('(')));
	if (op >= 0xdf00 && op < 0xe000 && ops.size() == 1)
		ops[0] = "#" + hex_decimal(ops[0]);
	if (op >= 0xe000 && op < 0xe800 && ops.size() == 1)
	{
		size_t open = ops[0].find('(');
		ops[0] = "#" + hex_decimal(ops[0].substr(open + 1, ops[0].size() - open - 2));
	}
	for (std::string &o : ops)
		if (ends_with(o, ",#0]"))
			o.replace(o.size() - 4, 4, "]");
	return make_line(mnemonic, ops);
}

std::string thumb_canonical_capstone(uint32_t op, const std::string &input)
{
	std::string text = dasmref_squeeze(register_numbers(input));
	std::string mnemonic;
	std::vector<std::string> ops;
	split_line(text, mnemonic, ops);
	if (mnemonic == ".byte")
		return "invalid";
	// the 16-bit data operations always set the flags
	static const std::set<std::string> flag_setting = { "movs", "lsls", "lsrs", "asrs", "adds", "subs",
		                                                "ands", "eors", "adcs", "sbcs", "rors", "negs",
		                                                "rsbs", "orrs", "muls", "bics", "mvns" };
	// The s has to go first, because the tests below look for "rsb", "mul", "mov" and "add"
	// without it.
	if (flag_setting.count(mnemonic) != 0)
		mnemonic.pop_back();
	// "rsbs r0,r1,#0" becomes "neg r0,r1".
	if (mnemonic == "rsb" && ops.size() == 3 && ops[2] == "#0")
	{
		mnemonic = "neg";
		ops.pop_back();
	}
	if (mnemonic == "mul" && ops.size() == 3)
		ops.pop_back();
	// Below 0x0800 the encoding is LSL by an immediate, and a shift by 0 is what capstone shows as
	// a move: "movs r0,r1" becomes "lsl r0,r1,#0".
	if (mnemonic == "mov" && op < 0x0800 && ops.size() == 2)
	{
		mnemonic = "lsl";
		ops.push_back("#0");
	}
	if (mnemonic == "add" && ops.size() == 3 && ops[0] == ops[2] && ops[1] == "r13")
		ops.pop_back(); // "add r0, sp, r0" is "add r0, sp"
	// adr is an addition to the PC: "adr r0,#4" becomes "add r0,r15,#4".
	if (mnemonic == "adr" && ops.size() == 2)
	{
		mnemonic = "add";
		ops.insert(ops.begin() + 1, "r15");
	}
	if (mnemonic == "svc")
		mnemonic = "swi";
	if (mnemonic == "bhs")
		mnemonic = "bcs";
	if (mnemonic == "blo")
		mnemonic = "bcc";
	if ((mnemonic == "ldm" || mnemonic == "stm") && ops.size() == 2)
	{
		mnemonic += "ia";
		if (!ends_with(ops[0], "!"))
			ops[0] += "!"; // ours shows the write-back also where the base is listed
	}
	if ((mnemonic == "push" || mnemonic == "pop") && !ops.empty())
		ops = { list_each(list_mask(dasmref_join(ops, ","))) };
	// This relies on the step above having added "ia" to ldm and stm.
	if ((mnemonic == "ldmia" || mnemonic == "stmia") && ops.size() == 2)
		ops[1] = list_each(list_mask(ops[1]));
	for (std::string &o : ops)
		if (ends_with(o, ",#0]"))
			o.replace(o.size() - 4, 4, "]");
	return make_line(mnemonic, ops);
}
