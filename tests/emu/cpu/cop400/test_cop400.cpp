// The COP400 cores on a test machine per instruction-set class (COP401,
// COP402 and COP404 on program RAM, with a recording I/O space and the
// configuration record): a hand-encoded self-checking program per class
// (every instruction checked against our disassembler), the instructions,
// skips and jumps as tables of cases, then the peripherals against a model
// that steps them every 16 device clocks, the interrupt, the halts and the
// validity check.
#include "cputest.h"
#include "statepatch.h"
#include "emu/cpu/cop400/cop400.h"
#include "emu/cpu/cop400/cop400dasm.h"
#include "emu/driver.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the machines ----- */

struct pin_write
{
	uint32_t port;
	uint8_t  value;
	bool operator==(const pin_write &o) const { return port == o.port && value == o.value; }
};

// What the pins read: a fixed value per port, or for IN and SI a sequence
// read one sample after another (the last value repeats).
uint8_t pin_values[16];
std::vector<uint8_t> in_samples, si_samples;
size_t in_next, si_next;
std::vector<pin_write> pin_writes;

// The handlers' offsets count from 100h.
uint8_t pins_r(address_space *, offs_t offset)
{
	const uint32_t port = offset & 0xf;
	offset = 0x100 + port;
	const auto sample = [](std::vector<uint8_t> &v, size_t &next, uint8_t fixed) {
		if (v.empty())
			return fixed;
		const uint8_t value = v[next < v.size() ? next : v.size() - 1];
		next++;
		return value;
	};
	if (offset == COP400_PORT_IN)
		return sample(in_samples, in_next, pin_values[port]);
	if (offset == COP400_PORT_SIO)
		return sample(si_samples, si_next, pin_values[port]);
	return pin_values[port];
}

void pins_w(address_space *, offs_t offset, uint8_t data)
{
	pin_writes.push_back({ 0x100 + (offset & 0xf), data });
}

ADDRESS_MAP_START(program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0x7ff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x100, 0x10f) AM_READWRITE(pins_r, pins_w)
ADDRESS_MAP_END

cop400_interface config = { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED };

