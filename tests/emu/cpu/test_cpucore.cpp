// test_cpucore.cpp - the shared core shell and the device contract, checked
// for every core in one table. A new core adds a machine and a row.
#include "devicecheck.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m6502/m6509.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z80/z80.h"
#include "emu/mconfig.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ADDRESS_MAP_START(ram64k_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram1m_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(z80_machine)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram64k_map)
MCONFIG_END

MCONFIG_START(z180_machine)
	MCONFIG_CPU_ADD("maincpu", z180_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram1m_map)
MCONFIG_END

MCONFIG_START(lr35902_machine)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram64k_map)
MCONFIG_END

#define CPUCORE_MACHINE_MAP(name, get_info, map) \
	MCONFIG_START(name##_machine) \
		MCONFIG_CPU_ADD("maincpu", get_info, 1000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_machine);
#define CPUCORE_6502_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, ram64k_map)

CPUCORE_6502_MACHINE(m6502, m6502_get_info)
CPUCORE_6502_MACHINE(m6510, m6510_get_info)
CPUCORE_6502_MACHINE(m6510t, m6510t_get_info)
CPUCORE_6502_MACHINE(m7501, m7501_get_info)
CPUCORE_6502_MACHINE(m8502, m8502_get_info)
CPUCORE_6502_MACHINE(n2a03, n2a03_get_info)
CPUCORE_6502_MACHINE(m65c02, m65c02_get_info)
CPUCORE_6502_MACHINE(m65sc02, m65sc02_get_info)
CPUCORE_6502_MACHINE(deco16, deco16_get_info)

MCONFIG_START(m6509_machine)
	MCONFIG_CPU_ADD("maincpu", m6509_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram1m_map)
MCONFIG_END
constexpr game_driver m6509_driver = make_test_driver("m6509", m6509_machine);

// the 6809s on the same 64 KB of RAM
CPUCORE_6502_MACHINE(m6809, m6809_get_info)
CPUCORE_6502_MACHINE(m6809e, m6809e_get_info)

// The 6800 family on 64 KB of RAM whose reset vector reads 0100h (the M6803
// puts its registers and RAM at 0000h-00FFh).
uint8_t m6800_vector_r(address_space *, offs_t offset)
{
	return offset == 0 ? 0x01 : 0x00;
}

ADDRESS_MAP_START(m6800_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xfffd) AM_RAM
	AM_RANGE(0xfffe, 0xffff) AM_READ(m6800_vector_r)
ADDRESS_MAP_END

#define CPUCORE_6800_MACHINE(name, get_info) CPUCORE_MACHINE_MAP(name, get_info, m6800_map)

CPUCORE_6800_MACHINE(m6800, m6800_get_info)
CPUCORE_6800_MACHINE(m6801, m6801_get_info)
CPUCORE_6800_MACHINE(m6802, m6802_get_info)
CPUCORE_6800_MACHINE(m6803, m6803_get_info)
CPUCORE_6800_MACHINE(m6808, m6808_get_info)
CPUCORE_6800_MACHINE(hd63701, hd63701_get_info)
CPUCORE_6800_MACHINE(nsc8105, nsc8105_get_info)

constexpr game_driver z80_driver = make_test_driver("z80", z80_machine);
constexpr game_driver z180_driver = make_test_driver("z180", z180_machine);
constexpr game_driver lr35902_driver = make_test_driver("lr35902", lr35902_machine);

// A loop that walks memory from 8000h, adding into A and incrementing each
// byte: the same bytes on the Z80, Z180 and LR35902.
//   ld hl,8000h / loop: inc (hl) / add a,(hl) / inc hl / set 7,h / jr loop
// At 66h, where the Zilog NMI goes, "jp 0" leads back into the loop.
const std::vector<uint8_t> zilog_walk = [] {
	std::vector<uint8_t> bytes = { 0x21, 0x00, 0x80, 0x34, 0x86, 0x23, 0xcb, 0xfc, 0x18, 0xf9 };
	bytes.resize(0x66);
	bytes.insert(bytes.end(), { 0xc3, 0x00, 0x00 });
	return bytes;
}();

// The 6502 family starts at 0, where BRK (or the 6510's direction register,
// 0 after reset, read as BRK) leads through the vectors to a loop at 0200h
// that walks memory from 8000h, incrementing each byte and adding it into A:
//   ldx #0 / loop: inc $8000,x / adc $8000,x / inx / jmp loop
const std::vector<uint8_t> mos_walk = [] {
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint8_t loop[] = { 0xa2, 0x00, 0xfe, 0x00, 0x80, 0x7d, 0x00, 0x80, 0xe8, 0x4c, 0x02, 0x02 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0200);
	for (uint32_t vector : { 0xfffau, 0xfffcu, 0xfffeu })
	{
		bytes[vector] = 0x00;
		bytes[vector + 1] = 0x02;
	}
	return bytes;
}();

// The DECO CPU16 keeps its vectors high byte first at FFF0h-FFF5h. (The
// M6509 runs mos_walk in bank 0: loading its first byte selects that bank.)
const std::vector<uint8_t> deco_walk = [] {
	std::vector<uint8_t> bytes = mos_walk;
	for (uint32_t vector : { 0xfff0u, 0xfff2u, 0xfff4u })
	{
		bytes[vector] = 0x02;
		bytes[vector + 1] = 0x00;
	}
	return bytes;
}();

// The 6809 starts at the reset vector, 0 in the cleared RAM; it walks
// memory from 8000h to EFFFh, incrementing each byte and adding it into A:
//   ldx #$8000 / loop: inc ,x / adda ,x+ / cmpx #$f000 / bne loop / bra 0
const std::vector<uint8_t> m6809_walk = { 0x8e, 0x80, 0x00, 0x6c, 0x84, 0xab, 0x80,
	                                      0x8c, 0xf0, 0x00, 0x26, 0xf7, 0x20, 0xf2 };

// The 6800 family starts at the reset vector, 0100h; the loop walks memory
// from 8000h to EFFFh, incrementing each byte and adding it into A:
//   ldx #$8000 / loop: inc 0,x / adda 0,x / inx / cpx #$f000 / bne loop / bra 0100h
// The NSC8105 reads its opcodes with bits 0/1 and 6/7 exchanged.
std::vector<uint8_t> m6800_walk(bool nsc8105)
{
	const auto op = [nsc8105](uint8_t n) {
		return nsc8105 ? uint8_t((n & 0x3c) | ((n & 1) << 1) | ((n & 2) >> 1) | ((n & 0x40) << 1) | ((n & 0x80) >> 1)) : n;
	};
	std::vector<uint8_t> bytes(0x10000, 0x00);
	const uint8_t loop[] = { op(0xce), 0x80, 0x00, op(0x6c), 0x00, op(0xab), 0x00, op(0x08),
		                     op(0x8c), 0xf0, 0x00, op(0x26), 0xf6, op(0x20), 0xf1 };
	std::copy(std::begin(loop), std::end(loop), bytes.begin() + 0x0100);
	bytes[0xffee] = 0x01;   // the HD63701 traps on the 00h at 0000h: into the loop too
	return bytes;
}

struct core_row
{
	const char *               name;
	const game_driver *        driver;
	std::vector<uint8_t>       program;   // at address 0, where the core starts after reset
	bool                       has_state_table;
	uint32_t                   memory_limit;   // program-space bytes compared
	std::vector<std::string>   derived;        // entries the core recomputes from its state
	bool (*unsaved)(uint32_t index);           // registers left out of the saved state, or null
};

// The Z180 saves its registers and interrupt state, not its peripherals nor
// the previous PC.
bool z180_unsaved(uint32_t index)
{
	return (index >= Z180_IOREGS && index < Z180_IOREGS + 0x40) || index == REG_GENPCBASE;
}

const core_row cores[] = {
	{ "Z80", &z80_driver, zilog_walk, true, 0x10000, {}, nullptr },
	// only the input lines of IOLINES are written; the outputs follow the peripherals
	{ "Z180", &z180_driver, zilog_walk, true, 0x10000, { "IOLINES" }, z180_unsaved },
	{ "LR35902", &lr35902_driver, zilog_walk, false, 0x10000, {}, nullptr },
	{ "M6502", &m6502_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M6510", &m6510_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M6510T", &m6510t_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M7501", &m7501_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M8502", &m8502_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "N2A03", &n2a03_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M65C02", &m65c02_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "M65SC02", &m65sc02_driver, mos_walk, false, 0x10000, {}, nullptr },
	{ "DECO CPU16", &deco16_driver, deco_walk, false, 0x10000, {}, nullptr },
	{ "M6509", &m6509_driver, mos_walk, false, 0x10000, {}, nullptr },

	{ "M6809", &m6809_driver, m6809_walk, false, 0x10000, {}, nullptr },
	{ "M6809E", &m6809e_driver, m6809_walk, false, 0x10000, {}, nullptr },

	{ "M6800", &m6800_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "M6801", &m6801_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "M6802", &m6802_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "M6803", &m6803_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "M6808", &m6808_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "HD63701", &hd63701_driver, m6800_walk(false), false, 0x10000, {}, nullptr },
	{ "NSC8105", &nsc8105_driver, m6800_walk(true), false, 0x10000, {}, nullptr },
};

class cpu_contract : public ::testing::TestWithParam<core_row>
{
protected:
	void boot()
	{
		harness = std::make_unique<test_machine>(GetParam().driver);
		harness->capture_log();
		harness->start_core().reset();
		cpu = harness->device("maincpu");
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		const std::vector<uint8_t> &program = GetParam().program;
		for (size_t i = 0; i < program.size(); i++)
			(*space->accessors.write_byte)(space, offs_t(i), program[i]);
	}

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
};

TEST_P(cpu_contract, InformationAnswersAreSane)
{
	boot();
	devicecheck::expect_sane_info(cpu, DRUX_SOURCE_ROOT);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), GetParam().name);
}

