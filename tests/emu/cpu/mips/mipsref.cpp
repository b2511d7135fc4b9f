// mipsref.cpp - objdump's MIPS text and ours in one form.
#include "mipsref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>

namespace {

// Compares our MIPS disassembler with objdump over a large set of instruction words.
// mips_sweep_cases makes the bytes, and mips_expect_matches_objdump has objdump decode them,
// rewrites its register names through our_names and compares line by line. Differences that are
// only a matter of style are explained by an allowed callback of the kind mips_allowed is; it
// returns a reason, or null for a real mismatch.
bool word_char(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// objdump's raw text with its register names as ours prints them.
std::string our_names(const std::string &text, mips_names names)
{
	// Both tables are indexed by register number and must stay in step. Two entries differ by more
	// than the dollar sign: zero becomes $0, and s8 becomes $fp.
	static const char *const software[] = { "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
		                                    "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
		                                    "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra" };
	static const char *const ours[] = { "$0",  "$at", "$v0", "$v1", "$a0", "$a1", "$a2", "$a3", "$t0", "$t1", "$t2",
		                                "$t3", "$t4", "$t5", "$t6", "$t7", "$s0", "$s1", "$s2", "$s3", "$s4", "$s5",
		                                "$s6", "$s7", "$t8", "$t9", "$k0", "$k1", "$gp", "$sp", "$fp", "$ra" };
	std::string out;
	size_t tab = text.find('\t');
	// The mnemonic is copied untouched, and only operands after the tab are rewritten. Text
	// without a tab comes back unchanged.
	size_t start = tab == std::string::npos ? text.size() : tab;
	out = text.substr(0, start);
	for (size_t i = start; i < text.size();)
	{
		if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == 'f' && i + 2 < text.size() &&
		    isdigit(static_cast<unsigned char>(text[i + 2])))
		{
			// Only the dollar sign is dropped here; the next pass copies f2 as a word. This test
			// must precede the numeric one and the word lookup.
			i++;   // "$f2": f2
			continue;
		}
		if (names == MIPS_NAMES_NUMERIC && text[i] == '$' && i + 1 < text.size() &&
		    isdigit(static_cast<unsigned char>(text[i + 1])))
		{
			size_t end = i + 1;
			while (end < text.size() && isdigit(static_cast<unsigned char>(text[end])))
				end++;
			std::string number = text.substr(i + 1, end - i - 1);
			// $4 becomes r4, but register zero is a plain 0.
			out += number == "0" ? "0" : "r" + number;
			i = end;
			continue;
		}
		// Whole words are matched, so a register name inside a longer symbol is left alone. With
		// software names, 16(sp) becomes 16($sp), while c0_status loses its prefix and skips the
		// table.
		if (word_char(text[i]) && (i == 0 || !word_char(text[i - 1])))
		{
			size_t end = i;
			while (end < text.size() && word_char(text[end]))
				end++;
			std::string word = text.substr(i, end - i);
			if (word.compare(0, 3, "c0_") == 0)
				word = word.substr(3);
			else if (names == MIPS_NAMES_SOFTWARE)
				for (size_t r = 0; r < 32; r++)
					if (word == software[r])
						word = ours[r];
			out += word;
			i = end;
			continue;
		}
		out += text[i++];
	}
	return out;
}

}

namespace {

std::string mnemonic_of(const std::string &text) { return text.substr(0, text.find(' ')); }

}

// The tests run from top to bottom and the first match gives the reason, so the broad ones on
// undecoded words come before those on single mnemonics. The reasons are string literals, so the
// pointer stays valid after the return.
const char *mips_allowed(const dasmref_pair &pair)
{
	const std::string &ours = pair.ours, &ref = pair.reference;
	const std::string our_mnemonic = mnemonic_of(ours), ref_mnemonic = mnemonic_of(ref);
	if (dasmref_ends_with(ours, "[invalid]") || dasmref_starts_with(ours, "dc.l"))
		return dasmref_starts_with(ref, ".word") ? "a word without an instruction is data on both sides, each in its own form"
		                                 : "encodings the model does not have print [invalid] (or dc.l); the reference "
		                                   "decodes later instructions there";
	// Reached only when ours did decode the word, since the test above takes the [invalid] and
	// dc.l lines.
	if (dasmref_starts_with(ref, ".word") || ref_mnemonic == "c1")
		return "ours decodes by the opcode fields alone (formats without a letter print ?); the reference wants the "
		       "fields outside the operands clear and the format defined";
	if (dasmref_starts_with(our_mnemonic, "cop") && ref_mnemonic == "c" + our_mnemonic.substr(3) &&
	    ours.substr(ours.find(' ')) == ref.substr(ref.find(' ')))
		return "coprocessor operations are spelt copN";
	if (our_mnemonic == ref_mnemonic && (ours.find("cpr") != std::string::npos || ours.find("ccr") != std::string::npos))
		return "coprocessor 2 and 3 registers print as cprN, control registers as ccrN";
	if (our_mnemonic == "b" && ref_mnemonic == "beq")
		return "BEQ of $0 with $0 prints as b";
	if (dasmref_starts_with(our_mnemonic, "bc1") && our_mnemonic == ref_mnemonic && dasmref_ends_with(ours, ",0"))
		return "the branches on the floating-point condition print condition code 0 too";
	// For example, ours prints dsll where the reference has dsll32. Only the mnemonics are
	// compared, so the counts are not checked here.
	if (ref_mnemonic == our_mnemonic + "32")
		return "shifts by 32 or more print their whole count under the short shift's name";
	if (our_mnemonic == "cache" && ref_mnemonic == "cache")
		return "CACHE prints no operation field";
	if ((our_mnemonic == "blezl" || our_mnemonic == "bgtzl") && our_mnemonic == ref_mnemonic)
		return "BLEZL and BGTZL print rt too";
	if (our_mnemonic == "ori" && ref_mnemonic == "dli")
		return "the reference reads ori from $0 as dli";
	// Ours has to be a prefix of the reference, so the operands must still agree and only
	// something added at the end is excused.
	if (our_mnemonic == ref_mnemonic && (our_mnemonic == "syscall" || our_mnemonic == "break" || our_mnemonic == "tge" ||
	                                     our_mnemonic == "tgeu" || our_mnemonic == "tlt" || our_mnemonic == "tltu" ||
	                                     our_mnemonic == "teq" || our_mnemonic == "tne") &&
	    dasmref_starts_with(ref, ours.c_str()))
		return "SYSCALL, BREAK and the register traps print no code field";
	return nullptr;
}

