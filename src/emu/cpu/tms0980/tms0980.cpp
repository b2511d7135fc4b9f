// tms0980.cpp - the TMS0980 and TMS1000 family: one interpreter of the
// six-subcycle machine cycle, specialised per chip by a template over the
// chip's record (counter width, instruction width, decode table).
//
// An instruction word selects a decode word: either a set of
// micro-operations (bit 31 set) that route values into the 4-bit adder and
// back, or one fixed operation. The word fetched in subcycle 4 is decoded in
// subcycle 5; its branch, call and return act there, with the status the
// previous instruction left, and its other operations run in subcycles 0-4
// of the next period.
#include "emu/cpu/tms0980/tms0980.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/tms0980/tms0980d.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

/* ----- decode words ----- */

// Micro-operations, by subcycle: 1 loads the adder inputs, 2 compares,
// takes the carry and writes RAM, 4 stores the sum and latches the status.
enum : uint32_t
{
	// Bit 31 separates the two kinds of word. The same low bits mean different things with and
	// without it (00001000h is P_M here and F_RSTR below), so code must test MICRO before it tests
	// any other bit.
	MICRO  = 0x80000000,
	N_15   = 0x00000001,   // 15 -> N
	N_A    = 0x00000002,   // A -> N
	A_SUM  = 0x00000004,   // SUM -> A
	Y_SUM  = 0x00000008,   // SUM -> Y
	C8     = 0x00000010,   // carry out -> status
	CIN    = 0x00000020,   // carry in
	M_CKI  = 0x00000040,   // CKI -> M
	N_CKI  = 0x00000080,   // CKI -> N
	P_CKI  = 0x00000100,   // CKI -> P
	// Neither this bit nor U_10K and U_20K is tested in the subcycles. They only keep the words at
	// the values that the assertion below expects.
	U_200  = 0x00000200,   // present in TMS0980 words, no effect
	P_DAM  = 0x00000400,   // DAM -> P
	N_M    = 0x00000800,   // M -> N
	P_M    = 0x00001000,   // M -> P
	N_NA   = 0x00002000,   // ~A -> N
	P_NDAM = 0x00004000,   // ~DAM -> P
	NE     = 0x00008000,   // status = 0 when N == P
	U_10K  = 0x00010000,
	// Several sources may be named for one adder input; subcycle_1 ORs them together. With no
	// source the input stays at the 0 that subcycle_0 gave it, which is how CLA clears A: 0 + 0 is
	// stored.
	U_20K  = 0x00020000,
	M_A    = 0x00040000,   // A -> M
	STSL   = 0x00080000,   // status -> status latch
	P_Y    = 0x00100000,   // Y -> P
};

// Fixed operations (bit 31 clear).
enum : uint32_t
{
	// One bit for each operation. F_BR, F_CALL and F_RETN act in subcycle_5 and the others in
	// subcycle_2. The values overlap the micro-operation bits, so they are meaningful only while
	// bit 31 is clear.
	F_BR = 0x00001, F_CALL = 0x00002, F_CLO = 0x00004, F_COMC = 0x00008, F_COMX = 0x00010, F_COMX8 = 0x00020,
	F_LDP = 0x00040, F_LDX = 0x00080, F_OFF = 0x00100, F_RBIT = 0x00200, F_REAC = 0x00400, F_RETN = 0x00800,
	F_RSTR = 0x01000, F_SAL = 0x02000, F_SBIT = 0x04000, F_SBL = 0x08000, F_SEAC = 0x10000, F_SETR = 0x20000,
	F_TDO = 0x40000,
};

