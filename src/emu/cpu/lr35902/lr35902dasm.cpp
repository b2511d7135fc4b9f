// lr35902dasm.cpp - Sharp LR35902 disassembler: its own tables, drawn as the
// opcode map (row = high nibble, column = low nibble), printed by the Z80's
// body. Only CB prefixes; "(F)" reads a byte and prints the address FF00 plus
// it, "(C)" prints ($FF00+c).
#include "emu/cpu/lr35902/lr35902dasm.h"

#include "emu/cpu/z80/z80dasm.h"

namespace {

// Describes the LR35902 instruction set as constant tables and hands them to the shared Zilog
// disassembler, which does the decoding and printing. A table entry pairs a mnemonic number with
// an operand pattern, or with a null pattern when the instruction has no operand. The number does
// two jobs: it picks the printed name from the string array, and step_flags turns it into a hint
// for the debugger. The model ties both opcode pages, the names, the flag function and the number
// formats together, and lr35902_dasm passes it on with the caller's bytes. The code here keeps no
// state between calls.
enum lr35902_mnemonic : uint8_t
{
	// The values count up from zero and serve as indexes into mnemonics, so lADC is 0, lLD is 18
	// and lSWAP is 45. Inserting or moving a name here without the same change in the string array
	// shifts the names behind it, and the listing then shows wrong instructions with no compile
	// error. The order is alphabetical up to lXOR, with lSWAP behind it. LR35902_MNEMONIC_COUNT
	// must stay last, since its value, 46, is the size of the string array.
	lADC, lADD, lAND, lBIT, lCALL, lCCF, lCP, lCPL, lDAA, lDB, lDEC, lDI, lEI, lHALT, lIN, lINC,
	lJP, lJR, lLD, lNOP, lOR, lPOP, lPUSH, lRES, lRET, lRETI, lRL, lRLA, lRLC, lRLCA, lRR, lRRA,
	lRRC, lRRCA, lRST, lSBC, lSCF, lSET, lSLA, lSLL, lSRA, lSRL, lSTOP, lSUB, lXOR, lSWAP,
	LR35902_MNEMONIC_COUNT
};

// Must run in step with the enum, row for row: opcode 0x37 holds lSWAP's neighbour in the opcode
// map only under the CB page, while in the base page it holds lSCF, number 36, which picks "scf"
// here. The declared size catches only a surplus string, which fails to compile; a missing one
// leaves a null pointer in the last slot. No name is longer than four letters, which the padded
// column in lr35902_model counts on.
const char *const mnemonics[LR35902_MNEMONIC_COUNT] =
{
	"adc", "add", "and", "bit", "call", "ccf", "cp", "cpl", "daa", "db", "dec", "di", "ei", "halt", "in", "inc",
	"jp", "jr", "ld", "nop", "or", "pop", "push", "res", "ret", "reti", "rl", "rla", "rlc", "rlca", "rr", "rra",
	"rrc", "rrca", "rst", "sbc", "scf", "set", "sla", "sll", "sra", "srl", "stop", "sub", "xor", "swap"
};

// Gets its answer from the mnemonic number alone and never sees the operand, so conditional and
// plain forms share a flag: "call nz" (C4) and "call" (CD) both give step over, "ret nz" (C0) and
// "ret" (C9) both give step out. The parameter is a uint8_t, which the enum's underlying type
// matches. The function is reached through its pointer in lr35902_model, so its signature has to
// fit that field.
uint32_t step_flags(uint8_t mnemonic)
{
	// A new mnemonic falls into the default and gets no flag, so one that calls or returns has to
	// be added to a case by hand.
	switch (mnemonic)
	{
		// CALL and RST push the address of the next instruction and normally come back to it, so a
		// debugger can run on to that address instead of following the routine. HALT and STOP call
		// nothing, but they wait in place, and execution goes on behind them once the processor
		// wakes.
		case lCALL: case lHALT: case lRST: case lSTOP:
			return DASM_FLAG_STEP_OVER;
		// These leave the current routine by popping the return address. RETI also enables
		// interrupts, which makes no difference to stepping. Jumps are not listed, not even "jp
		// (hl)", because they leave the stack alone.
		case lRET: case lRETI:
			return DASM_FLAG_STEP_OUT;
		default:
			return 0;
	}
}

// Unprefixed opcodes; the undefined ones print themselves ("db d3"). The
// prefix CB never reaches this table.
const zilog_dasm_entry base_page[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {lNOP,nullptr},  {lLD,"bc,N"},    {lLD,"(bc),a"},  {lINC,"bc"},     {lINC,"b"},      {lDEC,"b"},      {lLD,"b,B"},     {lRLCA,nullptr}, {lLD,"(W),sp"},  {lADD,"hl,bc"},  {lLD,"a,(bc)"},  {lDEC,"bc"},     {lINC,"c"},      {lDEC,"c"},      {lLD,"c,B"},     {lRRCA,nullptr},
	/* 1x */ {lSTOP,nullptr}, {lLD,"de,N"},    {lLD,"(de),a"},  {lINC,"de"},     {lINC,"d"},      {lDEC,"d"},      {lLD,"d,B"},     {lRLA,nullptr},  {lJR,"O"},       {lADD,"hl,de"},  {lLD,"a,(de)"},  {lDEC,"de"},     {lINC,"e"},      {lDEC,"e"},      {lLD,"e,B"},     {lRRA,nullptr},
	/* 2x */ {lJR,"nz,O"},    {lLD,"hl,N"},    {lLD,"(hl+),a"}, {lINC,"hl"},     {lINC,"h"},      {lDEC,"h"},      {lLD,"h,B"},     {lDAA,nullptr},  {lJR,"z,O"},     {lADD,"hl,hl"},  {lLD,"a,(hl+)"}, {lDEC,"hl"},     {lINC,"l"},      {lDEC,"l"},      {lLD,"l,B"},     {lCPL,nullptr},
	/* 3x */ {lJR,"nc,O"},    {lLD,"sp,N"},    {lLD,"(hl-),a"}, {lINC,"sp"},     {lINC,"(hl)"},   {lDEC,"(hl)"},   {lLD,"(hl),B"},  {lSCF,nullptr},  {lJR,"c,O"},     {lADD,"hl,sp"},  {lLD,"a,(hl-)"}, {lDEC,"sp"},     {lINC,"a"},      {lDEC,"a"},      {lLD,"a,B"},     {lCCF,nullptr},
	/* 4x */ {lLD,"b,b"},     {lLD,"b,c"},     {lLD,"b,d"},     {lLD,"b,e"},     {lLD,"b,h"},     {lLD,"b,l"},     {lLD,"b,(hl)"},  {lLD,"b,a"},     {lLD,"c,b"},     {lLD,"c,c"},     {lLD,"c,d"},     {lLD,"c,e"},     {lLD,"c,h"},     {lLD,"c,l"},     {lLD,"c,(hl)"},  {lLD,"c,a"},
	/* 5x */ {lLD,"d,b"},     {lLD,"d,c"},     {lLD,"d,d"},     {lLD,"d,e"},     {lLD,"d,h"},     {lLD,"d,l"},     {lLD,"d,(hl)"},  {lLD,"d,a"},     {lLD,"e,b"},     {lLD,"e,c"},     {lLD,"e,d"},     {lLD,"e,e"},     {lLD,"e,h"},     {lLD,"e,l"},     {lLD,"e,(hl)"},  {lLD,"e,a"},
	/* 6x */ {lLD,"h,b"},     {lLD,"h,c"},     {lLD,"h,d"},     {lLD,"h,e"},     {lLD,"h,h"},     {lLD,"h,l"},     {lLD,"h,(hl)"},  {lLD,"h,a"},     {lLD,"l,b"},     {lLD,"l,c"},     {lLD,"l,d"},     {lLD,"l,e"},     {lLD,"l,h"},     {lLD,"l,l"},     {lLD,"l,(hl)"},  {lLD,"l,a"},
	/* 7x */ {lLD,"(hl),b"},  {lLD,"(hl),c"},  {lLD,"(hl),d"},  {lLD,"(hl),e"},  {lLD,"(hl),h"},  {lLD,"(hl),l"},  {lHALT,nullptr}, {lLD,"(hl),a"},  {lLD,"a,b"},     {lLD,"a,c"},     {lLD,"a,d"},     {lLD,"a,e"},     {lLD,"a,h"},     {lLD,"a,l"},     {lLD,"a,(hl)"},  {lLD,"a,a"},
	/* 8x */ {lADD,"a,b"},    {lADD,"a,c"},    {lADD,"a,d"},    {lADD,"a,e"},    {lADD,"a,h"},    {lADD,"a,l"},    {lADD,"a,(hl)"}, {lADD,"a,a"},    {lADC,"a,b"},    {lADC,"a,c"},    {lADC,"a,d"},    {lADC,"a,e"},    {lADC,"a,h"},    {lADC,"a,l"},    {lADC,"a,(hl)"}, {lADC,"a,a"},
	/* 9x */ {lSUB,"b"},      {lSUB,"c"},      {lSUB,"d"},      {lSUB,"e"},      {lSUB,"h"},      {lSUB,"l"},      {lSUB,"(hl)"},   {lSUB,"a"},      {lSBC,"a,b"},    {lSBC,"a,c"},    {lSBC,"a,d"},    {lSBC,"a,e"},    {lSBC,"a,h"},    {lSBC,"a,l"},    {lSBC,"a,(hl)"}, {lSBC,"a,a"},
	/* Ax */ {lAND,"b"},      {lAND,"c"},      {lAND,"d"},      {lAND,"e"},      {lAND,"h"},      {lAND,"l"},      {lAND,"(hl)"},   {lAND,"a"},      {lXOR,"b"},      {lXOR,"c"},      {lXOR,"d"},      {lXOR,"e"},      {lXOR,"h"},      {lXOR,"l"},      {lXOR,"(hl)"},   {lXOR,"a"},
	/* Bx */ {lOR,"b"},       {lOR,"c"},       {lOR,"d"},       {lOR,"e"},       {lOR,"h"},       {lOR,"l"},       {lOR,"(hl)"},    {lOR,"a"},       {lCP,"b"},       {lCP,"c"},       {lCP,"d"},       {lCP,"e"},       {lCP,"h"},       {lCP,"l"},       {lCP,"(hl)"},    {lCP,"a"},
	/* Cx */ {lRET,"nz"},     {lPOP,"bc"},     {lJP,"nz,A"},    {lJP,"A"},       {lCALL,"nz,A"},  {lPUSH,"bc"},    {lADD,"a,B"},    {lRST,"V"},      {lRET,"z"},      {lRET,nullptr},  {lJP,"z,A"},     {lDB,"cb"},      {lCALL,"z,A"},   {lCALL,"A"},     {lADC,"a,B"},    {lRST,"V"},
	/* Dx */ {lRET,"nc"},     {lPOP,"de"},     {lJP,"nc,A"},    {lDB,"d3"},      {lCALL,"nc,A"},  {lPUSH,"de"},    {lSUB,"B"},      {lRST,"V"},      {lRET,"c"},      {lRETI,nullptr}, {lJP,"c,A"},     {lDB,"db"},      {lCALL,"c,A"},   {lDB,"dd"},      {lSBC,"a,B"},    {lRST,"V"},
	/* Ex */ {lLD,"(F),a"},   {lPOP,"hl"},     {lLD,"(C),a"},   {lDB,"e3"},      {lDB,"e4"},      {lPUSH,"hl"},    {lAND,"B"},      {lRST,"V"},      {lADD,"SP,B"},   {lJP,"(hl)"},    {lLD,"(W),a"},   {lDB,"eb"},      {lDB,"ec"},      {lDB,"ed"},      {lXOR,"B"},      {lRST,"V"},
	/* Fx */ {lLD,"a,(F)"},   {lPOP,"af"},     {lLD,"a,(C)"},   {lDI,nullptr},   {lDB,"f4"},      {lPUSH,"af"},    {lOR,"B"},       {lRST,"V"},      {lLD,"hl,sp+B"}, {lLD,"sp,hl"},   {lLD,"a,(W)"},   {lEI,nullptr},   {lDB,"fc"},      {lDB,"fd"},      {lCP,"B"},       {lRST,"V"},
};

// CB xx
const zilog_dasm_entry cb_page[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {lRLC,"b"},      {lRLC,"c"},      {lRLC,"d"},      {lRLC,"e"},      {lRLC,"h"},      {lRLC,"l"},      {lRLC,"(hl)"},   {lRLC,"a"},      {lRRC,"b"},      {lRRC,"c"},      {lRRC,"d"},      {lRRC,"e"},      {lRRC,"h"},      {lRRC,"l"},      {lRRC,"(hl)"},   {lRRC,"a"},
	/* 1x */ {lRL,"b"},       {lRL,"c"},       {lRL,"d"},       {lRL,"e"},       {lRL,"h"},       {lRL,"l"},       {lRL,"(hl)"},    {lRL,"a"},       {lRR,"b"},       {lRR,"c"},       {lRR,"d"},       {lRR,"e"},       {lRR,"h"},       {lRR,"l"},       {lRR,"(hl)"},    {lRR,"a"},
	/* 2x */ {lSLA,"b"},      {lSLA,"c"},      {lSLA,"d"},      {lSLA,"e"},      {lSLA,"h"},      {lSLA,"l"},      {lSLA,"(hl)"},   {lSLA,"a"},      {lSRA,"b"},      {lSRA,"c"},      {lSRA,"d"},      {lSRA,"e"},      {lSRA,"h"},      {lSRA,"l"},      {lSRA,"(hl)"},   {lSRA,"a"},
	/* 3x */ {lSWAP,"b"},     {lSWAP,"c"},     {lSWAP,"d"},     {lSWAP,"e"},     {lSWAP,"h"},     {lSWAP,"l"},     {lSWAP,"(hl)"},  {lSWAP,"a"},     {lSRL,"b"},      {lSRL,"c"},      {lSRL,"d"},      {lSRL,"e"},      {lSRL,"h"},      {lSRL,"l"},      {lSRL,"(hl)"},   {lSRL,"a"},
	/* 4x */ {lBIT,"0,b"},    {lBIT,"0,c"},    {lBIT,"0,d"},    {lBIT,"0,e"},    {lBIT,"0,h"},    {lBIT,"0,l"},    {lBIT,"0,(hl)"}, {lBIT,"0,a"},    {lBIT,"1,b"},    {lBIT,"1,c"},    {lBIT,"1,d"},    {lBIT,"1,e"},    {lBIT,"1,h"},    {lBIT,"1,l"},    {lBIT,"1,(hl)"}, {lBIT,"1,a"},
	/* 5x */ {lBIT,"2,b"},    {lBIT,"2,c"},    {lBIT,"2,d"},    {lBIT,"2,e"},    {lBIT,"2,h"},    {lBIT,"2,l"},    {lBIT,"2,(hl)"}, {lBIT,"2,a"},    {lBIT,"3,b"},    {lBIT,"3,c"},    {lBIT,"3,d"},    {lBIT,"3,e"},    {lBIT,"3,h"},    {lBIT,"3,l"},    {lBIT,"3,(hl)"}, {lBIT,"3,a"},
	/* 6x */ {lBIT,"4,b"},    {lBIT,"4,c"},    {lBIT,"4,d"},    {lBIT,"4,e"},    {lBIT,"4,h"},    {lBIT,"4,l"},    {lBIT,"4,(hl)"}, {lBIT,"4,a"},    {lBIT,"5,b"},    {lBIT,"5,c"},    {lBIT,"5,d"},    {lBIT,"5,e"},    {lBIT,"5,h"},    {lBIT,"5,l"},    {lBIT,"5,(hl)"}, {lBIT,"5,a"},
	/* 7x */ {lBIT,"6,b"},    {lBIT,"6,c"},    {lBIT,"6,d"},    {lBIT,"6,e"},    {lBIT,"6,h"},    {lBIT,"6,l"},    {lBIT,"6,(hl)"}, {lBIT,"6,a"},    {lBIT,"7,b"},    {lBIT,"7,c"},    {lBIT,"7,d"},    {lBIT,"7,e"},    {lBIT,"7,h"},    {lBIT,"7,l"},    {lBIT,"7,(hl)"}, {lBIT,"7,a"},
	/* 8x */ {lRES,"0,b"},    {lRES,"0,c"},    {lRES,"0,d"},    {lRES,"0,e"},    {lRES,"0,h"},    {lRES,"0,l"},    {lRES,"0,(hl)"}, {lRES,"0,a"},    {lRES,"1,b"},    {lRES,"1,c"},    {lRES,"1,d"},    {lRES,"1,e"},    {lRES,"1,h"},    {lRES,"1,l"},    {lRES,"1,(hl)"}, {lRES,"1,a"},
	/* 9x */ {lRES,"2,b"},    {lRES,"2,c"},    {lRES,"2,d"},    {lRES,"2,e"},    {lRES,"2,h"},    {lRES,"2,l"},    {lRES,"2,(hl)"}, {lRES,"2,a"},    {lRES,"3,b"},    {lRES,"3,c"},    {lRES,"3,d"},    {lRES,"3,e"},    {lRES,"3,h"},    {lRES,"3,l"},    {lRES,"3,(hl)"}, {lRES,"3,a"},
	/* Ax */ {lRES,"4,b"},    {lRES,"4,c"},    {lRES,"4,d"},    {lRES,"4,e"},    {lRES,"4,h"},    {lRES,"4,l"},    {lRES,"4,(hl)"}, {lRES,"4,a"},    {lRES,"5,b"},    {lRES,"5,c"},    {lRES,"5,d"},    {lRES,"5,e"},    {lRES,"5,h"},    {lRES,"5,l"},    {lRES,"5,(hl)"}, {lRES,"5,a"},
	/* Bx */ {lRES,"6,b"},    {lRES,"6,c"},    {lRES,"6,d"},    {lRES,"6,e"},    {lRES,"6,h"},    {lRES,"6,l"},    {lRES,"6,(hl)"}, {lRES,"6,a"},    {lRES,"7,b"},    {lRES,"7,c"},    {lRES,"7,d"},    {lRES,"7,e"},    {lRES,"7,h"},    {lRES,"7,l"},    {lRES,"7,(hl)"}, {lRES,"7,a"},
	/* Cx */ {lSET,"0,b"},    {lSET,"0,c"},    {lSET,"0,d"},    {lSET,"0,e"},    {lSET,"0,h"},    {lSET,"0,l"},    {lSET,"0,(hl)"}, {lSET,"0,a"},    {lSET,"1,b"},    {lSET,"1,c"},    {lSET,"1,d"},    {lSET,"1,e"},    {lSET,"1,h"},    {lSET,"1,l"},    {lSET,"1,(hl)"}, {lSET,"1,a"},
	/* Dx */ {lSET,"2,b"},    {lSET,"2,c"},    {lSET,"2,d"},    {lSET,"2,e"},    {lSET,"2,h"},    {lSET,"2,l"},    {lSET,"2,(hl)"}, {lSET,"2,a"},    {lSET,"3,b"},    {lSET,"3,c"},    {lSET,"3,d"},    {lSET,"3,e"},    {lSET,"3,h"},    {lSET,"3,l"},    {lSET,"3,(hl)"}, {lSET,"3,a"},
	/* Ex */ {lSET,"4,b"},    {lSET,"4,c"},    {lSET,"4,d"},    {lSET,"4,e"},    {lSET,"4,h"},    {lSET,"4,l"},    {lSET,"4,(hl)"}, {lSET,"4,a"},    {lSET,"5,b"},    {lSET,"5,c"},    {lSET,"5,d"},    {lSET,"5,e"},    {lSET,"5,h"},    {lSET,"5,l"},    {lSET,"5,(hl)"}, {lSET,"5,a"},
	/* Fx */ {lSET,"6,b"},    {lSET,"6,c"},    {lSET,"6,d"},    {lSET,"6,e"},    {lSET,"6,h"},    {lSET,"6,l"},    {lSET,"6,(hl)"}, {lSET,"6,a"},    {lSET,"7,b"},    {lSET,"7,c"},    {lSET,"7,d"},    {lSET,"7,e"},    {lSET,"7,h"},    {lSET,"7,l"},    {lSET,"7,(hl)"}, {lSET,"7,a"},
};

// Filled in by position, so the order has to follow the fields of zilog_dasm_model. Only the base
// and CB pages are given; the three null pointers fit a base page where DD, ED and FD are ordinary
// "db" entries and not prefixes. "%-4s " pads the name to four characters and adds a space, so
// "ld" and "call" both put their operands at the sixth character. "$%04X" prints at least four
// upper-case digits, 0x150 becoming "$0150".
const zilog_dasm_model lr35902_model =
{
	mnemonics, step_flags, base_page, cb_page, nullptr, nullptr, nullptr,
	"%-4s ", "$%04X", "$%04X", 0xffffffff, true
};

}

// The one function here visible outside, since the tables and the model sit in an anonymous
// namespace. The device and the options are left unnamed because the text does not depend on them.
// No length comes with the buffer, so the caller must provide room for the longest line.
uint32_t lr35902_dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int)
{
	// oprom and opram have the same type, so swapping them would still compile; keep them in this
	// order. The result goes back to the caller unchanged.
	return zilog_dasm_disassemble(lr35902_model, buffer, pc, oprom, opram);
}
