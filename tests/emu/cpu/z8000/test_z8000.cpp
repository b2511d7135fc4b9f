// The Z8001 core on the CPU fixture's machine, in segmented system mode:
// hand-encoded instructions as a table of cases (each word list also held
// to our disassembler's text and length), the address modes with short and
// long segmented addresses, flags, I/O through the recording port space,
// traps, interrupts and HALT, and a small program run to its end.
#include "cputest.h"
#include "emu/cpu/z8000/8000dasm.h"
#include "emu/cpu/z8000/z8000.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Code at segment 1, offset 0100; the system stack at 1:2000, the normal
// one at 1:3000; the program status area at segment 2.
constexpr uint32_t CODE = 0x010100;
// Expected FCW values are written as SYS plus flags, so a case also fails if an instruction
// disturbs the mode bits or leaves a stray flag.
constexpr uint16_t SYS = Z8000_SEG | Z8000_SN;

// An address has 23 bits, 7 of segment above 16 of offset, so CODE 010100h is 1:0100. Registers
// hold the segment in the high byte of a word: R14 = 0100h with R15 = 2000h points to 1:2000. FCW
// stands first, so that R14 and R15 are filled with the system mode already set.
const cpu_test_core z8001_core = {
	z8001_get_info, 4000000, 23, 16, 16, nullptr, CODE,
	{ { "FCW", SYS }, { "R14", 0x0100 }, { "R15", 0x2000 }, { "NSPSEG", 0x0100 }, { "NSPOFF", 0x3000 },
	  { "PSAPSEG", 0x0200 }, { "PSAPOFF", 0x0000 } },
	ASM_Z80,
};

// The CPU is big-endian: 2101h becomes the bytes 21h, 01h.
std::vector<uint8_t> be(const std::vector<uint16_t> &words)
{
	std::vector<uint8_t> bytes;
	for (uint16_t w : words)
	{
		bytes.push_back(uint8_t(w >> 8));
		bytes.push_back(uint8_t(w));
	}
	return bytes;
}

// Every instruction a case runs, with the text our disassembler must give
// (null: a long segmented address, which the disassembler reads as a word).
struct listed_insn
{
	std::vector<uint16_t> words;
	const char *          text;
};

// The list lives inside the function so that it exists on the first call, whichever static object
// is built first. A namespace-level vector filled by another static's initializer would depend on
// that order.
std::vector<listed_insn> &listing()
{
	static std::vector<listed_insn> all;
	return all;
}

// Enters the words in the listing and starts a case with the same words as code, so the text check
// and the execution check cannot drift apart. The text also names the case unless a name is given.
// A null text therefore needs a name, as the long CALL has.
cpu_case insn(const char *text, std::vector<uint16_t> words, const char *name = nullptr)
{
	listing().push_back({ words, text });
	return cpu_case(name != nullptr ? name : text).code(be(words));
}

class z8001_test : public cpu_test
{
protected:
	z8001_test() : cpu_test(z8001_core) {}
};

