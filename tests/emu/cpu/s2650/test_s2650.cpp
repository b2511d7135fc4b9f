// The 2650 core on a test machine: 32 KB of RAM and an I/O space whose
// handlers record every access and answer set values, the sense input at
// 102h included; a write to extended port FFh raises the interrupt request,
// so that a test can time how soon it is taken. A hand-encoded
// self-checking program (each instruction checked against our
// disassembler), then the flag rules, addressing, the return stack, the
// status instructions, I/O, the interrupt and HALT as tables of cases.
#include "cputest.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/* ----- the machine ----- */

struct io_access
{
	bool     write;
	uint32_t port;
	uint8_t  value;
	// EXPECT_EQ on a whole io_log needs this and the stream operator below: the one compares the
	// logs entry by entry, the other prints the entries when they differ.
	bool operator==(const io_access &o) const { return write == o.write && port == o.port && value == o.value; }
};
std::ostream &operator<<(std::ostream &out, const io_access &a)
{
	// The cast makes the byte print as a number; a uint8_t would go out as a character.
	return out << (a.write ? "write " : "read ") << std::hex << a.port << "=" << unsigned(a.value);
}

std::vector<io_access> io_log;
std::map<uint32_t, uint8_t> io_inputs;
// The map's handlers are plain functions that cannot reach the fixture, so the device to interrupt
// is kept at namespace scope like the log and the inputs. While it is null, a write to port FFh is
// only logged.
running_device *irq_target = nullptr;

uint8_t io_r(address_space *, offs_t offset)
{
	// count() is asked first because operator[] alone would insert the missing port into the map.
	// A port without a set value reads 0, and that read is logged too.
	const uint8_t v = io_inputs.count(offset) ? io_inputs[offset] : 0;
	io_log.push_back({ false, offset, v });
	return v;
}

void io_w(address_space *, offs_t offset, uint8_t data)
{
	io_log.push_back({ true, offset, data });
	// The request is raised from within the instruction that writes the port, so it appears inside
	// the core's own execute call. RequestWaitsForTheNextExecuteCall is built on that.
	if (offset == 0xff && irq_target != nullptr)
		cpu_write_register(irq_target, CPUINFO_INPUT_STATE + S2650_INT_LINE, 1);
}

