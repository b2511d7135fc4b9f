// The M65C02 and M65SC02 on their own table, and the DECO CPU16: answers,
// resets, interrupt entries, bus sequences, programs assembled for the
// 65C02 and the 65SC02, and the functional test through the runner.
#include "m6502machine.h"

using namespace m6502test;

namespace {

const cpu_test_core m65c02_core = make_core(m65c02_get_info);
const cpu_test_core m65sc02_core = make_core(m65sc02_get_info);
const cpu_test_core deco16_core = make_core(deco16_get_info);

class cmos_cases : public m6502_fixture
{
protected:
	// A plain boot() in these tests starts the 65C02; the other two cores have to be passed by
	// name.
	cmos_cases() : m6502_fixture(m65c02_core) {}
};

TEST_F(cmos_cases, AnswersOfTheThreeTypes)
{
	struct answer
	{
		const cpu_test_core *core;
		const char *         name, *family, *version;
		int                  subtype;
	};
	for (const answer &a : { answer{ &m65c02_core, "M65C02", "Mostek 6502", "1.2", SUBTYPE_65C02 },
	                         answer{ &m65sc02_core, "M65SC02", "Metal Oxid Semiconductor MOS 6502", "1.0beta", SUBTYPE_65SC02 },
	                         answer{ &deco16_core, "DECO CPU16", "DECO", "0.1", SUBTYPE_DECO16 } })
	{
		SCOPED_TRACE(a.name);
		boot(*a.core);
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), a.name);
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), a.family);
		EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), a.version);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + M6502_SUBTYPE), a.subtype);
		// Only the DECO answers a second address bus, 8 bits wide, which its port instructions
		// use.
		EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH_2), a.subtype == SUBTYPE_DECO16 ? 8 : 0);
		shutdown();
	}
}

TEST_F(cmos_cases, ResetsAndNmiEntries)
{
	boot();
	set_reg("P", 0xff);
	reset_cpu();
	EXPECT_EQ(reg("P"), 0x36u) << "the 65C02 reset clears D";
	load(0xfffa, { 0x00, 0x30 });
	set_reg("P", 0x38);
	assert_nmi();
	EXPECT_EQ(reg("PC"), 0x3000u);
	EXPECT_EQ(reg("D"), 0u) << "its NMI clears D";

	boot(deco16_core);
	load(0xfff0, { 0x12, 0x34 });
	watch_memory(0xfff0, 0xffff);
	clear_recorder();
	reset_cpu();
	EXPECT_EQ(reg("PC"), 0x1234u) << "the DECO vectors are high byte first";
	// The reset makes two reads at FFFCh and FFFDh whose values do not reach PC. It then fetches
	// the DECO vector, the low byte 34h from FFF1h before the high byte 12h from FFF0h.
	ASSERT_EQ(memory_accesses().size(), 4u);
	EXPECT_EQ(memory_accesses()[0].address, 0xfffcu);
	EXPECT_EQ(memory_accesses()[1].address, 0xfffdu);
	EXPECT_EQ(memory_accesses()[2].address, 0xfff1u);
	EXPECT_EQ(memory_accesses()[3].address, 0xfff0u);
}

TEST_F(cmos_cases, IrqIsTakenAfterTheFirstInstruction)
{
	boot();
	load(0xfffe, { 0x00, 0x30 });
	load(CODE, { 0xea, 0xea });
	set_reg("PC", CODE);
	set_reg("P", 0x30);
	assert_irq();
	// The request is already pending, yet the NOP runs first. Its 2 cycles and the 7 of the entry
	// are returned by the same step.
	EXPECT_EQ(step(), 2 + 7);
	EXPECT_EQ(reg("PC"), 0x3000u);
	// The entry pushes PCH at 01FFh, PCL at 01FEh and P at 01FDh. The saved low byte is that of
	// the second NOP, the instruction that RTI would go back to.
	EXPECT_EQ(peek(0x01fe), (CODE + 1) & 0xff);
}

TEST_F(cmos_cases, IrqAfterCliComesAfterTheNextInstruction)
{
	boot();
	load(0xfffe, { 0x00, 0x30 });
	load(CODE, { 0xea, 0x58, 0xea, 0xea });
	set_reg("PC", CODE);
	set_reg("P", 0x34);
	assert_irq();
	EXPECT_EQ(step(), 2) << "I set: the request is dropped";
	EXPECT_EQ(step(), 2) << "CLI";
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(step(), 2 + 7) << "the NOP after CLI, then the IRQ";
	EXPECT_EQ(reg("PC"), 0x3000u);
	// The return address is CODE + 3, which proves that the NOP at CODE + 2 ran between the CLI
	// and the entry.
	EXPECT_EQ(peek(0x01fe), (CODE + 3) & 0xff);
}