// clang-format off
const std::vector<cpu_case> &instruction_cases()
{
	// Built once, so repeated calls do not enter the listing twice. A case runs one instruction
	// unless steps() says otherwise; LDIR with R4 = 3 needs three, one for each word. Some values
	// worked out: offset FEh plus index FF04h is 10002h, which wraps to 0002h in segment 5. A
	// shift word of FFFFh is -1, a right shift by one. The count digit F of INC means 16. DIV
	// leaves the remainder in R2 and the quotient in R3: 7 / 2 gives 1 and 3. RES takes the low
	// four bits of R4, so 0011h clears bit 1.
	static const std::vector<cpu_case> cases = {
		/* loads over the address modes */
		insn("ld      r1,#$1234", { 0x2101, 0x1234 }).expect_reg("R1", 0x1234).expect_reg("PC", CODE + 4).cycles(7),
		insn("ld      r5,@rr2", { 0x2125 }).reg("R2", 0x0300).reg("R3", 0x0010).mem(0x030010, { 0xbe, 0xef })
			.expect_reg("R5", 0xbeef),
		insn("ld      r6,$0520", { 0x6106, 0x0520 }, "short segmented address: segment 5, offset 20")
			.mem(0x050020, { 0x12, 0x34 }).expect_reg("R6", 0x1234).expect_reg("PC", CODE + 4),
		insn("ld      r6,$85001234", { 0x6106, 0x8500, 0x1234 }, "long segmented address: segment 5, offset 1234")
			.mem(0x051234, { 0x56, 0x78 }).expect_reg("R6", 0x5678).expect_reg("PC", CODE + 6),
		insn("ld      r7,$0520(r1)", { 0x6117, 0x0520 }).reg("R1", 2).mem(0x050022, { 0xab, 0xcd })
			.expect_reg("R7", 0xabcd),
		insn("ld      r7,$05fe(r1)", { 0x6117, 0x05fe }, "an index wraps in the segment").reg("R1", 0xff04)
			.mem(0x050002, { 0x11, 0x22 }).expect_reg("R7", 0x1122),
		insn("ld      @rr2,r5", { 0x2f25 }).reg("R2", 0x0300).reg("R3", 0x0010).reg("R5", 0x4321)
			.expect_mem(0x030010, { 0x43, 0x21 }),
		insn("ldb     rh0,#$5a", { 0xc05a }).reg("R0", 0x1111).expect_reg("R0", 0x5a11),
		insn("ldb     rl1,@rr2", { 0x2029 }).reg("R2", 0x0300).reg("R3", 0x0011).reg("R1", 0xffff)
			.mem(0x030010, { 0x01, 0x02 }).expect_reg("R1", 0xff02),
		insn("ldk     r4,#9", { 0xbd49 }).expect_reg("R4", 9),
		insn("ldl     rr2,#$12345678", { 0x1402, 0x1234, 0x5678 }).expect_reg("R2", 0x1234).expect_reg("R3", 0x5678),
		insn("ld      r3,rr4(#$0010)", { 0x3143, 0x0010 }).reg("R4", 0x0300).reg("R5", 0x0100)
			.mem(0x030110, { 0x9a, 0xbc }).expect_reg("R3", 0x9abc),
		insn("ldr     r3,$0108", { 0x3103, 0x0004 }, "PC-relative").mem(CODE + 8, { 0x76, 0x54 }).expect_reg("R3", 0x7654),
		insn("ld      r3,rr4(r1)", { 0x7143, 0x0100 }).reg("R4", 0x0300).reg("R5", 0x0100).reg("R1", 0x0020)
			.mem(0x030120, { 0x0f, 0xf0 }).expect_reg("R3", 0x0ff0),
		insn("lda     rr2,$0520(r1)", { 0x7612, 0x0520 }).reg("R1", 0x10).expect_reg("R2", 0x0500).expect_reg("R3", 0x0030),
		insn("ldm     @rr2,r4,#3", { 0x1c21, 0x0402 }).reg("R2", 0x0300).reg("R3", 0).reg("R4", 1).reg("R5", 2).reg("R6", 3)
			.expect_mem(0x030000, { 0, 1, 0, 2, 0, 3 }),

		/* arithmetic and flags (FCW keeps SEG and S/N) */
		insn("add     r1,r2", { 0x8121 }).reg("R1", 0x7fff).reg("R2", 1).expect_reg("R1", 0x8000)
			.expect_reg("FCW", SYS | Z8000_S | Z8000_V),
		insn("addb    rh1,rh2", { 0x8021 }).reg("R1", 0xff00).reg("R2", 0x0100).expect_reg("R1", 0x0000)
			.expect_reg("FCW", SYS | Z8000_C | Z8000_Z | Z8000_H),
		insn("sub     r3,#$0001", { 0x0303, 0x0001 }).reg("R3", 0).expect_reg("R3", 0xffff)
			.expect_reg("FCW", SYS | Z8000_C | Z8000_S),
		insn("subb    rl3,#$01", { 0x020b, 0x0101 }).reg("R3", 0x0010).expect_reg("R3", 0x000f)
			.expect_reg("FCW", SYS | Z8000_D | Z8000_H),
		insn("cp      r3,r4", { 0x8b43 }).reg("R3", 0x1234).reg("R4", 0x1234).expect_reg("R3", 0x1234)
			.expect_reg("FCW", SYS | Z8000_Z),
		insn("cp      r3,#$8000", { 0x0b03, 0x8000 }, "CP sets V on a signed overflow").reg("R3", 0x0001)
			.expect_reg("FCW", SYS | Z8000_C | Z8000_S | Z8000_V),
		insn("xorb    rl0,rl1", { 0x8898 }).reg("R0", 0x0003).reg("R1", 0).reg("FCW", SYS | Z8000_C)
			.expect_reg("R0", 0x0003).expect_reg("FCW", SYS | Z8000_C | Z8000_V),
		insn("and     r1,#$00f0", { 0x0701, 0x00f0 }, "word logic leaves P/V").reg("R1", 0x0f0f).reg("FCW", SYS | Z8000_V)
			.expect_reg("R1", 0).expect_reg("FCW", SYS | Z8000_Z | Z8000_V),
		insn("adc     r1,r2", { 0xb521 }).reg("R1", 0xffff).reg("R2", 0).reg("FCW", SYS | Z8000_C)
			.expect_reg("R1", 0).expect_reg("FCW", SYS | Z8000_C | Z8000_Z),
		insn("addl    rr2,rr4", { 0x9642 }).reg("R2", 0x0000).reg("R3", 0xffff).reg("R4", 0).reg("R5", 1)
			.expect_reg("R2", 1).expect_reg("R3", 0).expect_reg("FCW", SYS),
		insn("inc     r1,#16", { 0xa91f }).reg("R1", 0x7ff1).reg("FCW", SYS | Z8000_C).expect_reg("R1", 0x8001)
			.expect_reg("FCW", SYS | Z8000_C | Z8000_S | Z8000_V),
		insn("dec     @rr2,#1", { 0x2b20 }).reg("R2", 0x0300).reg("R3", 0).mem(0x030000, { 0, 1 })
			.expect_mem(0x030000, { 0, 0 }).expect_reg("FCW", SYS | Z8000_Z),
		insn("neg     r1", { 0x8d12 }).reg("R1", 1).expect_reg("R1", 0xffff).expect_reg("FCW", SYS | Z8000_C | Z8000_S),
		insn("comb    rh1", { 0x8c10 }).reg("R1", 0x0f00).expect_reg("R1", 0xf000).expect_reg("FCW", SYS | Z8000_S | Z8000_V),
		insn("clr     $0520", { 0x4d08, 0x0520 }).mem(0x050020, { 0xff, 0xff }).expect_mem(0x050020, { 0, 0 }),
		insn("tset    r1", { 0x8d16 }).reg("R1", 0x8000).expect_reg("R1", 0xffff).expect_reg("FCW", SYS | Z8000_S),
		insn("mult    rr2,r4", { 0x9942 }).reg("R3", 0x0100).reg("R4", 0xffff).expect_reg("R2", 0xffff)
			.expect_reg("R3", 0xff00).expect_reg("FCW", SYS | Z8000_S),
		insn("div     rr2,r4", { 0x9b42 }).reg("R2", 0).reg("R3", 7).reg("R4", 2).expect_reg("R2", 1).expect_reg("R3", 3),
		insn("div     rr2,r4", { 0x9b42 }, "DIV by zero sets V and Z, keeps the registers").reg("R2", 0).reg("R3", 7)
			.reg("R4", 0).expect_reg("R2", 0).expect_reg("R3", 7).expect_reg("FCW", SYS | Z8000_Z | Z8000_V),
		insn("div     rr2,r4", { 0x9b42 }, "a quotient past 16 bits sets V").reg("R2", 1).reg("R3", 0).reg("R4", 1)
			.expect_reg("R2", 1).expect_reg("R3", 0).expect_reg("FCW", SYS | Z8000_V),
		insn("exts    rr2", { 0xb12a }).reg("R2", 0).reg("R3", 0x8000).expect_reg("R2", 0xffff),
		insn("ex      r1,r2", { 0xad21 }).reg("R1", 1).reg("R2", 2).expect_reg("R1", 2).expect_reg("R2", 1),
		insn("bit     r1,#15", { 0xa71f }).reg("R1", 0x7fff).expect_reg("FCW", SYS | Z8000_Z),
		insn("set     @rr2,#0", { 0x2520 }).reg("R2", 0x0300).reg("R3", 0).expect_mem(0x030000, { 0, 1 }),
		insn("res     r3,r4", { 0x2304, 0x0300 }, "bit number from a register").reg("R3", 0xffff).reg("R4", 0x0011)
			.expect_reg("R3", 0xfffd),
		insn("setflg  s,c", { 0x8da1 }).expect_reg("FCW", SYS | Z8000_S | Z8000_C),

		/* shifts and rotates */
		insn("sla     r1,#3", { 0xb319, 0x0003 }).reg("R1", 0x1001).expect_reg("R1", 0x8008)
			.expect_reg("FCW", SYS | Z8000_S | Z8000_V),
		insn("sra     r1,#1", { 0xb319, 0xffff }).reg("R1", 0x8001).expect_reg("R1", 0xc000)
			.expect_reg("FCW", SYS | Z8000_C | Z8000_S),
		insn("srlb    rl1,#4", { 0xb291, 0xfffc }).reg("R1", 0x00f8).expect_reg("R1", 0x000f).expect_reg("FCW", SYS | Z8000_C),
		insn("rl      r1,#1", { 0xb310 }).reg("R1", 0x8001).expect_reg("R1", 0x0003).expect_reg("FCW", SYS | Z8000_C | Z8000_V),
		insn("rrc     r1,#2", { 0xb31e }).reg("R1", 0x0001).reg("FCW", SYS | Z8000_C).expect_reg("R1", 0xc000)
			.expect_reg("FCW", SYS | Z8000_S | Z8000_V),

		/* branches and the stack: segmented PCs push as segment, offset */
		insn("push    @rr14,r1", { 0x93e1 }).reg("R1", 0xbeef).expect_reg("R15", 0x1ffe).expect_mem(0x011ffe, { 0xbe, 0xef }),
		insn("pop     r2,@rr14", { 0x97e2 }).mem(0x012000, { 0x12, 0x34 }).expect_reg("R2", 0x1234).expect_reg("R15", 0x2002),
		insn("call    $0140", { 0x5f00, 0x0140 }).expect_reg("PC", 0x010040).expect_reg("R15", 0x1ffc)
			.expect_mem(0x011ffc, { 0x01, 0x00, 0x01, 0x04 }),
		insn(nullptr, { 0x5f00, 0x8400, 0x0200 }, "CALL to a long address in another segment").expect_reg("PC", 0x040200)
			.expect_mem(0x011ffc, { 0x01, 0x00, 0x01, 0x06 }),
		insn("ret     ", { 0x9e08 }).reg("R15", 0x1ffc).mem(0x011ffc, { 0x04, 0x00, 0x02, 0x00 }).expect_reg("PC", 0x040200)
			.expect_reg("R15", 0x2000),
		insn("ret     eq/z", { 0x9e06 }, "RET Z not taken").reg("R15", 0x1ffc).expect_reg("PC", CODE + 2).expect_reg("R15", 0x1ffc),
		insn("calr    #$00fc", { 0xd003 }).expect_reg("PC", 0x0100fc).expect_mem(0x011ffc, { 0x01, 0x00, 0x01, 0x02 }),
		insn("jr      ne/nz,#$0108", { 0xee03 }).expect_reg("PC", CODE + 8),
		insn("jr      eq/z,#$0108", { 0xe603 }).expect_reg("PC", CODE + 2),
		insn("djnz    r1,#$0100", { 0xf181 }).reg("R1", 2).expect_reg("R1", 1).expect_reg("PC", CODE),
		insn("djnz    r1,#$0100", { 0xf181 }, "DJNZ ends at 0").reg("R1", 1).expect_reg("R1", 0).expect_reg("PC", CODE + 2),
		insn("dbjnz   rl1,#$0100", { 0xf901 }).reg("R1", 0x0102).expect_reg("R1", 0x0101).expect_reg("PC", CODE),
		insn("jp      @rr2", { 0x1e28 }).reg("R2", 0x0300).reg("R3", 0x0010).expect_reg("PC", 0x030010),
		insn("jp      c/ult,$0520", { 0x5e07, 0x0520 }, "JP C not taken").expect_reg("PC", CODE + 4),

		/* blocks */
		insn("ldir    @rr6,@rr2,r4", { 0xbb21, 0x0460 }).reg("R2", 0x0300).reg("R3", 0).reg("R6", 0x0300).reg("R7", 0x0100)
			.reg("R4", 3).mem(0x030000, { 1, 2, 3, 4, 5, 6 }).steps(3)
			.expect_mem(0x030100, { 1, 2, 3, 4, 5, 6 }).expect_reg("R4", 0).expect_reg("R3", 6).expect_reg("R7", 0x106)
			.expect_reg("PC", CODE + 4).expect_reg("FCW", SYS | Z8000_V),
		insn("ldir    @rr6,@rr2,r4", { 0xbb21, 0x0460 }, "a repeat cut by the slice resumes on itself").reg("R2", 0x0300)
			.reg("R3", 0).reg("R6", 0x0300).reg("R7", 0x0100).reg("R4", 3).expect_reg("R4", 2).expect_reg("PC", CODE),
		insn("cpirb   rl0,@rr2,r4,eq/z", { 0xba24, 0x0486 }).reg("R0", 0x0033).reg("R2", 0x0300).reg("R3", 0).reg("R4", 8)
			.mem(0x030000, { 0x11, 0x22, 0x33, 0x44 }).steps(3).expect_reg("R3", 3).expect_reg("R4", 5)
			.expect_reg("FCW", SYS | Z8000_Z),

		insn("trirb   @rr2,@rr6,r4", { 0xb824, 0x0460 }, "TRIRB maps each byte through the table")
			.reg("R2", 0x0300).reg("R3", 0).reg("R6", 0x0400).reg("R7", 0).reg("R4", 3)
			.mem(0x030000, { 0, 1, 2 }).mem(0x040000, { 0x41, 0x42, 0x43 }).steps(3)
			.expect_mem(0x030000, { 0x41, 0x42, 0x43 }).expect_reg("R4", 0).expect_reg("R3", 3),
		insn("trtirb  @rr2,@rr6,r4", { 0xb826, 0x0460 }, "TRTIRB stops at a non-zero entry")
			.reg("R2", 0x0300).reg("R3", 0).reg("R6", 0x0400).reg("R7", 0).reg("R4", 8)
			.mem(0x030000, { 0, 0, 2, 0 }).mem(0x040000, { 0x00, 0x00, 0x7e }).steps(3)
			.expect_reg("R1", 0x7e00).expect_reg("R3", 3).expect_reg("R4", 5).expect_reg("FCW", SYS),
		insn("rldb    rl0,rh1", { 0xbe18 }).reg("R0", 0x0012).reg("R1", 0x3400).expect_reg("R0", 0x0013)
			.expect_reg("R1", 0x4200),
		insn("rrdb    rl0,rh1", { 0xbc18 }).reg("R0", 0x0012).reg("R1", 0x3400).expect_reg("R0", 0x0014)
			.expect_reg("R1", 0x2300),

		/* I/O: byte ports one access, words two */
		insn("outb    #$0061,rh0", { 0x3a06, 0x0061 }).reg("R0", 0x4200).expect_port(true, 0x61, 0x42),
		insn("inb     rl1,#$0063", { 0x3a94, 0x0063 }).port_input({ 0x5a }).expect_reg("R1", 0x005a)
			.expect_port(false, 0x63, 0x5a),
		insn("out     @r2,r3", { 0x3f23 }).reg("R2", 0x0040).reg("R3", 0xabcd).expect_port(true, 0x40, 0xab)
			.expect_port(true, 0x41, 0xcd),
		insn("in      r5,@r2", { 0x3d25 }).reg("R2", 0x0040).port_input({ 0x12, 0x34 }).expect_reg("R5", 0x1234)
			.expect_port(false, 0x40, 0x12).expect_port(false, 0x41, 0x34),

		/* control */
		insn("ldctl   r1,fcw", { 0x7d12 }).expect_reg("R1", SYS),
		insn("ldctl   psapoff,r1", { 0x7d1d }).reg("R1", 0x0400).expect_reg("PSAPOFF", 0x0400),
		insn("ldctl   fcw,r1", { 0x7d1a }, "leaving system mode swaps the stack pointers").reg("R1", Z8000_SEG)
			.expect_reg("FCW", Z8000_SEG).expect_reg("R15", 0x3000).expect_reg("NSPOFF", 0x2000),
		insn("ei      vi", { 0x7c05 }).expect_reg("FCW", SYS | Z8000_VIE),
		insn("ei      nvi", { 0x7c06 }).expect_reg("FCW", SYS | Z8000_NVIE),
		insn("di      vi", { 0x7c01 }).reg("FCW", SYS | Z8000_VIE | Z8000_NVIE).expect_reg("FCW", SYS | Z8000_NVIE),
		insn("nop", { 0x8d07 }).expect_reg("PC", CODE + 2),
	};
	return cases;
}
// clang-format on