ADDRESS_MAP_START(s2650_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(s2650_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x1ff) AM_READWRITE(io_r, io_w)
ADDRESS_MAP_END

MCONFIG_START(s2650_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 3580000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, s2650_program_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, s2650_io_map)
MCONFIG_END

constexpr game_driver s2650_driver = make_test_driver("s2650test", s2650_config);

// PSU and PSL are cut out of the one register PS by shift and mask: PS = C3A5h reads as PSU = C3h
// and PSL = A5h.
const cpu_test_core s2650_core = {
	s2650_get_info, 3580000, 15, 8, 0, nullptr, 0, {}, ASM_Z80, nullptr,
	{
		{ "PSU", "PS", 8, 0xff, nullptr, nullptr },
		{ "PSL", "PS", 0, 0xff, nullptr, nullptr },
	},
};

class s2650_test : public cpu_test
{
protected:
	s2650_test() : cpu_test(s2650_core) {}

	// The loops over cases call this anew for each case. Log and inputs are emptied before the
	// boot, so the log then begins with the accesses of the reset itself; ResetWritesTheFlagOutput
	// depends on that order.
	void start()
	{
		io_log.clear();
		io_inputs.clear();
		boot(&s2650_driver);
		irq_target = cpu;
	}
	void TearDown() override
	{
		// Cleared before the base class does its part, so that no pointer to this test's device is
		// left for handlers that run during a later boot.
		irq_target = nullptr;
		cpu_test::TearDown();
	}
	s2650_cpustate *s() { return context<s2650_cpustate>(); }
};

/* ----- a self-checking program ----- */

struct line
{
	uint32_t             at;
	std::vector<uint8_t> b;
	// Null marks a data byte: it is loaded with the program, but the disassembly test passes over
	// it.
	const char *         text;
};

// Sums 10 down to 1 in a BDRR loop, calls a subroutine that adds 1, loads
// R2' in the other bank and checks that R2 kept its value, reads a constant
// by absolute address. Writes R0 = 5Ah to extended port 1 and loops at 0026h
// when every check held; writes FFh and loops at 0034h otherwise.
// clang-format off
const std::vector<line> selfcheck = {
	{ 0x0000, { 0x05, 0x0a }, "lodi,1 $0a" },
	{ 0x0002, { 0x04, 0x00 }, "lodi,0 $00" },
	{ 0x0004, { 0x81 }, "addz,1" },                    // loop
	{ 0x0005, { 0xf9, 0x7d }, "bdrr,1 $0004" },
	{ 0x0007, { 0xe4, 0x37 }, "comi,0 $37" },          // 55
	{ 0x0009, { 0x98, 0x25 }, "bcfr,z $0030" },
	{ 0x000b, { 0x3f, 0x00, 0x40 }, "bsta,a $0040" },
	{ 0x000e, { 0xe4, 0x38 }, "comi,0 $38" },
	{ 0x0010, { 0x98, 0x1e }, "bcfr,z $0030" },
	{ 0x0012, { 0x77, 0x10 }, "ppsl   rs" },
	{ 0x0014, { 0x06, 0x99 }, "lodi,2 $99" },          // R2'
	{ 0x0016, { 0x75, 0x10 }, "cpsl   rs" },
	{ 0x0018, { 0x02 }, "lodz,2" },
	{ 0x0019, { 0xe4, 0x00 }, "comi,0 $00" },
	{ 0x001b, { 0x98, 0x13 }, "bcfr,z $0030" },
	{ 0x001d, { 0x0c, 0x00, 0x60 }, "loda,0 $0060" },
	{ 0x0020, { 0xe4, 0x5a }, "comi,0 $5a" },
	{ 0x0022, { 0x98, 0x0c }, "bcfr,z $0030" },
	{ 0x0024, { 0xd4, 0x01 }, "wrte,0 $01" },
	{ 0x0026, { 0x1b, 0x7e }, "bctr,a $0026" },       // pass
	{ 0x0030, { 0x04, 0xff }, "lodi,0 $ff" },          // fail
	{ 0x0032, { 0xd4, 0x01 }, "wrte,0 $01" },
	{ 0x0034, { 0x1b, 0x7e }, "bctr,a $0034" },
	{ 0x0040, { 0x84, 0x01 }, "addi,0 $01" },
	{ 0x0042, { 0x17 }, "retc   a" },
	{ 0x0060, { 0x5a }, nullptr },
};
// clang-format on

TEST_F(s2650_test, SelfCheckingProgramDisassembles)
{
	for (const line &l : selfcheck)
	{
		if (l.text == nullptr)
			continue;
		// Zero-padded to three bytes, the longest instruction in the table, because the
		// disassembler gets a bare pointer and is not told how many bytes are valid.
		uint8_t bytes[3] = {};
		for (size_t k = 0; k < l.b.size(); k++)
			bytes[k] = l.b[k];
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = s2650_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.b.size()) << l.text;
	}
}

TEST_F(s2650_test, SelfCheckingProgramRuns)
{
	// The second round shows that the program can fail. With the ADDI operand at 0041h changed
	// from 1 to 2 the subroutine returns 55 + 2 = 57 (39h), the compare with 38h misses, and the
	// BCFR at 0010h goes to 0030h.
	for (bool broken : { false, true })
	{
		start();
		for (const line &l : selfcheck)
			load(l.at, l.b);
		if (broken)
			poke(0x0041, 0x02);
		// Both ends of the program are branches to themselves, so cycles left over keep the PC
		// where it is and the check does not depend on the exact run time.
		execute(2000);
		EXPECT_EQ(reg("PC"), broken ? 0x0034u : 0x0026u);
		ASSERT_FALSE(io_log.empty());
		// Only the last entry is compared, since the log still begins with the write made by the
		// reset.
		EXPECT_EQ(io_log.back(), (io_access{ true, 1, uint8_t(broken ? 0xff : 0x5a) }));
	}
}

/* ----- instructions ----- */

