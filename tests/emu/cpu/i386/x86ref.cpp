// x86ref.cpp - objdump's x86 text brought to the form of ours.
#include "x86ref.h"

#include "dasmtest/dasmref.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace {

// compare clips its count to the length of the text, so a text shorter than the prefix comes out
// unequal and callers need no length check of their own.
bool starts_with(const std::string &text, const char *prefix)
{
	return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Decimal digits with at most one leading minus. The empty string and a lone "-" are refused, and
// so is "0x10" because of its x, so the callers treat only decimal text as a number.
bool is_number(const std::string &text)
{
	size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
	return at < text.size() && text.find_first_not_of("0123456789", at) == std::string::npos;
}

// Numbers of ours, "0FFh", in decimal.
std::string h_numbers(const std::string &text)
{
	std::string out;
	for (size_t i = 0; i < text.size();)
	{
		// A digit starts a number only when no letter or digit stands before it; the 1 of "r10"
		// therefore stays part of the register name.
		bool start = isdigit(static_cast<unsigned char>(text[i])) &&
		             (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])));
		if (start)
		{
			size_t end = i;
			while (end < text.size() && isalnum(static_cast<unsigned char>(text[end])))
				end++;
			std::string token = text.substr(i, end - i);
			// The first character outside 0-9a-f must be the closing h: "0ffh" passes and becomes
			// 255, as strtoull stops at the h. A token such as "10" is copied unchanged.
			if (token.size() > 1 && token.back() == 'h' &&
			    token.find_first_not_of("0123456789abcdef") == token.size() - 1)
			{
				out += std::to_string(strtoull(token.c_str(), nullptr, 16));
				i = end;
				continue;
			}
			out += token;
			i = end;
		}
		else
			out += text[i++];
	}
	return out;
}

// Width in bits of a general register, from a table built on the first call. Other names give 0,
// which mask_immediates takes as a sign to try the next operand.
int register_size(const std::string &name)
{
	static const std::map<std::string, int> sizes = [] {
		std::map<std::string, int> m;
		for (const char *r : { "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh", "spl", "bpl", "sil", "dil" })
			m[r] = 8;
		for (const char *r : { "ax", "cx", "dx", "bx", "sp", "bp", "si", "di" })
			m[r] = 16;
		for (const char *r : { "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi" })
			m[r] = 32;
		for (const char *r : { "rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi" })
			m[r] = 64;
		for (int n = 8; n < 16; n++)
		{
			std::string r = "r" + std::to_string(n);
			m[r + "l"] = 8;
			m[r + "w"] = 16;
			m[r + "d"] = 32;
			m[r] = 64;
		}
		return m;
	}();
	auto found = sizes.find(name);
	return found == sizes.end() ? 0 : found->second;
}

const char *const memory_sizes[] = { "xmmword", "mmword", "qword", "dword", "tword",
	                                 "tbyte",   "fword",  "word",  "byte",  "far" };

// Splits "dwordptres:[eax]" into its size ("dword"), segment ("es:") and the
// rest.
void split_memory(const std::string &op, std::string &size, std::string &segment, std::string &rest)
{
	rest = op;
	size.clear();
	segment.clear();
	// starts_with has to hold before the compare behind it: the start position then lies at most
	// at the end of the text, while one beyond the end would make compare throw.
	for (const char *name : memory_sizes)
		if (starts_with(rest, name) && rest.compare(std::char_traits<char>::length(name), 3, "ptr") == 0)
		{
			size = name;
			rest.erase(0, size.size() + 3);
			break;
		}
	// Two names for the same operand size are brought to one. Both have five letters, so a caller
	// that skips size.size() + 3 characters still lands behind the "ptr".
	if (size == "tbyte")
		size = "tword";
	// A second letter s and a colon cover es:, cs:, ss: and the like. Something must follow the
	// colon, otherwise the text stays in rest.
	if (rest.size() > 3 && rest[2] == ':' && rest[1] == 's')
	{
		segment = rest.substr(0, 3);
		rest.erase(0, 3);
	}
}