TEST_F(z8001_test, InstructionCases)
{
	run_cases(instruction_cases());
}

TEST(Z8001Listing, EachCaseDisassemblesAsWritten)
{
	// Called for its side effect: building the cases fills the listing. Without it this test would
	// find an empty list when it runs alone or first.
	instruction_cases();
	ASSERT_FALSE(listing().empty());
	for (const listed_insn &l : listing())
	{
		uint8_t bytes[Z8000_DASM_MAX_BYTES] = {};
		// The bound on the byte index keeps a case with too many words from writing past the
		// buffer.
		for (size_t i = 0; i < l.words.size() && 2 * i + 1 < sizeof(bytes); i++)
		{
			bytes[2 * i] = uint8_t(l.words[i] >> 8);
			bytes[2 * i + 1] = uint8_t(l.words[i]);
		}
		char text[DASM_BUFFER_SIZE];
		// Only the offset 0100h is passed as the PC, so relative targets print without a segment:
		// the CALR case, D003h, shows 0102h - 6 = 00FCh.
		const uint32_t r = z8000_disassemble(nullptr, text, CODE & 0xffff, bytes, bytes, Z8000_DASM_SEGMENTED);
		// Entries without a text are still disassembled, but nothing of the result is compared.
		if (l.text == nullptr)
			continue;
		EXPECT_EQ(std::string(text), l.text);
		// The listing counts words and the disassembler bytes, hence the factor 2.
		EXPECT_EQ(r & DASM_LENGTH_MASK, 2 * l.words.size()) << l.text;
	}
}

