// mcs51dasm.cpp - MCS-51 disassembler: one table of texts drawn as the
// opcode map and one list of register and bit names with the models that
// have them. In a text, I is "#$12", W "#$1234", L a 16-bit and J an 11-bit
// address, D a direct address, B a bit address and R a relative target.
#include "emu/cpu/mcs51/mcs51dasm.h"

#include <cstdio>
#include <cstring>

// Each record ties a name to one slot of a 512-entry table, whose lower half holds direct
// addresses and whose upper half holds bits. Index 0x088 is thus the byte tcon, and 0x188 is bit
// 88, it0.
struct mcs51_name
{
	// A model takes the record when this shares at least one bit with its feature value. The bits
	// have the same values as the MCS51_CAP_ constants: 1 for 8052, 4 for 80C52, 8 for DS5002FP.
	int32_t     mask;    // 0 every model; negative ends the list
	uint16_t    index;   // 0-255 direct addresses, 256 + b bit b
	const char *name;
};

// Order matters, because a later record for the same index replaces an earlier one. The general
// record must come before the special one: bit 0x1ad is "ie.5" for every model, then "et2" for
// those with feature 1. Direct addresses 20-7F have no record and are printed as numbers.
static const mcs51_name mcs51_dasm_names[] =
{
	{0,0x000,"rb0r0"},         {0,0x001,"rb0r1"},         {0,0x002,"rb0r2"},         {0,0x003,"rb0r3"},
	{0,0x004,"rb0r4"},         {0,0x005,"rb0r5"},         {0,0x006,"rb0r6"},         {0,0x007,"rb0r7"},
	{0,0x008,"rb1r0"},         {0,0x009,"rb1r1"},         {0,0x00a,"rb1r2"},         {0,0x00b,"rb1r3"},
	{0,0x00c,"rb1r4"},         {0,0x00d,"rb1r5"},         {0,0x00e,"rb1r6"},         {0,0x00f,"rb1r7"},
	{0,0x010,"rb2r0"},         {0,0x011,"rb2r1"},         {0,0x012,"rb2r2"},         {0,0x013,"rb2r3"},
	{0,0x014,"rb2r4"},         {0,0x015,"rb2r5"},         {0,0x016,"rb2r6"},         {0,0x017,"rb2r7"},
	{0,0x018,"rb3r0"},         {0,0x019,"rb3r1"},         {0,0x01a,"rb3r2"},         {0,0x01b,"rb3r3"},
	{0,0x01c,"rb3r4"},         {0,0x01d,"rb3r5"},         {0,0x01e,"rb3r6"},         {0,0x01f,"rb3r7"},
	{0,0x080,"p0"},            {0,0x081,"sp"},            {0,0x082,"dpl"},           {0,0x083,"dph"},
	{0,0x087,"pcon"},          {0,0x088,"tcon"},          {0,0x089,"tmod"},          {0,0x08a,"tl0"},
	{0,0x08b,"tl1"},           {0,0x08c,"th0"},           {0,0x08d,"th1"},           {0,0x090,"p1"},
	{0,0x098,"scon"},          {0,0x099,"sbuf"},          {0,0x0a0,"p2"},            {0,0x0a8,"ie"},
	{0,0x0b0,"p3"},            {0,0x0b8,"ip"},            {0,0x0d0,"psw"},           {0,0x0e0,"acc"},
	{0,0x0f0,"b"},             {1,0x0c8,"t2con"},         {1,0x0ca,"rcap2l"},        {1,0x0cb,"rcap2h"},
	{1,0x0cc,"tl2"},           {1,0x0cd,"th2"},           {4,0x0b7,"iph"},           {4,0x0a9,"saddr"},
	{4,0x0b9,"saden"},         {8,0x08e,"pwcm"},          {8,0x08f,"pwmp"},          {8,0x0c1,"crcr"},
	{8,0x0c2,"crcl"},          {8,0x0c3,"crch"},          {8,0x0c6,"mcon"},          {8,0x0c7,"ta"},
	{8,0x0cf,"rnr"},           {8,0x0d8,"rpctl"},         {8,0x0d9,"rps"},           {8,0x098,"i2con"},
	{8,0x099,"i2dat"},         {8,0x0d8,"i2cfg"},         {8,0x0f8,"i2sta"},         {0,0x188,"it0"},
	{0,0x189,"ie0"},           {0,0x18a,"it1"},           {0,0x18b,"ie1"},           {0,0x18c,"tr0"},
	{0,0x18d,"tf0"},           {0,0x18e,"tr1"},           {0,0x18f,"tf1"},           {0,0x198,"ri"},
	{0,0x199,"ti"},            {0,0x19a,"rb8"},           {0,0x19b,"tb8"},           {0,0x19c,"ren"},
	{0,0x19d,"sm2"},           {0,0x19e,"sm1"},           {0,0x19f,"sm0"},           {8,0x198,"xstp"},
	{8,0x199,"xstr"},          {8,0x19a,"cstp"},          {8,0x19b,"cstr"},          {8,0x19c,"carl"},
	{8,0x19d,"cdr"},           {8,0x19e,"idle"},          {8,0x19f,"cxa"},           {0,0x1a8,"ex0"},
	{0,0x1a9,"et0"},           {0,0x1aa,"ex1"},           {0,0x1ab,"et1"},           {0,0x1ac,"es"},
	{0,0x1ad,"ie.5"},          {0,0x1ae,"ie.6"},          {0,0x1af,"ea"},            {8,0x1ac,"ei2"},
	{1,0x1ad,"et2"},           {0,0x1b0,"rxd"},           {0,0x1b1,"txd"},           {0,0x1b2,"int0"},
	{0,0x1b3,"int1"},          {0,0x1b4,"t0"},            {0,0x1b5,"t1"},            {0,0x1b6,"wr"},
	{0,0x1b7,"rd"},            {0,0x1b8,"px0"},           {0,0x1b9,"pt0"},           {0,0x1ba,"px1"},
	{0,0x1bb,"pt1"},           {0,0x1bc,"ps"},            {0,0x1bd,"ip.5"},          {0,0x1be,"ip.6"},
	{0,0x1bf,"ip.7"},          {1,0x1bd,"pt2"},           {8,0x1bc,"pi2"},           {1,0x1c8,"cprl2"},
	{1,0x1c9,"ct2"},           {1,0x1ca,"tr2"},           {1,0x1cb,"exen2"},         {1,0x1cc,"tclk"},
	{1,0x1cd,"rclk"},          {1,0x1ce,"exf2"},          {1,0x1cf,"tf2"},           {0,0x1d0,"p"},
	{0,0x1d1,"psw.1"},         {0,0x1d2,"ov"},            {0,0x1d3,"rs0"},           {0,0x1d4,"rs1"},
	{0,0x1d5,"f0"},            {0,0x1d6,"ac"},            {0,0x1d7,"cy"},            {8,0x1d8,"rg0"},
	{8,0x1d9,"rpc"},           {8,0x1da,"dma"},           {8,0x1db,"ibi"},           {8,0x1dc,"ae"},
	{8,0x1dd,"exbs"},          {8,0x1de,"d8.6"},          {8,0x1df,"rnr"},           {8,0x1d8,"ct0"},
	{8,0x1d9,"ct1"},           {8,0x1da,"i2cfg.2"},       {8,0x1db,"i2cfg.3"},       {8,0x1dc,"tirun"},
	{8,0x1dd,"clrti"},         {8,0x1de,"masterq"},       {8,0x1df,"slaven"},        {8,0x1f8,"xstp"},
	{8,0x1f9,"xstr"},          {8,0x1fa,"makstp"},        {8,0x1fb,"makstr"},        {8,0x1fc,"xactv"},
	{8,0x1fd,"xdata"},         {8,0x1fe,"idle"},          {8,0x1ff,"i2sta.7"},
	{-1,0,nullptr},
};