// "[eax*4+16]" and "[16+eax*4]" alike: base, index and scale, displacement.
std::string memory_canonical(const std::string &inside)
{
	std::string base, index;
	int scale = 1;
	// Numeric terms are summed here, wherever they stand in the bracket, so their position doesn't
	// affect the result.
	int64_t disp = 0;
	std::string term;
	char sign = '+';
	auto take = [&](const std::string &t, char s) {
		// objdump's eiz and riz: an index of 4, that is none
		if (t.empty() || starts_with(t, "eiz") || starts_with(t, "riz"))
			return;
		// A term with a star is always the index. Of the plain registers the first becomes the
		// base and a later one the index, so "[ebx+esi*1]" and "[ebx+esi]" give the same text.
		size_t star = t.find('*');
		if (is_number(t))
			disp += (s == '-' ? -1 : 1) * int64_t(strtoull(t.c_str(), nullptr, 10));
		else if (star != std::string::npos)
		{
			index = t.substr(0, star);
			scale = atoi(t.c_str() + star + 1);
		}
		else if (base.empty())
			base = t;
		else
			index = t;
	};
	// Each sign closes the term before it and is kept for the term after it. A leading minus
	// closes an empty term, which take ignores, so "-4" still counts as negative.
	for (char c : inside)
	{
		if (c == '+' || c == '-')
		{
			take(term, sign);
			term.clear();
			sign = c;
		}
		else
			term += c;
	}
	// No sign follows the last term, so it is handed over here. For "[ebp-8]" this is the 8 with
	// its minus, and the displacement becomes 4294967288 after the mask below.
	take(term, sign);
	// displacements modulo 2^32: ours prints some unsigned, objdump signed
	disp &= 0xffffffff;
	std::string out = "[" + base;
	if (!index.empty())
		out += (base.empty() ? "" : "+") + index + (scale != 1 ? "*" + std::to_string(scale) : "");
	// A displacement of zero is left out unless nothing else is in the bracket, which keeps "[0]"
	// from becoming "[]". The plus is needed only when a register was written before the number.
	if (disp != 0 || (base.empty() && index.empty()))
		out += (out.size() > 1 ? "+" : "") + std::to_string(disp);
	return out + "]";
}

// One operand: memory in canonical form ("ds:" left out: objdump shows it
// without an override), "st" as "st(0)".
std::string operand_canonical(const std::string &op)
{
	if (op == "st")
		return "st(0)";
	std::string size, segment, rest;
	split_memory(op, size, segment, rest);
	if (segment == "ds:")
		segment.clear();
	std::string sized = size.empty() ? "" : size + "ptr";
	if (!rest.empty() && rest[0] == '[' && rest.back() == ']')
		return sized + segment + memory_canonical(rest.substr(1, rest.size() - 2));
	// An absolute address written without a bracket gets one: "dwordptrds:4660" becomes
	// "dwordptr[4660]" and "es:4660" becomes "es:[4660]".
	if ((!segment.empty() || !size.empty()) && is_number(rest))
		return sized + segment + memory_canonical(rest);
	// "ds:4660" arrives here, as its segment was cleared above and it has no size. Testing the
	// whole operand again turns it into "[4660]", while a bare "4660" remains an immediate.
	if (op.size() > 3 && op[2] == ':' && op[1] == 's' && is_number(op.substr(3)))
		return (op.compare(0, 3, "ds:") == 0 ? "" : op.substr(0, 3)) + memory_canonical(op.substr(3));
	return op;
}

// Width in bits of a sized memory operand or a general register. Memory without a size and the
// wider or far sizes give 0, as no such name is in the register table.
int operand_size(const std::string &op)
{
	std::string size, segment, rest;
	split_memory(op, size, segment, rest);
	if (size == "byte")
		return 8;
	if (size == "word")
		return 16;
	if (size == "dword")
		return 32;
	if (size == "qword")
		return 64;
	return register_size(op);
}

// The operands of these are target addresses, so mask_immediates must not cut them to an operand
// size. The letter j takes in jmp, jcxz and the conditional jumps alike.
bool is_branch(const std::string &mnemonic)
{
	return mnemonic[0] == 'j' || mnemonic == "call" || starts_with(mnemonic, "loop");
}