// The status area at 2:0000: each entry's FCW and new PC.
void status_area(cpu_test &t, uint32_t entry, uint16_t fcw, uint32_t pc)
{
	// The first word of an entry is left alone; FCW, segment and offset follow. For pc = 040080h
	// the segment word is 0400h and the offset word 0080h, so the entry at 18h is filled from
	// 2:001A on.
	t.load(0x020000 + entry + 2, be({ fcw, uint16_t((pc >> 8) & 0x7f00), uint16_t(pc) }));
}

TEST_F(z8001_test, TrapsPushPcFcwAndIdentifier)
{
	struct trap_case
	{
		const char *          name;
		std::vector<uint16_t> code;
		uint16_t              fcw;        // before
		uint32_t              entry;      // of the status area
		// The first word of the trapping instruction, which the CPU pushes last.
		uint16_t              identifier;
		uint16_t              pushed_fcw;
		uint16_t              sp;         // system stack after
	};
	// Entries are 8 bytes apart: 08h for the EPU trap, 10h for a privileged instruction, 18h for
	// SC. Four words are pushed in each case, so the stack pointer goes from 2000h to 1FF8h, in
	// normal mode too, because a trap switches to the system stack.
	const trap_case cases[] = {
		{ "SC", { 0x7f05 }, SYS, 0x18, 0x7f05, SYS, 0x1ff8 },
		{ "privileged OUTB in normal mode", { 0x3a06, 0x0061 }, Z8000_SEG, 0x10, 0x3a06, Z8000_SEG, 0x1ff8 },
		{ "EPU instruction", { 0x8e00, 0x0000 }, SYS, 0x08, 0x8e00, SYS, 0x1ff8 },
	};
	for (const trap_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Each case gets a machine of its own, shut down at the end of the loop, so stack contents
		// and port records do not carry over.
		boot();
		for (const auto &r : core().case_registers)
			set_reg(r.first, r.second);
		// The mode under test is set after the common registers. They were written for system
		// mode, with R15 = 2000h as the system stack pointer, and the expected 1FF8h counts down
		// from there.
		set_reg("FCW", c.fcw);
		load(CODE, be(c.code));
		set_reg("PC", CODE);
		// The handler's FCW differs from SYS by the bit 0080h. If the trap kept the old FCW, or
		// only switched the mode bits, the comparison below would show it.
		status_area(*this, c.entry, SYS | 0x0080, 0x040080);
		step();
		EXPECT_EQ(reg("PC"), 0x040080u);
		EXPECT_EQ(reg("FCW"), uint64_t(SYS | 0x0080));
		EXPECT_EQ(reg("R15"), c.sp);
		const uint32_t at = 0x010000 | c.sp;
		// The saved PC is that of the next instruction: 0102h behind the one word of SC, 0104h
		// behind the two-word cases.
		const uint16_t next = uint16_t(0x0100 + 2 * c.code.size());
		// Listed from the lowest address up, the reverse of the order of pushing: identifier at
		// 1FF8h, FCW at 1FFAh, then segment and offset of the return address at 1FFCh and 1FFEh.
		const std::vector<uint8_t> want = be({ c.identifier, c.pushed_fcw, 0x0100, next });
		for (size_t i = 0; i < want.size(); i++)
			EXPECT_EQ(peek(uint32_t(at + i)), want[i]) << "stack byte " << i;
		// The OUTB in normal mode must trap before it reaches the port.
		EXPECT_TRUE(ports().empty());
		shutdown();
	}
}

