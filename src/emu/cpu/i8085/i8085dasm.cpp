// i8085dasm.cpp - 8080 and 8085 disassembler. Rows 40-BF are the register
// moves and the accumulator group; the rest of the map is one table of texts,
// each with at most one operand: B a byte, W a word.
#include "emu/cpu/i8085/i8085dasm.h"

// One table row. The text doubles as a printf format when operand is set, so it must hold exactly
// one conversion that suits it: $%02x for B, $%04x for W.
struct i8085_text
{
	const char *text;
	// Also fixes the instruction length: 0 gives one byte, B two and W three.
	char        operand;   // 0, 'B' or 'W'
	// Debugger stepping hints, ORed into the return value as they stand; 0 for plain instructions
	// and jumps.
	uint32_t    flags;
};

// Marks calls and restarts, conditional ones included, since execution normally comes back to the
// following instruction.
const uint32_t OVER = DASM_FLAG_STEP_OVER;
// Marks returns, conditional ones included.
const uint32_t OUT = DASM_FLAG_STEP_OUT;

// Opcodes 00-3F.
static const i8085_text low_rows[64] =
{
	//        x0 / x8                      x1 / x9                     x2 / xA                      x3 / xB                 x4 / xC                x5 / xD                x6 / xE                      x7 / xF
	/* 00 */ {"nop",0,0},                 {"lxi  b,$%04x",'W',0},     {"stax b",0,0},              {"inx  b",0,0},         {"inr  b",0,0},        {"dcr  b",0,0},        {"mvi  b,$%02x",'B',0},      {"rlc",0,0},
	/* 08 */ {"dsub (*)",0,0},            {"dad  b",0,0},             {"ldax b",0,0},              {"dcx  b",0,0},         {"inr  c",0,0},        {"dcr  c",0,0},        {"mvi  c,$%02x",'B',0},      {"rrc",0,0},
	/* 10 */ {"asrh (*)",0,0},            {"lxi  d,$%04x",'W',0},     {"stax d",0,0},              {"inx  d",0,0},         {"inr  d",0,0},        {"dcr  d",0,0},        {"mvi  d,$%02x",'B',0},      {"ral",0,0},
	/* 18 */ {"rlde (*)",0,0},            {"dad  d",0,0},             {"ldax d",0,0},              {"dcx  d",0,0},         {"inr  e",0,0},        {"dcr  e",0,0},        {"mvi  e,$%02x",'B',0},      {"rar",0,0},
	/* 20 */ {"rim",0,0},                 {"lxi  h,$%04x",'W',0},     {"shld $%04x",'W',0},        {"inx  h",0,0},         {"inr  h",0,0},        {"dcr  h",0,0},        {"mvi  h,$%02x",'B',0},      {"daa",0,0},
	/* 28 */ {"ldeh $%02x (*)",'B',0},    {"dad  h",0,0},             {"lhld $%04x",'W',0},        {"dcx  h",0,0},         {"inr  l",0,0},        {"dcr  l",0,0},        {"mvi  l,$%02x",'B',0},      {"cma",0,0},
	/* 30 */ {"sim",0,0},                 {"lxi  sp,$%04x",'W',0},    {"stax $%04x",'W',0},        {"inx  sp",0,0},        {"inr  m",0,0},        {"dcr  m",0,0},        {"mvi  m,$%02x",'B',0},      {"stc",0,0},
	/* 38 */ {"ldes $%02x",'B',0},        {"dad sp",0,0},             {"ldax $%04x",'W',0},        {"dcx  sp",0,0},        {"inr  a",0,0},        {"dcr  a",0,0},        {"mvi  a,$%02x",'B',0},      {"cmf",0,0},
};

