// Tests of the MIPS III disassembler.
#include "emu/cpu/mips/mips3dasm.h"

#include "mipsref.h"
#include "membus.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// A linking jump or branch has a delay slot, so stepping over it has to pass one more instruction
// than stepping over a trap; teq and syscall expect plain OVER.
const uint32_t CALL = OVER | DASM_OVER_EXTRA_1;

// Builds one little-endian row. The length, 4 for each MIPS instruction, is ORed in here, so rows
// give just their flags. The pc matters where a target is printed.
dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	return { pc, dasm_le32({ op }), text, 4 | flags, {} };
}

TEST(Mips3Dasm, Forms)
{
	// Branch targets count words from the delay slot: at 0x1000 an offset of 3 gives 0x1000 + 4 +
	// 12 = 0x1010, and ffff (-1) gives the branch itself. A jal keeps the top four address bits:
	// field 0x100000 times 4 is 0x400000, printed as $80400000 at pc 0x80001000.
	dasm_expect_cases(mips3_disassemble_le, 4, {
		word(0, 0x00000000, "nop", S),
		word(0, 0x0000003c, "dsll   $0,$0,32", S),
		word(0, 0x0002103a, "dsrl   $v0,$v0,0", S),
		word(0x80001000, 0x0c100000, "jal    $80400000", CALL),
		word(0, 0x03e00008, "jr     $ra", OUT),
		word(0, 0x00400008, "jr     $v0", S),
		word(0, 0x0040f809, "jalr   $v0", CALL),
		word(0, 0x00401809, "jalr   $v0,$v1", CALL),
		word(0x1000, 0x10000003, "b      $00001010", S),
		word(0x1000, 0x50430003, "beql   $v0,$v1,$00001010", S),
		word(0x1000, 0x58400003, "blezl  $v0,$0,$00001010", S),
		word(0, 0x8fa40010, "lw     $a0,$10($sp)", S),
		word(0, 0xdfa4fff8, "ld     $a0,-$8($sp)", S),
		word(0, 0x2404ffff, "addiu  $a0,$0,-$1", S),
		word(0, 0x6484ffff, "daddiu $a0,$a0,-$1", S),
		word(0, 0x00430034, "teq    $v0,$v1", OVER),
		word(0, 0x044cffff, "teqi   $v0,-$1", OVER),
		word(0x1000, 0x0413ffff, "bgezall $0,$00001000", CALL),
		word(0, 0x04140000, "dc.l   $04140000 [invalid]", S),
		word(0, 0x0000000c, "syscall", OVER),
		word(0, 0x0000000f, "sync", S),
		word(0, 0x00851001, "movt   $v0,$a0,1", S),
		word(0, 0x42000010, "rfe", OUT),
		word(0, 0x42000018, "eret [invalid]", S),
		word(0, 0x42000002, "tlbwi", S),
		word(0, 0x42123456, "cop0  $0123456", S),
		word(0, 0x40827000, "mtc0   $v0,EPC", S),
		word(0, 0x40226800, "dmfc0  $v0,Cause", S),
		word(0x2000, 0x4500ffff, "bc1f   $00002000,0", S),
		word(0x2000, 0x4506ffff, "bc1fl  $00002000,1", CALL),
		word(0, 0x46020000, "add.s  f0,f0,f2", S),
		word(0, 0x46220811, "movf.d  f0,f1,0", S),
		word(0, 0x46041074, "c.olt.s f2,f4,0", S),
		word(0, 0x46000030 | (7u << 21), "c.f.?  f0,f0,0", S),
		word(0, 0x44a2f000, "dmtc1  $v0,f30", S),
		word(0, 0x4c4310c0, "lwxc1   f3,$v1($v0)", S),
		word(0, 0x4c4310c0 | 0x21, "madd.d  f3,f2,f2,f3", S),
		word(0, 0x4c40000f | (5u << 11), "prefx   5,$0($v0)", S),
		word(0, 0x70430002 | (4u << 11), "mul    $v0,$v1,$a0", S),
		word(0, 0x70430005, "dc.l   $70430005 [invalid]", S),
		word(0, 0xbc450010, "cache  $10($v0)", S),
		word(0, 0xcc450010, "pref   $5,$10($v0)", S),
		word(0, 0x48223000, "dmfc2  $v0,cpr6", S),
		word(0, 0x4a123456, "cop2   $0123456", S),
		word(0, 0x7c000000, "dc.l   $7c000000 [invalid]", S),
	});
}

TEST(Mips3Dasm, BigEndianWordsAreSwappedBeforeDecoding)
{
	// Written out in full because word() lays its bytes out little-endian.
	dasm_expect_cases(mips3_disassemble_be, 4, {
		{ 0, dasm_be32({ 0x03e00008 }), "jr     $ra", 4 | OUT, {} },
	});
	char text[DASM_BUFFER_SIZE];
	// 0x0800e003 is jr $ra with its bytes reversed. Its top six bits are 2, a j, and the field
	// 0xe003 times 4 gives 0x3800c.
	mips3_disassemble_word(text, 0, 0x0800e003);
	EXPECT_STREQ(text, "j      $0003800c") << "the decoder itself never swaps";
}

// The core's entry on a bare device: the word swapped by its byte order.
TEST(Mips3Dasm, CoreEntrySwapsByTheDevicesByteOrder)
{
	const std::vector<uint8_t> bytes = dasm_be32({ 0x03e00008 });
	for (int endianness : { ENDIANNESS_LITTLE, ENDIANNESS_BIG })
	{
		// The setup is shared by the driver, so each pass sets it before building its machine.
		membus::setup = { 8, 16, endianness };
		test_machine tm(&membus::membus_driver);
		running_machine *machine = tm;
		char text[DASM_BUFFER_SIZE];
		uint32_t result = mips3_core_disassemble(machine->devicelist.head, text, 0, bytes.data(), bytes.data(), 0);
		EXPECT_STREQ(text, endianness == ENDIANNESS_BIG ? "jr     $ra" : "j      $0003800c");
		// Both results carry the length 4 in the low bits; the return adds bit 30, which the plain
		// jump lacks.
		EXPECT_EQ(result, endianness == ENDIANNESS_BIG ? 0xc0000004u : 0x80000004u);
	}
}

TEST(Mips3Dasm, RandomBytesGiveWellFormedResults)
{
	// Random words also reach encodings that the Forms table does not list.
	dasm_expect_well_formed_guarded(mips3_disassemble_le, 4, 50000, true, 0, 1);
	dasm_expect_well_formed_guarded(mips3_disassemble_be, 4, 50000, true, 0, 1);
}

/* ----- against objdump ----- */

TEST(Mips3Dasm, MatchesObjdump)
{
	// Two names are tried, as a cross binutils installs its tools with a target prefix.
	std::string objdump = dasmref_objdump_for("mips:4000", { "objdump", "mips-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for mips:4000", "binutils-multiarch");
	// This compares the big-endian entry; the little-endian one has its expected text in Forms.
	mips_expect_matches_objdump(objdump, "mips:4000", MIPS_NAMES_SOFTWARE, true, mips3_disassemble_be, mips_sweep_cases(true), mips_allowed, "MIPS III against objdump");
}

}