// Immediates as unsigned values of the operation's size.
void mask_immediates(const std::string &mnemonic, std::vector<std::string> &ops, int mode)
{
	if (is_branch(mnemonic))
		return;
	// The immediate of these is compared as a byte whatever the width of the other operands: with
	// "shl eax,-1" the -1 becomes 255 and not 4294967295.
	static const std::set<std::string> byte_immediates = {
		"rol",     "ror",    "rcl",    "rcr",    "shl",    "shr",    "sal",   "sar",   "shld",   "shrd",   "bt",
		"bts",     "btr",    "btc",    "int",    "in",     "out",    "aam",   "aad",   "pshufw", "pshufd", "pshuflw",
		"pshufhw", "pinsrw", "pextrw", "shufps", "shufpd", "cmpps",  "cmppd", "cmpsd", "cmpss",  "psrlw",  "psraw",
		"psllw",   "psrld",  "psrad",  "pslld",  "psrlq",  "psrldq", "psllq", "pslldq"
	};
	int size = 0;
	if (byte_immediates.count(mnemonic) != 0)
		size = 8;
	else if (mnemonic == "ret" || mnemonic == "retf" || mnemonic == "push")
		size = 16; // a pushed immediate: compared in its low 16 bits
	else
		for (const std::string &op : ops)
			if ((size = operand_size(op)) != 0)
				break;
	// Neither the mnemonic nor an operand gave a size, as in "mov [eax],-1", so the width of the
	// code mode is used; in 32-bit mode the -1 becomes 4294967295.
	if (size == 0)
		size = mode;
	for (size_t i = 0; i < ops.size(); i++)
	{
		if (!is_number(ops[i]))
			continue;
		// enter has two immediates of different widths, the frame size in 16 bits and the nesting
		// level in 8.
		int bits = mnemonic == "enter" ? (i == 0 ? 16 : 8) : size;
		// strtoll reads negative values but saturates above 2^63 - 1, so a number without a minus
		// is read again as unsigned.
		uint64_t value = uint64_t(strtoll(ops[i].c_str(), nullptr, 10));
		if (ops[i][0] != '-')
			value = strtoull(ops[i].c_str(), nullptr, 10);
		// A shift by 64 would be undefined, hence the separate branch for that width. There -1 and
		// 4294967295 both end as 4294967295.
		if (bits < 64)
			value &= (uint64_t(1) << bits) - 1;
		else if (value >> 32 == 0xffffffff)
			value &= 0xffffffff; // a 32-bit immediate of a 64-bit operation, sign-extended
		ops[i] = std::to_string(value);
	}
}

bool is_fpu(const std::string &mnemonic)
{
	return mnemonic[0] == 'f';
}

// An x87 form naming st(0) and st(i) shows st(i) alone.
void fpu_registers(const std::string &mnemonic, std::vector<std::string> &ops)
{
	if (!is_fpu(mnemonic) || ops.size() != 2 || !starts_with(ops[0], "st(") || !starts_with(ops[1], "st("))
		return;
	// "st(0),st(3)" and "st(3),st(0)" both become "st(3)". When both operands are st(0), only the
	// first is erased and one remains.
	if (ops[0] == "st(0)")
		ops.erase(ops.begin());
	else if (ops[1] == "st(0)")
		ops.pop_back();
}

// One instruction taken apart. parse puts at least one entry into words, and the functions that
// call words.back() for the mnemonic depend on that.
struct line
{
	std::vector<std::string> words; // prefixes, then the mnemonic
	std::vector<std::string> ops;
};

// Takes words off the front until one is not a prefix. "lock add dword ptr [eax],1" gives the
// words lock and add, and the operands "dwordptr[eax]" and "1".
line parse(const std::string &text)
{
	static const std::set<std::string> prefixes = { "rep",      "repne",    "repz",   "repnz",  "repe", "lock",
		                                            "cs",       "ds",       "es",     "fs",     "gs",   "ss",
		                                            "data16",   "data32",   "addr16", "addr32", "bnd",  "notrack",
		                                            "xacquire", "xrelease", "o16",    "o32",    "o64",  "a16",
		                                            "a32",      "a64" };
	line l;
	std::string rest = text;
	while (true)
	{
		size_t blank = rest.find(' ');
		std::string word = rest.substr(0, blank);
		l.words.push_back(word);
		rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
		// The word is stored before this test, so the mnemonic ends the loop as the last entry. A
		// prefix with nothing behind it also ends it and then stands as the mnemonic.
		if ((prefixes.count(word) == 0 && !starts_with(word, "rex")) || rest.empty())
			break;
	}
	// Dropping the blanks gives the closed-up form that split_memory expects, and makes the
	// spacing around commas and brackets irrelevant.
	std::string squeezed;
	for (char c : rest)
		if (c != ' ')
			squeezed += c;
	if (!squeezed.empty())
		l.ops = dasmref_split(squeezed, ',');
	return l;
}