// Needs at least four bytes. 8F BF 00 10 read big-endian and 10 00 BF 8F read little-endian both
// give $8FBF0010. The casts come before the shifts because a byte of $80 or more shifted by 24
// would not fit a signed int.
uint32_t mips_word(const std::vector<uint8_t> &bytes, bool big_endian)
{
	return big_endian ? uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]
	                  : uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
}

std::vector<std::vector<uint8_t>> mips_sweep_cases(bool big_endian)
{
	// The fixed seed lets a failing case be met again on the next run.
	std::mt19937 random(3000);
	std::vector<uint32_t> words;
	// Gives 64 * 64 * 3 * 3 = 36864 words, with each major opcode paired with every value of the
	// function, rt and rs fields. Purely random words would leave many of these pairs to chance.
	for (uint32_t op = 0; op < 64; op++)
		for (uint32_t field = 0; field < 64; field++)
			for (int i = 0; i < 3; i++)
			{
				uint32_t middle = uint32_t(random()) & 0x03ffffc0;
				words.push_back(op << 26 | middle | field);                                  // function field
				// rt and rs have five bits, so field & 31 goes through their values twice.
				words.push_back(op << 26 | (uint32_t(random()) & 0x0000ffff) | (field & 31) << 16 |
				                (uint32_t(random()) & 0x03e00000));                           // rt field
				words.push_back(op << 26 | (uint32_t(random()) & 0x001fffff) | (field & 31) << 21);   // rs field
			}
	// These add combinations the sweep does not aim at, for 66864 cases in all.
	for (int i = 0; i < 30000; i++)
		words.push_back(uint32_t(random()));
	std::vector<std::vector<uint8_t>> cases;
	for (uint32_t w : words)
		cases.push_back(big_endian ? std::vector<uint8_t>{ uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) }
		                           : std::vector<uint8_t>{ uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24) });
	return cases;
}

void mips_expect_matches_objdump(const std::string &objdump, const char *machine, mips_names names, bool big_endian,
                                 cpu_disassemble_func dasm, const std::vector<std::vector<uint8_t>> &cases,
                                 const char *(*allowed)(const dasmref_pair &pair), const char *what)
{
	const uint32_t origin = 0x80001000;
	// The names asked for must suit our_names: numeric registers as $4, or software names with the
	// c0_ prefix on coprocessor 0. Aliases are turned off so that objdump prints the underlying
	// instruction.
	char options[160];
	snprintf(options, sizeof(options), "%s -M no-aliases,gpr-names=%s,fpr-names=numeric,cp0-names=%s",
	         big_endian ? "-EB" : "-EL", names == MIPS_NAMES_NUMERIC ? "numeric" : "32",
	         names == MIPS_NAMES_NUMERIC ? "numeric" : "r4000");
	std::string error;
	std::map<uint32_t, dasmref_line> reference =
	    dasmref_objdump(objdump, machine, dasmref_layout(cases, 4, { 0 }), origin, error, options);
	// A failed objdump run ends the function here, before its missing lines could be reported as
	// mismatches.
	ASSERT_EQ(error, "");
	for (auto &line : reference)
		line.second.text = our_names(line.second.text, names);
	dasmref_rules rules = { nullptr, nullptr, nullptr, allowed, nullptr };
	std::map<std::string, int> counts;
	// Origin, spacing of four bytes and cases must be the same as in the layout above, because
	// reference lines are found by address.
	dasmref_report(what, dasmref_compare(dasm, 4, origin, 4, cases, reference, rules, &counts));
	// Printing how often each reason was used shows when an allowance begins to cover more than it
	// should.
	for (const auto &count : counts)
		printf("  %6d allowed: %s\n", count.second, count.first.c_str());
}