/* ----- bus sequences of the 65C02 table ----- */

TEST_F(cmos_cases, BusSequences)
{
	// Each row gives the start PC, the code, registers and memory, the watched address range, the
	// accesses expected in it with their cycle counted from 0, the total cycles and, in some rows,
	// the final PC. Accesses outside the range are not listed: LDA (zp) costs 5 cycles but shows
	// only its two pointer reads. For LDA abs,X, 20F0h + 20h = 2110h crosses a page, so cycle 3
	// reads the operand byte at 1002h again before the real read in cycle 4. BBR0 at 12EEh ends at
	// 12F1h + 40h = 1331h, and its 6 cycles are 4, one for the branch and one for the page.
	run_bus_cases({
		{ "ADC # with D set reads the operand again", 0x1000, { 0x69, 0x01 }, { { "A", 0x99 }, { "P", 0x38 } }, {},
		  0x1000, 0x1001, { R(0x1000, 0x69, 0), R(0x1001, 0x01, 1), R(0x1001, 0x01, 2) }, 3 },
		{ "ADC # with D clear", 0x1000, { 0x69, 0x01 }, { { "A", 0x99 } }, {}, 0x1000, 0x1001,
		  { R(0x1000, 0x69, 0), R(0x1001, 0x01, 1) }, 2 },
		{ "LDA abs,X across a page reads its last operand byte", 0x1000, { 0xbd, 0xf0, 0x20 }, { { "X", 0x20 } },
		  {}, 0x1002, 0x21ff, { R(0x1002, 0x20, 2), R(0x1002, 0x20, 3), R(0x2110, 0, 4) }, 5 },
		{ "LDA abs,X within the page", 0x1000, { 0xbd, 0xf0, 0x20 }, { { "X", 0x0f } }, {}, 0x1002, 0x21ff,
		  { R(0x1002, 0x20, 2), R(0x20ff, 0, 3) }, 4 },
		{ "STA abs,Y with Y 0 reads its last operand byte", 0x1000, { 0x99, 0x00, 0x30 }, { { "Y", 0 }, { "A", 0x5a } },
		  {}, 0x1002, 0x30ff, { R(0x1002, 0x30, 2), R(0x1002, 0x30, 3), W(0x3000, 0x5a, 4) }, 5 },
		{ "LDA abs,X whose PC wraps reads FFFFh", 0xfffd, { 0xbd, 0xf0, 0x20 }, { { "X", 0x20 } }, {}, 0xff00, 0xffff,
		  { R(0xfffd, 0xbd, 0), R(0xfffe, 0xf0, 1), R(0xffff, 0x20, 2), R(0xffff, 0x20, 3) }, 5, 0x0000 },
		{ "ASL abs,X reads twice and writes once", 0x1000, { 0x1e, 0x00, 0x20 }, { { "X", 1 } },
		  { { 0x2001, { 0x81 } } }, 0x1002, 0x2001,
		  { R(0x1002, 0x20, 2), R(0x1002, 0x20, 3), R(0x2001, 0x81, 4), R(0x2001, 0x81, 5), W(0x2001, 0x02, 6) }, 7 },
		{ "a taken BPL across a page reads its offset again", 0x12ef, { 0x10, 0x40 }, {}, {}, 0x1200, 0x12ff,
		  { R(0x12ef, 0x10, 0), R(0x12f0, 0x40, 1), R(0x12f1, 0, 2), R(0x12f0, 0x40, 3) }, 4, 0x1331 },
		{ "BRA backwards across a page", 0x1200, { 0x80, 0xfd }, {}, {}, 0x1100, 0x12ff,
		  { R(0x1200, 0x80, 0), R(0x1201, 0xfd, 1), R(0x1202, 0, 2), R(0x1201, 0xfd, 3) }, 4, 0x11ff },
		{ "BBR0 taken across a page", 0x12ee, { 0x0f, 0x10, 0x40 }, {}, { { 0x0010, { 0xfe } } }, 0x0010, 0x0010,
		  { R(0x0010, 0xfe, 2) }, 6, 0x1331 },
		{ "BBR0 not taken", 0x12ee, { 0x0f, 0x10, 0x40 }, {}, { { 0x0010, { 0x01 } } }, 0x0010, 0x0010,
		  { R(0x0010, 0x01, 2) }, 4, 0x12f1 },
		{ "BBS7 taken within the page", 0x1200, { 0xff, 0x10, 0x10 }, {}, { { 0x0010, { 0x80 } } }, 0x0010, 0x0010,
		  { R(0x0010, 0x80, 2) }, 5, 0x1213 },
		{ "JMP (12FFh) takes its high byte from 1300h", CODE, { 0x6c, 0xff, 0x12 }, {},
		  { { 0x12ff, { 0x34 } }, { 0x1300, { 0x56 } } }, CODE, 0x1300,
		  { R(CODE, 0x6c, 0), R(CODE + 1, 0xff, 1), R(CODE + 2, 0x12, 2), R(0x12ff, 0x34, 3), R(CODE + 2, 0x12, 4),
		    R(0x1300, 0x56, 5) }, 6, 0x5634 },
		{ "JMP (12F0h,X) across a page", CODE, { 0x7c, 0xf0, 0x12 }, { { "X", 0x20 } }, { { 0x1310, { 0x00, 0x30 } } },
		  CODE, 0x1311,
		  { R(CODE, 0x7c, 0), R(CODE + 1, 0xf0, 1), R(CODE + 2, 0x12, 2), R(CODE + 2, 0x12, 3), R(CODE + 2, 0x12, 4),
		    R(0x1310, 0x00, 5), R(0x1311, 0x30, 6) }, 7, 0x3000 },
		{ "RMB3 reads twice and writes once", CODE, { 0x37, 0x10 }, {}, { { 0x0010, { 0xff } } }, 0x0010, 0x0010,
		  { R(0x0010, 0xff, 2), R(0x0010, 0xff, 3), W(0x0010, 0xf7, 4) }, 5 },
		{ "SMB7", CODE, { 0xf7, 0x10 }, {}, { { 0x0010, { 0x00 } } }, 0x0010, 0x0010,
		  { R(0x0010, 0x00, 2), R(0x0010, 0x00, 3), W(0x0010, 0x80, 4) }, 5 },
		{ "PHY with S 00h writes 0100h", CODE, { 0x5a }, { { "S", 0x00 }, { "Y", 0x77 } }, {}, 0x0100, 0x01ff,
		  { W(0x0100, 0x77, 2) }, 3 },
		{ "PLX with S FFh pulls from 0100h", CODE, { 0xfa }, {}, { { 0x0100, { 0x80 } } }, 0x0100, 0x01ff,
		  { R(0x01ff, 0, 2), R(0x0100, 0x80, 3) }, 4 },
		{ "STZ zp,X wraps in page zero", CODE, { 0x74, 0xf0 }, { { "X", 0x20 } }, { { 0x0010, { 0x55 } } }, 0x0000,
		  0x00ff, { R(0x00f0, 0, 2), W(0x0010, 0x00, 3) }, 4 },
		{ "LDA (zp) with ZPL FFh", CODE, { 0xb2, 0xff }, {}, { { 0x00ff, { 0x34 } }, { 0x0000, { 0x12 } } }, 0x0000,
		  0x00ff, { R(0x00ff, 0x34, 2), R(0x0000, 0x12, 3) }, 5 },
		{ "NOP 03: one byte, one cycle", CODE, { 0x03 }, {}, {}, 0, 0, {}, 1, CODE + 1 },
		{ "NOP 02: two bytes, two cycles", CODE, { 0x02, 0xff }, {}, {}, 0, 0, {}, 2, CODE + 2 },
		{ "NOP 44: a read of zero page", CODE, { 0x44, 0x10 }, {}, {}, 0x0010, 0x0010, { R(0x0010, 0, 2) }, 3, CODE + 2 },
		{ "NOP DC: abs,X", CODE, { 0xdc, 0x00, 0x20 }, { { "X", 1 } }, {}, 0x2000, 0x2001, { R(0x2001, 0, 4) }, 5,
		  CODE + 3 },
		{ "NOP 5C: nine cycles, three bytes", CODE, { 0x5c, 0x00, 0x20 }, { { "X", 1 } }, {}, CODE + 2, 0x2001,
		  { R(CODE + 2, 0x20, 2), R(CODE + 2, 0x20, 3), R(0x2001, 0, 4), R(CODE + 3, 0, 5), R(CODE + 3, 0, 6),
		    R(CODE + 3, 0, 7), R(CODE + 3, 0, 8) }, 9, CODE + 3 },
		{ "BRK", CODE, { 0x00, 0x00 }, {}, { { 0xfffe, { 0x00, 0x30 } } }, 0x0100, 0x01ff,
		  { W(0x01ff, 0x04, 2), W(0x01fe, 0x02, 3), W(0x01fd, 0x30 | 0x10, 4) }, 7, 0x3000 },
	});
}