std::string join_line(const line &l)
{
	std::string out = dasmref_join(l.words, " ");
	if (!l.ops.empty())
		out += " " + dasmref_join(l.ops, ",");
	return out;
}

// Last step of all three canonical functions, so a rule added here applies to both sides of a
// comparison. The order matters: operand_canonical must turn "st" into "st(0)" before
// fpu_registers looks for it, and x86_order_exchange compares operand texts that have to be final.
void finish(line &l, int mode)
{
	std::string &mnemonic = l.words.back();
	// the operand-size names of pusha, popa, pushf and popf
	if (mnemonic == "pushad" || mnemonic == "popad" || mnemonic == "pushfd" || mnemonic == "popfd" ||
	    mnemonic == "pushfq" || mnemonic == "popfq")
		mnemonic.pop_back();
	for (std::string &op : l.ops)
		op = operand_canonical(op);
	// 16-bit code: targets within the 64K segment
	if (mode == 16 && is_branch(mnemonic))
		for (std::string &op : l.ops)
			if (is_number(op))
				op = std::to_string(strtoull(op.c_str(), nullptr, 10) & 0xffff);
	mask_immediates(mnemonic, l.ops, mode);
	fpu_registers(mnemonic, l.ops);
	if (mnemonic == "xchg")
		x86_order_exchange(l.ops);
}

// The string instructions, "movs DWORD PTR es:[edi],DWORD PTR ds:[esi]":
// the size letter of their memory operand, no operands.
bool string_instruction(line &l)
{
	// Only the bare names match. A mnemonic that already carries its letter, such as movsb, is not
	// in the set and keeps its operands.
	static const std::set<std::string> names = { "movs", "cmps", "stos", "lods", "scas", "ins", "outs" };
	std::string &mnemonic = l.words.back();
	if (mnemonic == "xlat")
	{
		l.ops.clear();
		return true;
	}
	if (names.count(mnemonic) == 0)
		return false;
	// The first operand with a size decides: "outs dx,DWORD PTR ds:[esi]" passes over dx and
	// becomes outsd. Without the break, the two memory operands of movs would add two letters.
	for (const std::string &op : l.ops)
	{
		std::string size, segment, rest;
		split_memory(op, size, segment, rest);
		if (!size.empty())
		{
			mnemonic += size == "byte" ? "b" : size == "word" ? "w" : size == "dword" ? "d" : "q";
			break;
		}
	}
	l.ops.clear();
	return true;
}

// FF /3 or /5 behind the prefixes.
bool far_pointer(const std::vector<uint8_t> &bytes)
{
	size_t at = 0;
	// The loop stops while one more byte is left, so that the byte behind the opcode can be read.
	while (at + 1 < bytes.size() && (bytes[at] == 0x66 || bytes[at] == 0x67 || bytes[at] == 0x26 || bytes[at] == 0x2e ||
	                                 bytes[at] == 0x36 || bytes[at] == 0x3e || bytes[at] == 0x64 || bytes[at] == 0x65 ||
	                                 bytes[at] == 0xf0 || bytes[at] == 0xf2 || bytes[at] == 0xf3))
		at++;
	// The middle three bits of the ModRM byte extend the opcode: for FF 1E, 0x1e shifted right by
	// 3 gives 3, a far call. Input too short for a ModRM byte gives 0, which matches neither form.
	unsigned reg = at + 1 < bytes.size() ? (bytes[at + 1] >> 3) & 7 : 0;
	return at + 1 < bytes.size() && bytes[at] == 0xff && (reg == 3 || reg == 5);
}

}

