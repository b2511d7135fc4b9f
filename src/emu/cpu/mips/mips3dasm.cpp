// mips3dasm.cpp - MIPS III/IV disassembler.
#include "emu/cpu/mips/mips3dasm.h"

#include "emu/cpu/mips/mipsdasm.h"
#include "emu/devintrf.h"

#include <cstdio>

using namespace mips_dasm;

namespace {

// Turns one 32-bit instruction word into a line of text and a set of step flags. The word is
// offered first to the decoder shared with MIPS I, which is given the register names of this
// table; what it refuses goes on to a switch on the top six bits, and from there to a helper for
// each crowded opcode group. A helper writes the line into the caller's buffer and returns the
// flags a debugger uses to step over or out, and the top function joins them to the fixed length
// of 4. Nothing is kept between calls, and reserved words mostly come out as dc.l data.
const char *const gpr[32] = {
	"$0",  "$at", "$v0", "$v1", "$a0", "$a1", "$a2", "$a3", "$t0", "$t1", "$t2", "$t3", "$t4", "$t5", "$t6", "$t7",
	"$s0", "$s1", "$s2", "$s3", "$s4", "$s5", "$s6", "$s7", "$t8", "$t9", "$k0", "$k1", "$gp", "$sp", "$fp", "$ra",
};

// Indexed by the rd field of a coprocessor 0 move. All 32 slots are filled, so a five-bit field
// finds a name without a range check.
const char *const cop0_names[32] = {
	"Index",    "Random", "EntryLo0", "EntryLo1", "Context", "PageMask", "Wired",      "Error",
	"BadVAddr", "Count",  "EntryHi",  "Compare",  "SR",      "Cause",    "EPC",        "PRId",
	"Config",   "LLAddr", "WatchLo",  "WatchHi",  "XContext", "cpr21",   "cpr22",      "cpr23",
	"cpr24",    "cpr25",  "ECC",      "CacheError", "TagLo", "TagHi",    "ErrorEPC",   "cpr31",
};

// Flags for a jump that links: a debugger steps over the call and over one more instruction, its
// delay slot.
const uint32_t CALL = DASM_STEP_OVER | DASM_OVER_EXTRA_1;

// Loads and stores by op - 24.
const memory_form memory_ops[40] = {
	{ nullptr, nullptr },  { nullptr, nullptr },  { "ldl", gpr },        { "ldr", gpr },
	{ nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },
	{ "lb", gpr },         { "lh", gpr },         { "lwl", gpr },        { "lw", gpr },
	{ "lbu", gpr },        { "lhu", gpr },        { "lwr", gpr },        { "lwu", gpr },
	{ "sb", gpr },         { "sh", gpr },         { "swl", gpr },        { "sw", gpr },
	{ "sdl", gpr },        { "sdr", gpr },        { "swr", gpr },        { nullptr, nullptr },
	{ "ll", gpr },         { "lwc1", fpr_names }, { "lwc2", cpr_names }, { nullptr, nullptr },
	{ "lld", gpr },        { "ldc1", fpr_names }, { "ldc2", cpr_names }, { "ld", gpr },
	{ "sc", gpr },         { "swc1", fpr_names }, { "swc2", cpr_names }, { nullptr, nullptr },
	{ "scd", gpr },        { "sdc1", fpr_names }, { "sdc2", cpr_names }, { "sd", gpr },
};

// Letter for the low three bits of a multiply-add: 0 single, 1 double, 4 word, 5 long. The other
// values give a question mark, so a reserved format still prints.
char format_x(uint32_t op)
{
	static const char letters[8] = { 's', 'd', '?', '?', 'w', 'l', '?', '?' };
	return letters[op & 7];
}

// Opcode 0, chosen by the low six bits. Functions with their own operand order have a case and
// return at once; the regular groups fall out of the switch to the name tables, where a null name
// marks a reserved function and leads to dc.l.
uint32_t special(char *buffer, uint32_t op)
{
	const char *d = gpr[rd(op)], *s = gpr[rs(op)], *t = gpr[rt(op)];
	const int shift = int(sa(op));
	const uint32_t function = op & 63;
	// Indexed by function - 32, so function 42 gives entry 10, slt. The two nulls are functions 40
	// and 41.
	static const char *const alu[16] = { "add", "addu", "sub", "subu", "and", "or", "xor", "nor",
		                                 nullptr, nullptr, "slt", "sltu", "dadd", "daddu", "dsub", "dsubu" };
	static const char *const muldiv[8] = { "mult", "multu", "div", "divu", "dmult", "dmultu", "ddiv", "ddivu" };
	static const char *const traps[8] = { "tge", "tgeu", "tlt", "tltu", "teq", nullptr, "tne", nullptr };
	switch (function)
	{
		case 0:
			// The all-zero word is an sll of register 0 by 0 and has no effect, so it gets its
			// customary name.
			if (op == 0)
				sprintf(buffer, "nop");
			else
				sprintf(buffer, "sll    %s,%s,%d", d, t, shift);
			return 0;
		// Bits 18-20 name the condition code, 0 to 7, and bit 16 the state of it that lets the
		// move happen.
		case 1: sprintf(buffer, "mov%c   %s,%s,%d", (op & 0x10000) ? 't' : 'f', d, s, int((op >> 18) & 7)); return 0;
		case 2: sprintf(buffer, "srl    %s,%s,%d", d, t, shift); return 0;
		case 3: sprintf(buffer, "sra    %s,%s,%d", d, t, shift); return 0;
		case 4: sprintf(buffer, "sllv   %s,%s,%s", d, t, s); return 0;
		case 6: sprintf(buffer, "srlv   %s,%s,%s", d, t, s); return 0;
		case 7: sprintf(buffer, "srav   %s,%s,%s", d, t, s); return 0;
		// A jump through $ra is flagged as a return; a jr through another register, as in a jump
		// table, is not.
		case 8: sprintf(buffer, "jr     %s", s); return rs(op) == 31 ? DASM_STEP_OUT : 0;
		case 9:
			// Register 31 is the usual link register and stays unprinted. Another rd is shown
			// after the source.
			if (rd(op) == 31)
				sprintf(buffer, "jalr   %s", s);
			else
				sprintf(buffer, "jalr   %s,%s", s, d);
			return CALL;
		case 10: sprintf(buffer, "movz   %s,%s,%s", d, s, t); return 0;
		case 11: sprintf(buffer, "movn   %s,%s,%s", d, s, t); return 0;
		case 12: sprintf(buffer, "syscall"); return DASM_STEP_OVER;
		case 13: sprintf(buffer, "break"); return DASM_STEP_OVER;
		case 15: sprintf(buffer, "sync"); return 0;
		case 16: sprintf(buffer, "mfhi   %s", d); return 0;
		case 17: sprintf(buffer, "mthi   %s", s); return 0;
		case 18: sprintf(buffer, "mflo   %s", d); return 0;
		case 19: sprintf(buffer, "mtlo   %s", s); return 0;
		case 20: sprintf(buffer, "dsllv  %s,%s,%s", d, t, s); return 0;
		case 22: sprintf(buffer, "dsrlv  %s,%s,%s", d, t, s); return 0;
		case 23: sprintf(buffer, "dsrav  %s,%s,%s", d, t, s); return 0;
		// The five-bit shift field reaches 31 at most, so the second function of each pair adds
		// 32: function 60 with a field of 4 prints a count of 36.
		case 56: case 60: sprintf(buffer, "dsll   %s,%s,%d", d, t, shift + (function == 60 ? 32 : 0)); return 0;
		case 58: case 62: sprintf(buffer, "dsrl   %s,%s,%d", d, t, shift + (function == 62 ? 32 : 0)); return 0;
		case 59: case 63: sprintf(buffer, "dsra   %s,%s,%d", d, t, shift + (function == 63 ? 32 : 0)); return 0;
		default: break;
	}
	if (function >= 24 && function < 32)
		sprintf(buffer, "%-7s%s,%s", muldiv[function - 24], s, t);
	else if (function >= 32 && function < 48 && alu[function - 32] != nullptr)
		sprintf(buffer, "%-7s%s,%s,%s", alu[function - 32], d, s, t);
	else if (function >= 48 && function < 56 && traps[function - 48] != nullptr)
	{
		sprintf(buffer, "%-7s%s,%s", traps[function - 48], s, t);
		return DASM_STEP_OVER;
	}
	else
		sprintf(buffer, "dc.l   $%08x [invalid]", op);
	return 0;
}

// Opcode 1, where rt is a function number and not a register: 0-3 and 16-19 branch, 8-12 and 14
// trap against an immediate. Bit 4 of rt marks the linking branches, hence the call flags from 16
// up.
uint32_t regimm(char *buffer, uint32_t pc, uint32_t op)
{
	static const char *const branches[20] = {
		"bltz   %s,$%08x", "bgez   %s,$%08x", "bltzl  %s,$%08x", "bgezl  %s,$%08x", nullptr, nullptr, nullptr, nullptr,
		nullptr,           nullptr,           nullptr,           nullptr,           nullptr, nullptr, nullptr, nullptr,
		"bltzal %s,$%08x", "bgezal %s,$%08x", "bltzall %s,$%08x", "bgezall %s,$%08x",
	};
	static const char *const traps[8] = { "tgei   %s,%s", "tgeiu  %s,%s", "tlti   %s,%s", "tltiu  %s,%s",
		                                  "teqi   %s,%s", nullptr,        "tnei   %s,%s", nullptr };
	const uint32_t t = rt(op);
	if (t < 20 && branches[t] != nullptr)
	{
		sprintf(buffer, branches[t], gpr[rs(op)], branch_target(pc, op));
		return t >= 16 ? CALL : 0;
	}
	if (t >= 8 && t < 16 && traps[t - 8] != nullptr)
	{
		char imm[8];
		sprintf(buffer, traps[t - 8], gpr[rs(op)], signed_imm(imm, op));
		return DASM_STEP_OVER;
	}
	sprintf(buffer, "dc.l   $%08x [invalid]", op);
	return 0;
}

// Coprocessors 0 and 2 (z), by rs.
uint32_t coprocessor(char *buffer, uint32_t pc, uint32_t op, int z)
{
	const char *t = gpr[rt(op)];
	const char *const *names = z == 0 ? cop0_names : cpr_names;
	switch (rs(op))
	{
		case 0: sprintf(buffer, "mfc%d   %s,%s", z, t, names[rd(op)]); return 0;
		case 1: sprintf(buffer, "dmfc%d  %s,%s", z, t, names[rd(op)]); return 0;
		case 2: sprintf(buffer, "cfc%d   %s,%s", z, t, ccr_names[rd(op)]); return 0;
		case 4: sprintf(buffer, "mtc%d   %s,%s", z, t, names[rd(op)]); return 0;
		case 5: sprintf(buffer, "dmtc%d  %s,%s", z, t, names[rd(op)]); return 0;
		case 6: sprintf(buffer, "ctc%d   %s,%s", z, t, ccr_names[rd(op)]); return 0;
		// With rs at 8 this is the branch group, and rt tells the false form from the true one.
		case 8:
			switch (rt(op))
			{
				case 0: sprintf(buffer, "bc%df   $%08x", z, branch_target(pc, op)); return 0;
				case 1: sprintf(buffer, "bc%dt   $%08x", z, branch_target(pc, op)); return 0;
				case 2: sprintf(buffer, "bc%dfl [invalid]", z); return 0;
				case 3: sprintf(buffer, "bc%dtl [invalid]", z); return 0;
				default: sprintf(buffer, "dc.l   $%08x [invalid]", op); return 0;
			}
		default: break;
	}
	if (rs(op) < 16)
	{
		sprintf(buffer, "dc.l   $%08x [invalid]", op);
		return 0;
	}
	// From rs 16 up the low 25 bits are an operation of the coprocessor itself. Coprocessor 2
	// operations are printed raw, those of coprocessor 0 are looked up by the whole field.
	const uint32_t u = op & 0x01ffffff;
	if (z == 2)
	{
		sprintf(buffer, "cop2   $%07x", u);
		return 0;
	}
	switch (u)
	{
		case 1: sprintf(buffer, "tlbr"); return 0;
		case 2: sprintf(buffer, "tlbwi"); return 0;
		case 6: sprintf(buffer, "tlbwr"); return 0;
		case 8: sprintf(buffer, "tlbp"); return 0;
		case 16: sprintf(buffer, "rfe"); return DASM_STEP_OUT;
		case 24: sprintf(buffer, "eret [invalid]"); return 0;
		default: sprintf(buffer, "cop0  $%07x", u); return 0;
	}
}

// Op 19: indexed floating-point loads and stores, prefetch, multiply-add.
void cop1x(char *buffer, uint32_t op)
{
	const uint32_t function = op & 63;
	// The same fields have two readings: in a memory form rs is the base and rt the index, in a
	// multiply-add they are the floating-point registers fr and ft.
	const char *b = gpr[rs(op)], *index = gpr[rt(op)];
	const char *fd = fpr_names[sa(op)], *fr = fpr_names[rs(op)], *fs = fpr_names[rd(op)], *ft = fpr_names[rt(op)];
	switch (function)
	{
		case 0: sprintf(buffer, "lwxc1   %s,%s(%s)", fd, index, b); return;
		case 1: sprintf(buffer, "ldxc1   %s,%s(%s)", fd, index, b); return;
		case 8: sprintf(buffer, "swxc1   %s,%s(%s)", fd, index, b); return;
		case 9: sprintf(buffer, "sdxc1   %s,%s(%s)", fd, index, b); return;
		case 15: sprintf(buffer, "prefx   %d,%s(%s)", int(rd(op)), index, b); return;
		default: break;
	}
	static const char *const forms[4] = { "madd.%c  %s,%s,%s,%s", "msub.%c  %s,%s,%s,%s", "nmadd.%c %s,%s,%s,%s",
		                                  "nmsub.%c %s,%s,%s,%s" };
	// From 32 up, bits 3-5 hold the operation and bits 0-2 the format: function 41 gives (41 - 32)
	// >> 3 = 1, msub, and format 1, double.
	if (function >= 32)
		sprintf(buffer, forms[(function - 32) >> 3], format_x(op), fd, fr, fs, ft);
	else
		sprintf(buffer, "cop1   $%07x", op & 0x01ffffff);
}

// Opcode 28, decoded on its low five bits. Only mul prints a destination; the others work on HI
// and LO.
void multiply_accumulate(char *buffer, uint32_t op)
{
	const char *s = gpr[rs(op)], *t = gpr[rt(op)];
	switch (op & 31)
	{
		case 0: sprintf(buffer, "mad    %s,%s", s, t); break;
		case 1: sprintf(buffer, "madu   %s,%s", s, t); break;
		case 2: sprintf(buffer, "mul    %s,%s,%s", s, t, gpr[rd(op)]); break;
		case 4: sprintf(buffer, "msub   %s,%s", s, t); break;
		default: sprintf(buffer, "dc.l   $%08x [invalid]", op); break;
	}
}

}