struct op_case
{
	const char *                                   name;
	uint32_t                                       at;
	std::vector<uint8_t>                           code;
	// Set in the order given. A case that leaves PSL out runs with the reset value 0Ah, which is
	// where the low digit of results such as 4Ah and 8Ah comes from.
	std::vector<std::pair<const char *, uint32_t>> before;
	std::vector<std::pair<uint32_t, uint8_t>>      memory;
	// Only the registers named here are compared. PSL is written as a sum of bits: 7Fh + 1 = 80h
	// leaves 80h (negative), 20h (carry out of the low digit) and 04h (overflow). In a subtraction
	// a set C means no borrow: 80h - 1 = 7Fh gives 40h + 04h + 01h, while 0 - 1 = FFh leaves C
	// clear.
	std::vector<std::pair<const char *, uint32_t>> after;
	int                                            cycles;
};

// PSL after reset is 0Ah (WC, COM); cases set it where it matters. CC bits:
// 00h zero, 40h positive, 80h negative.
// clang-format off
const op_case op_cases[] = {
	{ "ADDI overflows", 0x1000, { 0x84, 0x01 }, { { "R0", 0x7f }, { "PSL", 0x00 } }, {},
	  { { "R0", 0x80 }, { "PSL", 0x80 | 0x20 | 0x04 } }, 6 },
	{ "ADDI with carry in, IDC", 0x1000, { 0x84, 0x00 }, { { "R0", 0x0f }, { "PSL", 0x09 } }, {},
	  { { "R0", 0x10 }, { "PSL", 0x40 | 0x20 | 0x08 } }, 6 },
	{ "ADDI without IDC", 0x1000, { 0x84, 0x0f }, { { "R0", 0x08 }, { "PSL", 0x09 } }, {},
	  { { "R0", 0x18 }, { "PSL", 0x40 | 0x08 } }, 6 },
	{ "SUBI borrows", 0x1000, { 0xa4, 0x01 }, { { "R0", 0x00 }, { "PSL", 0x00 } }, {},
	  { { "R0", 0xff }, { "PSL", 0x80 } }, 6 },
	{ "SUBI overflows", 0x1000, { 0xa4, 0x01 }, { { "R0", 0x80 }, { "PSL", 0x00 } }, {},
	  { { "R0", 0x7f }, { "PSL", 0x40 | 0x04 | 0x01 } }, 6 },
	{ "COMI signed", 0x1000, { 0xe4, 0x01 }, { { "R0", 0x80 }, { "PSL", 0x00 } }, {}, { { "PSL", 0x80 } }, 6 },
	{ "COMI unsigned", 0x1000, { 0xe4, 0x01 }, { { "R0", 0x80 }, { "PSL", 0x02 } }, {}, { { "PSL", 0x42 } }, 6 },
	{ "RRR through C", 0x1000, { 0x50 }, { { "R0", 0x01 }, { "PSL", 0x09 } }, {},
	  { { "R0", 0x80 }, { "PSL", 0x80 | 0x08 | 0x04 | 0x01 } }, 6 },
	{ "RRL through C", 0x1000, { 0xd0 }, { { "R0", 0xc0 }, { "PSL", 0x08 } }, {},
	  { { "R0", 0x80 }, { "PSL", 0x80 | 0x08 | 0x01 } }, 6 },
	{ "RRR without WC", 0x1000, { 0x51 }, { { "R1", 0x01 }, { "PSL", 0x00 } }, {}, { { "R1", 0x80 }, { "PSL", 0x84 } }, 6 },
	{ "DAR", 0x1000, { 0x94 }, { { "R0", 0x7c }, { "PSL", 0x00 } }, {}, { { "R0", 0x16 }, { "PSL", 0x00 } }, 9 },
	{ "LODA indexed up", 0x1000, { 0x0d, 0x30, 0x00 }, { { "R1", 5 } }, { { 0x1006, 0x66 } },
	  { { "R1", 6 }, { "R0", 0x66 }, { "PSL", 0x4a } }, 12 },
	{ "LODA indexed down", 0x1000, { 0x0d, 0x50, 0x00 }, { { "R1", 5 } }, { { 0x1004, 0x44 } },
	  { { "R1", 4 }, { "R0", 0x44 } }, 12 },
	{ "LODA indexed", 0x1000, { 0x0d, 0x70, 0x00 }, { { "R1", 5 } }, { { 0x1005, 0x55 } },
	  { { "R1", 5 }, { "R0", 0x55 } }, 12 },
	{ "LODR indirect", 0x0100, { 0x08, 0x82 }, {}, { { 0x0104, 0x12 }, { 0x0105, 0x34 }, { 0x1234, 0x77 } },
	  { { "R0", 0x77 } }, 15 },
	{ "STRA", 0x1000, { 0xcd, 0x12, 0x00 }, { { "R1", 0x3c } }, {}, { { "R1", 0x3c } }, 12 },
	{ "BCTR wraps in the page", 0x1ffe, { 0x1b, 0x01 }, {}, {}, { { "PC", 0x0001 } }, 9 },
	{ "BCTR not taken", 0x1000, { 0x18, 0x10 }, { { "PSL", 0x40 } }, {}, { { "PC", 0x1002 } }, 9 },
	{ "BCTA changes page", 0x1000, { 0x1f, 0x45, 0x67 }, {}, {}, { { "PC", 0x4567 } }, 9 },
	{ "BCTA indirect", 0x1000, { 0x1f, 0x90, 0x10 }, {}, { { 0x1010, 0x23 }, { 0x1011, 0x45 } }, { { "PC", 0x2345 } }, 15 },
	{ "ZBSR calls 1FFFh", 0x1000, { 0xbb, 0x7f }, {}, {}, { { "PC", 0x1fff }, { "PSU", 0x01 } }, 9 },
	{ "BDRR falls through at 1", 0x1000, { 0xf9, 0x10 }, { { "R1", 1 } }, {}, { { "R1", 0 }, { "PC", 0x1002 } }, 9 },
	{ "BDRR branches at 0", 0x1000, { 0xf9, 0x10 }, { { "R1", 0 } }, {}, { { "R1", 0xff }, { "PC", 0x1012 } }, 9 },
	{ "BIRR", 0x1000, { 0xd9, 0x10 }, { { "R1", 0xff } }, {}, { { "R1", 0 }, { "PC", 0x1002 } }, 9 },
	{ "BXA adds R3", 0x1000, { 0x9f, 0x20, 0x00 }, { { "R3", 0x10 } }, {}, { { "PC", 0x2010 } }, 9 },
	{ "RETC not taken", 0x1000, { 0x14 }, { { "PSL", 0x40 } }, {}, { { "PC", 0x1001 } }, 9 },
	{ "PPSL exchanges the banks", 0x1000, { 0x77, 0x10 }, { { "R1", 1 }, { "R1'", 2 }, { "PSL", 0 } }, {},
	  { { "R1", 2 }, { "R1'", 1 }, { "PSL", 0x10 } }, 9 },
	{ "PPSL again does not", 0x1000, { 0x77, 0x10 }, { { "R1", 1 }, { "R1'", 2 }, { "PSL", 0x10 } }, {},
	  { { "R1", 1 }, { "R1'", 2 } }, 9 },
	{ "LPSL exchanges on RS", 0x1000, { 0x93 }, { { "R0", 0x10 }, { "R2", 1 }, { "R2'", 2 }, { "PSL", 0 } }, {},
	  { { "R2", 2 }, { "PSL", 0x10 } }, 6 },
	{ "SPSU with the sense input", 0x1000, { 0x12 }, { { "PSU", 0x47 } }, {}, { { "R0", 0xc7 }, { "PSL", 0x8a } }, 6 },
	{ "LPSU", 0x1000, { 0x92 }, { { "R0", 0xff } }, {}, { { "PSU", 0x67 } }, 6 },
	{ "TPSL on PSL as it was", 0x1000, { 0xb5, 0x82 }, { { "PSL", 0x82 } }, {}, { { "PSL", 0x02 } }, 9 },
	{ "TMI fails", 0x1000, { 0xf5, 0x03 }, { { "R1", 0x01 } }, {}, { { "PSL", 0x8a } }, 9 },
	{ "undefined", 0x1000, { 0xb6 }, {}, {}, { { "PC", 0x1001 } }, 7 },
};
// clang-format on

