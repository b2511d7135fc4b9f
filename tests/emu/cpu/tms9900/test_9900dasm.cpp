// Tests of the TMS9900 family disassembler.
#include "emu/cpu/tms9900/9900dasm.h"

#include "dasmtest/dasmtest.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace dasm_word;

// Runs the TMS9900 family disassembler once per processor model, since the same word can be an
// instruction on one and plain data on another. Tables check exact text and result words, random
// bytes go through the well-formedness helper, and a sweep of first words ties the returned length
// to the words that shape the text. These tests choose the model through this variable, so it must
// be set before a helper runs. The last test bypasses it and supplies the model through a device's
// state block.
int current_model;

// Adapts the disassembler to the entry form the helpers call, which carries no model argument.
DASM_ENTRY(with_model)
{
	(void)device;
	(void)options;
	return tms9900_disassemble(buffer, pc, current_model, oprom, opram);
}

struct model_cases
{
	int                    model;
	std::vector<dasm_case> cases;
};

TEST(TMS9900Dasm, Forms)
{
	// Jump displacements count words from the next instruction: FFh (-1) at 1000h gives 1000h, and
	// 01h at FFFEh wraps to 0002h. A count field of 0 is special: ldcr shows 16, sla shows R0. The
	// last mova case leaves out its address word, which reads as 0 while the length stays 6.
	const model_cases tables[] = {
		{ TMS99XX_MODEL_TMS9900, {
			{ 0, dasm_be16({ 0x0380 }), "rtwp", 2 | OUT },
			{ 0, dasm_be16({ 0x0420, 0x1234 }), "blwp @>1234", 4 | OVER },
			{ 0, dasm_be16({ 0x06a0, 0x1234 }), "bl   @>1234", 4 | OVER },
			{ 0, dasm_be16({ 0x001c }), "data >001c", 2 | S },
			{ 0x1000, dasm_be16({ 0x10ff }), "jmp  >1000", 2 | S },
			{ 0xfffe, dasm_be16({ 0x1301 }), "jeq  >0002", 2 | S },
			{ 0, dasm_be16({ 0x0211, 0x5678 }), "li   R1,>5678", 4 | S },
			{ 0, dasm_be16({ 0x0a01 }), "sla  R1,R0", 2 | S },
			{ 0, dasm_be16({ 0x0a51 }), "sla  R1,5", 2 | S },
			{ 0, dasm_be16({ 0x1dff }), "sbo  >ffff", 2 | S },
			{ 0, dasm_be16({ 0xc0a1, 0x0010 }), "mov  @>0010(R1),R2", 4 | S },
			{ 0, dasm_be16({ 0xc820, 0x1111, 0x2222 }), "mov  @>1111,@>2222", 6 | S },
			{ 0, dasm_be16({ 0xd4f5 }), "movb *R5+,*R3", 2 | S },
			{ 0, dasm_be16({ 0x3002 }), "ldcr R2,16", 2 | S },
			{ 0, dasm_be16({ 0x3102 }), "ldcr R2,4", 2 | S },
			{ 0, dasm_be16({ 0x2081 }), "coc  R1,R2", 2 | S },
			{ 0, dasm_be16({ 0x2c41 }), "xop  R1,1", 2 | S },
			{ 0, dasm_be16({ 0x02e0, 0x8300 }), "lwpi >8300", 4 | S },
			{ 0, dasm_be16({ 0x02a3 }), "stwp R3", 2 | S },
			{ 0, dasm_be16({ 0x0340 }), "idle", 2 | S },
			{ 0, dasm_be16({ 0x0780 }), "data >0780", 2 | S },   // lds: TI990/10 only
			{ 0, dasm_be16({ 0x0140 }), "data >0140", 2 | S },   // bind
			{ 0, dasm_be16({ 0x0180 }), "data >0180", 2 | S },   // divs: TMS9995
		} },
		{ TMS99XX_MODEL_TMS9995, {
			{ 0, dasm_be16({ 0x0201, 0x5678 }), "li   R1,>5678", 4 | S },
			{ 0, dasm_be16({ 0x0211 }), "data >0211", 2 | S },
			{ 0, dasm_be16({ 0x0381 }), "data >0381", 2 | S },
			{ 0, dasm_be16({ 0x03f1 }), "data >03f1", 2 | S },   // ep is a large-system instruction
			{ 0, dasm_be16({ 0x0182 }), "divs R2", 2 | S },
			{ 0, dasm_be16({ 0x0083 }), "lst  R3", 2 | S },
			{ 0, dasm_be16({ 0x001c }), "data >001c", 2 | S },
			{ 0, dasm_be16({ 0x0320 }), "data >0320", 2 | S },
		} },
		{ TMS99XX_MODEL_TI990_10, {
			{ 0, dasm_be16({ 0x0780 }), "lds  R0", 2 | S },
			{ 0, dasm_be16({ 0x0321 }), "lmf  R1,0", 2 | S },
			{ 0, dasm_be16({ 0x0331 }), "lmf  R1,1", 2 | S },
			{ 0, dasm_be16({ 0x0381 }), "rtwp", 2 | OUT },   // only bit 4 is checked
			{ 0, dasm_be16({ 0x0390 }), "data >0390", 2 | S },
			{ 0, dasm_be16({ 0x0182 }), "data >0182", 2 | S },
		} },
		{ 10, {
			{ 0, dasm_be16({ 0x001c, 0x1041 }), "sram R1,1,1", 4 | S },
			{ 0, dasm_be16({ 0x001c, 0x0001 }), "sram R1,R0,R0", 4 | S },
			{ 0, dasm_be16({ 0x03f5 }), "ep  ", 2 | S },
			{ 0, dasm_be16({ 0x0140 }), "bind R0", 2 | S },
			{ 0, dasm_be16({ 0x00b3, 0x1234 }), "blsk R3,>1234", 4 | OVER },
			{ 0, dasm_be16({ 0x001e, 0x3081 }), "rto  R1,R2,3", 4 | S },
			{ 0, dasm_be16({ 0x001e, 0x0081 }), "rto  R1,R2,R0", 4 | S },
			{ 0, dasm_be16({ 0x0042, 0x4081 }), "cs   R1,R2,4,R2", 4 | S },
			{ 0, dasm_be16({ 0x0042, 0x0081 }), "cs   R1,R2,R0,R2", 4 | S },
			{ 0, dasm_be16({ 0x0c09, 0x0041 }), "tmb  R1,1", 4 | S },
			{ 0, dasm_be16({ 0x0c09, 0xffc1 }), "tmb  R1,R0", 4 | S },
			{ 0, dasm_be16({ 0x0e03, 0x2011 }), "iof  *R1,(2,3)", 4 | S },
			{ 0, dasm_be16({ 0x0e00, 0x0001 }), "iof  R1,(R0,R0)", 4 | S },
			{ 0, dasm_be16({ 0x0c12, 0x3081 }), "insf R1,R2,(3,2)", 4 | S },
			{ 0x100, dasm_be16({ 0x0c0c, 0x23fe }), "srj  >0100,3,R2", 4 | S },
			{ 0, dasm_be16({ 0x0021, 0x1081 }), "slsl ne,R1,R2", 4 | S },
			{ 0, dasm_be16({ 0x0021, 0xa081 }), "slsl ??,R1,R2", 4 | S },
			{ 0, dasm_be16({ 0x002b, 0x0020, 0x1234 }), "mova @>1234,R0", 6 | S },
			{ 0, dasm_be16({ 0x002b, 0x0460, 0x1234 }), "mova @>1234,*R1", 6 | S },
			{ 0, dasm_be16({ 0x002b, 0x0460 }), "mova @>0000,*R1", 6 | S },
		} },
	};
	for (const model_cases &table : tables)
	{
		// Names the model in a failure, because words such as 0780h and 0182h stand in several
		// tables with different text.
		SCOPED_TRACE(table.model);
		current_model = table.model;
		dasm_expect_cases(with_model, TMS9900_DASM_MAX_BYTES, table.cases);
	}
}

