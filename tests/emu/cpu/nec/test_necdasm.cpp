// Tests of the NEC V-series disassembler.
#include "emu/cpu/nec/necdasm.h"

#include "dasmtest/dasmref.h"
#include "../i386/x86ref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <set>

namespace {

// The expected result word of a case is its length in bytes with one of these three flag sets ORed
// in, so one comparison checks the length and the stepping kind together: 5 | OVER is a five-byte
// call that a debugger may step over.
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// The branch rows fix how targets are worked out. At 1000h, E8 FD FF ends at 1003h and adds -3,
// giving 1000h. At FFF0h the near br E9 20 00 wraps: FFF3h + 20h = 10013h prints as 13h. The short
// br EB 20 is expected without the wrap, as 10012h, which is why nec_canonical masks branch
// targets before a comparison with objdump.
TEST(NecDasm, Forms)
{
	// Texts include the blanks that pad a mnemonic to eight columns, even with no operand behind
	// it. Signs depend on the instruction: 83 C1 FF shows -1h but 81 C1 FF FF shows 0FFFFh, and
	// 80h is -80h for sub al and 80h for add al. Bit numbers are cut to the operand's width: 0Bh
	// becomes 3 in the byte btclr, 1Fh becomes 15 in the word test1.
	dasm_expect_cases(necv_dasm, NECV_DASM_MAX_BYTES,
	                  {
						  { 0, { 0x8b, 0x46, 0x00 }, "mov     aw,word ptr [bp+0h]", 3 | S, {} },
						  { 0, { 0x8b, 0x46, 0xfe }, "mov     aw,word ptr [bp-2h]", 3 | S, {} },
						  { 0, { 0x8b, 0x86, 0x00, 0x80 }, "mov     aw,word ptr [bp-8000h]", 4 | S, {} },
						  { 0, { 0x8b, 0x06, 0x34, 0x12 }, "mov     aw,word ptr [1234h]", 4 | S, {} },
						  { 0, { 0x2e, 0x8b, 0x07 }, "mov     aw,word ptr ps:[bw]", 3 | S, {} },
						  { 0, { 0x26, 0xa0, 0x34, 0x12 }, "mov     al,ds1:[1234h]", 4 | S, {} },
						  { 0, { 0x88, 0xd8 }, "mov     al,bl", 2 | S, {} },
						  { 0, { 0x8c, 0xd8 }, "mov     aw,ds0", 2 | S, {} },
						  { 0, { 0xf3, 0xa4 }, "rep     movbkb  ", 2 | S, {} },
						  { 0, { 0x65, 0xa6 }, "repc    cmpbkb  ", 2 | S, {} },
						  { 0, { 0xf0, 0x90 }, "buslock nop     ", 2 | S, {} },
						  { 0x1000, { 0x0f, 0x9c, 0x80, 0x03, 0x05 }, "btclr   tm0,3,100Ah", 5 | S, {} },
						  { 0x1000, { 0x0f, 0x9c, 0x81, 0x0b, 0xfb }, "btclr   ???,3,1000h", 5 | S, {} },
						  { 0, { 0x66 }, "fpo2    0", 1 | S, {} },
						  { 0, { 0x67 }, "fpo2    1", 1 | S, {} },
						  { 0, { 0xdd, 0x08 }, "??? (FPU)", 2 | S, {} },
						  { 0, { 0xdf, 0x0f }, "??? (FPU)", 2 | S, {} },
						  { 0, { 0xdd, 0x10 }, "fst     qword ptr [bw+ix]", 2 | S, {} },
						  { 0, { 0xd9, 0xe8 }, "fld1", 2 | S, {} },
						  { 0, { 0xda, 0x07 }, "premov  al,byte ptr [bw]", 2 | S, {} },
						  { 0, { 0xdb, 0xc1 }, "premov  aw,cw", 2 | S, {} },
						  { 0, { 0xc4, 0x1f }, "mov     ds1,bw,word ptr [bw]", 2 | S, {} },
						  { 0, { 0xc5, 0x36, 0x00, 0x10 }, "mov     ds0,ix,word ptr [1000h]", 4 | S, {} },
						  { 0, { 0x9e }, "mov     psw,ah", 1 | S, {} },
						  { 0, { 0x60 }, "push    r", 1 | S, {} },
						  { 0, { 0xfc }, "clr1    dir", 1 | S, {} },
						  { 0, { 0x2c, 0x80 }, "sub     al,-80h", 2 | S, {} },
						  { 0, { 0x04, 0x80 }, "add     al,80h", 2 | S, {} },
						  { 0, { 0x80, 0x06, 0x34, 0x12, 0xff }, "add     byte ptr [1234h],-1h", 5 | S, {} },
						  { 0, { 0x81, 0xc1, 0xff, 0xff }, "add     cw,0FFFFh", 4 | S, {} },
						  { 0, { 0x83, 0xc1, 0xff }, "add     cw,-1h", 3 | S, {} },
						  { 0, { 0xf6, 0xc1, 0xff }, "test    cl,-1h", 3 | S, {} },
						  { 0, { 0xf7, 0xe3 }, "mulu    bw", 2 | S, {} },
						  { 0, { 0xf7, 0xeb }, "mul     bw", 2 | S, {} },
						  { 0, { 0xc1, 0xe8, 0x04 }, "shr     aw,4h", 3 | S, {} },
						  { 0, { 0xd3, 0xf8 }, "shra    aw,cl", 2 | S, {} },
						  { 0, { 0xd0, 0xf0 }, "???     ", 2 | S, {} },
						  { 0, { 0x6b, 0xc1, 0xfe }, "mul     aw,cw,-2h", 3 | S, {} },
						  { 0, { 0xc8, 0x10, 0x00, 0x02 }, "prepare 10h,2h", 4 | S, {} },
						  { 0, { 0xd4, 0x0a }, "cvtbd   0Ah", 2 | S, {} },
						  { 0, { 0x0f, 0x18, 0xc0, 0x05 }, "test1   al,5", 4 | S, {} },
						  { 0, { 0x0f, 0x19, 0x07, 0x1f }, "test1   word ptr [bw],15", 4 | S, {} },
						  { 0, { 0x0f, 0x12, 0xc3 }, "clr1    bl,cl", 3 | S, {} },
						  { 0, { 0x0f, 0x31, 0xc1 }, "ins     cl,al", 3 | S, {} },
						  { 0, { 0x0f, 0x3b, 0xc1, 0x0f }, "ext     cl,15", 4 | S, {} },
						  { 0, { 0x0f, 0x28, 0x07 }, "rol4    byte ptr [bw]", 3 | S, {} },
						  { 0, { 0x0f, 0x20 }, "add4s   ", 2 | S, {} },
						  { 0, { 0x0f, 0xff, 0x10 }, "brkem   10h", 3 | S, {} },
						  { 0, { 0x0f, 0x00 }, "???     ", 2 | S, {} },
						  { 0x1000, { 0x9a, 0x34, 0x12, 0x00, 0xf0 }, "call    0F000h:1234h", 5 | OVER, {} },
						  { 0x1000, { 0xe8, 0xfd, 0xff }, "call    1000h", 3 | OVER, {} },
						  { 0xfff0, { 0xe9, 0x20, 0x00 }, "br      13h", 3 | S, {} },
						  { 0xfff0, { 0xeb, 0x20 }, "br      10012h", 2 | S, {} },
						  { 0x1000, { 0x74, 0xfe }, "be      1000h", 2 | S, {} },
						  { 0x1000, { 0xe2, 0xfe }, "dbnz    1000h", 2 | OVER, {} },
						  { 0x1000, { 0xe3, 0xfe }, "bcwz    1000h", 2 | S, {} },
						  { 0, { 0xff, 0x17 }, "call    word ptr [bw]", 2 | OVER, {} },
						  { 0, { 0xff, 0x1f }, "call    far ptr word ptr [bw]", 2 | OVER, {} },
						  { 0, { 0xff, 0x2f }, "br      far ptr word ptr [bw]", 2 | S, {} },
						  { 0, { 0xcc }, "brk     3", 1 | OVER, {} },
						  { 0, { 0xcd, 0x21 }, "brk     21h", 2 | OVER, {} },
						  { 0, { 0xf1, 0x21 }, "brks    21h", 2 | OVER, {} },
						  { 0, { 0x63, 0x21 }, "brkn    21h", 2 | OVER, {} },
						  { 0, { 0x0f, 0x2d, 0xc0 }, "brkcs   aw", 3 | OVER, {} },
						  { 0, { 0xc2, 0xfe, 0xff }, "ret     -2h", 3 | OUT, {} },
						  { 0, { 0xcb }, "retf    ", 1 | OUT, {} },
						  { 0, { 0xcf }, "reti    ", 1 | OUT, {} },
						  { 0, { 0x0f, 0x91 }, "retrbi  ", 2 | S, {} },
						  { 0, { 0xd6 }, "???     ", 1 | S, {} },
					  });
}

// A translation table maps the first byte and the byte behind every prefix,
// not the byte behind 0F.
TEST(NecDasm, TranslationTable)
{
	// The table starts as the identity, so any change in the decoded text comes from the three
	// entries replaced below.
	uint8_t table[256];
	for (int i = 0; i < 256; i++)
		table[i] = uint8_t(i);
	// The three replacements cover the three roles a translated byte can take: 90 becomes a plain
	// opcode (40, inc aw), 91 becomes the 0F escape and 92 becomes the prefix 2E.
	table[0x90] = 0x40;
	table[0x91] = 0x0f;
	table[0x92] = 0x2e;
	// The disassembler takes a pointer to the table pointer, so there are three states to test: a
	// table, a pointer to a null table and no pointer. The last two must both decode 90 as nop.
	const uint8_t *configuration = table;
	const uint8_t *none = nullptr;
	struct
	{
		std::vector<uint8_t> bytes;
		const uint8_t *const *translation;
		const char *text;
		uint32_t word;
	} cases[] = {
		{ { 0x90 }, &configuration, "inc     aw", 1 | S },
		{ { 0x90 }, &none, "nop     ", 1 | S },
		{ { 0x90 }, nullptr, "nop     ", 1 | S },
		{ { 0x2e, 0x90 }, &configuration, "inc     aw", 2 | S },
		{ { 0xf3, 0x90 }, &configuration, "rep     inc     aw", 2 | S },
		{ { 0x92, 0x8b, 0x07 }, &configuration, "mov     aw,word ptr ps:[bw]", 3 | S },
		{ { 0x91, 0x90 }, &configuration, "???     ", 2 | S },
		{ { 0x0f, 0x91 }, &configuration, "retrbi  ", 2 | S },
	};
	for (const auto &c : cases)
	{
		// A zero-filled buffer of full length keeps reads behind a short case inside the array and
		// gives them a fixed value.
		uint8_t bytes[NECV_DASM_MAX_BYTES] = {};
		std::copy(c.bytes.begin(), c.bytes.end(), bytes);
		char text[DASM_BUFFER_SIZE];
		EXPECT_EQ(necv_disassemble(text, 0, bytes, c.translation), c.word);
		EXPECT_STREQ(text, c.text);
	}
}

TEST(NecDasm, InstructionsStopAtFifteenBytes)
{
	dasm_expect_cases(
		necv_dasm, NECV_DASM_MAX_BYTES,
		{
			{ 0, std::vector<uint8_t>(16, 0x2e), "???     ", 15 | S, {} },
			{ 0,
	          { 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0x2e, 0xb8, 0x34 },
	          "mov     aw,0FFFFh",
	          14 | S,
	          {} },
		});
}

TEST(NecDasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(necv_dasm, NECV_DASM_MAX_BYTES, 100000);
}

/* ----- against objdump, where the encodings are the x86's ----- */

// Register names inside an operand, whole words only.
std::string nec_registers(const std::string &op)
{
	// Words that are not listed, such as al, bp or ss, pass through unchanged.
	static const std::map<std::string, std::string> names = { { "ax", "aw" },  { "bx", "bw" }, { "cx", "cw" },
		                                                      { "dx", "dw" },  { "si", "ix" }, { "di", "iy" },
		                                                      { "es", "ds1" }, { "cs", "ps" }, { "ds", "ds0" } };
	// The word gathers letters and digits until another character ends it. A size glued to a name
	// would hide that name from the lookup, so the size is cut off first and the rest goes through
	// this function again: "byteptres:[bx]" becomes "byteptr" plus "es:[bw]".
	std::string out, word;
	// a size glued in front: "byteptres:[bx]"
	for (const char *size : { "byteptr", "dwordptr", "qwordptr", "twordptr", "wordptr", "farptr" })
		if (op.compare(0, strlen(size), size) == 0)
			return size + nec_registers(op.substr(strlen(size)));
	// segment prefixes of memory operands keep the x86 names, as ours does in
	// canonical form
	auto flush = [&](char behind) {
		// The character that ended the word decides. In "es:[bx+si]" the colon keeps es, while bx
		// and si become bw and ix; a lone operand "es" becomes ds1.
		auto found = names.find(word);
		out += found != names.end() && behind != ':' ? found->second : word;
		word.clear();
	};
	for (char c : op)
	{
		if (isalnum(static_cast<unsigned char>(c)))
			word += c;
		else
		{
			flush(c);
			out += c;
		}
	}
	// The last word has no separator behind it, so without this call the operand "ax" would come
	// back empty.
	flush('\0');
	return out;
}

// The byte operands of NEC's names for the instructions that read a byte.
void nec_byte_immediates(const std::string &mnemonic, std::vector<std::string> &ops)
{
	// One side may print such a byte signed and the other unsigned. Both are reduced to 0-255, so
	// -1 and 255 both become "255". The set holds NEC names, so the mnemonic must be renamed
	// before this is called.
	static const std::set<std::string> byte_forms = { "rol",   "ror",   "rolc", "rorc", "shl",  "shr", "shra",
		                                              "cvtbd", "cvtdb", "brk",  "brks", "brkn", "in",  "out" };
	if (byte_forms.count(mnemonic) == 0)
		return;
	// Canonical numbers are decimal. Registers and memory operands start with a letter or a
	// bracket and are left alone.
	for (std::string &op : ops)
		if (!op.empty() && (isdigit(static_cast<unsigned char>(op[0])) || op[0] == '-'))
			op = std::to_string(uint64_t(strtoll(op.c_str(), nullptr, 10)) & 0xff);
}

// The text of a canonical line, xch's operands in the order of their NEC
// names.
std::string make_text(const std::vector<std::string> &words, std::vector<std::string> ops)
{
	// The mnemonic is the last word, since prefixes such as lock and rep stand in front of it. An
	// exchange means the same with its operands swapped; both sides arrive here with NEC names, so
	// they are ordered by the same names.
	if (words.back() == "xch")
		x86_order_exchange(ops);
	std::string out = dasmref_join(words, " ");
	if (!ops.empty())
		out += " " + dasmref_join(ops, ",");
	return out;
}

// objdump's 16-bit x86 text (in canonical form) in NEC's names.
std::string nec_from_x86(const std::string &canonical)
{
	// Each word is looked up once, so renamed words are not renamed again: x86 imul becomes mul
	// and stays so, while x86 mul becomes mulu. Words without an entry, such as mov or rep, keep
	// their spelling.
	static const std::map<std::string, std::string> names = {
		{ "adc", "addc" },      { "sbb", "subc" },     { "daa", "adj4a" },    { "das", "adj4s" },
		{ "aaa", "adjba" },     { "aas", "adjbs" },    { "bound", "chkind" }, { "xchg", "xch" },
		{ "lea", "ldea" },      { "cbw", "cvtbw" },    { "cwd", "cvtwl" },    { "jmp", "br" },
		{ "iret", "reti" },     { "int", "brk" },      { "into", "brkv" },    { "enter", "prepare" },
		{ "leave", "dispose" }, { "hlt", "halt" },     { "cli", "di" },       { "sti", "ei" },
		{ "wait", "poll" },     { "xlat", "trans" },   { "aam", "cvtbd" },    { "aad", "cvtdb" },
		{ "loopne", "dbnzne" }, { "loopz", "dbnze" },  { "loop", "dbnz" },    { "jcxz", "bcwz" },
		{ "insb", "inmb" },     { "insw", "inmw" },    { "outsb", "outmb" },  { "outsw", "outmw" },
		{ "movsb", "movbkb" },  { "movsw", "movbkw" }, { "cmpsb", "cmpbkb" }, { "cmpsw", "cmpbkw" },
		{ "stosb", "stmb" },    { "stosw", "stmw" },   { "lodsb", "ldmb" },   { "lodsw", "ldmw" },
		{ "scasb", "cmpmb" },   { "scasw", "cmpmw" },  { "jo", "bv" },        { "jno", "bnv" },
		{ "jb", "bc" },         { "jae", "bnc" },      { "je", "be" },        { "jne", "bne" },
		{ "jbe", "bnh" },       { "ja", "bh" },        { "js", "bn" },        { "jns", "bp" },
		{ "jp", "bpe" },        { "jnp", "bpo" },      { "jl", "blt" },       { "jge", "bge" },
		{ "jle", "ble" },       { "jg", "bgt" },       { "rcl", "rolc" },     { "rcr", "rorc" },
		{ "sar", "shra" },      { "mul", "mulu" },     { "imul", "mul" },     { "div", "divu" },
		{ "idiv", "div" },
	};
	// the instructions whose NEC text holds its operands
	static const std::map<std::string, std::vector<std::string>> spelled = {
		{ "pusha", { "push", "r" } }, { "popa", { "pop", "r" } },         { "pushf", { "push", "psw" } },
		{ "popf", { "pop", "psw" } }, { "sahf", { "mov", "psw", "ah" } }, { "lahf", { "mov", "ah", "psw" } },
		{ "cmc", { "not1", "cy" } },  { "clc", { "clr1", "cy" } },        { "stc", { "set1", "cy" } },
		{ "cld", { "clr1", "dir" } }, { "std", { "set1", "dir" } },       { "les", { "mov", "ds1" } },
		{ "lds", { "mov", "ds0" } },
	};
	// The first part holds the prefixes and the mnemonic, separated by blanks; the parts behind it
	// are the operands.
	std::vector<std::string> parts = x86_canonical_split(canonical);
	std::vector<std::string> words = dasmref_split(parts[0], ' ');
	std::vector<std::string> ops(parts.begin() + 1, parts.end());
	for (std::string &op : ops)
		if (op != "ax" || words.back()[0] != 'f') // fstsw ax: the x87 texts are the x86's
			op = nec_registers(op);
	for (std::string &word : words)
	{
		auto found = names.find(word);
		if (found != names.end())
			word = found->second;
	}
	// The fixed operands go in front of those objdump printed. For les with bx and a memory
	// operand, the mnemonic becomes mov and the operands become ds1, bw and the memory operand,
	// which is the form of C4 1F in the Forms test.
	auto spell = spelled.find(words.back());
	if (spell != spelled.end())
	{
		words.back() = spell->second[0];
		ops.insert(ops.begin(), spell->second.begin() + 1, spell->second.end());
	}
	// This has to follow the renaming: rcl, for example, is found in the byte forms only as rolc.
	nec_byte_immediates(words.back(), ops);
	return make_text(words, ops);
}

// Mnemonics in b are taken as branches except the brk family, whose number is a vector and not an
// address. This covers br, bcwz and the conditional branches; call and the dbnz forms are added by
// name.
bool nec_branch(const std::string &mnemonic)
{
	return (mnemonic[0] == 'b' && mnemonic.compare(0, 3, "brk") != 0) || mnemonic == "call" ||
	       mnemonic.compare(0, 4, "dbnz") == 0;
}

// Ours in the same form: the segment prefixes of memory operands with the
// x86 names (so that "ds:" is left out as objdump's is), branch targets
// within the 64K segment.
std::string nec_canonical(const std::string &input)
{
	// The NEC prefix names are turned into x86 names before the x86 canonicalizer sees the text.
	// The segment searches include the colon, so a register operand such as ds1 keeps its NEC
	// name. Each loop ends because the replacement does not contain the text searched for.
	std::string text = input;
	for (size_t at; (at = text.find("buslock ")) != std::string::npos;)
		text.replace(at, 8, "lock ");
	for (const auto &segment :
	     { std::make_pair("ds1:", "es:"), std::make_pair("ds0:", "ds:"), std::make_pair("ps:", "cs:") })
		for (size_t at; (at = text.find(segment.first)) != std::string::npos;)
			text.replace(at, strlen(segment.first), segment.second);
	std::vector<std::string> parts = x86_canonical_split(x86_canonical_ours(text, 16));
	std::vector<std::string> words = dasmref_split(parts[0], ' ');
	std::vector<std::string> ops(parts.begin() + 1, parts.end());
	nec_byte_immediates(words.back(), ops);
	// A target of 10012h, 65554 in decimal, becomes 18. Operands with a colon are far addresses,
	// segment and offset, and must not be masked as one number; register and memory operands do
	// not start with a digit.
	if (nec_branch(words.back()))
		for (std::string &op : ops)
			if (!op.empty() && isdigit(static_cast<unsigned char>(op[0])) && op.find(':') == std::string::npos)
				op = std::to_string(strtoull(op.c_str(), nullptr, 10) & 0xffff);
	return make_text(words, ops);
}

// The first bytes whose x86 and NEC instructions differ: 0F, 63, the
// prefixes 64-67, D6, DA, DB and F1.
bool nec_own_opcode(uint8_t op)
{
	// Opcodes in this set are kept out of the objdump comparison, so hand-written rows such as 63
	// 21 and F1 21 in Forms are what checks their texts.
	return op == 0x0f || op == 0x63 || (op >= 0x64 && op <= 0x67) || op == 0xd6 || op == 0xda || op == 0xdb ||
	       op == 0xf1;
}

// The opcode behind the prefixes the two share.
size_t nec_prefixes(const std::vector<uint8_t> &bytes)
{
	// The result is an index that equals the size when every byte is a prefix, so callers test it
	// before indexing. For 2E F3 8B 07 it is 2. The NEC prefixes 64-67 are not skipped: in 2E 65
	// the 65 counts as the opcode, and nec_own_opcode then drops the case.
	size_t n = 0;
	while (n < bytes.size() && (bytes[n] == 0x26 || bytes[n] == 0x2e || bytes[n] == 0x36 || bytes[n] == 0x3e ||
	                            bytes[n] == 0xf0 || bytes[n] == 0xf2 || bytes[n] == 0xf3))
		n++;
	return n;
}

// Where ours and objdump differ on purpose.
const char *nec_allowed(const dasmref_pair &pair)
{
	// Returns the reason that excuses a difference, or null when there is none. The first rule
	// that fits wins, and its text is the key under which the difference is counted. Most rules
	// also look at our text, so a wrong decoding of the same opcode is not excused.
	const std::string &ours = pair.ours;
	const std::string &ref = pair.reference;
	size_t prefixes = nec_prefixes(pair.bytes);
	// A missing byte counts as 0, which meets none of the opcode and reg tests below.
	uint8_t opcode = prefixes < pair.bytes.size() ? pair.bytes[prefixes] : 0;
	uint8_t modrm = prefixes + 1 < pair.bytes.size() ? pair.bytes[prefixes + 1] : 0;
	// The middle three bits of the second byte select the operation within a group: for D0 F0, F0h
	// >> 3 is 1Eh, and its low three bits give 6.
	unsigned reg = (modrm >> 3) & 7;
	if (ref == "???")
		return "the reference rejects an encoding that ours decodes by its tables";
	// The mnemonic is what follows the last blank. With no blank, rfind returns npos, and npos + 1
	// wraps to 0, so the whole string is kept.
	std::string ref_mnemonic = x86_canonical_split(ref)[0];
	ref_mnemonic = ref_mnemonic.substr(ref_mnemonic.rfind(' ') + 1);
	// The test for v is there for the VEX instructions, which start with C4 or C5; on the NEC
	// those bytes load ds1 or ds0.
	if (ref_mnemonic[0] == 'v' || ref_mnemonic == "xabort" || ref_mnemonic == "xbegin" || ref_mnemonic == "ffreep")
		return "the reference decodes an instruction of later or other processors";
	if (ours.compare(0, 4, "rep ") == 0 || ours.compare(0, 6, "repne ") == 0 ||
	    ours.find(" rep ") != std::string::npos || ours.find(" repne ") != std::string::npos)
	{
		// Repeat prefixes are erased from both texts and the rest must still match, so a wrong
		// instruction behind a rep is not excused. F3 90 needs its own test because objdump calls
		// it pause, which no erasing turns into nop.
		std::string plain = ours, plain_ref = ref;
		for (std::string *text : { &plain, &plain_ref })
			for (const char *prefix : { "repne ", "rep " })
				for (size_t at; (at = text->find(prefix)) != std::string::npos;)
					text->erase(at, strlen(prefix));
		if (x86_canonical_matches(plain, plain_ref) || ref == "pause")
			return "repne and rep print in front of any instruction";
	}
	{
		// ours names the size of every memory operand
		std::string sizeless = ours;
		for (const char *size : { "wordptr", "byteptr" })
			for (size_t at; (at = sizeless.find(size)) != std::string::npos;)
				sizeless.erase(at, strlen(size));
		// The first condition requires that a size was really removed; the rest of the text must
		// then agree with objdump's.
		if (sizeless != ours && x86_canonical_matches(sizeless, ref))
			return "ours names the size of every memory operand";
	}
	// D0 F0 from the Forms test is such a case, with reg 6.
	if (ours.find("???") != std::string::npos &&
	    ((opcode >= 0xc0 && opcode <= 0xd3 && reg == 6) || ((opcode == 0xf6 || opcode == 0xf7) && reg == 1)))
		return "the shift groups /6 and F6, F7 /1 print ???";
	// A second byte below C0h means a memory operand. DD 08 and DF 0F both have reg 1; the
	// register forms from C0h up are not excused here.
	if (ours.find("??? (fpu)") != std::string::npos && (opcode == 0xdd || opcode == 0xdf) && reg == 1 && modrm < 0xc0)
		return "the x87 memory forms DD /1 and DF /1 (SSE3's fisttp) print ??? (FPU)";
	// 9B is also the wait that objdump may join to the x87 instruction behind it, as in 9B DF E0,
	// which it shows as one fstsw.
	if (opcode == 0x9b)
		return "9B prints poll as an instruction of one byte";
	if ((opcode == 0x8c || opcode == 0x8e) && reg >= 4 && ours.find("???") != std::string::npos)
		return "segment registers 4-7 print ???";
	if (opcode == 0xff && (reg == 3 || reg == 5) && ours.find("farptrwordptr") != std::string::npos)
		return "the far calls and branches of group2w name their operand word ptr";
	return nullptr;
}

// Puts every case into one image, so objdump runs once per call, then compares line by line with
// our disassembler after both texts are in the same NEC form.
void expect_matches_objdump(const std::string &objdump, const std::vector<std::vector<uint8_t>> &cases,
                            const char *what)
{
	const uint32_t origin = 0;
	// The filler of one-byte nops behind each case lets objdump's linear pass finish an
	// instruction that runs past the case and be back in step at the next slot. The 15-byte shared
	// cases leave 17 bytes for that. The slot must stay longer than the longest case.
	const size_t slot = 32;
	std::vector<uint8_t> image = dasmref_layout(cases, slot, { 0x90 });
	std::string error;
	std::map<uint32_t, dasmref_line> reference = dasmref_objdump(objdump, "i8086", image, origin, error, "-M intel");
	// A failed assertion leaves this function but not the test that called it.
	ASSERT_EQ(error, "");
	// The reference text is brought into canonical x86 form first, because the name tables of
	// nec_from_x86 look up that spelling.
	dasmref_rules rules = { [](const std::vector<uint8_t> &, const std::string &text) { return nec_canonical(text); },
		                    [](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &) {
								return nec_from_x86(x86_canonical_objdump(bytes, text, 16));
							},
		                    nullptr, nec_allowed, x86_canonical_matches };
	// The number of excused differences is printed for each reason even when the test passes, so a
	// rule that starts to excuse more than before can be noticed.
	std::map<std::string, int> allowed;
	std::vector<std::string> mismatches =
		dasmref_compare(necv_dasm, NECV_DASM_MAX_BYTES, origin, slot, cases, reference, rules, &allowed);
	dasmref_report(what, mismatches);
	for (const auto &reason : allowed)
		printf("%s: %d allowed: %s\n", what, reason.second, reason.first.c_str());
}

// Every shared one-byte opcode with every second byte and fixed bytes behind,
// then random bytes that start with a shared opcode.
TEST(NecDasm, SharedEncodingsMatchObjdump)
{
	std::string objdump = dasmref_objdump_for("i8086", { "objdump", "x86_64-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for the x86", "binutils");
	// Two leading bytes and these 13 make 15, the length limit tested above. The values differ
	// from one another, so an operand read from the wrong offset gives a different number.
	const uint8_t pattern[13] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x06, 0x77, 0x08, 0x99, 0x0a, 0xbb, 0x0c, 0xdd };
	std::vector<std::vector<uint8_t>> cases;
	for (int op = 0; op < 256; op++)
		for (int second = 0; second < 256; second++)
		{
			std::vector<uint8_t> bytes = { uint8_t(op), uint8_t(second) };
			bytes.insert(bytes.end(), pattern, pattern + 13);
			// The opcode may lie behind the second byte: for 2E 2E the first pattern byte, 11, is
			// the opcode, while 2E 0F is dropped as a NEC encoding.
			size_t prefixes = nec_prefixes(bytes);
			if (prefixes < bytes.size() && !nec_own_opcode(bytes[prefixes]))
				cases.push_back(bytes);
		}
	expect_matches_objdump(objdump, cases, "NEC, shared opcodes");
	// More cases are drawn than needed, because those with a NEC opcode are dropped; at most
	// 100000 are kept.
	std::vector<std::vector<uint8_t>> random_cases;
	for (const std::vector<uint8_t> &bytes : dasmref_random_cases(120000, NECV_DASM_MAX_BYTES, 30))
	{
		size_t prefixes = nec_prefixes(bytes);
		if (prefixes < bytes.size() && !nec_own_opcode(bytes[prefixes]) && random_cases.size() < 100000)
			random_cases.push_back(bytes);
	}
	expect_matches_objdump(objdump, random_cases, "NEC, random bytes");
}

}
