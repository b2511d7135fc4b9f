// mipsdasm.cpp - what the R3000, PlayStation and MIPS III disassemblers share.
#include "emu/cpu/mips/mipsdasm.h"

#include "emu/cpu/dasm.h"

#include <cstdio>

namespace mips_dasm {

// Builds each name by joining adjacent string literals, so prefix must be a literal and not a
// pointer: MIPS_NAMES32("f") has "f5" at index 5.
#define MIPS_NAMES32(prefix)                                                                                        \
	{ prefix "0",  prefix "1",  prefix "2",  prefix "3",  prefix "4",  prefix "5",  prefix "6",  prefix "7",       \
	  prefix "8",  prefix "9",  prefix "10", prefix "11", prefix "12", prefix "13", prefix "14", prefix "15",      \
	  prefix "16", prefix "17", prefix "18", prefix "19", prefix "20", prefix "21", prefix "22", prefix "23",      \
	  prefix "24", prefix "25", prefix "26", prefix "27", prefix "28", prefix "29", prefix "30", prefix "31" }

const char *const fpr_names[32] = MIPS_NAMES32("f");
const char *const cpr_names[32] = MIPS_NAMES32("cpr");
const char *const ccr_names[32] = MIPS_NAMES32("ccr");

// The longest result is "-$8000" for 0x8000, seven bytes with its terminator, which fits the eight
// the callers provide. The value is widened to 32 bits first, so negating -32768 does not
// overflow.
const char *signed_imm(char *text, uint32_t op)
{
	int32_t value = int16_t(op);
	if (value < 0)
		sprintf(text, "-$%x", unsigned(-value));
	else
		sprintf(text, "$%x", unsigned(value));
	return text;
}

// On false the buffer is left untouched for the caller to fill, but flags has already been
// cleared. Majors 0 and 1 also return false.
bool mips1_common(char *buffer, uint32_t pc, uint32_t op, const char *const *gpr, uint32_t &flags)
{
	char imm[8];
	const char *s = gpr[rs(op)], *t = gpr[rt(op)];
	const uint32_t major = op >> 26, target = branch_target(pc, op);
	// Indexed by major - 8. The last entry would be lui, which has a case of its own because it
	// has no source register.
	static const char *const immediates[8] = { "addi", "addiu", "slti", "sltiu", "andi", "ori", "xori", nullptr };
	flags = 0;
	switch (major)
	{
		case 2: case 3:
			sprintf(buffer, major == 2 ? "j      $%08x" : "jal    $%08x", (pc & 0xf0000000) | ((op & 0x03ffffff) << 2));
			// Stepping over a call must also pass its delay slot, hence the one extra instruction.
			flags = major == 3 ? DASM_STEP_OVER | DASM_OVER_EXTRA_1 : 0;
			return true;
		case 4:
			// Two zero registers is the usual way to write an unconditional branch. Other equal
			// pairs, such as t0 with t0, still print as beq.
			if (rs(op) == 0 && rt(op) == 0)
				sprintf(buffer, "b      $%08x", target);
			else
				sprintf(buffer, "beq    %s,%s,$%08x", s, t, target);
			return true;
		case 5: sprintf(buffer, "bne    %s,%s,$%08x", s, t, target); return true;
		case 6: sprintf(buffer, "blez   %s,$%08x", s, target); return true;
		case 7: sprintf(buffer, "bgtz   %s,$%08x", s, target); return true;
		case 8: case 9: case 10: case 11:
			// Arithmetic and compare immediates are sign-extended by the CPU and print with a
			// sign: 0xFFFF shows as -$1. The logical group below zero-extends, so the same field
			// shows there as $ffff.
			sprintf(buffer, "%-7s%s,%s,%s", immediates[major - 8], t, s, signed_imm(imm, op));
			return true;
		case 12: case 13: case 14:
			sprintf(buffer, "%-7s%s,%s,$%04x", immediates[major - 8], t, s, op & 0xffff);
			return true;
		case 15: sprintf(buffer, "lui    %s,$%04x", t, op & 0xffff); return true;
		default: return false;
	}
}

void load_store(char *buffer, const memory_form *forms, uint32_t count, uint32_t index, uint32_t op,
                const char *const *gpr)
{
	char imm[8];
	// The count test comes first so that forms is not read past its end. rt_names belongs to the
	// form, so a floating-point load can name rt from another table than the base register, which
	// uses gpr.
	if (index < count && forms[index].name != nullptr)
		sprintf(buffer, "%-7s%s,%s(%s)", forms[index].name, forms[index].rt_names[rt(op)], signed_imm(imm, op), gpr[rs(op)]);
	else
		sprintf(buffer, "dc.l   $%08x [invalid]", op);
}

namespace {

// The format letter of the rs field.
char format_letter(uint32_t op)
{
	switch (rs(op))
	{
		case 16: return 's';
		case 17: return 'd';
		case 20: return 'w';
		case 21: return 'l';
		default: return '?';
	}
}

// Two-operand conversions and moves by function (fd, fs); null elsewhere.
const char *const unary_formats[64] = {
	nullptr,            nullptr,            nullptr,            nullptr,
	"sqrt.%c %s,%s",    "abs.%c  %s,%s",    "mov.%c  %s,%s",    "neg.%c  %s,%s",
	"round.l.%c %s,%s", "trunc.l.%c %s,%s", "ceil.l.%c %s,%s",  "floor.l.%c %s,%s",
	"round.w.%c %s,%s", "trunc.w.%c %s,%s", "ceil.w.%c %s,%s",  "floor.w.%c %s,%s",
	nullptr,            nullptr,            nullptr,            nullptr,
	nullptr,            "recip.%c  %s,%s",  "rsqrt.%c  %s,%s",  nullptr,
	nullptr,            nullptr,            nullptr,            nullptr,
	nullptr,            nullptr,            nullptr,            nullptr,
	"cvt.s.%c %s,%s",   "cvt.d.%c %s,%s",   nullptr,            nullptr,
	"cvt.w.%c %s,%s",   "cvt.l.%c %s,%s",
};

// Indexed by function - 48, so the row order must follow the condition encoding: function 50 is
// entry 2, c.eq.
const char *const compare_formats[16] = {
	"c.f.%c  %s,%s,%d",   "c.un.%c %s,%s,%d",  "c.eq.%c %s,%s,%d",  "c.ueq.%c %s,%s,%d",
	"c.olt.%c %s,%s,%d",  "c.ult.%c %s,%s,%d", "c.ole.%c %s,%s,%d", "c.ule.%c %s,%s,%d",
	"c.sf.%c %s,%s,%d",   "c.ngle.%c %s,%s,%d", "c.seq.%c %s,%s,%d", "c.ngl.%c %s,%s,%d",
	"c.lt.%c %s,%s,%d",   "c.nge.%c %s,%s,%d", "c.le.%c %s,%s,%d",  "c.ngt.%c %s,%s,%d",
};

}

// Selects 0 to 8 are moves and branches handled in the first switch; a select without a case there
// falls through to the arithmetic decode by function.
uint32_t cop1(char *buffer, uint32_t pc, uint32_t op, const char *const *gpr)
{
	const char *fd = fpr_names[sa(op)], *fs = fpr_names[rd(op)], *ft = fpr_names[rt(op)];
	switch (rs(op))
	{
		case 0: sprintf(buffer, "mfc1   %s,%s", gpr[rt(op)], fs); return 0;
		case 1: sprintf(buffer, "dmfc1  %s,%s", gpr[rt(op)], fs); return 0;
		case 2: sprintf(buffer, "cfc1   %s,%s", gpr[rt(op)], ccr_names[rd(op)]); return 0;
		case 4: sprintf(buffer, "mtc1   %s,%s", gpr[rt(op)], fs); return 0;
		case 5: sprintf(buffer, "dmtc1  %s,%s", gpr[rt(op)], fs); return 0;
		case 6: sprintf(buffer, "ctc1   %s,%s", gpr[rt(op)], ccr_names[rd(op)]); return 0;
		case 8:
		{
			static const char *const branches[4] = { "bc1f   $%08x,%d", "bc1t   $%08x,%d", "bc1fl  $%08x,%d",
				                                     "bc1tl  $%08x,%d" };
			// The low two bits of rt choose the mnemonic (bit 0 true or false, bit 1 likely) and
			// its upper three bits are the condition number. An rt of 5 gives bc1t on condition 1.
			sprintf(buffer, branches[rt(op) & 3], branch_target(pc, op), int((op >> 18) & 7));
			return (rt(op) & 2) ? DASM_STEP_OVER | DASM_OVER_EXTRA_1 : 0;
		}
		default: break;
	}
	// The tests below run from specific to general: functions 17 to 19 are null in unary_formats
	// and so reach their own branches, and a function matching nothing prints the raw coprocessor
	// word.
	const char x = format_letter(op);
	const uint32_t function = op & 63;
	if (function < 4)
	{
		static const char *const binary[4] = { "add.%c  %s,%s,%s", "sub.%c  %s,%s,%s", "mul.%c  %s,%s,%s",
			                                   "div.%c  %s,%s,%s" };
		sprintf(buffer, binary[function], x, fd, fs, ft);
	}
	else if (function < 38 && unary_formats[function] != nullptr)
		sprintf(buffer, unary_formats[function], x, fd, fs);
	else if (function == 17)
		sprintf(buffer, "mov%c.%c  %s,%s,%d", (op & 0x10000) ? 't' : 'f', x, fd, fs, int((op >> 18) & 7));
	else if (function == 18 || function == 19)
		sprintf(buffer, function == 18 ? "movz.%c  %s,%s,%s" : "movn.%c  %s,%s,%s", x, fd, fs, gpr[rt(op)]);
	else if (function >= 48)
		sprintf(buffer, compare_formats[function - 48], x, fs, ft, int((op >> 8) & 7));
	else
		sprintf(buffer, "cop1   $%07x", op & 0x01ffffff);
	return 0;
}

}