TEST_F(s2650_test, Instructions)
{
	// Some rows worked out: DAR with C and IDC clear adds Ah to each digit by itself, so 7Ch
	// becomes 16h. LODR indirect at 0100h counts its offset from the next instruction, 0102h + 2 =
	// 0104h, and finds the pointer 1234h there. BDRR counts before it tests: 1 becomes 0 and falls
	// through, 0 becomes FFh and branches to 1002h + 10h.
	for (const op_case &c : op_cases)
	{
		SCOPED_TRACE(c.name);
		start();
		// Set after start(), which empties the inputs.
		io_inputs[S2650_SENSE_PORT] = 0x01;
		load(c.at, c.code);
		for (const auto &m : c.memory)
			poke(m.first, m.second);
		for (const auto &r : c.before)
			set_reg(r.first, r.second);
		set_reg("PC", c.at);
		// A budget of one cycle is used up by the first instruction, so this runs just that one
		// and returns its full cost.
		EXPECT_EQ(execute(1), c.cycles);
		for (const auto &r : c.after)
			EXPECT_EQ(reg(r.first), r.second) << r.first;
	}
}

// STRA at 1000h stores R1 at 1200h; ZBSR pushes the address after itself.
TEST_F(s2650_test, StoresAndPushes)
{
	start();
	// The STRA fills 1000h to 1002h and the ZBSR the next two bytes, hence the return address
	// 1005h. It lands in ras[1] because SP is advanced before the store.
	load(0x1000, { 0xcd, 0x12, 0x00, 0xbb, 0x7f });
	set_reg("PC", 0x1000);
	set_reg("R1", 0x3c);
	execute(1);
	EXPECT_EQ(peek(0x1200), 0x3c);
	execute(1);
	EXPECT_EQ(s()->ras[1], 0x1005);
}