// The words of the mnemonics.
constexpr uint32_t A8AAC  = MICRO | N_A | P_CKI | C8 | A_SUM;   // also a10aac, a6aac, acacc
// Adds the constant plus one. On the TMS1000, opcode 07h has the constant 14, so 15 is added and A
// drops by one: A = 5 gives 20, which stores 4 with status 1, and A = 0 gives 15 with status 0.
constexpr uint32_t AC1AC  = MICRO | N_A | P_CKI | CIN | C8 | A_SUM;   // also dan
constexpr uint32_t ACNAA  = MICRO | N_NA | P_CKI | A_SUM;
// Computes constant - A as ~A + constant + 1, and the carry means A <= constant. With constant 5,
// A = 3 gives 12 + 5 + 1 = 18, status 1; A = 6 gives 9 + 5 + 1 = 15, status 0. There is no A_SUM,
// so A is kept. ALEM does the same with memory.
constexpr uint32_t ALEC   = MICRO | N_NA | P_CKI | CIN | C8;
constexpr uint32_t ALEM   = MICRO | N_NA | P_M | CIN | C8;
constexpr uint32_t AMAAC  = MICRO | N_A | P_M | C8 | A_SUM;
constexpr uint32_t CCLA   = MICRO | A_SUM | U_20K;
constexpr uint32_t CLA    = MICRO | A_SUM;
// Negates A as ~A + 1. The sum reaches 16 only for A = 0, so the status is 1 just in that case.
constexpr uint32_t CPAIZ  = MICRO | N_NA | CIN | C8 | A_SUM;
constexpr uint32_t CTMDYN = MICRO | N_15 | P_Y | C8 | Y_SUM | U_200;
// Adding 15 subtracts one modulo 16, and the carry is 1 unless the memory digit was 0. DYN uses
// the same trick on Y.
constexpr uint32_t DMAN   = MICRO | N_15 | P_M | C8 | A_SUM;
constexpr uint32_t DMEA   = MICRO | P_DAM | P_M | A_SUM | U_20K;   // also ndmea
constexpr uint32_t DNAA   = MICRO | N_NA | P_DAM | A_SUM | U_20K;
constexpr uint32_t DYN    = MICRO | N_15 | P_Y | C8 | Y_SUM;
constexpr uint32_t IA     = MICRO | N_A | CIN | A_SUM;
constexpr uint32_t IMAC   = MICRO | P_M | CIN | C8 | A_SUM;
constexpr uint32_t IYC    = MICRO | P_Y | CIN | C8 | Y_SUM;
// No N source is named, so N stays 0 and the compare asks whether the constant bus is nonzero.
// MNEZ does this with memory.
constexpr uint32_t KNEZ   = MICRO | P_CKI | NE;   // also kne
constexpr uint32_t MNEA   = MICRO | N_A | P_M | NE;
constexpr uint32_t MNEZ   = MICRO | P_M | NE;
constexpr uint32_t SAMAN  = MICRO | N_NA | P_M | CIN | C8 | A_SUM;
constexpr uint32_t TAM    = MICRO | M_A;
constexpr uint32_t TAMACS = MICRO | N_A | P_CKI | M_A | A_SUM | U_10K;
// M_A writes in subcycle 2 through the address latched one period earlier, and Y changes in
// subcycle 4, so A goes to the cell that the old Y selected. The other words that combine a RAM
// write with Y_SUM rely on the same order.
constexpr uint32_t TAMDYN = MICRO | N_15 | P_Y | C8 | M_A | Y_SUM;
constexpr uint32_t TAMIY  = MICRO | P_Y | CIN | M_A | Y_SUM;
constexpr uint32_t TAMIYC = MICRO | P_Y | CIN | C8 | M_A | Y_SUM;
constexpr uint32_t TAMZA  = MICRO | M_A | A_SUM;
constexpr uint32_t TAY    = MICRO | N_A | Y_SUM;
// The constant is a mask with every bit set but the tested one, and P is that mask ORed with
// memory. For TMS1000 opcode 39h the mask is 11: memory 4 makes P 15, unlike N, so the status
// stays 1; memory 3 leaves P at 11, equal to N, so the status becomes 0.
constexpr uint32_t TBIT   = MICRO | N_CKI | P_CKI | P_M | NE;
constexpr uint32_t TCMIY  = MICRO | P_Y | CIN | M_CKI | Y_SUM;
constexpr uint32_t TCY    = MICRO | P_CKI | Y_SUM;
constexpr uint32_t TKA    = MICRO | P_CKI | A_SUM;
constexpr uint32_t TKM    = MICRO | M_CKI;
constexpr uint32_t TMA    = MICRO | P_M | A_SUM;
constexpr uint32_t TMY    = MICRO | P_M | Y_SUM;
constexpr uint32_t TYA    = MICRO | P_Y | A_SUM;
constexpr uint32_t XDA    = MICRO | P_DAM | M_A | A_SUM;
// A true exchange without a temporary: subcycle_0 has already latched the old memory digit,
// subcycle 2 writes A over it, and subcycle 4 stores the latched digit in A.
constexpr uint32_t XMA    = MICRO | P_M | M_A | A_SUM;
constexpr uint32_t YMCY   = MICRO | N_CKI | P_Y | CIN | Y_SUM;
constexpr uint32_t YNEA   = MICRO | N_A | P_Y | NE;
constexpr uint32_t YNEC   = MICRO | N_CKI | P_Y | NE;

// Short names of the fixed words for the grids; ILL: an unused opcode.
constexpr uint32_t BR = F_BR, CALL = F_CALL, CLO = F_CLO, COMC = F_COMC, COMX = F_COMX, COMX8 = F_COMX8,
                   LDP = F_LDP, LDX = F_LDX, OFF = F_OFF, RBIT = F_RBIT, REAC = F_REAC, RETN = F_RETN,
                   RSTR = F_RSTR, SAL = F_SAL, SBIT = F_SBIT, SBL = F_SBL, SEAC = F_SEAC, SETR = F_SETR,
                   TDO = F_TDO, ILL = 0;

// Pins each combined word to its number, so that moving a flag bit or dropping a term from a
// mnemonic stops the build instead of silently changing what an opcode does.
static_assert(A8AAC == 0x80000116 && AC1AC == 0x80000136 && ACNAA == 0x80002104 && ALEC == 0x80002130 &&
              ALEM == 0x80003030 && AMAAC == 0x80001016 && CCLA == 0x80020004 && CPAIZ == 0x80002034 &&
              CTMDYN == 0x80100219 && DMAN == 0x80001015 && DMEA == 0x80021404 && DNAA == 0x80022404 &&
              DYN == 0x80100019 && IA == 0x80000026 && IMAC == 0x80001034 && IYC == 0x80100038 &&
              KNEZ == 0x80008100 && MNEA == 0x80009002 && MNEZ == 0x80009000 && SAMAN == 0x80003034 &&
              TAM == 0x80040000 && TAMACS == 0x80050106 && TAMDYN == 0x80140019 && TAMIY == 0x80140028 &&
              TAMIYC == 0x80140038 && TAMZA == 0x80040004 && TAY == 0x8000000a && TBIT == 0x80009180 &&
              TCMIY == 0x80100068 && TCY == 0x80000108 && TKA == 0x80000104 && TKM == 0x80000040 &&
              TMA == 0x80001004 && TMY == 0x80001008 && TYA == 0x80100004 && XDA == 0x80040404 &&
              XMA == 0x80041004 && YMCY == 0x801000a8 && YNEA == 0x80108002 && YNEC == 0x80108080,
              "decode words");

/* ----- decode tables ----- */

// clang-format off
constexpr uint32_t tms1000_decode[256] = {
	/*        0       1       2       3       4       5       6       7       8       9       A       B       C       D       E       F */
	/* 0 */ COMX,   A8AAC,  YNEA,   TAM,    TAMZA,  A8AAC,  A8AAC,  AC1AC,  TKA,    KNEZ,   TDO,    CLO,    RSTR,   SETR,   IA,     RETN,
	/* 1 */ LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,
	/* 2 */ TAMIY,  TMA,    TMY,    TYA,    TAY,    AMAAC,  MNEZ,   SAMAN,  IMAC,   ALEM,   DMAN,   IYC,    DYN,    CPAIZ,  XMA,    CLA,
	/* 3 */ SBIT,   SBIT,   SBIT,   SBIT,   RBIT,   RBIT,   RBIT,   RBIT,   TBIT,   TBIT,   TBIT,   TBIT,   LDX,    LDX,    LDX,    LDX,
	/* 4 */ TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,
	/* 5 */ YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,
	/* 6 */ TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,
	/* 7 */ ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,
	/* 8 */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* 9 */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* A */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* B */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* C */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* D */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* E */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* F */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
};