// The hexadecimal numbers must go first, since the later steps know only decimal. "add dword ptr
// [ebp-8h],0ffh" ends as "add dwordptr[ebp+4294967288],255".
std::string x86_canonical_ours(const std::string &text, int mode)
{
	line l = parse(h_numbers(text));
	finish(l, mode);
	return join_line(l);
}

namespace {

// The prefixes and mnemonic of a reference's line: the prefixes that ours
// does not print left out, the names the references give to what ours
// names otherwise.
void reference_words(line &l)
{
	static const std::set<std::string> dropped = { "data16", "data32", "addr16", "addr32", "cs",       "ds",      "es",
		                                           "fs",     "gs",     "ss",     "bnd",    "notrack",  "o16",     "o32",
		                                           "o64",    "a16",    "a32",    "a64",    "xacquire", "xrelease" };
	// The bound keeps the last word out of the loop, so the mnemonic survives even if it is itself
	// a prefix name. After an erase the index stays, because the next word has moved into its
	// place.
	for (size_t i = 0; i + 1 < l.words.size();)
	{
		if (dropped.count(l.words[i]) != 0 || starts_with(l.words[i], "rex"))
			l.words.erase(l.words.begin() + long(i));
		else
			i++;
	}
	for (std::string &word : l.words)
	{
		if (word == "repz" || word == "repe")
			word = "rep";
		else if (word == "repnz")
			word = "repne";
	}
	// Taken only after the erasures above, which would have invalidated a reference into the
	// vector.
	std::string &mnemonic = l.words.back();
	// the no-wait x87 forms, synonyms, operand-size letters that ours
	// leaves out
	static const std::map<std::string, std::string> renames = {
		{ "movabs", "mov" },   { "lret", "retf" },      { "retw", "ret" },     { "retq", "ret" },
		{ "iretw", "iret" },   { "iretd", "iret" },     { "iretq", "iret" },   { "fnstsw", "fstsw" },
		{ "fnstcw", "fstcw" }, { "fnstenv", "fstenv" }, { "fnsave", "fsave" }, { "fnclex", "fclex" },
		{ "fninit", "finit" }, { "int3", "int" },       { "fwait", "wait" },   { "loope", "loopz" },
		{ "cmovp", "cmovpe" }, { "cmovnp", "cmovpo" },  { "pushw", "push" },   { "popw", "pop" },
		{ "pushaw", "pusha" }, { "popaw", "popa" },     { "pushfw", "pushf" }, { "popfw", "popf" },
		{ "pushfq", "pushf" }, { "popfq", "popf" },     { "enterw", "enter" }, { "leavew", "leave" },
		{ "retfw", "retf" },   { "callw", "call" },     { "jmpw", "jmp" },     { "lgdtd", "lgdt" },
		{ "lgdtw", "lgdt" },   { "sgdtd", "sgdt" },     { "sgdtw", "sgdt" },   { "lidtd", "lidt" },
		{ "lidtw", "lidt" },   { "sidtd", "sidt" },     { "sidtw", "sidt" },   { "pushq", "push" },
		{ "popq", "pop" },     { "pushl", "push" },     { "popl", "pop" },     { "callq", "call" },
		{ "jmpq", "jmp" },     { "enterq", "enter" },   { "leaveq", "leave" }, { "retfq", "retf" },
		{ "lretq", "retf" },   { "pushad", "pusha" },   { "popad", "popa" },   { "pushfd", "pushf" },
		{ "popfd", "popf" },   { "loopnz", "loopne" },
	};
	// The name is looked up once, so each entry has to lead straight to the final name; a result
	// that is itself a key would not be renamed again.
	auto renamed = renames.find(mnemonic);
	if (renamed != renames.end())
	{
		// The 3 is part of the name here and an operand in our text. This has to precede the
		// assignment below, which overwrites the name being tested.
		if (mnemonic == "int3")
			l.ops = { "3" };
		mnemonic = renamed->second;
	}
}

// A register "r8b" of the references is ours' "r8l".
void byte_register(std::string &op)
{
	// The digit behind the r limits this to the numbered registers: "r10b" becomes "r10l".
	if (op.size() >= 3 && op[0] == 'r' && op.back() == 'b' && isdigit(static_cast<unsigned char>(op[1])))
		op.back() = 'l';
}

}