// In decimal mode N and Z follow the corrected result: 99h + 01h gives 00h with Z set and N clear.
// The immediate form takes 3 cycles instead of 2. V still comes out set for 50h + 50h, although
// the decimal result is 00h.
TEST_F(cmos_cases, FlagsAndResults)
{
	const std::vector<std::pair<const char *, uint64_t>> none;
	// 58h + 46h + 1 is decimal 105, so A holds 05h and C the hundred. TSB and TRB set Z from A and
	// the old memory value: 0Fh & F0h is 0, so Z is 1 although FFh is stored. BRK pushes 2Fh | 10h
	// = 3Fh and then clears D, leaving 27h. The JMP to itself takes 6 cycles, which does not
	// divide 1000, so the exact 1000 shows that the core uses up the rest of the slice instead of
	// running whole jumps.
	run_cases({
		cpu_case("ADC # decimal 99h + 01h").code({ 0x69, 0x01 }).reg("A", 0x99).reg("P", 0x38)
		    .expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1).expect_reg("N", 0).expect_reg("V", 0).cycles(3),
		cpu_case("ADC # decimal 50h + 50h").code({ 0x69, 0x50 }).reg("A", 0x50).reg("P", 0x38)
		    .expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("V", 1).expect_reg("Z", 1).expect_reg("N", 0),
		cpu_case("ADC # decimal 58h + 46h + 1").code({ 0x69, 0x46 }).reg("A", 0x58).reg("P", 0x39)
		    .expect_reg("A", 0x05).expect_reg("C", 1).expect_reg("V", 1).expect_reg("N", 0),
		cpu_case("SBC # decimal 00h - 01h").code({ 0xe9, 0x01 }).reg("A", 0x00).reg("P", 0x39)
		    .expect_reg("A", 0x99).expect_reg("C", 0).expect_reg("N", 1).expect_reg("Z", 0).cycles(3),
		cpu_case("SBC # decimal 80h - 01h").code({ 0xe9, 0x01 }).reg("A", 0x80).reg("P", 0x39)
		    .expect_reg("A", 0x79).expect_reg("C", 1).expect_reg("V", 1).expect_reg("N", 0),
		cpu_case("SBC zp decimal 01h - 01h").code({ 0xe5, 0x10 }).mem(0x10, { 0x01 }).reg("A", 0x01).reg("P", 0x39)
		    .expect_reg("A", 0x00).expect_reg("C", 1).expect_reg("Z", 1).cycles(4),
		cpu_case("BRK sets I and clears D").code({ 0x00, 0x00 }).mem(0xfffe, { 0x00, 0x30 }).reg("P", 0x2f)
		    .expect_mem(0x01fd, { 0x3f }).expect_reg("P", 0x27).expect_reg("PC", 0x3000).cycles(7),
		cpu_case("TSB zp").code({ 0x04, 0x10 }).mem(0x10, { 0xf0 }).reg("A", 0x0f)
		    .expect_mem(0x10, { 0xff }).expect_reg("Z", 1).cycles(5),
		cpu_case("TRB zp").code({ 0x14, 0x10 }).mem(0x10, { 0xff }).reg("A", 0x0f)
		    .expect_mem(0x10, { 0xf0 }).expect_reg("Z", 0).cycles(5),
		cpu_case("TSB abs leaves N and V").code({ 0x0c, 0x00, 0x30 }).mem(0x3000, { 0x01 }).reg("A", 0x01).reg("P", 0xf0)
		    .expect_mem(0x3000, { 0x01 }).expect_reg("Z", 0).expect_reg("N", 1).expect_reg("V", 1).cycles(6),
		cpu_case("BIT # sets Z only").code({ 0x89, 0xc0 }).reg("A", 0x00)
		    .expect_reg("Z", 1).expect_reg("N", 0).expect_reg("V", 0).cycles(2),
		cpu_case("BIT # keeps N and V").code({ 0x89, 0x00 }).reg("A", 0xff).reg("P", 0xf0)
		    .expect_reg("Z", 1).expect_reg("N", 1).expect_reg("V", 1),
		cpu_case("BIT zp,X").code({ 0x34, 0x0f }).reg("X", 1).mem(0x10, { 0xc0 }).reg("A", 0x00)
		    .expect_reg("Z", 1).expect_reg("N", 1).expect_reg("V", 1).cycles(4),
		cpu_case("INA of FFh").code({ 0x1a }).reg("A", 0xff).expect_reg("A", 0).expect_reg("Z", 1).cycles(2),
		cpu_case("DEA of 00h").code({ 0x3a }).reg("A", 0x00).expect_reg("A", 0xff).expect_reg("N", 1).cycles(2),
		cpu_case("PHY with S 00h").code({ 0x5a }).reg("S", 0x00).reg("Y", 0x42)
		    .expect_mem(0x0100, { 0x42 }).expect_reg("S", 0xff).cycles(3),
		cpu_case("STZ abs,X").code({ 0x9e, 0xff, 0x20 }).reg("X", 1).mem(0x2100, { 0x55 })
		    .expect_mem(0x2100, { 0x00 }).cycles(5),
		cpu_case("JMP (abs) to itself ends the slice").code({ 0x6c, 0x00, 0x30 }).mem(0x3000, { 0x00, 0x04 })
		    .budget(1000).expect_reg("PC", CODE).cycles(1000),
	});
}

