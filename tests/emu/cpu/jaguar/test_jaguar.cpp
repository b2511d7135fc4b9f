// The Jaguar GPU and DSP cores on test machines of 32-bit big-endian spaces:
// main RAM at 0, each core's control registers at its own address (F02100h
// GPU, F1A100h DSP) and its local RAM with the interrupt vectors, and a
// stand-in host that records the host interrupts and reaches the control
// registers as the console's other chips do. Hand-encoded programs (each
// word checked against our disassembler) started by the host, then every
// opcode, the jumps and their delay slots, the multiply-accumulate chain,
// the register banks, the control registers and the interrupts.
#include "cputest.h"
#include "emu/cpu/jaguar/jaguar.h"
#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/mconfig.h"
#include "emu/state.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/* ----- the stand-in host ----- */

// What the host saw: the cores' interrupts towards it, and the control
// register writes the cores' own programs made through their memory maps.
struct host_record
{
	int                     interrupts = 0;
	running_device *        from = nullptr;
	std::vector<bus_access> control_writes;   // address: the register offset
};

// The callbacks below are plain functions without access to the fixture, so the record is global.
// It has to be reset for each new machine, or the counts of an earlier one would carry over.
host_record host;

void host_interrupt(running_device *device)
{
	host.interrupts++;
	host.from = device;
}

// Only gpu_config and gpu_core use this record. The DSP machines have no host routine, which
// CtrlWrites relies on.
const jaguar_interface host_config = { host_interrupt };

uint32_t control_r(address_space *space, offs_t offset, uint32_t)
{
	// The offset counts longs, not bytes: address F02114h arrives here as 5. The same numbers
	// serve as register indexes when a test calls jaguar_control_r() directly.
	return jaguar_control_r(space->device, offset);
}

void gpu_control_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Only stores that come through the memory map are recorded. The fixture's control_w() calls
	// the core directly, so what go() writes never shows up in this list.
	host.control_writes.push_back({ true, offset, data });
	jaguar_gpu_control_w(space->device, offset, data, mem_mask);
}

void dsp_control_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	host.control_writes.push_back({ true, offset, data });
	jaguar_dsp_control_w(space->device, offset, data, mem_mask);
}

// The tests add 10h per interrupt source to the vector base: source 3 of the GPU starts at
// F03030h, source 5 of the DSP at F1B050h.
constexpr uint32_t GPU_CONTROL = 0xf02100, DSP_CONTROL = 0xf1a100;
constexpr uint32_t GPU_VECTORS = 0xf03000, DSP_VECTORS = 0xf1b000;
constexpr uint32_t JAGUAR_CLOCK = 26590906;

