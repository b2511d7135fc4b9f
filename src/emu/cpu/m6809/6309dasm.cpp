// 6309dasm.cpp - HD6309 disassembler: three pages of opcode records searched
// by opcode, and a decoder of the indexed postbyte.
#include "emu/cpu/m6809/6309dasm.h"

#include "emu/cpu/m6809/m6809dasm.h"

// Modes: inherent, direct, immediate and direct, indexed, relative, long
// relative, extended, immediate, register pair, bit transfer, block transfer,
// and the two prefixes.
enum hd6309_mode : uint8_t
{
	// The order of the last three matters. The prefix loop takes any mode below PG1 as a finished
	// opcode and computes the page as mode - TFM, so PG1 must give 1 and PG2 must give 2. Put a
	// new operand mode before TFM.
	INH, DIR, IMDIR, IND, REL, LREL, EXT, IMM, PAIR, BIT, TFM, PG1, PG2
};

struct hd6309_op
{
	// The byte that selects the record within its page; behind a prefix it is the second byte, not
	// the prefix.
	uint8_t     opcode;
	uint8_t     length;   // prefix and fixed operand bytes, without index offsets
	const char *name;
	uint8_t     mode;
	// Ready-made DASM_FLAG bits, ORed into the result as they stand.
	uint32_t    flags;
};

static const uint32_t OVER = DASM_FLAG_STEP_OVER;

