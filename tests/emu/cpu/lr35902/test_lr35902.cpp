// The LR35902 core on a test machine of 64 KB of RAM: instructions and
// flags, the two passes of an instruction, HALT and its double fetch, the
// interrupts, STOP and double speed, the register interface, and a test
// program reporting over the serial port of the ROM runner.
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpu/lr35902/lr35902dasm.h"
#include "tempdir.h"
#include "zilogtest.h"

#include <map>
#include <string>
#include <vector>

using zilogtest::assemble;
using zilogtest::assembled;
using zilogtest::mem_bytes;
using zilogtest::reg_value;

// These tests run no system of the built-in list.
const game_driver *const driver_list[] = { nullptr };

namespace {

constexpr uint32_t ZF = 0x80, NF = 0x40, HF = 0x20, CF = 0x10;
constexpr uint16_t CODE = 0x0200;

std::vector<int> charges;   // what the timer callback heard
std::vector<int> acks;      // lines the acknowledge callback saw

void record_charge(running_device *, int cycles) { charges.push_back(cycles); }
int32_t record_ack(running_device *, int32_t line) { acks.push_back(line); return 0xff; }

ADDRESS_MAP_START(lr35902test_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

const lr35902_config fetch_twice_config = { nullptr, LR35902_FEATURE_HALT_BUG, record_charge };
const lr35902_config plain_config = { nullptr, 0, record_charge };
const uint16_t boot_registers[6] = { 0xffb0, 0x0013, 0x00d8, 0x014d, 0xfffe, 0x0100 };
const lr35902_config started_config = { boot_registers, LR35902_FEATURE_HALT_BUG, record_charge };

#define LR35902TEST_MACHINE(name, config) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lr35902test_map) \
		MCONFIG_DEVICE_CONFIG(config) \
	MCONFIG_END

LR35902TEST_MACHINE(fetch_twice_machine, fetch_twice_config)
LR35902TEST_MACHINE(plain_machine, plain_config)
LR35902TEST_MACHINE(started_machine, started_config)
MCONFIG_START(unconfigured_machine)
	MCONFIG_CPU_ADD("maincpu", lr35902_get_info, 4194304)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lr35902test_map)
MCONFIG_END

constexpr game_driver fetch_twice_driver = make_test_driver("lrtwice", fetch_twice_machine);
constexpr game_driver plain_driver = make_test_driver("lrplain", plain_machine);
constexpr game_driver started_driver = make_test_driver("lrstart", started_machine);
constexpr game_driver unconfigured_driver = make_test_driver("lrnone", unconfigured_machine);

enum { T_F = 0x100 };   // F alone

struct lr_case
{
	const char *           name;
	const char *           source;   // at CODE, where PC starts
	std::vector<reg_value> before;
	std::vector<mem_bytes> memory;
	std::vector<reg_value> after;
	std::vector<mem_bytes> memory_after;
	int                    cycles;   // of all the steps
	int                    steps = 1;
};

class lr35902_cases : public ::testing::Test
{
protected:
	void SetUp() override
	{
		charges.clear();
		acks.clear();
	}
	void TearDown() override { harness.reset(); }

	void boot(const game_driver *driver = &fetch_twice_driver)
	{
		harness = std::make_unique<test_machine>(driver);
		harness->start_core().reset();
		cpu = harness->device("maincpu");
		s = static_cast<lr35902_state *>(cpu_get_context(cpu));
		program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		cpu_set_irq_ack_callback(cpu, record_ack);
		charges.clear();
	}

	int32_t execute(int32_t cycles) { return (*cpu_get_class_data(cpu)->execute)(cpu, cycles); }
	// A budget of 0 runs exactly one pass.
	int32_t pass() { return execute(0); }
	// One instruction: its fetch pass and its execute pass.
	int32_t step()
	{
		const int32_t fetched = pass();
		EXPECT_EQ(s->execution_state, 1);
		return fetched + pass();
	}

