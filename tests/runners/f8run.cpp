// f8run.cpp - runs an F8 program that prints through a console port and
// ends in a branch to itself.
//
//   f8run <file> [-limit cycles] [-debug [-debugscript FILE]]
//
// The machine: one F8 at 1,789,772 Hz under the scheduler, through the
// memory system:
//   0000h-7FFFh  ROM, the image (raw binary) from 0000h, where the CPU starts
//   8000h-FFFFh  RAM
//   port 0       console: a byte written there is printed
//
// The run ends when a slice leaves the PC on a branch to itself (90h FFh);
// it passes unless the output holds "FAILED", and then prints the cycles and
// emulated MHz.
#include "emu/cpu/f8/f8.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 1789772;
constexpr uint32_t ROM_SIZE = 0x8000;

romrun_loop_console *console;

void console_w(address_space *, offs_t, uint8_t data) { console->put(char(data)); }

ADDRESS_MAP_START(f8run_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(f8run_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x00) AM_WRITE(console_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(f8, "f8", f8_get_info, CLOCK, f8run_map, MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, f8run_io))

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s <file> [-limit cycles] [-debug [-debugscript FILE]]\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const char *path = nullptr;
	uint64_t limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("f8run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> image;
	if (!romrun_read_image("f8run", path, ROM_SIZE, image))
		return 2;
	romrun_loop_console text({ 0x90, 0xff }, { "FAILED" });
	console = &text;
	debugger.install();
	test_machine harness(&f8_driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = static_cast<uint8_t *>(memory_get_read_ptr(program, 0));
	std::memcpy(rom, image.data(), image.size());
	harness.reset();
	romrun_setup setup = { "f8run", &harness, slice_end, cpu, F8_PC0, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	return romrun_report("f8run", outcome, text.partial_line());
}