// Opcodes without a record, such as 15h or 87h, are the undefined ones. The prefixes 10h and 11h
// are records too, and their modes send the search to another page. PSHS, PULS, PSHU and PULU are
// INH but two bytes long, because a register list follows. The indexed OIM, AIM, EIM and TIM count
// an immediate byte as well as the postbyte.
static constexpr hd6309_op page0[] =
{
	{0x00,2,"NEG",DIR,0}, {0x01,3,"OIM",IMDIR,0}, {0x02,3,"AIM",IMDIR,0}, {0x03,2,"COM",DIR,0},
	{0x04,2,"LSR",DIR,0}, {0x05,3,"EIM",IMDIR,0}, {0x06,2,"ROR",DIR,0}, {0x07,2,"ASR",DIR,0},
	{0x08,2,"ASL",DIR,0}, {0x09,2,"ROL",DIR,0}, {0x0a,2,"DEC",DIR,0}, {0x0b,3,"TIM",IMDIR,0},
	{0x0c,2,"INC",DIR,0}, {0x0d,2,"TST",DIR,0}, {0x0e,2,"JMP",DIR,0}, {0x0f,2,"CLR",DIR,0},
	{0x10,1,"page1",PG1,0}, {0x11,1,"page2",PG2,0}, {0x12,1,"NOP",INH,0}, {0x13,1,"SYNC",INH,0},
	{0x14,1,"SEXW",INH,0}, {0x16,3,"LBRA",LREL,0}, {0x17,3,"LBSR",LREL,OVER}, {0x19,1,"DAA",INH,0},
	{0x1a,2,"ORCC",IMM,0}, {0x1c,2,"ANDCC",IMM,0}, {0x1d,1,"SEX",INH,0}, {0x1e,2,"EXG",PAIR,0},
	{0x1f,2,"TFR",PAIR,0}, {0x20,2,"BRA",REL,0}, {0x21,2,"BRN",REL,0}, {0x22,2,"BHI",REL,0},
	{0x23,2,"BLS",REL,0}, {0x24,2,"BCC",REL,0}, {0x25,2,"BCS",REL,0}, {0x26,2,"BNE",REL,0},
	{0x27,2,"BEQ",REL,0}, {0x28,2,"BVC",REL,0}, {0x29,2,"BVS",REL,0}, {0x2a,2,"BPL",REL,0},
	{0x2b,2,"BMI",REL,0}, {0x2c,2,"BGE",REL,0}, {0x2d,2,"BLT",REL,0}, {0x2e,2,"BGT",REL,0},
	{0x2f,2,"BLE",REL,0}, {0x30,2,"LEAX",IND,0}, {0x31,2,"LEAY",IND,0}, {0x32,2,"LEAS",IND,0},
	{0x33,2,"LEAU",IND,0}, {0x34,2,"PSHS",INH,0}, {0x35,2,"PULS",INH,0}, {0x36,2,"PSHU",INH,0},
	{0x37,2,"PULU",INH,0}, {0x39,1,"RTS",INH,0}, {0x3a,1,"ABX",INH,0}, {0x3b,1,"RTI",INH,0},
	{0x3c,2,"CWAI",IMM,0}, {0x3d,1,"MUL",INH,0}, {0x3f,1,"SWI",INH,0}, {0x40,1,"NEGA",INH,0},
	{0x43,1,"COMA",INH,0}, {0x44,1,"LSRA",INH,0}, {0x46,1,"RORA",INH,0}, {0x47,1,"ASRA",INH,0},
	{0x48,1,"ASLA",INH,0}, {0x49,1,"ROLA",INH,0}, {0x4a,1,"DECA",INH,0}, {0x4c,1,"INCA",INH,0},
	{0x4d,1,"TSTA",INH,0}, {0x4f,1,"CLRA",INH,0}, {0x50,1,"NEGB",INH,0}, {0x53,1,"COMB",INH,0},
	{0x54,1,"LSRB",INH,0}, {0x56,1,"RORB",INH,0}, {0x57,1,"ASRB",INH,0}, {0x58,1,"ASLB",INH,0},
	{0x59,1,"ROLB",INH,0}, {0x5a,1,"DECB",INH,0}, {0x5c,1,"INCB",INH,0}, {0x5d,1,"TSTB",INH,0},
	{0x5f,1,"CLRB",INH,0}, {0x60,2,"NEG",IND,0}, {0x61,3,"OIM",IND,0}, {0x62,3,"AIM",IND,0},
	{0x63,2,"COM",IND,0}, {0x64,2,"LSR",IND,0}, {0x65,3,"EIM",IND,0}, {0x66,2,"ROR",IND,0},
	{0x67,2,"ASR",IND,0}, {0x68,2,"ASL",IND,0}, {0x69,2,"ROL",IND,0}, {0x6a,2,"DEC",IND,0},
	{0x6b,3,"TIM",IND,0}, {0x6c,2,"INC",IND,0}, {0x6d,2,"TST",IND,0}, {0x6e,2,"JMP",IND,0},
	{0x6f,2,"CLR",IND,0}, {0x70,3,"NEG",EXT,0}, {0x71,4,"OIM",EXT,0}, {0x72,4,"AIM",EXT,0},
	{0x73,3,"COM",EXT,0}, {0x74,3,"LSR",EXT,0}, {0x75,4,"EIM",EXT,0}, {0x76,3,"ROR",EXT,0},
	{0x77,3,"ASR",EXT,0}, {0x78,3,"ASL",EXT,0}, {0x79,3,"ROL",EXT,0}, {0x7a,3,"DEC",EXT,0},
	{0x7b,4,"TIM",EXT,0}, {0x7c,3,"INC",EXT,0}, {0x7d,3,"TST",EXT,0}, {0x7e,3,"JMP",EXT,0},
	{0x7f,3,"CLR",EXT,0}, {0x80,2,"SUBA",IMM,0}, {0x81,2,"CMPA",IMM,0}, {0x82,2,"SBCA",IMM,0},
	{0x83,3,"SUBD",IMM,0}, {0x84,2,"ANDA",IMM,0}, {0x85,2,"BITA",IMM,0}, {0x86,2,"LDA",IMM,0},
	{0x88,2,"EORA",IMM,0}, {0x89,2,"ADCA",IMM,0}, {0x8a,2,"ORA",IMM,0}, {0x8b,2,"ADDA",IMM,0},
	{0x8c,3,"CMPX",IMM,0}, {0x8d,2,"BSR",REL,OVER}, {0x8e,3,"LDX",IMM,0}, {0x90,2,"SUBA",DIR,0},
	{0x91,2,"CMPA",DIR,0}, {0x92,2,"SBCA",DIR,0}, {0x93,2,"SUBD",DIR,0}, {0x94,2,"ANDA",DIR,0},
	{0x95,2,"BITA",DIR,0}, {0x96,2,"LDA",DIR,0}, {0x97,2,"STA",DIR,0}, {0x98,2,"EORA",DIR,0},
	{0x99,2,"ADCA",DIR,0}, {0x9a,2,"ORA",DIR,0}, {0x9b,2,"ADDA",DIR,0}, {0x9c,2,"CMPX",DIR,0},
	{0x9d,2,"JSR",DIR,OVER}, {0x9e,2,"LDX",DIR,0}, {0x9f,2,"STX",DIR,0}, {0xa0,2,"SUBA",IND,0},
	{0xa1,2,"CMPA",IND,0}, {0xa2,2,"SBCA",IND,0}, {0xa3,2,"SUBD",IND,0}, {0xa4,2,"ANDA",IND,0},
	{0xa5,2,"BITA",IND,0}, {0xa6,2,"LDA",IND,0}, {0xa7,2,"STA",IND,0}, {0xa8,2,"EORA",IND,0},
	{0xa9,2,"ADCA",IND,0}, {0xaa,2,"ORA",IND,0}, {0xab,2,"ADDA",IND,0}, {0xac,2,"CMPX",IND,0},
	{0xad,2,"JSR",IND,OVER}, {0xae,2,"LDX",IND,0}, {0xaf,2,"STX",IND,0}, {0xb0,3,"SUBA",EXT,0},
	{0xb1,3,"CMPA",EXT,0}, {0xb2,3,"SBCA",EXT,0}, {0xb3,3,"SUBD",EXT,0}, {0xb4,3,"ANDA",EXT,0},
	{0xb5,3,"BITA",EXT,0}, {0xb6,3,"LDA",EXT,0}, {0xb7,3,"STA",EXT,0}, {0xb8,3,"EORA",EXT,0},
	{0xb9,3,"ADCA",EXT,0}, {0xba,3,"ORA",EXT,0}, {0xbb,3,"ADDA",EXT,0}, {0xbc,3,"CMPX",EXT,0},
	{0xbd,3,"JSR",EXT,OVER}, {0xbe,3,"LDX",EXT,0}, {0xbf,3,"STX",EXT,0}, {0xc0,2,"SUBB",IMM,0},
	{0xc1,2,"CMPB",IMM,0}, {0xc2,2,"SBCB",IMM,0}, {0xc3,3,"ADDD",IMM,0}, {0xc4,2,"ANDB",IMM,0},
	{0xc5,2,"BITB",IMM,0}, {0xc6,2,"LDB",IMM,0}, {0xc8,2,"EORB",IMM,0}, {0xc9,2,"ADCB",IMM,0},
	{0xca,2,"ORB",IMM,0}, {0xcb,2,"ADDB",IMM,0}, {0xcc,3,"LDD",IMM,0}, {0xcd,5,"LDQ",IMM,0},
	{0xce,3,"LDU",IMM,0}, {0xd0,2,"SUBB",DIR,0}, {0xd1,2,"CMPB",DIR,0}, {0xd2,2,"SBCB",DIR,0},
	{0xd3,2,"ADDD",DIR,0}, {0xd4,2,"ANDB",DIR,0}, {0xd5,2,"BITB",DIR,0}, {0xd6,2,"LDB",DIR,0},
	{0xd7,2,"STB",DIR,0}, {0xd8,2,"EORB",DIR,0}, {0xd9,2,"ADCB",DIR,0}, {0xda,2,"ORB",DIR,0},
	{0xdb,2,"ADDB",DIR,0}, {0xdc,2,"LDD",DIR,0}, {0xdd,2,"STD",DIR,0}, {0xde,2,"LDU",DIR,0},
	{0xdf,2,"STU",DIR,0}, {0xe0,2,"SUBB",IND,0}, {0xe1,2,"CMPB",IND,0}, {0xe2,2,"SBCB",IND,0},
	{0xe3,2,"ADDD",IND,0}, {0xe4,2,"ANDB",IND,0}, {0xe5,2,"BITB",IND,0}, {0xe6,2,"LDB",IND,0},
	{0xe7,2,"STB",IND,0}, {0xe8,2,"EORB",IND,0}, {0xe9,2,"ADCB",IND,0}, {0xea,2,"ORB",IND,0},
	{0xeb,2,"ADDB",IND,0}, {0xec,2,"LDD",IND,0}, {0xed,2,"STD",IND,0}, {0xee,2,"LDU",IND,0},
	{0xef,2,"STU",IND,0}, {0xf0,3,"SUBB",EXT,0}, {0xf1,3,"CMPB",EXT,0}, {0xf2,3,"SBCB",EXT,0},
	{0xf3,3,"ADDD",EXT,0}, {0xf4,3,"ANDB",EXT,0}, {0xf5,3,"BITB",EXT,0}, {0xf6,3,"LDB",EXT,0},
	{0xf7,3,"STB",EXT,0}, {0xf8,3,"EORB",EXT,0}, {0xf9,3,"ADCB",EXT,0}, {0xfa,3,"ORB",EXT,0},
	{0xfb,3,"ADDB",EXT,0}, {0xfc,3,"LDD",EXT,0}, {0xfd,3,"STD",EXT,0}, {0xfe,3,"LDU",EXT,0},
	{0xff,3,"STU",EXT,0},
};

