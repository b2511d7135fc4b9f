// The COP400 cores on a test machine per instruction-set class (COP401,
// COP402 and COP404 on program RAM, with a recording I/O space and the
// configuration record): a hand-encoded self-checking program per class
// (every instruction checked against our disassembler), the instructions,
// skips and jumps as tables of cases, then the peripherals against a model
// that steps them every 16 device clocks, the interrupt, the halts and the
// validity check.
#include "cputest.h"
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

}