// Indexed by the whole opcode byte. The operand stays in the opcode's low bits and is taken from
// there later, by cki_of or by the fixed operations, which is why a row can repeat one word.
constexpr uint32_t tms1100_decode[256] = {
	/*        0       1       2       3       4       5       6       7       8       9       A       B       C       D       E       F */
	/* 0 */ MNEA,   ALEM,   YNEA,   XMA,    DYN,    IYC,    AMAAC,  DMAN,   TKA,    COMX,   TDO,    COMC,   RSTR,   SETR,   KNEZ,   RETN,
	/* 1 */ LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,
	/* 2 */ TAY,    TMA,    TMY,    TYA,    TAMDYN, TAMIYC, TAMZA,  TAM,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,
	/* 3 */ SBIT,   SBIT,   SBIT,   SBIT,   RBIT,   RBIT,   RBIT,   RBIT,   TBIT,   TBIT,   TBIT,   TBIT,   SAMAN,  CPAIZ,  IMAC,   MNEZ,
	/* 4 */ TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,
	/* 5 */ YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,
	/* 6 */ TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,
	/* 7 */ AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  AC1AC,  CLA,
	/* 8 */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* 9 */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* A */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* B */ BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,     BR,
	/* C */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* D */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* E */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
	/* F */ CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,   CALL,
};

// 000-0FF; 100-17F branch and 180-1FF call are filled in below.
constexpr uint32_t tms0980_decode_low[256] = {
	/*         0       1       2       3       4       5       6       7       8       9       A       B       C       D       E       F */
	/* 00 */ COMX,   ALEM,   YNEA,   XMA,    DYN,    IYC,    CLA,    DMAN,   TKA,    MNEA,   TKM,    ILL,    ILL,    SETR,   KNEZ,   ILL,
	/* 01 */ DMEA,   DNAA,   CCLA,   DMEA,   ILL,    AMAAC,  ILL,    ILL,    CTMDYN, XDA,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,
	/* 02 */ TBIT,   TBIT,   TBIT,   TBIT,   ILL,    ILL,    ILL,    ILL,    TAY,    TMA,    TMY,    TYA,    TAMDYN, TAMIYC, TAMZA,  TAM,
	/* 03 */ SAMAN,  CPAIZ,  IMAC,   MNEZ,   ILL,    ILL,    ILL,    ILL,    TCY,    YNEC,   TCMIY,  A8AAC,  ACNAA,  TAMACS, ALEC,   YMCY,
	/* 04 */ TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,    TCY,
	/* 05 */ YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,   YNEC,
	/* 06 */ TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,  TCMIY,
	/* 07 */ A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,  A8AAC,
	/* 08 */ LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,    LDP,
	/* 09 */ LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,    LDX,
	/* 0A */ SBIT,   SBIT,   SBIT,   SBIT,   RBIT,   RBIT,   RBIT,   RBIT,   ILL,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,
	/* 0B */ TDO,    SAL,    COMX8,  SBL,    REAC,   SEAC,   OFF,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,    ILL,    RETN,
	/* 0C */ ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,  ACNAA,
	/* 0D */ TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS, TAMACS,
	/* 0E */ ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,   ALEC,
	/* 0F */ YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,   YMCY,
};
// clang-format on

// A table of f(0) ... f(N - 1), at compile time.
template<class T, size_t N, class F>
constexpr std::array<T, N> tabulate(F f)
{
	// The braces give every element a value at once, as a constant expression needs before the
	// loop assigns the real ones.
	std::array<T, N> table{};
	for (uint32_t i = 0; i < N; i++)
		table[i] = T(f(i));
	// The cast to T lets f return a wider type than the element; the caller must see that its
	// results fit.
	return table;
}

// A 9-bit opcode has its upper half split by bit 7: 100h-17Fh branch and 180h-1FFh call, each with
// a 7-bit target in the low bits.
constexpr std::array<uint32_t, 512> tms0980_decode =
	tabulate<uint32_t, 512>([](uint32_t op) { return op < 0x100 ? tms0980_decode_low[op] : op < 0x180 ? BR : CALL; });

// Takes the table by reference so that its length is deduced and a whole grid is scanned.
template<size_t N>
constexpr size_t count_of(const uint32_t (&table)[N], uint32_t word)
{
	size_t n = 0;
	for (uint32_t w : table)
		n += w == word ? 1 : 0;
	return n;
}
// Counting some words catches a slipped or missing cell in the grids at build time: rows 8 to B of
// an 8-bit table must give 4 * 16 = 64 branches.
static_assert(count_of(tms1000_decode, BR) == 64 && count_of(tms1000_decode, CALL) == 64 &&
              count_of(tms1100_decode, LDX) == 8 && count_of(tms0980_decode_low, ILL) == 36 &&
              tms0980_decode[0x17f] == BR && tms0980_decode[0x180] == CALL, "decode tables");

/* ----- the small tables ----- */

constexpr uint8_t bitmask[4] = { 1, 4, 2, 8 };
// The complement of bitmask, entry by entry. Both are indexed by the low two opcode bits, whose
// order is reversed against the bit number: index 1 selects bit 2, so it sets with 4 and clears
// with 11. A change to one table needs the same change in the other.
constexpr uint8_t clearmask[4] = { 14, 11, 13, 7 };
// Operands stand in the opcode with their lowest bit first. This table turns around two-bit
// operands and the next one four-bit operands, so 0001 reads as 8.
constexpr uint8_t reverse2[4] = { 0, 2, 1, 3 };
constexpr uint8_t reverse4[16] = { 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15 };