// Lengths here include the 10h prefix: LDY immediate is 4 (prefix, opcode, two data bytes) where
// the unprefixed LDX is 3.
static constexpr hd6309_op page1[] =
{
	{0x21,4,"LBRN",LREL,0}, {0x22,4,"LBHI",LREL,0}, {0x23,4,"LBLS",LREL,0}, {0x24,4,"LBCC",LREL,0},
	{0x25,4,"LBCS",LREL,0}, {0x26,4,"LBNE",LREL,0}, {0x27,4,"LBEQ",LREL,0}, {0x28,4,"LBVC",LREL,0},
	{0x29,4,"LBVS",LREL,0}, {0x2a,4,"LBPL",LREL,0}, {0x2b,4,"LBMI",LREL,0}, {0x2c,4,"LBGE",LREL,0},
	{0x2d,4,"LBLT",LREL,0}, {0x2e,4,"LBGT",LREL,0}, {0x2f,4,"LBLE",LREL,0}, {0x30,3,"ADDR",PAIR,0},
	{0x31,3,"ADCR",PAIR,0}, {0x32,3,"SUBR",PAIR,0}, {0x33,3,"SBCR",PAIR,0}, {0x34,3,"ANDR",PAIR,0},
	{0x35,3,"ORR",PAIR,0}, {0x36,3,"EORR",PAIR,0}, {0x37,3,"CMPR",PAIR,0}, {0x38,2,"PSHSW",INH,0},
	{0x39,2,"PULSW",INH,0}, {0x3a,2,"PSHUW",INH,0}, {0x3b,2,"PULUW",INH,0}, {0x3f,2,"SWI2",INH,0},
	{0x40,2,"NEGD",INH,0}, {0x43,2,"COMD",INH,0}, {0x44,2,"LSRD",INH,0}, {0x46,2,"RORD",INH,0},
	{0x47,2,"ASRD",INH,0}, {0x48,2,"ASLD",INH,0}, {0x49,2,"ROLD",INH,0}, {0x4a,2,"DECD",INH,0},
	{0x4c,2,"INCD",INH,0}, {0x4d,2,"TSTD",INH,0}, {0x4f,2,"CLRD",INH,0}, {0x53,2,"COMW",INH,0},
	{0x54,2,"LSRW",INH,0}, {0x56,2,"RORW",INH,0}, {0x59,2,"ROLW",INH,0}, {0x5a,2,"DECW",INH,0},
	{0x5c,2,"INCW",INH,0}, {0x5d,2,"TSTW",INH,0}, {0x5f,2,"CLRW",INH,0}, {0x80,4,"SUBW",IMM,0},
	{0x81,4,"CMPW",IMM,0}, {0x82,4,"SBCD",IMM,0}, {0x83,4,"CMPD",IMM,0}, {0x84,4,"ANDD",IMM,0},
	{0x85,4,"BITD",IMM,0}, {0x86,4,"LDW",IMM,0}, {0x88,4,"EORD",IMM,0}, {0x89,4,"ADCD",IMM,0},
	{0x8a,4,"ORD",IMM,0}, {0x8b,4,"ADDW",IMM,0}, {0x8c,4,"CMPY",IMM,0}, {0x8e,4,"LDY",IMM,0},
	{0x90,3,"SUBW",DIR,0}, {0x91,3,"CMPW",DIR,0}, {0x92,3,"SBCD",DIR,0}, {0x93,3,"CMPD",DIR,0},
	{0x94,3,"ANDD",DIR,0}, {0x95,3,"BITD",DIR,0}, {0x96,3,"LDW",DIR,0}, {0x97,3,"STW",DIR,0},
	{0x98,3,"EORD",DIR,0}, {0x99,3,"ADCD",DIR,0}, {0x9a,3,"ORD",DIR,0}, {0x9b,3,"ADDW",DIR,0},
	{0x9c,3,"CMPY",DIR,0}, {0x9e,3,"LDY",DIR,0}, {0x9f,3,"STY",DIR,0}, {0xa0,3,"SUBW",IND,0},
	{0xa1,3,"CMPW",IND,0}, {0xa2,3,"SBCD",IND,0}, {0xa3,3,"CMPD",IND,0}, {0xa4,3,"ANDD",IND,0},
	{0xa5,3,"BITD",IND,0}, {0xa6,3,"LDW",IND,0}, {0xa7,3,"STW",IND,0}, {0xa8,3,"EORD",IND,0},
	{0xa9,3,"ADCD",IND,0}, {0xaa,3,"ORD",IND,0}, {0xab,3,"ADDW",IND,0}, {0xac,3,"CMPY",IND,0},
	{0xae,3,"LDY",IND,0}, {0xaf,3,"STY",IND,0}, {0xb0,4,"SUBW",EXT,0}, {0xb1,4,"CMPW",EXT,0},
	{0xb2,4,"SBCD",EXT,0}, {0xb3,4,"CMPD",EXT,0}, {0xb4,4,"ANDD",EXT,0}, {0xb5,4,"BITD",EXT,0},
	{0xb6,4,"LDW",EXT,0}, {0xb7,4,"STW",EXT,0}, {0xb8,4,"EORD",EXT,0}, {0xb9,4,"ADCD",EXT,0},
	{0xba,4,"ORD",EXT,0}, {0xbb,4,"ADDW",EXT,0}, {0xbc,4,"CMPY",EXT,0}, {0xbe,4,"LDY",EXT,0},
	{0xbf,4,"STY",EXT,0}, {0xce,4,"LDS",IMM,0}, {0xdc,3,"LDQ",DIR,0}, {0xdd,3,"STQ",DIR,0},
	{0xde,3,"LDS",DIR,0}, {0xdf,3,"STS",DIR,0}, {0xec,3,"LDQ",IND,0}, {0xed,3,"STQ",IND,0},
	{0xee,3,"LDS",IND,0}, {0xee,3,"LDS",IND,0}, {0xef,3,"STS",IND,0}, {0xfc,4,"LDQ",EXT,0},
	{0xfd,4,"STQ",EXT,0}, {0xfe,4,"LDS",EXT,0}, {0xff,4,"STS",EXT,0},
};

