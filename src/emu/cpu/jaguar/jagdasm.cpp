// jagdasm.cpp - Jaguar GPU and DSP disassembler: one format per 6-bit
// operation, the GPU's and the DSP's where they differ. In a format, r is a
// register field's value, q its quick value, s its value as a signed 5-bit
// number, c a condition and n reg1 itself (the first of two fields is reg1
// unless the format swaps them).
#include "emu/cpu/jaguar/jagdasm.h"

static const char *const conditions[32] =
{
	"",      "nz,",   "z,",    "???,",  "nc,",   "nc nz,", "nc z,", "???,",
	"c,",    "c nz,", "c z,",  "???,",  "???,",  "???,",   "???,",  "???,",
	"???,",  "???,",  "???,",  "???,",  "nn,",   "nn nz,", "nn z,", "???,",
	"n,",    "n nz,", "n z,",  "???,",  "???,",  "???,",   "???,",  "never,"
};

// Operand layouts.
enum jaguar_form : uint8_t
{
	RR,      // r%d,r%d: reg1, reg2
	QR,      // $%x,r%d: quick value of reg1, reg2
	NR,      // $%x,r%d: reg1 itself, reg2
	R2,      // r%d: reg2
	SHL,     // $%x,r%d: 32 - quick value, reg2
	CMPQ,    // signed reg1, reg2
	MOVEQ,   // %d,r%d: reg1 in decimal, reg2
	MOVEI,   // $%x,r%d: 32-bit immediate, reg2
	LOAD,    // (r%d),r%d: reg1, reg2
	LOADQ,   // (r14+$%x),r%d: quick value * 4, reg2
	STORE,   // r%d,(r%d): reg2, reg1
	STOREQ,  // r%d,(r14+$%x): reg2, quick value * 4
	PCR,     // pc,r%d: reg2
	JUMP,    // condition, (r%d): reg2, reg1
	JR,      // condition, target
	NONE,
	PACK     // pack or unpack r%d by reg1
};

struct jaguar_opcode
{
	const char *format;
	uint8_t     form;
};

static const jaguar_opcode gpu[64] =
{
	/* 00 */ {"add     r%d,r%d",RR},     {"addc    r%d,r%d",RR},     {"addq    $%x,r%d",QR},     {"addqt   $%x,r%d",QR},
	/* 04 */ {"sub     r%d,r%d",RR},     {"subc    r%d,r%d",RR},     {"subq    $%x,r%d",QR},     {"subqt   $%x,r%d",QR},
	/* 08 */ {"neg     r%d",R2},         {"and     r%d,r%d",RR},     {"or      r%d,r%d",RR},     {"xor     r%d,r%d",RR},
	/* 0C */ {"not     r%d",R2},         {"btst    $%x,r%d",NR},     {"bset    $%x,r%d",NR},     {"bclr    $%x,r%d",NR},
	/* 10 */ {"mult    r%d,r%d",RR},     {"imult   r%d,r%d",RR},     {"imultn  r%d,r%d",RR},     {"resmac  r%d",R2},
	/* 14 */ {"imacn   r%d,r%d",RR},     {"div     r%d,r%d",RR},     {"abs     r%d",R2},         {"sh      r%d,r%d",RR},
	/* 18 */ {"shlq    $%x,r%d",SHL},    {"shrq    $%x,r%d",QR},     {"sha     r%d,r%d",RR},     {"sharq   $%x,r%d",QR},
	/* 1C */ {"ror     r%d,r%d",RR},     {"rorq    $%x,r%d",QR},     {"cmp     r%d,r%d",RR},     {"cmpq    %s,r%d",CMPQ},
	/* 20 */ {"sat8    r%d",R2},         {"sat16   r%d",R2},         {"move    r%d,r%d",RR},     {"moveq   %d,r%d",MOVEQ},
	/* 24 */ {"moveta  r%d,r%d",RR},     {"movefa  r%d,r%d",RR},     {"movei   $%x,r%d",MOVEI},  {"loadb   (r%d),r%d",LOAD},
	/* 28 */ {"loadw   (r%d),r%d",LOAD}, {"load    (r%d),r%d",LOAD}, {"loadp   (r%d),r%d",LOAD}, {"load    (r14+$%x),r%d",LOADQ},
	/* 2C */ {"load    (r15+$%x),r%d",LOADQ}, {"storeb  r%d,(r%d)",STORE}, {"storew  r%d,(r%d)",STORE}, {"store   r%d,(r%d)",STORE},
	/* 30 */ {"storep  r%d,(r%d)",STORE}, {"store   r%d,(r14+$%x)",STOREQ}, {"store   r%d,(r15+$%x)",STOREQ}, {"move    pc,r%d",PCR},
	/* 34 */ {"jump    %s(r%d)",JUMP},   {"jr      %s%08X",JR},      {"mmult   r%d,r%d",RR},     {"mtoi    r%d,r%d",RR},
	/* 38 */ {"normi   r%d,r%d",RR},     {"nop",NONE},             {"load    (r14+r%d),r%d",LOAD}, {"load    (r15+r%d),r%d",LOAD},
	/* 3C */ {"store   r%d,(r14+r%d)",STORE}, {"store   r%d,(r15+r%d)",STORE}, {"sat24   r%d",R2},    {"",PACK},
};