// Nine nested calls: the ninth return address overwrites the first; a call
// with SP = 7 stores at ras[0].
TEST_F(s2650_test, ReturnStackWraps)
{
	start();
	// Each call sits 10h above the one before and targets the next, so call k, counted from 0,
	// returns to 1003h + 10h * k and each stack entry tells which call wrote it: 1083h is k = 8.
	for (uint32_t k = 0; k < 9; k++)
		load(0x1000 + 0x10 * k, { 0x3f, uint8_t((0x1010 + 0x10 * k) >> 8), uint8_t(0x1010 + 0x10 * k) });
	set_reg("PC", 0x1000);
	for (int k = 0; k < 9; k++)
		execute(1);
	EXPECT_EQ(s()->psu & 7, 1);
	EXPECT_EQ(s()->ras[1], 0x1083) << "the ninth overwrote the first";
	EXPECT_EQ(s()->ras[0], 0x1073) << "the eighth, pushed with SP 7";
	EXPECT_EQ(s()->ras[2], 0x1013);
}

TEST_F(s2650_test, InputOutput)
{
	start();
	// Drops the write of the reset, since the complete log is compared at the end.
	io_log.clear();
	io_inputs = { { 0x100, 0x81 }, { 0x101, 0x00 }, { 0x42, 0x33 } };
	// REDC,1; REDD,2; REDE,3 from port 42h; then WRTC,1; WRTD,2; WRTE,3 to port 43h. The control
	// port appears as 100h and the data port as 101h, above the 256 extended ports. Each write
	// sends back what the matching read brought in, so a value in the wrong register shows in the
	// log.
	load(0x1000, { 0x31, 0x72, 0x57, 0x42, 0xb1, 0xf2, 0xd7, 0x43 });
	set_reg("PC", 0x1000);
	set_reg("R3", 0x99);
	EXPECT_EQ(execute(1), 6);
	EXPECT_EQ(reg("R1"), 0x81u);
	EXPECT_EQ(reg("PSL") & 0xc0, 0x80u);
	EXPECT_EQ(execute(1), 6);
	EXPECT_EQ(reg("PSL") & 0xc0, 0x00u);
	EXPECT_EQ(execute(1), 9);
	EXPECT_EQ(reg("R3"), 0x33u);
	execute(1);
	execute(1);
	execute(1);
	EXPECT_EQ(io_log, (std::vector<io_access>{ { false, 0x100, 0x81 }, { false, 0x101, 0 }, { false, 0x42, 0x33 },
	                                            { true, 0x100, 0x81 }, { true, 0x101, 0 }, { true, 0x43, 0x33 } }));
}