	uint64_t reg(int index) { return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }
	void set_reg(int index, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); }
	void set_line(int line, int state) { cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, uint64_t(state)); }
	std::string text(uint32_t state) { return device_get_info_string(cpu, state); }

	uint8_t peek(uint32_t addr) { return memory_read_byte_8le(program, addr & 0xffff); }
	void load(uint32_t addr, const std::vector<uint8_t> &bytes)
	{
		for (size_t i = 0; i < bytes.size(); i++)
			memory_write_byte_8le(program, uint32_t(addr + i) & 0xffff, bytes[i]);
	}
	bool load_asm(const std::string &source, uint16_t org)
	{
		assembled result;
		if (!assemble(source, org, result))
			return false;
		load(org, result.bytes);
		set_reg(LR35902_PC, org);
		return true;
	}

	uint32_t value(int index) { return index == T_F ? uint32_t(reg(LR35902_AF) & 0xff) : uint32_t(reg(index)); }
	void set_value(const reg_value &rv)
	{
		if (rv.index == T_F)
			set_reg(LR35902_AF, (reg(LR35902_AF) & 0xff00) | rv.value);
		else
			set_reg(rv.index, rv.value);
	}

	void run_cases(const std::vector<lr_case> &cases)
	{
		static const char *const names[] = { "?", "PC", "SP", "AF", "BC", "DE", "HL", "IRQ", "IE", "IF", "SPEED" };
		for (const lr_case &c : cases)
		{
			SCOPED_TRACE(c.name);
			boot();
			set_reg(LR35902_SP, 0xd000);
			if (!load_asm(c.source, CODE))
				continue;
			for (const mem_bytes &m : c.memory)
				load(m.addr, m.bytes);
			for (const reg_value &rv : c.before)
				set_value(rv);
			int total = 0;
			for (int i = 0; i < c.steps; i++)
				total += step();
			EXPECT_EQ(total, c.cycles) << "cycles";
			for (const reg_value &rv : c.after)
				EXPECT_EQ(value(rv.index), rv.value)
					<< (rv.index == T_F ? "F" : names[rv.index]) << std::hex << " is " << value(rv.index);
			for (const mem_bytes &m : c.memory_after)
				for (size_t i = 0; i < m.bytes.size(); i++)
					EXPECT_EQ(peek(uint32_t(m.addr + i)), m.bytes[i]) << std::hex << "memory at " << (m.addr + i);
			TearDown();
		}
	}

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
	lr35902_state *s = nullptr;
	address_space *program = nullptr;
};

/* ----- instructions ----- */