TEST_F(cmos_cases, TheTwoCoresRunAlike)
{
	// Every opcode from one state on both cores: the same cycles, PC,
	// registers and memory.
	for (int op = 0; op < 256; op++)
	{
		SCOPED_TRACE(op);
		// The first index is the core, in the order of the loop below. The six columns are cycles,
		// PC, A, X with Y in the next byte, P and S.
		uint64_t seen[2][6];
		uint8_t bytes[2][4];
		int i = 0;
		for (const cpu_test_core *core : { &m65c02_core, &m65sc02_core })
		{
			boot(*core);
			// The operand bytes serve all the lengths: 10h is a zero page address or an immediate,
			// and 10h, 30h make the absolute address 3010h.
			load(CODE, { uint8_t(op), 0x10, 0x30, 0xea });
			// As a pointer these two bytes give 205Ah, so the (zp) forms have a fixed target.
			load(0x0010, { 0x5a, 0x20 });
			// BRK goes to 3100h, away from the code, so its PC differs from that of an instruction
			// that only moves past its operands.
			load(0xfffe, { 0x00, 0x31 });
			set_reg("PC", CODE);
			set_reg("P", 0x31);
			set_reg("S", 0xff);
			// 81h has both end bits set, so shifts and rotates in either direction push a one into
			// C.
			set_reg("A", 0x81);
			set_reg("X", 3);
			// With FEh in Y, 3010h + FEh = 310Eh crosses a page, so the abs,Y opcodes are compared
			// with their extra cycle.
			set_reg("Y", 0xfe);
			// The opcode has to run before anything below is read, since the later columns and the
			// memory bytes are its results.
			seen[i][0] = uint64_t(step());
			seen[i][1] = reg("PC");
			seen[i][2] = reg("A");
			seen[i][3] = reg("X") | (reg("Y") << 8);
			seen[i][4] = reg("P");
			seen[i][5] = reg("S");
			// This is the zero page operand itself, the cell changed by INC, TSB or the bit
			// operations.
			bytes[i][0] = peek(0x0010);
			bytes[i][1] = peek(0x2058);
			// Absolute stores and read-modify-writes land here.
			bytes[i][2] = peek(0x3010);
			// With S at FFh, BRK leaves its status byte here, the third push after the two halves
			// of the return address.
			bytes[i][3] = peek(0x01fd);
			shutdown();
			i++;
		}
		// The cores are compared only with each other. An error that both share passes here and
		// has to be caught by the cases with fixed answers.
		for (int k = 0; k < 6; k++)
			EXPECT_EQ(seen[0][k], seen[1][k]) << k;
		for (int k = 0; k < 4; k++)
			EXPECT_EQ(bytes[0][k], bytes[1][k]) << k;
	}
}