// The four TFM records share one name; the low two bits of their opcodes choose the printed form.
// Immediates come in both sizes, so the length must be right for each record: SUBE takes one data
// byte (3), CMPU two (4).
static constexpr hd6309_op page2[] =
{
	{0x30,4,"BAND",BIT,0}, {0x31,4,"BIAND",BIT,0}, {0x32,4,"BOR",BIT,0}, {0x33,4,"BIOR",BIT,0},
	{0x34,4,"BEOR",BIT,0}, {0x35,4,"BIEOR",BIT,0}, {0x36,4,"LDBT",BIT,0}, {0x37,4,"STBT",BIT,0},
	{0x38,3,"TFM",TFM,0}, {0x39,3,"TFM",TFM,0}, {0x3a,3,"TFM",TFM,0}, {0x3b,3,"TFM",TFM,0},
	{0x3c,3,"BITMD",IMM,0}, {0x3d,3,"LDMD",IMM,0}, {0x3f,2,"SWI3",INH,0}, {0x43,2,"COME",INH,0},
	{0x4a,2,"DECE",INH,0}, {0x4c,2,"INCE",INH,0}, {0x4d,2,"TSTE",INH,0}, {0x4f,2,"CLRE",INH,0},
	{0x53,2,"COMF",INH,0}, {0x5a,2,"DECF",INH,0}, {0x5c,2,"INCF",INH,0}, {0x5d,2,"TSTF",INH,0},
	{0x5f,2,"CLRF",INH,0}, {0x80,3,"SUBE",IMM,0}, {0x81,3,"CMPE",IMM,0}, {0x83,4,"CMPU",IMM,0},
	{0x86,3,"LDE",IMM,0}, {0x8b,3,"ADDE",IMM,0}, {0x8c,4,"CMPS",IMM,0}, {0x8d,3,"DIVD",IMM,0},
	{0x8e,4,"DIVQ",IMM,0}, {0x8f,4,"MULD",IMM,0}, {0x90,3,"SUBE",DIR,0}, {0x91,3,"CMPE",DIR,0},
	{0x93,3,"CMPU",DIR,0}, {0x96,3,"LDE",DIR,0}, {0x97,3,"STE",DIR,0}, {0x9b,3,"ADDE",DIR,0},
	{0x9c,3,"CMPS",DIR,0}, {0x9d,3,"DIVD",DIR,0}, {0x9e,3,"DIVQ",DIR,0}, {0x9f,3,"MULD",DIR,0},
	{0xa0,3,"SUBE",IND,0}, {0xa1,3,"CMPE",IND,0}, {0xa3,3,"CMPU",IND,0}, {0xa6,3,"LDE",IND,0},
	{0xa7,3,"STE",IND,0}, {0xab,3,"ADDE",IND,0}, {0xac,3,"CMPS",IND,0}, {0xad,3,"DIVD",IND,0},
	{0xae,3,"DIVQ",IND,0}, {0xaf,3,"MULD",IND,0}, {0xb0,4,"SUBE",EXT,0}, {0xb1,4,"CMPE",EXT,0},
	{0xb3,4,"CMPU",EXT,0}, {0xb6,4,"LDE",EXT,0}, {0xb7,4,"STE",EXT,0}, {0xbb,4,"ADDE",EXT,0},
	{0xbc,4,"CMPS",EXT,0}, {0xbd,4,"DIVD",EXT,0}, {0xbe,4,"DIVQ",EXT,0}, {0xbf,4,"MULD",EXT,0},
	{0xc0,3,"SUBF",IMM,0}, {0xc1,3,"CMPF",IMM,0}, {0xc6,3,"LDF",IMM,0}, {0xcb,3,"ADDF",IMM,0},
	{0xd0,3,"SUBF",DIR,0}, {0xd1,3,"CMPF",DIR,0}, {0xd6,3,"LDF",DIR,0}, {0xd7,3,"STF",DIR,0},
	{0xdb,3,"ADDF",DIR,0}, {0xe0,3,"SUBF",IND,0}, {0xe1,3,"CMPF",IND,0}, {0xe6,3,"LDF",IND,0},
	{0xe7,3,"STF",IND,0}, {0xeb,3,"ADDF",IND,0}, {0xf0,4,"SUBF",EXT,0}, {0xf1,4,"CMPF",EXT,0},
	{0xf6,4,"LDF",EXT,0}, {0xf7,4,"STF",EXT,0}, {0xfb,4,"ADDF",EXT,0},
};
// The three tables differ in size, and a plain pointer would lose that size, so the count travels
// with it.
struct hd6309_page
{
	const hd6309_op *ops;
	// Number of records, repeats included; not the highest opcode.
	size_t           count;
};