// The programs are Z80 assembly where the two agree; the LR35902's own
// opcodes are bytes with their mnemonic in a comment.
TEST_F(lr35902_cases, ArithmeticAndFlags)
{
	using namespace std::string_literals;
	run_cases({
		{ "ADD A,n half carry", "add a,1", { { LR35902_AF, 0x0f00 } }, {}, { { LR35902_AF, 0x1000 | HF } }, {}, 8 },
		{ "ADD A,n to zero", "add a,1", { { LR35902_AF, 0xff00 } }, {}, { { LR35902_AF, 0x0000 | ZF | HF | CF } }, {}, 8 },
		{ "ADC with the carry", "adc a,1", { { LR35902_AF, 0x0e00 | CF } }, {}, { { LR35902_AF, 0x1000 | HF } }, {}, 8 },
		{ "SUB borrows from bit 4", "sub 1", { { LR35902_AF, 0x1000 } }, {}, { { LR35902_AF, 0x0f00 | NF | HF } }, {}, 8 },
		{ "SBC borrows through", "sbc a,0", { { LR35902_AF, 0x0000 | CF } }, {}, { { LR35902_AF, 0xff00 | NF | HF | CF } }, {}, 8 },
		{ "CP leaves A", "cp 0x42", { { LR35902_AF, 0x4200 } }, {}, { { LR35902_AF, 0x4200 | ZF | NF } }, {}, 8 },
		{ "AND sets H", "and 0x0f", { { LR35902_AF, 0xf000 | CF } }, {}, { { LR35902_AF, 0x0000 | ZF | HF } }, {}, 8 },
		{ "XOR A", "xor a", { { LR35902_AF, 0x55f0 } }, {}, { { LR35902_AF, 0x0000 | ZF } }, {}, 4 },
		{ "OR (HL)", "or (hl)", { { LR35902_HL, 0xc000 } }, { { 0xc000, { 0x81 } } }, { { LR35902_AF, 0x8100 } }, {}, 8 },
		{ "INC keeps C", "inc a", { { LR35902_AF, 0x0f00 | CF } }, {}, { { LR35902_AF, 0x1000 | HF | CF } }, {}, 4 },
		{ "DEC to zero", "dec b", { { LR35902_BC, 0x0100 } }, {}, { { LR35902_BC, 0x0000 }, { T_F, ZF | NF } }, {}, 4 },
		{ "DEC from 10h sets H", "dec b", { { LR35902_BC, 0x1000 } }, {}, { { LR35902_BC, 0x0f00 }, { T_F, NF | HF } }, {}, 4 },
		{ "INC (HL)", "inc (hl)", { { LR35902_HL, 0xc000 } }, { { 0xc000, { 0xff } } }, { { T_F, ZF | HF } }, { { 0xc000, { 0x00 } } }, 12 },
		{ "ADD HL,BC keeps Z", "add hl,bc", { { LR35902_HL, 0x0fff }, { LR35902_BC, 0x0001 }, { T_F, ZF } }, {},
		  { { LR35902_HL, 0x1000 }, { T_F, ZF | HF } }, {}, 8 },
		{ "ADD HL,HL carries out of bit 15", "add hl,hl", { { LR35902_HL, 0x8000 } }, {}, { { LR35902_HL, 0x0000 }, { T_F, CF } }, {}, 8 },
		{ "ADD SP,-1 carries from the low byte", "defb 0xe8, 0xff   ; add sp,-1", { { LR35902_SP, 0x0001 }, { T_F, ZF | NF } }, {},
		  { { LR35902_SP, 0x0000 }, { T_F, HF | CF } }, {}, 16 },
		{ "LD HL,SP+2", "defb 0xf8, 0x02   ; ld hl,sp+2", { { LR35902_SP, 0xfff8 }, { T_F, ZF } }, {},
		  { { LR35902_HL, 0xfffa }, { LR35902_SP, 0xfff8 }, { T_F, 0x00 } }, {}, 12 },
		{ "DAA after 15h + 27h", "ld a,0x15\nadd a,0x27\ndaa", {}, {}, { { LR35902_AF, 0x4200 } }, {}, 8 + 8 + 4, 3 },
		{ "DAA after 99h + 1 carries", "ld a,0x99\nadd a,1\ndaa", {}, {}, { { LR35902_AF, 0x0000 | ZF | CF } }, {}, 20, 3 },
		{ "DAA after 10h - 1", "ld a,0x10\nsub 1\ndaa", {}, {}, { { LR35902_AF, 0x0900 | NF } }, {}, 20, 3 },
		{ "CPL keeps the other flags", "cpl", { { LR35902_AF, 0x3590 } }, {}, { { LR35902_AF, 0xca00 | ZF | NF | HF | CF } }, {}, 4 },
		{ "SCF keeps Z", "scf", { { LR35902_AF, 0x00e0 } }, {}, { { T_F, ZF | CF } }, {}, 4 },
		{ "CCF inverts C", "ccf", { { LR35902_AF, 0x0090 } }, {}, { { T_F, ZF } }, {}, 4 },
		{ "RLCA clears Z", "rlca", { { LR35902_AF, 0x8000 | ZF } }, {}, { { LR35902_AF, 0x0100 | CF } }, {}, 4 },
		{ "RLA through the carry", "rla", { { LR35902_AF, 0x8000 } }, {}, { { LR35902_AF, 0x0000 | CF } }, {}, 4 },
		{ "RRA through the carry", "rra", { { LR35902_AF, 0x0100 | CF } }, {}, { { LR35902_AF, 0x8000 | CF } }, {}, 4 },
		{ "RL A sets Z", "rl a", { { LR35902_AF, 0x8000 } }, {}, { { LR35902_AF, 0x0000 | ZF | CF } }, {}, 8 },
		{ "SWAP A", "sll a            ; swap a", { { LR35902_AF, 0xf070 } }, {}, { { LR35902_AF, 0x0f00 } }, {}, 8 },
		{ "SWAP of 0", "sll b            ; swap b", {}, {}, { { T_F, ZF } }, {}, 8 },
		{ "SRA keeps the sign", "sra a", { { LR35902_AF, 0x8100 } }, {}, { { LR35902_AF, 0xc000 | CF } }, {}, 8 },
		{ "BIT of a clear bit", "bit 7,h", { { LR35902_HL, 0x7f00 }, { T_F, CF } }, {}, { { T_F, ZF | HF | CF } }, {}, 8 },
		{ "BIT n,(HL) costs 12", "bit 0,(hl)", { { LR35902_HL, 0xc000 } }, { { 0xc000, { 0x01 } } }, { { T_F, HF } }, {}, 12 },
		{ "SET n,(HL) costs 16", "set 7,(hl)", { { LR35902_HL, 0xc000 } }, {}, {}, { { 0xc000, { 0x80 } } }, 16 },
	});
}

