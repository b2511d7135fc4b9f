// shref.cpp - objdump's SH text and ours in one form.
#include "shref.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

// Brings objdump's SH text and ours to one spelling and compares the two for every 16-bit word.
// sh_expect_matches_objdump makes the cases, has objdump disassemble them and passes the text of
// both sides through sh_canonical. What still differs goes to the caller's allowed function, and
// sh_allowed holds the reasons the decoders share. The matching here is on lower-case text with
// decimal displacements, so the text has to be in that form before it arrives.
std::string sh_canonical(const std::string &text)
{
	// objdump's comment of the loaded value; our SH-4's address in brackets
	// stands for the PC-relative operand
	std::string line = text.substr(0, text.find(" !"));
	size_t bracket = line.find(" [");
	size_t pc = line.find(",pc)");
	if (bracket != std::string::npos && pc != std::string::npos)
	{
		// The 2 skips the space and the bracket; the hexadecimal address is rewritten in decimal.
		std::string address = std::to_string(strtoul(line.c_str() + bracket + 2, nullptr, 16));
		size_t open = line.rfind("@(", pc);
		// For "mov.l @(8,pc),r1 [100c]" this keeps "mov.l ", adds 4108 and then ",r1", giving
		// "mov.l 4108,r1". The 4 is the length of ",pc)".
		line = line.substr(0, open) + address + line.substr(pc + 4, bracket - pc - 4);
	}
	const std::string &source = line;
	std::string out;
	for (size_t i = 0; i < source.size(); i++)
	{
		// SP counts only as a whole word: "@-sp" becomes "@-r15", but a name such as "spc" stays.
		const bool word_start = i == 0 || !isalnum(static_cast<unsigned char>(source[i - 1]));
		if (word_start && source.compare(i, 2, "sp") == 0 &&
		    (i + 2 == source.size() || !isalnum(static_cast<unsigned char>(source[i + 2]))))
		{
			out += "r15";
			i++;
		}
		else if (source[i] == '#' && i + 1 < source.size() && source[i + 1] == '-')
		{
			char *end;
			long value = strtol(source.c_str() + i + 1, &end, 10);
			// The low byte of the negative number: #-1 becomes #255 and #-128 becomes #128.
			out += "#" + std::to_string(value & 0xff);
			// Stops on the last digit, because the loop's own i++ then steps past the number.
			i = size_t(end - source.c_str()) - 1;
		}
		else
			out += source[i];
	}
	return out;
}

const char *sh_allowed(const dasmref_pair &pair, bool le)
{
	// Rebuilds the instruction word from its bytes in memory order, so le has to match the order
	// the cases were made in.
	const uint32_t w = le ? uint32_t(pair.bytes[1]) << 8 | pair.bytes[0] : uint32_t(pair.bytes[0]) << 8 | pair.bytes[1];
	const std::string &ours = pair.ours, &ref = pair.reference;
	if (dasmref_starts_with(ref, ".word"))
	{
		if (dasmref_starts_with(ours, "??????") || dasmref_starts_with(ours, "unknown") || dasmref_starts_with(ours, "invalid") ||
		    dasmref_starts_with(ours, "funknown"))
			return "a word without an instruction is data on both sides, each in its own form";
		// Reached when ours names an instruction and the reference has only data; the top four
		// bits are the group.
		if ((w >> 12) == 0 || (w >> 12) == 4)
			return "groups 0 and 4 decode by the low six bits, and forms without operands ignore Rn; the reference "
			       "wants the other bits clear";
		// In the other groups such a difference has no excuse, and null makes it a failure.
		return nullptr;
	}
	if ((dasmref_starts_with(ours, "bts ") && dasmref_starts_with(ref, "bt.s ")) || (dasmref_starts_with(ours, "bfs ") && dasmref_starts_with(ref, "bf.s ")))
		return "the delayed conditional branches are spelt BTS and BFS";
	if (dasmref_starts_with(ours, "mac.") && dasmref_starts_with(ref, "mac."))
		return "MAC.L prints its Rn operand first";
	if ((dasmref_starts_with(ours, "jsr ") || dasmref_starts_with(ours, "jmp ") || dasmref_starts_with(ours, "tas ")) &&
	    ref.find('@') != std::string::npos)
		return "JSR, JMP and TAS print the register without the @ of its indirect form (and TAS without .B)";
	// a PC-relative load: the displacement against the address
	size_t pc = ours.find(",pc)");
	if (pc != std::string::npos)
	{
		size_t open = ours.rfind("@(", pc);
		uint32_t displacement = uint32_t(strtoul(ours.c_str() + open + 2, nullptr, 10));
		// MOV.W counts from PC + 4, the other loads from PC + 4 rounded down to a longword. At
		// 0x1002 a displacement of 8 gives 0x100E for MOV.W and 0x100C for MOV.L.
		uint32_t address = dasmref_starts_with(ours, "mov.w") ? pair.pc + 4 + displacement : ((pair.pc + 4) & ~3u) + displacement;
		std::string rebuilt = ours.substr(0, open) + std::to_string(address) + ours.substr(pc + 4);
		// Only an exact match after the conversion is excused, so a wrong displacement or register
		// still fails.
		if (rebuilt == ref)
			return "PC-relative loads print the displacement and PC; the reference prints the address";
	}
	return nullptr;
}

void sh_expect_matches_objdump(const std::string &objdump, const char *machine, cpu_disassemble_func dasm,
                               bool le, uint32_t origin, const char *(*allowed)(const dasmref_pair &pair),
                               const char *what)
{
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(le ? DASM_LITTLE_ENDIAN : DASM_BIG_ENDIAN);
	std::string error;
	std::map<uint32_t, dasmref_line> reference =
	    dasmref_objdump(objdump, machine, dasmref_layout(cases, 2, { 0 }), origin, error, le ? "-EL" : "-EB");
	// Without objdump's output there is nothing to compare, so an error ends the check here.
	ASSERT_EQ(error, "");
	dasmref_rules rules = {
		[](const std::vector<uint8_t> &, const std::string &text) { return sh_canonical(text); },
		[](const std::vector<uint8_t> &, const std::string &text, uint32_t &) { return sh_canonical(text); },
		nullptr, allowed, nullptr
	};
	// Counts the excused differences by reason, for the listing below.
	std::map<std::string, int> counts;
	dasmref_report(what, dasmref_compare(dasm, 2, origin, 2, cases, reference, rules, &counts));
	for (const auto &count : counts)
		printf("  %6d allowed: %s\n", count.second, count.first.c_str());
}