/* ----- programs ----- */

// Checked by both: STZ, TSB and TRB, the stack transfers of X and Y, (zp),
// BRA, INA and DEA, BIT #, and the no-operations' lengths.
const char *const common_program = R"(
        ldx #$ff
        txs
        lda #$34
        sta $10
        stz $10
        lda $10
        bne fail
        lda #$0f
        sta $11
        lda #$f0
        tsb $11
        bne fail
        lda $11
        cmp #$ff
        bne fail
        lda #$0f
        trb $11
        beq fail
        lda $11
        cmp #$f0
        bne fail
        ldx #$5a
        ldy #$a5
        phx
        phy
        ldx #0
        ldy #0
        plx
        ply
        cpx #$a5
        bne fail
        cpy #$5a
        bne fail
        lda #<data
        sta $20
        lda #>data
        sta $21
        lda ($20)
        cmp #$c3
        bne fail
        lda #$11
        sta ($20)
        lda data
        cmp #$11
        bne fail
        lda #$ff
        inc a
        bne fail
        dec a
        cmp #$ff
        bne fail
        bit #$00
        bne fail
        bra nops
        jmp fail
nops:   .byte $02, $4c        ; NOP #: skips the 4C
        .byte $03             ; one byte
        .byte $44, $4c        ; NOP zp
        .byte $54, $4c        ; NOP zp,X
        .byte $dc, $4c, $4c   ; NOP abs,X
        .byte $5c, $4c, $4c   ; eight cycles more
        bra pass
