// z80dasm.cpp - Z80 disassembler: one table per opcode page, drawn as the
// opcode map (row = high nibble, column = low nibble).
#include "emu/cpu/z80/z80dasm.h"

// Indexed by the mnemonic field of a table entry, so the strings must stand in the order of the z
// constants: a name inserted in one place only would shift the text of those that follow. An
// initializer longer than Z80_MNEMONIC_COUNT does not compile, but a shorter one leaves null
// pointers at the end. The pages below do not use some of the names, such as mlt, slp and tst,
// which belong to the Z180 instruction set.
static const char *const mnemonics[Z80_MNEMONIC_COUNT] =
{
	"adc", "add", "and", "bit", "call", "ccf", "cp", "cpd", "cpdr", "cpi", "cpir", "cpl", "daa", "db", "dec", "di",
	"djnz", "ei", "ex", "exx", "halt", "im", "in", "in0", "inc", "ind", "indr", "ini", "inir", "jp", "jr", "ld",
	"ldd", "lddr", "ldi", "ldir", "mlt", "neg", "nop", "or", "otdm", "otdmr", "otdr", "otim", "otimr", "otir", "out", "out0",
	"outd", "outi", "pop", "push", "res", "ret", "reti", "retn", "rl", "rla", "rlc", "rlca", "rld", "rr", "rra", "rrc",
	"rrca", "rrd", "rst", "sbc", "scf", "set", "sla", "sll", "slp", "sra", "srl", "sub", "tst", "tstio", "xor "
};

// Tells a debugger how to treat an instruction when stepping, from the mnemonic alone;
// zilog_dasm_disassemble ORs the answer into its return value. Operands are not looked at, so a
// conditional form is flagged like the plain one: "call nz,$1234" and "call $1234" both give step
// over, "ret z" and "ret" both give step out.
static uint32_t step_flags(uint8_t mnemonic)
{
	switch (mnemonic)
	{
		// Besides call and rst, which normally come back to the next instruction, this group holds
		// those that can stay in place or loop back before going on: djnz, halt and the repeating
		// block instructions. The single-pass forms, such as ldi, cpd and outi, go straight on to
		// the next instruction and get 0.
		case zCALL: case zCPDR: case zCPIR: case zDJNZ: case zHALT: case zINDR:
		case zINIR: case zLDDR: case zLDIR: case zOTDR: case zOTIR: case zRST:
			return DASM_FLAG_STEP_OVER;
		// reti and retn pop the return address just as ret does, so all three leave the current
		// routine.
		case zRET: case zRETI: case zRETN:
			return DASM_FLAG_STEP_OUT;
		// Plain jumps land here too: jp and jr save no return address, so there is no call to step
		// over or out of.
		default:
			return 0;
	}
}