// ROM position in its page of each value of the 6-bit counter.
constexpr uint8_t linear[64] = {
	3,  4,  11, 12, 19, 20, 27, 28, 35, 36, 43, 44, 51, 52, 59, 60,
	0,  7,  8,  15, 16, 23, 24, 31, 32, 39, 40, 47, 48, 55, 56, 63,
	2,  5,  10, 13, 18, 21, 26, 29, 34, 37, 42, 45, 50, 53, 58, 61,
	1,  6,  9,  14, 17, 22, 25, 30, 33, 38, 41, 46, 49, 54, 57, 62,
};

// The counter value at each ROM position of a page.
constexpr std::array<uint8_t, 64> make_position()
{
	// Inverts linear by writing each counter value at the position it maps to. This works because
	// linear holds every number from 0 to 63 once; a repeated entry would leave some position at
	// 0.
	std::array<uint8_t, 64> position{};
	for (uint8_t pc = 0; pc < 64; pc++)
		position[linear[pc]] = pc;
	return position;
}
// Used by set_generic_pc to turn a ROM address back into a counter value.
constexpr std::array<uint8_t, 64> position = make_position();

// The 6-bit counter's successor: shifted left, the feedback NOT(bit 5 XOR
// bit 4), inverted at xx11111.
constexpr uint8_t next_pc6(uint32_t pc)
{
	// Starting from 0 the count runs 00, 01, 03, 07, 0F, 1F, 3F, 3E and on through the other
	// values.
	uint32_t fb = ((pc >> 5) ^ (pc >> 4) ^ 1) & 1;
	// Without this inversion 3Fh would follow itself for ever and 1Fh would go straight to 3Eh.
	// Inverting at both puts 3Fh between them, so the cycle covers all 64 values.
	if ((pc & 0x1f) == 0x1f)
		fb ^= 1;
	return uint8_t(((pc << 1) | fb) & 0x3f);
}

// The TMS0980's 7-bit counter, the same with bits 6 and 5.
constexpr uint8_t next_pc7(uint32_t pc)
{
	uint32_t fb = ((pc >> 6) ^ (pc >> 5) ^ 1) & 1;
	// The same splice for seven bits: 3Fh goes to 7Fh and 7Fh to 7Eh.
	if ((pc & 0x3f) == 0x3f)
		fb ^= 1;
	return uint8_t(((pc << 1) | fb) & 0x7f);
}

// The 6-bit chips step their counter through this table; the TMS0980 calls next_pc7 directly in
// subcycle_4.
constexpr std::array<uint8_t, 64> next = tabulate<uint8_t, 64>(next_pc6);

// The period of a counter from 0.
template<class Next>
constexpr int period(Next step)
{
	// The first step is taken before the loop because 0 is also the value that ends it.
	uint32_t pc = step(0);
	int n = 1;
	// The limit ends the count for a successor function that never comes back to 0, so that the
	// assertion fails instead of the evaluation running on.
	while (pc != 0 && n < 1000)
	{
		pc = step(pc);
		n++;
	}
	return n;
}
static_assert(period(next_pc6) == 64 && period(next_pc7) == 128, "the counters visit every value");
// Spot checks of the inversion: counter 0 sits at position 3, counter 16 at position 0 and counter
// 63 at position 62.
static_assert(position[3] == 0 && position[0] == 16 && position[62] == 63, "positions");

// The constant bus of an instruction word; CKI_K: the K inputs.
constexpr uint8_t CKI_K = 0xff;
// Gives the constant from the opcode alone, without regard to whether the decoded word uses it.
// The K marker FFh cannot be mistaken for a constant, since those have four bits.
constexpr uint8_t cki_of(uint32_t w)
{
	// Words from 100h up are TMS0980 branches and calls, which take nothing from the bus. An 8-bit
	// opcode never gets here.
	if (w & 0x100)
		return 15;
	switch (w & 0x1f8)
	{
		case 0x08: return CKI_K;
		case 0x10: case 0x18: case 0xa0: case 0xa8: case 0xb0: case 0xb8: return 15;
		case 0x20: case 0x28: return 0;
		// The mask for the bit-test words, in the form TBIT needs: every bit set except the chosen
		// one.
		case 0x30: case 0x38: return clearmask[w & 3];
		// Immediate operands, lowest bit first: opcode 41h, a TCY, puts reverse4[1] = 8 on the
		// bus, so Y becomes 8.
		default: return reverse4[w & 15];
	}
}

// One table serves both instruction widths, because an 8-bit opcode simply stays in the lower
// half.
constexpr std::array<uint8_t, 512> cki_table = tabulate<uint8_t, 512>(cki_of);
static_assert(cki_table[0x01] == 8 && cki_table[0x05] == 10 && cki_table[0x06] == 6 && cki_table[0x39] == 11 &&
              cki_table[0x38] == 14 && cki_table[0x0a] == CKI_K && cki_table[0x1ff] == 15, "the constant bus");

/* ----- the chips ----- */