TEST_F(lr35902_cases, LoadsStackAndBranches)
{
	run_cases({
		{ "LD (HL+),A", "defb 0x22         ; ld (hl+),a", { { LR35902_AF, 0x0500 }, { LR35902_HL, 0xc000 } }, {},
		  { { LR35902_HL, 0xc001 } }, { { 0xc000, { 0x05 } } }, 8 },
		{ "LD A,(HL-)", "defb 0x3a         ; ld a,(hl-)", { { LR35902_HL, 0xc001 } }, { { 0xc001, { 0x07 } } },
		  { { LR35902_AF, 0x0700 }, { LR35902_HL, 0xc000 } }, {}, 8 },
		{ "LDH (n),A", "defb 0xe0, 0x80   ; ldh (80h),a", { { LR35902_AF, 0x3300 } }, {}, {}, { { 0xff80, { 0x33 } } }, 12 },
		{ "LD A,(C)", "defb 0xf2         ; ld a,(c)", { { LR35902_BC, 0x0090 } }, { { 0xff90, { 0x44 } } }, { { LR35902_AF, 0x4400 } }, {}, 8 },
		{ "LD (nn),SP", "defb 0x08, 0x00, 0xc0   ; ld (c000h),sp", { { LR35902_SP, 0x1234 } }, {}, {}, { { 0xc000, { 0x34, 0x12 } } }, 20 },
		{ "LD (nn),A and LD A,(nn)", "defb 0xea, 0x00, 0xc0   ; ld (c000h),a\nld a,0\ndefb 0xfa, 0x00, 0xc0   ; ld a,(c000h)",
		  { { LR35902_AF, 0x9900 } }, {}, { { LR35902_AF, 0x9900 } }, {}, 16 + 8 + 16, 3 },
		{ "PUSH AF masks F", "push af\npop bc", { { LR35902_AF, 0x12ff } }, {}, { { LR35902_BC, 0x12f0 } }, {}, 16 + 12, 2 },
		{ "POP AF of 12FFh", "pop af", {}, { { 0xd000, { 0xff, 0x12 } } }, { { LR35902_AF, 0x12f0 }, { LR35902_SP, 0xd002 } }, {}, 12 },
		{ "JR NZ taken", "jr nz,$+0x10", {}, {}, { { LR35902_PC, CODE + 0x10 } }, {}, 12 },
		{ "JR NZ not taken", "jr nz,$+0x10", { { T_F, ZF } }, {}, { { LR35902_PC, CODE + 2 } }, {}, 8 },
		{ "JP Z taken", "jp z,0x1234", { { T_F, ZF } }, {}, { { LR35902_PC, 0x1234 } }, {}, 16 },
		{ "JP Z not taken", "jp z,0x1234", {}, {}, { { LR35902_PC, CODE + 3 } }, {}, 12 },
		{ "CALL NC taken", "call nc,0x1234", {}, {}, { { LR35902_PC, 0x1234 }, { LR35902_SP, 0xcffe } },
		  { { 0xcffe, { (CODE + 3) & 0xff, (CODE + 3) >> 8 } } }, 24 },
		{ "CALL NC not taken", "call nc,0x1234", { { T_F, CF } }, {}, { { LR35902_PC, CODE + 3 }, { LR35902_SP, 0xd000 } }, {}, 12 },
		{ "RET C taken", "ret c", { { T_F, CF } }, { { 0xd000, { 0x34, 0x12 } } }, { { LR35902_PC, 0x1234 } }, {}, 20 },
		{ "RET C not taken", "ret c", {}, {}, { { LR35902_PC, CODE + 1 } }, {}, 8 },
		{ "RST 28h", "rst 0x28", {}, {}, { { LR35902_PC, 0x0028 } }, { { 0xcffe, { (CODE + 1) & 0xff, (CODE + 1) >> 8 } } }, 16 },
		{ "JP (HL)", "jp (hl)", { { LR35902_HL, 0x4321 } }, {}, { { LR35902_PC, 0x4321 } }, {}, 4 },
		{ "STOP is one byte", "defb 0x10, 0x3c   ; stop; inc a", {}, {}, { { LR35902_PC, CODE + 2 }, { LR35902_AF, 0x0100 } }, {}, 8, 2 },
		{ "an undefined opcode is a NOP", "defb 0xd3", { { LR35902_AF, 0x1234 } }, {}, { { LR35902_PC, CODE + 1 }, { LR35902_AF, 0x1234 } }, {}, 4 },
	});
}

