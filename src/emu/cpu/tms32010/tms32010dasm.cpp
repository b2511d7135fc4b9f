// tms32010dasm.cpp - TMS32010 disassembler. Each row is a pattern of the
// instruction's bits ('0', '1' or a field letter, sixteen per word) and a
// format whose %-escapes print the fields.
#include "emu/cpu/tms32010/tms32010dasm.h"

#include "emu/emucore.h"
#include "emu/machine.h"

#include <cctype>
#include <cstring>

// Turns one TMS32010 instruction into text by matching it against a table of bit patterns. The
// first call compiles each row's leading sixteen bits into a mask and value, kept in a static
// array for later calls. The entry point then compares the opcode word with the compiled entries,
// walks the matching pattern again to gather its lettered fields, and expands the format with
// them. Its result combines the length in words with the debugger flags.
struct tms32010_row
{
	const char *pattern;
	const char *format;
};

// Rows are meant not to overlap. The MAR indirect forms are spelled out one by one because a
// general "0110100010mmn00n" row would also match 6880h and 6881h, which belong to LARP.
static const tms32010_row rows[] =
{
	{ "0000ssss0aaaaaaa", "add  %A%S" },
	{ "0000ssss10mmn00n", "add  %M%S%N" },
	{ "0001ssss0aaaaaaa", "sub  %A%S" },
	{ "0001ssss10mmn00n", "sub  %M%S%N" },
	{ "0010ssss0aaaaaaa", "lac  %A%S" },
	{ "0010ssss10mmn00n", "lac  %M%S%N" },
	{ "0011000r0aaaaaaa", "sar  %R,%A" },
	{ "0011000r10mmn00n", "sar  %R%M%N" },
	{ "0011100r0aaaaaaa", "lar  %R,%A" },
	{ "0011100r10mmn00n", "lar  %R%M%N" },
	{ "01000ppp0aaaaaaa", "in   %A,%P" },
	{ "01000ppp10mmn00n", "in   %M,%P%N" },
	{ "01001ppp0aaaaaaa", "out  %A,%P" },
	{ "01001ppp10mmn00n", "out  %M,%P%N" },
	{ "01010sss0aaaaaaa", "sacl %A" },
	{ "01010sss10mmn00n", "sacl %M%N" },
	{ "01011sss0aaaaaaa", "sach %A%S" },
	{ "01011sss10mmn00n", "sach %M%S%N" },
	{ "011000000aaaaaaa", "addh %A" },
	{ "0110000010mmn00n", "addh %M%N" },
	{ "011000010aaaaaaa", "adds %A" },
	{ "0110000110mmn00n", "adds %M%N" },
	{ "011000100aaaaaaa", "subh %A" },
	{ "0110001010mmn00n", "subh %M%N" },
	{ "011000110aaaaaaa", "subs %A" },
	{ "0110001110mmn00n", "subs %M%N" },
	{ "011001000aaaaaaa", "subc %A" },
	{ "0110010010mmn00n", "subc %M%N" },
	{ "011001010aaaaaaa", "zalh %A" },
	{ "0110010110mmn00n", "zalh %M%N" },
	{ "011001100aaaaaaa", "zals %A" },
	{ "0110011010mmn00n", "zals %M%N" },
	{ "011001110aaaaaaa", "tblr %A" },
	{ "0110011110mmn00n", "tblr %M%N" },
	{ "011010001000000k", "larp %K" },
	{ "011010000aaaaaaa", "mar  %A" },
	{ "0110100010001000", "mar  *" },
	{ "0110100010001001", "mar  *" },
	{ "0110100010010000", "mar  *-,AR0" },
	{ "0110100010010001", "mar  *-,AR1" },
	{ "0110100010011000", "mar  *-" },
	{ "0110100010011001", "mar  *-" },
	{ "0110100010100000", "mar  *+,AR0" },
	{ "0110100010100001", "mar  *+,AR1" },
	{ "0110100010101000", "mar  *+" },
	{ "0110100010101001", "mar  *+" },
	{ "0110100010110000", "mar  ??,AR0" },
	{ "0110100010110001", "mar  ??,AR1" },
	{ "0110100010111000", "mar  ??" },
	{ "0110100010111001", "mar  ??" },
	{ "011010010aaaaaaa", "dmov %A" },
	{ "0110100110mmn00n", "dmov %M%N" },
	{ "011010100aaaaaaa", "lt   %A" },
	{ "0110101010mmn00n", "lt   %M%N" },
	{ "011010110aaaaaaa", "ltd  %A" },
	{ "0110101110mmn00n", "ltd  %M%N" },
	{ "011011000aaaaaaa", "lta  %A" },
	{ "0110110010mmn00n", "lta  %M%N" },
	{ "011011010aaaaaaa", "mpy  %A" },
	{ "0110110110mmn00n", "mpy  %M%N" },
	{ "011011100000000k", "ldpk %K" },
	{ "011011110aaaaaaa", "ldp  %A" },
	{ "0110111110mmn00n", "ldp  %M%N" },
	{ "0111000rdddddddd", "lark %R,%D" },
	{ "011110000aaaaaaa", "xor  %A" },
	{ "0111100010mmn00n", "xor  %M%N" },
	{ "011110010aaaaaaa", "and  %A" },
	{ "0111100110mmn00n", "and  %M%N" },
	{ "011110100aaaaaaa", "or   %A" },
	{ "0111101010mmn00n", "or   %M%N" },
	{ "011110110aaaaaaa", "lst  %A" },
	{ "0111101110mmn00n", "lst  %M%N" },
	{ "011111000aaaaaaa", "sst  %A" },
	{ "0111110010mmn00n", "sst  %M%N" },
	{ "011111010aaaaaaa", "tblw %A" },
	{ "0111110110mmn00n", "tblw %M%N" },
	{ "01111110dddddddd", "lack %D" },
	{ "0111111110000000", "nop" },
	{ "0111111110000001", "dint" },
	{ "0111111110000010", "eint" },
	{ "0111111110001000", "abs" },
	{ "0111111110001001", "zac" },
	{ "0111111110001010", "rovm" },
	{ "0111111110001011", "sovm" },
	{ "0111111110001100", "cala" },
	{ "0111111110001101", "ret" },
	{ "0111111110001110", "pac" },
	{ "0111111110001111", "apac" },
	{ "0111111110010000", "spac" },
	{ "0111111110011100", "push" },
	{ "0111111110011101", "pop" },
	{ "100wwwwwwwwwwwww", "mpyk %W" },
	{ "1111010000000000bbbbbbbbbbbbbbbb", "banz %B" },
	{ "1111010100000000bbbbbbbbbbbbbbbb", "bv   %B" },
	{ "1111011000000000bbbbbbbbbbbbbbbb", "bioz %B" },
	{ "1111100000000000bbbbbbbbbbbbbbbb", "call %B" },
	{ "1111100100000000bbbbbbbbbbbbbbbb", "b    %B" },
	{ "1111101000000000bbbbbbbbbbbbbbbb", "blz  %B" },
	{ "1111101100000000bbbbbbbbbbbbbbbb", "blez %B" },
	{ "1111110000000000bbbbbbbbbbbbbbbb", "bgz  %B" },
	{ "1111110100000000bbbbbbbbbbbbbbbb", "bgez %B" },
	{ "1111111000000000bbbbbbbbbbbbbbbb", "bnz  %B" },
	{ "1111111100000000bbbbbbbbbbbbbbbb", "bz   %B" },
};

