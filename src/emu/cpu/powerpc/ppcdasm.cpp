// ppcdasm.cpp - PowerPC disassembler.
#include "emu/cpu/powerpc/ppcdasm.h"

#include <cstdio>
#include <cstring>

namespace {

// The low nibble adds suffixes to a mnemonic in ppc_disassemble_word. F_RC and F_LK both test bit
// 0 of the opcode, so a table row carries at most one of them. F_RETURN lies above the byte, hence
// the 16-bit type.
enum : uint16_t
{
	F_OE = 0x1,     // "o" when OE is set
	F_RC = 0x2,     // "." when Rc is set
	F_LK = 0x4,     // "l" when LK is set
	F_AA = 0x8,     // "a" when AA is set
	F_RETURN = 0x100
};

// One row describes one instruction. The match word may hold no bit outside the mask, or the row
// could not be hit. The format number selects a case of operands(), so new layouts need a case
// there.
struct ppc_entry
{
	// A dot that belongs to the encoding itself, as in "addic." or "stwcx.", is spelled here, with
	// F_RC left clear so it is not added twice.
	const char *name;
	uint32_t    match;
	// Operand fields and suffix bits stay out of the mask. With 0xFC0003FE for add, bits 0x400
	// (OE) and 0x1 (Rc) are free, so one row serves add, add., addo and addo. alike.
	uint32_t    mask;
	uint8_t     format;
	uint16_t    flags;   // 0x10 to 0x80 mark updates and string forms; the text ignores them
};

// Searched in order; the first entry with op & mask == match wins.
const ppc_entry table[] = {
	{ "add",     0x7C000214, 0xFC0003FE, 10, 0x3 },
	{ "addc",    0x7C000014, 0xFC0003FE, 10, 0x3 },
	{ "adde",    0x7C000114, 0xFC0003FE, 10, 0x3 },
	{ "addi",    0x38000000, 0xFC000000,  3, 0x0 },
	{ "addic",   0x30000000, 0xFC000000,  5, 0x0 },
	{ "addic.",  0x34000000, 0xFC000000,  5, 0x0 },
	{ "addis",   0x3C000000, 0xFC000000,  4, 0x0 },
	{ "addme",   0x7C0001D4, 0xFC00FBFE, 44, 0x3 },
	{ "addze",   0x7C000194, 0xFC00FBFE, 44, 0x3 },
	{ "and",     0x7C000038, 0xFC0007FE, 13, 0x2 },
	{ "andc",    0x7C000078, 0xFC0007FE, 13, 0x2 },
	{ "andi.",   0x70000000, 0xFC000000,  6, 0x0 },
	{ "andis.",  0x74000000, 0xFC000000,  6, 0x0 },
	{ "b",       0x48000000, 0xFC000000,  1, 0xC },
	{ "bc",      0x40000000, 0xFC000000,  2, 0xC },
	{ "bcctr",   0x4C000420, 0xFC00FFFE, 36, 0x4 },
	{ "bclr",    0x4C000020, 0xFC00FFFE, 36, 0x104 },
	{ "cmp",     0x7C000000, 0xFC6007FF, 19, 0x0 },
	{ "cmpd",    0x7C200000, 0xFC6007FF, 19, 0x0 },
	{ "cmpi",    0x2C000000, 0xFC600000,  7, 0x0 },
	{ "cmpdi",   0x2C200000, 0xFC600000,  7, 0x0 },
	{ "cmpl",    0x7C000040, 0xFC6007FF, 19, 0x0 },
	{ "cmpld",   0x7C200040, 0xFC6007FF, 19, 0x0 },
	{ "cmpli",   0x28000000, 0xFC600000,  8, 0x0 },
	{ "cmpldi",  0x28200000, 0xFC600000,  8, 0x0 },
	{ "cntlzw",  0x7C000034, 0xFC00FFFE, 20, 0x2 },
	{ "crand",   0x4C000202, 0xFC0007FF, 37, 0x0 },
	{ "crandc",  0x4C000102, 0xFC0007FF, 37, 0x0 },
	{ "creqv",   0x4C000242, 0xFC0007FF, 37, 0x0 },
	{ "crnand",  0x4C0001C2, 0xFC0007FF, 37, 0x0 },
	{ "crnor",   0x4C000042, 0xFC0007FF, 37, 0x0 },
	{ "cror",    0x4C000382, 0xFC0007FF, 37, 0x0 },
	{ "crorc",   0x4C000342, 0xFC0007FF, 37, 0x0 },
	{ "crxor",   0x4C000182, 0xFC0007FF, 37, 0x0 },
	{ "dcba",    0x7C0005EC, 0xFFE007FF, 21, 0x0 },
	{ "dcbf",    0x7C0000AC, 0xFFE007FF, 21, 0x0 },
	{ "dcbi",    0x7C0003AC, 0xFFE007FF, 21, 0x0 },
	{ "dcbst",   0x7C00006C, 0xFFE007FF, 21, 0x0 },
	{ "dcbt",    0x7C00022C, 0xFFE007FF, 21, 0x0 },
	{ "dcbtst",  0x7C0001EC, 0xFFE007FF, 21, 0x0 },
	{ "dcbz",    0x7C0007EC, 0xFFE007FF, 21, 0x0 },
	{ "dccci",   0x7C00038C, 0xFFE007FF, 21, 0x0 },
	{ "dcread",  0x7C0003CC, 0xFFE007FF, 10, 0x0 },
	{ "divw",    0x7C0003D6, 0xFC0003FE, 10, 0x3 },
	{ "divwu",   0x7C000396, 0xFC0003FE, 10, 0x3 },
	{ "dsa",     0x7C0004E8, 0xFFFFFFFF,  0, 0x0 },
	{ "eciwx",   0x7C00026C, 0xFC0007FF,  9, 0x0 },
	{ "ecowx",   0x7C00036C, 0xFC0007FF,  9, 0x0 },
	{ "eieio",   0x7C0006AC, 0xFFFFFFFF,  0, 0x0 },
	{ "eqv",     0x7C000238, 0xFC0007FE, 13, 0x2 },
	{ "esa",     0x7C0004A8, 0xFFFFFFFF,  0, 0x0 },
	{ "extsb",   0x7C000774, 0xFC00FFFE, 20, 0x2 },
	{ "extsh",   0x7C000734, 0xFC00FFFE, 20, 0x2 },
	{ "fabs",    0xFC000210, 0xFC1F07FE, 22, 0x2 },
	{ "fadd",    0xFC00002A, 0xFC0007FE, 46, 0x2 },
	{ "fadds",   0xEC00002A, 0xFC0007FE, 46, 0x2 },
	{ "fcmpo",   0xFC000040, 0xFC6007FF, 23, 0x0 },
	{ "fcmpu",   0xFC000000, 0xFC6007FF, 23, 0x0 },
	{ "fctiw",   0xFC00001C, 0xFC1F07FE, 22, 0x2 },
	{ "fctiwz",  0xFC00001E, 0xFC1F07FE, 22, 0x2 },
	{ "fdiv",    0xFC000024, 0xFC0007FE, 46, 0x2 },
	{ "fdivs",   0xEC000024, 0xFC0007FE, 46, 0x2 },
	{ "fmadd",   0xFC00003A, 0xFC00003E, 45, 0x2 },
	{ "fmadds",  0xEC00003A, 0xFC00003E, 45, 0x2 },
	{ "fmr",     0xFC000090, 0xFC1F07FE, 22, 0x2 },
	{ "fmsub",   0xFC000038, 0xFC00003E, 45, 0x2 },
	{ "fmsubs",  0xEC000038, 0xFC00003E, 45, 0x2 },
	{ "fmul",    0xFC000032, 0xFC00F83E, 47, 0x2 },
	{ "fmuls",   0xEC000032, 0xFC00F83E, 47, 0x2 },
	{ "fnabs",   0xFC000110, 0xFC1F07FE, 22, 0x2 },
	{ "fneg",    0xFC000050, 0xFC1F07FE, 22, 0x2 },
	{ "fnmadd",  0xFC00003E, 0xFC00003E, 45, 0x2 },
	{ "fnmadds", 0xEC00003E, 0xFC00003E, 45, 0x2 },
	{ "fnmsub",  0xFC00003C, 0xFC00003E, 45, 0x2 },
	{ "fnmsubs", 0xEC00003C, 0xFC00003E, 45, 0x2 },
	{ "fres",    0xEC000030, 0xFC1F07FE, 22, 0x2 },
	{ "frsp",    0xFC000018, 0xFC1F07FE, 22, 0x2 },
	{ "frsqrte", 0xFC000034, 0xFC1F07FE, 22, 0x2 },
	{ "fsel",    0xFC00002E, 0xFC00003E, 45, 0x2 },
	{ "fsqrt",   0xFC00002C, 0xFC1F07FE, 22, 0x2 },
	{ "fsqrts",  0xEC00002C, 0xFC1F07FE, 22, 0x2 },
	{ "fsub",    0xFC000028, 0xFC0007FE, 46, 0x2 },
	{ "fsubs",   0xEC000028, 0xFC0007FE, 46, 0x2 },
	{ "icbi",    0x7C0007AC, 0xFFE007FF, 21, 0x0 },
	{ "icbt",    0x7C00020C, 0xFFE007FF, 21, 0x0 },
	{ "iccci",   0x7C00078C, 0xFFE007FF, 21, 0x0 },
	{ "icread",  0x7C0007CC, 0xFFE007FF, 21, 0x0 },
	{ "isync",   0x4C00012C, 0xFFFFFFFF,  0, 0x0 },
	{ "lbz",     0x88000000, 0xFC000000, 11, 0x0 },
	{ "lbzu",    0x8C000000, 0xFC000000, 12, 0x10 },
	{ "lbzux",   0x7C0000EE, 0xFC0007FF, 10, 0x10 },
	{ "lbzx",    0x7C0000AE, 0xFC0007FF,  9, 0x0 },
	{ "lfd",     0xC8000000, 0xFC000000, 14, 0x0 },
	{ "lfdu",    0xCC000000, 0xFC000000, 15, 0x20 },
	{ "lfdux",   0x7C0004EE, 0xFC0007FF, 17, 0x20 },
	{ "lfdx",    0x7C0004AE, 0xFC0007FF, 16, 0x0 },
	{ "lfs",     0xC0000000, 0xFC000000, 14, 0x0 },
	{ "lfsu",    0xC4000000, 0xFC000000, 15, 0x20 },
	{ "lfsux",   0x7C00046E, 0xFC0007FF, 17, 0x20 },
	{ "lfsx",    0x7C00042E, 0xFC0007FF, 16, 0x0 },
	{ "lha",     0xA8000000, 0xFC000000, 11, 0x0 },
	{ "lhau",    0xAC000000, 0xFC000000, 12, 0x10 },
	{ "lhaux",   0x7C0002EE, 0xFC0007FF, 10, 0x10 },
	{ "lhax",    0x7C0002AE, 0xFC0007FF,  9, 0x0 },
	{ "lhbrx",   0x7C00062C, 0xFC0007FF,  9, 0x0 },
	{ "lhz",     0xA0000000, 0xFC000000, 11, 0x0 },
	{ "lhzu",    0xA4000000, 0xFC000000, 12, 0x10 },
	{ "lhzux",   0x7C00026E, 0xFC0007FF, 10, 0x10 },
	{ "lhzx",    0x7C00022E, 0xFC0007FF,  9, 0x0 },
	{ "lmw",     0xB8000000, 0xFC000000, 11, 0x0 },
	{ "lswi",    0x7C0004AA, 0xFC0007FF, 34, 0x40 },
	{ "lswx",    0x7C00042A, 0xFC0007FF,  9, 0x80 },
	{ "lwarx",   0x7C000028, 0xFC0007FF,  9, 0x0 },
	{ "lwbrx",   0x7C00042C, 0xFC0007FF,  9, 0x0 },
	{ "lwz",     0x80000000, 0xFC000000, 11, 0x0 },
	{ "lwzu",    0x84000000, 0xFC000000, 12, 0x10 },
	{ "lwzux",   0x7C00006E, 0xFC0007FF, 10, 0x10 },
	{ "lwzx",    0x7C00002E, 0xFC0007FF,  9, 0x0 },
	{ "mcrf",    0x4C000000, 0xFC63FFFF, 24, 0x0 },
	{ "mcrfs",   0xFC000080, 0xFC63FFFF, 24, 0x0 },
	{ "mcrxr",   0x7C000400, 0xFC7FFFFF, 25, 0x0 },
	{ "mfcr",    0x7C000026, 0xFC1FFFFF, 26, 0x0 },
	{ "mfdcr",   0x7C000286, 0xFC0007FF, 42, 0x0 },
	{ "mffs",    0xFC00048E, 0xFC1FFFFE, 29, 0x2 },
	{ "mfmsr",   0x7C0000A6, 0xFC1FFFFF, 26, 0x0 },
	{ "mfspr",   0x7C0002A6, 0xFC0007FF, 38, 0x0 },
	{ "mfsr",    0x7C0004A6, 0xFC10FFFF, 27, 0x0 },
	{ "mfsrin",  0x7C000526, 0xFC1F07FF, 50, 0x0 },
	{ "mftb",    0x7C0002E6, 0xFC0007FF, 38, 0x0 },
	{ "mtcrf",   0x7C000120, 0xFC100FFF, 40, 0x0 },
	{ "mtdcr",   0x7C000386, 0xFC0007FF, 43, 0x0 },
	{ "mtfsb0",  0xFC00008C, 0xFC1FFFFE, 30, 0x2 },
	{ "mtfsb1",  0xFC00004C, 0xFC1FFFFE, 30, 0x2 },
	{ "mtfsf",   0xFC00058E, 0xFE0107FE, 41, 0x2 },
	{ "mtfsfi",  0xFC00010C, 0xFC7F0FFE, 31, 0x2 },
	{ "mtmsr",   0x7C000124, 0xFC1FFFFF, 26, 0x0 },
	{ "mtspr",   0x7C0003A6, 0xFC0007FF, 39, 0x0 },
	{ "mtsr",    0x7C0001A4, 0xFC10FFFF, 28, 0x0 },
	{ "mtsrin",  0x7C0001E4, 0xFC1F07FF, 50, 0x0 },
	{ "mulhw",   0x7C000096, 0xFC0007FE, 10, 0x2 },
	{ "mulhwu",  0x7C000016, 0xFC0007FE, 10, 0x2 },
	{ "mulli",   0x1C000000, 0xFC000000,  5, 0x0 },
	{ "mullw",   0x7C0001D6, 0xFC0003FE, 10, 0x3 },
	{ "nand",    0x7C0003B8, 0xFC0007FE, 13, 0x2 },
	{ "neg",     0x7C0000D0, 0xFC00FBFE, 44, 0x3 },
	{ "nor",     0x7C0000F8, 0xFC0007FE, 13, 0x2 },
	{ "or",      0x7C000378, 0xFC0007FE, 13, 0x2 },
	{ "orc",     0x7C000338, 0xFC0007FE, 13, 0x2 },
	{ "ori",     0x60000000, 0xFC000000,  6, 0x0 },
	{ "oris",    0x64000000, 0xFC000000,  6, 0x0 },
	{ "rfi",     0x4C000064, 0xFFFFFFFF,  0, 0x0 },
	{ "rfci",    0x4C000066, 0xFFFFFFFF,  0, 0x0 },
	{ "rlwimi",  0x50000000, 0xFC000000, 48, 0x2 },
	{ "rlwinm",  0x54000000, 0xFC000000, 48, 0x2 },
	{ "rlwnm",   0x5C000000, 0xFC000000, 49, 0x2 },
	{ "sc",      0x44000002, 0xFFFFFFFF,  0, 0x0 },
	{ "slw",     0x7C000030, 0xFC0007FE, 13, 0x2 },
	{ "sraw",    0x7C000630, 0xFC0007FE, 13, 0x2 },
	{ "srawi",   0x7C000670, 0xFC0007FE, 35, 0x2 },
	{ "srw",     0x7C000430, 0xFC0007FE, 13, 0x2 },
	{ "stb",     0x98000000, 0xFC000000, 11, 0x0 },
	{ "stbu",    0x9C000000, 0xFC000000, 12, 0x20 },
	{ "stbux",   0x7C0001EE, 0xFC0007FF, 10, 0x20 },
	{ "stbx",    0x7C0001AE, 0xFC0007FF,  9, 0x0 },
	{ "stfd",    0xD8000000, 0xFC000000, 14, 0x0 },
	{ "stfdu",   0xDC000000, 0xFC000000, 15, 0x20 },
	{ "stfdux",  0x7C0005EE, 0xFC0007FF, 17, 0x20 },
	{ "stfdx",   0x7C0005AE, 0xFC0007FF, 16, 0x0 },
	{ "stfiwx",  0x7C0007AE, 0xFC0007FF, 16, 0x0 },
	{ "stfs",    0xD0000000, 0xFC000000, 14, 0x0 },
	{ "stfsu",   0xD4000000, 0xFC000000, 15, 0x20 },
	{ "stfsux",  0x7C00056E, 0xFC0007FF, 17, 0x20 },
	{ "stfsx",   0x7C00052E, 0xFC0007FF, 16, 0x0 },
	{ "sth",     0xB0000000, 0xFC000000, 11, 0x0 },
	{ "sthbrx",  0x7C00072C, 0xFC0007FF,  9, 0x0 },
	{ "sthu",    0xB4000000, 0xFC000000, 12, 0x20 },
	{ "sthux",   0x7C00036E, 0xFC0007FF, 10, 0x20 },
	{ "sthx",    0x7C00032E, 0xFC0007FF,  9, 0x0 },
	{ "stmw",    0xBC000000, 0xFC000000, 11, 0x0 },
	{ "stswi",   0x7C0005AA, 0xFC0007FF, 34, 0x0 },
	{ "stswx",   0x7C00052A, 0xFC0007FF,  9, 0x0 },
	{ "stw",     0x90000000, 0xFC000000, 11, 0x0 },
	{ "stwbrx",  0x7C00052C, 0xFC0007FF,  9, 0x0 },
	{ "stwcx.",  0x7C00012D, 0xFC0007FF,  9, 0x0 },
	{ "stwu",    0x94000000, 0xFC000000, 12, 0x20 },
	{ "stwux",   0x7C00016E, 0xFC0007FF, 10, 0x20 },
	{ "stwx",    0x7C00012E, 0xFC0007FF,  9, 0x0 },
	{ "subf",    0x7C000050, 0xFC0003FE, 10, 0x3 },
	{ "subfc",   0x7C000010, 0xFC0003FE, 10, 0x3 },
	{ "subfe",   0x7C000110, 0xFC0003FE, 10, 0x3 },
	{ "subfic",  0x20000000, 0xFC000000,  5, 0x0 },
	{ "subfme",  0x7C0001D0, 0xFC00FBFE, 44, 0x3 },
	{ "subfze",  0x7C000190, 0xFC00FBFE, 44, 0x3 },
	{ "sync",    0x7C0004AC, 0xFFFFFFFF,  0, 0x0 },
	{ "tlbia",   0x7C0002E4, 0xFFFFFFFF,  0, 0x0 },
	{ "tlbie",   0x7C000264, 0xFFFF07FF, 32, 0x0 },
	{ "tlbsync", 0x7C00046C, 0xFFFFFFFF,  0, 0x0 },
	{ "tw",      0x7C000008, 0xFC0007FF, 33, 0x0 },
	{ "twi",     0x0C000000, 0xFC000000, 18, 0x0 },
	{ "wrtee",   0x7C000106, 0xFC1FFFFF, 26, 0x0 },
	{ "wrteei",  0x7C000146, 0xFFFFFFFF,  0, 0x0 },
	{ "xor",     0x7C000278, 0xFC0007FE, 13, 0x2 },
	{ "xori",    0x68000000, 0xFC000000,  6, 0x0 },
	{ "xoris",   0x6C000000, 0xFC000000,  6, 0x0 },
	{ "tlbld",   0x7C0007A4, 0xFFFF07FF, 32, 0x0 },
	{ "tlbli",   0x7C0007E4, 0xFFFF07FF, 32, 0x0 },
};
// Adding or removing a row means changing this count too; a row lost in an edit stops the build.
static_assert(sizeof(table) / sizeof(table[0]) == 206, "the PowerPC table has 206 entries");

// Field extractors, counting from the least significant bit. 0x7C642A14 (add r3,r4,r5) gives S =
// 3, A = 4, B = 5. The same S bits serve as BO in conditional branches, as a trap condition and as
// a CR or FPSCR bit number.
inline unsigned S(uint32_t op) { return (op >> 21) & 31; }
// Also BI, the CR bit a conditional branch tests.
inline unsigned A(uint32_t op) { return (op >> 16) & 31; }
inline unsigned B(uint32_t op) { return (op >> 11) & 31; }
// The third source of the floating-point multiply forms; it occupies the same bits as MB of the
// rotates.
inline unsigned C(uint32_t op) { return (op >> 6) & 31; }
// The top three bits of the S field. In the integer compares the lowest S bit is the operand size
// flag, which this leaves out.
inline unsigned CRFD(uint32_t op) { return (op >> 23) & 7; }
inline unsigned CRFS(uint32_t op) { return (op >> 18) & 7; }
// Sign-extended to 32 bits but returned unsigned, so it prints in hex and shifts left without
// signed overflow: 0x8000 gives 0xFFFF8000.
inline uint32_t SIMM(uint32_t op) { return uint32_t(int32_t(int16_t(op))); }
inline unsigned UIMM(uint32_t op) { return op & 0xffff; }
// The same bits as B, named for the places where they hold a shift count and not a register.
inline unsigned SH(uint32_t op) { return (op >> 11) & 31; }
inline unsigned MB(uint32_t op) { return (op >> 6) & 31; }
inline unsigned ME(uint32_t op) { return (op >> 1) & 31; }

// Indexed by the low two bits of a CR bit number; the upper three bits are the CR field. Bit
// number 6 is therefore field 1, "eq".
const char *const true_names[4] = { "lt", "gt", "eq", "so" };
// The same index, named for a branch taken when the bit is clear: "lt" clear reads as "ge".
const char *const false_names[4] = { "ge", "le", "ne", "nso" };

// The displacement: "-0x0010" or "0x0010".
const char *displacement(char *text, uint32_t op)
{
	// Widened to 32 bits before negation, so the lowest value, -32768, negates without overflow
	// and prints as -0x8000.
	int32_t d = int16_t(op);
	if (d < 0)
		sprintf(text, "-0x%04X", unsigned(-d));
	else
		sprintf(text, "0x%04X", unsigned(d));
	// Returning the buffer lets callers use the call as a printf argument. The longest text takes
	// 8 bytes with its terminator.
	return text;
}

// Builds the mask of the rotate instructions, ones from bit mb to bit me inclusive, where bit 0 is
// the most significant. When mb is above me the run wraps: 24 to 31 gives 0x000000FF, while 31 to
// 0 gives 0x80000001.
uint32_t rotate_mask(unsigned mb, unsigned me)
{
	uint32_t mask = 0;
	// No loop condition: the end test comes after the bit is set, so mb == me yields one bit and
	// mb == me + 1 yields all 32. Both arguments must be below 32 or the loop may not end.
	for (unsigned bit = mb;; bit = (bit + 1) & 31)
	{
		mask |= 1u << (31 - bit);
		if (bit == me)
			break;
	}
	return mask;
}

// Target of a conditional branch. The low two bits are AA and LK, not part of the offset, and are
// masked off before sign extension. At pc 0x1000 a low half of 0xFFF0 gives 0x00000FF0; with AA
// set the pc is left out and the offset is the address.
uint32_t bc_target(uint32_t pc, uint32_t op)
{
	return uint32_t(int32_t(int16_t(op & 0xfffc))) + ((op & 2) ? 0 : pc);
}

// The two 5-bit halves of an SPR or DCR field swapped.
unsigned spr_number(uint32_t op) { return ((op >> 16) & 31) | ((op >> 11) & 31) << 5; }

// Returns either a literal or the caller's buffer, so callers must use the returned pointer and
// not assume text was filled. The buffer has to hold names such as "ibat0u" and a decimal number.
const char *spr_name(char *text, unsigned spr)
{
	// The processor model is not passed in, so where models give one number to different
	// registers, some entries show both names, as 982 does with "rpa/evpr".
	switch (spr)
	{
		case 1: return "xer";
		case 8: return "lr";
		case 9: return "ctr";
		case 18: return "dsisr";
		case 19: return "dar";
		case 22: return "dec";
		case 25: return "sdr1";
		case 26: return "srr0";
		case 27: return "srr1";
		case 268: return "tbl";
		case 269: return "tbu";
		case 272: return "sprg0";
		case 273: return "sprg1";
		case 274: return "sprg2";
		case 275: return "sprg3";
		case 280: return "asr";
		case 282: return "ear";
		case 287: return "pvr";
		case 945: return "pid";
		case 953: return "sgr";
		case 954: return "dcwr";
		case 972: return "tbhu";
		case 973: return "tblu";
		case 976: return "dmiss";
		case 977: return "dcmp";
		case 978: return "hash1";
		case 979: return "hash2/icdbdr";
		case 980: return "imiss";
		case 981: return "icmp/dear";
		case 982: return "rpa/evpr";
		case 983: return "cdbcr";
		case 984: return "tsr";
		case 986: return "tcr";
		case 987: return "pit";
		case 988: return "tbhi";
		case 989: return "tblo";
		case 990: return "srr2";
		case 991: return "srr3";
		case 1008: return "hid0/dbsr";
		case 1009: return "hid1";
		case 1010: return "iabr/dbcr";
		case 1012: return "iac1";
		case 1013: return "dabr/iac2";
		case 1014: return "dac1";
		case 1015: return "dac2";
		case 1018: return "dccr";
		case 1019: return "iccr";
		case 1020: return "pbl1";
		case 1021: return "pbu1";
		case 1022: return "pbl2";
		case 1023: return "pbu2";
		default: break;
	}
	// The BAT registers run as four upper/lower pairs for instructions, then four for data. For
	// 531, (531 >> 1) & 3 is 1 and the number is odd, giving "ibat1l"; 536 starts the data side as
	// "dbat0u".
	if (spr >= 528 && spr < 544)
	{
		sprintf(text, "%cbat%u%c", spr < 536 ? 'i' : 'd', (spr >> 1) & 3, (spr & 1) ? 'l' : 'u');
		return text;
	}
	// A number without a name is shown in decimal, so the operand is still exact; the 601 clock
	// registers 4 and 5 appear this way.
	sprintf(text, "%u", spr);
	return text;
}

// Same contract as spr_name: the result may be a literal or text. Device control registers have
// their own number space, so a number here is unrelated to the SPR of the same value.
const char *dcr_name(char *text, unsigned dcr)
{
	switch (dcr)
	{
		case 64: return "exisr";
		case 66: return "exier";
		case 144: return "bear";
		case 145: return "besr";
		case 160: return "iocr";
		case 224: return "dmasr";
		default: break;
	}
	// Banked registers are named by arithmetic: 112 to 119 become brh0 to brh7 and 128 to 135
	// become br0 to br7.
	if (dcr >= 112 && dcr < 120)
		sprintf(text, "brh%u", dcr - 112);
	else if (dcr >= 128 && dcr < 136)
		sprintf(text, "br%u", dcr - 128);
	else if (dcr >= 192 && dcr < 224 && (dcr & 7) < 5)
	{
		// Each of the four DMA channels has a block of eight numbers, of which the first five are
		// named. 201 is 9 past the base: 9 >> 3 is channel 1 and 201 & 7 is 1, so "dmact1".
		// Offsets 5 to 7 fail the test above and print as numbers.
		static const char *const names[5] = { "dmacr", "dmact", "dmada", "dmasa", "dmacc" };
		sprintf(text, "%s%u", names[dcr & 7], (dcr - 192) >> 3);
	}
	else
		sprintf(text, "%u", dcr);
	return text;
}

// The branch name of BO and BI ("bne", "bdnz", "b"), or null for the BO
// values the table prints.
const char *branch_name(char *text, uint32_t op)
{
	// BO says how the branch decides and BI which CR bit it looks at. Only the low two bits of BI
	// go into the name; the caller prints the CR field.
	const unsigned bo = S(op), bi = A(op);
	switch (bo)
	{
		// BO values that branch on a clear CR bit without touching CTR. The low BO bits do not
		// change the name, so they share a case.
		case 4: case 5: case 6: case 7: sprintf(text, "b%s", false_names[bi & 3]); return text;
		case 12: case 13: case 14: case 15: sprintf(text, "b%s", true_names[bi & 3]); return text;
		// These decrement CTR and branch while it is not zero, with no CR test, so BI plays no
		// part.
		case 16: case 17: case 24: case 25: return "bdnz";
		case 18: case 19: case 26: case 27: return "bdz";
		// Neither CTR nor a CR bit is tested: the branch is unconditional.
		case 20: case 21: case 22: case 23: case 28: case 29: case 30: case 31: return "b";
		// Left are 0 to 3 and 8 to 11, which combine the CTR count with a CR test. Null sends the
		// instruction to its table row, where BO and BI are printed in full.
		default: return nullptr;
	}
}

// The simplified mnemonics; false when none applies.
bool simplified(char *buffer, uint32_t pc, uint32_t op)
{
	// The name buffer is for branch_name, whose longest result there is "bnso" and its terminator.
	char mnemonic[16], operands[48], name[8];
	// Worked out once for all forms, but printed only by those in which bit 0 is Rc; in branches
	// that bit is LK.
	const char *dot = (op & 1) ? "." : "";
	// Instructions with a primary opcode of their own are told apart by this. The rest are
	// compared through masks that leave out Rc, LK or OE, so one test takes every variant.
	const unsigned major = op >> 26;
	// Some forms, such as nop and blr, write no operands, and the final sprintf reads this string
	// in each case.
	operands[0] = '\0';
	// Special cases precede general ones: major 15 with A = 0 before major 15, and major 21 with
	// no shift before major 21. Shifted immediates print as the full 32-bit value, so 0x3C608000
	// is "li r3,0x80000000". Rotates print their mask, so 0x5463063E is "rlwinm r3,r3,0x000000FF".
	// Subtract-from computes B minus A, hence "sub" lists B before A.
	if (op == 0x60000000)
		sprintf(mnemonic, "nop");
	else if ((op & 0xfc0007fe) == 0x7c000378 && S(op) == B(op))
		sprintf(mnemonic, "mr%s", dot), sprintf(operands, "r%u,r%u", A(op), S(op));
	else if ((op & 0xfc0007fe) == 0x7c0000f8 && S(op) == B(op))
		sprintf(mnemonic, "not%s", dot), sprintf(operands, "r%u,r%u", A(op), S(op));
	else if (major == 14 && A(op) == 0)
		sprintf(mnemonic, "li"), sprintf(operands, "r%u,0x%08X", S(op), SIMM(op));
	else if (major == 15 && A(op) == 0)
		sprintf(mnemonic, "li"), sprintf(operands, "r%u,0x%08X", S(op), SIMM(op) << 16);
	else if (major == 15)
		sprintf(mnemonic, "addi"), sprintf(operands, "r%u,r%u,0x%08X", S(op), A(op), SIMM(op) << 16);
	else if (major == 29 || major == 25 || major == 27)
		sprintf(mnemonic, major == 29 ? "andi." : major == 25 ? "ori" : "xori"),
		    sprintf(operands, "r%u,r%u,0x%08X", A(op), S(op), UIMM(op) << 16);
	else if (major == 20)
		sprintf(mnemonic, "rlwimi%s", dot),
		    sprintf(operands, "r%u,r%u,%u,0x%08X", A(op), S(op), SH(op), rotate_mask(MB(op), ME(op)));
	else if (major == 21 && SH(op) == 0)
		sprintf(mnemonic, "rlwinm%s", dot), sprintf(operands, "r%u,r%u,0x%08X", A(op), S(op), rotate_mask(MB(op), ME(op)));
	else if (major == 21)
		sprintf(mnemonic, "rlwinm%s", dot),
		    sprintf(operands, "r%u,r%u,%u,0x%08X", A(op), S(op), SH(op), rotate_mask(MB(op), ME(op)));
	else if (major == 23)
		sprintf(mnemonic, "rlwnm%s", dot),
		    sprintf(operands, "r%u,r%u,r%u,0x%08X", A(op), S(op), B(op), rotate_mask(MB(op), ME(op)));
	else if (major == 16 && branch_name(name, op) != nullptr)
	{
		// LK comes before AA in the suffix, giving "bnel" or "bnela". The name is built again here
		// into the same buffer, with the same result as in the test above.
		sprintf(mnemonic, "%s%s%s", branch_name(name, op), (op & 1) ? "l" : "", (op & 2) ? "a" : "");
		// The CR field matters only when BO bit 0x10 is clear, and cr0 is left implicit.
		// 0x409E0010 at pc 0x1000 has BO 4 and BI 30, which is field 7, bit "eq", and prints as
		// bne with cr7,0x00001010.
		if (!(S(op) & 0x10) && A(op) > 3)
			sprintf(operands, "cr%u,0x%08X", A(op) >> 2, bc_target(pc, op));
		else
			sprintf(operands, "0x%08X", bc_target(pc, op));
	}
	else if (((op & 0xfc00fffe) == 0x4c000020 || (op & 0xfc00fffe) == 0x4c000420) && branch_name(name, op) != nullptr)
	{
		// Bit 0x400 is the only difference between the two encodings accepted here: set for the
		// CTR form, clear for the LR form. 0x4E800020 has BO 20, so "b" plus "lr" makes "blr".
		sprintf(mnemonic, "%s%s%s%s", branch_name(name, op), (op & 0x400) ? "ctr" : "lr", (op & 1) ? "l" : "",
		        (op & 2) ? "a" : "");
		// The target lies in a register, so at most the CR field is left to print, under the same
		// rule as for the direct branch.
		if (!(S(op) & 0x10) && A(op) > 3)
			sprintf(operands, "cr%u", A(op) >> 2);
	}
	else if ((op & 0xfc0003fe) == 0x7c000050 || (op & 0xfc0003fe) == 0x7c000010)
		sprintf(mnemonic, "%s%s%s", (op & 0x40) ? "sub" : "subc", (op & 0x400) ? "o" : "", dot),
		    sprintf(operands, "r%u,r%u,r%u", S(op), B(op), A(op));
	else
		return false;
	// The mnemonic is padded to ten columns, as in the table path, so that operands line up. A
	// longer one would run into its operands, since no separate space is printed.
	sprintf(buffer, "%-10s%s", mnemonic, operands);
	return true;
}

// The operand text of a table entry's format; the mnemonic may grow a "d".
void operands(char *out, char *mnemonic, unsigned format, uint32_t pc, uint32_t op)
{
	// Scratch for displacement() and for the register name functions; each must outlive the
	// sprintf that reads it.
	char d[12], name[16];
	const unsigned s = S(op), a = A(op), b = B(op);
	switch (format)
	{
		case 0: *out = '\0'; break;
		case 1:
		{
			// The offset field already sits at its byte position, so masking off AA and LK is
			// enough and no shift is needed.
			int32_t displacement26 = int32_t(op & 0x03fffffc);
			// Bit 25 is the sign of the 26-bit offset. 0x4BFFFFF0 leaves 0x03FFFFF0, which becomes
			// -16 after the subtraction; at pc 0x1000 the target is 0x00000FF0.
			if (displacement26 & 0x02000000)
				displacement26 -= 0x04000000;
			sprintf(out, "0x%08X", uint32_t(displacement26) + ((op & 2) ? 0 : pc));
			break;
		}
		case 2:
			// With bit 0x10 clear a CR bit is tested, so BI is split into field and bit. The bit
			// has its "true" name even for a branch on false, because the printed BO already
			// carries the sense.
			if (!(s & 0x10))
				sprintf(out, "0x%02X,cr%u[%s],0x%08X", s, a >> 2, true_names[a & 3], bc_target(pc, op));
			else
				sprintf(out, "0x%02X,%u,0x%08X", s, a, bc_target(pc, op));
			break;
		case 3:
			if (a == 0)
				sprintf(out, "r%u,0,%s", s, displacement(d, op));
			else
				sprintf(out, "r%u,r%u,%s", s, a, displacement(d, op));
			break;
		case 4:
			if (a == 0)
				sprintf(out, "r%u,0,0x%04X", s, UIMM(op));
			else
				sprintf(out, "r%u,r%u,0x%04X", s, a, UIMM(op));
			break;
		// Unlike addi, these instructions read r0 when A is 0, so no literal zero is substituted.
		case 5: sprintf(out, "r%u,r%u,%s", s, a, displacement(d, op)); break;
		// Logical instructions put their result in A and take their source from S, so A is printed
		// first; the register shifts, rotates and sign extensions below do likewise.
		case 6: sprintf(out, "r%u,r%u,0x%04X", a, s, UIMM(op)); break;
		case 7: case 8: case 19:
		{
			if (op & 0x00200000)
				sprintf(mnemonic + strlen(mnemonic), "d");
			// The third operand follows the format: a signed immediate for 7, an unsigned one for
			// 8, and a register for 19.
			char value[16];
			if (format == 7)
				displacement(value, op);
			else if (format == 8)
				sprintf(value, "0x%04X", UIMM(op));
			else
				sprintf(value, "r%u", b);
			// cr0 is the default target of an integer compare and is left out.
			if (CRFD(op) == 0)
				sprintf(out, "r%u,%s", a, value);
			else
				sprintf(out, "cr%u,r%u,%s", CRFD(op), a, value);
			break;
		}
		case 9:
			// In indexed addressing A = 0 stands for the value zero and not for r0, so it is
			// printed as 0.
			if (a == 0)
				sprintf(out, "r%u,0,r%u", s, b);
			else
				sprintf(out, "r%u,r%u,r%u", s, a, b);
			break;
		// Here A is a real register even when it is 0: the arithmetic forms read it, and the
		// update forms write the address back to it.
		case 10: sprintf(out, "r%u,r%u,r%u", s, a, b); break;
		case 11:
			// Without a base register the sign-extended displacement is the whole address, so it
			// is shown as one: 0x8000 prints as 0xFFFF8000.
			if (a == 0)
				sprintf(out, "r%u,0x%08X", s, SIMM(op));
			else
				sprintf(out, "r%u,%s(r%u)", s, displacement(d, op), a);
			break;
		// An update form needs a base register to write back to, so there is no absolute variant.
		case 12: sprintf(out, "r%u,%s(r%u)", s, displacement(d, op), a); break;
		case 13: sprintf(out, "r%u,r%u,r%u", a, s, b); break;
		case 14:
			if (a == 0)
				sprintf(out, "f%u,0x%08X", s, SIMM(op));
			else
				sprintf(out, "f%u,%s(r%u)", s, displacement(d, op), a);
			break;
		case 15: sprintf(out, "f%u,%s(r%u)", s, displacement(d, op), a); break;
		case 16:
			if (a == 0)
				sprintf(out, "f%u,0,r%u", s, b);
			else
				sprintf(out, "f%u,r%u,r%u", s, a, b);
			break;
		case 17: sprintf(out, "f%u,r%u,r%u", s, a, b); break;
		// The first number is the trap condition mask, not a register.
		case 18: sprintf(out, "%u,r%u,%s", s, a, displacement(d, op)); break;
		case 20: sprintf(out, "r%u,r%u", a, s); break;
		case 21:
			if (a != 0)
				sprintf(out, "r%u,r%u", a, b);
			else
				sprintf(out, "0,r%u", b);
			break;
		case 22: sprintf(out, "f%u,f%u", s, b); break;
		// The CR field is printed even when it is cr0, unlike in the integer compares.
		case 23: sprintf(out, "cr%u,f%u,f%u", CRFD(op), a, b); break;
		case 24: sprintf(out, "cr%u,cr%u", CRFD(op), CRFS(op)); break;
		case 25: sprintf(out, "cr%u", CRFD(op)); break;
		case 26: sprintf(out, "r%u", s); break;
		// The segment register number has only four bits; the table mask requires the fifth to be
		// clear.
		case 27: sprintf(out, "r%u,sr%u", s, (op >> 16) & 15); break;
		case 28: sprintf(out, "sr%u,r%u", (op >> 16) & 15, s); break;
		case 29: sprintf(out, "f%u", s); break;
		case 30: sprintf(out, "fpscr[%u]", s); break;
		case 31: sprintf(out, "cr%u,0x%X", CRFD(op), (op >> 12) & 15); break;
		case 32: sprintf(out, "r%u", b); break;
		case 33: sprintf(out, "%u,r%u,r%u", s, a, b); break;
		case 34:
			// B is a byte count here, and an encoded 0 means 32 bytes.
			if (a == 0)
				sprintf(out, "r%u,0,%u", s, b != 0 ? b : 32);
			else
				sprintf(out, "r%u,r%u,%u", s, a, b != 0 ? b : 32);
			break;
		case 35: sprintf(out, "r%u,r%u,%u", a, s, SH(op)); break;
		case 36:
			if (s & 0x10)
				sprintf(out, "0x%02X,%u", s, a);
			else
				sprintf(out, "0x%02X,cr%u[%s]", s, a >> 2, true_names[a & 3]);
			break;
		case 37:
			// Each operand is one of the 32 CR bits: number 30 is 30 >> 2 = field 7 and 30 & 3 =
			// "eq", printed as cr7[eq].
			sprintf(out, "cr%u[%s],cr%u[%s],cr%u[%s]", s >> 2, true_names[s & 3], a >> 2, true_names[a & 3], b >> 2,
			        true_names[b & 3]);
			break;
		// The number is stored with its 5-bit halves swapped. mftb r3 from the low time base,
		// 0x7C6C42E6, holds 12 in A and 8 in B, which makes 8 * 32 + 12 = 268, "tbl".
		case 38: sprintf(out, "r%u,%s", s, spr_name(name, spr_number(op))); break;
		case 39: sprintf(out, "%s,r%u", spr_name(name, spr_number(op)), s); break;
		// Eight mask bits, one for each CR field, the highest standing for cr0.
		case 40: sprintf(out, "0x%02X,r%u", (op >> 12) & 0xff, s); break;
		case 41: sprintf(out, "0x%02X,f%u", (op >> 17) & 0xff, b); break;
		case 42: sprintf(out, "r%u,%s", s, dcr_name(name, spr_number(op))); break;
		case 43: sprintf(out, "%s,r%u", dcr_name(name, spr_number(op)), s); break;
		case 44: sprintf(out, "r%u,r%u", s, a); break;
		// C is printed before B to follow the arithmetic: fmadd is A times C plus B. The multiply
		// in format 47 has its second factor in C as well.
		case 45: sprintf(out, "f%u,f%u,f%u,f%u", s, a, C(op), b); break;
		case 46: sprintf(out, "f%u,f%u,f%u", s, a, b); break;
		case 47: sprintf(out, "f%u,f%u,f%u", s, a, C(op)); break;
		case 48: sprintf(out, "r%u,r%u,%u,%u,%u", a, s, SH(op), MB(op), ME(op)); break;
		case 49: sprintf(out, "r%u,r%u,r%u,%u,%u", a, s, b, MB(op), ME(op)); break;
		// The segment is chosen by the contents of the B register, so B is shown and A is not.
		case 50: sprintf(out, "r%u,r%u", s, b); break;
		// An unknown format still leaves a terminated string for the caller to print.
		default: *out = '\0'; break;
	}
}

}