// The count includes the end record, so a record lost or added by mistake stops the build. Change
// the number and the text together with the table. Neither order nor duplicates are checked.
static_assert(sizeof(mcs51_dasm_names) / sizeof(mcs51_dasm_names[0]) == 168, "167 names and the end");

struct mcs51_opcode
{
	// A mnemonic, then, if there are operands, one blank and the operand list. After the blank the
	// capitals I, W, L, J, D, B and R stand for operand bytes and every other character is printed
	// as it is, so register names there must stay in lower case.
	const char *text;
	// Merged by OR into the returned length, so these may only be DASM_FLAG_ bits that lie outside
	// it.
	uint32_t    flags;
};

// Set on acall, lcall and djnz: a debugger stepping over them can run on to the instruction that
// follows, past the whole subroutine or the remaining turns of the loop.
const uint32_t OVER = DASM_FLAG_STEP_OVER;
// Set on ret and reti, the instructions that leave a subroutine or an interrupt handler.
const uint32_t OUT = DASM_FLAG_STEP_OUT;

// The opcode byte is the index, so the position of an entry counts and the number in front of it
// is only a reading aid. All 256 must be present, since a missing one would leave a null text for
// strchr. ajmp and acall fill eight entries each because the top three opcode bits are part of
// their target address.
static const mcs51_opcode opcodes[256] =
{
	/* 00 */ {"nop", 0},
	/* 01 */ {"ajmp J", 0},
	/* 02 */ {"ljmp L", 0},
	/* 03 */ {"rr a", 0},
	/* 04 */ {"inc a", 0},
	/* 05 */ {"inc D", 0},
	/* 06 */ {"inc @r0", 0},
	/* 07 */ {"inc @r1", 0},
	/* 08 */ {"inc r0", 0},
	/* 09 */ {"inc r1", 0},
	/* 0A */ {"inc r2", 0},
	/* 0B */ {"inc r3", 0},
	/* 0C */ {"inc r4", 0},
	/* 0D */ {"inc r5", 0},
	/* 0E */ {"inc r6", 0},
	/* 0F */ {"inc r7", 0},
	/* 10 */ {"jbc B,R", 0},
	/* 11 */ {"acall J", OVER},
	/* 12 */ {"lcall L", OVER},
	/* 13 */ {"rrc a", 0},
	/* 14 */ {"dec a", 0},
	/* 15 */ {"dec D", 0},
	/* 16 */ {"dec @r0", 0},
	/* 17 */ {"dec @r1", 0},
	/* 18 */ {"dec r0", 0},
	/* 19 */ {"dec r1", 0},
	/* 1A */ {"dec r2", 0},
	/* 1B */ {"dec r3", 0},
	/* 1C */ {"dec r4", 0},
	/* 1D */ {"dec r5", 0},
	/* 1E */ {"dec r6", 0},
	/* 1F */ {"dec r7", 0},
	/* 20 */ {"jb B,R", 0},
	/* 21 */ {"ajmp J", 0},
	/* 22 */ {"ret", OUT},
	/* 23 */ {"rl a", 0},
	/* 24 */ {"add a,I", 0},
	/* 25 */ {"add a,D", 0},
	/* 26 */ {"add a,@r0", 0},
	/* 27 */ {"add a,@r1", 0},
	/* 28 */ {"add a,r0", 0},
	/* 29 */ {"add a,r1", 0},
	/* 2A */ {"add a,r2", 0},
	/* 2B */ {"add a,r3", 0},
	/* 2C */ {"add a,r4", 0},
	/* 2D */ {"add a,r5", 0},
	/* 2E */ {"add a,r6", 0},
	/* 2F */ {"add a,r7", 0},
	/* 30 */ {"jnb B,R", 0},
	/* 31 */ {"acall J", OVER},
	/* 32 */ {"reti", OUT},
	/* 33 */ {"rlc a", 0},
	/* 34 */ {"addc a,I", 0},
	/* 35 */ {"addc a,D", 0},
	/* 36 */ {"addc a,@r0", 0},
	/* 37 */ {"addc a,@r1", 0},
	/* 38 */ {"addc a,r0", 0},
	/* 39 */ {"addc a,r1", 0},
	/* 3A */ {"addc a,r2", 0},
	/* 3B */ {"addc a,r3", 0},
	/* 3C */ {"addc a,r4", 0},
	/* 3D */ {"addc a,r5", 0},
	/* 3E */ {"addc a,r6", 0},
	/* 3F */ {"addc a,r7", 0},
	/* 40 */ {"jc R", 0},
	/* 41 */ {"ajmp J", 0},
	/* 42 */ {"orl D,a", 0},
	/* 43 */ {"orl D,I", 0},
	/* 44 */ {"orl a,I", 0},
	/* 45 */ {"orl a,D", 0},
	/* 46 */ {"orl a,@r0", 0},
	/* 47 */ {"orl a,@r1", 0},
	/* 48 */ {"orl a,r0", 0},
	/* 49 */ {"orl a,r1", 0},
	/* 4A */ {"orl a,r2", 0},
	/* 4B */ {"orl a,r3", 0},
	/* 4C */ {"orl a,r4", 0},
	/* 4D */ {"orl a,r5", 0},
	/* 4E */ {"orl a,r6", 0},
	/* 4F */ {"orl a,r7", 0},
	/* 50 */ {"jnc R", 0},
	/* 51 */ {"acall J", OVER},
	/* 52 */ {"anl D,a", 0},
	/* 53 */ {"anl D,I", 0},
	/* 54 */ {"anl a,I", 0},
	/* 55 */ {"anl a,D", 0},
	/* 56 */ {"anl a,@r0", 0},
	/* 57 */ {"anl a,@r1", 0},
	/* 58 */ {"anl a,r0", 0},
	/* 59 */ {"anl a,r1", 0},
	/* 5A */ {"anl a,r2", 0},
	/* 5B */ {"anl a,r3", 0},
	/* 5C */ {"anl a,r4", 0},
	/* 5D */ {"anl a,r5", 0},
	/* 5E */ {"anl a,r6", 0},
	/* 5F */ {"anl a,r7", 0},
	/* 60 */ {"jz R", 0},
	/* 61 */ {"ajmp J", 0},
	/* 62 */ {"xrl D,a", 0},
	/* 63 */ {"xrl D,I", 0},
	/* 64 */ {"xrl a,I", 0},
	/* 65 */ {"xrl a,D", 0},
	/* 66 */ {"xrl a,@r0", 0},
	/* 67 */ {"xrl a,@r1", 0},
	/* 68 */ {"xrl a,r0", 0},
	/* 69 */ {"xrl a,r1", 0},
	/* 6A */ {"xrl a,r2", 0},
	/* 6B */ {"xrl a,r3", 0},
	/* 6C */ {"xrl a,r4", 0},
	/* 6D */ {"xrl a,r5", 0},
	/* 6E */ {"xrl a,r6", 0},
	/* 6F */ {"xrl a,r7", 0},
	/* 70 */ {"jnz R", 0},
	/* 71 */ {"acall J", OVER},
	/* 72 */ {"orl c,B", 0},
	/* 73 */ {"jmp @a+dptr", 0},
	/* 74 */ {"mov a,I", 0},
	/* 75 */ {"mov D,I", 0},
	/* 76 */ {"mov @r0,I", 0},
	/* 77 */ {"mov @r1,I", 0},
	/* 78 */ {"mov r0,I", 0},
	/* 79 */ {"mov r1,I", 0},
	/* 7A */ {"mov r2,I", 0},
	/* 7B */ {"mov r3,I", 0},
	/* 7C */ {"mov r4,I", 0},
	/* 7D */ {"mov r5,I", 0},
	/* 7E */ {"mov r6,I", 0},
	/* 7F */ {"mov r7,I", 0},
	/* 80 */ {"sjmp R", 0},
	/* 81 */ {"ajmp J", 0},
	/* 82 */ {"anl c,B", 0},
	/* 83 */ {"movc a,@a+pc", 0},
	/* 84 */ {"div ab", 0},
	/* 85 */ {"mov D,D", 0},
	/* 86 */ {"mov D,@r0", 0},
	/* 87 */ {"mov D,@r1", 0},
	/* 88 */ {"mov D,r0", 0},
	/* 89 */ {"mov D,r1", 0},
	/* 8A */ {"mov D,r2", 0},
	/* 8B */ {"mov D,r3", 0},
	/* 8C */ {"mov D,r4", 0},
	/* 8D */ {"mov D,r5", 0},
	/* 8E */ {"mov D,r6", 0},
	/* 8F */ {"mov D,r7", 0},
	/* 90 */ {"mov dptr,W", 0},
	/* 91 */ {"acall J", OVER},
	/* 92 */ {"mov B,c", 0},
	/* 93 */ {"movc a,@a+dptr", 0},
	/* 94 */ {"subb a,I", 0},
	/* 95 */ {"subb a,D", 0},
	/* 96 */ {"subb a,@r0", 0},
	/* 97 */ {"subb a,@r1", 0},
	/* 98 */ {"subb a,r0", 0},
	/* 99 */ {"subb a,r1", 0},
	/* 9A */ {"subb a,r2", 0},
	/* 9B */ {"subb a,r3", 0},
	/* 9C */ {"subb a,r4", 0},
	/* 9D */ {"subb a,r5", 0},
	/* 9E */ {"subb a,r6", 0},
	/* 9F */ {"subb a,r7", 0},
	/* A0 */ {"orl c,/B", 0},
	/* A1 */ {"ajmp J", 0},
	/* A2 */ {"mov c,B", 0},
	/* A3 */ {"inc dptr", 0},
	/* A4 */ {"mul ab", 0},
	/* A5 */ {"ill/rsv", 0},
	/* A6 */ {"mov @r0,D", 0},
	/* A7 */ {"mov @r1,D", 0},
	/* A8 */ {"mov r0,D", 0},
	/* A9 */ {"mov r1,D", 0},
	/* AA */ {"mov r2,D", 0},
	/* AB */ {"mov r3,D", 0},
	/* AC */ {"mov r4,D", 0},
	/* AD */ {"mov r5,D", 0},
	/* AE */ {"mov r6,D", 0},
	/* AF */ {"mov r7,D", 0},
	/* B0 */ {"anl c,/B", 0},
	/* B1 */ {"acall J", OVER},
	/* B2 */ {"cpl B", 0},
	/* B3 */ {"cpl c", 0},
	/* B4 */ {"cjne a,I,R", 0},
	/* B5 */ {"cjne a,D,R", 0},
	/* B6 */ {"cjne @r0,I,R", 0},
	/* B7 */ {"cjne @r1,I,R", 0},
	/* B8 */ {"cjne r0,I,R", 0},
	/* B9 */ {"cjne r1,I,R", 0},
	/* BA */ {"cjne r2,I,R", 0},
	/* BB */ {"cjne r3,I,R", 0},
	/* BC */ {"cjne r4,I,R", 0},
	/* BD */ {"cjne r5,I,R", 0},
	/* BE */ {"cjne r6,I,R", 0},
	/* BF */ {"cjne r7,I,R", 0},
	/* C0 */ {"push D", 0},
	/* C1 */ {"ajmp J", 0},
	/* C2 */ {"clr B", 0},
	/* C3 */ {"clr c", 0},
	/* C4 */ {"swap a", 0},
	/* C5 */ {"xch a,D", 0},
	/* C6 */ {"xch a,@r0", 0},
	/* C7 */ {"xch a,@r1", 0},
	/* C8 */ {"xch a,r0", 0},
	/* C9 */ {"xch a,r1", 0},
	/* CA */ {"xch a,r2", 0},
	/* CB */ {"xch a,r3", 0},
	/* CC */ {"xch a,r4", 0},
	/* CD */ {"xch a,r5", 0},
	/* CE */ {"xch a,r6", 0},
	/* CF */ {"xch a,r7", 0},
	/* D0 */ {"pop D", 0},
	/* D1 */ {"acall J", OVER},
	/* D2 */ {"setb B", 0},
	/* D3 */ {"setb c", 0},
	/* D4 */ {"da a", 0},
	/* D5 */ {"djnz D,R", OVER},
	/* D6 */ {"xchd a,@r0", 0},
	/* D7 */ {"xchd a,@r1", 0},
	/* D8 */ {"djnz r0,R", OVER},
	/* D9 */ {"djnz r1,R", OVER},
	/* DA */ {"djnz r2,R", OVER},
	/* DB */ {"djnz r3,R", OVER},
	/* DC */ {"djnz r4,R", OVER},
	/* DD */ {"djnz r5,R", OVER},
	/* DE */ {"djnz r6,R", OVER},
	/* DF */ {"djnz r7,R", OVER},
	/* E0 */ {"movx a,@dptr", 0},
	/* E1 */ {"ajmp J", 0},
	/* E2 */ {"movx a,@r0", 0},
	/* E3 */ {"movx a,@r1", 0},
	/* E4 */ {"clr a", 0},
	/* E5 */ {"mov a,D", 0},
	/* E6 */ {"mov a,@r0", 0},
	/* E7 */ {"mov a,@r1", 0},
	/* E8 */ {"mov a,r0", 0},
	/* E9 */ {"mov a,r1", 0},
	/* EA */ {"mov a,r2", 0},
	/* EB */ {"mov a,r3", 0},
	/* EC */ {"mov a,r4", 0},
	/* ED */ {"mov a,r5", 0},
	/* EE */ {"mov a,r6", 0},
	/* EF */ {"mov a,r7", 0},
	/* F0 */ {"movx @dptr,a", 0},
	/* F1 */ {"acall J", OVER},
	/* F2 */ {"movx @r0,a", 0},
	/* F3 */ {"movx @r1,a", 0},
	/* F4 */ {"cpl a", 0},
	/* F5 */ {"mov D,a", 0},
	/* F6 */ {"mov @r0,a", 0},
	/* F7 */ {"mov @r1,a", 0},
	/* F8 */ {"mov r0,a", 0},
	/* F9 */ {"mov r1,a", 0},
	/* FA */ {"mov r2,a", 0},
	/* FB */ {"mov r3,a", 0},
	/* FC */ {"mov r4,a", 0},
	/* FD */ {"mov r5,a", 0},
	/* FE */ {"mov r6,a", 0},
	/* FF */ {"mov r7,a", 0},
};