#define COP400_TEST_MACHINE(id) \
	MCONFIG_START(id##_config) \
		MCONFIG_CPU_ADD("maincpu", id##_get_info, 4000000) \
		MCONFIG_DEVICE_CONFIG(config) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io_map) \
	MCONFIG_END \
	constexpr game_driver id##_driver = make_test_driver(#id "test", id##_config);
COP400_TEST_MACHINE(cop401)
COP400_TEST_MACHINE(cop402)
COP400_TEST_MACHINE(cop404)

const cpu_test_core cop402_core = { cop402_get_info, 4000000, 10, 8, 0, &config, 0, {}, ASM_Z80 };

const game_driver *driver_of(uint32_t feature)
{
	return feature == COP410_FEATURE ? &cop401_driver : feature == COP420_FEATURE ? &cop402_driver : &cop404_driver;
}

cpu_disassemble_func dasm_of(uint32_t feature)
{
	return feature == COP410_FEATURE ? cop410_dasm : feature == COP420_FEATURE ? cop420_dasm : cop444_dasm;
}

class cop400_test : public cpu_test
{
protected:
	cop400_test() : cpu_test(cop402_core) {}

	void start(uint32_t feature, cop400_interface with = { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED })
	{
		config = with;
		for (uint8_t &v : pin_values)
			v = 0;
		in_samples.clear();
		si_samples.clear();
		in_next = si_next = 0;
		boot(driver_of(feature));
		data = device_get_space(cpu, ADDRESS_SPACE_DATA);
		pin_writes.clear();
	}
	cop400_state *state() { return context<cop400_state>(); }
	void bytes(uint32_t at, const std::vector<uint8_t> &b) { load(at, b); }
	uint8_t ram(uint32_t a) { return memory_read_byte_8le(data, a); }
	void set_ram(uint32_t a, uint8_t v) { memory_write_byte_8le(data, a, v); }
	// Writes to one pin, in order.
	std::vector<uint8_t> writes_to(uint32_t port)
	{
		std::vector<uint8_t> out;
		for (const pin_write &w : pin_writes)
			if (w.port == port)
				out.push_back(w.value);
		return out;
	}

	address_space *data = nullptr;
};

/* ----- self-checking programs ----- */

struct line
{
	uint32_t             at;
	std::vector<uint8_t> b;
	const char *         text;
	const char *         cop410_text = nullptr;   // the COP410 disassembler shows every 33h form as LEI
};

// Each class: the sum of two 16-digit numbers (...2758h + ...4639h) in
// registers 0 and 1, digit by digit through LD, ASC and XIS with the carry
// (ASC's skip steps over a NOP), into register 1; the digits checked by
// SKE, each skipping a JMP to fail; then a JSRP to a RETSK that skips a
// JMP to fail, a JSR to a subroutine that loads 7 (AISC 9 then overflows
// and skips), and an LQID of the constant 5Ah with the L outputs on. "Pass"
// puts 5 out on D and loops; "fail" (1F0h) puts 0Ah out and loops.
// clang-format off
const std::vector<line> sum_program = {
	{ 0x000, { 0x32 }, "RC" },
	{ 0x001, { 0x0f }, "LBI 0,0" },
	{ 0x002, { 0x15 }, "LD 1" },                // loop
	{ 0x003, { 0x30 }, "ASC" },
	{ 0x004, { 0x44 }, "NOP" },
	{ 0x005, { 0x14 }, "XIS 1" },
	{ 0x006, { 0xc2 }, "JP 2" },
	{ 0x007, { 0x1f }, "LBI 1,0" },
	{ 0x008, { 0x00 }, "CLRA" },
	{ 0x009, { 0x51 }, "AISC 1" },
	{ 0x00a, { 0x21 }, "SKE" },
	{ 0x00b, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x00d, { 0x04 }, "XIS 0" },
	{ 0x00e, { 0x00 }, "CLRA" },
	{ 0x00f, { 0x59 }, "AISC 9" },
	{ 0x010, { 0x21 }, "SKE" },
	{ 0x011, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x013, { 0x04 }, "XIS 0" },
	{ 0x014, { 0x00 }, "CLRA" },
	{ 0x015, { 0x5d }, "AISC 13" },
	{ 0x016, { 0x21 }, "SKE" },
	{ 0x017, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x019, { 0x04 }, "XIS 0" },
	{ 0x01a, { 0x00 }, "CLRA" },
	{ 0x01b, { 0x56 }, "AISC 6" },
	{ 0x01c, { 0x21 }, "SKE" },
	{ 0x01d, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x01f, { 0x04 }, "XIS 0" },
	{ 0x020, { 0x00 }, "CLRA" },
	{ 0x021, { 0x21 }, "SKE" },
	{ 0x022, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x024, { 0x80 }, "JSRP 80" },
	{ 0x025, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x027, { 0x68, 0xc0 }, "JSR c0" },
	{ 0x029, { 0x59 }, "AISC 9" },
	{ 0x02a, { 0x61, 0xf0 }, "JMP 1f0" },
	{ 0x02c, { 0x33, 0x64 }, "LEI 4" },
	{ 0x02e, { 0x00 }, "CLRA" },
	{ 0x02f, { 0x5b }, "AISC 11" },
	{ 0x030, { 0x0f }, "LBI 0,0" },
	{ 0x031, { 0xbf }, "LQID" },
	{ 0x032, { 0x00 }, "CLRA" },
	{ 0x033, { 0x55 }, "AISC 5" },
	{ 0x034, { 0x50 }, "CAB" },
	{ 0x035, { 0x33, 0x3e }, "OBD", "LEI e" },
	{ 0x037, { 0xf7 }, "JP 37" },
	{ 0x080, { 0x49 }, "RETSK" },
	{ 0x0b8, { 0x5a }, nullptr },
	{ 0x0c0, { 0x00 }, "CLRA" },
	{ 0x0c1, { 0x57 }, "AISC 7" },
	{ 0x0c2, { 0x48 }, "RET" },
	{ 0x1f0, { 0x00 }, "CLRA" },
	{ 0x1f1, { 0x5a }, "AISC 10" },
	{ 0x1f2, { 0x50 }, "CAB" },
	{ 0x1f3, { 0x33, 0x3e }, "OBD", "LEI e" },
	{ 0x1f5, { 0xf5 }, "JP 1f5" },
};
// clang-format on

std::string disassemble(cpu_disassemble_func dasm, uint32_t at, const std::vector<uint8_t> &b)
{
	uint8_t bytes[2] = { b[0], b.size() > 1 ? b[1] : uint8_t(0) };
	char text[DASM_BUFFER_SIZE];
	const uint32_t r = dasm(nullptr, text, at, bytes, bytes, 0);
	EXPECT_EQ(r & DASM_LENGTH_MASK, b.size()) << text;
	return text;
}

TEST_F(cop400_test, SelfCheckingProgramPerClass)
{
	for (uint32_t feature : { uint32_t(COP410_FEATURE), uint32_t(COP420_FEATURE), uint32_t(COP444_FEATURE) })
	{
		SCOPED_TRACE(feature);
		start(feature);
		for (const line &l : sum_program)
		{
			bytes(l.at, l.b);
			if (l.text != nullptr)
			{
				const char *want = feature == COP410_FEATURE && l.cop410_text != nullptr ? l.cop410_text : l.text;
				EXPECT_EQ(disassemble(dasm_of(feature), l.at, l.b), want) << std::hex << l.at;
			}
		}
		const uint8_t first[4] = { 8, 5, 7, 2 }, second[4] = { 9, 3, 6, 4 };
		for (int d = 0; d < 4; d++)
		{
			set_ram(0x00 + d, first[d]);
			set_ram(0x10 + d, second[d]);
		}
		for (int slice = 0; slice < 10 && writes_to(COP400_PORT_D).empty(); slice++)
			execute(200);
		EXPECT_EQ(writes_to(COP400_PORT_D), std::vector<uint8_t>{ 5 });
		EXPECT_EQ(writes_to(COP400_PORT_L), std::vector<uint8_t>({ 0x00, 0x5a })) << "LEI 4, then LQID";
		EXPECT_EQ(reg("PC"), 0x37u);
		const uint8_t sum[5] = { 1, 9, 0xd, 6, 0 };
		for (int d = 0; d < 5; d++)
			EXPECT_EQ(ram(0x10 + d), sum[d]) << d;
	}
}

/* ----- single instructions ----- */

struct cop_case
{
	const char *         name;
	uint32_t             feature;
	uint32_t             at;
	std::vector<uint8_t> code;
	std::vector<std::pair<const char *, uint32_t>> regs;
	std::vector<std::pair<uint32_t, uint8_t>>      ram;
	int                  steps;
	std::vector<std::pair<const char *, uint32_t>> expect;
	int                  cycles;   // of all the steps
};

TEST_F(cop400_test, Instructions)
{
	constexpr uint32_t F410 = COP410_FEATURE, F420 = COP420_FEATURE, F444 = COP444_FEATURE;
	// clang-format off
	const std::vector<cop_case> cases = {
		{ "AISC 15 with A 1 overflows, skips, keeps C", F420, 0, { 0x5f, 0x44, 0x44 }, { { "A", 1 }, { "C", 1 } }, {}, 1,
		  { { "A", 0 }, { "C", 1 }, { "PC", 2 } }, 2 },
		{ "ADD never skips", F420, 0, { 0x31, 0x44 }, { { "A", 0xf }, { "C", 0 } }, { { 0, 1 } }, 1,
		  { { "A", 0 }, { "C", 0 }, { "PC", 1 } }, 1 },
		{ "ASC 8 + 7 + 1 carries and skips", F420, 0, { 0x30, 0x44 }, { { "A", 8 }, { "C", 1 } }, { { 0, 7 } }, 1,
		  { { "A", 0 }, { "C", 1 }, { "PC", 2 } }, 2 },
		{ "ASC 8 + 7 + 0", F420, 0, { 0x30, 0x44 }, { { "A", 8 }, { "C", 0 } }, { { 0, 7 } }, 1,
		  { { "A", 15 }, { "C", 0 }, { "PC", 1 } }, 1 },
		{ "CASC with a borrow", F420, 0, { 0x10, 0x44 }, { { "A", 5 }, { "C", 1 } }, { { 0, 3 } }, 1,
		  { { "A", 14 }, { "C", 0 }, { "PC", 1 } }, 1 },
		{ "CASC without", F420, 0, { 0x10, 0x44 }, { { "A", 1 }, { "C", 1 } }, { { 0, 9 } }, 1,
		  { { "A", 8 }, { "C", 1 }, { "PC", 2 } }, 2 },
		{ "XIS wraps Bd 15 to 0, keeps Br, skips", F444, 0, { 0x04, 0x44 }, { { "A", 3 }, { "B", 0x6f } }, { { 0x6f, 9 } }, 1,
		  { { "A", 9 }, { "B", 0x60 }, { "PC", 2 } }, 2 },
		{ "XDS wraps Bd 0 to 15 and skips, then r", F444, 0, { 0x17, 0x44 }, { { "A", 3 }, { "B", 0x40 } }, { { 0x40, 9 } }, 1,
		  { { "A", 9 }, { "B", 0x5f }, { "PC", 2 } }, 2 },
		{ "LBI 0,15 (0Eh)", F420, 0, { 0x0e, 0x44 }, {}, {}, 1, { { "B", 0x0f } }, 1 },
		{ "LBI 0,0 (0Fh)", F420, 0, { 0x0f, 0x44 }, { { "B", 0x35 } }, {}, 1, { { "B", 0x00 } }, 1 },
		{ "XABR on the COP420", F420, 0, { 0x12 }, { { "A", 7 }, { "B", 0x15 } }, {}, 1, { { "A", 1 }, { "B", 0x35 } }, 1 },
		{ "XABR on the COP444", F444, 0, { 0x12 }, { { "A", 7 }, { "B", 0x15 } }, {}, 1, { { "A", 1 }, { "B", 0x75 } }, 1 },
		{ "JP 85h in page 2 jumps without a push", F420, 0x0a0, { 0x85 }, { { "SA", 0x123 } }, {}, 1,
		  { { "PC", 0x085 }, { "SA", 0x123 } }, 1 },
		{ "JP 85h at 03Fh is a JSRP", F420, 0x03f, { 0x85 }, {}, {}, 1, { { "PC", 0x085 }, { "SA", 0x040 } }, 1 },
		{ "JSRP at 13Fh pushes 140h", F420, 0x13f, { 0x9a }, { { "SA", 0x011 }, { "SB", 0x022 } }, {}, 1,
		  { { "PC", 0x09a }, { "SA", 0x140 }, { "SB", 0x011 }, { "SC", 0x022 } }, 1 },
		{ "JP C5h jumps in the page", F420, 0x150, { 0xc5 }, {}, {}, 1, { { "PC", 0x145 } }, 1 },
		{ "JSR pushes the address after it", F444, 0x010, { 0x6d, 0x34 }, {}, {}, 1, { { "PC", 0x534 }, { "SA", 0x012 } }, 2 },
		{ "LQID on the COP410 leaves SB the former SA", F410, 0x100, { 0xbf }, { { "A", 2 }, { "SA", 0x055 }, { "SB", 0x066 } },
		  { { 0, 3 } }, 1, { { "PC", 0x101 }, { "SA", 0x055 }, { "SB", 0x055 } }, 2 },
		{ "JID", F420, 0x120, { 0xff, 0x00, 0x00, 0x44 }, { { "A", 2 } }, { { 0, 3 } }, 1, { { "PC", 0x144 } }, 2 },
		{ "a skipped LQID costs 1", F420, 0, { 0x20, 0xbf, 0x44 }, { { "C", 1 } }, {}, 1, { { "PC", 2 } }, 2 },
		{ "a skipped JMP costs 2", F420, 0, { 0x20, 0x61, 0x00, 0x44 }, { { "C", 1 } }, {}, 1, { { "PC", 3 } }, 3 },
		{ "a skipped 33h form costs 1", F420, 0, { 0x20, 0x33, 0x2a, 0x44 }, { { "C", 1 } }, {}, 1, { { "PC", 3 } }, 2 },
		{ "LBIs after an LBI are stepped over", F420, 0, { 0x0f, 0x1e, 0x33, 0x85, 0x2e, 0x44 }, {}, {}, 4,
		  { { "PC", 5 }, { "B", 0x00 } }, 4 },
		{ "the COP410 has no 33h LBI", F410, 0, { 0x0f, 0x33, 0x65, 0x44 }, {}, {}, 2, { { "PC", 3 }, { "EN", 5 } }, 2 },
		{ "SKT right after reset skips", F420, 0, { 0x41, 0x44 }, {}, {}, 1, { { "PC", 2 } }, 2 },
		{ "SKGBZ 2 on a low G2", F420, 0, { 0x33, 0x03, 0x44 }, {}, {}, 1, { { "PC", 3 } }, 2 },
		{ "XAS swaps A and SIO and copies C to SKL", F420, 0, { 0x4f }, { { "A", 9 }, { "SIO", 4 }, { "C", 0 }, { "EN", 1 } }, {}, 1,
		  { { "A", 4 }, { "SIO", 9 }, { "SKL", 0 } }, 1 },
		{ "LDD reads a direct address", F420, 0, { 0x23, 0x25 }, {}, { { 0x25, 7 } }, 1, { { "A", 7 }, { "PC", 2 } }, 1 },
		{ "XAD exchanges with one", F410, 0, { 0x23, 0xbf }, { { "A", 2 } }, { { 0x3f, 7 } }, 1, { { "A", 7 } }, 1 },
		{ "STII stores and moves Bd only", F420, 0, { 0x7c }, { { "B", 0x2f } }, {}, 1, { { "B", 0x20 } }, 1 },
		{ "CAMT/CTMA on the COP444", F444, 0, { 0x33, 0x3f, 0x33, 0x2f }, { { "A", 0xa } }, { { 0, 5 } }, 1, { { "T", 0xa5 } }, 1 },
		{ "an illegal opcode costs 1", F410, 0, { 0x10 }, {}, {}, 1, { { "PC", 1 } }, 1 },
	};
	// clang-format on
	for (const cop_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		start(c.feature);
		bytes(c.at, c.code);
		set_reg("PC", c.at);
		for (const auto &r : c.regs)
			set_reg(r.first, r.second);
		for (const auto &m : c.ram)
			set_ram(m.first, m.second);
		int spent = 0;
		for (int i = 0; i < c.steps; i++)
			spent += execute(1);
		EXPECT_EQ(spent, c.cycles);
		for (const auto &r : c.expect)
			EXPECT_EQ(reg(r.first), r.second) << r.first;
	}
}

// RET gives back the skip an interrupt put aside (COP420 and COP444).
TEST_F(cop400_test, RetRestoresTheSkip)
{
	start(COP420_FEATURE);
	bytes(0x10, { 0x48 });
	bytes(0x40, { 0x44, 0x44 });
	set_reg("PC", 0x10);
	set_reg("SA", 0x40);
	state()->last_skip = 1;
	EXPECT_EQ(execute(1), 2);
	EXPECT_EQ(reg("PC"), 0x41u);
}

// A run of undefined opcodes says one line for each page until a reset.
TEST_F(cop400_test, UndefinedOpcodesAreLoggedOncePerPage)
{
	start(COP410_FEATURE);
	bytes(0, { 0x10, 0x12, 0x41, 0x23, 0x80, 0x23, 0x81, 0x10 });
	set_reg("PC", 0);
	for (int i = 0; i < 6; i++)
		step();
	EXPECT_EQ(logged(), (std::vector<std::string>{ "COP400: PC = 0000, Illegal opcode = 10\n",
	                                               "COP400: PC = 0004, Illegal opcode = 80\n" }));
	reinterpret_cast<cpu_reset_func>(device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_RESET))(cpu);
	step();
	EXPECT_EQ(logged().size(), 3u) << "a reset says it again";
}

