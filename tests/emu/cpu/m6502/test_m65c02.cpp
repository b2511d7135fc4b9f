// The device types whose own opcode tables come later (M65C02, M65SC02,
// DECO CPU16): their answers, resets and interrupt entries on the shared core.
#include "m6502machine.h"

using namespace m6502test;

namespace {

const cpu_test_core m65c02_core = make_core(m65c02_get_info);
const cpu_test_core m65sc02_core = make_core(m65sc02_get_info);
const cpu_test_core deco16_core = make_core(deco16_get_info);

class cmos_cases : public m6502_fixture
{
protected:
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
	EXPECT_EQ(step(), 2 + 7);
	EXPECT_EQ(reg("PC"), 0x3000u);
	EXPECT_EQ(peek(0x01fe), (CODE + 1) & 0xff);
}

} // namespace