// Sixteen longs of control registers, so that the reads above offset 9 show.
ADDRESS_MAP_START(gpu_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0xf02100, 0xf0213f) AM_READWRITE(control_r, gpu_control_w)
	AM_RANGE(0xf03000, 0xf03fff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(dsp_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0xf1a100, 0xf1a13f) AM_READWRITE(control_r, dsp_control_w)
	AM_RANGE(0xf1b000, 0xf1cfff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(gpu_config)
	MCONFIG_CPU_ADD("maincpu", jaguargpu_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_CONFIG(host_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gpu_map)
MCONFIG_END

// The DSP without a configuration record: no host interrupt routine.
MCONFIG_START(dsp_config)
	MCONFIG_CPU_ADD("maincpu", jaguardsp_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dsp_map)
MCONFIG_END

// Both cores in one machine, as in the console.
MCONFIG_START(pair_config)
	MCONFIG_CPU_ADD("maincpu", jaguargpu_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gpu_map)
	MCONFIG_CPU_ADD("dsp", jaguardsp_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dsp_map)
MCONFIG_END

constexpr game_driver gpu_driver = make_test_driver("jaguargpu", gpu_config);
constexpr game_driver dsp_driver = make_test_driver("jaguardsp", dsp_config);
constexpr game_driver pair_driver = make_test_driver("jaguarpair", pair_config);

// CTRL through the host's path, for the fixture's own machines (RAM over
// the whole space), which the PC advance check runs.
template<bool Dsp>
const cpu_test_register ctrl_register = {
	"CTRL", nullptr, 0, 0xffffffff, [](cpu_test &t) -> uint64_t { return jaguar_control_r(t.cpu, JAGUAR_CTRL); },
	[](cpu_test &t, uint64_t v) {
		(Dsp ? jaguar_dsp_control_w : jaguar_gpu_control_w)(t.cpu, JAGUAR_CTRL, uint32_t(v), 0xffffffff);
	}
};

// This core description makes the fixture's own machine, used by the PC advance check. The other
// tests boot one of the drivers above, which have the control registers in their memory map.
const cpu_test_core gpu_core = { jaguargpu_get_info, JAGUAR_CLOCK, 24, 32, 0, &host_config, 0x1000, {}, ASM_Z80,
	                             nullptr, { ctrl_register<false> } };
const cpu_test_core dsp_core = { jaguardsp_get_info, JAGUAR_CLOCK, 24, 32, 0, nullptr, 0x1000, {}, ASM_Z80,
	                             nullptr, { ctrl_register<true> } };

// One instruction word: opcode, field s, field d.
constexpr uint16_t ins(uint32_t op, uint32_t s, uint32_t d)
{
	// The fields are cut to 5 bits, so a caller can pass 32 to mean field 0. The opcode is not cut
	// and must stay below 64. For example ins(53, 0x1c, 1) is D400h + 380h + 1 = D781h.
	return uint16_t((op << 10) | ((s & 31) << 5) | (d & 31));
}

constexpr uint16_t NOP = ins(57, 0, 0);
constexpr uint32_t CODE = 0x1000;

// A test calls start() first, since that makes the machine whose cpu and program space the helpers
// use. It then places code with words(), starts it with go() and runs it with execute(). reg() and
// set_reg() see the active register bank, while state() opens the core's record, where a[] is the
// other bank.
class jaguar_test : public cpu_test
{
protected:
	// The DSP tests of this class also pass gpu_core here; start(true) then boots the DSP driver.
	// Only the PC advance check needs a fixture built on dsp_core.
	jaguar_test() : cpu_test(gpu_core) {}

	// Can be called several times in one test: each call boots a fresh machine with cleared
	// registers and an empty log. m_dsp must match the booted driver, because control_w() picks
	// the GPU or DSP routine by it.
	void start(bool dsp = false)
	{
		host = host_record();
		m_dsp = dsp;
		boot(dsp ? &dsp_driver : &gpu_driver);
	}

	// Writing through this pointer has no side effects: no bank exchange, no interrupt check, no
	// write mask. Tests use it to set up what a control register write would refuse or react to.
	jaguar_state *state() { return context<jaguar_state>(); }

	// The host's access to the control registers.
	void control_w(offs_t offset, uint32_t data, uint32_t mem_mask = 0xffffffff)
	{
		(m_dsp ? jaguar_dsp_control_w : jaguar_gpu_control_w)(cpu, offset, data, mem_mask);
	}
	uint32_t control(offs_t offset) { return jaguar_control_r(cpu, offset); }
	uint32_t control_base() const { return m_dsp ? DSP_CONTROL : GPU_CONTROL; }
	uint32_t vectors() const { return m_dsp ? DSP_VECTORS : GPU_VECTORS; }

	// The host starts a core: PC, then CTRL with GO.
	void go(uint32_t pc)
	{
		// The PC goes first because GO lets the core run, and it has to find its start address in
		// place.
		control_w(JAGUAR_PC_REG, pc);
		control_w(JAGUAR_CTRL, JAGUAR_GO);
	}

	void words(uint32_t at, const std::vector<uint16_t> &w)
	{
		// Instruction words lie 2 bytes apart in a big-endian 32-bit space, so the word at the
		// lower address is the upper half of its long.
		for (size_t i = 0; i < w.size(); i++)
			memory_write_word_32be(program, offs_t(at + 2 * i), w[i]);
	}
	uint32_t long_at(uint32_t a) { return memory_read_dword_32be(program, a); }
	void set_long(uint32_t a, uint32_t v) { memory_write_dword_32be(program, a, v); }

	// The HALT line's last queued state, -1 when none is queued.
	int queued_halt()
	{
		// Control writes made outside execute() leave their HALT change waiting in the line's
		// event queue, so the test looks there and not at the current state. The low byte of an
		// entry is the line state. The check for an empty queue also keeps the index from becoming
		// -1.
		const cpu_input_line &line = cpu_get_class_data(cpu)->input[HALT_LINE];
		return line.queue_count == 0 ? -1 : line.event_queue[line.queue_count - 1] & 0xff;
	}
	int queued_halt_events() { return cpu_get_class_data(cpu)->input[HALT_LINE].queue_count; }

	// Set by start(); before that call the helpers act as for the GPU.
	bool m_dsp = false;
};

// Takes the words of exactly one instruction, at most three. The length check fails if a word is
// missing or one too many is passed. It is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
std::string disassemble(bool dsp, const std::vector<uint16_t> &w, uint32_t pc = CODE)
{
	// Words that are not given stay zero, so the disassembler can look at a full 6 bytes even for
	// a one-word instruction.
	uint8_t bytes[6] = {};
	for (size_t i = 0; i < w.size() && i < 3; i++)
	{
		bytes[2 * i] = uint8_t(w[i] >> 8);
		bytes[2 * i + 1] = uint8_t(w[i]);
	}
	char text[DASM_BUFFER_SIZE];
	const uint32_t r = jaguar_dasm_common(text, pc, bytes, dsp);
	EXPECT_EQ(r & DASM_LENGTH_MASK, 2 * w.size()) << text;
	return text;
}

/* ----- a self-checking program ----- */

struct line
{
	// Also handed to the disassembler, since the text of a jr shows its absolute target.
	uint32_t              at;
	std::vector<uint16_t> w;
	const char *          text;
};

// The sum of eight longs at 3000h in a loop whose delay slot adds; the dot
// product (3, -2, 7, 5) . (20, 31, -3, 9) = 22 as one IMULTN chain; 1000 / 7
// and its remainder read back through the control registers; then an
// interrupt to the host and a halt, both by CTRL stores.
// clang-format off
const std::vector<line> sum_program = {
	{ 0x1000, { ins(38, 0, 14), 0x2000, 0x0000 }, "movei   $2000,r14" },
	{ 0x1006, { ins(35, 0, 0) }, "moveq   0,r0" },
	{ 0x1008, { ins(35, 8, 1) }, "moveq   8,r1" },
	{ 0x100a, { ins(38, 0, 2), 0x3000, 0x0000 }, "movei   $3000,r2" },
	{ 0x1010, { ins(41, 2, 3) }, "load    (r2),r3" },            // loop
	{ 0x1012, { ins(2, 4, 2) }, "addq    $4,r2" },
	{ 0x1014, { ins(6, 1, 1) }, "subq    $1,r1" },
	{ 0x1016, { ins(53, 0x1c, 1) }, "jr      nz,00001010" },
	{ 0x1018, { ins(0, 3, 0) }, "add     r3,r0" },              // the slot, and the last pass's next instruction
	{ 0x101a, { ins(49, 1, 0) }, "store   r0,(r14+$4)" },
	{ 0x101c, { ins(35, 3, 4) }, "moveq   3,r4" },
	{ 0x101e, { ins(35, 20, 5) }, "moveq   20,r5" },
	{ 0x1020, { ins(35, 2, 6) }, "moveq   2,r6" },
	{ 0x1022, { ins(8, 0, 6) }, "neg     r6" },
	{ 0x1024, { ins(35, 31, 7) }, "moveq   31,r7" },
	{ 0x1026, { ins(35, 7, 8) }, "moveq   7,r8" },
	{ 0x1028, { ins(35, 3, 9) }, "moveq   3,r9" },
	{ 0x102a, { ins(8, 0, 9) }, "neg     r9" },
	{ 0x102c, { ins(35, 5, 10) }, "moveq   5,r10" },
	{ 0x102e, { ins(35, 9, 11) }, "moveq   9,r11" },
	{ 0x1030, { ins(18, 4, 5) }, "imultn  r4,r5" },
	{ 0x1032, { ins(20, 6, 7) }, "imacn   r6,r7" },
	{ 0x1034, { ins(20, 8, 9) }, "imacn   r8,r9" },
	{ 0x1036, { ins(20, 10, 11) }, "imacn   r10,r11" },
	{ 0x1038, { ins(19, 0, 12) }, "resmac  r12" },
	{ 0x103a, { ins(49, 2, 12) }, "store   r12,(r14+$8)" },
	{ 0x103c, { ins(38, 0, 13), 1000, 0x0000 }, "movei   $3e8,r13" },
	{ 0x1042, { ins(35, 7, 1) }, "moveq   7,r1" },
	{ 0x1044, { ins(21, 1, 13) }, "div     r1,r13" },
	{ 0x1046, { ins(49, 3, 13) }, "store   r13,(r14+$c)" },
	{ 0x1048, { ins(38, 0, 15), 0x2124, 0x00f0 }, "movei   $f02124,r15" },
	{ 0x104e, { ins(41, 15, 3) }, "load    (r15),r3" },           // REMAINDER
	{ 0x1050, { ins(49, 4, 3) }, "store   r3,(r14+$10)" },
	{ 0x1052, { ins(6, 16, 15) }, "subq    $10,r15" },            // CTRL
	{ 0x1054, { ins(35, 3, 1) }, "moveq   3,r1" },
	{ 0x1056, { ins(47, 15, 1) }, "store   r1,(r15)" },           // GO and the host interrupt
	{ 0x1058, { ins(35, 0, 1) }, "moveq   0,r1" },
	{ 0x105a, { ins(47, 15, 1) }, "store   r1,(r15)" },           // halt
	{ 0x105c, { ins(53, 0x1f, 0) }, "jr      0000105C" },
	{ 0x105e, { NOP }, "nop" },
};
// clang-format on

TEST_F(jaguar_test, SelfCheckingProgram)
{
	start();
	uint32_t sum = 0;
	for (uint32_t i = 0; i < 8; i++)
	{
		// The longs run from 11010101h to 18080808h. Their sum is 24242424h + 80000000h =
		// A4242424h, which fits in 32 bits, and each byte of a long contributes to it.
		set_long(0x3000 + 4 * i, 0x01010101u * (i + 1) + 0x10000000u);
		sum += 0x01010101u * (i + 1) + 0x10000000u;
	}
	for (const line &l : sum_program)
	{
		words(l.at, l.w);
		// Each word is checked against its text before the program runs, so a wrong encoding shows
		// up as such and not as a wrong result.
		EXPECT_EQ(disassemble(false, l.w, l.at), l.text) << std::hex << l.at;
	}
	// A halted core still uses up the cycles it is given, so the full count comes back although no
	// instruction ran.
	EXPECT_EQ(execute(100), 100) << "halted after reset";
	go(0x1000);
	// The program ends with its own halt, so the exact number is not important as long as it is
	// large enough; the halted core uses up the rest.
	execute(2000);
	EXPECT_EQ(long_at(0x2004), sum);
	// 3 * 20 - 2 * 31 - 7 * 3 + 5 * 9 = 60 - 62 - 21 + 45 = 22.
	EXPECT_EQ(long_at(0x2008), 22u);
	EXPECT_EQ(long_at(0x200c), 142u);
	// The program reads REMAINDER at F02124h, long 9 of the control registers: 1000 - 7 * 142 = 6.
	// It then subtracts 10h from the same pointer to reach CTRL at F02114h, long 5.
	EXPECT_EQ(long_at(0x2010), 6u);
	EXPECT_EQ(host.interrupts, 1);
	EXPECT_EQ(host.from, cpu);
	EXPECT_EQ(control(JAGUAR_CTRL), 0u) << "the host interrupt bit clears itself";
	// The first store, 3, is GO with the host interrupt bit; the second, 0, drops GO. GO has to be
	// kept in the first one, or the core would halt before it reaches the second.
	EXPECT_EQ(host.control_writes, (std::vector<bus_access>{ { true, JAGUAR_CTRL, 3 }, { true, JAGUAR_CTRL, 0 } }));
	EXPECT_EQ(queued_halt(), ASSERT_LINE);
	EXPECT_EQ(execute(500), 500) << "halted by its own store";
	EXPECT_TRUE(logged().empty());
}

/* ----- single instructions ----- */

struct op_case
{
	const char *          name;
	bool                  dsp;
	// The instruction under test with its operand words. The test loop adds a NOP behind it.
	std::vector<uint16_t> code;   // at 1000h
	const char *          text;   // of the first instruction
	// Applied after FLAGS has been cleared, so a row names FLAGS only when it needs flags on
	// entry.
	std::vector<std::pair<const char *, uint32_t>> regs;   // FLAGS 0 unless set
	// Stored straight into the record. That is the only way to preset REMAINDER, because a control
	// register write to it is ignored.
	std::vector<std::pair<int, uint32_t>>          ctrl;   // control registers, in the state record
	std::vector<std::pair<uint32_t, uint32_t>>     mem;    // longs
	std::vector<std::pair<const char *, uint32_t>> expect;
	// For example div with DIVCTRL 1 divides 1 * 65536 by 3: the quotient is 5555h and the
	// remainder 1. A division by 0 must leave the preset 77h alone.
	std::vector<std::pair<int, uint32_t>>          expect_ctrl;
	// Whole longs, so the neighbouring bytes are checked too: storeb of ABh to 2001h must give
	// 00AB0000h at 2000h.
	std::vector<std::pair<uint32_t, uint32_t>>     expect_mem;
	// Used by movefa and mmult, which read the bank that is not active. With 0003FFFEh in register
	// 4, mmult gives 3 * 10 - 2 * 7 = 16 row-wise and 3 * 10 - 2 * 100 = -170 column-wise.
	std::vector<std::pair<int, uint32_t>>          bank1 = {};   // registers of the other bank
	// Wider than a register and signed: resmac returns only the low long, 23456789h of 123456789h,
	// while sat32s decides by the high long.
	int64_t               accumulator = 0;
};

constexpr uint32_t Z = JAGUAR_ZFLAG, C = JAGUAR_CFLAG, N = JAGUAR_NFLAG;

// clang-format off
const std::vector<op_case> op_cases = {
	// additions and subtractions
	{ "add carries out of bit 31", false, { ins(0, 1, 2) }, "add     r1,r2", { { "R1", 1 }, { "R2", 0xffffffff } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z | C } }, {}, {} },
	{ "addc: C from Rd + Rs alone", false, { ins(1, 1, 2) }, "addc    r1,r2", { { "R1", 0 }, { "R2", 0xffffffff }, { "FLAGS", C } },
	  {}, {}, { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	{ "addq with field 0 adds 32", false, { ins(2, 0, 2) }, "addq    $20,r2", { { "R2", 1 } }, {}, {},
	  { { "R2", 33 }, { "FLAGS", 0 } }, {}, {} },
	{ "addqt sets no flags", false, { ins(3, 0, 2) }, "addqt   $20,r2", { { "R2", 0xffffffe0 }, { "FLAGS", N } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", N } }, {}, {} },
	{ "sub borrows", false, { ins(4, 1, 2) }, "sub     r1,r2", { { "R1", 2 }, { "R2", 1 } }, {}, {},
	  { { "R2", 0xffffffff }, { "FLAGS", N | C } }, {}, {} },
	{ "subc: C from Rd < Rs alone", false, { ins(5, 1, 2) }, "subc    r1,r2", { { "R1", 1 }, { "R2", 1 }, { "FLAGS", C } },
	  {}, {}, { { "R2", 0xffffffff }, { "FLAGS", N } }, {}, {} },
	{ "subq", false, { ins(6, 1, 2) }, "subq    $1,r2", { { "R2", 0 } }, {}, {}, { { "R2", 0xffffffff }, { "FLAGS", N | C } }, {}, {} },
	{ "subqt", false, { ins(7, 3, 2) }, "subqt   $3,r2", { { "R2", 3 } }, {}, {}, { { "R2", 0 }, { "FLAGS", 0 } }, {}, {} },
	{ "neg of 0 clears C", false, { ins(8, 0, 2) }, "neg     r2", { { "R2", 0 }, { "FLAGS", C } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	{ "neg of 5", false, { ins(8, 0, 2) }, "neg     r2", { { "R2", 5 } }, {}, {}, { { "R2", 0xfffffffb }, { "FLAGS", N | C } }, {}, {} },
	// logic and bits
	{ "and keeps C", false, { ins(9, 1, 2) }, "and     r1,r2", { { "R1", 0xf0f0 }, { "R2", 0x0ff0 }, { "FLAGS", C | Z } }, {}, {},
	  { { "R2", 0x00f0 }, { "FLAGS", C } }, {}, {} },
	{ "or", false, { ins(10, 1, 2) }, "or      r1,r2", { { "R1", 0x80000000 }, { "R2", 1 } }, {}, {},
	  { { "R2", 0x80000001 }, { "FLAGS", N } }, {}, {} },
	{ "xor", false, { ins(11, 1, 2) }, "xor     r1,r2", { { "R1", 0x1234 }, { "R2", 0x1234 } }, {}, {}, { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	{ "not", false, { ins(12, 0, 2) }, "not     r2", { { "R2", 0 } }, {}, {}, { { "R2", 0xffffffff }, { "FLAGS", N } }, {}, {} },
	{ "btst of a set bit clears Z only", false, { ins(13, 5, 2) }, "btst    $5,r2", { { "R2", 0x20 }, { "FLAGS", Z | C | N } }, {}, {},
	  { { "R2", 0x20 }, { "FLAGS", C | N } }, {}, {} },
	{ "btst of a clear bit sets Z", false, { ins(13, 4, 2) }, "btst    $4,r2", { { "R2", 0x20 } }, {}, {}, { { "FLAGS", Z } }, {}, {} },
	{ "bset", false, { ins(14, 31, 2) }, "bset    $1f,r2", { { "R2", 0 } }, {}, {}, { { "R2", 0x80000000 }, { "FLAGS", N } }, {}, {} },
	{ "bclr", false, { ins(15, 0, 2) }, "bclr    $0,r2", { { "R2", 1 } }, {}, {}, { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	// multiply and divide
	{ "mult of the unsigned low halves", false, { ins(16, 1, 2) }, "mult    r1,r2", { { "R1", 0x1234ffff }, { "R2", 0x5678ffff } }, {}, {},
	  { { "R2", 0xfffe0001 }, { "FLAGS", N } }, {}, {} },
	{ "imult of the signed low halves", false, { ins(17, 1, 2) }, "imult   r1,r2", { { "R1", 0x1234ffff }, { "R2", 0x56780003 } }, {}, {},
	  { { "R2", 0xfffffffd }, { "FLAGS", N } }, {}, {} },
	{ "resmac takes the low long", false, { ins(19, 0, 2) }, "resmac  r2", { { "FLAGS", Z } }, {}, {},
	  { { "R2", 0x23456789 }, { "FLAGS", Z } }, {}, {}, {}, 0x123456789ll },
	{ "div with DIVCTRL 1: 1 / 3 in 16.16", false, { ins(21, 1, 2) }, "div     r1,r2", { { "R1", 3 }, { "R2", 1 } },
	  { { JAGUAR_DIVCTRL, 1 } }, {}, { { "R2", 0x5555 }, { "FLAGS", 0 } }, { { JAGUAR_REMAINDER, 1 } }, {} },
	{ "div", false, { ins(21, 1, 2) }, "div     r1,r2", { { "R1", 7 }, { "R2", 100 } }, {}, {}, { { "R2", 14 } },
	  { { JAGUAR_REMAINDER, 2 } }, {} },
	{ "div by 0 keeps REMAINDER", false, { ins(21, 1, 2) }, "div     r1,r2", { { "R1", 0 }, { "R2", 100 } },
	  { { JAGUAR_REMAINDER, 0x77 } }, {}, { { "R2", 0xffffffff } }, { { JAGUAR_REMAINDER, 0x77 } }, {} },
	{ "abs of 80000000h", false, { ins(22, 0, 2) }, "abs     r2", { { "R2", 0x80000000 } }, {}, {},
	  { { "R2", 0x80000000 }, { "FLAGS", C } }, {}, {} },
	{ "abs of -5", false, { ins(22, 0, 2) }, "abs     r2", { { "R2", 0xfffffffb } }, {}, {}, { { "R2", 5 }, { "FLAGS", C } }, {}, {} },
	{ "abs of 0 clears C", false, { ins(22, 0, 2) }, "abs     r2", { { "R2", 0 }, { "FLAGS", C | N } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	// shifts and rotations
	{ "sh by -32 clears", false, { ins(23, 1, 2) }, "sh      r1,r2", { { "R1", 0xffffffe0 }, { "R2", 0x80000001 } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z | C } }, {}, {} },
	{ "sh right", false, { ins(23, 1, 2) }, "sh      r1,r2", { { "R1", 4 }, { "R2", 0x80000013 } }, {}, {},
	  { { "R2", 0x08000001 }, { "FLAGS", C } }, {}, {} },
	{ "sh left by 1", false, { ins(23, 1, 2) }, "sh      r1,r2", { { "R1", 0xffffffff }, { "R2", 0x40000000 } }, {}, {},
	  { { "R2", 0x80000000 }, { "FLAGS", N } }, {}, {} },
	{ "sha by 40 fills with the sign", false, { ins(26, 1, 2) }, "sha     r1,r2", { { "R1", 40 }, { "R2", 0x80000000 } }, {}, {},
	  { { "R2", 0xffffffff }, { "FLAGS", N } }, {}, {} },
	{ "sha left by 4", false, { ins(26, 1, 2) }, "sha     r1,r2", { { "R1", 0xfffffffc }, { "R2", 0x10000001 } }, {}, {},
	  { { "R2", 0x00000010 }, { "FLAGS", 0 } }, {}, {} },
	{ "sha by -80000000h clears", false, { ins(26, 1, 2) }, "sha     r1,r2", { { "R1", 0x80000000 }, { "R2", 0x80000000 } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z | C } }, {}, {} },
	{ "shlq with field 0 does not shift", false, { ins(24, 0, 2) }, "shlq    $0,r2", { { "R2", 0x80000001 } }, {}, {},
	  { { "R2", 0x80000001 }, { "FLAGS", N | C } }, {}, {} },
	{ "shlq with field 31 shifts by 1", false, { ins(24, 31, 2) }, "shlq    $1,r2", { { "R2", 0x80000001 } }, {}, {},
	  { { "R2", 2 }, { "FLAGS", C } }, {}, {} },
	{ "shrq with field 0 does not shift", false, { ins(25, 0, 2) }, "shrq    $20,r2", { { "R2", 3 } }, {}, {},
	  { { "R2", 3 }, { "FLAGS", C } }, {}, {} },
	{ "shrq by 4", false, { ins(25, 4, 2) }, "shrq    $4,r2", { { "R2", 0x80000031 } }, {}, {},
	  { { "R2", 0x08000003 }, { "FLAGS", C } }, {}, {} },
	{ "sharq with field 0 does not shift", false, { ins(27, 0, 2) }, "sharq   $20,r2", { { "R2", 0x80000000 } }, {}, {},
	  { { "R2", 0x80000000 }, { "FLAGS", N } }, {}, {} },
	{ "sharq by 4", false, { ins(27, 4, 2) }, "sharq   $4,r2", { { "R2", 0x80000001 } }, {}, {},
	  { { "R2", 0xf8000000 }, { "FLAGS", N | C } }, {}, {} },
	{ "ror by Rs mod 32", false, { ins(28, 1, 2) }, "ror     r1,r2", { { "R1", 36 }, { "R2", 0x0000001f } }, {}, {},
	  { { "R2", 0xf0000001 }, { "FLAGS", N } }, {}, {} },
	{ "rorq with field 0 does not rotate", false, { ins(29, 0, 2) }, "rorq    $20,r2", { { "R2", 0x80000000 } }, {}, {},
	  { { "R2", 0x80000000 }, { "FLAGS", N | C } }, {}, {} },
	// comparisons
	{ "cmp equal", false, { ins(30, 1, 2) }, "cmp     r1,r2", { { "R1", 5 }, { "R2", 5 } }, {}, {}, { { "R2", 5 }, { "FLAGS", Z } }, {}, {} },
	{ "cmp below", false, { ins(30, 1, 2) }, "cmp     r1,r2", { { "R1", 6 }, { "R2", 5 } }, {}, {}, { { "R2", 5 }, { "FLAGS", N | C } }, {}, {} },
	{ "cmpq with field 1Fh compares with -1", false, { ins(31, 31, 2) }, "cmpq    -$1,r2", { { "R2", 0 } }, {}, {},
	  { { "FLAGS", C } }, {}, {} },
	{ "cmpq -1 with FFFFFFFFh", false, { ins(31, 31, 2) }, "cmpq    -$1,r2", { { "R2", 0xffffffff } }, {}, {},
	  { { "FLAGS", Z } }, {}, {} },
	// the GPU's clamps and PACK
	{ "sat8 of a negative value", false, { ins(32, 0, 2) }, "sat8    r2", { { "R2", 0xffffffff }, { "FLAGS", N | C } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z | C } }, {}, {} },
	{ "sat8 of 300", false, { ins(32, 0, 2) }, "sat8    r2", { { "R2", 300 } }, {}, {}, { { "R2", 255 }, { "FLAGS", 0 } }, {}, {} },
	{ "sat16", false, { ins(33, 0, 2) }, "sat16   r2", { { "R2", 0x12345 } }, {}, {}, { { "R2", 0xffff } }, {}, {} },
	{ "sat24", false, { ins(62, 0, 2) }, "sat24   r2", { { "R2", 0x7fffffff } }, {}, {}, { { "R2", 0xffffff } }, {}, {} },
	{ "unpack", false, { ins(63, 1, 2) }, "unpack  r2", { { "R2", 0xffff1234 } }, {}, {}, { { "R2", 0x00404034 }, { "FLAGS", 0 } }, {}, {} },
	{ "pack", false, { ins(63, 0, 2) }, "pack    r2", { { "R2", 0x00404034 } }, {}, {}, { { "R2", 0x1234 } }, {}, {} },
	// moves
	{ "move", false, { ins(34, 1, 2) }, "move    r1,r2", { { "R1", 0xdeadbeef }, { "FLAGS", Z } }, {}, {},
	  { { "R2", 0xdeadbeef }, { "FLAGS", Z } }, {}, {} },
	{ "moveq", false, { ins(35, 31, 2) }, "moveq   31,r2", {}, {}, {}, { { "R2", 31 } }, {}, {} },
	{ "movefa", false, { ins(37, 7, 2) }, "movefa  r7,r2", {}, {}, {}, { { "R2", 0x777 } }, {}, {}, { { 7, 0x777 } } },
	{ "movei: low word first, one cycle", false, { ins(38, 0, 2), 0x1234, 0x5678 }, "movei   $56781234,r2", {}, {}, {},
	  { { "R2", 0x56781234 }, { "PC", 0x1006 } }, {}, {} },
	{ "move pc", false, { ins(51, 0, 2) }, "move    pc,r2", {}, {}, {}, { { "R2", 0x1000 } }, {}, {} },
	{ "mtoi", false, { ins(55, 1, 2) }, "mtoi    r1,r2", { { "R1", 0x81234567 } }, {}, {}, { { "R2", 0xffa34567 } }, {}, {} },
	{ "nop", false, { NOP }, "nop", { { "R2", 9 }, { "FLAGS", N } }, {}, {}, { { "R2", 9 }, { "FLAGS", N }, { "PC", 0x1002 } }, {}, {} },
	// loads and stores
	{ "loadb", false, { ins(39, 1, 2) }, "loadb   (r1),r2", { { "R1", 0x2001 } }, {}, { { 0x2000, 0x11223344 } },
	  { { "R2", 0x22 } }, {}, {} },
	{ "loadw", false, { ins(40, 1, 2) }, "loadw   (r1),r2", { { "R1", 0x2002 } }, {}, { { 0x2000, 0x11223344 } },
	  { { "R2", 0x3344 } }, {}, {} },
	{ "load", false, { ins(41, 1, 2) }, "load    (r1),r2", { { "R1", 0x2000 } }, {}, { { 0x2000, 0x11223344 } },
	  { { "R2", 0x11223344 } }, {}, {} },
	{ "loadp fills HIDATA", false, { ins(42, 1, 2) }, "loadp   (r1),r2", { { "R1", 0x2000 } }, {},
	  { { 0x2000, 0xaaaa5555 }, { 0x2004, 0x12345678 } }, { { "R2", 0x12345678 } }, { { JAGUAR_HIDATA, 0xaaaa5555 } }, {} },
	{ "load (r14+n)", false, { ins(43, 2, 2) }, "load    (r14+$8),r2", { { "R14", 0x2000 } }, {}, { { 0x2008, 0xcafe } },
	  { { "R2", 0xcafe } }, {}, {} },
	{ "load (r15+n) with field 0 reaches 128", false, { ins(44, 0, 2) }, "load    (r15+$80),r2", { { "R15", 0x2000 } }, {},
	  { { 0x2080, 0xbeef } }, { { "R2", 0xbeef } }, {}, {} },
	{ "load (r14+rn)", false, { ins(58, 1, 2) }, "load    (r14+r1),r2", { { "R14", 0x2000 }, { "R1", 0x10 } }, {},
	  { { 0x2010, 0x1010 } }, { { "R2", 0x1010 } }, {}, {} },
	{ "load (r15+rn)", false, { ins(59, 1, 2) }, "load    (r15+r1),r2", { { "R15", 0x2000 }, { "R1", 0x14 } }, {},
	  { { 0x2014, 0x1414 } }, { { "R2", 0x1414 } }, {}, {} },
	{ "storeb", false, { ins(45, 1, 2) }, "storeb  r2,(r1)", { { "R1", 0x2001 }, { "R2", 0x1ab } }, {}, {}, {}, {},
	  { { 0x2000, 0x00ab0000 } } },
	{ "storew", false, { ins(46, 1, 2) }, "storew  r2,(r1)", { { "R1", 0x2002 }, { "R2", 0x1abcd } }, {}, {}, {}, {},
	  { { 0x2000, 0x0000abcd } } },
	{ "store", false, { ins(47, 1, 2) }, "store   r2,(r1)", { { "R1", 0x2000 }, { "R2", 0x89abcdef } }, {}, {}, {}, {},
	  { { 0x2000, 0x89abcdef } } },
	{ "storep writes HIDATA first", false, { ins(48, 1, 2) }, "storep  r2,(r1)", { { "R1", 0x2000 }, { "R2", 0x1234 } },
	  { { JAGUAR_HIDATA, 0xcafebabe } }, {}, {}, {}, { { 0x2000, 0xcafebabe }, { 0x2004, 0x1234 } } },
	{ "store (r14+n)", false, { ins(49, 3, 2) }, "store   r2,(r14+$c)", { { "R14", 0x2000 }, { "R2", 7 } }, {}, {}, {}, {},
	  { { 0x200c, 7 } } },
	{ "store (r15+n)", false, { ins(50, 1, 2) }, "store   r2,(r15+$4)", { { "R15", 0x2000 }, { "R2", 8 } }, {}, {}, {}, {},
	  { { 0x2004, 8 } } },
	{ "store (r14+rn)", false, { ins(60, 1, 2) }, "store   r2,(r14+r1)", { { "R14", 0x2000 }, { "R1", 0x18 }, { "R2", 9 } }, {}, {},
	  {}, {}, { { 0x2018, 9 } } },
	{ "store (r15+rn)", false, { ins(61, 1, 2) }, "store   r2,(r15+r1)", { { "R15", 0x2000 }, { "R1", 0x1c }, { "R2", 10 } }, {}, {},
	  {}, {}, { { 0x201c, 10 } } },
	// the matrix multiply: bank 1 is the other bank here
	{ "mmult column-wise reads MTXA and MTXA + 4", false, { ins(54, 4, 2) }, "mmult   r4,r2", {},
	  { { JAGUAR_MTXC, 0x12 }, { JAGUAR_MTXA, 0x2000 } }, { { 0x2000, 0x000a0007 }, { 0x2004, 0x00640000 } },
	  { { "R2", 0xffffff56 }, { "FLAGS", N } }, {}, {}, { { 4, 0x0003fffe } } },
	{ "mmult row-wise", false, { ins(54, 4, 2) }, "mmult   r4,r2", {},
	  { { JAGUAR_MTXC, 0x02 }, { JAGUAR_MTXA, 0x2000 } }, { { 0x2000, 0x000a0007 }, { 0x2004, 0x00640000 } },
	  { { "R2", 16 }, { "FLAGS", 0 } }, {}, {}, { { 4, 0x0003fffe } } },
	{ "mmult past register 31 wraps to register 0", false, { ins(54, 31, 2) }, "mmult   r31,r2", {},
	  { { JAGUAR_MTXC, 4 }, { JAGUAR_MTXA, 0x2000 } }, { { 0x2000, 0x00010001 }, { 0x2004, 0x00010001 } },
	  { { "R2", 6 } }, {}, {}, { { 31, 0x00010001 }, { 0, 0x00020002 } } },
	{ "mmult of no elements", false, { ins(54, 4, 2) }, "mmult   r4,r2", { { "R2", 5 } }, { { JAGUAR_MTXC, 0x10 } }, {},
	  { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	{ "normi of 1", false, { ins(56, 1, 2) }, "normi   r1,r2", { { "R1", 1 } }, {}, {}, { { "R2", uint32_t(-22) }, { "FLAGS", N } }, {}, {} },
	{ "normi of 400000h", false, { ins(56, 1, 2) }, "normi   r1,r2", { { "R1", 0x00400000 }, { "R2", 3 } }, {}, {},
	  { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	{ "normi of 80000000h", false, { ins(56, 1, 2) }, "normi   r1,r2", { { "R1", 0x80000000 } }, {}, {}, { { "R2", 9 }, { "FLAGS", 0 } }, {}, {} },
	{ "normi of 0", false, { ins(56, 1, 2) }, "normi   r1,r2", { { "R1", 0 }, { "R2", 3 } }, {}, {}, { { "R2", 0 }, { "FLAGS", Z } }, {}, {} },
	// the DSP's own six
	{ "subqmod keeps the bits of MOD", true, { ins(32, 1, 2) }, "subqmod $1,r2", { { "R2", 0x12345600 } },
	  { { JAGUAR_MOD, 0xffffff00 } }, {}, { { "R2", 0x123456ff }, { "FLAGS", 0 } }, {}, {} },
	{ "addqmod adds to the low byte only", true, { ins(63, 1, 2) }, "addqmod $1,r2", { { "R2", 0x123456ff } },
	  { { JAGUAR_MOD, 0xffffff00 } }, {}, { { "R2", 0x12345600 }, { "FLAGS", 0 } }, {}, {} },
	{ "addqmod carries out of Rd + q", true, { ins(63, 0, 2) }, "addqmod $20,r2", { { "R2", 0xfffffff0 } },
	  { { JAGUAR_MOD, 0 } }, {}, { { "R2", 0x10 }, { "FLAGS", C } }, {}, {} },
	{ "sat16s above", true, { ins(33, 0, 2) }, "sat16s  r2", { { "R2", 0x12345 } }, {}, {}, { { "R2", 0x7fff }, { "FLAGS", 0 } }, {}, {} },
	{ "sat16s below", true, { ins(33, 0, 2) }, "sat16s  r2", { { "R2", 0xffff0000 } }, {}, {},
	  { { "R2", 0xffff8000 }, { "FLAGS", N } }, {}, {} },
	{ "sat32s of a positive high long", true, { ins(42, 0, 2) }, "sat32s  r2", { { "R2", 5 } }, {}, {},
	  { { "R2", 0x7fffffff }, { "FLAGS", 0 } }, {}, {}, {}, 0x100000000ll },
	{ "sat32s below -1", true, { ins(42, 0, 2) }, "sat32s  r2", { { "R2", 5 } }, {}, {},
	  { { "R2", 0x80000000 }, { "FLAGS", N } }, {}, {}, {}, -0x200000000ll },
	{ "sat32s of a high long of -1 keeps Rd", true, { ins(42, 0, 2) }, "sat32s  r2", { { "R2", 0x55 } }, {}, {},
	  { { "R2", 0x55 }, { "FLAGS", 0 } }, {}, {}, {}, -0x80000000ll },
	{ "mirror", true, { ins(48, 0, 2) }, "mirror  r2", { { "R2", 0x12345678 } }, {}, {}, { { "R2", 0x1e6a2c48 }, { "FLAGS", 0 } }, {}, {} },
	{ "mirror of 1", true, { ins(48, 0, 2) }, "mirror  r2", { { "R2", 1 } }, {}, {}, { { "R2", 0x80000000 }, { "FLAGS", N } }, {}, {} },
	{ "opcode 62 changes nothing on the DSP", true, { ins(62, 3, 2) }, "illegal", { { "R2", 0x7fffffff }, { "FLAGS", C } }, {}, {},
	  { { "R2", 0x7fffffff }, { "FLAGS", C }, { "PC", 0x1002 } }, {}, {} },
};
// clang-format on

TEST_F(jaguar_test, Instructions)
{
	for (const op_case &c : op_cases)
	{
		SCOPED_TRACE(c.name);
		// A new machine for each row, so that HIDATA, the accumulator, the other bank and the log
		// hold nothing from the row before.
		start(c.dsp);
		// Only movei, opcode 38, has operand words. The others must be passed as a single word,
		// since disassemble() insists on the exact length.
		std::vector<uint16_t> first(c.code.begin(), c.code.begin() + ((c.code[0] >> 10) == 38 ? 3 : 1));
		EXPECT_EQ(disassemble(c.dsp, first), c.text);
		words(CODE, c.code);
		// Untouched RAM reads as 0, which is the instruction add r0,r0 and would change the flags.
		// A NOP behind the case keeps the results intact if more than one instruction should run.
		words(CODE + 2 * uint32_t(c.code.size()), { NOP });
		go(CODE);
		// Must come before the row's registers, or it would wipe out a FLAGS value given there.
		set_reg("FLAGS", 0);
		for (const auto &r : c.regs)
			set_reg(r.first, r.second);
		for (const auto &r : c.ctrl)
			state()->ctrl[r.first] = r.second;
		for (const auto &m : c.mem)
			set_long(m.first, m.second);
		// FLAGS is still 0 or holds only arithmetic flags in these rows, so bank 0 is active and
		// a[] is bank 1.
		for (const auto &b : c.bank1)
			state()->a[b.first] = b.second;
		state()->accumulator = c.accumulator;
		// One cycle runs exactly one instruction, and none of these costs more than that, not even
		// div, mmult or movei with its three words.
		EXPECT_EQ(execute(1), 1);
		for (const auto &r : c.expect)
			EXPECT_EQ(reg(r.first), r.second) << r.first;
		for (const auto &r : c.expect_ctrl)
			EXPECT_EQ(control(offs_t(r.first)), r.second) << "control register " << r.first;
		for (const auto &m : c.expect_mem)
			EXPECT_EQ(long_at(m.first), m.second) << std::hex << m.first;
		EXPECT_TRUE(logged().empty());
	}
}

TEST_F(jaguar_test, MovetaWritesTheOtherBank)
{
	start();
	go(CODE);
	// Opcode 36 names its source in the active bank and its destination in the other one, so r9
	// here is the entry in a[], and the active R9 has to stay 0.
	words(CODE, { ins(36, 1, 9), NOP });
	set_reg("R1", 0x1234);
	execute(1);
	EXPECT_EQ(state()->a[9], 0x1234u);
	EXPECT_EQ(reg("R9"), 0u);
}

/* ----- the multiply-accumulate chain ----- */

TEST_F(jaguar_test, ImultnChainIsOneInstruction)
{
	start();
	// One IMULTN, three IMACN and a RESMAC make five words, hence the PC at CODE + 10 after a
	// single cycle. The NOP is not reached.
	words(CODE, { ins(18, 1, 2), ins(20, 3, 4), ins(20, 5, 6), ins(20, 7, 8), ins(19, 0, 9), NOP });
	go(CODE);
	// Only the low halves count, as signed numbers: FFFFh is -1, 8000h is -32768 and FFFEh is -2.
	// The products are -3, -3276800, -229376 and -34, so the accumulator ends at -3506213.
	const uint32_t values[] = { 0xffff, 3, 100, 0x8000, 0x8000, 7, 0xfffe, 0x0011 };
	for (int i = 0; i < 8; i++)
		set_reg("R" + std::to_string(i + 1), values[i]);
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(reg("PC"), CODE + 10) << "past the RESMAC";
	const int64_t want = -3 + 100 * -32768 + -32768 * 7 + -2 * 17;
	EXPECT_EQ(state()->accumulator, want);
	EXPECT_EQ(reg("R9"), uint32_t(want));
	EXPECT_EQ(reg("FLAGS"), N) << "Z and N of the first product";
	EXPECT_TRUE(logged().empty()) << "absorbed IMACN words are not logged";
}

// A run of IMACN words stops being taken in after 64; the next one runs as
// an instruction of its own and is logged.
TEST_F(jaguar_test, ImultnTakesInAtMost64Words)
{
	start();
	std::vector<uint16_t> code = { ins(18, 1, 1) };
	// 70 words are 6 more than one IMULTN takes in, which leaves some to run alone before the
	// RESMAC.
	code.insert(code.end(), 70, ins(20, 1, 1));
	code.push_back(ins(19, 0, 2));
	code.push_back(NOP);
	words(CODE, code);
	go(CODE);
	set_reg("R1", 2);
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(reg("PC"), CODE + 2 + 64 * 2);
	// Each product is 2 * 2 = 4: one from the IMULTN and 64 from the words it took in. The next
	// IMACN runs alone and adds a 66th product to the same accumulator.
	EXPECT_EQ(state()->accumulator, 4 * 65);
	EXPECT_EQ(reg("R2"), 0u) << "the RESMAC is not reached";
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(reg("PC"), CODE + 4 + 64 * 2);
	EXPECT_EQ(state()->accumulator, 4 * 66);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "Unexpected IMACN instruction!\n");
	// the five after it run on their own too: still one line
	for (int i = 0; i < 5; i++)
		execute(1);
	EXPECT_EQ(reg("PC"), CODE + 14 + 64 * 2);
	EXPECT_EQ(logged().size(), 1u);
}

/* ----- jumps and their delay slots ----- */

// Every condition code the disassembler names, under every flag setting.
TEST_F(jaguar_test, JumpConditions)
{
	struct cond
	{
		// Sits in the d field of the jump word, where other instructions have their destination
		// register.
		uint32_t cc;
		// The lambdas in the table capture nothing, so they convert to this plain function
		// pointer.
		bool (*holds)(bool z, bool c, bool n);
	};
	// Bit 0 asks for Z clear and bit 1 for Z set. Bits 2 and 3 ask the same of C, or of N when bit
	// 4 is set. So 16h, 10110 in binary, holds when N is clear and Z is set. In 1Fh the demands
	// contradict each other, which makes it never true.
	const cond conds[] = {
		{ 0x00, [](bool, bool, bool) { return true; } },
		{ 0x01, [](bool z, bool, bool) { return !z; } },
		{ 0x02, [](bool z, bool, bool) { return z; } },
		{ 0x04, [](bool, bool c, bool) { return !c; } },
		{ 0x05, [](bool z, bool c, bool) { return !c && !z; } },
		{ 0x06, [](bool z, bool c, bool) { return !c && z; } },
		{ 0x08, [](bool, bool c, bool) { return c; } },
		{ 0x09, [](bool z, bool c, bool) { return c && !z; } },
		{ 0x0a, [](bool z, bool c, bool) { return c && z; } },
		{ 0x14, [](bool, bool, bool n) { return !n; } },
		{ 0x15, [](bool z, bool, bool n) { return !n && !z; } },
		{ 0x16, [](bool z, bool, bool n) { return !n && z; } },
		{ 0x18, [](bool, bool, bool n) { return n; } },
		{ 0x19, [](bool z, bool, bool n) { return n && !z; } },
		{ 0x1a, [](bool z, bool, bool n) { return n && z; } },
		{ 0x1f, [](bool, bool, bool) { return false; } },
	};
	start();
	go(CODE);
	for (const cond &c : conds)
		for (uint32_t flags = 0; flags < 8; flags++)
		{
			words(CODE, { ins(53, 4, c.cc), NOP, NOP, NOP, NOP, NOP });
			// The machine is kept for all combinations, so the PC has to be put back: the previous
			// pass left it at CODE + 2 or CODE + 10.
			set_reg("PC", CODE);
			set_reg("FLAGS", flags);
			// FLAGS bits 0, 1 and 2 are Z, C and N. Counting flags to 7 covers the eight
			// combinations and leaves IMASK and the bank bit alone.
			const bool taken = c.holds(flags & 1, flags & 2, flags & 4);
			// A taken jump costs 1 + 3 cycles, with the slot included. One that is not taken costs
			// 1, and the word behind it then runs as the next ordinary instruction.
			EXPECT_EQ(execute(1), taken ? 4 : 1) << "cc " << c.cc << " flags " << flags;
			// Field 4 counts words from the next instruction: 1002h + 8 = 100Ah.
			EXPECT_EQ(reg("PC"), taken ? CODE + 10 : CODE + 2) << "cc " << c.cc << " flags " << flags;
		}
}

TEST_F(jaguar_test, DelaySlots)
{
	// jump (r1): the slot runs, then the target
	start();
	// The slot adds 1 and the word behind it adds 2, so R2 tells them apart: 1 means the slot
	// alone, 3 would mean that the fall-through path ran on.
	words(CODE, { ins(52, 1, 0), ins(2, 1, 2), ins(2, 2, 2) });
	go(CODE);
	set_reg("R1", 0x1100);
	set_reg("R2", 0);
	EXPECT_EQ(execute(1), 4);
	EXPECT_EQ(reg("PC"), 0x1100u);
	EXPECT_EQ(reg("R2"), 1u) << "only the slot ran";
	EXPECT_EQ(reg(REG_GENPCBASE), CODE) << "the slot is not an instruction of its own";

	// a jr to itself with a NOP in its slot: 4 cycles a pass for ever
	start();
	// Field 1Fh is -1 word from the next instruction, which is the jr itself. 40 cycles are
	// exactly ten passes of 4, so the PC is back at CODE.
	words(CODE, { ins(53, 0x1f, 0), NOP });
	go(CODE);
	EXPECT_EQ(execute(40), 40);
	EXPECT_EQ(reg("PC"), CODE);

	// a MOVEI in the slot reads its operand at the target
	start();
	// The jump goes to 1002h + 14 = 1010h. The PC already points there when the slot runs, so the
	// MOVEI takes 5678h and 1234h from the target, low word first, and execution goes on at 1014h.
	// The 1111h words would show up in R3 if the operand came from behind the slot.
	words(CODE, { ins(53, 7, 0), ins(38, 0, 3), 0x1111, 0x1111 });
	words(0x1010, { 0x5678, 0x1234, NOP });
	go(CODE);
	EXPECT_EQ(execute(1), 4);
	EXPECT_EQ(reg("R3"), 0x12345678u);
	EXPECT_EQ(reg("PC"), 0x1014u);
}

// A jump in a delay slot takes its own slot from the first jump's target;
// memory full of jumps would chain them without end in one instruction.
// The chain is cut after 16 slots: the 17th jump lands without its slot.
TEST_F(jaguar_test, ChainOfJumpsInDelaySlotsIsBounded)
{
	start();
	// Each instruction moves the PC 20h bytes down, and 21 of them reach D60h. The filled range
	// starts at 800h, so the walk stays among the jumps.
	for (uint32_t a = 0x800; a < 0x1400; a += 2)
		words(a, { ins(53, 0x1f, 0) });   // jr to itself
	go(CODE);
	// One cycle plus 3 for each of the 17 jumps: 52.
	EXPECT_EQ(execute(1), 1 + 3 * 17);
	// The first jump lands on itself. Each of the next 16 is relative to the target before it and
	// lands one word lower: 1000h - 20h = FE0h.
	EXPECT_EQ(reg("PC"), CODE - 2 * 16);
	// After 19 instructions 988 cycles are used, which is still below 1000, so a 20th runs to its
	// end and the count overshoots to 1040.
	EXPECT_EQ(execute(1000), 20 * 52) << "each instruction ends";
	EXPECT_EQ(reg("PC"), CODE - 2 * 16 * 21);
}

/* ----- register banks ----- */

TEST_F(jaguar_test, BanksFollowImaskAndRegpage)
{
	start();
	// Bank 0 is active after a reset, so this is bank 0's R5 and the next line sets bank 1's.
	set_reg("R5", 0x50);
	state()->a[5] = 0x51;
	// A control register write of FLAGS exchanges the two register arrays when the wanted bank
	// changes. set_reg("FLAGS") would not do this.
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE);
	EXPECT_EQ(reg("R5"), 0x51u) << "REGPAGE: bank 1";
	EXPECT_EQ(state()->a[5], 0x50u);
	EXPECT_EQ(state()->active_bank, 1u);
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE);
	EXPECT_EQ(reg("R5"), 0x51u) << "no exchange when the bank stays";
	// an interrupt sets IMASK: bank 0
	set_reg("R31", 0x1000);   // bank 1's
	state()->a[31] = 0x2000;  // bank 0's
	// Bit 4 enables source 0. It goes in with REGPAGE, so the interrupt starts out of bank 1.
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE | 0x10);
	set_line(0, ASSERT_LINE);
	EXPECT_EQ(state()->active_bank, 0u);
	EXPECT_EQ(reg("R5"), 0x50u);
	// The return address is pushed on bank 0's stack: 2000h - 4.
	EXPECT_EQ(reg("R31"), 0x1ffcu) << "bank 0's R31 takes the return address";
	EXPECT_EQ(state()->a[31], 0x1000u);
	// the handler's FLAGS write clears IMASK: bank 1 again
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE | 0x200);
	EXPECT_EQ(state()->active_bank, 1u);
	EXPECT_EQ(reg("R5"), 0x51u);
}

// The program stores its own FLAGS through the memory map.
TEST_F(jaguar_test, InstructionAfterABankExchangeAlwaysRuns)
{
	start();
	// The first word stores r3 to the address in r4, which is FLAGS, the first control register.
	// The next one loads 7 into r5 and shows which bank was active when it ran. The moveq to r6
	// must not run in this call.
	words(CODE, { ins(47, 4, 3), ins(35, 7, 5), ins(35, 9, 6), NOP });
	go(CODE);
	set_reg("R3", JAGUAR_REGPAGE);
	set_reg("R4", GPU_CONTROL);
	// The store uses up the one cycle asked for, but the instruction behind the exchange runs in
	// the same call and is counted too, which makes 2.
	EXPECT_EQ(execute(1), 2) << "n + 1";
	EXPECT_EQ(reg("PC"), CODE + 4);
	EXPECT_EQ(reg("R5"), 7u) << "in bank 1";
	EXPECT_EQ(state()->a[5], 0u);
	EXPECT_EQ(reg("R6"), 0u);
}

// Right after an exchange "jump" takes its register from the old bank.
TEST_F(jaguar_test, JumpRightAfterAnExchangeReadsTheOldBank)
{
	start();
	words(CODE, { ins(47, 4, 3), ins(52, 1, 0), NOP });
	// Both possible targets hold a jr to itself, so the PC still tells which R1 was used after the
	// 20 cycles.
	words(0x1100, { ins(53, 0x1f, 0), NOP });
	words(0x1200, { ins(53, 0x1f, 0), NOP });
	go(CODE);
	set_reg("R3", JAGUAR_REGPAGE);
	set_reg("R4", GPU_CONTROL);
	set_reg("R1", 0x1100);     // bank 0's
	state()->a[1] = 0x1200;    // bank 1's
	execute(20);
	EXPECT_EQ(reg("PC"), 0x1100u);
	EXPECT_EQ(state()->active_bank, 1u);
}

/* ----- control registers ----- */

TEST_F(jaguar_test, ControlRegisterWrites)
{
	start();
	// the write rule: only the bits of mem_mask
	control_w(JAGUAR_MTXA, 0x12345678);
	// Only the lower 16 bits are taken over: 1234h stays and 5678h becomes BBBBh.
	control_w(JAGUAR_MTXA, 0xaaaabbbb, 0x0000ffff);
	EXPECT_EQ(control(JAGUAR_MTXA), 0x1234bbbbu);
	control_w(JAGUAR_PC_REG, 0x12345678);
	EXPECT_EQ(control(JAGUAR_PC_REG), 0x345678u) << "24 bits";
	// REMAINDER and register 8 are not written
	state()->ctrl[JAGUAR_REMAINDER] = 5;
	control_w(JAGUAR_REMAINDER, 0x99);
	control_w(JAGUAR_DUMMY, 0x99);
	EXPECT_EQ(control(JAGUAR_REMAINDER), 5u);
	EXPECT_EQ(control(JAGUAR_DUMMY), 0u);
	// reads above 9 answer 0, from the host and through the memory map
	for (offs_t offset : { 10u, 15u, 0x100u, 0xffffffffu })
		EXPECT_EQ(control(offset), 0u) << offset;
	EXPECT_EQ(long_at(GPU_CONTROL + 4 * 12), 0u);
	EXPECT_EQ(long_at(GPU_CONTROL + 4 * JAGUAR_MTXA), 0x1234bbbbu);

	// END: anything but 7 in bits 0-2 is logged, once a write
	control_w(JAGUAR_END, 0x00070007);
	EXPECT_TRUE(logged().empty());
	control_w(JAGUAR_END, 0);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "GPU to set to little-endian!\n");
	EXPECT_EQ(control(JAGUAR_END), 0u);
	start(true);
	control_w(JAGUAR_END, 1);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "DSP to set to little-endian!\n");
}

TEST_F(jaguar_test, FlagsWrites)
{
	start();
	control_w(JAGUAR_FLAGS_REG, JAGUAR_IMASK);
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), 0u) << "a write cannot set IMASK";
	// set_reg() stores the value as it is and so can set IMASK, which the write above could not
	// do.
	set_reg("FLAGS", JAGUAR_IMASK);
	// Bits 4 to 8 are the enables of sources 0 to 4. Bit 3 written as 1 keeps IMASK; written as 0
	// it would end the mask.
	control_w(JAGUAR_FLAGS_REG, JAGUAR_IMASK | 0x1f0);
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), JAGUAR_IMASK | 0x1f0) << "nor clear it with bit 3 set";
	// bit 10 clears latch 1 and the enables stay
	control_w(JAGUAR_CTRL, 0x7c0);
	control_w(JAGUAR_FLAGS_REG, JAGUAR_IMASK | 0x400 | 0x1f0);
	// 7C0h sets latches 0 to 4, bits 6 to 10 of CTRL. Bit 10 of the FLAGS write removes latch 1,
	// so 7C0h - 80h = 740h. IMASK is still set, which keeps the enabled sources from being taken
	// in between.
	EXPECT_EQ(control(JAGUAR_CTRL), 0x740u);
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), JAGUAR_IMASK | 0x1f0);
	// D, bits 9-13 and the DSP's bits are not kept on the GPU
	control_w(JAGUAR_FLAGS_REG, 0x3fe07);
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), 0x4007u);
	EXPECT_EQ(control(JAGUAR_CTRL), 0u) << "all five latches cleared";

	start(true);
	control_w(JAGUAR_CTRL, JAGUAR_LATCH5 | 0x40);
	// Bits 12 and 13 clear latches 3 and 4, which are not set, and bit 17 clears latch 5 in the
	// same write that enables source 5. No interrupt follows: latch 0 stays, but its enable, bit
	// 4, is 0.
	control_w(JAGUAR_FLAGS_REG, 0x3f007);
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), 0x14007u) << "the DSP keeps enable 5";
	EXPECT_EQ(control(JAGUAR_CTRL), 0x40u) << "bit 17 clears latch 5";
}