TEST(TMS9900Dasm, RandomBytes)
{
	for (int model : { 1, 3, 5, 9, 10 })
	{
		SCOPED_TRACE(model);
		current_model = model;
		dasm_expect_well_formed_guarded(with_model, TMS9900_DASM_MAX_BYTES, 30000);
	}
}

// Every first word on every model, with operand words that make every
// operand take a word of its own: the words behind the length change
// nothing, the last word inside it changes the text.
TEST(TMS9900Dasm, LengthCoversTheWordsTheTextNames)
{
	for (int model : { 1, 3, 9, 10 })
	{
		current_model = model;
		// In 0820h both six-bit operand fields are 20h, the @>address form, just as in C820h (mov
		// @>1111,@>2222) above. An operand word that itself holds operand fields therefore asks
		// for further words too.
		for (std::vector<uint8_t> bytes : dasm_sweep16(DASM_BIG_ENDIAN, { 0x0820, 0x0820, 0x0820 }))
		{
			dasm_result r = dasm_run(with_model, 0, bytes, TMS9900_DASM_MAX_BYTES);
			std::vector<uint8_t> behind = bytes, last = bytes;
			// Equal text after this change shows that the length is not too short: no word past it
			// was used.
			for (size_t i = r.length(); i < bytes.size(); i++)
				behind[i] ^= 0x55;
			// Different text after this change shows that the length is not too long. For a 2-byte
			// result these two bytes are the first word itself, so the comparison is then with
			// another opcode.
			last[r.length() - 2] ^= 0xff;
			last[r.length() - 1] ^= 0xff;
			ASSERT_EQ(dasm_run(with_model, 0, behind, TMS9900_DASM_MAX_BYTES).text, r.text) << dasm_hex(bytes, 8);
			ASSERT_NE(dasm_run(with_model, 0, last, TMS9900_DASM_MAX_BYTES).text, r.text)
				<< dasm_hex(bytes, 8) << " " << r.text << " on model " << model;
		}
	}
}