data:   .byte $c3
fail:   jmp fail
pass:   jmp pass
)";

TEST_F(cmos_cases, ProgramFor65SC02Passes)
{
	boot(m65sc02_core);
	// The program stops in a jump to itself, and the label of that jump is the answer. A
	// no-operation of the wrong length would run one of the 4Ch bytes as a JMP: if opcode 02h took
	// one byte, the bytes 4Ch, 03h, 44h would jump to 4403h.
	EXPECT_EQ(run_program(common_program, 200000, "65SC02"), "pass");
}

TEST_F(cmos_cases, ProgramFor65C02Passes)
{
	boot();
	// $30 starts at 81h, so bits 0 and 7 are set and bits 1 and 6 clear; the first two branches
	// must fall through and the next two must be taken. RMB7 then gives 01h and SMB1 gives 03h.
	// The common program has to follow the last label because it supplies pass and fail, and it
	// goes on from there with its own stack and registers.
	EXPECT_EQ(run_program(R"(
        lda #$81
        sta $30
        bbr0 $30, bad
        bbs1 $30, bad
        bbs7 $30, bit7
bad:    jmp fail
bit7:   bbr6 $30, bit6
        jmp fail
bit6:   rmb7 $30
        smb1 $30
        lda $30
        cmp #$03
        bne bad
        rmb0 $30
        rmb1 $30
        lda $30
        bne bad
        smb5 $30
        bbs5 $30, common
        jmp fail
common:
)" + std::string(common_program), 200000, "65C02"),
	          "pass");
}

/* ----- the DECO CPU16 ----- */

class deco_cases : public m6502_fixture
{
protected:
	// Here a plain boot() and the case runners use the DECO core instead of the 65C02.
	deco_cases() : m6502_fixture(deco16_core) {}
};

TEST_F(deco_cases, OwnCells)
{
	// These cells differ from the 65C02 table: 02h is one byte here and two there, and a decimal
	// ADC # takes 2 cycles instead of 3. JMP (30FFh) does carry into the next page, taking 34h
	// from 30FFh and 12h from 3100h.
	run_cases({
		cpu_case("ILL 02 is one byte, logged").code({ 0x02 }).expect_reg("PC", CODE + 1).cycles(2).messages(1),
		cpu_case("AB runs as ILL").code({ 0xab, 0x00 }).expect_reg("PC", CODE + 1).cycles(2).messages(1),
		cpu_case("u13 costs 3 and moves PC only").code({ 0x13, 0x77 }).reg("A", 0x12)
		    .expect_reg("PC", CODE + 2).expect_reg("A", 0x12).expect_reg("P", 0x30).cycles(3),
		cpu_case("63 is a two-byte NOP").code({ 0x63, 0x77 }).expect_reg("PC", CODE + 2).cycles(3),
		cpu_case("u0B logs its operand").code({ 0x0b, 0x77 }).expect_reg("PC", CODE + 2).cycles(3).messages(1),
		cpu_case("TSB abs").code({ 0x0c, 0x00, 0x30 }).mem(0x3000, { 0xf0 }).reg("A", 0x0f)
		    .expect_mem(0x3000, { 0xff }).expect_reg("Z", 1).cycles(6),
		cpu_case("TRB abs").code({ 0x1c, 0x00, 0x30 }).mem(0x3000, { 0xf1 }).reg("A", 0x0f)
		    .expect_mem(0x3000, { 0xf0 }).expect_reg("Z", 0).cycles(6),
		cpu_case("BIT # keeps N and V").code({ 0x89, 0x00 }).reg("P", 0xf0).expect_reg("Z", 1).expect_reg("N", 1)
		    .expect_reg("V", 1).cycles(2),
		cpu_case("JMP (abs) across a page").code({ 0x6c, 0xff, 0x30 }).mem(0x30ff, { 0x34 }).mem(0x3100, { 0x12 })
		    .expect_reg("PC", 0x1234).cycles(6),
		cpu_case("ADC keeps the NMOS decimal timing").code({ 0x69, 0x01 }).reg("A", 0x99).reg("P", 0x38)
		    .expect_reg("A", 0x00).expect_reg("C", 1).cycles(2),
	});
}