TEST_F(lr35902_cases, WordsReadHighByteFirstAndWriteLowByteFirst)
{
	boot();
	static std::vector<std::pair<bool, offs_t>> accesses;
	accesses.clear();
	memory_install_handler8(program, 0xc000, 0xc0ff, 0, 0,
	                        [](address_space *, offs_t offset) -> uint8_t {
		                        accesses.push_back({ false, offset });
		                        return uint8_t(offset);
	                        },
	                        "probe_r",
	                        [](address_space *, offs_t offset, uint8_t) { accesses.push_back({ true, offset }); },
	                        "probe_w", 0);
	load(CODE, { 0xfa, 0x10, 0xc0, 0xc5 });   // LD A,(C010h); PUSH BC
	set_reg(LR35902_PC, CODE);
	set_reg(LR35902_SP, 0xc022);
	step();
	step();
	const std::vector<std::pair<bool, offs_t>> expected = { { false, 0x10 }, { true, 0x20 }, { true, 0x21 } };
	EXPECT_EQ(accesses, expected);

	// an immediate word: the byte after first; the probe reads its own offset
	accesses.clear();
	set_reg(LR35902_PC, 0xc0c3);   // JP C5C4h
	step();
	const std::vector<std::pair<bool, offs_t>> jump = { { false, 0xc3 }, { false, 0xc5 }, { false, 0xc4 } };
	EXPECT_EQ(accesses, jump);
	EXPECT_EQ(reg(LR35902_PC), 0xc5c4u);
}

/* ----- the passes, HALT and interrupts ----- */

TEST_F(lr35902_cases, ASliceEndingAfterTheFetchRunsTheOpcodeNext)
{
	boot();
	load(CODE, { 0x3e, 0x42 });   // LD A,42h: 8 cycles
	set_reg(LR35902_PC, CODE);
	EXPECT_EQ(execute(4), 8);     // the fetch alone
	EXPECT_EQ(s->execution_state, 1);
	EXPECT_EQ(reg(LR35902_AF) >> 8, 0u);
	EXPECT_EQ(execute(0), 0);     // runs LD without charging it again
	EXPECT_EQ(reg(LR35902_AF) >> 8, 0x42u);
	EXPECT_EQ(charges, std::vector<int>{ 8 });
}

