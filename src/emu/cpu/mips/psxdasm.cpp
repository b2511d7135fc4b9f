// psxdasm.cpp - PlayStation CPU disassembler.
#include "emu/cpu/mips/psxdasm.h"

#include "emu/cpu/mips/mipsdasm.h"
#include "emu/cpu/mips/psxcpu.h"
#include "emu/devintrf.h"

#include <cstdio>
#include <cstring>

using namespace mips_dasm;

namespace {

// Adjacent string literals are joined by the compiler, so the prefix must itself be a literal:
// "cp1r" followed by "7" becomes "cp1r7".
#define PSX_NAMES32(prefix)                                                                                         \
	{ prefix "0",  prefix "1",  prefix "2",  prefix "3",  prefix "4",  prefix "5",  prefix "6",  prefix "7",       \
	  prefix "8",  prefix "9",  prefix "10", prefix "11", prefix "12", prefix "13", prefix "14", prefix "15",      \
	  prefix "16", prefix "17", prefix "18", prefix "19", prefix "20", prefix "21", prefix "22", prefix "23",      \
	  prefix "24", prefix "25", prefix "26", prefix "27", prefix "28", prefix "29", prefix "30", prefix "31" }

const char *const gpr[32] = {
	"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
	"s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra",
};

// Indexed by the 5-bit register field. The leading "!" is on registers 0, 1, 2, 4 and 10, the ones
// for which this CPU raises reserved instruction.
const char *const cp0_names[32] = {
	"!Index", "!Random", "!EntryLo", "BPC",     "!Context", "BDA",     "TAR",     "DCIC",
	"BadA",   "BDAM",    "!EntryHi", "BPCM",    "SR",       "Cause",   "EPC",     "PRId",
	"cp0r16", "cp0r17",  "cp0r18",   "cp0r19",  "cp0r20",   "cp0r21",  "cp0r22",  "cp0r23",
	"cp0r24", "cp0r25",  "cp0r26",   "cp0r27",  "cp0r28",   "cp0r29",  "cp0r30",  "cp0r31",
};
const char *const cp0_control[32] = PSX_NAMES32("cp0cr");
const char *const cp1_names[32] = PSX_NAMES32("cp1r");
const char *const cp1_control[32] = PSX_NAMES32("cp1cr");
const char *const cp3_names[32] = PSX_NAMES32("cp3r");
const char *const cp3_control[32] = PSX_NAMES32("cp3cr");

const char *const gte_data[32] = {
	"vxy0", "vz0",  "vxy1", "vz1",  "vxy2", "vz2",  "rgb",     "otz",  "ir0",  "ir1",  "ir2",  "ir3",  "sxy0", "sxy1",
	"sxy2", "sxyp", "sz0",  "sz1",  "sz2",  "sz3",  "rgb0",    "rgb1", "rgb2", "cp2cr23", "mac0", "mac1", "mac2",
	"mac3", "irgb", "orgb", "lzcs", "lzcr",
};
const char *const gte_control[32] = {
	"r11r12", "r13r21", "r22r23", "r31r32", "r33",    "trx",    "try",    "trz",    "l11l12", "l13l21", "l22l23",
	"l31l32", "l33",    "rbk",    "gbk",    "bbk",    "lr1lr2", "lr3lg1", "lg2lg3", "lb1lb2", "lb3",    "rfc",
	"gfc",    "bfc",    "ofx",    "ofy",    "h",      "dqa",    "dqb",    "zsf3",   "zsf4",   "flag",
};

// Both tables are indexed by coprocessor number, 0 to 3. The data table serves mfc and mtc, the
// control table cfc and ctc.
const char *const *const data_names[4] = { cp0_names, cp1_names, gte_data, cp3_names };
const char *const *const control_names[4] = { cp0_control, cp1_control, gte_control, cp3_control };

// The extra instruction is the delay slot, which runs before the callee does; the call returns to
// its own address plus 8.
const uint32_t CALL = DASM_STEP_OVER | DASM_OVER_EXTRA_1;

// The geometry command of a cop2 word with bit 25 set, or null.
const char *gte_command(char *text, uint32_t op)
{
	// n is bits 20 to 24 of the word. Where it is tested, the bits left untested do not stop a
	// match.
	const uint32_t u = op & 0x01ffffff, n = (op >> 20) & 31;
	const char *sf = (op & 0x80000) ? "12" : "0";
	switch (op & 63)
	{
		case 1: return u == 0x0180001 ? "rtps" : nullptr;
		case 6: return u == 0x1400006 || u == 0x0400006 || u == 0x0155cc6 ? "nclip" : nullptr;
		case 12: return n == 23 ? (sprintf(text, "op%s", sf), text) : nullptr;
		case 16: return u == 0x0780010 ? "dpcs" : nullptr;
		case 17: return u == 0x0980011 ? "intpl" : nullptr;
		case 18:
		{
			if (n != 4)
				return nullptr;
			static const char *const translation[4] = { "tr", "bk", "fc", "0" };
			static const char *const matrix[4] = { "rm", "lm", "cm", "0" };
			static const char *const vector[4] = { "v0", "v1", "v2", "ir" };
			// The word 4A486012h has n = 4, bit 19 set, translation 3, matrix 0, vector 0 and bit
			// 10 clear, so it prints "mvmva12 0 + rm * v0 (lm=0)". The longest text this makes is
			// 27 characters, within the caller's 40.
			sprintf(text, "mvmva%s %s + %s * %s (lm=%s)", sf, translation[(op >> 13) & 3], matrix[(op >> 17) & 3],
			        vector[(op >> 15) & 3], (op & 0x400) ? "1" : "0");
			return text;
		}
		case 19: return u == 0x0e80413 ? "ncds" : nullptr;
		case 20: return u == 0x1280414 ? "cdp" : nullptr;
		case 22: return u == 0x0f80416 ? "ncdt" : nullptr;
		case 27: return u == 0x108041b ? "nccs" : nullptr;
		case 28: return u == 0x138041c ? "cc" : nullptr;
		case 30: return u == 0x0c8041e ? "ncs" : nullptr;
		case 32: return u == 0x0d80420 ? "nct" : nullptr;
		case 40: return n == 10 && (op & 0x400) ? (sprintf(text, "sqr%s", sf), text) : nullptr;
		case 41: return u == 0x0680029 ? "dcpl" : nullptr;
		case 42: return u == 0x0f8002a ? "dpct" : nullptr;
		case 45: return u == 0x158002d ? "avsz3" : nullptr;
		case 46: return u == 0x168002e ? "avsz4" : nullptr;
		case 48: return u == 0x0280030 ? "rtpt" : nullptr;
		case 61: return n == 25 || n == 9 ? (sprintf(text, "gpf%s", sf), text) : nullptr;
		case 62: return n == 26 ? (sprintf(text, "gpl%s", sf), text) : nullptr;
		case 63: return u == 0x118043f || u == 0x108043f ? "ncct" : nullptr;
		default: return nullptr;
	}
}

// Handles majors 16 to 19, with z as the coprocessor number. base is the address that branch
// offsets count from. A word that matches nothing leaves the buffer alone, so the "dw" text
// psx_disassemble put there stays.
void coprocessor(char *buffer, uint32_t base, uint32_t op, int z)
{
	const char *t = gpr[rt(op)];
	switch (rs(op))
	{
		case 0: sprintf(buffer, "mfc%d    %s,%s", z, t, data_names[z][rd(op)]); return;
		case 4: sprintf(buffer, "mtc%d    %s,%s", z, t, data_names[z][rd(op)]); return;
		case 2: sprintf(buffer, z == 0 ? "!cfc%d    %s,%s" : "cfc%d    %s,%s", z, t, control_names[z][rd(op)]); return;
		case 6: sprintf(buffer, z == 0 ? "!ctc%d    %s,%s" : "ctc%d    %s,%s", z, t, control_names[z][rd(op)]); return;
		// Only bit 16 tells the true branch from the false one; the other bits of the rt field are
		// ignored. The 16-bit offset counts words and is signed.
		case 8: case 12:
			sprintf(buffer, (op & 0x10000) ? "bc%dt    $%08x" : "bc%df    $%08x", z, base + uint32_t(int32_t(int16_t(op)) * 4));
			return;
		default: break;
	}
	// Bit 25 marks a coprocessor command. The general "cop" text is written first and then
	// replaced if the command has a name, so an unknown command still shows its 25-bit code.
	if (!(op & 0x02000000))
		return;
	sprintf(buffer, "cop%d    $%07x", z, op & 0x01ffffff);
	if (z == 0)
	{
		// Only the low five bits are compared, so the name appears whatever the bits between them
		// and bit 25 hold.
		switch (op & 31)
		{
			case 1: sprintf(buffer, "!tlbr"); break;
			case 2: sprintf(buffer, "!tlbwi"); break;
			case 6: sprintf(buffer, "!tlbwr"); break;
			case 8: sprintf(buffer, "!tlbp"); break;
			case 16: sprintf(buffer, "rfe"); break;
			default: break;
		}
	}
	else if (z == 2)
	{
		char text[40];
		if (const char *command = gte_command(text, op))
			sprintf(buffer, "%s", command);
	}
}

}