// Unprefixed opcodes; the prefixes CB, DD, ED and FD never reach this table.
static const zilog_dasm_entry base_page[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {zNOP,nullptr},  {zLD,"bc,N"},    {zLD,"(bc),a"},  {zINC,"bc"},     {zINC,"b"},      {zDEC,"b"},      {zLD,"b,B"},     {zRLCA,nullptr}, {zEX,"af,af'"},  {zADD,"hl,bc"},  {zLD,"a,(bc)"},  {zDEC,"bc"},     {zINC,"c"},      {zDEC,"c"},      {zLD,"c,B"},     {zRRCA,nullptr},
	/* 1x */ {zDJNZ,"O"},     {zLD,"de,N"},    {zLD,"(de),a"},  {zINC,"de"},     {zINC,"d"},      {zDEC,"d"},      {zLD,"d,B"},     {zRLA,nullptr},  {zJR,"O"},       {zADD,"hl,de"},  {zLD,"a,(de)"},  {zDEC,"de"},     {zINC,"e"},      {zDEC,"e"},      {zLD,"e,B"},     {zRRA,nullptr},
	/* 2x */ {zJR,"nz,O"},    {zLD,"hl,N"},    {zLD,"(W),hl"},  {zINC,"hl"},     {zINC,"h"},      {zDEC,"h"},      {zLD,"h,B"},     {zDAA,nullptr},  {zJR,"z,O"},     {zADD,"hl,hl"},  {zLD,"hl,(W)"},  {zDEC,"hl"},     {zINC,"l"},      {zDEC,"l"},      {zLD,"l,B"},     {zCPL,nullptr},
	/* 3x */ {zJR,"nc,O"},    {zLD,"sp,N"},    {zLD,"(W),a"},   {zINC,"sp"},     {zINC,"(hl)"},   {zDEC,"(hl)"},   {zLD,"(hl),B"},  {zSCF,nullptr},  {zJR,"c,O"},     {zADD,"hl,sp"},  {zLD,"a,(W)"},   {zDEC,"sp"},     {zINC,"a"},      {zDEC,"a"},      {zLD,"a,B"},     {zCCF,nullptr},
	/* 4x */ {zLD,"b,b"},     {zLD,"b,c"},     {zLD,"b,d"},     {zLD,"b,e"},     {zLD,"b,h"},     {zLD,"b,l"},     {zLD,"b,(hl)"},  {zLD,"b,a"},     {zLD,"c,b"},     {zLD,"c,c"},     {zLD,"c,d"},     {zLD,"c,e"},     {zLD,"c,h"},     {zLD,"c,l"},     {zLD,"c,(hl)"},  {zLD,"c,a"},
	/* 5x */ {zLD,"d,b"},     {zLD,"d,c"},     {zLD,"d,d"},     {zLD,"d,e"},     {zLD,"d,h"},     {zLD,"d,l"},     {zLD,"d,(hl)"},  {zLD,"d,a"},     {zLD,"e,b"},     {zLD,"e,c"},     {zLD,"e,d"},     {zLD,"e,e"},     {zLD,"e,h"},     {zLD,"e,l"},     {zLD,"e,(hl)"},  {zLD,"e,a"},
	/* 6x */ {zLD,"h,b"},     {zLD,"h,c"},     {zLD,"h,d"},     {zLD,"h,e"},     {zLD,"h,h"},     {zLD,"h,l"},     {zLD,"h,(hl)"},  {zLD,"h,a"},     {zLD,"l,b"},     {zLD,"l,c"},     {zLD,"l,d"},     {zLD,"l,e"},     {zLD,"l,h"},     {zLD,"l,l"},     {zLD,"l,(hl)"},  {zLD,"l,a"},
	/* 7x */ {zLD,"(hl),b"},  {zLD,"(hl),c"},  {zLD,"(hl),d"},  {zLD,"(hl),e"},  {zLD,"(hl),h"},  {zLD,"(hl),l"},  {zHALT,nullptr}, {zLD,"(hl),a"},  {zLD,"a,b"},     {zLD,"a,c"},     {zLD,"a,d"},     {zLD,"a,e"},     {zLD,"a,h"},     {zLD,"a,l"},     {zLD,"a,(hl)"},  {zLD,"a,a"},
	/* 8x */ {zADD,"a,b"},    {zADD,"a,c"},    {zADD,"a,d"},    {zADD,"a,e"},    {zADD,"a,h"},    {zADD,"a,l"},    {zADD,"a,(hl)"}, {zADD,"a,a"},    {zADC,"a,b"},    {zADC,"a,c"},    {zADC,"a,d"},    {zADC,"a,e"},    {zADC,"a,h"},    {zADC,"a,l"},    {zADC,"a,(hl)"}, {zADC,"a,a"},
	/* 9x */ {zSUB,"b"},      {zSUB,"c"},      {zSUB,"d"},      {zSUB,"e"},      {zSUB,"h"},      {zSUB,"l"},      {zSUB,"(hl)"},   {zSUB,"a"},      {zSBC,"a,b"},    {zSBC,"a,c"},    {zSBC,"a,d"},    {zSBC,"a,e"},    {zSBC,"a,h"},    {zSBC,"a,l"},    {zSBC,"a,(hl)"}, {zSBC,"a,a"},
	/* Ax */ {zAND,"b"},      {zAND,"c"},      {zAND,"d"},      {zAND,"e"},      {zAND,"h"},      {zAND,"l"},      {zAND,"(hl)"},   {zAND,"a"},      {zXOR,"b"},      {zXOR,"c"},      {zXOR,"d"},      {zXOR,"e"},      {zXOR,"h"},      {zXOR,"l"},      {zXOR,"(hl)"},   {zXOR,"a"},
	/* Bx */ {zOR,"b"},       {zOR,"c"},       {zOR,"d"},       {zOR,"e"},       {zOR,"h"},       {zOR,"l"},       {zOR,"(hl)"},    {zOR,"a"},       {zCP,"b"},       {zCP,"c"},       {zCP,"d"},       {zCP,"e"},       {zCP,"h"},       {zCP,"l"},       {zCP,"(hl)"},    {zCP,"a"},
	/* Cx */ {zRET,"nz"},     {zPOP,"bc"},     {zJP,"nz,A"},    {zJP,"A"},       {zCALL,"nz,A"},  {zPUSH,"bc"},    {zADD,"a,B"},    {zRST,"V"},      {zRET,"z"},      {zRET,nullptr},  {zJP,"z,A"},     {zDB,"?"},       {zCALL,"z,A"},   {zCALL,"A"},     {zADC,"a,B"},    {zRST,"V"},
	/* Dx */ {zRET,"nc"},     {zPOP,"de"},     {zJP,"nc,A"},    {zOUT,"(P),a"},  {zCALL,"nc,A"},  {zPUSH,"de"},    {zSUB,"B"},      {zRST,"V"},      {zRET,"c"},      {zEXX,nullptr},  {zJP,"c,A"},     {zIN,"a,(P)"},   {zCALL,"c,A"},   {zDB,"?"},       {zSBC,"a,B"},    {zRST,"V"},
	/* Ex */ {zRET,"po"},     {zPOP,"hl"},     {zJP,"po,A"},    {zEX,"(sp),hl"}, {zCALL,"po,A"},  {zPUSH,"hl"},    {zAND,"B"},      {zRST,"V"},      {zRET,"pe"},     {zJP,"(hl)"},    {zJP,"pe,A"},    {zEX,"de,hl"},   {zCALL,"pe,A"},  {zDB,"?"},       {zXOR,"B"},      {zRST,"V"},
	/* Fx */ {zRET,"p"},      {zPOP,"af"},     {zJP,"p,A"},     {zDI,nullptr},   {zCALL,"p,A"},   {zPUSH,"af"},    {zOR,"B"},       {zRST,"V"},      {zRET,"m"},      {zLD,"sp,hl"},   {zJP,"m,A"},     {zEI,nullptr},   {zCALL,"m,A"},   {zDB,"?"},       {zCP,"B"},       {zRST,"V"},
};