TEST_F(lr35902_cases, HaltWithInterruptsDisabled)
{
	struct
	{
		const char *       name;
		const game_driver *driver;
		int                line;
		int                b_after;      // INC B after HALT, one or twice
		int                exit_cycles;  // the fetch pass that leaves HALT
		uint16_t           pc_after;     // after one more instruction
	} cases[] = {
		{ "the byte after HALT is fetched twice", &fetch_twice_driver, 0, 2, 4, CODE + 2 },
		{ "without the double fetch, line 0 costs 4 more", &plain_driver, 0, 1, 8, CODE + 3 },
		{ "and so does line 1", &plain_driver, 1, 1, 8, CODE + 3 },
		{ "without the double fetch, line 2 costs nothing", &plain_driver, 2, 1, 4, CODE + 3 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot(c.driver);
		load(CODE, { 0x76, 0x04, 0x00 });   // HALT; INC B; NOP
		set_reg(LR35902_PC, CODE);
		set_reg(LR35902_IE, 1 << c.line);
		EXPECT_EQ(step(), 4);
		EXPECT_EQ(reg(LR35902_PC), uint64_t(CODE));   // on the HALT while it idles
		EXPECT_EQ(pass(), 4);
		EXPECT_EQ(pass(), 4);
		set_line(c.line, ASSERT_LINE);
		EXPECT_EQ(pass(), c.exit_cycles);   // leaves HALT and fetches INC B
		pass();
		step();                             // INC B again, or the NOP
		EXPECT_EQ(reg(LR35902_BC) >> 8, uint64_t(c.b_after));
		EXPECT_EQ(reg(LR35902_PC), uint64_t(c.pc_after));
		EXPECT_TRUE(acks.empty());          // no interrupt was taken
		TearDown();
	}
}

TEST_F(lr35902_cases, OneInterruptPerFetchInPriorityOrder)
{
	boot();
	load(CODE, { 0xfb, 0x00, 0x00, 0x00 });   // EI; NOP; ...
	load(0x0040, { 0xd9 });                    // RETI
	load(0x0050, { 0x00 });
	set_reg(LR35902_PC, CODE);
	set_reg(LR35902_SP, 0xd000);
	set_reg(LR35902_IE, 0x05);
	set_line(0, ASSERT_LINE);
	set_line(2, ASSERT_LINE);
	EXPECT_EQ(step(), 4);   // EI
	EXPECT_EQ(step(), 4);   // the check is skipped once: NOP
	EXPECT_EQ(reg(LR35902_PC), uint64_t(CODE + 2));
	EXPECT_EQ(step(), 20 + 16);   // line 0 accepted, then RETI
	EXPECT_EQ(reg(LR35902_IF), 0x04u);   // line 2 stays requested
	EXPECT_EQ(step(), 20 + 4);    // RETI enabled at once: line 2 at 50h
	EXPECT_EQ(reg(LR35902_PC), 0x0051u);
	EXPECT_EQ(acks, (std::vector<int>{ 0, 2 }));
	EXPECT_EQ(peek(0xcffe), (CODE + 2) & 0xff);
	EXPECT_EQ(text(CPUINFO_STR_REGISTER + LR35902_IRQ_STATE), "IRQ:0");
}

TEST_F(lr35902_cases, InputLinesSetAndClearTheirRequestBit)
{
	boot();
	set_line(3, ASSERT_LINE);
	EXPECT_EQ(reg(LR35902_IF), 0x08u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 3), 0x08);   // the bit, not 1
	set_reg(LR35902_IF, 0x1f);
	set_line(3, HOLD_LINE);   // any state but 1 clears
	EXPECT_EQ(reg(LR35902_IF), 0x17u);
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(reg(LR35902_IF), 0x16u);
}

TEST_F(lr35902_cases, StopSwitchesSpeedAndDoubleSpeedHalvesTheCharges)
{
	boot();
	load(CODE, { 0x10, 0x10, 0x00, 0x10 });   // STOP; STOP; NOP; STOP
	load(0x0048, { 0x00 });
	set_reg(LR35902_PC, CODE);
	set_reg(LR35902_SP, 0xd000);
	step();   // no request: nothing changes
	EXPECT_EQ(reg(LR35902_SPEED), 0x7eu);
	set_reg(LR35902_SPEED, 1);
	EXPECT_EQ(reg(LR35902_SPEED), 0x7fu);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(s->speed, 2);
	EXPECT_EQ(reg(LR35902_SPEED), 0xfeu);

	charges.clear();
	EXPECT_EQ(step(), 2);   // NOP at half price
	EXPECT_EQ(charges, std::vector<int>{ 4 });
	set_reg(LR35902_IE, 0x02);
	set_line(1, ASSERT_LINE);
	s->enable |= LR35902_IME;
	EXPECT_EQ(pass(), 10 + 2);   // the interrupt entry, then the fetch at 48h
	EXPECT_EQ(reg(LR35902_PC), 0x0049u);
	pass();

	set_reg(LR35902_PC, CODE + 3);
	set_reg(LR35902_SPEED, 1);
	step();   // STOP back to normal speed
	EXPECT_EQ(s->speed, 1);
	EXPECT_EQ(reg(LR35902_SPEED), 0x7eu);
}

TEST_F(lr35902_cases, BurnRoundsUpToFourCycles)
{
	boot();
	cpuinfo info;
	lr35902_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_BURN, &info);
	auto burn = reinterpret_cast<cpu_burn_func>(info.f);
	const std::pair<int32_t, int32_t> cases[] = { { 1, 4 }, { 4, 4 }, { 5, 8 }, { 0, 0 }, { -3, 0 } };
	for (const auto &c : cases)
	{
		s->icount = 100;
		burn(cpu, c.first);
		EXPECT_EQ(100 - s->icount, c.second) << c.first;
	}
}