// Writes the raw word as a "dw" line first, then lets the decoder overwrite it; each undefined
// encoding simply breaks out and keeps that line. The return value is the length, always 4,
// combined with the debugger's stepping flags. opram must hold eight readable bytes when the word
// is a lui.
uint32_t psx_disassemble(const psx_dasm_state *state, char *buffer, uint32_t pc, const uint8_t *opram)
{
	const uint32_t op = word_le(opram);
	sprintf(buffer, "dw      $%08x", op);
	// Majors 60 to 63 have no instruction here and stay as data.
	if (op >= 0xf0000000)
		return 4 | DASM_SUPPORTED;

	// The snapshot describes one moment of the CPU, so its registers and pending branch are used
	// only for the instruction at the snapshot's pc. Any other address is decoded as plain code.
	const bool live = state != nullptr && state->pc == pc;
	// In the delay slot of a taken branch the next pc is that branch's target, so a second branch
	// counts from there. With pc 80010004h, delayv 80020000h and an offset of 3 the target is
	// 8002000Ch; without the pending branch it is 80010014h. A branch not taken has delayr 33 and
	// falls under the ordinary case.
	const uint32_t base = live && state->delayr == PSX_DELAY_PC ? state->delayv : pc + 4;
	const uint32_t target = base + uint32_t(int32_t(int16_t(op)) * 4);
	const char *d = gpr[rd(op)], *s = gpr[rs(op)], *t = gpr[rt(op)];
	const uint32_t major = op >> 26;
	uint32_t flags = 0;
	char imm[8];

	switch (major)
	{
		case 0:
		{
			const uint32_t function = op & 63;
			static const char *const alu[12] = { "add", "addu", "sub", "subu", "and", "or", "xor", "nor",
				                                 nullptr, nullptr, "slt", "sltu" };
			static const char *const muldiv[4] = { "mult", "multu", "div", "divu" };
			switch (function)
			{
				case 0:
					// Only the all-zero word is a nop; a shift into register zero with any other
					// field set is printed as sll.
					if (op == 0)
						sprintf(buffer, "nop");
					else
						sprintf(buffer, "sll     %s,%s,$%02x", d, t, unsigned(sa(op)));
					break;
				case 2: sprintf(buffer, "srl     %s,%s,$%02x", d, t, unsigned(sa(op))); break;
				case 3: sprintf(buffer, "sra     %s,%s,$%02x", d, t, unsigned(sa(op))); break;
				case 4: sprintf(buffer, "sllv    %s,%s,%s", d, t, s); break;
				case 6: sprintf(buffer, "srlv    %s,%s,%s", d, t, s); break;
				case 7: sprintf(buffer, "srav    %s,%s,%s", d, t, s); break;
				case 8:
					sprintf(buffer, "jr      %s", s);
					// Only a jump through ra counts as a return; jr through another register may
					// be a jump table.
					flags = rs(op) == 31 ? DASM_STEP_OUT : 0;
					break;
				case 9:
					sprintf(buffer, "jalr    %s,%s", d, s);
					flags = CALL;
					break;
				// These two trap at once and have no delay slot, so the step-over flag goes
				// without the extra instruction. The code operand is the 20 bits between the major
				// and function fields.
				case 12: case 13:
					sprintf(buffer, function == 12 ? "syscall $%05x" : "break   $%05x", (op >> 6) & 0xfffff);
					flags = DASM_STEP_OVER;
					break;
				case 16: sprintf(buffer, "mfhi    %s", d); break;
				case 17: sprintf(buffer, "mthi    %s", s); break;
				case 18: sprintf(buffer, "mflo    %s", d); break;
				case 19: sprintf(buffer, "mtlo    %s", s); break;
				default:
					// The empty table entries are functions 40 and 41, which keep the "dw" text.
					if (function >= 24 && function < 28)
						sprintf(buffer, "%-8s%s,%s", muldiv[function - 24], s, t);
					else if (function >= 32 && function < 44 && alu[function - 32] != nullptr)
						sprintf(buffer, "%-8s%s,%s,%s", alu[function - 32], d, s, t);
					break;
			}
			break;
		}
		case 1:
			// Bit 16 is the lowest bit of the rt field: odd values print as bgez and even ones as
			// bltz. Only exactly 17 and 16 are the linking forms, which also get the call flags.
			if (op & 0x10000)
			{
				sprintf(buffer, rt(op) == 17 ? "bgezal  %s,$%08x" : "bgez    %s,$%08x", s, target);
				flags = rt(op) == 17 ? CALL : 0;
			}
			else
			{
				sprintf(buffer, rt(op) == 16 ? "bltzal  %s,$%08x" : "bltz    %s,$%08x", s, target);
				flags = rt(op) == 16 ? CALL : 0;
			}
			break;
		case 2: case 3:
			// A jump replaces the low 28 bits and keeps the top four of the base. The word
			// 08004000h at 80010000h has index 4000h, times 4 is 10000h, so the target is
			// 80010000h.
			sprintf(buffer, major == 2 ? "j       $%08x" : "jal     $%08x", (base & 0xf0000000) | ((op << 2) & 0x0fffffff));
			flags = major == 3 ? CALL : 0;
			break;
		case 4: case 5: case 6: case 7:
		{
			static const char *const names[4] = { "beq", "bne", "blez", "bgtz" };
			sprintf(buffer, "%-8s%s,%s,$%08x", names[major - 4], s, t, target);
			break;
		}
		case 8: case 9: case 10: case 11:
		{
			static const char *const names[4] = { "addi", "addiu", "slti", "sltiu" };
			sprintf(buffer, "%-8s%s,%s,%s", names[major - 8], t, s, signed_imm(imm, op));
			break;
		}
		case 12: case 13: case 14:
		{
			// The logical immediates are zero-extended, so they are printed as plain hexadecimal
			// and not through signed_imm.
			static const char *const names[3] = { "andi", "ori", "xori" };
			sprintf(buffer, "%-8s%s,%s,$%04x", names[major - 12], t, s, op & 0xffff);
			break;
		}
		case 15:
		{
			// A lui is usually half of a 32-bit constant. If the next word is an ori or addiu that
			// reads the register just loaded, the full value is added to the line; the instruction
			// is still four bytes long.
			const uint32_t next = word_le(opram + 4), high = op << 16;
			if (rs(next) == rt(op) && (next >> 26) == 13)
				sprintf(buffer, "lui     %s,$%04x ; 0x%08x", t, op & 0xffff, high | (next & 0xffff));
			else if (rs(next) == rt(op) && (next >> 26) == 9)
				sprintf(buffer, "lui     %s,$%04x ; 0x%08x", t, op & 0xffff, high + uint32_t(int32_t(int16_t(next))));
			else
				sprintf(buffer, "lui     %s,$%04x", t, op & 0xffff);
			break;
		}
		case 16: case 17: case 18: case 19: coprocessor(buffer, base, op, int(major - 16)); break;
		default:
		{
			static const char *const names[32] = {
				"lb",   "lh",   "lwl",  "lw",   "lbu", "lhu", "lwr", nullptr, "sb",   "sh",   "swl",  "sw",
				nullptr, nullptr, "swr", nullptr, "lwc0", "lwc1", "lwc2", "lwc3", nullptr, nullptr, nullptr, nullptr,
				"swc0", "swc1", "swc2", "swc3", nullptr, nullptr, nullptr, nullptr,
			};
			static const char *const *const rt_names[4] = { cp0_names, cp1_names, gte_data, gte_data };
			if (major < 32 || names[major - 32] == nullptr)
				break;
			// From major 48 up the rt field names a coprocessor register, not a general one.
			const char *value = major >= 48 ? rt_names[(major & 7) < 4 ? major & 3 : 0][rt(op)] : t;
			// sprintf returns the length written, so out points at the terminator and the address
			// note is appended there.
			char *out = buffer + sprintf(buffer, "%-8s%s,%s(%s)", names[major - 32], value, signed_imm(imm, op), s);
			// The note needs the value of the base register, known only for the snapshot's own
			// instruction.
			if (live)
				sprintf(out, " ; 0x%08x", uint32_t(int32_t(int16_t(op))) + state->r[rs(op)]);
			break;
		}
	}
	return 4 | DASM_SUPPORTED | flags;
}

// Setting the snapshot's pc to the address makes it count as live with all registers zero. The
// address note on a load or store is then just the sign-extended offset, for instance fffffffch
// for -4, and branches count from pc + 4.
DASM_ENTRY(psx_disassemble_generic)
{
	psx_dasm_state state;
	memset(&state, 0, sizeof(state));
	state.pc = pc;
	return psx_disassemble(&state, buffer, pc, opram);
}

DASM_ENTRY(psx_core_disassemble)
{
	psx_dasm_state state;
	memset(&state, 0, sizeof(state));
	// The token must be a psxcpu_state. The fields are copied one by one because the snapshot has
	// its own, smaller layout. Without a device pc stays 0, so only address 0 would be treated as
	// live.
	if (device != nullptr && device->token != nullptr)
	{
		const psxcpu_state *s = static_cast<const psxcpu_state *>(device->token);
		state.pc = s->pc;
		state.delayr = s->delayr;
		state.delayv = s->delayv;
		memcpy(state.r, s->r, sizeof(state.r));
	}
	return psx_disassemble(&state, buffer, pc, opram);
}
