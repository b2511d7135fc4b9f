// s2650dasm.cpp - 2650 disassembler: the opcode map as runs of opcodes that
// share a text, the low two bits being the register or the condition.
#include "emu/cpu/s2650/s2650dasm.h"

#include <cstdio>
#include <cstring>

// Turns one 2650 instruction into a line of text. The entry function finds the run that covers the
// opcode, and the run's operand kind picks both the arguments handed to its format and the length
// of the instruction. Small helpers build the operand texts in static buffers and return pointers
// to them, so a text lasts until the same helper runs again. The format and the operand kind of a
// run must agree, because a number passed where the format expects a string would break the output
// call.
enum s2650_operand : uint8_t
{
	NONE,       // the text alone
	REG,        // ,%d: the register
	IMM,        // r, immediate
	REL,        // r, relative
	ABSDATA,    // absolute data address with index mode
	FLAGS_U,    // status flags, PSU names
	FLAGS_L,    // status flags, PSL names
	COND,       // the condition letter
	COND_REL,   // condition letter, relative
	COND_ABS,   // condition letter, absolute branch
	ZREL,       // zero-page relative
	ABS,        // absolute branch
	REG_REL,    // r, relative
	REG_ABS,    // r, absolute branch
	UNDEFINED   // the opcode byte
};

// The instruction length is not stored, as it follows from operand in the decoder's switch; flags
// carries only the step hints that are merged into the result.
struct s2650_run
{
	uint8_t     first, last;
	const char *format;
	uint8_t     operand;
	uint32_t    flags;
};

const uint32_t OVER = DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_STEP_OUT;