// Tries the bit's own name, then the name of the register that holds it plus a bit number, then
// plain numbers. With the base names, bit D7 gives "cy", bit E3 gives "acc.3" and bit C9 gives
// "$C8.1".
const char *mcs51_bit_name(mcs51_name_table names, uint8_t bit)
{
	// One buffer serves every formatted result, so the next formatted call overwrites it. That is
	// enough here because no opcode text has more than one B and the result is printed at once.
	// Copy it to keep it longer.
	static char text[32];
	// Bits 80-FF lie in the SFRs, bits 00-7F in internal RAM bytes 20-2F.
	if (bit >= 0x80)
	{
		// The largest index is 256 + 255 = 511, the last entry of the table, so the caller must
		// pass all 512 entries.
		if (names[256 + bit] != nullptr)
			return names[256 + bit];
		// A bit-addressable SFR sits at a multiple of 8 and its eight bits are numbered from that
		// address, so clearing the low three bits of the bit number gives the register.
		if (names[bit & 0xf8] != nullptr)
			snprintf(text, sizeof(text), "%s.%d", names[bit & 0xf8], bit & 7);
		else
			snprintf(text, sizeof(text), "$%02X.%d", bit & 0xf8, bit & 7);
	}
	else
		snprintf(text, sizeof(text), "$%02X.%d", (bit >> 3) | 0x20, bit & 7);
	return text;
}