ADDRESS_MAP_START(program_1k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x3ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(program_2k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x7ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(program_4k, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000, 0xfff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_64, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x3f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_128, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x00, 0x7f) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_4k, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x000, 0xfff) AM_RAM
ADDRESS_MAP_END

struct tms0980_chip
{
	const char *          name;
	// Must have an entry for each opcode of byte_size bits, 256 for 8 and 512 for 9, since
	// subcycle_5 indexes it without a range check.
	const uint32_t *      decode;
	// Masks applied to the O and R values as they are sent out. An r_mask of 7FFh passes R0 to R10
	// and 1FFFh passes R0 to R12.
	uint16_t              o_mask, r_mask;
	// The counter width in bits, 6 or 7, and the instruction width in bits, 8 or 9. The first also
	// picks the address formula and the second the fetch, both at compile time.
	uint8_t               pc_size, byte_size;
	// Bus width and address bits of the program space, then the address bits of the data space.
	// Program addresses count bytes, so 12 bits hold the TMS0980's 16 pages of 128 two-byte words.
	uint8_t               program_width, program_bits, data_bits;
	const addrmap_token * program_map;
	const addrmap_token * data_map;
	cpu_disassemble_func  disassemble;
};

// clang-format off
constexpr tms0980_chip chip_tms0980 = { "TMS0980", tms0980_decode.data(), 0xff,  0x7ff,  7, 9, 16, 12, 7, program_4k, data_4k,  tms0980_disassemble };
// The records are constants at namespace scope because the templates below take a reference to one
// as their argument, which needs an object with static storage.
constexpr tms0980_chip chip_tms1000 = { "TMS1000", tms1000_decode,        0xff,  0x7ff,  6, 8, 8,  10, 6, program_1k, data_64,  tms1000_disassemble };
constexpr tms0980_chip chip_tms1070 = { "TMS1070", tms1000_decode,        0xff,  0x7ff,  6, 8, 8,  10, 6, program_1k, data_64,  tms1000_disassemble };
constexpr tms0980_chip chip_tms1100 = { "TMS1100", tms1100_decode,        0xff,  0x7ff,  6, 8, 8,  11, 7, program_2k, data_128, tms1100_disassemble };
constexpr tms0980_chip chip_tms1200 = { "TMS1200", tms1000_decode,        0xff,  0x1fff, 6, 8, 8,  10, 6, program_1k, data_64,  tms1000_disassemble };
constexpr tms0980_chip chip_tms1270 = { "TMS1270", tms1000_decode,        0x3ff, 0x1fff, 6, 8, 8,  10, 6, program_1k, data_64,  tms1000_disassemble };
constexpr tms0980_chip chip_tms1300 = { "TMS1300", tms1100_decode,        0xff,  0xffff, 6, 8, 8,  11, 7, program_2k, data_128, tms1100_disassemble };
// clang-format on

inline tms0980_state *get_safe_token(running_device *device)
{
	return static_cast<tms0980_state *>(cpu_get_context(device));
}

/* ----- execution ----- */

inline uint8_t ram_r(tms0980_state *s) { return memory_read_byte_8be(s->data, s->ram_address); }
// Uses the address latched at the end of the previous period, not the present X and Y, so an
// instruction that changes Y still writes to the cell it started with.
inline void ram_w(tms0980_state *s, uint8_t v) { memory_write_byte_8be(s->data, s->ram_address, v); }

// With no interface or no callback the output is dropped; the register itself has already been
// updated by the caller.
inline void write_o(tms0980_state *s, uint16_t value)
{
	if (s->intf != nullptr && s->intf->write_o != nullptr)
		s->intf->write_o(s->device, 0, value, 0xffff);
}

// The mask is applied only on the way out. On a chip with 11 lines, SETR with Y = 12 sets bit 12
// in r but the callback sees no change.
inline void write_r(tms0980_state *s)
{
	if (s->intf != nullptr && s->intf->write_r != nullptr)
		s->intf->write_r(s->device, 0, uint16_t(s->r & s->r_mask), 0xffff);
}

// Prepares the period: it latches the constant bus and the memory digit, and clears the adder
// inputs so that unselected sources count as 0.
void subcycle_0(tms0980_state *s)
{
	const uint8_t cki = cki_table[s->opcode & 0x1ff];
	// The K inputs are read just for opcodes whose bus constant is the K marker, once in the
	// period. They read as 15 when no callback is connected.
	if (cki != CKI_K)
		s->cki_bus = cki;
	else
		s->cki_bus = (s->intf != nullptr && s->intf->read_k != nullptr) ? s->intf->read_k(s->device, 0) : 15;
	// The digit is latched before subcycle 2 can write RAM, so P_M and the bit operations work on
	// the value from before the write.
	s->ram_data = ram_r(s);
	// The status goes back to 1 here, after subcycle_5 has used it. A failed test therefore
	// affects only the word that follows it, and a second branch in a row is taken.
	s->status = 1;
	s->p = 0;
	s->n = 0;
	s->carry_in = 0;
}

// Fixed operations leave both inputs at 0 and do not use the adder.
void subcycle_1(tms0980_state *s)
{
	const uint32_t d = s->decode;
	if (!(d & MICRO))
		return;
	if (d & (N_15 | N_A | N_CKI | N_M | N_NA))
	{
		uint8_t n = 0;
		if (d & N_15) n |= 15;
		if (d & N_A) n |= s->a;
		if (d & N_CKI) n |= s->cki_bus;
		if (d & N_M) n |= uint8_t(s->ram_data);
		// The complement is cut to four bits; otherwise the sum's carry would not be in bit 4.
		if (d & N_NA) n |= uint8_t(~s->a & 15);
		s->n = n;
	}
	if (d & (P_CKI | P_DAM | P_M | P_NDAM | P_Y))
	{
		uint8_t p = 0;
		if (d & P_CKI) p |= s->cki_bus;
		if (d & P_DAM) p |= s->dam;
		if (d & P_M) p |= uint8_t(s->ram_data);
		if (d & P_NDAM) p |= uint8_t(~s->dam & 15);
		if (d & P_Y) p |= s->y;
		s->p = p;
	}
	if (d & CIN)
		s->carry_in = 1;
}

void subcycle_2(tms0980_state *s)
{
	const uint32_t d = s->decode;
	// With 4-bit inputs the largest sum is 15 + 15 + 1 = 31, so bit 4 is the carry. It is kept
	// here for C8 and masked off when subcycle_4 stores the sum.
	s->adder_result = uint8_t(s->n + s->p + s->carry_in);
	if (d & MICRO)
	{
		if ((d & NE) && s->n == s->p)
			s->status = 0;
		// Overwrites the status with the carry. None of the words above has both NE and C8, so the
		// order of the two tests does not matter to them.
		if (d & C8)
			s->status = s->adder_result >> 4;
		if (d & M_A)
			ram_w(s, s->a);
		if (d & M_CKI)
			ram_w(s, s->cki_bus);
		// Needed because the tests below use bits that a micro word also sets: TMA, for example,
		// contains 1000h and would otherwise act as RSTR.
		return;
	}
	// The operand picks a bit of the latched digit: opcode 31h has index 1 and sets bit 2 (value
	// 4); RBIT with index 1 keeps the digit ANDed with 11.
	if (d & F_SBIT)
		ram_w(s, uint8_t(s->ram_data | bitmask[s->opcode & 3]));
	if (d & F_RBIT)
		ram_w(s, uint8_t(s->ram_data & clearmask[s->opcode & 3]));
	// R lines above 15 do not exist
	const uint16_t rbit = s->y < 16 ? uint16_t(1u << s->y) : 0;
	if (d & F_SETR)
	{
		s->r |= rbit;
		write_r(s);
	}
	if (d & F_RSTR)
	{
		s->r &= uint16_t(~rbit);
		write_r(s);
	}
	// The output code is looked up with a 5-bit key, the status latch in bit 4 over A, so a latch
	// of 1 and A = 3 look for 13h. The search does not stop at a hit, so the last matching entry
	// wins, and no match sends 0.
	if (d & F_TDO)
	{
		s->o = 0;
		if (s->intf != nullptr)
		{
			const uint8_t match = uint8_t((s->status_latch << 4) | s->a);
			for (const tms0980_o_pla_entry &entry : s->intf->o_pla)
				if (entry.match == match)
					s->o = uint8_t(entry.value);
		}
		write_o(s, uint16_t(s->o & s->o_mask));
	}
	if (d & F_CLO)
	{
		s->o = 0;
		write_o(s, 0);
	}
	// The file number is stored lowest bit first: TMS1000 opcode 3Dh has operand 1 and loads X
	// with 2. The new X reaches the RAM address in subcycle 4 of this same period.
	if (d & F_LDX)
		s->x = reverse2[s->opcode & 3];
	if (d & F_COMX)
		s->x ^= 3;
	if (d & F_COMC)
		s->cb ^= 1;
	// Loads the page buffer and not the page itself, so fetching goes on in the current page until
	// a taken branch or call, or a return, copies the buffer. Opcode 11h loads page 8.
	if (d & F_LDP)
		s->pb = reverse4[s->opcode & 15];
	if (d & F_REAC)
		s->special_status = 0;
	if (d & F_SEAC)
		s->special_status = 1;
	if (d == F_SAL)
		s->add_latch = 1;
	if (d == F_SBL)
		s->branch_latch = 1;
}

// Completes the running instruction and then fetches the next. The results must be stored first,
// because the RAM address latched at the end is built from the new Y.
template<const tms0980_chip &Chip>
void subcycle_4(tms0980_state *s, const uint32_t *debug_flags)
{
	const uint32_t d = s->decode;
	if (d & MICRO)
	{
		// The mask drops the carry, which C8 has already taken in subcycle 2.
		if (d & A_SUM)
			s->a = s->adder_result & 15;
		if (d & Y_SUM)
			s->y = s->adder_result & 15;
		if (d & STSL)
			s->status_latch = s->status;
	}
	if constexpr (Chip.byte_size > 8)
	{
		// rom_address counts words here, while the space counts bytes: word 780h is read at F00h.
		// The mask keeps the address within the chip's program space even if the page register
		// holds a larger value.
		const offs_t address = offs_t(s->rom_address * 2) & ((offs_t(1) << Chip.program_bits) - 1);
		// The debugger is called before the opcode is read and the counter moves, with the address
		// of the word about to be fetched.
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(s->device, address);
		// Nine bits of the 16-bit cell make the opcode; the mask also keeps it within the
		// 512-entry tables.
		s->opcode = direct_read_decrypted_word(s->program, address) & 0x1ff;
		// The counter moves on before the word is decoded, so a call in subcycle_5 saves the
		// address of the word after it and an untaken branch needs no further work.
		s->pc = next_pc7(s->pc);
	}
	else
	{
		const offs_t address = offs_t(s->rom_address) & ((offs_t(1) << Chip.program_bits) - 1);
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(s->device, address);
		s->opcode = direct_read_decrypted_byte(s->program, address);
		s->pc = next[s->pc & 0x3f];
	}
	// Latched for the next period, where subcycle_0 reads and subcycle_2 writes through it.
	s->ram_address = uint8_t((s->x << 4) | s->y);
}

// Decodes the new word and carries out its change of flow at once, so that subcycle 1 of the next
// period already fetches from the target.
template<const tms0980_chip &Chip>
void subcycle_5(tms0980_state *s)
{
	constexpr uint8_t pc_mask = (1 << Chip.pc_size) - 1;
	s->decode = Chip.decode[s->opcode];
	const uint32_t d = s->decode;
	// This is the status left by the previous instruction. When it is 0 a branch or call does
	// nothing and the counter keeps the successor set in subcycle_4.
	if (s->status)
	{
		// Compared as a whole word, since a micro word may also have this bit set, as N_15.
		if (d == F_BR)
		{
			// Inside a subroutine the page buffer holds the caller's page for the return, so a
			// branch there stays in the current page and leaves the buffer alone.
			if (!s->call_latch)
				s->pa = s->pb;
			// The target is a counter value, not a ROM position: on a 6-bit chip opcode 85h sets
			// the counter to 5, which is position 20 of the page.
			s->pc = uint8_t(s->opcode & pc_mask);
		}
		else if (d == F_CALL)
		{
			const uint8_t old_pa = s->pa;
			// There is one level of return address. In page 2 with buffer 5, a call goes to page 5
			// and leaves 2 in the buffer. A further call before the return keeps the first return
			// address and stays in page 5, but puts 5 in the buffer, so the later return ends in
			// page 5 at the first call's counter.
			if (!s->call_latch)
			{
				s->sr = s->pc;
				s->call_latch = 1;
				s->pa = s->pb;
			}
			s->pb = old_pa;
			s->pc = uint8_t(s->opcode & pc_mask);
		}
	}
	// A return does not depend on the status. Without a call pending it leaves the counter alone
	// but still copies the page buffer to the page.
	if (d == F_RETN)
	{
		if (s->call_latch)
		{
			s->pc = s->sr;
			s->call_latch = 0;
		}
		s->add_latch = 0;
		s->pa = s->pb;
	}
	else
		s->branch_latch = 0;
}

// Each pass runs one subcycle and costs one cycle. The position is kept in the state, so a time
// slice may end in the middle of an instruction and the next call resumes there.
template<const tms0980_chip &Chip>
int32_t tms0980_execute(running_device *device, int32_t cycles)
{
	tms0980_state *s = get_safe_token(device);
	// The pointer is taken once but read at each fetch, so a debugger flag that changes during the
	// run is noticed.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// The test comes last, so even a request for zero cycles runs one subcycle, and the return
	// value reports it.
	do
	{
		s->icount--;
		switch (s->subcycle)
		{
			case 0: subcycle_0(s); break;
			case 1:
				if constexpr (Chip.pc_size == 6)
					s->rom_address = uint16_t(linear[s->pc & 0x3f] | (s->pa << 6));
				else
					s->rom_address = uint16_t(s->pc | (s->pa << 7));
				subcycle_1(s);
				break;
			case 2: subcycle_2(s); break;
			// Nothing happens here, but the subcycle still takes its cycle.
			case 3: break;
			case 4: subcycle_4<Chip>(s, debug_flags); break;
			default: subcycle_5<Chip>(s); break;
		}
		// A value above 5, as a loaded state might hold, runs subcycle 5 through the default case
		// and then wraps to 0.
		s->subcycle = s->subcycle >= 5 ? 0 : s->subcycle + 1;
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

// A loaded state keeps the counters and the instruction word inside the
// chip's tables.
void tms0980_postload(running_machine *, void *param)
{
	// The opcode must be cut because a state saved between subcycles 4 and 5 has its opcode used
	// as a table index straight after loading. A counter wider than pc_size would spill into the
	// page bits of the TMS0980's address.
	tms0980_state *s = static_cast<tms0980_state *>(param);
	const uint8_t mask = uint8_t((1 << s->pc_size) - 1);
	s->pc &= mask;
	s->sr &= mask;
	s->opcode &= uint16_t((1 << s->byte_size) - 1);
}

// Not a template, so the chips share one copy. The widths are copied into the state for the code
// that does not know the chip at compile time: the postload, the generic PC and the register
// writes.
void tms0980_init_common(running_device *device, const uint32_t *decode_table, uint16_t o_mask, uint16_t r_mask,
                         uint8_t pc_size, uint8_t byte_size)
{
	tms0980_state *s = get_safe_token(device);
	s->decode_table = decode_table;
	s->o_mask = o_mask;
	s->r_mask = r_mask;
	s->pc_size = pc_size;
	s->byte_size = byte_size;
	// May be null; each use of the interface tests for that first.
	s->intf = static_cast<const tms0980_interface *>(device->baseconfig->static_config);
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->data = device_get_space(device, ADDRESS_SPACE_DATA);
	s->device = device;

// Each row holds a name, an offset and a size instead of an address, so one static table serves
// every device. The name is made from the field's name, so renaming a field also renames its saved
// item. sizeof does not evaluate s.
#define TMS0980_SAVE(field) { "cpustate->" #field, offsetof(tms0980_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		TMS0980_SAVE(prev_pc), TMS0980_SAVE(prev_pa), TMS0980_SAVE(pc), TMS0980_SAVE(pa), TMS0980_SAVE(sr),
		TMS0980_SAVE(pb), TMS0980_SAVE(a), TMS0980_SAVE(x), TMS0980_SAVE(y), TMS0980_SAVE(dam), TMS0980_SAVE(ca),
		TMS0980_SAVE(cb), TMS0980_SAVE(cs), TMS0980_SAVE(r), TMS0980_SAVE(o), TMS0980_SAVE(cki_bus), TMS0980_SAVE(p),
		TMS0980_SAVE(n), TMS0980_SAVE(adder_result), TMS0980_SAVE(carry_in), TMS0980_SAVE(status),
		TMS0980_SAVE(status_latch), TMS0980_SAVE(special_status), TMS0980_SAVE(call_latch), TMS0980_SAVE(add_latch),
		TMS0980_SAVE(branch_latch), TMS0980_SAVE(subcycle), TMS0980_SAVE(ram_address), TMS0980_SAVE(ram_data),
		TMS0980_SAVE(rom_address), TMS0980_SAVE(opcode), TMS0980_SAVE(decode),
	};
	// clang-format on
#undef TMS0980_SAVE
	cpu_core_register_save(device, s, rows);
	// Registered with this device's state as the parameter, so each device has its own values
	// masked.
	state_register_postload_callback(device->machine, tms0980_postload, s);
}

template<const tms0980_chip &Chip>
void tms0980_init(running_device *device, cpu_irq_callback)
{
	tms0980_init_common(device, Chip.decode, Chip.o_mask, Chip.r_mask, Chip.pc_size, Chip.byte_size);
}

// A, X, Y and the RAM keep their contents. The O and R registers are cleared without calling the
// output callbacks.
void tms0980_reset(running_device *device)
{
	tms0980_state *s = get_safe_token(device);
	// Execution starts at counter 0 of page 15: byte address 3C3h on the 6-bit chips and F00h on
	// the TMS0980.
	s->pa = 15;
	s->pb = 15;
	s->pc = 0;
	s->dam = s->ca = s->cb = s->cs = 0;
	s->subcycle = 0;
	s->status = 1;
	s->status_latch = 0;
	s->call_latch = s->add_latch = s->branch_latch = 0;
	s->r = 0;
	s->o = 0;
	s->ram_address = 0;
	// A zero word does nothing, so the first period after a reset only fetches the first
	// instruction.
	s->decode = 0;
	s->opcode = 0;
}

/* ----- registers ----- */

// The fetch address in bytes.
uint32_t generic_pc(const tms0980_state *s, uint32_t pa, uint32_t pc)
{
	if (s->pc_size == 7)
		return ((pa << 7) | pc) << 1;
	// Undoes the scrambled order of the counter, so the debugger sees the address that is really
	// fetched.
	return linear[pc & 0x3f] | (pa << 6);
}

// A write of the generic PC lands where a read of it shows.
void set_generic_pc(tms0980_state *s, uint32_t v)
{
	if (s->pc_size == 7)
	{
		// The reverse of generic_pc: F00h gives counter 0 and page 15. The lowest bit is dropped,
		// because an instruction starts at an even byte.
		s->pc = uint8_t((v >> 1) & 0x7f);
		s->pa = uint8_t(v >> 8);
	}
	else
	{
		// On the 6-bit chips 3C3h gives position[3] = 0 for the counter and page 15.
		s->pc = position[v & 0x3f];
		s->pa = uint8_t(v >> 6);
	}
}

// One mapping for reading, writing and printing. It returns null for an index it does not know,
// and the callers do not test for that, so they must check the range from TMS0980_PC to
// TMS0980_STATUS first.
uint8_t *register_field(tms0980_state *s, uint32_t index)
{
	switch (index)
	{
		case TMS0980_PC:     return &s->pc;
		case TMS0980_SR:     return &s->sr;
		case TMS0980_PA:     return &s->pa;
		case TMS0980_PB:     return &s->pb;
		case TMS0980_A:      return &s->a;
		case TMS0980_X:      return &s->x;
		case TMS0980_Y:      return &s->y;
		case TMS0980_STATUS: return &s->status;
	}
	return nullptr;
}

void tms0980_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	tms0980_state *s = get_safe_token(device);
	if (state == CPUINFO_REGISTER + REG_GENPC)
		set_generic_pc(s, uint32_t(info->i));
	else if (state >= CPUINFO_REGISTER + TMS0980_PC && state <= CPUINFO_REGISTER + TMS0980_STATUS)
	{
		uint8_t value = uint8_t(info->i);
		// Only the two counters are cut to their width. The other registers take the whole byte,
		// which is why subcycle_2 checks Y before using it as a shift count.
		if (state == CPUINFO_REGISTER + TMS0980_PC || state == CPUINFO_REGISTER + TMS0980_SR)
			value &= uint8_t((1 << s->pc_size) - 1);
		*register_field(s, state - CPUINFO_REGISTER) = value;
	}
}

// Indexed by the register's number, so the order must match the enum's. The first entry is a
// filler for index 0.
const char *const register_formats[] = { nullptr, "PC:%02X", "SR:%01X", "PA:%01X", "PB:%01X", "A:%01X",
	                                     "X:%01X",  "Y:%01X",  "STATUS:%01X" };

void tms0980_get_info(const tms0980_chip &chip, const cpu_core_facts &facts, running_device *running,
                      uint32_t state, cpuinfo *info)
{
	// Chip facts can be asked for without a running device. Then s is null, and the register
	// queries return without touching info.
	tms0980_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(chip.program_map); return;
		case DEVICE_INFO_INTERNAL_MAP_1: info->p = const_cast<addrmap_token *>(chip.data_map); return;

		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = generic_pc(s, s->pa, s->pc); return;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = generic_pc(s, s->prev_pa, s->prev_pc); return;
		case CPUINFO_REGISTER + REG_GENSP:     info->i = 0xffff; return;

		// Hands out the address of the live counter, so whoever holds it can see or change the
		// cycles left while execute runs.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; return;

		case CPUINFO_FCT_SET_INFO: info->f = reinterpret_cast<genf>(tms0980_set_info); return;
		case CPUINFO_FCT_RESET:    info->f = reinterpret_cast<genf>(tms0980_reset); return;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(chip.disassemble); return;

		case CPUINFO_STR_FLAGS: cpu_core_copy_text(info, "N/A"); return;
	}
	if (state >= CPUINFO_REGISTER + TMS0980_PC && state <= CPUINFO_REGISTER + TMS0980_STATUS)
	{
		if (s != nullptr)
			info->i = *register_field(s, state - CPUINFO_REGISTER);
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + TMS0980_PC && state <= CPUINFO_STR_REGISTER + TMS0980_STATUS)
	{
		if (s != nullptr)
			std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, register_formats[state - CPUINFO_STR_REGISTER],
			              unsigned(*register_field(s, state - CPUINFO_STR_REGISTER)));
		return;
	}
	// Whatever was not answered above comes from the chip's constant facts.
	cpu_core_default_info(facts, state, info);
}