// Outputs: LEI with bit 2 writes Q at once; OGI drives G0 from the MICROBUS
// flag when it is on; OBD masks with the D pins.
TEST_F(cop400_test, PortOutputs)
{
	start(COP420_FEATURE);
	bytes(0, { 0x33, 0x64, 0x33, 0x5f, 0x33, 0x3e });
	set_reg("Q", 0x3c);
	set_reg("B", 0x2d);
	execute(3);
	EXPECT_EQ(writes_to(COP400_PORT_L), std::vector<uint8_t>{ 0x3c });
	EXPECT_EQ(writes_to(COP400_PORT_G), std::vector<uint8_t>{ 0xf });
	EXPECT_EQ(writes_to(COP400_PORT_D), std::vector<uint8_t>{ 0xd });

	start(COP420_FEATURE, { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_ENABLED });
	pin_values[5] = 0x0f;   // IN: chip select high, the MICROBUS idle
	bytes(0, { 0x33, 0x51 });
	state()->microbus_int = 0;
	execute(1);
	EXPECT_EQ(writes_to(COP400_PORT_G), std::vector<uint8_t>{ 0 }) << "OGI 1 with the flag clear";
}

/* ----- the peripherals ----- */

// The peripherals as periodic events every 16 device clocks (T every 64),
// all at time 0 first, reading the same input samples in the same order.
struct naive_model
{
	uint8_t sio = 0, si = 0, t = 0, in[4] = {}, in_latch = 0;
	uint32_t skt = 1, en = 0, skl = 1, clock = 0, next = 0;
	size_t in_read = 0, si_read = 0;
	std::vector<pin_write> writes;