// Over the cores with a state table; the LR35902 answers its registers itself.
class cpu_registers : public cpu_contract
{
};

TEST_P(cpu_registers, EachRegisterHoldsItsOwnValue)
{
	boot();
	devicecheck::expect_registers_independent(cpu, GetParam().derived);
}

TEST_P(cpu_contract, RegisterTextsShowTheValues)
{
	boot();
	devicecheck::expect_register_texts(cpu, GetParam().derived);
}

TEST_P(cpu_contract, GenericPcFollowsTheProgram)
{
	boot();
	devicecheck::expect_generic_pc(cpu);
}

TEST_P(cpu_contract, SaveRunLoadRunRepeats)
{
	boot();
	devicecheck::expect_save_load_repeats(harness->get(), cpu, 5000, GetParam().memory_limit);
}

TEST_P(cpu_contract, SaveRunLoadRunRepeatsWithInterruptsPending)
{
	boot();
	devicecheck::expect_save_load_repeats_with_lines(harness->get(), cpu, 5000, GetParam().memory_limit);
}

TEST_P(cpu_contract, InputLinesComeBackWithALoadedState)
{
	boot();
	devicecheck::expect_input_lines_saved(harness->get(), cpu);
}

TEST_P(cpu_registers, EveryRegisterIsSavedUnderTheCoresName)
{
	boot();
	devicecheck::expect_registers_saved(harness->get(), cpu, GetParam().unsaved);
}