constexpr cpu_core_facts make_facts(const tms0980_chip &chip)
{
	// A 9-bit instruction takes two bytes of program space, in step with the doubled addresses in
	// subcycle_4 and generic_pc.
	const int bytes = chip.byte_size > 8 ? 2 : 1;
	return {
		ENDIANNESS_BIG,
		{ { chip.program_width, chip.program_bits, 0 }, { 8, chip.data_bits, 0 }, {}, {} },
		sizeof(tms0980_state),
		1, 0,               // input lines, default IRQ vector
		1, 1,               // clock multiplier, divider
		bytes, bytes, 1, 6, // instruction bytes, cycles (one subcycle a call at least)
		chip.name, "Texas Instruments TMS0980/TMS1000", "0.2", "src/emu/cpu/tms0980/tms0980.cpp",
		"TMS0980/TMS1000 core of the drux project, written from the chips' published descriptions",
	};
}

} // anonymous namespace

// Init and execute are answered here because each chip has its own template instance; the other
// queries go to the shared function with the chip's record. The facts are built at compile time,
// once for each chip.
#define TMS0980_DEFINE(id) \
	void id##_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		static constexpr cpu_core_facts facts = make_facts(chip_##id); \
		switch (state) \
		{ \
			case CPUINFO_FCT_INIT:    info->f = reinterpret_cast<genf>(tms0980_init<chip_##id>); return; \
			case CPUINFO_FCT_EXECUTE: info->f = reinterpret_cast<genf>(tms0980_execute<chip_##id>); return; \
		} \
		tms0980_get_info(chip_##id, facts, running, state, info); \
	}
// Expands the definition for each id in the list, so every id there needs a record named chip_
// followed by the id.
TMS0980_TYPES(TMS0980_DEFINE)
#undef TMS0980_DEFINE