// A FLAGS write of 0 while IMASK is set ends the mask: the bank changes to
// bank 1 and a pending interrupt is taken at once, back in bank 0.
TEST_F(jaguar_test, FlagsWriteEndingImaskTakesAPendingInterrupt)
{
	start();
	set_reg("FLAGS", JAGUAR_IMASK | JAGUAR_REGPAGE | 0x20);
	// Goes to bank 0's R31, as set_reg() on FLAGS does not exchange the banks. The interrupt later
	// pushes on this stack.
	set_reg("R31", 0x3000);
	set_reg("PC", 0x1234);
	// The line sets latch 1 in CTRL even while IMASK holds the interrupt back, so the request is
	// not lost.
	set_line(1, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), 0x1234u) << "masked";
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE | 0x20);
	EXPECT_EQ(reg("PC"), GPU_VECTORS + 0x10);
	EXPECT_EQ(state()->active_bank, 0u);
	EXPECT_EQ(reg("R31"), 0x2ffcu);
	// The saved address is 2 less than the one to go on from; a handler adds 2 before it jumps
	// back, as dsp_handler below does.
	EXPECT_EQ(long_at(0x2ffc), 0x1232u) << "PC - 2";
	EXPECT_EQ(control(JAGUAR_FLAGS_REG), JAGUAR_IMASK | JAGUAR_REGPAGE | 0x20);
	EXPECT_EQ(control(JAGUAR_CTRL) & 0x80, 0x80u) << "taking it leaves the latch";
}