// The index is the page number that the prefix loop computes: 0 without a prefix, 1 after 10h, 2
// after 11h.
static const hd6309_page pages[3] = {
	{ page0, sizeof(page0) / sizeof(page0[0]) },
	{ page1, sizeof(page1) / sizeof(page1[0]) },
	{ page2, sizeof(page2) / sizeof(page2[0]) },
};
static_assert(sizeof(page0) / sizeof(page0[0]) == 237, "unprefixed opcodes");
// Counts records, not distinct opcodes: both EEh rows are included, so removing the repeat makes
// this 118.
static_assert(sizeof(page1) / sizeof(page1[0]) == 119, "opcodes behind 0x10");
static_assert(sizeof(page2) / sizeof(page2[0]) == 83, "opcodes behind 0x11");

// The search stops at an opcode's first record, so a repeated record (LDS
// indexed behind 0x10) must repeat the first one whole.
static constexpr bool same_name(const char *a, const char *b)
{
	// Stops at the first difference or at the end of a. The names are equal only if both stand on
	// their terminator then: "LD" against "LDS" ends on 0 and 'S', so they differ.
	while (*a != 0 && *a == *b)
		a++, b++;
	return *a == *b;
}
// Compares each record with all the earlier ones, about 7000 pairs for the 119 of page1. The cost
// falls on the build alone, since only the static assertions call it. An empty table or one
// without repeats gives true.
static constexpr bool repeats_agree(const hd6309_op *ops, size_t count)
{
	for (size_t i = 0; i < count; i++)
		for (size_t j = 0; j < i; j++)
			if (ops[j].opcode == ops[i].opcode &&
			    (ops[j].length != ops[i].length || ops[j].mode != ops[i].mode || ops[j].flags != ops[i].flags ||
			     !same_name(ops[j].name, ops[i].name)))
				return false;
	return true;
}
// A repeat that differs in length, mode, flags or name stops the build instead of being silently
// hidden behind the first record.
static_assert(repeats_agree(page0, sizeof(page0) / sizeof(page0[0])), "unprefixed repeats");
static_assert(repeats_agree(page1, sizeof(page1) / sizeof(page1[0])), "repeats behind 0x10");
static_assert(repeats_agree(page2, sizeof(page2) / sizeof(page2[0])), "repeats behind 0x11");