// The lookup compares the opcode with last alone and has no end test, so the runs must stay in
// ascending order, leave no gap and finish at 0xff. OVER marks the subroutine branches and also
// the birr, bira, bdrr and bdra loops; OUT marks retc and rete.
static const s2650_run runs[] =
{
	{0x00,0x03,"lodz,%d",REG,0},        {0x04,0x07,"lodi,%d %s",IMM,0},     {0x08,0x0b,"lodr,%d %s",REL,0},     {0x0c,0x0f,"loda,%s",ABSDATA,0},
	{0x10,0x11,"****   $%02X",UNDEFINED,0}, {0x12,0x12,"spsu",NONE,0},     {0x13,0x13,"spsl",NONE,0},
	{0x14,0x17,"retc   %c",COND,OUT},   {0x18,0x1b,"bctr,%c %s",COND_REL,0}, {0x1c,0x1f,"bcta,%c %s",COND_ABS,0},
	{0x20,0x23,"eorz,%d",REG,0},        {0x24,0x27,"eori,%d %s",IMM,0},     {0x28,0x2b,"eorr,%d %s",REL,0},     {0x2c,0x2f,"eora,%s",ABSDATA,0},
	{0x30,0x33,"redc,%d",REG,0},        {0x34,0x37,"rete   %c",COND,OUT},   {0x38,0x3b,"bstr,%c %s",COND_REL,OVER}, {0x3c,0x3f,"bsta,%c %s",COND_ABS,OVER},
	{0x40,0x40,"halt",NONE,0},          {0x41,0x43,"andz,%d",REG,0},        {0x44,0x47,"andi,%d %s",IMM,0},     {0x48,0x4b,"andr,%d %s",REL,0},
	{0x4c,0x4f,"anda,%s",ABSDATA,0},
	{0x50,0x53,"rrr,%d",REG,0},         {0x54,0x57,"rede,%d %s",IMM,0},     {0x58,0x5b,"brnr,%d %s",REG_REL,0}, {0x5c,0x5f,"brna,%d %s",REG_ABS,0},
	{0x60,0x63,"iorz,%d",REG,0},        {0x64,0x67,"iori,%d %s",IMM,0},     {0x68,0x6b,"iorr,%d %s",REL,0},     {0x6c,0x6f,"iora,%s",ABSDATA,0},
	{0x70,0x73,"redd,%d",REG,0},        {0x74,0x74,"cpsu   %s",FLAGS_U,0},  {0x75,0x75,"cpsl   %s",FLAGS_L,0},  {0x76,0x76,"ppsu   %s",FLAGS_U,0},
	{0x77,0x77,"ppsl   %s",FLAGS_L,0},  {0x78,0x7b,"bsnr,%d %s",REG_REL,OVER}, {0x7c,0x7f,"bsna,%d %s",REG_ABS,OVER},
	{0x80,0x83,"addz,%d",REG,0},        {0x84,0x87,"addi,%d %s",IMM,0},     {0x88,0x8b,"addr,%d %s",REL,0},     {0x8c,0x8f,"adda,%s",ABSDATA,0},
	{0x90,0x91,"****   $%02X",UNDEFINED,0}, {0x92,0x92,"lpsu",NONE,0},     {0x93,0x93,"lpsl",NONE,0},          {0x94,0x97,"dar,%d",REG,0},
	{0x98,0x9a,"bcfr,%c %s",COND_REL,0}, {0x9b,0x9b,"zbrr   %s",ZREL,0},    {0x9c,0x9e,"bcfa,%c %s",COND_ABS,0}, {0x9f,0x9f,"bxa    %s",ABS,0},
	{0xa0,0xa3,"subz,%d",REG,0},        {0xa4,0xa7,"subi,%d %s",IMM,0},     {0xa8,0xab,"subr,%d %s",REL,0},     {0xac,0xaf,"suba,%s",ABSDATA,0},
	{0xb0,0xb3,"wrtc,%d",REG,0},        {0xb4,0xb4,"tpsu   %s",FLAGS_U,0},  {0xb5,0xb5,"tpsl   %s",FLAGS_L,0},  {0xb6,0xb7,"****   $%02X",UNDEFINED,0},
	{0xb8,0xba,"bsfr,%c %s",COND_REL,OVER}, {0xbb,0xbb,"zbsr   %s",ZREL,OVER}, {0xbc,0xbe,"bsfa,%c %s",COND_ABS,OVER}, {0xbf,0xbf,"bsxa   %s",ABS,OVER},
	{0xc0,0xc0,"nop",NONE,0},           {0xc1,0xc3,"strz,%d",REG,0},        {0xc4,0xc7,"****   $%02X",UNDEFINED,0}, {0xc8,0xcb,"strr,%d %s",REL,0},
	{0xcc,0xcf,"stra,%s",ABSDATA,0},
	{0xd0,0xd3,"rrl,%d",REG,0},         {0xd4,0xd7,"wrte,%d %s",IMM,0},     {0xd8,0xdb,"birr,%d %s",REG_REL,OVER}, {0xdc,0xdf,"bira,%d %s",REG_ABS,OVER},
	{0xe0,0xe3,"comz,%d",REG,0},        {0xe4,0xe7,"comi,%d %s",IMM,0},     {0xe8,0xeb,"comr,%d %s",REL,0},     {0xec,0xef,"coma,%s",ABSDATA,0},
	{0xf0,0xf3,"wrtd,%d",REG,0},        {0xf4,0xf7,"tmi,%d  %s",IMM,0},     {0xf8,0xfb,"bdrr,%d %s",REG_REL,OVER}, {0xfc,0xff,"bdra,%d %s",REG_ABS,OVER},
};

// Indexed by the low two bits of the opcode. The bcfr, bcfa, bsfr and bsfa runs stop before their
// fourth opcode, which is another instruction, so they never print 'a'.
static const char conditions[4] = { 'z', 'p', 'm', 'a' };

// Operand texts of the instruction being decoded.
static char immediate_text[8];
static char relative_text[16];
static char absolute_text[16];
static char data_text[24];
static char flags_text[48];

static const char *immediate(uint8_t value)
{
	snprintf(immediate_text, sizeof(immediate_text), "$%02x", value);
	return immediate_text;
}

// Bit 7 marks indirection and the low seven bits are a signed displacement counted from the end of
// the two-byte instruction. At pc 1000h the byte 7eh gives 126 - 128 = -2, hence $1000. For the
// zero-page form -2 wraps to $1ffe.
static const char *relative(uint32_t pc, uint8_t value, bool zero_page)
{
	int displacement = value & 0x40 ? int(value & 0x7f) - 128 : value & 0x7f;
	uint32_t target = zero_page ? uint32_t(displacement) & 0x1fff : ((pc + 2 + displacement) & 0x1fff) | ((pc + 1) & 0x6000);
	snprintf(relative_text, sizeof(relative_text), "%s$%04x", value & 0x80 ? "*" : "", target);
	return relative_text;
}

// Branch addresses carry all 15 bits themselves, so no page is added: bytes 9fh 20h give *$1f20.
static const char *absolute(uint8_t high, uint8_t low)
{
	snprintf(absolute_text, sizeof(absolute_text), "%s$%04x", high & 0x80 ? "*" : "", ((high << 8) & 0x7fff) | low);
	return absolute_text;
}