MCONFIG_START(core_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 3000000)
MCONFIG_END

// The cores' entry reads the model at the start of the device's state block.
TEST(TMS9900Dasm, CoreEntryPassesTheModel)
{
	test_machine machine(core_config);
	running_device *device = machine_find_device(machine, "maincpu");
	ASSERT_NE(device, nullptr);
	// Kept for the end of the test, because each pass points the device at a state that dies with
	// that pass, while the machine lives on. The checks in the loop are EXPECT, not ASSERT, so a
	// failure still reaches the restore.
	void *token = device->token;
	const struct { int model; const char *text; } expected[] = {
		{ TMS99XX_MODEL_TI990_10, "lds  R0" }, { TMS99XX_MODEL_TMS9900, "data >0780" },
		{ TMS99XX_MODEL_TMS9980, "data >0780" }, { TMS99XX_MODEL_TMS9995, "data >0780" }, { 10, "lds  R0" },
	};
	for (const auto &e : expected)
	{
		tms99xx_model_state state = { e.model };
		device->token = &state;
		// The word is 0780h, big-endian, with the remaining bytes 0. It is lds on the TI990/10 and
		// on model 10 but data on the others, so the text reveals which model was read.
		const uint8_t bytes[TMS9900_DASM_MAX_BYTES] = { 0x07, 0x80 };
		char buffer[DASM_BUFFER_SIZE];
		uint32_t result = tms9900_core_disassemble(device, buffer, 0, bytes, bytes, 0);
		EXPECT_STREQ(buffer, e.text) << e.model;
		EXPECT_EQ(result, 2 | S);
	}
	device->token = token;
}

}
