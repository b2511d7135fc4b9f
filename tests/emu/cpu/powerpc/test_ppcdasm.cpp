// Tests of the PowerPC disassembler.
#include "emu/cpu/powerpc/ppcdasm.h"

#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

using namespace dasm_word;

// Builds one expected row. The text is compared with its padding: the mnemonic fills ten columns,
// so an instruction without operands ends in blanks, as in "nop" plus seven spaces.
dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	// An instruction is always four bytes, so the length 4 is merged with the row's flow flags
	// into one expected result.
	return { pc, dasm_be32({ op }), text, 4 | flags, {} };
}

TEST(PpcDasm, Forms)
{
	// Rows at pc 0x1000 show how targets are formed: 0x4bfffffc holds displacement -4 and prints
	// 0xFFC, while 0x48000102 has the absolute bit set and prints 0x100 whatever the pc. SPR
	// numbers have their halves swapped in the word: fields 4 and 3 in 0x7c641aa6 give 3 * 32 + 4
	// = 100, printed as a number for want of a name.
	dasm_expect_cases(ppc_disassemble, 4, {
		word(0, 0x00000000, "?", S),
		word(0, 0x60000000, "nop       ", S),
		word(0, 0x4e800020, "blr       ", S),
		word(0, 0x4e800021, "blrl      ", S),
		word(0, 0x4e800420, "bctr      ", S),
		word(0, 0x4d820020, "beqlr     ", S),
		word(0, 0x4c9a0020, "bnelr     cr6", S),
		// BO 0-3 and 8-11 are left to the table: bclr returns, bclrl calls
		word(0, 0x4c000020, "bclr      0x00,cr0[lt]", OUT),
		word(0, 0x4c000021, "bclrl     0x00,cr0[lt]", OVER),
		word(0x1000, 0x48000101, "bl        0x00001100", OVER),
		word(0x1000, 0x4bfffffc, "b         0x00000FFC", S),
		word(0x1000, 0x48000102, "ba        0x00000100", S),
		word(0x1000, 0x4182fff0, "beq       0x00000FF0", S),
		word(0x1000, 0x419a0010, "beq       cr6,0x00001010", S),
		word(0x1000, 0x42000010, "bdnz      0x00001010", S),
		word(0x1000, 0x40000011, "bcl       0x00,cr0[lt],0x00001010", OVER),
		word(0x1000, 0x42800010, "b         0x00001010", S),
		word(0, 0x7c0802a6, "mfspr     r0,lr", S),
		word(0, 0x7c7f42a6, "mfspr     r3,pvr", S),
		word(0, 0x7c7a82a6, "mfspr     r3,dbat1u", S),
		word(0, 0x7c641aa6, "mfspr     r3,100", S),
		word(0, 0x7c7083a6, "mtspr     ibat0u,r3", S),
		word(0, 0x7c7b83a6, "mtspr     dbat1l,r3", S),
		word(0, 0x7c633286, "mfdcr     r3,dmasa0", S),
		word(0, 0x38600010, "li        r3,0x00000010", S),
		word(0, 0x3860fff0, "li        r3,0xFFFFFFF0", S),
		word(0, 0x38630010, "addi      r3,r3,0x0010", S),
		word(0, 0x3863fff0, "addi      r3,r3,-0x0010", S),
		word(0, 0x3c601234, "li        r3,0x12340000", S),
		word(0, 0x3c63ffff, "addi      r3,r3,0xFFFF0000", S),
		word(0, 0x64631234, "ori       r3,r3,0x12340000", S),
		word(0, 0x7c632378, "or        r3,r3,r4", S),
		word(0, 0x7c832378, "mr        r3,r4", S),
		word(0, 0x7c8320f9, "not.      r3,r4", S),
		word(0, 0x7c641850, "sub       r3,r3,r4", S),
		word(0, 0x7c641c11, "subco.    r3,r3,r4", S),
		word(0, 0x7c632214, "add       r3,r3,r4", S),
		word(0, 0x7c632615, "addo.     r3,r3,r4", S),
		word(0, 0x5463103a, "rlwinm    r3,r3,2,0xFFFFFFFC", S),
		word(0, 0x5463003e, "rlwinm    r3,r3,0xFFFFFFFF", S),
		word(0, 0x5463f87e, "rlwinm    r3,r3,31,0x7FFFFFFF", S),
		word(0, 0x5083e707, "rlwimi.   r3,r4,28,0xF000000F", S),
		word(0, 0x80640010, "lwz       r3,0x0010(r4)", S),
		word(0, 0x8060fff0, "lwz       r3,0xFFFFFFF0", S),
		word(0, 0x9421fff0, "stwu      r1,-0x0010(r1)", S),
		word(0, 0x7c0004ac, "sync      ", S),
		word(0, 0x44000002, "sc        ", S),
		word(0, 0x2c030000, "cmpi      r3,0x0000", S),
		word(0, 0x2f830010, "cmpi      cr7,r3,0x0010", S),
		word(0, 0x7c032000, "cmp       r3,r4", S),
		word(0, 0x4c421382, "cror      cr0[eq],cr0[eq],cr0[eq]", S),
		word(0, 0xfc20102a, "fadd      f1,f0,f2", S),
		word(0, 0xfc2010fa, "fmadd     f1,f0,f3,f2", S),
		word(0, 0xfc20048e, "mffs      f1", S),
		word(0, 0x7c6004aa | (4u << 16), "lswi      r3,r4,32", S),
		word(0, 0x7c6ff120, "mtcrf     0xFF,r3", S),
		word(0, 0x7c6004a6 | (5u << 16), "mfsr      r3,sr5", S),
		word(0, 0x7c611670, "srawi     r1,r3,2", S),
		word(0, 0xfff00000, "?", S),
	});
}