	uint8_t sample(const std::vector<uint8_t> &v, size_t &i) { return v[std::min(i++, v.size() - 1)]; }
	void event(uint32_t at, bool timer)
	{
		if (at % 16 == 0)
		{
			if (en & 1)
			{
				writes.push_back({ COP400_PORT_SIO, uint8_t((en >> 3) & 1) });
				writes.push_back({ COP400_PORT_SK, uint8_t(skl) });
				si = uint8_t(((si << 1) & 0xe) | (sample(si_samples, si_read) & 1));
				if ((si & 0xf) == 0xc)
					sio = uint8_t((sio - 1) & 0xf);
			}
			else
			{
				writes.push_back({ COP400_PORT_SIO, (en & 8) ? uint8_t((sio >> 3) & 1) : uint8_t(0) });
				writes.push_back({ COP400_PORT_SK, uint8_t(skl) });
				sio = uint8_t(((sio << 1) | (sample(si_samples, si_read) & 1)) & 0xf);
			}
		}
		if (at % 64 == 0 && timer && ++t == 0)
			skt = 1;
		if (at % 16 == 0)
		{
			const uint8_t value = sample(in_samples, in_read);
			for (int n = 0; n < 4; n++)
			{
				in[n] = uint8_t((in[n] << 1) | ((value >> n) & 1));
				if ((in[n] & 7) == 4)
					in_latch |= uint8_t(1 << n);
			}
		}
	}
	// The events up to and including the clock reached.
	void run_to(uint32_t clocks)
	{
		for (; next <= clocks; next += 16)
			event(next, true);
	}
};