TEST_F(z8001_test, InterruptsAndIret)
{
	struct irq_case
	{
		const char *name;
		int         line;       // -1: NMI
		uint16_t    fcw;
		bool        taken;
		// Rows that are not taken leave this and pc_at at 0, as no entry is used.
		uint32_t    entry;
		uint32_t    pc_at;      // where the new PC lies
	};
	// Each maskable line is tried with its own enable bit and with only the other one's, so a core
	// that mixes up VIE and NVIE fails. The vectored interrupt has one FCW at 3Ah and a table of
	// PCs from 3Ch on. The vector counts words there, so vector 4 finds its PC at 3Ch + 8 = 44h.
	const irq_case cases[] = {
		{ "VI vector 4", Z8000_INT_VI, SYS | Z8000_VIE, true, 0x38, 0x3c + 2 * 4 },
		{ "VI masked", Z8000_INT_VI, SYS | Z8000_NVIE, false, 0, 0 },
		{ "NVI", Z8000_INT_NVI, SYS | Z8000_NVIE, true, 0x30, 0x34 },
		{ "NVI masked", Z8000_INT_NVI, SYS | Z8000_VIE, false, 0, 0 },
		{ "NMI whatever the masks", -1, SYS, true, 0x28, 0x2c },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		for (const auto &r : core().case_registers)
			set_reg(r.first, r.second);
		set_reg("FCW", c.fcw);
		// A NOP gives the step something harmless to run: with the interrupt masked, the PC must
		// end just behind it.
		load(CODE, be({ 0x8d07 }));
		set_reg("PC", CODE);
		// FCW at entry + 2, then the new PC 4:0080 where the line's table puts it
		load(0x020000 + c.entry + 2, be({ SYS }));
		// Written apart from the FCW because the two are not neighbours for VI, where the FCW lies
		// at 2:003A and the PC at 2:0044. For NVI and NMI the PC follows the FCW directly.
		load(0x020000 + c.pc_at, be({ 0x0400, 0x0080 }));
		// the handler: IRET
		load(0x040080, be({ 0x7b00 }));
		// The vector has to be in place before the line is raised. It also comes back as the low
		// byte of the pushed identifier, which is checked below for all three kinds of interrupt.
		set_irq_vector(4);
		if (c.line < 0)
			assert_nmi();
		else
			assert_irq(c.line);
		step();
		if (!c.taken)
		{
			// With the line masked, only the NOP has run and nothing was acknowledged, though the
			// line is still raised.
			EXPECT_EQ(reg("PC"), uint64_t(CODE + 2));
			EXPECT_TRUE(acks().empty());
			// The loop boots again for the next row, so this early way out needs its own shutdown.
			shutdown();
			continue;
		}
		// Has to be an ASSERT, since the next line reads the first acknowledge and would go out of
		// range on an empty list.
		ASSERT_EQ(acks().size(), 1u);
		EXPECT_EQ(acks()[0].line, c.line < 0 ? int(NMI_LINE) : c.line);
		// Four words below 2000h. The checks that follow read the identifier's low byte at 1FF9h
		// and the FCW at 1FFAh.
		EXPECT_EQ(reg("R15"), 0x1ff8u);
		EXPECT_EQ(peek(0x011ff9), 4) << "identifier";
		EXPECT_EQ(peek(0x011ffa) << 8 | peek(0x011ffb), c.fcw) << "saved FCW";
		// The line is dropped before the handler's IRET. IRET restores the FCW with the enable bit
		// set, and a line still held would be taken again at once.
		if (c.line < 0)
			clear_nmi();
		else
			clear_irq(c.line);
		// the handler may have been entered before the NOP ran
		while (reg("PC") != 0x040080 && reg("PC") < 0x040000)
			step();
		EXPECT_EQ(reg("PC"), 0x040080u);
		step();   // IRET
		EXPECT_EQ(reg("FCW"), c.fcw);
		EXPECT_EQ(reg("R15"), 0x2000u);
		// The saved PC is CODE if the interrupt came in before the NOP and CODE + 2 if after it.
		// Both are accepted, so the test does not depend on where in the step the core looks at
		// its lines.
		EXPECT_LE(reg("PC"), uint64_t(CODE + 2));
		EXPECT_GE(reg("PC"), uint64_t(CODE));
		shutdown();
	}
}