TEST_F(jaguar_test, CtrlWrites)
{
	start();
	EXPECT_EQ(execute(50), 50) << "CTRL 0 after reset";
	EXPECT_EQ(queued_halt(), ASSERT_LINE);
	// Later checks compare with this count, because a repeated state would not show in the last
	// queued entry alone.
	const int events = queued_halt_events();
	control_w(JAGUAR_CTRL, JAGUAR_GO);
	EXPECT_EQ(queued_halt(), CLEAR_LINE) << "GO released the line";
	// Sets a latch bit with GO left as it is, to show that only a change of GO reaches the HALT
	// line.
	control_w(JAGUAR_CTRL, JAGUAR_GO | 0x100);
	EXPECT_EQ(queued_halt_events(), events + 1) << "GO unchanged: no event";
	control_w(JAGUAR_CTRL, 0);
	EXPECT_EQ(queued_halt(), ASSERT_LINE) << "GO 1 to 0 halts";
	EXPECT_EQ(queued_halt_events(), events + 2);

	// CTRL 5: GO and source 0 in one write
	start();
	// IMASK keeps the interrupt from being taken, so the latch can be seen. Bit 2 is a request: it
	// sets latch 0, bit 6, and is not stored itself, so 5 reads back as 41h.
	set_reg("FLAGS", JAGUAR_IMASK);
	control_w(JAGUAR_CTRL, 0x05);
	EXPECT_EQ(control(JAGUAR_CTRL), 0x41u);
	start();
	set_reg("R31", 0x3000);
	set_reg("PC", 0x1000);
	// Bit 4 enables source 0 and IMASK is clear, so this time the same write leads straight to the
	// vector.
	set_reg("FLAGS", 0x10);
	control_w(JAGUAR_CTRL, 0x05);
	EXPECT_EQ(reg("PC"), GPU_VECTORS) << "source 0 taken at once";

	// bit 1 interrupts the host and clears itself
	start();
	control_w(JAGUAR_CTRL, JAGUAR_GO | JAGUAR_HOST_INT);
	EXPECT_EQ(host.interrupts, 1);
	EXPECT_EQ(host.from, cpu);
	EXPECT_EQ(control(JAGUAR_CTRL), JAGUAR_GO);
	// The request bit has to clear itself even when there is no routine to call.
	start(true);   // a core without the routine
	control_w(JAGUAR_CTRL, JAGUAR_HOST_INT);
	EXPECT_EQ(host.interrupts, 0);
	EXPECT_EQ(control(JAGUAR_CTRL), 0u);

	// the single-step bits are only logged
	start();
	control_w(JAGUAR_CTRL, JAGUAR_GO | 0x08);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "GPU single stepping was enabled!\n");
	EXPECT_EQ(control(JAGUAR_CTRL), JAGUAR_GO | 0x08u);
}