// A loop of NOP, a 2-cycle JMP and XAS in shift mode with SO on, then in
// counter mode: after every step the core's peripheral state and pin writes
// equal the periodic model's, at dividers 16, 4 and 32.
TEST_F(cop400_test, PeripheralsMatchThePeriodicModel)
{
	for (int32_t divider : { 16, 4, 32 })
		for (uint8_t en : { uint8_t(0x08), uint8_t(0x09) })
		{
			SCOPED_TRACE(testing::Message() << "divider " << divider << " EN " << int(en));
			start(COP420_FEATURE, { divider, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED });
			uint32_t seed = 12345;
			const auto random_bits = [&seed](uint32_t mask) {
				seed = seed * 1103515245u + 12345u;
				return uint8_t((seed >> 16) & mask);
			};
			for (int i = 0; i < 2000; i++)
			{
				si_samples.push_back(random_bits(1));
				in_samples.push_back(random_bits(0xf));
			}
			// LEI en / loop: NOP / JMP next / NOP / JP loop
			bytes(0, { 0x33, uint8_t(0x60 | en), 0x44, 0x60, 0x05, 0x44, 0xc2 });
			naive_model model;
			model.run_to(0);   // before LEI
			int32_t spent = 0;
			for (int step = 0; step < 400; step++)
			{
				spent += execute(1);
				if (step == 0)
					model.en = en;   // LEI ran before the first events after time 0
				model.run_to(uint32_t(spent * divider));
				const cop400_state *s = state();
				ASSERT_EQ(s->sio, model.sio) << "step " << step;
				ASSERT_EQ(s->si & 0xf, model.si & 0xf) << "step " << step;
				ASSERT_EQ(s->t, model.t) << "step " << step;
				ASSERT_EQ(s->in_latch, model.in_latch) << "step " << step;
			}
			std::vector<pin_write> serial;
			for (const pin_write &w : pin_writes)
				if (w.port == COP400_PORT_SIO || w.port == COP400_PORT_SK)
					serial.push_back(w);
			EXPECT_TRUE(serial == model.writes) << serial.size() << " writes against " << model.writes.size();
		}
}
// IN latches: a low of one sample never latches; high, then low for two
// samples latches once. In counter mode SI high, high, low, low counts SIO
// down once, from 0 to 15.
TEST_F(cop400_test, EdgeDetectors)
{
	start(COP420_FEATURE);
	bytes(0, { 0x44, 0xc0 });   // NOP / JP 0
	in_samples = { 0x2, 0x2, 0x0, 0x2, 0x2, 0x2, 0x2 };
	execute(8);
	EXPECT_EQ(state()->in_latch & 2, 0) << "one low sample";
	start(COP420_FEATURE);
	bytes(0, { 0x44, 0xc0 });
	in_samples = { 0x2, 0x2, 0x0, 0x0, 0x0, 0x0, 0x2, 0x0, 0x0 };
	execute(6);
	EXPECT_EQ(state()->in_latch, 2);
	state()->in_latch = 0;
	execute(3);
	EXPECT_EQ(state()->in_latch, 2) << "the next falling edge latches again";

	start(COP420_FEATURE);
	bytes(0, { 0x33, 0x61, 0x44, 0xc2 });   // LEI 1 (counter mode) / loop
	si_samples = { 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0 };
	state()->sio = 0;
	execute(6);
	EXPECT_EQ(state()->sio, 15) << "wraps from 0";
	execute(5);
	EXPECT_EQ(state()->sio, 14);
}