/* ----- the interrupt and HALT ----- */

struct entry_case
{
	// The low seven bits are a signed offset from address 0 that wraps in the 8 KB page, so 7Fh,
	// which is -1, leads to 1FFFh. Bit 7 asks for an indirect entry: 83h reads its target from the
	// pointer at 0003h, for 6 cycles more.
	uint8_t  vector;
	uint32_t target;
	int      cost;
	uint32_t after;   // PC after one instruction there (IAR wraps in its page)
};

TEST_F(s2650_test, InterruptEntryByVector)
{
	for (const entry_case &c : { entry_case{ 0x03, 0x0003, 0, 0x0004 }, entry_case{ 0x7f, 0x1fff, 0, 0x0000 },
	                             entry_case{ 0x83, 0x1234, 6, 0x1235 } })
	{
		SCOPED_TRACE(int(c.vector));
		start();
		load(0x0003, { 0x12, 0x34 });
		load(0x2000, { 0xc0 });
		// Must follow the load of the pointer: for vector 03h the target is 0003h itself, and the
		// NOPs have to replace the pointer bytes there.
		load(c.target, { 0xc0, 0xc0 });
		set_reg("PC", 0x2000);
		set_irq_vector(c.vector);
		set_line(S2650_INT_LINE, 1);
		EXPECT_EQ(execute(1), c.cost + 6);   // the entry, then one NOP at the target
		EXPECT_EQ(reg("PC"), c.after);
		// The NOP at 2000h has not run: the entry comes before the first instruction and pushes
		// the PC as it was. PSU = 21h is II (20h) plus SP = 1.
		EXPECT_EQ(s()->ras[1], 0x2000u);
		EXPECT_EQ(reg("PSU"), 0x21u);
		execute(1);
		EXPECT_EQ(s()->psu & 7, 1) << "II keeps a second entry out";
	}
}

// A request that appears inside a slice, raised by the program or let in by
// LPSU clearing II, waits for the next execute call while the program loops.
TEST_F(s2650_test, RequestWaitsForTheNextExecuteCall)
{
	struct wait_case
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint8_t              psu;
		// True raises the line before the slice begins, with II keeping it out; false leaves it to
		// the program's write to port FFh.
		bool                 held;
		uint16_t             loop;
	};
	const wait_case cases[] = {
		{ "raised by WRTE", { 0xd4, 0xff, 0x1b, 0x7e }, 0x00, false, 0x1002 },        // wrte,0 $ff / bctr,a $
		{ "let in by LPSU", { 0x04, 0x00, 0x92, 0x1b, 0x7e }, 0x20, true, 0x1003 },   // lodi,0 0 / lpsu / bctr,a $
	};
	for (const wait_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		start();
		load(0x1000, c.code);
		load(0x0010, { 0x1b, 0x7e });   // the handler loops
		set_reg("PC", 0x1000);
		set_reg("PSU", c.psu);
		set_irq_vector(0x10);
		if (c.held)
			set_line(S2650_INT_LINE, 1);
		execute(1000);
		EXPECT_EQ(reg("PC"), c.loop) << "not taken within the slice";
		EXPECT_EQ(s()->ras[1], 0u);
		// The entry is made first, then one instruction of the handler runs, a branch to itself
		// that leaves the PC at 0010h.
		execute(1);
		EXPECT_EQ(s()->ras[1], c.loop) << "taken at the start of the next call";
		EXPECT_EQ(reg("PC"), 0x0010u);
	}
}

TEST_F(s2650_test, HaltWaitsForAnInterrupt)
{
	start();
	load(0x1000, { 0x40, 0xc0 });
	load(0x0003, { 0xc0, 0x1b, 0x7e });
	set_reg("PC", 0x1000);
	// HALT uses up the whole budget and leaves the PC on its own address.
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), 0x1000u);
	EXPECT_EQ(reg("HALT"), 1u);
	set_irq_vector(0x03);
	set_line(S2650_INT_LINE, 1);
	// The entry steps past the one-byte HALT before it pushes the PC; with 1000h on the stack the
	// return would halt again.
	execute(1);
	EXPECT_EQ(reg("HALT"), 0u);
	EXPECT_EQ(s()->ras[1], 0x1001u) << "returns after the HALT";
}

