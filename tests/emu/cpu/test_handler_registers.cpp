// Memory and port handlers called by the Z80, the Z180 and the LR35902 see
// the registers the instruction sees and may change them: a program runs
// over a test bus whose handlers record the registers at each access and set
// some, and goes on with what they set.
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/* ----- the bus: RAM, a data window at C000h, a code window at D000h ----- */

ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram20_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(no_io_map, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END

const lr35902_config lr_config = { nullptr, 0, nullptr };

MCONFIG_START(z80_machine)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram16_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, no_io_map)
MCONFIG_END

MCONFIG_START(z180_machine)
	MCONFIG_CPU_ADD("maincpu", z180_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram20_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, no_io_map)
MCONFIG_END

MCONFIG_START(lr35902_machine)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram16_map)
	MCONFIG_DEVICE_CONFIG(lr_config)
MCONFIG_END

constexpr game_driver z80_driver = make_test_driver("hrz80", z80_machine);
constexpr game_driver z180_driver = make_test_driver("hrz180", z180_machine);
constexpr game_driver lr35902_driver = make_test_driver("hrlr", lr35902_machine);

// The registers a handler looks at, by the core's state-table indexes.
enum { R_PC, R_SP, R_AF, R_BC, R_DE, R_HL, R_COUNT };

struct z80_core
{
	static const game_driver *driver() { return &z80_driver; }
	static constexpr int regs[R_COUNT] = { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL };
	static constexpr bool ports = true;
};
struct z180_core
{
	static const game_driver *driver() { return &z180_driver; }
	static constexpr int regs[R_COUNT] = { Z180_PC, Z180_SP, Z180_AF, Z180_BC, Z180_DE, Z180_HL };
	static constexpr bool ports = true;
};
struct lr35902_core
{
	static const game_driver *driver() { return &lr35902_driver; }
	static constexpr int regs[R_COUNT] = { LR35902_PC, LR35902_SP, LR35902_AF, LR35902_BC, LR35902_DE, LR35902_HL };
	static constexpr bool ports = false;
};

/* ----- the probe: what each handler saw, and what it sets ----- */

struct seen
{
	char     kind;     // 'r' data read, 'w' data write, 'f' code window, 'i' port in, 'o' port out
	offs_t   offset;   // in the window
	uint8_t  data;     // written
	uint64_t regs[R_COUNT];
};

running_device *probe_cpu;
const int *probe_regs;
std::vector<seen> accesses;

uint64_t get_reg(int r) { return uint64_t(device_get_info_int(probe_cpu, CPUINFO_REGISTER + probe_regs[r])); }
void set_reg(int r, uint64_t value) { cpu_write_register(probe_cpu, CPUINFO_REGISTER + probe_regs[r], value); }

void record(char kind, offs_t offset, uint8_t data = 0)
{
	seen s = { kind, offset, data, {} };
	for (int r = 0; r < R_COUNT; r++)
		s.regs[r] = get_reg(r);
	accesses.push_back(s);
}

// Data window: C010h hands DE a new address; C020h jumps, as a trap does.
uint8_t data_r(address_space *, offs_t offset)
{
	record('r', offset);
	if (offset == 0x10)
	{
		set_reg(R_DE, 0x8000);
		return 0x5a;
	}
	set_reg(R_PC, 0x0140);
	set_reg(R_DE, 0x8002);
	return 0x11;
}

void data_w(address_space *, offs_t offset, uint8_t data)
{
	record('w', offset, data);
	set_reg(R_HL, 0x8001);
}

// Code window: a trap on the fetch of D000h loads HL and A and answers RET.
uint8_t code_r(address_space *, offs_t offset)
{
	record('f', offset);
	set_reg(R_HL, 0x4321);
	set_reg(R_AF, 0x9900);
	return 0xc9;
}

uint8_t port_r(address_space *, offs_t offset)
{
	record('i', offset);
	set_reg(R_HL, 0x4400);
	return 0x66;
}

void port_w(address_space *, offs_t offset, uint8_t data)
{
	record('o', offset, data);
	set_reg(R_BC, 0x4401);
}

// The same bytes on the three cores: the opcodes used mean the same on each.
// clang-format off
const std::vector<uint8_t> program_main = {
	0x21, 0x10, 0xc0,   // 0100 LD HL,C010h
	0x01, 0x34, 0x12,   // 0103 LD BC,1234h
	0x7e,               // 0106 LD A,(HL)    DE := 8000h, A := 5Ah
	0x12,               // 0107 LD (DE),A    8000h := 5Ah
	0x3e, 0x77,         // 0108 LD A,77h
	0x77,               // 010A LD (HL),A    HL := 8001h
	0x77,               // 010B LD (HL),A    8001h := 77h
	0x21, 0x20, 0xc0,   // 010C LD HL,C020h
	0x7e,               // 010F LD A,(HL)    PC := 0140h, DE := 8002h, A := 11h
	0x76,               // 0110 HALT         (not reached)
};
// clang-format on
// clang-format off
const std::vector<uint8_t> program_trap = {
	0x12,               // 0140 LD (DE),A    8002h := 11h
	0x31, 0x00, 0x90,   // 0141 LD SP,9000h
	0xcd, 0x00, 0xd0,   // 0144 CALL D000h   the trap: HL := 4321h, A := 99h, RET
	0x77,               // 0147 LD (HL),A    4321h := 99h
};
// clang-format on
// clang-format off
const std::vector<uint8_t> program_ports = {
	0xdb, 0x81,         // 0148 IN A,(81h)   HL := 4400h, A := 66h
	0x77,               // 014A LD (HL),A    4400h := 66h
	0xd3, 0x82,         // 014B OUT (82h),A  BC := 4401h
	0x02,               // 014D LD (BC),A    4401h := 66h
	0x76,               // 014E HALT
};
// clang-format on