TEST_F(z8001_test, HaltWaitsForAnInterrupt)
{
	boot();
	for (const auto &r : core().case_registers)
		set_reg(r.first, r.second);
	// NVI is enabled from the start, so the core can only be waiting because the line is not
	// raised yet.
	set_reg("FCW", SYS | Z8000_NVIE);
	load(CODE, be({ 0x7a00 }));
	set_reg("PC", CODE);
	// The FCW and PC of the NVI entry at 30h, written in one go: FCW at 32h, the new PC 4:0080 at
	// 34h.
	load(0x020032, be({ SYS, 0x0400, 0x0080 }));
	// Two slices, so that the halted state must also last from one call to the next. The PC stays
	// behind the HALT at 0102h.
	execute(100);
	execute(100);
	EXPECT_EQ(reg("PC"), uint64_t(CODE + 2));
	EXPECT_TRUE(acks().empty());
	assert_irq(Z8000_INT_NVI);
	execute(100);
	EXPECT_EQ(acks().size(), 1u);
	// No handler is loaded at 4:0080, so the core runs on from there for the rest of the slice.
	// Only a lower bound for the PC is known.
	EXPECT_GE(reg("PC"), 0x040080u);
	// the PC after the HALT is saved
	EXPECT_EQ(peek(0x011ffe) << 8 | peek(0x011fff), 0x0102);
}