// The device name as a test name ("DECO CPU16" becomes DECO_CPU16).
std::string core_name(const ::testing::TestParamInfo<core_row> &info)
{
	std::string name = info.param.name;
	for (char &c : name)
		if (c == ' ')
			c = '_';
	return name;
}

std::vector<core_row> cores_with_state_table()
{
	std::vector<core_row> rows;
	for (const core_row &row : cores)
		if (row.has_state_table)
			rows.push_back(row);
	return rows;
}

INSTANTIATE_TEST_SUITE_P(Cores, cpu_contract, ::testing::ValuesIn(cores), core_name);
INSTANTIATE_TEST_SUITE_P(Cores, cpu_registers, ::testing::ValuesIn(cores_with_state_table()), core_name);

/* ----- the shared information routine ----- */

TEST(cpu_core_default_info, AnswersFromTheFactsAndLeavesOtherCodesAlone)
{
	constexpr cpu_core_facts facts = { ENDIANNESS_BIG,
		                               { { 16, 24, 0 }, { 0, 0, 0 }, { 8, 16, -1 }, {} },
		                               1234,
		                               3, 0x18,
		                               2, 3,
		                               2, 10, 4, 158,
		                               "Core", "Family", "1.0", "src/emu/cpu/cpucore.cpp", "credits" };
	cpuinfo info;
	// clang-format off
	const std::pair<uint32_t, int64_t> answers[] = {
		{ DEVICE_INFO_ENDIANNESS, ENDIANNESS_BIG }, { DEVICE_INFO_DATABUS_WIDTH_0, 16 }, { DEVICE_INFO_ADDRBUS_WIDTH_0, 24 },
		{ DEVICE_INFO_DATABUS_WIDTH_1, 0 },        { DEVICE_INFO_ADDRBUS_SHIFT_2, -1 }, { CPUINFO_CONTEXT_SIZE, 1234 },
		{ CPUINFO_INPUT_LINES, 3 },                { CPUINFO_DEFAULT_IRQ_VECTOR, 0x18 }, { CPUINFO_CLOCK_MULTIPLIER, 2 },
		{ CPUINFO_CLOCK_DIVIDER, 3 },              { CPUINFO_MIN_INSTRUCTION_BYTES, 2 }, { CPUINFO_MAX_INSTRUCTION_BYTES, 10 },
		{ CPUINFO_MIN_CYCLES, 4 },                 { CPUINFO_MAX_CYCLES, 158 },
	};
	// clang-format on
	for (const auto &answer : answers)
	{
		info.i = -99;
		EXPECT_TRUE(cpu_core_default_info(facts, answer.first, &info)) << std::hex << answer.first;
		EXPECT_EQ(info.i, answer.second) << std::hex << answer.first;
	}
	char text[DEVICE_INFO_STRING_SIZE];
	info.s = text;
	EXPECT_TRUE(cpu_core_default_info(facts, DEVICE_INFO_VERSION, &info));
	EXPECT_STREQ(text, "1.0");

	info.i = -99;
	EXPECT_FALSE(cpu_core_default_info(facts, CPUINFO_FCT_EXECUTE, &info));
	EXPECT_FALSE(cpu_core_default_info(facts, CPUINFO_REGISTER + 1, &info));
	EXPECT_EQ(info.i, -99);
}

TEST(cpu_core_copy_text, CutsAtTheAnswersSize)
{
	char text[DEVICE_INFO_STRING_SIZE];
	cpuinfo info;
	info.s = text;
	const std::string longer(DEVICE_INFO_STRING_SIZE + 20, 'x');
	cpu_core_copy_text(&info, longer.c_str());
	EXPECT_EQ(std::strlen(text), size_t(DEVICE_INFO_STRING_SIZE - 1));
}

} // namespace