// CPSU clearing II lets a held request in at once, with its cost.
TEST_F(s2650_test, CpsuTakesAHeldRequest)
{
	start();
	load(0x1000, { 0x74, 0x20 });
	load(0x0003, { 0xc0 });
	set_reg("PC", 0x1000);
	set_reg("PSU", 0x20);
	set_irq_vector(0x03);
	set_line(S2650_INT_LINE, 1);
	// The one call runs the CPSU and makes the entry behind it, with the NOP at 0003h not yet run.
	// After LPSU the same request waits for the next call, as the cases above show.
	execute(1);
	EXPECT_EQ(reg("PC"), 0x0003u);
	EXPECT_EQ(s()->ras[1], 0x1002u);
}

/* ----- reset, registers and texts ----- */

TEST_F(s2650_test, ResetWritesTheFlagOutput)
{
	start();
	EXPECT_EQ(reg("PC"), 0u);
	EXPECT_EQ(reg("PSL"), 0x0au);
	EXPECT_EQ(reg("PSU"), 0u);
	std::vector<io_access> writes;
	for (const io_access &a : io_log)
		if (a.write)
			writes.push_back(a);
	EXPECT_EQ(writes, (std::vector<io_access>{ { true, S2650_FO_PORT, 0 } }));
}

TEST_F(s2650_test, FlagOutputWritesOnChange)
{
	start();
	io_log.clear();
	set_reg("FO", 1);
	set_reg("FO", 1);
	set_reg("FO", 0);
	EXPECT_EQ(io_log, (std::vector<io_access>{ { true, S2650_FO_PORT, 1 }, { true, S2650_FO_PORT, 0 } }));
}

TEST_F(s2650_test, RegistersAndTexts)
{
	start();
	// C3h sets SI, FO and the two low bits of SP; A5h sets the upper condition bit, IDC, OVF and
	// C. The flag text has one character for each of the 16 bits, with a dot for a clear one.
	set_reg("PS", 0xc3a5);
	EXPECT_EQ(reg("PSU"), 0xc3u);
	EXPECT_EQ(reg("PSL"), 0xa5u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "SO....ssM.H..V.C");
	set_reg("PS", 0x0000);
	set_line(S2650_SENSE_LINE, 1);
	EXPECT_EQ(reg("PSU"), 0x80u);
	// With the line low again the port alone must give the sense input, both in the SI register
	// and in the state of the line.
	set_line(S2650_SENSE_LINE, 0);
	io_inputs[S2650_SENSE_PORT] = 0x80;
	EXPECT_EQ(reg("SI"), 1u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + S2650_SENSE_LINE), 1);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + S2650_R1A), "R1':00");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "S2650");
}

/* ----- the PC advance ----- */

// Every opcode that does not branch: the PC moves by the disassembler's
// length.
TEST_F(s2650_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 256; op++)
		plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x00, 0x00 };
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint8_t o = op[0];
		const uint8_t low = o & 0x0f, high = o >> 4;
		if (o == 0x40)   // HALT stays
			return true;
		// Branches and calls fill x8 to xF of the odd rows; 14h to 17h (RETC) and 34h to 37h
		// (RETE) come on top.
		if (high == 0x1 || high == 0x3 || high == 0x5 || high == 0x7 || high == 0x9 || high == 0xb || high == 0xd ||
		    high == 0xf)
			return low >= 0x8 || (high == 0x1 && low >= 4) || (high == 0x3 && low >= 4);
		return false;
	};
	plan.address = 0x1000;
	plan.registers = { { "PSL", 0x00 }, { "R0", 0 }, { "R1", 0 }, { "R2", 0 }, { "R3", 0 } };
	// HALT, 64 branches and 8 returns are passed over, so 256 - 73 = 183 opcodes remain, above
	// this floor.
	plan.minimum = 150;
	check_pc_advance(plan);
}

} // namespace