// CB xx
static const zilog_dasm_entry cb_page[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {zRLC,"b"},      {zRLC,"c"},      {zRLC,"d"},      {zRLC,"e"},      {zRLC,"h"},      {zRLC,"l"},      {zRLC,"(hl)"},   {zRLC,"a"},      {zRRC,"b"},      {zRRC,"c"},      {zRRC,"d"},      {zRRC,"e"},      {zRRC,"h"},      {zRRC,"l"},      {zRRC,"(hl)"},   {zRRC,"a"},
	/* 1x */ {zRL,"b"},       {zRL,"c"},       {zRL,"d"},       {zRL,"e"},       {zRL,"h"},       {zRL,"l"},       {zRL,"(hl)"},    {zRL,"a"},       {zRR,"b"},       {zRR,"c"},       {zRR,"d"},       {zRR,"e"},       {zRR,"h"},       {zRR,"l"},       {zRR,"(hl)"},    {zRR,"a"},
	/* 2x */ {zSLA,"b"},      {zSLA,"c"},      {zSLA,"d"},      {zSLA,"e"},      {zSLA,"h"},      {zSLA,"l"},      {zSLA,"(hl)"},   {zSLA,"a"},      {zSRA,"b"},      {zSRA,"c"},      {zSRA,"d"},      {zSRA,"e"},      {zSRA,"h"},      {zSRA,"l"},      {zSRA,"(hl)"},   {zSRA,"a"},
	/* 3x */ {zSLL,"b"},      {zSLL,"c"},      {zSLL,"d"},      {zSLL,"e"},      {zSLL,"h"},      {zSLL,"l"},      {zSLL,"(hl)"},   {zSLL,"a"},      {zSRL,"b"},      {zSRL,"c"},      {zSRL,"d"},      {zSRL,"e"},      {zSRL,"h"},      {zSRL,"l"},      {zSRL,"(hl)"},   {zSRL,"a"},
	/* 4x */ {zBIT,"0,b"},    {zBIT,"0,c"},    {zBIT,"0,d"},    {zBIT,"0,e"},    {zBIT,"0,h"},    {zBIT,"0,l"},    {zBIT,"0,(hl)"}, {zBIT,"0,a"},    {zBIT,"1,b"},    {zBIT,"1,c"},    {zBIT,"1,d"},    {zBIT,"1,e"},    {zBIT,"1,h"},    {zBIT,"1,l"},    {zBIT,"1,(hl)"}, {zBIT,"1,a"},
	/* 5x */ {zBIT,"2,b"},    {zBIT,"2,c"},    {zBIT,"2,d"},    {zBIT,"2,e"},    {zBIT,"2,h"},    {zBIT,"2,l"},    {zBIT,"2,(hl)"}, {zBIT,"2,a"},    {zBIT,"3,b"},    {zBIT,"3,c"},    {zBIT,"3,d"},    {zBIT,"3,e"},    {zBIT,"3,h"},    {zBIT,"3,l"},    {zBIT,"3,(hl)"}, {zBIT,"3,a"},
	/* 6x */ {zBIT,"4,b"},    {zBIT,"4,c"},    {zBIT,"4,d"},    {zBIT,"4,e"},    {zBIT,"4,h"},    {zBIT,"4,l"},    {zBIT,"4,(hl)"}, {zBIT,"4,a"},    {zBIT,"5,b"},    {zBIT,"5,c"},    {zBIT,"5,d"},    {zBIT,"5,e"},    {zBIT,"5,h"},    {zBIT,"5,l"},    {zBIT,"5,(hl)"}, {zBIT,"5,a"},
	/* 7x */ {zBIT,"6,b"},    {zBIT,"6,c"},    {zBIT,"6,d"},    {zBIT,"6,e"},    {zBIT,"6,h"},    {zBIT,"6,l"},    {zBIT,"6,(hl)"}, {zBIT,"6,a"},    {zBIT,"7,b"},    {zBIT,"7,c"},    {zBIT,"7,d"},    {zBIT,"7,e"},    {zBIT,"7,h"},    {zBIT,"7,l"},    {zBIT,"7,(hl)"}, {zBIT,"7,a"},
	/* 8x */ {zRES,"0,b"},    {zRES,"0,c"},    {zRES,"0,d"},    {zRES,"0,e"},    {zRES,"0,h"},    {zRES,"0,l"},    {zRES,"0,(hl)"}, {zRES,"0,a"},    {zRES,"1,b"},    {zRES,"1,c"},    {zRES,"1,d"},    {zRES,"1,e"},    {zRES,"1,h"},    {zRES,"1,l"},    {zRES,"1,(hl)"}, {zRES,"1,a"},
	/* 9x */ {zRES,"2,b"},    {zRES,"2,c"},    {zRES,"2,d"},    {zRES,"2,e"},    {zRES,"2,h"},    {zRES,"2,l"},    {zRES,"2,(hl)"}, {zRES,"2,a"},    {zRES,"3,b"},    {zRES,"3,c"},    {zRES,"3,d"},    {zRES,"3,e"},    {zRES,"3,h"},    {zRES,"3,l"},    {zRES,"3,(hl)"}, {zRES,"3,a"},
	/* Ax */ {zRES,"4,b"},    {zRES,"4,c"},    {zRES,"4,d"},    {zRES,"4,e"},    {zRES,"4,h"},    {zRES,"4,l"},    {zRES,"4,(hl)"}, {zRES,"4,a"},    {zRES,"5,b"},    {zRES,"5,c"},    {zRES,"5,d"},    {zRES,"5,e"},    {zRES,"5,h"},    {zRES,"5,l"},    {zRES,"5,(hl)"}, {zRES,"5,a"},
	/* Bx */ {zRES,"6,b"},    {zRES,"6,c"},    {zRES,"6,d"},    {zRES,"6,e"},    {zRES,"6,h"},    {zRES,"6,l"},    {zRES,"6,(hl)"}, {zRES,"6,a"},    {zRES,"7,b"},    {zRES,"7,c"},    {zRES,"7,d"},    {zRES,"7,e"},    {zRES,"7,h"},    {zRES,"7,l"},    {zRES,"7,(hl)"}, {zRES,"7,a"},
	/* Cx */ {zSET,"0,b"},    {zSET,"0,c"},    {zSET,"0,d"},    {zSET,"0,e"},    {zSET,"0,h"},    {zSET,"0,l"},    {zSET,"0,(hl)"}, {zSET,"0,a"},    {zSET,"1,b"},    {zSET,"1,c"},    {zSET,"1,d"},    {zSET,"1,e"},    {zSET,"1,h"},    {zSET,"1,l"},    {zSET,"1,(hl)"}, {zSET,"1,a"},
	/* Dx */ {zSET,"2,b"},    {zSET,"2,c"},    {zSET,"2,d"},    {zSET,"2,e"},    {zSET,"2,h"},    {zSET,"2,l"},    {zSET,"2,(hl)"}, {zSET,"2,a"},    {zSET,"3,b"},    {zSET,"3,c"},    {zSET,"3,d"},    {zSET,"3,e"},    {zSET,"3,h"},    {zSET,"3,l"},    {zSET,"3,(hl)"}, {zSET,"3,a"},
	/* Ex */ {zSET,"4,b"},    {zSET,"4,c"},    {zSET,"4,d"},    {zSET,"4,e"},    {zSET,"4,h"},    {zSET,"4,l"},    {zSET,"4,(hl)"}, {zSET,"4,a"},    {zSET,"5,b"},    {zSET,"5,c"},    {zSET,"5,d"},    {zSET,"5,e"},    {zSET,"5,h"},    {zSET,"5,l"},    {zSET,"5,(hl)"}, {zSET,"5,a"},
	/* Fx */ {zSET,"6,b"},    {zSET,"6,c"},    {zSET,"6,d"},    {zSET,"6,e"},    {zSET,"6,h"},    {zSET,"6,l"},    {zSET,"6,(hl)"}, {zSET,"6,a"},    {zSET,"7,b"},    {zSET,"7,c"},    {zSET,"7,d"},    {zSET,"7,e"},    {zSET,"7,h"},    {zSET,"7,l"},    {zSET,"7,(hl)"}, {zSET,"7,a"},
};

