// Tests of the PlayStation CPU disassembler.
#include "emu/cpu/mips/psxdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace dasm_word;

// Expected for jal, jalr and bgezal: stepping over them must also pass the delay slot, one extra
// instruction. syscall and break have no delay slot, so their rows use plain OVER.
const uint32_t CALL = OVER | DASM_OVER_EXTRA_1;

// One word and the one behind it, as the argument bytes.
dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags, uint32_t next = 0)
{
	// Both words are laid out little-endian, but the expected length stays 4: the second word may
	// change the text and is never counted as part of the instruction.
	return { pc, dasm_le32({ op, next }), text, 4 | flags, {} };
}

TEST(PsxDasm, Forms)
{
	// Branch targets count from the delay slot: at 1000h an offset of 3 gives 1004h + 0Ch = 1010h,
	// and -2 gives 0FFCh. The lui rows combine with the next word only if it works on the same
	// register: ori 1234h gives 80011234h, addiu FFF0h is sign-extended and gives 80010000h - 10h
	// = 8000FFF0h, and an ori on v1 adds nothing.
	dasm_expect_cases(psx_core_disassemble, PSX_DASM_ARGUMENT_BYTES, {
		word(0x1000, 0x00000000, "nop", S),
		word(0x1000, 0x00021080, "sll     v0,v0,$02", S),
		word(0x1000, 0x03e00008, "jr      ra", OUT),
		word(0x1000, 0x0040f809, "jalr    ra,v0", CALL),
		word(0x1000, 0x0000000c, "syscall $00000", OVER),
		word(0x1000, 0x0001234d, "break   $0048d", OVER),
		word(0x80001000, 0x0c100000, "jal     $80400000", CALL),
		word(0x1000, 0x10000003, "beq     zero,zero,$00001010", S),
		word(0x1000, 0x18400003, "blez    v0,zero,$00001010", S),
		word(0x1000, 0x0411fffe, "bgezal  zero,$00000ffc", CALL),
		word(0x1000, 0x0401fffe, "bgez    zero,$00000ffc", S),
		word(0x1000, 0x2442ffff, "addiu   v0,v0,-$1", S),
		word(0x1000, 0x3c028001, "lui     v0,$8001 ; 0x80011234", S, 0x34421234),
		word(0x1000, 0x3c028001, "lui     v0,$8001 ; 0x8000fff0", S, 0x2442fff0),
		word(0x1000, 0x3c028001, "lui     v0,$8001", S, 0x34631234),
		word(0x1000, 0x8fa20010, "lw      v0,$10(sp)", S),
		word(0x1000, 0x40026000, "mfc0    v0,SR", S),
		word(0x1000, 0x40421800, "!cfc0    v0,cp0cr3", S),
		word(0x1000, 0x48c2f800, "ctc2    v0,flag", S),
		word(0x1000, 0x4802e000, "mfc2    v0,irgb", S),
		word(0x1000, 0x42000010, "rfe", S),
		word(0x1000, 0x42000001, "!tlbr", S),
		word(0x1000, 0x4a180001, "rtps", S),
		word(0x1000, 0x4a400012, "mvmva0 tr + rm * v0 (lm=0)", S),
		word(0x1000, 0x4a482012, "mvmva12 bk + rm * v0 (lm=0)", S),
		word(0x1000, 0x4a123456, "cop2    $0123456", S),
		word(0x1000, 0x48200000, "dw      $48200000", S),
		word(0x1000, 0xc8ae0004, "lwc2    sxy2,$4(a1)", S),
		word(0x1000, 0xf0000000, "dw      $f0000000", S),
		word(0x1000, 0x0000003f, "dw      $0000003f", S),
	});
}

TEST(PsxDasm, SnapshotGivesEffectiveAddressesAndTheDelaySlotBase)
{
	psx_dasm_state state;
	// Zeroing leaves no delayed load or branch pending, so the first checks see plain register
	// values.
	memset(&state, 0, sizeof(state));
	// The snapshot counts only for the instruction at its own pc, so this must equal the address
	// passed below.
	state.pc = 0x80010000;
	state.r[29] = 0x801fff00;
	char text[DASM_BUFFER_SIZE];
	std::vector<uint8_t> lw = dasm_le32({ 0x8fa20010, 0 });
	EXPECT_EQ(psx_disassemble(&state, text, 0x80010000, lw.data()), 4 | S);
	EXPECT_STREQ(text, "lw      v0,$10(sp) ; 0x801fff10");
	// another address: no snapshot applies
	psx_disassemble(&state, text, 0x80010004, lw.data());
	EXPECT_STREQ(text, "lw      v0,$10(sp)");

	// in a delay slot the branch base is the pending pc
	state.delayr = PSX_DELAY_PC;
	// The offset is added to the pending pc itself: 80020000h + 3 * 4 = 8002000Ch, where the
	// address alone would give 80010010h.
	state.delayv = 0x80020000;
	std::vector<uint8_t> branch = dasm_le32({ 0x10000003, 0 });
	psx_disassemble(&state, text, 0x80010000, branch.data());
	EXPECT_STREQ(text, "beq     zero,zero,$8002000c");
	// A jump takes only its top four bits from the base: 10h * 4 = 40h under 80000000h.
	std::vector<uint8_t> jump = dasm_le32({ 0x08000010, 0 });
	psx_disassemble(&state, text, 0x80010000, jump.data());
	EXPECT_STREQ(text, "j       $80000040");

	// the generic entry's snapshot has the address as its pc and zero registers
	dasm_result generic = dasm_run(psx_disassemble_generic, 0x1000, lw, PSX_DASM_ARGUMENT_BYTES);
	EXPECT_EQ(generic.text, "lw      v0,$10(sp) ; 0x00000010");
}

TEST(PsxDasm, RandomBytesGiveWellFormedResults)
{
	// the lui look-ahead reads the whole eight argument bytes, no more
	dasm_expect_well_formed_guarded(psx_core_disassemble, PSX_DASM_ARGUMENT_BYTES, 50000, true, 4, 1);
	// Here the snapshot matches each address, so random loads and stores also go through the
	// effective-address text.
	dasm_expect_well_formed_guarded(psx_disassemble_generic, PSX_DASM_ARGUMENT_BYTES, 50000, true, 4, 1);
}

}