/* ----- interrupts ----- */

TEST_F(jaguar_test, InputLines)
{
	// line 2 with its enable: taken at once
	start();
	// The enable of source n is bit 4 + n for sources 0 to 4, so 40h is source 2, with its vector
	// at 20h.
	set_reg("FLAGS", 0x40);
	set_reg("R31", 0x3000);
	set_reg("PC", 0x1000);
	set_line(2, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), GPU_VECTORS + 0x20);
	EXPECT_EQ(reg("R31"), 0x2ffcu);
	EXPECT_EQ(long_at(0x2ffc), 0x0ffeu);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 2), 1);
	set_line(2, CLEAR_LINE);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 2), 0) << "clearing the line clears the latch";

	// sources 1 and 3 together: 3 wins
	start();
	// A0h enables sources 1 and 3. IMASK lets both latches fill before either can be taken; the
	// FLAGS write below then ends the mask and the higher source goes first.
	set_reg("FLAGS", JAGUAR_IMASK | 0xa0);
	set_reg("R31", 0x3000);
	set_line(1, ASSERT_LINE);
	set_line(3, ASSERT_LINE);
	EXPECT_EQ(control(JAGUAR_CTRL), 0x80u | 0x200u);
	control_w(JAGUAR_FLAGS_REG, 0xa0);
	EXPECT_EQ(reg("PC"), GPU_VECTORS + 0x30);

	// the GPU has no line 5
	start();
	set_line(5, ASSERT_LINE);
	EXPECT_EQ(control(JAGUAR_CTRL), 0u);

	// a pending interrupt is taken at the start of an execute call
	start();
	words(GPU_VECTORS, { ins(35, 1, 7), NOP });
	set_reg("R31", 0x3000);
	// Latch 0 is set while its source is not enabled, so nothing happens yet. The set_reg() below
	// then enables it without a check, which leaves the interrupt pending until execute() starts.
	control_w(JAGUAR_CTRL, JAGUAR_GO | 0x40);
	set_reg("FLAGS", 0x10);
	// Taking the interrupt adds no cycle: the one cycle goes to the moveq at the vector.
	EXPECT_EQ(execute(1), 1);
	EXPECT_EQ(reg("R7"), 1u);

	// the DSP's line 5
	start(true);
	// Enable 5 is bit 16, apart from the other five in bits 4 to 8.
	set_reg("FLAGS", 0x10000);
	set_reg("R31", 0x3000);
	set_line(5, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), DSP_VECTORS + 0x50);
	EXPECT_EQ(control(JAGUAR_CTRL), JAGUAR_LATCH5);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 5), 1);
}