TEST(PpcDasm, CoreEntryReadsABigEndianWord)
{
	// The same word and pc as a row of Forms. The printed target depends on both, so a wrong byte
	// order or a lost pc would change the text.
	dasm_expect_cases(ppc_core_disassemble, 4, { word(0x1000, 0x48000101, "bl        0x00001100", OVER) });
}

TEST(PpcDasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed_guarded(ppc_disassemble, 4, 50000);
}

/* ----- against objdump ----- */

// Every primary opcode with every extended-opcode field (bits 1-10), the
// other fields from a seeded generator, then random words.
std::vector<std::vector<uint8_t>> ppc_sweep_cases()
{
	// The fixed seed makes the sweep identical on every run, so a mismatch can be reproduced.
	std::mt19937 random(750);
	std::vector<std::vector<uint8_t>> cases;
	// Most significant byte first, the order ppc_word reads back and the -EB option tells objdump
	// to expect.
	auto add = [&](uint32_t w) { cases.push_back({ uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) }); };
	// The mask 0x03fff801 clears the primary opcode and bits 1-10 of the random word, so the loop
	// values can be ORed in; registers and the record bit stay random. For example op 31 with xo
	// 266 gives 0x7c000214 plus random fields, an add. This makes 65536 words.
	for (uint32_t op = 0; op < 64; op++)
		for (uint32_t xo = 0; xo < 1024; xo++)
			add(op << 26 | (uint32_t(random()) & 0x03fff801) | xo << 1);
	// The sweep tries one random choice of the other fields per opcode pair; these words add
	// further combinations.
	for (int i = 0; i < 20000; i++)
		add(uint32_t(random()));
	return cases;
}

