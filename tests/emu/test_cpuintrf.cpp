// The CPU device on the memory system: a core runs a program from RAM that
// reads a ROM region, talks to a mapped handler and runs code out of ROM,
// fetching opcodes and arguments through the direct region's two forms.
#include "emu/cpuintrf.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<offs_t, uint8_t>> latch_writes;
int latch_reads;

uint8_t latch_r(address_space *, offs_t offset)
{
	latch_reads++;
	return uint8_t(0x90 + offset);
}
void latch_w(address_space *, offs_t offset, uint8_t data) { latch_writes.push_back({ offset, data }); }

// clang-format off
ADDRESS_MAP_START(bus_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00, 0x7f) AM_RAM
	AM_RANGE(0x80, 0x8f) AM_READWRITE(latch_r, latch_w)
	AM_RANGE(0xc0, 0xff) AM_ROM AM_REGION("table", 0)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(bus_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bus_map)
MCONFIG_END

struct cpu_bus : ::testing::Test
{
	test_machine tm{ bus_config };
	uint8_t *rom = nullptr;   // C0-FF
	running_device *cpu = nullptr;
	address_space *space = nullptr;

	void SetUp() override
	{
		latch_writes.clear();
		latch_reads = 0;
		tm.capture_log().start_state().start_timers();
		rom = memory_region_alloc(tm, "table", 0x40, 0)->base;
		std::memset(rom, 0xee, 0x40);
		tm.start_memory().start_scheduler().start_devices().reset();
		cpu = tm.device("maincpu");
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	}
	void run(const std::vector<uint8_t> &program)
	{
		testcpu_load(cpu, program.data(), int(program.size()));
		tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	}
};

TEST_F(cpu_bus, ProgramReachesRamRomAndHandlers)
{
	rom[0x02] = 0x41;
	const uint8_t romcode[] = { 0x05, 0x01, 0x04, 0x41, 0x02 };   // E0: ADD A,1; ST [41],A; HALT
	std::memcpy(rom + 0x20, romcode, sizeof(romcode));
	run({
		0x03, 0xc2,   // LD A,[C2]    ROM: 41
		0x05, 0x01,   // ADD A,1
		0x04, 0x83,   // ST [83],A    the handler, offset 3
		0x03, 0x85,   // LD A,[85]    the handler, offset 5: 95
		0x04, 0x40,   // ST [40],A    RAM
		0x04, 0xc0,   // ST [C0],A    ROM: ignored
		0x06, 0xe0,   // JP E0        on in ROM
	});
	EXPECT_EQ(latch_writes, (std::vector<std::pair<offs_t, uint8_t>>{ { 3, 0x42 } }));
	EXPECT_EQ(latch_reads, 1);
	EXPECT_EQ(memory_read_byte_8le(space, 0x40), 0x95);
	EXPECT_EQ(memory_read_byte_8le(space, 0x41), 0x96);   // written by the code in ROM
	EXPECT_EQ(rom[0x00], 0xee);
	EXPECT_EQ(testcpu_get_state(cpu)->pc, 0xe5);          // halted after the ROM code
}

TEST_F(cpu_bus, OpcodesComeFromTheDecryptedCopyArgumentsFromTheRom)
{
	// At E0 the opcodes read ADD A,n; ST [n],A; HALT only in the decrypted
	// copy, and the arguments 10 and 41 only in the ROM.
	uint8_t decrypted[0x40];
	std::memset(decrypted, 0xff, sizeof(decrypted));
	const uint8_t opcodes[] = { 0x05, 0xff, 0x04, 0xff, 0x02 };
	const uint8_t arguments[] = { 0x00, 0x10, 0x00, 0x41, 0x00 };
	std::memcpy(decrypted + 0x20, opcodes, sizeof(opcodes));
	std::memcpy(rom + 0x20, arguments, sizeof(arguments));
	memory_set_decrypted_region(space, 0xc0, 0xff, decrypted);

	run({ 0x05, 0x07, 0x06, 0xe0 });   // ADD A,7; JP E0
	EXPECT_EQ(memory_read_byte_8le(space, 0x41), 0x17);
	EXPECT_EQ(testcpu_get_state(cpu)->pc, 0xe5);
}

} // namespace