// A DSP program in bank 1 counts; each assertion of line 5 runs a handler
// in bank 0 that counts too, clears its latch and returns by FLAGS and a
// jump (the write in the jump's delay slot).
// clang-format off
const std::vector<line> dsp_handler = {
	{ 0xf1b050, { ins(38, 0, 30), 0xa100, 0x00f1 }, "movei   $f1a100,r30" },
	{ 0xf1b056, { ins(41, 30, 29) }, "load    (r30),r29" },
	{ 0xf1b058, { ins(2, 1, 20) }, "addq    $1,r20" },
	{ 0xf1b05a, { ins(15, 3, 29) }, "bclr    $3,r29" },
	{ 0xf1b05c, { ins(14, 17, 29) }, "bset    $11,r29" },
	{ 0xf1b05e, { ins(41, 31, 28) }, "load    (r31),r28" },
	{ 0xf1b060, { ins(2, 2, 28) }, "addq    $2,r28" },
	{ 0xf1b062, { ins(2, 4, 31) }, "addq    $4,r31" },
	{ 0xf1b064, { ins(52, 28, 0) }, "jump    (r28)" },
	{ 0xf1b066, { ins(47, 30, 29) }, "store   r29,(r30)" },
	{ 0x1000, { ins(2, 1, 1) }, "addq    $1,r1" },
	{ 0x1002, { ins(53, 0x1e, 0) }, "jr      00001000" },
	{ 0x1004, { NOP }, "nop" },
};
// clang-format on