const int ROW_COUNT = int(sizeof(rows) / sizeof(rows[0]));
// Adding or removing a row must change this count too, or the build stops.
static_assert(sizeof(rows) / sizeof(rows[0]) == 103, "the TMS32010 instruction set");

struct tms32010_decoder
{
	// The mask has a one wherever the pattern fixes a bit, and value holds those bits.
	// "0000ssss10mmn00n" gives mask F0C6h and value 0080h.
	uint16_t    mask, value;
	bool        extended;   // a second word follows
	const char *pattern;
	const char *format;
};

static tms32010_decoder decoders[ROW_COUNT];
static bool decoders_built;

// A new field letter has to be added here and given an escape in the format switch; it must be
// lower case, since it indexes a 26-entry array.
static const char FIELDS[] = "abdkmnprsw";

// Only the first sixteen pattern positions take part in matching. A malformed row raises a fatal
// error before the built flag is set.
static void build_decoders()
{
	for (int i = 0; i < ROW_COUNT; i++)
	{
		const char *p = rows[i].pattern;
		uint16_t mask = 0, value = 0;
		int bit = 15;
		while (bit >= 0 && *p != 0)
		{
			switch (*p)
			{
				case '1': value |= 1 << bit; mask |= 1 << bit; bit--; break;
				case '0': mask |= 1 << bit; bit--; break;
				case ' ': break;
				default:
					if (strchr(FIELDS, *p) == nullptr)
						throw_fatalerror("Invalid instruction encoding '%s %s'", rows[i].pattern, rows[i].format);
					bit--;
					break;
			}
			// A blank advances the pattern without using up a bit, so rows may be spaced for
			// legibility.
			p++;
		}
		if (bit != -1)
			throw_fatalerror("not enough bits in encoding '%s %s' %d", rows[i].pattern, rows[i].format, bit);
		while (isspace(static_cast<unsigned char>(*p)))
			p++;
		// Pattern text left after the first word marks a two-word instruction.
		decoders[i] = { mask, value, *p != 0, rows[i].pattern, rows[i].format };
	}
	decoders_built = true;
}