uint32_t ppc_word(const std::vector<uint8_t> &bytes)
{
	// The casts come before the shifts because a uint8_t promotes to signed int, where a top byte
	// of 0x80 or more would not fit after a shift by 24.
	return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// objdump's canonical text in our shapes where only the notation differs:
// no branch hints, rotate masks as one number, the shifted immediates of
// addis, oris, xoris and andis. as the full value, 32-bit immediates of li
// unsigned, subf as sub, condition-register bits as crN[xx].
std::string ppc_reference_form(uint32_t w, const std::string &text)
{
	std::string mnemonic = text.substr(0, text.find(' '));
	std::string operands = text.find(' ') == std::string::npos ? std::string() : text.substr(text.find(' ') + 1);
	std::vector<std::string> parts = dasmref_split(operands, ',');
	if (!mnemonic.empty() && (mnemonic.back() == '+' || mnemonic.back() == '-'))
		mnemonic.pop_back();
	// Comparisons use the name without the record dot, so one test covers both forms; mnemonic
	// itself keeps the dot for the result.
	const std::string base = mnemonic.back() == '.' ? mnemonic.substr(0, mnemonic.size() - 1) : mnemonic;
	if ((base == "rlwinm" || base == "rlwimi" || base == "rlwnm") && parts.size() == 5)
	{
		unsigned mb = unsigned(atoi(parts[3].c_str())), me = unsigned(atoi(parts[4].c_str()));
		uint32_t mask = 0;
		// PowerPC numbers bits from the most significant, hence 31 - bit. The walk may wrap: mb 28
		// and me 3 set bits 28-31 and 0-3, giving 0xF000000F. Testing for the end after setting
		// the bit lets mb = me yield one bit and 0 to 31 yield all of them.
		for (unsigned bit = mb;; bit = (bit + 1) & 31)
		{
			mask |= 1u << (31 - bit);
			if (bit == me)
				break;
		}
		parts.resize(3);
		// Our text drops a zero shift for rlwinm only. In rlwnm the same field names a register,
		// so it has to stay.
		if (base == "rlwinm" && ((w >> 11) & 31) == 0)
			parts.resize(2);
		parts.push_back(std::to_string(mask));
	}
	if ((base == "addis" || base == "oris" || base == "xoris" || base == "andis" || base == "lis") && !parts.empty())
	{
		// A negative immediate works too: -1 becomes 0xFFFFFFFF, and the shift leaves 0xFFFF0000.
		parts.back() = std::to_string(uint32_t(atol(parts.back().c_str())) << 16);
		mnemonic = base == "addis" ? "addi" : base == "lis" ? "li" : base == "andis" ? "andi." : base.substr(0, base.size() - 1);
	}
	// condition bits "4*cr3+lt" and "gt" as "cr3[lt]" and "cr0[gt]"
	if (base.compare(0, 2, "cr") == 0 && parts.size() == 3)
		for (std::string &part : parts)
		{
			// In "4*cr3+lt" the field name is the three characters from index 2 and the condition
			// starts at index 6. A bare "gt" belongs to cr0.
			if (part.compare(0, 4, "4*cr") == 0 && part.size() > 6)
				part = part.substr(2, 3) + "[" + part.substr(6) + "]";
			else if (part.find('*') == std::string::npos && part.compare(0, 2, "cr") != 0)
				part = "cr0[" + part + "]";
		}
	// subf rD,rA,rB is sub rD,rB,rA (subfc: subc)
	if ((base == "subf" || base == "subfo" || base == "subfc" || base == "subfco") && parts.size() == 3)
	{
		// Cutting four characters from mnemonic, not base, keeps the suffixes: "subfco." becomes
		// "subco.".
		mnemonic = "sub" + mnemonic.substr(4);
		std::swap(parts[1], parts[2]);
	}
	// Here -16 becomes 4294967280, that is 0xFFFFFFF0. A former lis does not enter, as base still
	// holds its old name; its value is already unsigned.
	if (base == "li" && !parts.empty())
		parts.back() = std::to_string(uint32_t(atol(parts.back().c_str())));
	return parts.empty() ? mnemonic : mnemonic + " " + dasmref_join(parts, ",");
}

// objdump's raw forms (no simplified mnemonics) by word, for the second look.
std::map<uint32_t, std::string> ppc_raw;

// Returns the reason why a difference is accepted, or null when there is none. The first matching
// reason wins and is the one counted, so the order of the tests matters.
const char *ppc_allowed(const dasmref_pair &pair)
{
	const uint32_t w = ppc_word(pair.bytes);
	const std::string &ours = pair.ours, &ref = pair.reference;
	auto raw = ppc_raw.find(w);
	// The raw text goes through the same rewriting as the normal text, otherwise masks and shifted
	// immediates would still differ.
	if (raw != ppc_raw.end() && ppc_reference_form(w, raw->second) == ours)
		return "ours prints the table's form where the reference has a simplified mnemonic";
	const std::string our_mnemonic = ours.substr(0, ours.find(' ')), ref_mnemonic = ref.substr(0, ref.find(' '));
	if (ours == "?")
		return dasmref_starts_with(ref, ".long") ? "a word without an instruction is data on both sides, each in its own form"
		                                         : "instructions outside the table (64-bit, later and other models') are ?";
	// Reached only when our side did decode the word, since "?" has returned above.
	if (dasmref_starts_with(ref, ".long"))
		return "ours decodes by the table's match and mask alone; the reference rejects invalid field values (update "
		       "forms with rA = 0, reserved bits) and leaves out optional instructions";
	if (our_mnemonic.compare(0, 3, "cmp") == 0 && ref_mnemonic.compare(0, 3, "cmp") == 0)
		return "compares leave out cr0 and the L operand, and append d to the mnemonic when L is set";
	const unsigned major = w >> 26;
	const uint32_t xo = (w >> 1) & 0x3ff;
	// Primary opcode 16 is bc; under 19, 16 is bclr and 528 is bcctr. Any remaining difference in
	// these words is accepted, so their exact spelling rests on the rows of Forms.
	if (major == 16 || (major == 19 && (xo == 16 || xo == 528)))
		return "branch mnemonics follow BO alone (BI ignored where BO ignores it, cr0 left out, no hints); the "
		       "reference also reads BI";
	// For example ours prints 0xFFFFFFF0 where the reference has -16(0).
	if (((w >> 16) & 31) == 0 && ours.find('(') == std::string::npos && ref.find("(0)") != std::string::npos)
		return "with rA = 0 a load or store prints the absolute address";
	return nullptr;
}

void ppc_expect_matches_objdump(const char *machine, const char *options, const char *raw_options, const char *what)
{
	std::string objdump = dasmref_objdump_for(machine, { "objdump", "powerpc-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for powerpc", "binutils-multiarch");
	std::vector<std::vector<uint8_t>> cases = ppc_sweep_cases();
	// Both sides must use this origin, because relative branches print absolute targets.
	const uint32_t origin = 0x10000;
	const std::vector<uint8_t> image = dasmref_layout(cases, 4, { 0 });
	std::string error;
	std::map<uint32_t, dasmref_line> reference = dasmref_objdump(objdump, machine, image, origin, error, options);
	ASSERT_EQ(error, "");
	std::map<uint32_t, dasmref_line> raw = dasmref_objdump(objdump, machine, image, origin, error, raw_options);
	ASSERT_EQ(error, "");
	// The map outlives a test, so the other machine's entries must go. It has to be filled before
	// the comparison, which consults it through ppc_allowed.
	ppc_raw.clear();
	for (size_t i = 0; i < cases.size(); i++)
	{
		// Case i sits at origin + 4 * i. A word without a raw line gets no entry, and ppc_allowed
		// then goes on to its other reasons.
		auto line = raw.find(uint32_t(origin + 4 * i));
		if (line != raw.end())
			ppc_raw[ppc_word(cases[i])] = dasmref_canonical(line->second.text);
	}
	dasmref_rules rules = {
		nullptr,
		[](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &) {
			return ppc_reference_form(ppc_word(bytes), text);
		},
		nullptr, ppc_allowed, nullptr
	};
	std::map<std::string, int> counts;
	dasmref_report(what, dasmref_compare(ppc_disassemble, 4, origin, 4, cases, reference, rules, &counts));
	for (const auto &count : counts)
		printf("  %6d allowed: %s\n", count.second, count.first.c_str());
}

TEST(PpcDasm, MatchesObjdumpCommon)
{
	// The second option string adds raw, which turns the simplified mnemonics off; everything else
	// must stay equal, so that both listings describe the same instruction set.
	ppc_expect_matches_objdump("powerpc:common", "-EB -M ppc", "-EB -M ppc,raw", "PowerPC against objdump -m powerpc:common");
}

TEST(PpcDasm, MatchesObjdump403)
{
	ppc_expect_matches_objdump("powerpc:403", "-EB -M 403", "-EB -M 403,raw", "PowerPC against objdump -m powerpc:403");
}

}