/* ----- reset and the information answers ----- */

TEST_F(lr35902_cases, ResetTakesTheConfiguration)
{
	boot(&started_driver);
	EXPECT_EQ(reg(LR35902_AF), 0xffb0u);
	EXPECT_EQ(reg(LR35902_HL), 0x014du);
	EXPECT_EQ(reg(LR35902_SP), 0xfffeu);
	EXPECT_EQ(reg(LR35902_PC), 0x0100u);
	set_reg(LR35902_IE, 0x1f);
	s->speed = 2;
	device_call_reset(cpu);
	EXPECT_EQ(reg(LR35902_IE), 0u);
	EXPECT_EQ(s->speed, 1);
	EXPECT_EQ(s->features, LR35902_FEATURE_HALT_BUG);
	TearDown();

	// without a configuration: zeros, the double fetch, no timer callback
	boot(&unconfigured_driver);
	EXPECT_EQ(reg(LR35902_PC) | reg(LR35902_AF) | reg(LR35902_SP), 0u);
	EXPECT_EQ(s->features, LR35902_FEATURE_HALT_BUG);
	EXPECT_EQ(s->timer_callback, nullptr);
}

TEST_F(lr35902_cases, InformationAnswers)
{
	boot();
	const std::pair<uint32_t, int64_t> numbers[] = {
		{ DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM, 16 }, { DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_DATA, 0 },
		{ DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO, 16 }, { CPUINFO_INPUT_LINES, 5 },
		{ CPUINFO_DEFAULT_IRQ_VECTOR, 0xff }, { CPUINFO_MAX_INSTRUCTION_BYTES, 4 },
	};
	for (const auto &n : numbers)
		EXPECT_EQ(device_get_info_int(cpu, n.first), n.second) << std::hex << n.first;
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "LR35902");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "Sharp LR35902");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "1.4");

	set_reg(LR35902_AF, 0x12a9);
	set_reg(LR35902_PC, 0x0150);
	set_reg(LR35902_IE, 0x05);
	EXPECT_EQ(text(CPUINFO_STR_FLAGS), "Z.H.3..0");
	EXPECT_EQ(text(CPUINFO_STR_REGISTER + LR35902_AF), "AF:12A9");
	EXPECT_EQ(text(CPUINFO_STR_REGISTER + LR35902_PC), "PC:0150");
	EXPECT_EQ(text(CPUINFO_STR_REGISTER + LR35902_IE), "IE:05");
	EXPECT_EQ(reg(REG_GENPC), 0x0150u);
	EXPECT_EQ(reg(REG_GENPCBASE), 0u);

	cpuinfo info;
	info.f = nullptr;
	lr35902_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	EXPECT_EQ(info.f, reinterpret_cast<genf>(lr35902_dasm));
	info.p = nullptr;
	lr35902_get_info(cpu->baseconfig, cpu, CPUINFO_PTR_STATE_TABLE, &info);
	EXPECT_EQ(info.p, nullptr);   // registers through the codes only
}

/* ----- a program that reports over the serial port ----- */

// Checks a few instructions, HALT's double fetch, the timer interrupt and the
// speed switch, and sends "Passed" or "Failed" as the public test ROMs do.
const char *const serial_self_test = R"(
	org 0x0000
	jp start
	org 0x0050
	push af                ; the timer interrupt counts at HL
	ld a,(hl)
	inc a
	ld (hl),a
	pop af
	defb 0xd9              ; reti

	org 0x0100
	jp start
	org 0x0150