// The interrupt: an IN1 falling edge with EN bit 1 set is taken before the
// next instruction (PC pushed, on to 0FFh, EN bit 1 cleared); before a jump
// it waits for the instruction after the jump.
TEST_F(cop400_test, Interrupt)
{
	for (bool jump_next : { false, true })
	{
		SCOPED_TRACE(jump_next ? "before a JMP" : "before a NOP");
		start(COP420_FEATURE);
		// LEI 2 / NOP / NOP / NOP / then NOP or JMP 010h
		bytes(0, { 0x33, 0x62, 0x44, 0x44, 0x44, 0x44, 0x44 });
		if (jump_next)
			bytes(5, { 0x60, 0x10 });
		bytes(0x10, { 0x44, 0x44 });
		bytes(0xff, { 0x44 });
		// samples at time 0 and after each step: latched after the third
		in_samples = { 0x2, 0x2, 0x0, 0x0, 0x0 };
		execute(3);
		EXPECT_EQ(reg("PC"), 4u);
		EXPECT_EQ(state()->in_latch & 2, 2);
		execute(1);   // the NOP at 4, then the check
		if (!jump_next)
		{
			EXPECT_EQ(reg("PC"), 0xffu);
			EXPECT_EQ(reg("SA"), 5u);
			EXPECT_EQ(reg("EN"), 0u);
			EXPECT_EQ(state()->in_latch & 2, 0);
		}
		else
		{
			EXPECT_EQ(reg("PC"), 5u) << "waits for the JMP";
			EXPECT_EQ(state()->in_latch & 2, 2);
			execute(1);   // the JMP, then the interrupt
			EXPECT_EQ(reg("PC"), 0xffu);
			EXPECT_EQ(reg("SA"), 0x10u);
		}
	}
}