TEST_F(deco_cases, IllegalOpcodeLogsOncePerAddress)
{
	boot();
	// The illegal opcode is followed by JMP 1234h, so the CPU comes back to the same address on
	// every second step.
	load(0x1234, { 0x02, 0x4c, 0x34, 0x12 });
	set_reg("PC", 0x1234);
	watch_memory(0x1235, 0x1235);
	clear_recorder();
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(reg("PC"), 0x1235u);
	// The byte after the opcode is read in cycle 1, but PC stays on it and it runs next as the
	// JMP.
	EXPECT_EQ(memory_accesses(), (std::vector<bus_access>{ R(0x1235, 0x4c, 1) }));
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "M6502 illegal opcode 1234: 02\n");
	// Each round runs the JMP and then the illegal opcode again, which makes three repeats.
	for (int i = 0; i < 3; i++)
	{
		step();
		step();
	}
	EXPECT_EQ(logged().size(), 1u) << "repeats at the address are counted";
	load(0x2000, { 0x12 });
	set_reg("PC", 0x2000);
	step();
	// An illegal opcode at another address first writes out the pending count and then its own
	// message, so two lines join the first one.
	ASSERT_EQ(logged().size(), 3u);
	EXPECT_EQ(logged()[1], "1234: repeated 3 times\n");
	EXPECT_EQ(logged()[2], "M6502 illegal opcode 2000: 12\n");
}

TEST_F(deco_cases, BrkPushesAndTakesTheIrqVector)
{
	boot();
	load(0x1234, { 0x00, 0x00 });
	// The vector is high byte first and points to 1234h, the BRK itself, so the second step below
	// runs it again.
	load(0xfff2, { 0x12, 0x34 });
	set_reg("PC", 0x1234);
	set_reg("P", 0x38);
	EXPECT_EQ(step(), 7);
	EXPECT_EQ(reg("PC"), 0x1234u);
	EXPECT_EQ(peek(0x01ff), 0x12);
	// The return address is 1236h, two past the opcode: BRK skips the byte after it.
	EXPECT_EQ(peek(0x01fe), 0x36);
	EXPECT_EQ(peek(0x01fd), 0x38 | 0x10);
	EXPECT_EQ(reg("I"), 1u);
	EXPECT_EQ(reg("D"), 1u) << "D is untouched";
	ASSERT_EQ(logged().size(), 1u);
	// The message gives the address after the opcode, 1235h for a BRK at 1234h.
	EXPECT_EQ(logged()[0], "1235: BRK\n");
	step();
	EXPECT_EQ(logged().size(), 1u) << "once per address";
}

TEST_F(deco_cases, InterruptCosts)
{
	boot();
	load(0xfff2, { 0x30, 0x00 });
	load(0xfff4, { 0x31, 0x00 });
	load(CODE, { 0xea, 0xea });
	set_reg("PC", CODE);
	set_reg("P", 0x30);
	assert_nmi();
	// The NMI is entered as soon as the line is asserted, before any instruction runs. PC already
	// holds 3100h, taken high byte first from FFF4h.
	EXPECT_EQ(reg("PC"), 0x3100u);
	load(0x3100, { 0xea });
	// The 12 cycles of the entry were not yet counted, so the next slice reports them together
	// with the 2 of the NOP.
	EXPECT_EQ(execute(0), 12 + 2) << "the NMI between slices, then a NOP";
	set_reg("PC", CODE);
	set_reg("P", 0x30);
	assert_irq();
	// The IRQ entry costs 7 cycles against 12 for the NMI, and it comes after an instruction in
	// the same step.
	EXPECT_EQ(step(), 2 + 7) << "an instruction, then the IRQ";
	EXPECT_EQ(reg("PC"), 0x3000u);
}

// A test device on I/O port 0 and 1: VBL and u4B read, u8F writes.
const cpu_test_core deco16_io_core = [] {
	cpu_test_core c = make_core(deco16_get_info);
	// Gives the machine an I/O space as wide as the 8 bits that the DECO answers for its second
	// address bus.
	c.io_address_bits = 8;
	return c;
}();

class deco_io_cases : public m6502_fixture
{
protected:
	deco_io_cases() : m6502_fixture(deco16_io_core) {}
};

TEST_F(deco_io_cases, IoCells)
{
	// P starts with Z set and N clear. Loading 80h would change both flags if VBL set them, so an
	// unchanged 32h shows that it leaves P alone.
	run_case(cpu_case("VBL reads port 0").code({ 0x67, 0x00 }).port_input({ 0x80 }).reg("P", 0x32)
	             .expect_reg("A", 0x80).expect_reg("P", 0x32).expect_reg("PC", CODE + 2).cycles(2)
	             .expect_port(false, 0, 0x80));
	// A and the operand differ, so 5Ah on the port shows that the operand is written and not A.
	run_case(cpu_case("u8F writes its operand to port 0").code({ 0x8f, 0x5a }).reg("A", 0x11)
	             .expect_reg("A", 0x11).cycles(3).expect_port(true, 0, 0x5a));
	run_case(cpu_case("u4B reads port 1").code({ 0x4b, 0x00 }).port_input({ 0x44 })
	             .expect_reg("A", 0x44).cycles(3).expect_port(false, 1, 0x44));
}