// Opcodes C0-FF.
static const i8085_text high_rows[64] =
{
	//        x0 / x8                      x1 / x9                     x2 / xA                      x3 / xB                       x4 / xC                       x5 / xD                       x6 / xE                x7 / xF
	/* C0 */ {"rnz",0,OUT},               {"pop  b",0,0},             {"jnz  $%04x",'W',0},        {"jmp  $%04x",'W',0},         {"cnz  $%04x",'W',OVER},      {"push b",0,0},               {"adi  $%02x",'B',0},  {"rst  0",0,OVER},
	/* C8 */ {"rz",0,OUT},                {"ret",0,OUT},              {"jz   $%04x",'W',0},        {"rstv 8 (*)",0,OVER},        {"cz   $%04x",'W',OVER},      {"call $%04x",'W',OVER},      {"aci  $%02x",'B',0},  {"rst  1",0,OVER},
	/* D0 */ {"rnc",0,OUT},               {"pop  d",0,0},             {"jnc  $%04x",'W',0},        {"out  $%02x",'B',0},         {"cnc  $%04x",'W',OVER},      {"push d",0,0},               {"sui  $%02x",'B',0},  {"rst  2",0,OVER},
	/* D8 */ {"rc",0,OUT},                {"shlx d (*)",0,0},         {"jc   $%04x",'W',0},        {"in   $%02x",'B',0},         {"cc   $%04x",'W',OVER},      {"jnx  $%04x (*)",'W',0},     {"sbi  $%02x",'B',0},  {"rst  3",0,OVER},
	/* E0 */ {"rpo",0,OUT},               {"pop  h",0,0},             {"jpo  $%04x",'W',0},        {"xthl",0,0},                 {"cpo  $%04x",'W',OVER},      {"push h",0,0},               {"ani  $%02x",'B',0},  {"rst  4",0,OVER},
	/* E8 */ {"rpe",0,OUT},               {"pchl",0,0},               {"jpe  $%04x",'W',0},        {"xchg",0,0},                 {"cpe  $%04x",'W',OVER},      {"lhlx d (*)",0,0},           {"xri  $%02x",'B',0},  {"rst  5",0,OVER},
	/* F0 */ {"rp",0,OUT},                {"pop  a",0,0},             {"jp   $%04x",'W',0},        {"di",0,0},                   {"cp   $%04x",'W',OVER},      {"push a",0,0},               {"ori  $%02x",'B',0},  {"rst  6",0,OVER},
	/* F8 */ {"rm",0,OUT},                {"sphl",0,0},               {"jm   $%04x",'W',0},        {"ei",0,0},                   {"cm   $%04x",'W',OVER},      {"jx   $%04x (*)",'W',0},     {"cpi  $%02x",'B',0},  {"rst  7",0,OVER},
};

// Indexed by the 3-bit register field of an opcode, so the order is fixed by the encoding. Index 6
// is m, the memory byte addressed by HL, not a register.
static const char registers[] = "bcdehlma";
// Indexed by opcode bits 3-5. The names are padded to five characters because the operand is
// printed straight after them.
static const char *const alu[8] = { "add  ", "adc  ", "sub  ", "sbb  ", "ana  ", "xra  ", "ora  ", "cmp  " };

// Writes one instruction as text and returns its length combined with the flags. The device is
// ignored, so 8080 and 8085 code gets the same mnemonics, and pc is not needed because jump and
// call operands are absolute addresses.
DASM_ENTRY(i8085_dasm)
{
	(void)device;
	(void)options;
	(void)pc;
	// The opcode is read from oprom but operand bytes from opram, so both pointers must refer to
	// the same instruction.
	uint8_t op = oprom[0];
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (op == 0x76)
	{
		// This has to be tested before the move range, where 76 would otherwise decode as "mov
		// m,m".
		out.put("hlt");
		return 1 | DASM_FLAG_SUPPORTED;
	}
	if (op >= 0x40 && op < 0x80)
	{
		// Destination is in bits 3-5, source in bits 0-2: 7E gives 7 and 6, hence "mov  a,m".
		out.put("mov  %c,%c", registers[(op >> 3) & 7], registers[op & 7]);
		return 1 | DASM_FLAG_SUPPORTED;
	}
	if (op >= 0x80 && op < 0xc0)
	{
		// For example, 96 has operation 2 and register 6, giving "sub  m".
		out.put("%s%c", alu[(op >> 3) & 7], registers[op & 7]);
		return 1 | DASM_FLAG_SUPPORTED;
	}

	// Opcodes 40-BF have already returned, so either index stays within 0-63; CD, for instance,
	// becomes entry 0D of the high table.
	const i8085_text &entry = op < 0x40 ? low_rows[op] : high_rows[op - 0xc0];
	uint32_t length = 1;
	// Operand bytes are read only when the entry calls for them.
	if (entry.operand == 'B')
	{
		out.put(entry.text, opram[1]);
		length = 2;
	}
	else if (entry.operand == 'W')
	{
		// The low byte comes first: CD 34 12 prints "call $1234".
		out.put(entry.text, opram[1] | (opram[2] << 8));
		length = 3;
	}
	else
		out.put("%s", entry.text);
	// The length, 1 to 3, shares one word with the flags; the call above returns 3 with the
	// step-over and supported flags.
	return length | entry.flags | DASM_FLAG_SUPPORTED;
}