// Cuts objdump's annotations, takes the line apart, renames what differs and then applies the
// common finish. The instruction's bytes are consulted only in 16-bit mode, where the text alone
// does not tell a far call or jump through memory from a dword operand.
std::string x86_canonical_objdump(const std::vector<uint8_t> &bytes, const std::string &input, int mode)
{
	std::string text = input;
	size_t comment = text.find(" #");
	if (comment != std::string::npos)
		text.erase(comment);
	// A branch target is followed by its symbol, as in "call 4660 <main+16>"; only "call 4660" may
	// remain, or the operand would not count as a number.
	size_t symbol = text.find(" <");
	if (symbol != std::string::npos)
		text.erase(symbol);
	if (text.find("(bad)") != std::string::npos)
		return "???";
	line l = parse(text);
	reference_words(l);
	std::string &mnemonic = l.words.back();
	// A string instruction has no operands left after this call, so the loop over them is needed
	// only for the others.
	if (!string_instruction(l))
		for (std::string &op : l.ops)
		{
			byte_register(op);
			// a far pointer is ours' "far ptr"
			if ((mnemonic == "call" || mnemonic == "jmp") && starts_with(op, "fwordptr"))
				op.replace(0, 8, "farptr");
			// a far pointer of 16-bit code (FF /3, /5) is a dword
			if ((mnemonic == "call" || mnemonic == "jmp") && mode == 16 && starts_with(op, "dwordptr") &&
			    far_pointer(bytes))
				op.replace(0, 8, "farptr");
			if (op == "?")
				op = "???";
		}
	finish(l, mode);
	return join_line(l);
}

std::string x86_canonical_ndisasm(const std::string &input, int mode)
{
	// Bytes that ndisasm shows as data give the same text as objdump's "(bad)", so the two
	// references agree on them.
	if (starts_with(input, "db ") || input == "db")
		return "???";
	line l = parse(input);
	reference_words(l);
	static const char *const sizes[] = { "oword", "qword", "dword", "tword", "word", "byte" };
	for (size_t i = 0; i < l.ops.size(); i++)
	{
		std::string &op = l.ops[i];
		byte_register(op);
		// "st1" is st(1); "to st1" the destination st(1)
		bool to = starts_with(op, "to") && op.size() > 4 && op.compare(2, 2, "st") == 0;
		if (to)
			op.erase(0, 2);
		if (op.size() == 3 && starts_with(op, "st") && isdigit(static_cast<unsigned char>(op[2])))
			op = "st(" + op.substr(2) + ")";
		if (to)
		{
			// For "fadd to st1" the operands are now "st(1)" and "st(0)", which fpu_registers
			// later reduces to "st(1)". The insertion may move the strings and leave op dangling,
			// so the loop has to end here.
			l.ops.insert(l.ops.begin() + long(i) + 1, "st(0)");
			break;
		}
		for (const char *jump : { "short", "near" })
			if (starts_with(op, jump))
				op.erase(0, std::char_traits<char>::length(jump));
		// "[dword 0x1234]", "[dword es:0x1234]", "[es:dword 0x1234]": the size
		// of an address inside the bracket
		for (const char *size : { "qword", "dword", "word", "byte" })
			for (const char *before : { "[", ":" })
			{
				// Searching with the bracket or colon in front keeps "word" from matching inside
				// "dword" and spares a size that stands before the bracket. The bracket or colon
				// itself is not erased.
				size_t at = op.find(before + std::string(size));
				if (at != std::string::npos)
					op.erase(at + 1, std::char_traits<char>::length(size));
			}
		// "[es:ebx]": the segment in front of the bracket
		size_t bracket = op.find('[');
		// "dword[es:ebx]" becomes "dwordes:[ebx]" here, and the size loop below makes it
		// "dwordptres:[ebx]", the form split_memory can read.
		if (bracket != std::string::npos && op.size() > bracket + 4 && op[bracket + 3] == ':' && op[bracket + 2] == 's')
		{
			std::string segment = op.substr(bracket + 1, 3);
			op.erase(bracket + 1, 3);
			op.insert(bracket, segment);
		}
		if (starts_with(op, "far"))
			op.insert(3, "ptr");
		for (const char *size : sizes)
			if (starts_with(op, size) && !starts_with(op, "wordptr") && !starts_with(op, "dwordptr"))
			{
				// A size before a bracket, with or without a segment between, gets its "ptr".
				// Before an immediate or a far address it is removed: "byte+17" becomes "17" and
				// "dword8:4660" becomes "8:4660".
				size_t length = std::char_traits<char>::length(size);
				if ((op.size() > length && op[length] == '[') ||
				    (op.size() > length + 3 && op[length + 2] == ':' && op[length + 3] == '['))
					op.insert(length, "ptr");
				else if (is_number(op.substr(length)) || (op.size() > length && op[length] == '+') ||
				         (op.find(':') != std::string::npos && is_number(op.substr(length, op.find(':') - length))))
					op.erase(0, length + (op[length] == '+' ? 1 : 0)); // "byte +0x11", "dword 0x1234"
				break;
			}
		// ndisasm's oword is objdump's xmmword
		if (starts_with(op, "owordptr"))
			op.replace(0, 5, "xmmword");
		// "[rel fs:0x1234]": the segment in front, the target left out
		size_t rel = op.find("[rel");
		// With the blanks gone, the segment follows "rel" directly: "[relfs:4660]" becomes
		// "fs:[rel]". memory_canonical then keeps rel like the name of a base register.
		if (rel != std::string::npos)
		{
			std::string segment;
			if (op.size() > rel + 7 && op[rel + 6] == ':' && op[rel + 5] == 's')
				segment = op.substr(rel + 4, 3);
			op = op.substr(0, rel) + segment + "[rel]";
		}
		if (op == "segr6" || op == "segr7")
			op = "???";
	}
	// the count register of loop and jcxz behind the target; aam's and
	// aad's base of 10 left out
	std::string &mnemonic = l.words.back();
	if ((mnemonic == "aam" || mnemonic == "aad") && l.ops.empty())
		l.ops.push_back("10");
	if ((starts_with(mnemonic, "loop") || mnemonic[0] == 'j') && l.ops.size() == 2 &&
	    (l.ops[1] == "cx" || l.ops[1] == "ecx" || l.ops[1] == "rcx"))
		l.ops.pop_back();
	finish(l, mode);
	return join_line(l);
}