start:
	ld sp,0xfffe
	ld hl,title
	call print

	ld a,0x15              ; DAA after 15h + 27h: 42h, no flags
	add a,0x27
	daa
	ld de,0x4200
	call check_af

	ld a,0x10              ; SUB borrows from bit 4: N and H
	sub 0x01
	ld de,0x0f60
	call check_af

	ld a,0x12
	sll a                  ; swap a
	ld de,0x2100
	call check_af

	ld bc,0x12ff           ; POP AF keeps the high nibble of F
	push bc
	pop af
	ld de,0x12f0
	call check_af

	di                     ; HALT with a request and IME clear: INC B runs twice
	ld a,0x04
	defb 0xe0, 0xff        ; ldh (IE),a
	defb 0xe0, 0x0f        ; ldh (IF),a
	ld b,0
	halt
	inc b
	ld a,b
	cp 2
	jp nz,fail
	xor a
	defb 0xe0, 0x0f        ; ldh (IF),a

	ld hl,counter          ; the timer interrupt ends HALT
	ld (hl),0
	ld a,0xfe
	defb 0xe0, 0x05        ; ldh (TIMA),a
	xor a
	defb 0xe0, 0x06        ; ldh (TMA),a
	ld a,0x05              ; on, every 16 clocks
	defb 0xe0, 0x07        ; ldh (TAC),a
	ei
	halt
	nop
	di
	ld a,(hl)
	or a
	jp z,fail

	ld a,1                 ; STOP with a request: double speed
	defb 0xe0, 0x4d        ; ldh (KEY1),a
	defb 0x10              ; stop
	defb 0xf0, 0x4d        ; ldh a,(KEY1)
	cp 0xfe
	jp nz,fail

	ld hl,PASSED_OR_FAILED
	call print
forever:
	jr forever
fail:
	ld hl,failed
	call print
	jr forever

check_af:                  ; A = D and F = E, or the test fails
	push af
	pop bc
	ld a,b
	cp d
	jp nz,fail
	ld a,c
	cp e
	jp nz,fail
	ret

print:                     ; sends the string at HL up to its 0
	ld a,(hl)
	inc hl
	or a
	ret z
	defb 0xe0, 0x01        ; ldh (SB),a
	ld a,0x81
	defb 0xe0, 0x02        ; ldh (SC),a: send
	jr print

title:  defb "LR35902 self test", 10, 0
passed: defb "Passed", 10, 0
failed: defb "Failed", 10, 0
counter equ 0xc000
)";

constexpr const char *rom_runner = LR35902RUN_PATH;

class lr35902_serial : public ::testing::Test
{
protected:
	// Assembles the program with the last string it sends, runs it on the ROM
	// runner and returns the runner's exit status; output gets what it printed.
	int run(const std::string &rom, std::string &output)
	{
		const std::string path = dir / "test.gb";
		EXPECT_TRUE(write_file(path, rom));
		const std::string command = std::string(rom_runner) + " -limit 100000000 " + path + " 2>&1";
		FILE *pipe = popen(command.c_str(), "r");
		EXPECT_NE(pipe, nullptr);
		char buffer[4096];
		size_t count;
		while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			output.append(buffer, count);
		return pclose(pipe);
	}

	bool build(const char *last, std::string &rom)
	{
		std::string source = serial_self_test;
		source.replace(source.find("PASSED_OR_FAILED"), 16, last);
		assembled program;
		if (!assemble(source, 0, program))
			return false;
		rom.assign(program.bytes.begin(), program.bytes.end());
		return true;
	}

	temp_dir dir;
};

TEST_F(lr35902_serial, TheSelfTestReportsPassed)
{
	std::string rom, output;
	if (!build("passed", rom))
		return;
	EXPECT_EQ(run(rom, output), 0) << output;
	EXPECT_EQ(output.rfind("LR35902 self test\nPassed\n", 0), 0u) << output;
	EXPECT_NE(output.find("lr35902run: passed"), std::string::npos) << output;
}

TEST_F(lr35902_serial, AFailedReportEndsTheRunWithAnError)
{
	std::string rom, output;
	if (!build("failed", rom))
		return;
	EXPECT_EQ(WEXITSTATUS(run(rom, output)), 1) << output;
	EXPECT_NE(output.find("Failed\n"), std::string::npos) << output;
	EXPECT_NE(output.find("lr35902run: failed after"), std::string::npos) << output;

	// a program caught in a loop that never reports is stopped long before the limit
	output.clear();
	EXPECT_EQ(WEXITSTATUS(run(std::string(1, '\0'), output)), 2) << output;
	EXPECT_NE(output.find("lr35902run: no result after"), std::string::npos) << output;
	EXPECT_NE(output.find("the program is stuck"), std::string::npos) << output;

	// a file that is no ROM
	output.clear();
	EXPECT_EQ(WEXITSTATUS(run(std::string(0x8001, '\0'), output)), 2);
	EXPECT_NE(output.find("is not an image of 1 to 32768 bytes"), std::string::npos) << output;
}

} // namespace