// Gives the register name of a direct address, or its number, such as "$30", when the model has no
// name for it.
const char *mcs51_data_name(mcs51_name_table names, uint8_t address)
{
	// Four buffers are used in turn, so a caller can hold up to four results at once, as for the
	// two operands of mov direct,direct. The fifth call reuses the first buffer. Wrapping of the
	// counter does no harm, as its range is a multiple of 4.
	static char text[4][32];
	static unsigned next;
	char *buffer = text[next++ % 4];
	// Known names are copied too, so the result is in one of the four buffers in either case.
	if (names[address] != nullptr)
		snprintf(buffer, 32, "%s", names[address]);
	else
		snprintf(buffer, 32, "$%02X", address);
	return buffer;
}

// Walks the operand text twice, first to add up the instruction length and then to print. The
// opcode comes from oprom and the operand bytes from opram, both indexed from the start of the
// instruction, so opram[0] is not read. The result holds the length in bytes (1 to 3) merged with
// the step flags and DASM_FLAG_SUPPORTED.
uint32_t mcs51_dasm_common(mcs51_name_table names, char *buffer, uint32_t pc, const uint8_t *oprom,
                           const uint8_t *opram)
{
	uint8_t op = oprom[0];
	const char *text = opcodes[op].text;
	// The size is assumed, not passed in: the caller's buffer must hold DASM_BUFFER_SIZE
	// characters.
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	const char *blank = strchr(text, ' ');
	// A text without a blank, such as "nop" or "ret", has no operands and is one byte long.
	if (blank == nullptr)
	{
		out.put("%s", text);
		return 1 | opcodes[op].flags | DASM_FLAG_SUPPORTED;
	}

	// the length first: relative targets count from the end
	uint32_t length = 1;
	// A 16-bit operand adds two bytes, the other capitals one, and the rest nothing. "cjne a,I,R"
	// gives 1 + 1 + 1 = 3, "mov dptr,W" gives 1 + 2 = 3, and "rr a" stays at 1.
	for (const char *c = blank + 1; *c != 0; c++)
		length += *c == 'W' || *c == 'L' ? 2 : *c == 'I' || *c == 'J' || *c == 'D' || *c == 'B' || *c == 'R' ? 1 : 0;

	// mov direct,direct: the source byte comes first
	uint32_t pos = 1;
	// The text names the destination first, so the two operand bytes are read crosswise through 3
	// - pos. For 85 30 40 the first D reads byte 2 and the second byte 1, which prints "mov
	// $40,$30".
	bool swap = op == 0x85;
	// The precision stops the copy at the blank, since the mnemonic has no terminator of its own,
	// and the width pads it to six columns. The longest mnemonics with operands have five letters,
	// so a space remains before the operands.
	out.put("%-6.*s", int(blank - text), text);
	for (const char *c = blank + 1; *c != 0; c++)
	{
		uint32_t at = swap && *c == 'D' ? 3 - pos : pos;
		switch (*c)
		{
			case 'I': out.put("#$%02X", opram[at]); pos++; break;
			// 16-bit operands are stored high byte first: 90 12 34 prints #$1234.
			case 'W': out.put("#$%04X", (opram[at] << 8) | opram[at + 1]); pos += 2; break;
			case 'L': out.put("$%04X", (opram[at] << 8) | opram[at + 1]); pos += 2; break;
			// The target lies in the 2K page of the next instruction, hence pc + 2. The opcode's
			// top three bits supply address bits 8-10 and the operand the low byte. For 21 10 at
			// 07FE the page is 0800, so the target is 0800 + 0100 + 10 = 0910. The mask also drops
			// a carry past FFFF.
			case 'J': out.put("$%04X", ((pc + 2) & 0xf800) | ((op >> 5) << 8) | opram[at]); pos++; break;
			case 'D': out.put("%s", mcs51_data_name(names, opram[at])); pos++; break;
			case 'B': out.put("%s", mcs51_bit_name(names, opram[at])); pos++; break;
			// The byte is signed and counts from the end of the whole instruction, which is why
			// the length had to be known before printing. 80 FE at 0100 gives 0100 + 2 - 2 = 0100,
			// a jump to itself. The mask wraps targets around the 64K program space.
			case 'R': out.put("$%04X", (pc + length + int8_t(opram[at])) & 0xffff); pos++; break;
			default: out.put("%c", *c); break;
		}
	}
	return length | opcodes[op].flags | DASM_FLAG_SUPPORTED;
}