template<class Core>
class handler_registers : public ::testing::Test
{
protected:
	void SetUp() override
	{
		harness = std::make_unique<test_machine>(Core::driver());
		harness->start_core().reset();
		cpu = harness->device("maincpu");
		program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		probe_cpu = cpu;
		probe_regs = Core::regs;
		accesses.clear();
		memory_install_handler8(program, 0xc000, 0xc0ff, 0, 0, data_r, "data_r", data_w, "data_w", 0);
		memory_install_handler8(program, 0xd000, 0xd0ff, 0, 0, code_r, "code_r", nullptr, nullptr, 0);
		if (Core::ports)
			memory_install_handler8(device_get_space(cpu, ADDRESS_SPACE_IO), 0x0000, 0xffff, 0, 0, port_r, "port_r",
			                        port_w, "port_w", 0);
	}
	void TearDown() override { harness.reset(); }

	void load(uint32_t addr, const std::vector<uint8_t> &bytes)
	{
		for (size_t i = 0; i < bytes.size(); i++)
			memory_write_byte_8le(program, addr + uint32_t(i), bytes[i]);
	}
	uint8_t peek(uint32_t addr) { return memory_read_byte_8le(program, addr); }
	void run(int32_t cycles) { (*cpu_get_class_data(cpu)->execute)(cpu, cycles); }

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
	address_space *program = nullptr;
};

using cores = ::testing::Types<z80_core, z180_core, lr35902_core>;
TYPED_TEST_SUITE(handler_registers, cores);

TYPED_TEST(handler_registers, HandlersSeeAndChangeTheCurrentRegisters)
{
	this->load(0x0100, program_main);
	this->load(0x0140, program_trap);
	this->load(0x0148, TypeParam::ports ? program_ports : std::vector<uint8_t>{ 0x76 });
	set_reg(R_PC, 0x0100);
	set_reg(R_SP, 0xa000);
	set_reg(R_DE, 0x0000);
	this->run(1000);

	// what each handler saw, right at its access
	struct expected
	{
		char     kind;
		offs_t   offset;
		uint8_t  data;
		uint64_t pc, sp, a, bc, de, hl;
	};
	// clang-format off
	std::vector<expected> want = {
		{ 'r', 0x10, 0x00, 0x0107, 0xa000, 0x00, 0x1234, 0x0000, 0xc010 },   // LD A,(HL)
		{ 'w', 0x10, 0x77, 0x010b, 0xa000, 0x77, 0x1234, 0x8000, 0xc010 },   // LD (HL),A
		{ 'r', 0x20, 0x00, 0x0110, 0xa000, 0x77, 0x1234, 0x8000, 0xc020 },   // the jump
		{ 'f', 0x00, 0x00, 0xd000, 0x8ffe, 0x11, 0x1234, 0x8002, 0xc020 },   // the trap's fetch
	};
	// clang-format on
	if (TypeParam::ports)
	{
		want.push_back({ 'i', 0x9981, 0x00, 0x014a, 0x9000, 0x99, 0x1234, 0x8002, 0x4321 });
		want.push_back({ 'o', 0x6682, 0x66, 0x014d, 0x9000, 0x66, 0x1234, 0x8002, 0x4400 });
	}
	ASSERT_EQ(accesses.size(), want.size());
	for (size_t i = 0; i < want.size(); i++)
	{
		const seen &s = accesses[i];
		const expected &w = want[i];
		SCOPED_TRACE(testing::Message() << "access " << i << " (" << w.kind << ")");
		EXPECT_EQ(s.kind, w.kind);
		EXPECT_EQ(s.offset, w.offset);
		EXPECT_EQ(s.data, w.data);
		EXPECT_EQ(s.regs[R_PC], w.pc);
		EXPECT_EQ(s.regs[R_SP], w.sp);
		EXPECT_EQ(s.regs[R_AF] >> 8, w.a);
		EXPECT_EQ(s.regs[R_BC], w.bc);
		EXPECT_EQ(s.regs[R_DE], w.de);
		EXPECT_EQ(s.regs[R_HL], w.hl);
	}

	// what they set, the program went on with
	EXPECT_EQ(this->peek(0x8000), 0x5a) << "DE from a read handler";
	EXPECT_EQ(this->peek(0x8001), 0x77) << "HL from a write handler";
	EXPECT_EQ(this->peek(0x8002), 0x11) << "PC and DE from a read handler";
	EXPECT_EQ(this->peek(0x4321), 0x99) << "HL and A from the trap on a fetch";
	if (TypeParam::ports)
	{
		EXPECT_EQ(this->peek(0x4400), 0x66) << "HL from a port read";
		EXPECT_EQ(this->peek(0x4401), 0x66) << "BC from a port write";
	}
}

} // namespace