// Sums 1..10 into R0 in a DJNZ loop, stores it through a segmented pair,
// calls a subroutine that doubles it, and halts.
TEST_F(z8001_test, SmallProgramRunsToItsEnd)
{
	// clang-format off
	const std::vector<uint16_t> program = {
		0xbd1a,           // 0100 ldk  r1,#10
		0x8d08,           // 0102 clr  r0
		0x8110,           // 0104 add  r0,r1
		0xf182,           // 0106 djnz r1,0104
		0x2102, 0x0300,   // 0108 ld   r2,#0300
		0xbd30,           // 010c ldk  r3,#0
		0x2f20,           // 010e ld   @rr2,r0
		0x5f00, 0x8100, 0x0120,   // 0110 call 1:0120 (a long address)
		0x3320, 0x0002,   // 0116 ld   rr2(#2),r0
		0x7a00,           // 011a halt
		0x8d07, 0x8d07,
		0x8100,           // 0120 add  r0,r0
		0x9e08,           // 0122 ret
	};
	// clang-format on
	boot();
	for (const auto &r : core().case_registers)
		set_reg(r.first, r.second);
	load(CODE, be(program));
	set_reg("PC", CODE);
	// The cycle count is a generous limit rather than an exact time: once the program reaches
	// HALT, the rest of the slice passes there.
	execute(2000);
	// HALT lies at 011Ah, so the PC rests at 011Ch. Any other value means that the loop, the CALL
	// or the RET went astray.
	EXPECT_EQ(reg("PC"), uint64_t(CODE + 0x1c));
	// 10 + 9 + ... + 1 = 55 is stored at 3:0000 before the call. The doubled 110 goes to 3:0002
	// through the same pair with a displacement of 2.
	EXPECT_EQ(peek(0x030000) << 8 | peek(0x030001), 55);
	EXPECT_EQ(peek(0x030002) << 8 | peek(0x030003), 110);
	// The long CALL pushes four bytes and RET takes them off again, so the stack pointer is back
	// where it began.
	EXPECT_EQ(reg("R15"), 0x2000u);
}