// Where the DSP differs from the GPU.
static const jaguar_opcode dsp_32 = {"subqmod $%x,r%d",QR};
static const jaguar_opcode dsp_33 = {"sat16s  r%d",R2};
static const jaguar_opcode dsp_42 = {"sat32s  r%d",R2};
static const jaguar_opcode dsp_48 = {"mirror  r%d",R2};
static const jaguar_opcode dsp_62 = {"illegal",NONE};
static const jaguar_opcode dsp_63 = {"addqmod $%x,r%d",QR};

uint32_t jaguar_dasm_common(char *buffer, uint32_t pc, const uint8_t *oprom, bool dsp)
{
	uint32_t word = (oprom[0] << 8) | oprom[1];
	uint32_t op = word >> 10, reg1 = (word >> 5) & 31, reg2 = word & 31;
	uint32_t quick = reg1 == 0 ? 32 : reg1;
	int sreg1 = reg1 & 0x10 ? int(reg1) - 32 : int(reg1);

	const jaguar_opcode *entry = &gpu[op];
	if (dsp)
	{
		switch (op)
		{
			case 32: entry = &dsp_32; break;
			case 33: entry = &dsp_33; break;
			case 42: entry = &dsp_42; break;
			case 48: entry = &dsp_48; break;
			case 62: entry = &dsp_62; break;
			case 63: entry = &dsp_63; break;
		}
	}

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	uint32_t length = 2;
	switch (entry->form)
	{
		case RR: case LOAD: out.put(entry->format, reg1, reg2); break;
		case QR: out.put(entry->format, quick, reg2); break;
		case NR: case MOVEQ: out.put(entry->format, reg1, reg2); break;
		case R2: case PCR: out.put(entry->format, reg2); break;
		case SHL: out.put(entry->format, 32 - quick, reg2); break;
		case CMPQ:
		{
			char value[8];
			dasm_line text = { value, sizeof(value) };
			text.put(sreg1 < 0 ? "-$%x" : "$%x", sreg1 < 0 ? -sreg1 : sreg1);
			out.put(entry->format, value, reg2);
			break;
		}
		case MOVEI:
			out.put(entry->format, ((oprom[2] << 8) | oprom[3]) | (uint32_t(oprom[4]) << 24) | (oprom[5] << 16), reg2);
			length = 6;
			break;
		case LOADQ: out.put(entry->format, quick * 4, reg2); break;
		case STORE: out.put(entry->format, reg2, reg1); break;
		case STOREQ: out.put(entry->format, reg2, quick * 4); break;
		case JUMP: out.put(entry->format, conditions[reg2], reg1); break;
		case JR: out.put(entry->format, conditions[reg2], pc + 2 + 2 * sreg1); break;
		case PACK: out.put(reg1 == 0 ? "pack    r%d" : "unpack  r%d", reg2); break;
		default: out.put("%s", entry->format); break;
	}
	return length | DASM_FLAG_SUPPORTED;
}

DASM_ENTRY(jaguargpu_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	return jaguar_dasm_common(buffer, pc, oprom, false);
}

DASM_ENTRY(jaguardsp_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	return jaguar_dasm_common(buffer, pc, oprom, true);
}