TEST_F(jaguar_test, DspInterruptHandler)
{
	start(true);
	for (const line &l : dsp_handler)
	{
		words(l.at, l.w);
		EXPECT_EQ(disassemble(true, l.w, l.at), l.text) << std::hex << l.at;
	}
	// Must come before the FLAGS write, which makes bank 1 active; after it the same call would
	// set bank 1's R31.
	set_reg("R31", 0xf1c000);                       // bank 0's stack
	control_w(JAGUAR_FLAGS_REG, 0x10000 | JAGUAR_REGPAGE);
	go(0x1000);
	// A pass of the loop costs 5 cycles, 1 for the addq and 4 for the jr with its slot, so this is
	// 20 passes.
	execute(100);
	const uint32_t before = uint32_t(reg("R1"));
	EXPECT_GT(before, 0u);
	for (int n = 1; n <= 2; n++)
	{
		// The line is never cleared in between. The handler clears the latch by writing FLAGS bit
		// 17, and the next assertion sets it again.
		set_line(5, ASSERT_LINE);
		EXPECT_EQ(reg("PC"), DSP_VECTORS + 0x50);
		execute(100);
		// The handler's jump reads r28 while bank 0 is active, and the store in its slot then
		// writes FLAGS with IMASK clear, which brings bank 1 back. With the store before the jump,
		// the address would depend on the bank exchange.
		EXPECT_EQ(state()->active_bank, 1u) << n;
		EXPECT_EQ(state()->a[20], uint32_t(n)) << "bank 0's count";
		// The interrupt pushed 4 bytes and the handler's addq $4,r31 took them back. A difference
		// here would grow with each interrupt.
		EXPECT_EQ(state()->a[31], 0xf1c000u) << n;
		EXPECT_EQ(control(JAGUAR_CTRL) & JAGUAR_LATCH5, 0u) << n;
		EXPECT_EQ(control(JAGUAR_FLAGS_REG), 0x10000u | JAGUAR_REGPAGE) << n;
		// The loop occupies 1000h to 1005h. The saved address plus 2 has to lead back into it.
		EXPECT_LT(reg("PC") - 0x1000, 6u) << "back in the loop";
	}
	EXPECT_GT(reg("R1"), before);
	EXPECT_EQ(reg("R20"), 0u) << "bank 1's";
	EXPECT_TRUE(logged().empty());
}