DASM_ENTRY(tms32010_dasm)
{
	(void)device;
	(void)pc;
	(void)options;
	if (!decoders_built)
		build_decoders();

	// The opcode is assembled high byte first, whatever the host's byte order.
	uint32_t word = (oprom[0] << 8) | oprom[1];
	int found = -1;
	for (int i = 0; i < ROW_COUNT; i++)
		if ((word & decoders[i].mask) == decoders[i].value)
		{
			// An overlap is reported but not fatal; the later row wins.
			if (found >= 0)
				channel_printf_debug("Error: opcode %04Xh matches %d (%s) and %d (%s)\n", word, i, decoders[i].format,
				                     found, decoders[found].format);
			found = i;
		}

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (found < 0)
	{
		// An unknown opcode still counts as one word long.
		out.put("dw   %04Xh *(invalid op)", word);
		return 1 | DASM_FLAG_SUPPORTED;
	}

	const tms32010_decoder &decoder = decoders[found];
	int bit = 15;
	uint32_t length = 1;
	if (decoder.extended)
	{
		// The second word comes from opram, not oprom, and goes below the opcode so one walk from
		// bit 31 covers both. F900h followed by 0123h becomes F9000123h and prints "b    0123h".
		word = (word << 16) | (opram[2] << 8) | opram[3];
		bit = 31;
		length = 2;
	}

	// cut the fields out of the word along the pattern
	uint32_t fields[26] = {};
	const char *p = decoder.pattern;
	while (bit >= 0)
	{
		// This test must precede the strchr below, which would find the terminating null in FIELDS
		// and lead to an index outside the array.
		if (*p == 0)
			throw_fatalerror("premature end of parse string, opcode %x, bit = %d", word, bit);
		if (*p == '0' || *p == '1')
			bit--;
		else if (strchr(FIELDS, *p) != nullptr)
		{
			// Bits of one letter join up, highest first, even when apart in the pattern: n takes
			// bit 3 and then bit 0 of the opcode.
			fields[*p - 'a'] = (fields[*p - 'a'] << 1) | ((word >> bit) & 1);
			bit--;
		}
		p++;
	}

	uint32_t flags = DASM_FLAG_SUPPORTED;
	// Three letters are compared so that both call and cala are marked for stepping over.
	if (strncmp(decoder.format, "cal", 3) == 0)
		flags |= DASM_FLAG_STEP_OVER;
	else if (strncmp(decoder.format, "ret", 3) == 0)
		flags |= DASM_FLAG_STEP_OUT;

	static const char *const modes[4] = { "*", "*-", "*+", "??" };
	// Bit 3 of the opcode is the upper half of this index; when set, no new auxiliary register is
	// named. For 02A1h, s is 2, m is 2 and n is 1, giving "add  *+,2,AR1".
	static const char *const next[4] = { ",AR0", ",AR1", "", "" };
	for (const char *c = decoder.format; *c != 0; c++)
	{
		if (*c != '%')
		{
			out.put("%c", *c);
			continue;
		}
		// A percent sign at the very end of a format lands on the null here and reaches the fatal
		// default case.
		c++;
		switch (*c)
		{
			case 'A': out.put("%02Xh", fields['a' - 'a']); break;
			case 'B': out.put("%04Xh", fields['b' - 'a']); break;
			case 'D': out.put("%02Xh", fields['d' - 'a']); break;
			case 'K': out.put("%d", fields['k' - 'a']); break;
			case 'M': out.put("%s", modes[fields['m' - 'a'] & 3]); break;
			case 'N': out.put("%s", next[fields['n' - 'a'] & 3]); break;
			case 'P': out.put("PA%d", fields['p' - 'a']); break;
			case 'R': out.put("AR%d", fields['r' - 'a']); break;
			case 'S': out.put(",%d", fields['s' - 'a']); break;
			case 'W': out.put("%04Xh", fields['w' - 'a']); break;
			default: throw_fatalerror("illegal escape character in format '%s'", decoder.format);
		}
	}
	return length | flags;
}
