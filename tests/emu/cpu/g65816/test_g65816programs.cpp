// The 65C816 running whole programs: native-mode programs assembled with
// ca65 at test time (every set, data above bank 0, block moves across
// banks, decimal at both widths), the 6502 functional test in emulation
// mode on both device types through cpu6502run, and the runner under the
// debugger from a command file.
#include "g65816machine.h"

#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace g65816test;

namespace {

// Runs 65C816 code in two ways: programs assembled into the fixture's machine, where run_program
// returns the label at which the code came to rest, and the separate cpu6502run executable, judged
// by its exit status, its cycle count and its printed transcript. The fixture tests boot the
// machine before they call run_program. The runner tests first ask for the binary or the assembler
// they depend on, then build a command line, and passed_cycles turns the report into a number.
class g65816_programs : public g65816_fixture
{
};

// Into native mode with 16-bit registers.
const std::string native16 = "        clc\n        xce\n        rep #$30\n        .a16\n        .i16\n";

// Each check stores its number at check (00:00F0) first, which the fixture
// names on a failure; the program ends in a jump to itself at pass or fail.
TEST_F(g65816_programs, EverySetKeepsItsWidths)
{
	boot();
	// Traced values: two pushes take S from 01FFh to 01FDh, so TSX gives FDh. With D = 0110h, F8h
	// + 10h + D would be 0218h, but the byte is expected at 0118h. In M0X1, TAX takes CDh from
	// ABCDh and TXA widens it back to 00CDh. Each .a8, .a16, .i8 or .i16 has to follow the
	// matching SEP or REP, or the assembler emits immediates of the wrong length. The last check
	// swaps the high byte of S into A, because the compare is 8 bits wide.
	EXPECT_EQ(run_program(R"(
	        .macpack longbranch
	        .a8
	        .i8
	        lda #1
	        sta check
	        ldx #$ff                ; emulation: the stack stays in page 1
	        txs
	        pha
	        pha
	        tsx
	        cpx #$fd
	        jne fail
	        pla
	        pla
	        lda #2
	        sta check
	        lda #$01                ; D = 0110h: d,x stays in the page from D
	        xba
	        lda #$10
	        tcd
	        ldx #$10
	        lda #$77
	        sta $f8,x
	        lda #0
	        tcd
	        lda $0118
	        cmp #$77
	        jne fail

	        lda #3
	        sta check
	        clc
	        xce                     ; native, M1X1
	        php
	        pla
	        and #$30
	        cmp #$30
	        jne fail

	        lda #4
	        sta check
	        rep #$30                ; M0X0
	        .a16
	        .i16
	        lda #$1234
	        clc
	        adc #$4321
	        cmp #$5555
	        jne fail
	        ldx #$ffff
	        inx
	        jne fail
	        ldy #$8000
	        dey
	        cpy #$7fff
	        jne fail

	        sep #$10                ; M0X1
	        .i8
	        lda #5
	        sta check
	        ldx #$ff
	        inx
	        jne fail
	        lda #$abcd
	        tax
	        cpx #$cd
	        jne fail
	        txa
	        cmp #$00cd
	        jne fail

	        rep #$10                ; M1X0
	        sep #$20
	        .a8
	        .i16
	        lda #6
	        sta check
	        ldx #$1234
	        txa
	        cmp #$34
	        jne fail
	        lda #$12                ; b survives the 8-bit set
	        xba
	        lda #$34
	        rep #$20
	        .a16
	        cmp #$1234
	        jne fail

	        sep #$30                ; M1X1, then back to emulation
	        .a8
	        .i8
	        lda #7
	        sta check
	        sec
	        xce
	        tsc
	        xba
	        cmp #$01
	        jne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
}

TEST_F(g65816_programs, DataAboveBankZeroAndLongCalls)
{
	boot();
	// The first word leaves CDh at 7E:1234, which the later 8-bit loads find again by other
	// routes: through the data bank with X = 1234h, and through the pointer 7E1200h at 10h-12h
	// plus Y = 34h. In between, base FFFFh in bank 7E plus X = 2 has to reach 7F:0001. The routine
	// at 7F:8000 is written byte by byte and returns its own program bank in A; PHK after the call
	// then has to give 0, which sets Z for the final BNE.
	EXPECT_EQ(run_program(native16 + R"(
	        lda #1                  ; two bytes, the low one at check
	        sta check
	        lda #$abcd
	        sta f:$7e1234
	        lda #0
	        lda f:$7e1234
	        cmp #$abcd
	        bne fail

	        sep #$20
	        .a8
	        lda #2
	        sta check
	        lda #$7e                ; the data bank
	        pha
	        plb
	        ldx #$1234
	        lda a:$0000,x
	        cmp #$cd
	        bne fail
	        lda #$5a                ; an index that carries into bank 7F
	        sta f:$7f0001
	        ldx #2
	        lda a:$ffff,x
	        cmp #$5a
	        bne fail

	        lda #3
	        sta check
	        lda #$00                ; [d],y through a long pointer
	        sta $10
	        lda #$12
	        sta $11
	        lda #$7e
	        sta $12
	        ldy #$0034
	        lda [$10],y
	        cmp #$cd
	        bne fail
	        phk
	        plb

	        lda #4
	        sta check
	        lda #$4b                ; PHK, PLA, RTL at 7F:8000
	        sta f:$7f8000
	        lda #$68
	        sta f:$7f8001
	        lda #$6b
	        sta f:$7f8002
	        lda #0
	        jsl $7f8000
	        cmp #$7f
	        bne fail
	        phk                     ; back in bank 0
	        pla
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
}

TEST_F(g65816_programs, BlockMovesCopyAcrossBanks)
{
	boot();
	// A holds the count minus one, so 3 moves four bytes and A ends at FFFFh. X runs from FFFEh to
	// 0002h without touching the bank, so the second word comes from 7E:0000 and not from 7F:0000.
	// MVP counts down: two bytes from X = 0001h leave X at FFFFh.
	EXPECT_EQ(run_program(native16 + R"(
	        lda #$1111              ; 7E:FFFE-7E:0001, the source wrapping in its bank
	        sta f:$7efffe
	        lda #$2222
	        sta f:$7e0000
	        lda #1                  ; two bytes, the low one at check
	        sta check
	        ldx #$fffe
	        ldy #$0100
	        lda #3
	        mvn #$7e,#$7f           ; four bytes to 7F:0100
	        cmp #$ffff
	        bne fail
	        cpx #$0002
	        bne fail
	        cpy #$0104
	        bne fail
	        lda f:$7f0100
	        cmp #$1111
	        bne fail
	        lda f:$7f0102
	        cmp #$2222
	        bne fail

	        sep #$20
	        .a8
	        lda #2
	        sta check
	        phb                     ; MVN left the destination bank
	        pla
	        cmp #$7f
	        bne fail
	        rep #$20
	        .a16
	        ldx #$0001              ; backwards: 7E:0001-0000 to 7F:03FF-03FE
	        ldy #$03ff
	        lda #1
	        mvp #$7e,#$7f
	        cpx #$ffff
	        bne fail
	        lda f:$7f03fe
	        cmp #$2222
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
}

TEST_F(g65816_programs, DecimalAtBothWidths)
{
	boot();
	// CLC and XCE leave both widths at 8 bits, so the first half needs no SEP. 58 + 46 + 1 is 105
	// in decimal: 05 with carry, and V set. 00 - 00 with carry clear borrows and gives 99. At 16
	// bits, 1234 + 8766 is 10000, so A is 0 with carry. 8000 - 1 gives 7999 in decimal and 7FFFh
	// after CLD.
	EXPECT_EQ(run_program(R"(
	        clc
	        xce
	        sed
	        lda #1
	        sta check
	        sec
	        lda #$58                ; 8 bits: 58 + 46 + 1
	        adc #$46
	        bcc fail
	        bvc fail
	        cmp #$05
	        bne fail
	        clc
	        lda #$00
	        sbc #$00                ; 00 - 00 - 1
	        bcs fail
	        cmp #$99
	        bne fail

	        lda #2
	        sta check
	        rep #$20
	        .a16
	        clc
	        lda #$1234
	        adc #$8766
	        bcc fail
	        bne fail
	        sec
	        lda #$8000
	        sbc #$0001
	        bcc fail
	        bvc fail
	        cmp #$7999
	        bne fail
	        cld
	        sec
	        lda #$8000
	        sbc #$0001
	        cmp #$7fff
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	)"),
	          "pass");
}

/* ----- through the runner ----- */

std::string run_runner(const std::string &arguments, int &status)
{
	// Standard error is joined to the output, so a failed expectation can show the runner's own
	// messages.
	return outside_tool_output(std::string(CPU6502RUN_PATH) + " " + arguments + " 2>&1", &status);
}

uint64_t passed_cycles(const std::string &output)
{
	const size_t at = output.find("cpu6502run: passed after ");
	// The searched text is 25 characters long, so the conversion starts at the first digit and
	// stops at the space after the number. A report without that text gives 0, which matches none
	// of the expected counts.
	return at == std::string::npos ? 0 : std::strtoull(output.c_str() + at + 25, nullptr, 10);
}

const std::string functional_bin = std::string(DRUX_TESTDATA) + "/6502/6502_functional_test.bin";

#define REQUIRE_FUNCTIONAL_TEST() REQUIRE_OUTSIDE_TOOL("test -r '" + functional_bin + "'", functional_bin)

TEST(g65816_functional, PassesInEmulationModeOnBothDeviceTypes)
{
	REQUIRE_FUNCTIONAL_TEST();
	struct run
	{
		const char *cpu;
		uint64_t    cycles;
	};
	// Both device types run the same binary to the same success address, but the second is charged
	// about three times the cycles. The totals are exact, so a change in the cost of one executed
	// instruction shows up here even when the results stay right.
	for (const run &r : { run{ "g65816", 95788135 }, run{ "5a22", 293124260 } })
	{
		SCOPED_TRACE(r.cpu);
		// Starting at -1 keeps a status that was not filled in from passing as success.
		int status = -1;
		const std::string output =
			run_runner(std::string("-cpu ") + r.cpu + " -load " + functional_bin + "@0 -pc 0x400 -success 0x3469", status);
		EXPECT_EQ(status, 0) << output;
		EXPECT_EQ(passed_cycles(output), r.cycles) << output;
	}
}

// A native program through the runner (also its speed figure with
// -baseline): 150 passes summing 32768 words of bank 7E into bank 7F at 16
// bits with long indexed accesses in a subroutine, each pass followed by a
// block move of 256 bytes into bank 7D.
const char *const native_run = R"(
	        .p816
	        .smart
	        clc
	        xce
	        rep #$30
	        ldx #0                  ; 7E:x = x
	init:   txa
	        sta f:$7e0000,x
	        inx
	        inx
	        bne init
	        ldy #150
	outer:  ldx #0
	        txa
	inner:  jsr add
	        inx
	        inx
	        bne inner
	        phy
	        pha
	        ldx #0
	        ldy #0
	        lda #$00ff
	        mvn #$7f,#$7d
	        pla
	        ply
	        dey
	        bne outer
	        cmp #$8000              ; the sum of the even words
	        bne fail
	        lda f:$7d0004           ; 0 + 2 + 4
	        cmp #6
	        bne fail
	pass:   jmp pass
	fail:   jmp fail
	        .res 256                ; away from the loop, so that the runner sees the PC move
	add:    clc
	        adc f:$7e0000,x
	        sta f:$7f0000,x
	        rts
)";

TEST(g65816_functional, ANativeProgramPassesThroughTheRunner)
{
	asm_program program;
	// The program is assembled for 8000h and loaded there below. Its pass address moves whenever
	// the source changes, so it is taken from the label table and not written as a constant. The
	// loop sums 0 + 2 + ... + 65534 = 3FFF8000h, whose low word is the 8000h the program compares.
	ASSEMBLE_OR_SKIP(ASM_65816, native_run, 0x8000, program);
	temp_dir dir;
	ASSERT_TRUE(dir.write("native.bin", std::string(program.bytes.begin(), program.bytes.end())));
	char success[16];
	std::snprintf(success, sizeof(success), "0x%x", unsigned(program.labels.at("pass")));
	int status = -1;
	const std::string output =
		run_runner("-cpu g65816 -load " + dir.path() + "/native.bin@0x8000 -pc 0x8000 -success " + success, status);
	EXPECT_EQ(status, 0) << output;
	// Only the presence of a pass report is checked; no total is fixed for this program.
	EXPECT_NE(passed_cycles(output), 0u) << output;
}

// A command file moves PC into a copy in bank 1 (PB, then PC), steps and
// prints PB:PC; a breakpoint action moves it back to bank 0 past two
// instructions and goes on: the instruction at the new PC runs (X = 5 from
// the LDX at 0409h), then the run ends at the success trap.
TEST(g65816_functional, RunsUnderTheDebuggerFromACommandFile)
{
	REQUIRE_FUNCTIONAL_TEST();
	temp_dir dir;
	ASSERT_TRUE(dir.write("t.cmd", "step 2\nprint pc\npb=1\npc=400\nstep 3\nprint pc\nprint pb\n"
	                               "bpset 10404,1,{pb=0;pc=409;g}\nbpset 40b\ngo\nprint pc\nprint x\nbpclear\ngo\n"));
	int status = -1;
	// The binary is loaded at 0 and again at 10000h, so the same code can run in bank 1. Changing
	// directory lets the script be named without a path, and empty standard input gives the
	// debugger nothing to wait for.
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" CPU6502RUN_PATH "' -cpu g65816 -load " +
	                                               functional_bin + "@0 -load " + functional_bin +
	                                               "@0x10000 -pc 0x400 -success 0x3469 -debug -debugscript t.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	// The cycle count is part of the text to be masked, so it is compared too: 95788133, two fewer
	// than the undisturbed run, because the script moves PC about.
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "cpu6502run: passed after 95788133 cycles at PC 3469 in ", "<time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
}

} // namespace