// ED xx
static const zilog_dasm_entry ed_page[256] =
{
	//       x0               x1               x2               x3               x4               x5               x6               x7               x8               x9               xA               xB               xC               xD               xE               xF
	/* 0x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* 1x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* 2x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* 3x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* 4x */ {zIN,"b,(c)"},   {zOUT,"(c),b"},  {zSBC,"hl,bc"},  {zLD,"(W),bc"},  {zNEG,nullptr},  {zRETN,nullptr}, {zIM,"0"},       {zLD,"i,a"},     {zIN,"c,(c)"},   {zOUT,"(c),c"},  {zADC,"hl,bc"},  {zLD,"bc,(W)"},  {zNEG,"*"},      {zRETI,nullptr}, {zIM,"0"},       {zLD,"r,a"},
	/* 5x */ {zIN,"d,(c)"},   {zOUT,"(c),d"},  {zSBC,"hl,de"},  {zLD,"(W),de"},  {zNEG,"*"},      {zRETN,nullptr}, {zIM,"1"},       {zLD,"a,i"},     {zIN,"e,(c)"},   {zOUT,"(c),e"},  {zADC,"hl,de"},  {zLD,"de,(W)"},  {zNEG,"*"},      {zRETI,nullptr}, {zIM,"2"},       {zLD,"a,r"},
	/* 6x */ {zIN,"h,(c)"},   {zOUT,"(c),h"},  {zSBC,"hl,hl"},  {zLD,"(W),hl"},  {zNEG,"*"},      {zRETN,nullptr}, {zIM,"0"},       {zRRD,"(hl)"},   {zIN,"l,(c)"},   {zOUT,"(c),l"},  {zADC,"hl,hl"},  {zLD,"hl,(W)"},  {zNEG,"*"},      {zRETI,nullptr}, {zIM,"0"},       {zRLD,"(hl)"},
	/* 7x */ {zIN,"0,(c)"},   {zOUT,"(c),0"},  {zSBC,"hl,sp"},  {zLD,"(W),sp"},  {zNEG,"*"},      {zRETN,nullptr}, {zIM,"1"},       {zDB,"?"},       {zIN,"a,(c)"},   {zOUT,"(c),a"},  {zADC,"hl,sp"},  {zLD,"sp,(W)"},  {zNEG,"*"},      {zRETI,nullptr}, {zIM,"2"},       {zDB,"?"},
	/* 8x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* 9x */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Ax */ {zLDI,nullptr},  {zCPI,nullptr},  {zINI,nullptr},  {zOUTI,nullptr}, {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zLDD,nullptr},  {zCPD,nullptr},  {zIND,nullptr},  {zOUTD,nullptr}, {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Bx */ {zLDIR,nullptr}, {zCPIR,nullptr}, {zINIR,nullptr}, {zOTIR,nullptr}, {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zLDDR,nullptr}, {zCPDR,nullptr}, {zINDR,nullptr}, {zOTDR,nullptr}, {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Cx */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Dx */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Ex */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
	/* Fx */ {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},       {zDB,"?"},
};

// DD xx and FD xx: I prints "ix" or "iy", so Ih and Il print the index halves.
static const zilog_dasm_entry xy_page[256] =
{
	//       x0              x1              x2              x3              x4              x5              x6              x7              x8              x9              xA              xB              xC              xD              xE              xF
	/* 0x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zADD,"I,bc"},  {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* 1x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zADD,"I,de"},  {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* 2x */ {zDB,"?"},      {zLD,"I,N"},    {zLD,"(W),I"},  {zINC,"I"},     {zINC,"Ih"},    {zDEC,"Ih"},    {zLD,"Ih,B"},   {zDB,"?"},      {zDB,"?"},      {zADD,"I,I"},   {zLD,"I,(W)"},  {zDEC,"I"},     {zINC,"Il"},    {zDEC,"Il"},    {zLD,"Il,B"},   {zDB,"?"},
	/* 3x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zINC,"X"},     {zDEC,"X"},     {zLD,"X,B"},    {zDB,"?"},      {zDB,"?"},      {zADD,"I,sp"},  {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* 4x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"b,Ih"},   {zLD,"b,Il"},   {zLD,"b,X"},    {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"c,Ih"},   {zLD,"c,Il"},   {zLD,"c,X"},    {zDB,"?"},
	/* 5x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"d,Ih"},   {zLD,"d,Il"},   {zLD,"d,X"},    {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"e,Ih"},   {zLD,"e,Il"},   {zLD,"e,X"},    {zDB,"?"},
	/* 6x */ {zLD,"Ih,b"},   {zLD,"Ih,c"},   {zLD,"Ih,d"},   {zLD,"Ih,e"},   {zLD,"Ih,Ih"},  {zLD,"Ih,Il"},  {zLD,"h,X"},    {zLD,"Ih,a"},   {zLD,"Il,b"},   {zLD,"Il,c"},   {zLD,"Il,d"},   {zLD,"Il,e"},   {zLD,"Il,Ih"},  {zLD,"Il,Il"},  {zLD,"l,X"},    {zLD,"Il,a"},
	/* 7x */ {zLD,"X,b"},    {zLD,"X,c"},    {zLD,"X,d"},    {zLD,"X,e"},    {zLD,"X,h"},    {zLD,"X,l"},    {zDB,"?"},      {zLD,"X,a"},    {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"a,Ih"},   {zLD,"a,Il"},   {zLD,"a,X"},    {zDB,"?"},
	/* 8x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zADD,"a,Ih"},  {zADD,"a,Il"},  {zADD,"a,X"},   {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zADC,"a,Ih"},  {zADC,"a,Il"},  {zADC,"a,X"},   {zDB,"?"},
	/* 9x */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zSUB,"Ih"},    {zSUB,"Il"},    {zSUB,"X"},     {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zSBC,"a,Ih"},  {zSBC,"a,Il"},  {zSBC,"a,X"},   {zDB,"?"},
	/* Ax */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zAND,"Ih"},    {zAND,"Il"},    {zAND,"X"},     {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zXOR,"Ih"},    {zXOR,"Il"},    {zXOR,"X"},     {zDB,"?"},
	/* Bx */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zOR,"Ih"},     {zOR,"Il"},     {zOR,"X"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zCP,"Ih"},     {zCP,"Il"},     {zCP,"X"},      {zDB,"?"},
	/* Cx */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* Dx */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* Ex */ {zDB,"?"},      {zPOP,"I"},     {zDB,"?"},      {zEX,"(sp),I"}, {zDB,"?"},      {zPUSH,"I"},    {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zJP,"(I)"},    {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
	/* Fx */ {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zLD,"sp,I"},   {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},      {zDB,"?"},
};