// The two operands of xchg are interchangeable, so one fixed order is chosen: a register before
// memory, otherwise by text. "[eax],ebx" becomes "ebx,[eax]" and "ecx,eax" becomes "eax,ecx".
void x86_order_exchange(std::vector<std::string> &ops)
{
	if (ops.size() != 2)
		return;
	bool memory0 = ops[0].find('[') != std::string::npos;
	bool memory1 = ops[1].find('[') != std::string::npos;
	if (memory0 != memory1 ? memory0 : ops[1] < ops[0])
		std::swap(ops[0], ops[1]);
}

// Expects text that is already canonical and changes nothing in its operands. The prefixes and
// mnemonic form the first part, so the result is never empty and x86_canonical_matches can read
// element 0.
std::vector<std::string> x86_canonical_split(const std::string &text)
{
	line l = parse(text);
	std::vector<std::string> parts = { dasmref_join(l.words, " ") };
	parts.insert(parts.end(), l.ops.begin(), l.ops.end());
	return parts;
}

// Both texts must be canonical already. The prefixes, the mnemonic and the number of operands have
// to agree; the leniency for sizes works in one direction only, so a size in ours that the
// reference lacks is a mismatch.
bool x86_canonical_matches(const std::string &ours, const std::string &reference)
{
	if (ours == reference)
		return true;
	std::vector<std::string> a = x86_canonical_split(ours);
	std::vector<std::string> b = x86_canonical_split(reference);
	if (a.size() != b.size() || a[0] != b[0])
		return false;
	for (size_t i = 1; i < a.size(); i++)
	{
		if (a[i] == b[i])
			continue;
		// ours leaves the size out of most memory operands
		std::string size, segment, rest;
		split_memory(b[i], size, segment, rest);
		// For the reference's "dwordptres:[eax]" the comparison starts at character 8, behind
		// "dwordptr", and succeeds when ours is "es:[eax]". An operand without a size has no such
		// excuse and must be equal.
		if (size.empty() || b[i].compare(size.size() + 3, std::string::npos, a[i]) != 0)
			return false;
	}
	return true;
}