uint32_t mips3_disassemble_word(char *buffer, uint32_t pc, uint32_t op)
{
	char imm[8];
	const char *s = gpr[rs(op)], *t = gpr[rt(op)];
	const uint32_t major = op >> 26;
	const uint32_t target = branch_target(pc, op);
	uint32_t flags = 0;
	// This call comes first because it fills both buffer and flags for the words it takes. The
	// switch below relies on seeing only the rest.
	if (mips1_common(buffer, pc, op, gpr, flags))
		return 4 | DASM_SUPPORTED | flags;
	switch (major)
	{
		case 0: flags = special(buffer, op); break;
		case 1: flags = regimm(buffer, pc, op); break;
		case 24: case 25:
			sprintf(buffer, "%-7s%s,%s,%s", major == 24 ? "daddi" : "daddiu", t, s, signed_imm(imm, op));
			break;
		case 16: case 18: flags = coprocessor(buffer, pc, op, int(major - 16)); break;
		case 17: flags = cop1(buffer, pc, op, gpr); break;
		case 19: cop1x(buffer, op); break;
		case 20: case 21: case 22: case 23:
		{
			static const char *const names[4] = { "beql", "bnel", "blezl", "bgtzl" };
			sprintf(buffer, "%-7s%s,%s,$%08x", names[major - 20], s, t, target);
			break;
		}
		case 28: multiply_accumulate(buffer, op); break;
		// Opcodes 47 and 51 are null entries of memory_ops (23 and 27), so they must be caught
		// before the default case.
		case 47: sprintf(buffer, "cache  %s(%s)", signed_imm(imm, op), s); break;
		case 51: sprintf(buffer, "pref   $%x,%s(%s)", unsigned(rt(op)), signed_imm(imm, op), s); break;
		default:
			// The table starts at opcode 24: opcode 35 is entry 11, lw.
			load_store(buffer, memory_ops, 40, major - 24, op, gpr);
			break;
	}
	return 4 | DASM_SUPPORTED | flags;
}

MIPS_DASM_ENTRIES(mips3_disassemble_le, mips3_disassemble_be, mips3_disassemble_word)

DASM_ENTRY(mips3_core_disassemble)
{
	uint32_t op = word_le(oprom);
	// The bytes 11 22 33 44 arrive from word_le as 0x44332211. A big-endian core means 0x11223344,
	// so the four bytes are turned round before decoding.
	if (device_config_get_info_int(device->baseconfig, DEVICE_INFO_ENDIANNESS) == ENDIANNESS_BIG)
		op = op >> 24 | (op >> 8 & 0xff00) | (op << 8 & 0xff0000) | op << 24;
	return mips3_disassemble_word(buffer, pc, op);
}