// DD CB dd xx and FD CB dd xx: with a register in the low three bits the
// result is also copied to it ("b=").
static const zilog_dasm_entry xycb_page[256] =
{
	//       x0              x1              x2              x3              x4              x5              x6              x7              x8              x9              xA              xB              xC              xD              xE              xF
	/* 0x */ {zRLC,"b=Y"},   {zRLC,"c=Y"},   {zRLC,"d=Y"},   {zRLC,"e=Y"},   {zRLC,"h=Y"},   {zRLC,"l=Y"},   {zRLC,"Y"},     {zRLC,"a=Y"},   {zRRC,"b=Y"},   {zRRC,"c=Y"},   {zRRC,"d=Y"},   {zRRC,"e=Y"},   {zRRC,"h=Y"},   {zRRC,"l=Y"},   {zRRC,"Y"},     {zRRC,"a=Y"},
	/* 1x */ {zRL,"b=Y"},    {zRL,"c=Y"},    {zRL,"d=Y"},    {zRL,"e=Y"},    {zRL,"h=Y"},    {zRL,"l=Y"},    {zRL,"Y"},      {zRL,"a=Y"},    {zRR,"b=Y"},    {zRR,"c=Y"},    {zRR,"d=Y"},    {zRR,"e=Y"},    {zRR,"h=Y"},    {zRR,"l=Y"},    {zRR,"Y"},      {zRR,"a=Y"},
	/* 2x */ {zSLA,"b=Y"},   {zSLA,"c=Y"},   {zSLA,"d=Y"},   {zSLA,"e=Y"},   {zSLA,"h=Y"},   {zSLA,"l=Y"},   {zSLA,"Y"},     {zSLA,"a=Y"},   {zSRA,"b=Y"},   {zSRA,"c=Y"},   {zSRA,"d=Y"},   {zSRA,"e=Y"},   {zSRA,"h=Y"},   {zSRA,"l=Y"},   {zSRA,"Y"},     {zSRA,"a=Y"},
	/* 3x */ {zSLL,"b=Y"},   {zSLL,"c=Y"},   {zSLL,"d=Y"},   {zSLL,"e=Y"},   {zSLL,"h=Y"},   {zSLL,"l=Y"},   {zSLL,"Y"},     {zSLL,"a=Y"},   {zSRL,"b=Y"},   {zSRL,"c=Y"},   {zSRL,"d=Y"},   {zSRL,"e=Y"},   {zSRL,"h=Y"},   {zSRL,"l=Y"},   {zSRL,"Y"},     {zSRL,"a=Y"},
	/* 4x */ {zBIT,"b=0,Y"}, {zBIT,"c=0,Y"}, {zBIT,"d=0,Y"}, {zBIT,"e=0,Y"}, {zBIT,"h=0,Y"}, {zBIT,"l=0,Y"}, {zBIT,"0,Y"},   {zBIT,"a=0,Y"}, {zBIT,"b=1,Y"}, {zBIT,"c=1,Y"}, {zBIT,"d=1,Y"}, {zBIT,"e=1,Y"}, {zBIT,"h=1,Y"}, {zBIT,"l=1,Y"}, {zBIT,"1,Y"},   {zBIT,"a=1,Y"},
	/* 5x */ {zBIT,"b=2,Y"}, {zBIT,"c=2,Y"}, {zBIT,"d=2,Y"}, {zBIT,"e=2,Y"}, {zBIT,"h=2,Y"}, {zBIT,"l=2,Y"}, {zBIT,"2,Y"},   {zBIT,"a=2,Y"}, {zBIT,"b=3,Y"}, {zBIT,"c=3,Y"}, {zBIT,"d=3,Y"}, {zBIT,"e=3,Y"}, {zBIT,"h=3,Y"}, {zBIT,"l=3,Y"}, {zBIT,"3,Y"},   {zBIT,"a=3,Y"},
	/* 6x */ {zBIT,"b=4,Y"}, {zBIT,"c=4,Y"}, {zBIT,"d=4,Y"}, {zBIT,"e=4,Y"}, {zBIT,"h=4,Y"}, {zBIT,"l=4,Y"}, {zBIT,"4,Y"},   {zBIT,"a=4,Y"}, {zBIT,"b=5,Y"}, {zBIT,"c=5,Y"}, {zBIT,"d=5,Y"}, {zBIT,"e=5,Y"}, {zBIT,"h=5,Y"}, {zBIT,"l=5,Y"}, {zBIT,"5,Y"},   {zBIT,"a=5,Y"},
	/* 7x */ {zBIT,"b=6,Y"}, {zBIT,"c=6,Y"}, {zBIT,"d=6,Y"}, {zBIT,"e=6,Y"}, {zBIT,"h=6,Y"}, {zBIT,"l=6,Y"}, {zBIT,"6,Y"},   {zBIT,"a=6,Y"}, {zBIT,"b=7,Y"}, {zBIT,"c=7,Y"}, {zBIT,"d=7,Y"}, {zBIT,"e=7,Y"}, {zBIT,"h=7,Y"}, {zBIT,"l=7,Y"}, {zBIT,"7,Y"},   {zBIT,"a=7,Y"},
	/* 8x */ {zRES,"b=0,Y"}, {zRES,"c=0,Y"}, {zRES,"d=0,Y"}, {zRES,"e=0,Y"}, {zRES,"h=0,Y"}, {zRES,"l=0,Y"}, {zRES,"0,Y"},   {zRES,"a=0,Y"}, {zRES,"b=1,Y"}, {zRES,"c=1,Y"}, {zRES,"d=1,Y"}, {zRES,"e=1,Y"}, {zRES,"h=1,Y"}, {zRES,"l=1,Y"}, {zRES,"1,Y"},   {zRES,"a=1,Y"},
	/* 9x */ {zRES,"b=2,Y"}, {zRES,"c=2,Y"}, {zRES,"d=2,Y"}, {zRES,"e=2,Y"}, {zRES,"h=2,Y"}, {zRES,"l=2,Y"}, {zRES,"2,Y"},   {zRES,"a=2,Y"}, {zRES,"b=3,Y"}, {zRES,"c=3,Y"}, {zRES,"d=3,Y"}, {zRES,"e=3,Y"}, {zRES,"h=3,Y"}, {zRES,"l=3,Y"}, {zRES,"3,Y"},   {zRES,"a=3,Y"},
	/* Ax */ {zRES,"b=4,Y"}, {zRES,"c=4,Y"}, {zRES,"d=4,Y"}, {zRES,"e=4,Y"}, {zRES,"h=4,Y"}, {zRES,"l=4,Y"}, {zRES,"4,Y"},   {zRES,"a=4,Y"}, {zRES,"b=5,Y"}, {zRES,"c=5,Y"}, {zRES,"d=5,Y"}, {zRES,"e=5,Y"}, {zRES,"h=5,Y"}, {zRES,"l=5,Y"}, {zRES,"5,Y"},   {zRES,"a=5,Y"},
	/* Bx */ {zRES,"b=6,Y"}, {zRES,"c=6,Y"}, {zRES,"d=6,Y"}, {zRES,"e=6,Y"}, {zRES,"h=6,Y"}, {zRES,"l=6,Y"}, {zRES,"6,Y"},   {zRES,"a=6,Y"}, {zRES,"b=7,Y"}, {zRES,"c=7,Y"}, {zRES,"d=7,Y"}, {zRES,"e=7,Y"}, {zRES,"h=7,Y"}, {zRES,"l=7,Y"}, {zRES,"7,Y"},   {zRES,"a=7,Y"},
	/* Cx */ {zSET,"b=0,Y"}, {zSET,"c=0,Y"}, {zSET,"d=0,Y"}, {zSET,"e=0,Y"}, {zSET,"h=0,Y"}, {zSET,"l=0,Y"}, {zSET,"0,Y"},   {zSET,"a=0,Y"}, {zSET,"b=1,Y"}, {zSET,"c=1,Y"}, {zSET,"d=1,Y"}, {zSET,"e=1,Y"}, {zSET,"h=1,Y"}, {zSET,"l=1,Y"}, {zSET,"1,Y"},   {zSET,"a=1,Y"},
	/* Dx */ {zSET,"b=2,Y"}, {zSET,"c=2,Y"}, {zSET,"d=2,Y"}, {zSET,"e=2,Y"}, {zSET,"h=2,Y"}, {zSET,"l=2,Y"}, {zSET,"2,Y"},   {zSET,"a=2,Y"}, {zSET,"b=3,Y"}, {zSET,"c=3,Y"}, {zSET,"d=3,Y"}, {zSET,"e=3,Y"}, {zSET,"h=3,Y"}, {zSET,"l=3,Y"}, {zSET,"3,Y"},   {zSET,"a=3,Y"},
	/* Ex */ {zSET,"b=4,Y"}, {zSET,"c=4,Y"}, {zSET,"d=4,Y"}, {zSET,"e=4,Y"}, {zSET,"h=4,Y"}, {zSET,"l=4,Y"}, {zSET,"4,Y"},   {zSET,"a=4,Y"}, {zSET,"b=5,Y"}, {zSET,"c=5,Y"}, {zSET,"d=5,Y"}, {zSET,"e=5,Y"}, {zSET,"h=5,Y"}, {zSET,"l=5,Y"}, {zSET,"5,Y"},   {zSET,"a=5,Y"},
	/* Fx */ {zSET,"b=6,Y"}, {zSET,"c=6,Y"}, {zSET,"d=6,Y"}, {zSET,"e=6,Y"}, {zSET,"h=6,Y"}, {zSET,"l=6,Y"}, {zSET,"6,Y"},   {zSET,"a=6,Y"}, {zSET,"b=7,Y"}, {zSET,"c=7,Y"}, {zSET,"d=7,Y"}, {zSET,"e=7,Y"}, {zSET,"h=7,Y"}, {zSET,"l=7,Y"}, {zSET,"7,Y"},   {zSET,"a=7,Y"},
};