// Reset takes FCW and PC from words 2, 4 and 6.
TEST_F(z8001_test, ResetReadsTheStartBlock)
{
	boot();
	// The first word plays no part. FCW is C000h, and segment word 0500h with offset 0123h makes
	// the PC 5:0123.
	load(0, be({ 0x0000, 0xc000, 0x0500, 0x0123 }));
	cpuinfo info;
	// The start block is written after boot(), so reset has to run once more to read it. The core
	// hands out its reset function through the info call as a generic pointer, which must be cast
	// back to the function's true type before it is called.
	z8001_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<void (*)(running_device *)>(info.f)(cpu);
	EXPECT_EQ(reg("FCW"), 0xc000u);
	EXPECT_EQ(reg("PC"), 0x050123u);
}

}

namespace {

// Random words as a program, in both modes: the core keeps running inside
// its address space and logs what it cannot decode.
TEST_F(z8001_test, RandomWordsRunWithoutHarm)
{
	// The cast gives both list elements the same type, which the loop over a braced list requires.
	// Both values are system mode, segmented and not.
	for (uint16_t fcw : { SYS, uint16_t(Z8000_SN) })
	{
		boot();
		for (const auto &r : core().case_registers)
			set_reg(r.first, r.second);
		set_reg("FCW", fcw);
		// The seed is set anew for each mode, so both run the same bytes and a failure can be
		// repeated.
		uint32_t seed = 12345;
		// Fills 1:0100 to 1:40FF. The stacks at 1:2000 and 1:3000 lie inside that range, so pushes
		// can overwrite code that is yet to run.
		for (uint32_t a = 0; a < 0x4000; a++)
		{
			seed = seed * 1103515245u + 12345u;
			// The byte comes from bits 16 to 23 of the seed, because the low bits of such a
			// generator repeat after a short period.
			poke(CODE + a, uint8_t(seed >> 16));
		}
		set_reg("PC", CODE);
		for (int i = 0; i < 50; i++)
			execute(1000);
		// The highest address of 7 segment bits and 16 offset bits. A PC above it would mean that
		// a jump or an increment had carried out of the segment number.
		EXPECT_LE(reg("PC"), 0x7fffffu);
		shutdown();
	}
}

}
