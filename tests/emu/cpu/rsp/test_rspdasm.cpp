// Tests of the RSP disassembler.
#include "emu/cpu/rsp/rspdasm.h"

#include "emu/cpu/rsp/rsp.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "membus.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// The word in the argument bytes; the opcode bytes hold something else.
dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	return { pc, { 0xff, 0xff, 0xff, 0xff }, text, 4 | flags, dasm_le32({ op }) };
}

TEST(RspDasm, Forms)
{
	dasm_expect_cases(rsp_disassemble, 4, {
		word(0, 0x00000000, "nop", S),
		word(0, 0x00021080, "sll    r2, r2, 2", S),
		word(0, 0x03e00008, "jr     r31", OUT),
		word(0, 0x00400008, "jr     r2", S),
		word(0, 0x0060f809, "jalr   r3", OVER | DASM_OVER_EXTRA_1),
		word(0, 0x00602009, "jalr   r3, r4", OVER | DASM_OVER_EXTRA_1),
		word(0, 0x0000000d, "break", OVER),
		word(0, 0x0c000040, "jal    $00000100", S),
		word(0, 0x2401ffff, "addiu  r1, 0, -$0001", S),
		word(0, 0x34211234, "ori    r1, r1, $1234", S),
		word(0, 0x3c011234, "lui    r1, 0, $1234", S),
		word(0x100, 0x1000ffff, "beq    0, 0, $00000100", S),
		word(0x100, 0x0451fffe, "bgezal r2, $000000FC", S),
		word(0, 0x8c22fffc, "lw     r2, -$0004(r1)", S),
		word(0, 0x40025800, "mfc0   r2, DPC_STATUS", S),
		word(0, 0x40828000, "mtc0   r2, ???", S),
		word(0, 0x40400000, "??? (COP0)", S),
		word(0, 0x48021880, "mfc2   r2,  v3[2]", S),
		word(0, 0x48c2f800, "ctc2   r2, FLAG31", S),
		word(0, 0x4a4208c0, "vmulf   v3,  v1,  v2[00224466]", S),
		word(0, 0x4a0000d2, "vsut???", S),
		word(0, 0x4b0000dd, "vsaw    v3, ACCUM_H", S),
		word(0, 0x4b2208f0, "vrcp    v3[1],  v2[1]", S),
		word(0, 0x4a000037, "vnop", S),
		word(0, 0x4a00003f, "??? (VECTOR OP)", S),
		word(0, 0x4a2c10c0, "vmulf   v3,  v2, v12[???]", S),
		word(0, 0x4a1f5ab1, "vrcpl  v10[3], v31[4]", S),
		word(0, 0x48200000, "??? (COP2)", S),
		word(0, 0xc8222001, "lqv     v2[0], $0010(r1)", S),
		word(0, 0xc822207f, "lqv     v2[0], -$0010(r1)", S),
		word(0, 0xe8220841, "ssv     v2[0], -$007e(r1)", S),
		word(0, 0xc8226000, "??? (LWC2)", S),
		word(0, 0xfc000000, "???", S),
	});
}

// Every primary op with every function field: four bytes, a text, and the
// inner routine on the word says the same as the entry.
TEST(RspDasm, EveryOpIsOneWord)
{
	for (uint32_t op = 0; op < 64; op++)
		for (uint32_t function = 0; function < 64; function++)
		{
			const uint32_t word = op << 26 | 0x01234500 | function;
			dasm_result result = dasm_run(rsp_disassemble, 0x40, { 0, 0, 0, 0 }, dasm_le32({ word }), 4);
			char text[DASM_BUFFER_SIZE];
			EXPECT_EQ(rsp_disassemble_word(text, 0x40, word), result.word);
			EXPECT_EQ(result.text, text);
			EXPECT_EQ(result.length(), 4u) << std::hex << word;
			EXPECT_FALSE(result.text.empty()) << std::hex << word;
		}
}

TEST(RspDasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed_guarded(rsp_disassemble, 4, 50000, true, 0, 1);
}

// The core's unknown-opcode path on a bare device: the disassembly reaches
// the log only while the debugger is enabled; the opcode's line always, and
// the run goes on.
TEST(RspDasm, UnknownOpcodeLogsItsText)
{
	test_machine tm(&membus::membus_driver);
	running_machine *machine = tm;
	tm.capture_log();
	running_device *device = machine->devicelist.head;
	for (uint32_t debug : { 0u, uint32_t(DEBUG_FLAG_ENABLED) })
	{
		machine->debug_flags = debug;
		const size_t logged = tm.log().size();
		rsp_unknown_opcode(device, 0x04001080, 0xfc000000);
		ASSERT_EQ(tm.log().size(), logged + (debug == 0 ? 1 : 2));
		if (debug != 0)
		{
			EXPECT_EQ(tm.log()[logged], "04001080: ???\n");
		}
		EXPECT_EQ(tm.log().back(), "RSP: unknown opcode 3F (FC000000) at 04001080\n");
	}
}

}