// Halts: the COP444's HALT ends at the next wrap of T; the COP410's holds;
// with cko_use 2 the CKO pin halts and resumes.
TEST_F(cop400_test, Halts)
{
	start(COP444_FEATURE);
	bytes(0, { 0x33, 0x38, 0x44, 0x44 });
	set_reg("T", 0xf0);
	execute(1);
	EXPECT_EQ(state()->halt, 1u);
	int cycles = 0;
	while (state()->halt && cycles < 2000)
		cycles += execute(1);
	// T counts once every four cycles at the divider of 16: 16 counts
	EXPECT_GE(cycles, 56);
	EXPECT_LE(cycles, 64);
	EXPECT_EQ(reg("PC"), 2u);
	execute(1);
	EXPECT_EQ(reg("PC"), 3u);

	start(COP410_FEATURE);
	bytes(0, { 0x33, 0x38, 0x44 });
	execute(1);
	execute(5000);
	EXPECT_EQ(reg("PC"), 2u);
	EXPECT_EQ(state()->halt, 1u);

	start(COP420_FEATURE, { 16, COP400_CKO_HALT_IO_PORT, COP400_MICROBUS_DISABLED });
	bytes(0, { 0x44, 0x44, 0x44, 0x44 });
	pin_values[8] = 1;
	execute(10);
	EXPECT_EQ(reg("PC"), 0u);
	pin_values[8] = 0;
	execute(2);
	EXPECT_EQ(reg("PC"), 2u);
}

// T counts every 64 device clocks: every 16 instruction cycles at divider
// 4, every 2 at 32.
TEST_F(cop400_test, TimerFollowsTheDeviceClock)
{
	for (const auto &row : { std::make_pair(4, 16), std::make_pair(32, 2), std::make_pair(16, 4) })
	{
		start(COP420_FEATURE, { row.first, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED });
		bytes(0, { 0x44, 0xc0 });
		execute(row.second * 10);
		// the count at time 0 and one every period after it
		EXPECT_EQ(reg("T"), 11u) << "divider " << row.first;
	}
}

// The MICROBUS: chip select (IN2) low, IN1 low drives Q onto L and raises
// the flag; IN1 high with IN3 low latches L into Q and clears it.
TEST_F(cop400_test, Microbus)
{
	start(COP420_FEATURE, { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_ENABLED });
	bytes(0, { 0x44, 0xc0 });
	set_reg("Q", 0x5a);
	in_samples = { 0xf, 0xf, 0x9, 0x9 };   // idle, then IN2 and IN1 low
	pin_writes.clear();
	execute(4);
	EXPECT_EQ(state()->microbus_int, 1u);
	EXPECT_FALSE(writes_to(COP400_PORT_L).empty());
	EXPECT_EQ(writes_to(COP400_PORT_L).back(), 0x5a);

	start(COP420_FEATURE, { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_ENABLED });
	bytes(0, { 0x44, 0xc0 });
	pin_values[0] = 0xc3;                  // L
	state()->microbus_int = 1;
	in_samples = { 0x3, 0x3, 0x3 };        // IN2 and IN3 low, IN1 high
	execute(3);
	EXPECT_EQ(reg("Q"), 0xc3u);
	EXPECT_EQ(state()->microbus_int, 0u);
}

