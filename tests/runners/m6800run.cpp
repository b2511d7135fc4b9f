// m6800run.cpp - runs a 6800-family program that prints through a console
// byte port and ends in a branch to itself.
//
//   m6800run [-cpu m6800|m6801|m6803|hd63701|nsc8105] <file> [-org A] [-limit cycles]
//            [-debug [-debugscript FILE]]
//
// The machine: one CPU at 4 MHz (the M6800 at 1 MHz; E is 1 MHz on all)
// under the scheduler, through the memory system:
//   0000h-7EFFh  RAM (the 6801 group's internal registers at 0000h-001Fh)
//   7F00h        console: a byte written there is printed
//   8000h-FFFFh  ROM, the image (raw binary) ending at FFFFh, or at -org
// The CPU starts at the reset vector. On the 6801 group port 2's serial
// output drives a recording line: each write of port 2 is one bit period,
// and the bytes of its frames (start bit, 8 data bits LSB first, stop bit)
// are printed like the console's. The receive pin stays at mark.
//
// The run ends when a slice leaves the PC on a branch to itself (20h FEh);
// it passes when the output holds "PASSED" and no "FAILED" (any other end
// fails), and then prints the cycles and emulated MHz (the cycles of the
// ending slice's idle rest included). A run stops after -limit cycles
// (default 4,000,000,000) with no result.
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 4000000;
constexpr uint32_t ROM_BASE = 0x8000;

// The console and the serial line feed one text; the run ends at a branch to itself.
class m6800_console : public romrun_loop_console
{
public:
	m6800_console() : romrun_loop_console({ 0x20, 0xfe }, { "PASSED" }, { "FAILED" }) {}

	// One bit period of the serial line.
	void line_bit(int level)
	{
		if (m_bit < 0)
		{
			if (level == 0)
				m_bit = 0;
			return;
		}
		if (m_bit < 8)
		{
			m_byte = uint8_t((m_byte >> 1) | (level << 7));
			m_bit++;
			return;
		}
		if (level == 1)
			put(char(m_byte));
		m_bit = -1;
	}

private:
	int     m_bit = -1;   // -1 idle; 0-7 data bits taken; 8 the stop bit next
	uint8_t m_byte = 0;
};

m6800_console *console;

void console_w(address_space *, offs_t, uint8_t data)
{
	console->put(char(data));
}

uint8_t port_r(address_space *, offs_t)
{
	return 0xff;
}

void port_w(address_space *, offs_t offset, uint8_t data)
{
	if (offset == 1)
		console->line_bit((data >> 4) & 1);
}

ADDRESS_MAP_START(plain_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7eff) AM_RAM
	AM_RANGE(0x7f00, 0x7fff) AM_WRITE(console_w)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(m6801_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x001f) AM_READWRITE(m6803_internal_registers_r, m6803_internal_registers_w)
	AM_RANGE(0x0020, 0x7eff) AM_RAM
	AM_RANGE(0x7f00, 0x7fff) AM_WRITE(console_w)
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(ports_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x100, 0x103) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

// The 6801 group's machines have the I/O space's map line too.
#define PORTS MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ports_map)

TEST_CPU_SYSTEM(m6800, "m6800", m6800_get_info, CLOCK / 4, plain_map)
TEST_CPU_SYSTEM(nsc8105, "nsc8105", nsc8105_get_info, CLOCK, plain_map)
TEST_CPU_SYSTEM(m6801, "m6801", m6801_get_info, CLOCK, m6801_map, PORTS)
// the M6803 maps its registers and RAM at 0000h-00FFh itself
TEST_CPU_SYSTEM(m6803, "m6803", m6803_get_info, CLOCK, plain_map, PORTS)
TEST_CPU_SYSTEM(hd63701, "hd63701", hd63701_get_info, CLOCK, m6801_map, PORTS)

const romrun_cpu cpu_choices[] = {
	{ "m6800", &m6800_driver }, { "m6801", &m6801_driver }, { "m6803", &m6803_driver },
	{ "hd63701", &hd63701_driver }, { "nsc8105", &nsc8105_driver },
};

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu m6800|m6801|m6803|hd63701|nsc8105] <file> [-org A] [-limit cycles] "
	             "[-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const romrun_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr;
	uint64_t org = ~uint64_t(0), limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("m6800run", cpu_choices, argv[++i], "m6800, m6801, m6803, hd63701 or nsc8105");
			if (chosen == nullptr)
				return 2;
		}
		else if ((std::strcmp(argv[i], "-org") == 0 || std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			const bool is_org = argv[i][1] == 'o';
			if (!romrun_number_option("m6800run", argv[i], argv[i + 1], is_org ? org : limit, is_org ? ROM_BASE : 0,
			                          is_org ? 0xffff : ~uint64_t(0), " (the ROM is 8000h-FFFFh)"))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> image;
	if (!romrun_read_image("m6800run", path, 0x10000 - ROM_BASE, image))
		return 2;
	if (org == ~uint64_t(0))
		org = 0x10000 - image.size();
	if (!romrun_fits("m6800run", path, image.size(), org, 0x10000))
		return 2;

	m6800_console text;
	console = &text;
	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = static_cast<uint8_t *>(memory_get_read_ptr(program, ROM_BASE));
	std::memcpy(rom + (org - ROM_BASE), image.data(), image.size());
	harness.reset();

	romrun_setup setup = { "m6800run", &harness, slice_end, cpu, M6800_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	return romrun_report("m6800run", outcome, text.partial_line());
}