// Binds the Z80 tables to the shared decoder. The five pages follow in the order base, CB, ED,
// DD/FD, DD CB/FD CB; they have the same type, so swapping two would compile and print wrong text.
// "%-4s " pads the name to four columns and adds a space, so the operands of "ld" and "call" start
// in the same column. The mask 0xffff keeps relative targets within 16 bits, and false turns off
// the operands of the FF00 page.
const zilog_dasm_model z80_dasm_model =
{
	mnemonics, step_flags, base_page, cb_page, ed_page, xy_page, xycb_page,
	"%-4s ", "$%04X", "$%04X", 0xffff, false
};

// Decodes one instruction for the given model: prefixes choose a page, an opcode byte chooses the
// entry, and the entry's args string is expanded letter by letter into buffer. Both byte pointers
// start at the instruction, and operands come from opram, so opcodes and data may be two different
// views of the same addresses. With the Z80 tables oprom is read up to index 1 and opram up to
// index 3. pc serves only to work out relative targets. The result is the length in bytes with the
// flags ORed in.
uint32_t zilog_dasm_disassemble(const zilog_dasm_model &model, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram)
{
	const zilog_dasm_entry *entry;
	// Only a starting value: in the Z80 tables the letters that print it, I, X and Y, occur in the
	// DD/FD pages alone, and the way to those pages sets it to ix or iy first.
	const char *ixy = "hl";
	// Signed, as an index displacement runs from -128 to 127. It is filled in early for DD CB and
	// FD CB, and otherwise by the letter X while the operands are printed.
	int8_t offset = 0;
	// Counts the bytes consumed, the first one already included, and doubles as the index of the
	// next operand byte. A letter that takes operand bytes must advance it by as many, because its
	// final value is the instruction length.
	uint32_t pos = 1;
	uint8_t op = oprom[0];

	// The order of these tests matters. CB is looked up for every model; after that a null ed_page
	// sends all other bytes, DD, ED and FD included, to the base page, so such a model needs
	// neither xy_page nor xycb_page.
	if (op == 0xcb)
		entry = &model.cb_page[oprom[pos++]];
	else if (model.ed_page == nullptr)
		entry = &model.base_page[op];
	else if (op == 0xed)
		entry = &model.ed_page[oprom[pos++]];
	else if (op == 0xdd || op == 0xfd)
	{
		// Both prefixes share the same pages and differ just in this name: DD 21 34 12 prints "ld
		// ix,$1234" and FD 21 34 12 prints "ld   iy,$1234".
		ixy = op == 0xdd ? "ix" : "iy";
		if (oprom[pos] == 0xcb)
		{
			// The displacement comes before the opcode, both as operands.
			offset = int8_t(opram[pos + 1]);
			// pos is still 1 here, on the CB byte. For DD CB 05 46 the displacement is opram[2] =
			// 05 and the opcode opram[3] = 46, which prints "bit  0,(ix+$05)".
			entry = &model.xycb_page[opram[pos + 2]];
			// Steps over CB, the displacement and the opcode, so pos is already the full length of
			// 4. The templates in xycb_page use Y and never X, and so take no further byte.
			pos += 3;
		}
		else
			entry = &model.xy_page[oprom[pos++]];
	}
	else
		entry = &model.base_page[op];

	// The line writer is given DASM_BUFFER_SIZE as the room in buffer, so the caller must pass a
	// buffer of at least that size.
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (entry->args == nullptr)
	{
		// Without operands the bare name is written, so "nop" or "exx" has no padding behind it.
		out.put("%s", model.mnemonics[entry->mnemonic]);
		// Prefix bytes are part of the length: ED B0 (ldir) returns 2 with the step-over flag,
		// while C9 (ret) returns 1 with the step-out flag.
		return pos | DASM_FLAG_SUPPORTED | model.step_flags(entry->mnemonic);
	}

	// The format belongs to the model, which so decides its own column layout. The mnemonic is the
	// only argument passed, so the format must hold one %s conversion and no other.
	out.put(model.mnemonic_format, model.mnemonics[entry->mnemonic]);
	// args is a small template: the capitals handled below, and "?", stand for a value or a name,
	// and other characters are copied. Operand bytes are taken from left to right, so a template
	// must name its operands in the order in which they lie in memory. DD 36 05 7F has the
	// template "X,B": X takes 05, then B takes 7F, giving "ld   (ix+$05),$7F" with a length of 4.
	for (const char *src = entry->args; *src != 0; src++)
	{
		// A separate copy, so that it can be cleared below while *src still holds the character to
		// print.
		char letter = *src;
		// Looks ahead for the templates "(F)" and "(C)", which stand for addresses in the page at
		// FF00 and exist only in a high_page model. The tests run from left to right, so a bracket
		// at the very end of the string fails on its terminator and src[2] is not read beyond it.
		if (model.high_page && letter == '(' && (src[1] == 'F' || src[1] == 'C') && src[2] == ')')
		{
			// F takes one operand byte as the low half of the address, so 44 prints "($FF44)". C
			// takes no byte, because the low half is then the register c.
			if (src[1] == 'F')
				out.put("($%04X)", 0xff00 + opram[pos++]);
			else
				out.put("($FF00+c)");
			// Passes over two of the three characters; the src++ of the loop passes over the
			// third, so the closing bracket, already printed, is not printed again.
			src += 2;
			continue;
		}
		// Zero matches none of the cases below, so these characters reach the default, which
		// prints *src; a "?" then appears as a plain question mark instead of a byte list. A, N,
		// W, B, O and V keep their meaning in both kinds of model.
		if (model.high_page && (letter == 'P' || letter == 'I' || letter == 'X' || letter == 'Y' || letter == '?'))
			letter = 0;   // no such operands: copied as they stand

		switch (letter)
		{
			// In the Z80 tables A is the target of a jump or call and N a 16-bit immediate; both
			// print the same way. The low byte comes first, so C3 34 12 prints "jp   $1234".
			case 'A':
			case 'N':
				out.put("$%04X", opram[pos] | (opram[pos + 1] << 8));
				// Advanced apart from the read above, because two pos++ in one expression would
				// have no defined order.
				pos += 2;
				break;
			// A word used as a memory address, printed in the format of the model so that another
			// processor can show addresses differently. For the Z80 it looks like A and N: 3A 00
			// 80 prints "ld   a,($8000)", where the brackets come from the template.
			case 'W':
				out.put(model.address_format, opram[pos] | (opram[pos + 1] << 8));
				pos += 2;
				break;
			// An immediate byte and a port number print alike: 3E 10 gives "ld   a,$10" and D3 10
			// gives "out  ($10),a". They differ only under high_page, where P has been cleared
			// above and B still takes its byte.
			case 'B':
			case 'P':
				out.put("$%02X", opram[pos++]);
				break;
			// pc + 2 is the address after the instruction, since the opcodes that use O in
			// base_page, djnz and the jr forms, are two bytes long. The byte is signed: at 0100,
			// 18 FE gives 0102 - 2 = $0100, a jump to itself. The mask wraps the target within the
			// address space: at 0000 a byte of 80 gives 2 - 128 = -126, shown as $FF82.
			case 'O':
				out.put(model.relative_format, (pc + 2 + int8_t(opram[pos++])) & model.relative_mask);
				break;
			// rst keeps its target in bits 3 to 5 of the opcode, so no byte is taken: EF & 38
			// gives $28. op is the first byte of the instruction, so V works only in the base
			// page; after a prefix it would mask the prefix instead.
			case 'V':
				out.put("$%02X", op & 0x38);
				break;
			// This also builds the index halves: for "Ih" the name is printed here and the h is
			// copied on the next turn, giving "ixh" or "iyh". Where a DD/FD instruction uses the
			// real h or l, the template has the letter without the I: DD 66 02 has "h,X" and
			// prints "ld   h,(ix+$02)".
			case 'I':
				out.put("%s", ixy);
				break;
			// X reads its displacement now and then prints as Y does; Y relies on the displacement
			// already read on the DD CB path. The two must not be mixed up in the tables: Y in
			// xy_page would show a displacement of 0 and leave the length one short, and X in
			// xycb_page would take a byte that belongs to the next instruction.
			case 'X':
				offset = int8_t(opram[pos++]);
				// fall through
			case 'Y':
				// The sign is printed apart from the magnitude, so the byte FE shows as
				// "(ix-$02)". offset is widened to int before it is negated, so -128 becomes 128
				// and prints as "-$80" instead of overflowing eight bits.
				out.put("(%s%c$%02x)", ixy, offset < 0 ? '-' : '+', offset < 0 ? -offset : offset);
				break;
			// Used with zDB for opcodes that have no entry of their own on a prefixed page; it
			// lists the raw bytes, so ED 00 prints "db   $ed,$00". The second byte was already
			// counted when the page was looked up, so pos is left alone and the length stays 2.
			case '?':
				out.put("$%02x,$%02x", op, oprom[1]);
				break;
			// Prints *src and not letter, which may have been cleared above. Register names,
			// digits, commas, the "=" of "b=Y" and the "*" on some of the neg entries pass through
			// here, so ED 4C prints "neg  *".
			default:
				out.put("%c", *src);
				break;
		}
	}
	// By now pos includes the operand bytes taken by the template: CD 34 12 returns 3 together
	// with the step-over flag. DASM_FLAG_SUPPORTED is set for the "db" lines as well, so it does
	// not tell whether the opcode had a name.
	return pos | DASM_FLAG_SUPPORTED | model.step_flags(entry->mnemonic);
}

// The device and the last argument are not used: the text depends on pc and the instruction bytes
// alone. Length, flags and the demands on buffer, oprom and opram are those of
// zilog_dasm_disassemble.
uint32_t z80_dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int)
{
	return zilog_dasm_disassemble(z80_dasm_model, buffer, pc, oprom, opram);
}
