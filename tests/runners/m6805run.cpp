// m6805run.cpp - runs a 6805-family program that prints through a console
// byte port and ends in a branch to itself.
//
//   m6805run [-cpu m6805|m68705|hd63705] <file> [-org A] [-limit cycles]
//            [-debug [-debugscript FILE]]
//
// The machine: one CPU at 4 MHz under the scheduler, through the memory
// system. The M6805 and M68705 see 4 KB (12 address bits), the HD63705 the
// first 8 KB of its 64:
//   0000h-000Fh  RAM
//   0010h        console: a byte written there is printed
//   0011h        interrupt lines: bit n of a byte written there is line n's
//                new state (the lines the variant has)
//   0012h        NMI: a byte written there is the line's new state (HD63705)
//   0013h-07FFh  RAM (M6805, M68705; the stack at 60h-7Fh)
//   0800h-0FFFh  ROM, the image (raw binary) ending at 0FFFh, or at -org
// or, on the HD63705,
//   0013h-17FFh  RAM (the stack at 100h-17Fh)
//   1800h-1FFFh  ROM, the image ending at 1FFFh, or at -org
// The CPU starts at the reset vector.
//
// The run ends when a slice leaves the PC on a branch to itself (20h FEh);
// it passes unless the output holds "FAILED", and then prints the cycles and
// emulated MHz (the cycles of the ending slice's idle rest included).
#include "emu/cpu/m6805/m6805.h"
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
constexpr uint32_t ROM_SIZE = 0x800;

romrun_loop_console *console;
int line_count = 1;   // the variant's interrupt lines

void console_w(address_space *, offs_t, uint8_t data)
{
	console->put(char(data));
}

void lines_w(address_space *space, offs_t, uint8_t data)
{
	for (int line = 0; line < line_count; line++)
		cpu_write_register(space->device, CPUINFO_INPUT_STATE + uint32_t(line), (data >> line) & 1);
}

void nmi_w(address_space *space, offs_t, uint8_t data)
{
	cpu_write_register(space->device, CPUINFO_INPUT_STATE + NMI_LINE, data != 0 ? 1 : 0);
}

ADDRESS_MAP_START(m6805_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x000f) AM_RAM
	AM_RANGE(0x0010, 0x0010) AM_WRITE(console_w)
	AM_RANGE(0x0011, 0x0011) AM_WRITE(lines_w)
	AM_RANGE(0x0012, 0x0012) AM_WRITE(nmi_w)
	AM_RANGE(0x0013, 0x07ff) AM_RAM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(hd63705_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x000f) AM_RAM
	AM_RANGE(0x0010, 0x0010) AM_WRITE(console_w)
	AM_RANGE(0x0011, 0x0011) AM_WRITE(lines_w)
	AM_RANGE(0x0012, 0x0012) AM_WRITE(nmi_w)
	AM_RANGE(0x0013, 0x17ff) AM_RAM
	AM_RANGE(0x1800, 0x1fff) AM_ROM
ADDRESS_MAP_END

#define M6805RUN_MACHINE(name, get_info, map) TEST_CPU_SYSTEM(name, #name, get_info, CLOCK, map)

M6805RUN_MACHINE(m6805, m6805_get_info, m6805_map)
M6805RUN_MACHINE(m68705, m68705_get_info, m6805_map)
M6805RUN_MACHINE(hd63705, hd63705_get_info, hd63705_map)

struct cpu_choice
{
	const char *       name;
	const game_driver *driver;
	uint32_t           rom_base;
	int                lines;
};

const cpu_choice cpu_choices[] = {
	{ "m6805", &m6805_driver, 0x0800, 1 },
	{ "m68705", &m68705_driver, 0x0800, 2 },
	{ "hd63705", &hd63705_driver, 0x1800, 8 },
};

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu m6805|m68705|hd63705] <file> [-org A] [-limit cycles] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpu_choice *chosen = &cpu_choices[0];
	const char *path = nullptr;
	const char *org_text = nullptr;
	uint64_t org = ~uint64_t(0), limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("m6805run", cpu_choices, argv[++i], "m6805, m68705 or hd63705");
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-org") == 0 && has_value)
			org_text = argv[++i];
		else if (std::strcmp(argv[i], "-limit") == 0 && has_value)
		{
			if (!romrun_number_option("m6805run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	const uint32_t rom_base = chosen->rom_base, rom_end = rom_base + ROM_SIZE;
	char rom_note[32];
	std::snprintf(rom_note, sizeof(rom_note), " (the ROM is %04X-%04X)", unsigned(rom_base), unsigned(rom_end - 1));
	if (org_text != nullptr && !romrun_number_option("m6805run", "-org", org_text, org, rom_base, rom_end - 1, rom_note))
		return 2;

	std::vector<uint8_t> image;
	if (!romrun_read_image("m6805run", path, ROM_SIZE, image))
		return 2;
	if (org == ~uint64_t(0))
		org = rom_end - image.size();
	if (!romrun_fits("m6805run", path, image.size(), org, rom_end))
		return 2;

	romrun_loop_console text({ 0x20, 0xfe }, { "FAILED" });
	console = &text;
	line_count = chosen->lines;
	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = static_cast<uint8_t *>(memory_get_read_ptr(program, rom_base));
	std::memcpy(rom + (org - rom_base), image.data(), image.size());
	harness.reset();

	romrun_setup setup = { "m6805run", &harness, slice_end, cpu, M6805_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	return romrun_report("m6805run", outcome, text.partial_line());
}