TEST_F(deco_cases, JmpIndexedAcrossAPage)
{
	// 12F0h + 20h = 1310h. The last operand byte is read three times, in cycles 2 to 4, before the
	// target comes from 1310h and 1311h, as in the 65C02 row.
	run_bus_cases({
		{ "JMP (abs,X) across a page", CODE, { 0x7c, 0xf0, 0x12 }, { { "X", 0x20 } }, { { 0x1310, { 0x00, 0x30 } } },
		  CODE + 2, 0x1311,
		  { R(CODE + 2, 0x12, 2), R(CODE + 2, 0x12, 3), R(CODE + 2, 0x12, 4), R(0x1310, 0x00, 5), R(0x1311, 0x30, 6) },
		  7, 0x3000 },
	});
}

/* ----- the functional test ----- */

TEST(m65c02_functional, PassesOnTheCmosCores)
{
	REQUIRE_FUNCTIONAL_TEST();
	for (const char *cpu : { "m65c02", "m65sc02" })
	{
		SCOPED_TRACE(cpu);
		int status = 0;
		const std::string output =
		    run_runner(std::string("-cpu ") + cpu + " -load " + functional_bin + "@0 -pc 0x400 -success 0x3469", status);
		EXPECT_EQ(status, 0) << output;
		// Both cores must finish with the same total, so a timing change in a single instruction
		// shows up here even when the results stay right.
		EXPECT_EQ(passed_cycles(output), 96561369u) << output;
	}
}

/* ----- lengths ----- */

// Every opcode but those that move PC elsewhere.
pc_advance_plan cmos_pc_advance_plan(bool deco)
{
	// The empty opcode list and the null branch test are filled in below. The other values are the
	// operand bytes, the start address and the registers each opcode starts from.
	pc_advance_plan plan{ {}, { 0x80, 0x30 }, nullptr, 0x0400, { { "P", 0x30 }, { "S", 0xff }, { "X", 0 }, { "Y", 0 } }, {}, 180 };
	// Returns true for opcodes that may move PC elsewhere, whose advance says nothing about their
	// length. Neither lambda may capture, since the conditional needs both to convert to one
	// function pointer type. 80h is missing from the DECO list, so its length is checked there.
	plan.branches = deco ? [](const std::vector<uint8_t> &op) {
		static const uint8_t moving[] = { 0x00, 0x20, 0x40, 0x4c, 0x60, 0x6c, 0x7c };
		for (uint8_t b : moving)
			if (op[0] == b)
				return true;
		// Matches 10h, 30h, 50h and so on up to F0h, the eight conditional branches.
		return (op[0] & 0x1f) == 0x10;
	} : [](const std::vector<uint8_t> &op) {
		static const uint8_t moving[] = { 0x00, 0x20, 0x40, 0x4c, 0x60, 0x6c, 0x7c, 0x80 };
		for (uint8_t b : moving)
			if (op[0] == b)
				return true;
		// The low nibble 0Fh adds the sixteen BBR and BBS opcodes, which branch as well.
		return (op[0] & 0x1f) == 0x10 || (op[0] & 0x0f) == 0x0f;
	};
	// The opcodes go in by rising value, so the index equals the opcode; the 65SC02 test depends
	// on this when it removes one.
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ uint8_t(a) });
	return plan;
}

TEST_F(cmos_cases, PcAdvanceMatchesTheDisassembly)
{
	check_pc_advance(cmos_pc_advance_plan(false));
}

class sc02_cases : public m6502_fixture
{
protected:
	sc02_cases() : m6502_fixture(m65sc02_core) {}
};

// The 65SC02's disassembler shows 63 as a BSR; the core runs the 65C02's
// one-byte no-operation there, so the cell is left out as a branch.
TEST_F(sc02_cases, PcAdvanceMatchesTheDisassembly)
{
	pc_advance_plan plan = cmos_pc_advance_plan(false);
	// This works on the full list only. After the erase, every opcode above 63h sits one place
	// lower, so another removal by index would have to allow for that.
	plan.opcodes.erase(plan.opcodes.begin() + 0x63);
	check_pc_advance(plan);
}

TEST_F(deco_cases, PcAdvanceMatchesTheDisassembly)
{
	check_pc_advance(cmos_pc_advance_plan(true));
}

} // namespace