// One model's names: base names, then those whose mask shares a bit with
// the model's; later records win.
struct mcs51_model_names
{
	// Slots without a record must stay null, because the name functions test for that before they
	// fall back to numbers. Nothing here clears them, so an object of this type needs static
	// storage or explicit zeroing.
	const char *names[512];
	bool        built;
};

// Fills the table on the first call and returns the same one afterwards. The features count only
// on that first call, so a table must not be shared between models.
static mcs51_name_table model_names(mcs51_model_names &model, int32_t features)
{
	if (!model.built)
	{
		// The end test must come first: a mask of -1 has every bit set and would match any model
		// with a nonzero feature value.
		for (const mcs51_name *entry = mcs51_dasm_names; entry->mask >= 0; entry++)
			if (entry->mask == 0 || (entry->mask & features) != 0)
				model.names[entry->index] = entry->name;
		model.built = true;
	}
	return model.names;
}

// Each expansion has its own static table, which keeps the names of one model out of another's and
// is zeroed before first use. The casts to void keep the compiler quiet about the two parameters
// not used here.
#define MCS51_ENTRY(name, features) \
	DASM_ENTRY(name) \
	{ \
		(void)device; \
		(void)options; \
		static mcs51_model_names model; \
		return mcs51_dasm_common(model_names(model, features), buffer, pc, oprom, opram); \
	}

// The second argument is the sum of the model's feature bits. 0x07 takes the 8052 names as well as
// the 80C52 ones, and 0x0a is 2 + 8. No record uses mask 2 at present, so 0x00 and 0x02 give the
// same names.
MCS51_ENTRY(mcs51_disassemble, 0x00)
MCS51_ENTRY(i8052_disassemble, 0x01)
MCS51_ENTRY(i80c51_disassemble, 0x02)
MCS51_ENTRY(i80c52_disassemble, 0x07)
MCS51_ENTRY(ds5002fp_disassemble, 0x0a)