// Indexed by a four-bit register code. All 16 entries are filled, so any nibble of a postbyte is a
// valid index; codes 12 and 13 both print "0".
static const char *const pair_registers[16] =
	{ "D", "X", "Y", "U", "S", "PC", "W", "V", "A", "B", "CC", "DP", "0", "0", "E", "F" };
// Block transfers accept only the first five codes, D to S. The others print "inv", and the
// instruction keeps its normal length.
static const char *const tfm_registers[16] =
	{ "D", "X", "Y", "U", "S", "inv", "inv", "inv", "inv", "inv", "inv", "inv", "inv", "inv", "inv", "inv" };
// Indexed by the top two bits of the bit-transfer postbyte; the fourth code has no register.
static const char *const bit_registers[4] = { "CC", "A", "B", "inv" };

// A linear search, so the tables need not be sorted. It returns a pointer into the static table,
// or nullptr when the page has no such opcode, which is how undefined opcodes are recognised.
static const hd6309_op *find(const hd6309_page &page, uint8_t opcode)
{
	for (size_t i = 0; i < page.count; i++)
		if (page.ops[i].opcode == opcode)
			return &page.ops[i];
	return nullptr;
}

// First follows the prefixes to a record, then prints its name and decodes the operands by mode.
// Record lengths are fixed except for indexed operands, whose offset bytes are added as the
// postbyte is decoded.
DASM_ENTRY(hd6309_disassemble)
{
	(void)device;
	(void)options;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	int page = 0;
	// Counts the opcode bytes read so far; after the loop it is the index of the first operand
	// byte, 1 without a prefix and 2 with one.
	uint32_t pos = 0;
	const hd6309_op *op;
	// Runs at most twice: page1 and page2 hold no prefix records, so a second prefix byte such as
	// 10h 10h is simply not found there.
	for (;;)
	{
		op = find(pages[page], oprom[pos++]);
		if (op == nullptr)
		{
			out.put("Illegal Opcode");
			// The length is the bytes already read: 1 for an undefined unprefixed opcode, 2 behind
			// a prefix.
			return pos | DASM_FLAG_SUPPORTED;
		}
		if (op->mode < PG1)
			break;
		// PG1 - TFM is 1 and PG2 - TFM is 2, the indexes into pages.
		page = op->mode - TFM;
	}

	uint32_t length = op->length;
	// The number of fixed operand bytes. One mode can cover several layouts, and this tells them
	// apart below: indexed NEG has 2 - 1 = 1, indexed OIM 3 - 1 = 2, and indexed LDY, with its
	// prefix, 3 - 2 = 1.
	uint32_t count = length - pos;
	const uint8_t *operands = opram + pos;
	out.put("%-6s", op->name);
	switch (op->mode)
	{
		case INH:
			// The four stack instructions are the INH records with an operand byte, a register
			// mask. The opcode goes along with it, as the same mask is used for pushes and pulls
			// on either stack.
			if (page == 0 && op->opcode >= 0x34 && op->opcode <= 0x37)
				m6809_dasm_register_list(out, op->opcode, operands[0]);
			break;
		case DIR: out.put("$%02X", operands[0]); break;
		// The immediate precedes the address in memory: 01h 0Fh 20h prints OIM with #$0F,$20.
		case IMDIR: out.put("#$%02X,$%02X", operands[0], operands[1]); break;
		case IND:
			// OIM, AIM, EIM and TIM carry their immediate before the postbyte. It must be stepped
			// over here, or the immediate would be decoded as the postbyte.
			if (count == 2)
			{
				out.put("#$%02X,", operands[0]);
				operands++;
			}
			// The record already counts the postbyte, so what is added here must be the offset
			// bytes alone.
			length += m6809_dasm_indexed(out, operands, true);
			break;
		// Relative to the next instruction and wrapped to 16 bits: BRA at FFF0h with 20h gives
		// FFF0h + 2 + 20h = 10012h, printed as $0012.
		case REL: out.put("$%04X", (pc + length + int8_t(operands[0])) & 0xffff); break;
		// The offset needs no sign extension because the mask drops the carry: LBRA at 1000h with
		// FFFDh gives 1003h + FFFDh = 11000h, printed as $1000. With a prefix, length is 4 and the
		// base moves along with it.
		case LREL: out.put("$%04X", (pc + length + ((operands[0] << 8) | operands[1])) & 0xffff); break;
		case EXT:
			// Three bytes are an immediate and then the address: 71h 0Fh 12h 34h prints OIM with
			// #$0F,$1234.
			if (count == 3)
				out.put("#$%02X,$%04X", operands[0], (operands[1] << 8) | operands[2]);
			else
				out.put("$%04X", (operands[0] << 8) | operands[1]);
			break;
		case IMM:
			// The operand size follows from the count: 4 bytes for LDQ alone, 2 for the 16-bit
			// registers (LDX 3 - 1, LDY 4 - 2), otherwise 1. The cast on the top byte matters,
			// since a byte of 80h or more shifted left by 24 would not fit a signed int.
			if (count == 4)
				out.put("#$%08X", (uint32_t(operands[0]) << 24) | (operands[1] << 16) | (operands[2] << 8) | operands[3]);
			else if (count == 2)
				out.put("#$%04X", (operands[0] << 8) | operands[1]);
			else
				out.put("#$%02X", operands[0]);
			break;
		// The high nibble is printed first: 1Fh 10h gives TFR X,D.
		case PAIR: out.put("%s,%s", pair_registers[operands[0] >> 4], pair_registers[operands[0] & 15]); break;
		case BIT:
			// The postbyte holds the register in bits 7-6 and two bit numbers in bits 5-3 and 2-0,
			// and the direct address byte follows. 99h is 10 011 001, so with an address of 40h it
			// prints B,3,1,$40.
			out.put("%s,%d,%d,$%02X", bit_registers[operands[0] >> 6], (operands[0] >> 3) & 7, operands[0] & 7,
			        operands[1]);
			break;
		case TFM:
		{
			// Opcodes 38h to 3Bh have low bits 0 to 3, so the order of the strings is the order of
			// the opcodes: both up, both down, only the first register up, only the second up.
			static const char *const forms[4] = { "%s+,%s+", "%s-,%s-", "%s+,%s", "%s,%s+" };
			// 11h 38h 12h prints TFM X+,Y+: form 0, high nibble 1, low nibble 2.
			out.put(forms[op->opcode & 3], tfm_registers[operands[0] >> 4], tfm_registers[operands[0] & 15]);
			break;
		}
	}
	// Uses the length as grown by the indexed case, not op->length. A prefixed indexed instruction
	// with a 16-bit offset reaches 3 + 2 = 5, which is HD6309_DASM_MAX_BYTES.
	return length | op->flags | DASM_FLAG_SUPPORTED;
}