// The validity check refuses a missing record, a divider of 0 and the
// MICROBUS on a COP421.
TEST(Cop400Config, ValidityCheck)
{
	const auto check = [](cpu_get_info_func get_info, const cop400_interface *intf) {
		cpuinfo info;
		info.f = nullptr;
		get_info(nullptr, nullptr, CPUINFO_FCT_VALIDITY_CHECK, &info);
		const auto f = reinterpret_cast<int (*)(const game_driver *, const void *)>(info.f);
		static const game_driver driver = make_test_driver("cop400check", nullptr);
		return f(&driver, intf);
	};
	const cop400_interface good = { 16, 0, COP400_MICROBUS_DISABLED }, zero = { 0, 0, COP400_MICROBUS_DISABLED };
	const cop400_interface bus = { 16, 0, COP400_MICROBUS_ENABLED };
	EXPECT_EQ(check(cop420_get_info, &good), 0);
	EXPECT_EQ(check(cop420_get_info, nullptr), 1);
	EXPECT_EQ(check(cop420_get_info, &zero), 1);
	EXPECT_EQ(check(cop420_get_info, &bus), 0);
	EXPECT_EQ(check(cop421_get_info, &bus), 1);
	EXPECT_EQ(check(cop422_get_info, &bus), 1);
}

// One emulated second at 4 MHz: the peripherals take their 250,000 steps in
// the execute loop, none of them a timer of the machine.
TEST_F(cop400_test, PeripheralStepsPerEmulatedSecond)
{
	start(COP420_FEATURE);
	bytes(0, { 0x44, 0xc0 });
	const uint32_t before = state()->steps;
	int64_t cycles = 0;
	while (cycles < 250000)
		cycles += execute(10000);
	EXPECT_EQ(state()->steps - before, uint32_t(cycles) + (before == 0 ? 1u : 0u));
	std::printf("peripheral steps in one emulated second: %u, scheduler callbacks: 0\n", state()->steps - before);
}

// The state and its texts.
TEST_F(cop400_test, ResetAndInformation)
{
	start(COP444_FEATURE);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".ST");
	EXPECT_EQ(reg("SKL"), 1u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), 16);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "COP404");
	start(COP410_FEATURE);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".S");
}
// A state whose peripheral clock count is a step or more is refused: the
// loop that spends it would run that many steps at once.
TEST_F(cop400_test, StateWithAClockCountPastAStepIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	start(COP420_FEATURE);
	bytes(0, { 0x44, 0xc0 });
	execute(7);
	const std::string good = state_file_bytes(machine, "clocks.sta");
	for (uint32_t bad : { 16u, 0xffffffffu })
		expect_refused_load(machine, state_patched_value(machine, good, "cpustate->clocks", bad),
		                    "State not loaded: the COP402's peripheral clock count (maincpu) is out of range");
	EXPECT_EQ(state_load_bytes(machine, "clocks.sta", good), STATERR_NONE);
}

// The PC moves by the disassembler's length for every first byte (and every
// 23h and 33h second byte) of each class that neither jumps nor skips.
const cpu_test_core cop401_core = { cop401_get_info, 4000000, 9, 8, 0, &config, 0, {}, ASM_Z80 };
const cpu_test_core cop404_core = { cop404_get_info, 4000000, 11, 8, 0, &config, 0, {}, ASM_Z80 };

class cop400_pc_advance : public cpu_test, public ::testing::WithParamInterface<const cpu_test_core *>
{
public:
	cop400_pc_advance() : cpu_test(*GetParam()) {}
};

TEST_P(cop400_pc_advance, EqualsTheDisassemblersLength)
{
	config = { 16, COP400_CKO_OSCILLATOR_OUTPUT, COP400_MICROBUS_DISABLED };
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 0x100; op++)
		if (op == 0x23 || op == 0x33)
			for (uint32_t second = 0; second < 0x100; second++)
				plan.opcodes.push_back({ uint8_t(op), uint8_t(second) });
		else
			plan.opcodes.push_back({ uint8_t(op) });
	plan.filler = { 0x44, 0x44 };
	plan.branches = [](const std::vector<uint8_t> &op) {
		const uint32_t o = op[0], second = op.size() > 1 ? op[1] : 0;
		const bool skips = o == 0x01 || o == 0x11 || o == 0x03 || o == 0x13 || o == 0x21 || o == 0x41 || o == 0x49 ||
		                   (o & 0xcf) == 0x07 ||
		                   (o == 0x33 && (second == 0x01 || second == 0x11 || second == 0x03 || second == 0x13 || second == 0x21));
		const bool halts = o == 0x33 && second == 0x38;   // and stays halted for the opcodes after it
		return skips || halts || o >= 0x80 || o == 0x48 || (o >= 0x60 && o <= 0x6f);
	};
	plan.address = 0x20;
	plan.registers = { { "A", 0 }, { "B", 0x05 }, { "C", 0 } };
	plan.minimum = 300;
	check_pc_advance(plan);
}

INSTANTIATE_TEST_SUITE_P(Classes, cop400_pc_advance, ::testing::Values(&cop401_core, &cop402_core, &cop404_core));
}