// The top three bits of high choose the text: bit 7 is indirection, the other two the index mode.
// Only 13 address bits remain, so the page comes from pc. With r = 2 in page 0, bytes 61h 23h are
// mode 3 and give "0 $0123,r2".
static const char *data_address(uint32_t pc, int r, uint8_t high, uint8_t low)
{
	static const char *const modes[8] =
	{
		"%d %s", "0 %s,r%d+", "0 %s,r%d-", "0 %s,r%d", "%d *%s", "0 *%s,r%d+", "0 *%s,r%d-", "0 *%s,r%d"
	};
	char address[8];
	snprintf(address, sizeof(address), "$%04x", ((high & 0x1f) << 8) | ((pc + 1) & 0x6000) | low);
	int mode = high >> 5;
	// Without indexing, r is the data register and is printed first. In the indexed modes r is the
	// index and register 0 holds the data, so the arguments swap places to match the formats.
	if (mode == 0 || mode == 4)
		snprintf(data_text, sizeof(data_text), modes[mode], r, address);
	else
		snprintf(data_text, sizeof(data_text), modes[mode], address, r);
	return data_text;
}

static const char *status_flags(uint8_t value, bool lower)
{
	static const char *const upper_names[8] = { "sp0", "sp1", "sp2", "3", "4", "ii", "fo", "si" };
	static const char *const lower_names[6] = { "c", "com", "ovf", "wc", "rs", "idc" };
	static const char *const codes[4] = { nullptr, "p", "m", "cc" };
	flags_text[0] = 0;
	if (value == 0xff)
	{
		strcpy(flags_text, "all");
		return flags_text;
	}
	dasm_line out = { flags_text, sizeof(flags_text) };
	int top = 7;
	if (lower)
	{
		// The top two bits of the lower status byte are one condition code, not two flags, so they
		// are named together and the loop starts at bit 5. For example 81h gives "m+c".
		if (codes[value >> 6] != nullptr)
			out.put("%s+", codes[value >> 6]);
		top = 5;
	}
	for (int bit = top; bit >= 0; bit--)
		if (value & (1 << bit))
			out.put("%s+", lower ? lower_names[bit] : upper_names[bit]);
	// Each name was written with a plus sign behind it and the last one is cut here. A value of 0
	// leaves the text empty, and the test keeps the index from going below zero.
	size_t length = strlen(flags_text);
	if (length > 0)
		flags_text[length - 1] = 0;
	return flags_text;
}

DASM_ENTRY(s2650_disassemble)
{
	(void)device;
	(void)options;
	uint8_t op = oprom[0];
	const s2650_run *run = runs;
	while (op > run->last)
		run++;
	// For runs without a register or condition this value is computed but not passed on.
	int r = op & 3;
	// The second operand byte is the next one in memory; a page wrap between
	// them is not followed.
	uint8_t b1 = opram[1], b2 = opram[2];
	uint32_t length = 1;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	switch (run->operand)
	{
		case NONE: out.put("%s", run->format); break;
		case REG: out.put(run->format, r); break;
		case IMM: out.put(run->format, r, immediate(b1)); length = 2; break;
		case REL: case REG_REL: out.put(run->format, r, relative(pc, b1, false)); length = 2; break;
		case ABSDATA: out.put(run->format, data_address(pc, r, b1, b2)); length = 3; break;
		case FLAGS_U: out.put(run->format, status_flags(b1, false)); length = 2; break;
		case FLAGS_L: out.put(run->format, status_flags(b1, true)); length = 2; break;
		case COND: out.put(run->format, conditions[r]); break;
		case COND_REL: out.put(run->format, conditions[r], relative(pc, b1, false)); length = 2; break;
		case COND_ABS: out.put(run->format, conditions[r], absolute(b1, b2)); length = 3; break;
		case ZREL: out.put(run->format, relative(pc, b1, true)); length = 2; break;
		case ABS: out.put(run->format, absolute(b1, b2)); length = 3; break;
		case REG_ABS: out.put(run->format, r, absolute(b1, b2)); length = 3; break;
		// UNDEFINED lands here: the opcode byte itself is printed and the length stays 1, so a
		// listing resumes at the very next byte.
		default: out.put(run->format, op); break;
	}
	return length | run->flags | DASM_FLAG_SUPPORTED;
}