/* ----- state, texts and the PC ----- */

// The mirror and condition tables outlive the first of two cores to exit.
TEST_F(jaguar_test, TwoCoresShareTheTables)
{
	// start() only boots the single-core drivers, so the reset of the record is repeated here.
	host = host_record();
	boot(&pair_driver);
	running_device *dsp = harness().device("dsp");
	address_space *space = device_get_space(dsp, ADDRESS_SPACE_PROGRAM);
	memory_write_word_32be(space, CODE, ins(48, 0, 2));        // mirror r2
	memory_write_word_32be(space, CODE + 2, ins(53, 0, 2));    // jr z,+0
	memory_write_word_32be(space, CODE + 4, NOP);
	// The control routines are called with the DSP device itself, because the fixture's
	// control_w() works on cpu, which is the GPU in this machine.
	jaguar_dsp_control_w(dsp, JAGUAR_PC_REG, CODE, 0xffffffff);
	jaguar_dsp_control_w(dsp, JAGUAR_CTRL, JAGUAR_GO, 0xffffffff);
	cpu_write_register(dsp, CPUINFO_REGISTER + JAGUAR_R2, 1);
	cpuinfo info;
	jaguargpu_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_EXIT, &info);
	// Runs the GPU's exit routine while the DSP is still in use. If it released tables that both
	// cores need, the two DSP instructions below would read freed memory.
	reinterpret_cast<cpu_exit_func>(info.f)(cpu);
	// The mirror turns 1 into 80000000h by its table and leaves Z clear; the jr looks up its
	// condition and is not taken. That is 1 cycle each; a taken jump would cost 4.
	EXPECT_EQ((*cpu_get_class_data(dsp)->execute)(dsp, 2), 2);
	EXPECT_EQ(device_get_info_int(dsp, CPUINFO_REGISTER + JAGUAR_R2), 0x80000000);
	EXPECT_EQ(device_get_info_int(dsp, CPUINFO_REGISTER + JAGUAR_PC), CODE + 4) << "jr z not taken";
}

struct state_directory
{
	temp_dir       dir{ "jaguarstate" };
	scoped_options options{ entries() };

	// Points the state directory at the temporary one, so saved files do not land in a real state
	// folder. dir is declared first and therefore outlives options.
	state_directory() { options.set("state_directory", dir.path()); }

	static const option_entry *entries()
	{
		static const option_entry list[] = { { "state_directory", "", 0, "" }, { nullptr } };
		return list;
	}
};

TEST_F(jaguar_test, SavedState)
{
	state_directory dir;
	ASSERT_TRUE(dir.dir.ok());
	start();
	const std::vector<std::string> keys = cputest_state_keys(machine);
	// The part behind the colon is the element size and count. ctrl has 10 longs, registers 0 to
	// 9, which are the ones that can read as non-zero.
	for (const char *name : { "jaguar->r:4x32", "jaguar->a:4x32", "jaguar->ctrl:4x10", "jaguar->ppc:4x1",
	                          "jaguar->accumulator:8x1" })
		EXPECT_NE(std::find(keys.begin(), keys.end(), std::string("Jaguar GPU/maincpu/0/") + name), keys.end()) << name;

	// the accumulator comes back; the bank follows the loaded FLAGS, and a
	// pending interrupt is taken
	state()->accumulator = 0x123456789abcll;
	set_reg("FLAGS", JAGUAR_REGPAGE | 0x10);
	// Writing the latch bit itself does not make the core check for interrupts, unlike a request
	// through bit 2. So source 0, enabled by the line above, is still pending when the state is
	// saved.
	control_w(JAGUAR_CTRL, JAGUAR_GO | JAGUAR_LATCH0);
	set_reg("R31", 0x1031);       // bank 1's, once loaded
	state()->a[31] = 0x3000;      // bank 0's
	EXPECT_EQ(state()->active_bank, 0u) << "set-info does not exchange";
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "jaguar.sta", &err), STATERR_NONE);
	// Changed after the save, so that the later comparison proves the value came from the file.
	state()->accumulator = 0;
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "jaguar.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(state()->accumulator, 0x123456789abcll);
	EXPECT_EQ(reg("PC"), GPU_VECTORS) << "interrupts are checked after a load";
	EXPECT_EQ(state()->active_bank, 0u) << "bank 1 from FLAGS, then bank 0 for the interrupt";
	EXPECT_EQ(state()->a[31], 0x1031u) << "the loaded r was bank 1";
	// After the load FLAGS selects bank 1, so the loaded r counts as bank 1 and the loaded a as
	// bank 0. The interrupt then exchanges them and pushes on bank 0's stack: 3000h - 4.
	EXPECT_EQ(reg("R31"), 0x2ffcu);
}

TEST_F(jaguar_test, Texts)
{
	start();
	set_reg("FLAGS", 0x4009);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".A.....I..Z");
	set_reg("FLAGS", 0xc1ff);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "DA43210INCZ");
	set_reg("R9", 0x9);
	set_reg("R10", 0xa);
	// The label is padded to four characters, so R9 has a space after the colon and R10 has none.
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + JAGUAR_R9), "R9: 00000009");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + JAGUAR_R10), "R10:0000000A");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + JAGUAR_PC), "PC: 00000000");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + JAGUAR_FLAGS), "FLAGS: 0000C1FF");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "Jaguar GPU");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 5);

	// the generic SP is bank 0's R31, in a while bank 1 is active
	set_reg("R31", 0x31);
	state()->a[31] = 0x1031;
	EXPECT_EQ(reg(REG_GENSP), 0x31u);
	control_w(JAGUAR_FLAGS_REG, JAGUAR_REGPAGE);
	// The exchange has moved bank 0's R31 to a[31], and the generic stack pointer must follow it
	// there, for reads and for the write below.
	EXPECT_EQ(reg(REG_GENSP), 0x31u);
	EXPECT_EQ(reg("R31"), 0x1031u);
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENSP, 0x77);
	EXPECT_EQ(state()->a[31], 0x77u);

	start(true);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "Jaguar DSP");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 6);
}

// The PC moves by the disassembler's length for every opcode that does not
// branch, on both cores.
void check_every_opcode(cpu_test &t)
{
	pc_advance_plan plan;
	// A step of 11 gives 5958 words. Being odd, it varies all three fields, and as an opcode
	// covers 1024 words, each of the 64 is hit about 93 times.
	for (uint32_t w = 0; w < 0x10000; w += 0x0b)
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w) });
	// The filler has to be a NOP: it serves as movei's operand, and it ends the run of IMACN words
	// that an IMULTN would otherwise take in.
	plan.filler = { uint8_t(NOP >> 8), uint8_t(NOP) };
	// The top six bits of the first byte are the opcode; 52 is jump and 53 is jr.
	plan.branches = [](const std::vector<uint8_t> &op) { return (op[0] >> 2) == 52 || (op[0] >> 2) == 53; };
	plan.address = 0x1000;
	// Without GO the core is halted and the PC would not move.
	plan.registers = { { "CTRL", JAGUAR_GO }, { "FLAGS", 0 } };
	// Leaving out the two jump opcodes takes away under 200 of the 5958 words, so about 5770
	// remain and the limit leaves some room.
	plan.minimum = 5500;
	t.check_pc_advance(plan);
}

TEST_F(jaguar_test, GpuPcAdvance) { check_every_opcode(*this); }

// The core is handed to the base class when the fixture is built, so the DSP needs a class of its
// own for this check.
class jaguar_dsp_test : public cpu_test
{
protected:
	jaguar_dsp_test() : cpu_test(dsp_core) {}
};

TEST_F(jaguar_dsp_test, DspPcAdvance) { check_every_opcode(*this); }

} // anonymous namespace