// Writes the text to buffer and returns the length, 4 bytes, combined with debugger flags. The
// simplified forms are tried first because the table also matches their encodings and would print
// the plain form.
uint32_t ppc_disassemble_word(char *buffer, uint32_t pc, uint32_t op)
{
	if (simplified(buffer, pc, op))
		return 4 | DASM_SUPPORTED;
	for (const ppc_entry &entry : table)
	{
		if ((op & entry.mask) != entry.match)
			continue;
		char mnemonic[40], text[64];
		// Suffixes are added in the order o, dot, l, a: 0x7C642E15 becomes "addo." The flag guards
		// each bit, since in rows without it the same bit may be part of the match, as bit 0 is
		// for "stwcx."
		sprintf(mnemonic, "%s%s%s%s%s", entry.name, (entry.flags & F_OE) && (op & 0x400) ? "o" : "",
		        (entry.flags & F_RC) && (op & 1) ? "." : "", (entry.flags & F_LK) && (op & 1) ? "l" : "",
		        (entry.flags & F_AA) && (op & 2) ? "a" : "");
		// Must run before the final sprintf, as it may extend the mnemonic as well as fill in the
		// text.
		operands(text, mnemonic, entry.format, pc, op);
		sprintf(buffer, "%-10s%s", mnemonic, text);
		// Tested before F_RETURN because the bclr row has both flags: with LK set it stores a
		// return address and is treated as a call.
		if ((entry.flags & F_LK) && (op & 1))
			return 4 | DASM_SUPPORTED | DASM_STEP_OVER;
		if (entry.flags & F_RETURN)
			return 4 | DASM_SUPPORTED | DASM_STEP_OUT;
		return 4 | DASM_SUPPORTED;
	}
	// An unmatched word still reports 4 bytes, so a listing moves on to the next instruction.
	sprintf(buffer, "?");
	return 4 | DASM_SUPPORTED;
}

DASM_ENTRY(ppc_disassemble)
{
	// Instructions are big-endian, so the word is assembled byte by byte, whatever the host order.
	// The casts come first because a byte of 0x80 or more shifted by 24 would overflow a signed
	// int.
	const uint32_t op = uint32_t(oprom[0]) << 24 | uint32_t(oprom[1]) << 16 | uint32_t(oprom[2]) << 8 | oprom[3];
	return ppc_disassemble_word(buffer, pc, op);
}

DASM_ENTRY(ppc_core_disassemble)
{
	// A second entry point with the same parameters and output, so changes to the decoder reach
	// both.
	return ppc_disassemble(device, buffer, pc, oprom, opram, options);
}
