// z80cpm.cpp - runs a CP/M .COM program on a Z80, Z180, 8080, 8080A or
// 8085A test machine.
//
//   z80cpm [-cpu z80|z180|8080|8080a|8085] [-base address] [-hookcheck] [-limit T-states] <program.com>
//
// A run stops after -limit T-states (100,000,000,000 by default) with no
// result.
//
// The machine: RAM through the memory system (64 KB for the Z80 and the
// Intel parts, the whole megabyte for the Z180), the core under the scheduler at 4 MHz, the program
// at 0100h. With -base (Z180 only; a multiple of 1000h up to F0000h) the
// 64 KB the program sees lie at that physical address: the MMU maps the
// lower half through BBR and the upper half through CBR. BDOS calls (CALL 5)
// jump to FE00h, where OUT (0),A hands console functions 2 (character in E)
// and 9 (string at DE up to '$') to the host; a warm boot (a jump to 0)
// executes OUT (1),A, which ends the run. The program's output is printed as
// it comes, then the runner's final line. A program that printed "ERROR" (an
// exerciser's failed group) or "FAILED" fails; one that ends otherwise passes.
//
// -hookcheck measures the debugger hook instead of running the program once:
// rounds of three runs of -limit T-states each (4,000,000,000 by default),
// in turn the core as drux runs it with the debugger off, the same core with
// the hook compiled out (its execute routine's test seam) and the core under
// the debugger with nothing set (started as -debug starts it, then "go").
// The three runs of a round must agree on their output and cycles; the
// medians and their ratios to the compiled-out core are printed, never
// judged.
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t LOAD_ADDRESS = 0x0100;
constexpr uint32_t BDOS_ENTRY = 0xfe00;
constexpr uint32_t CLOCK = 4000000;

// Page zero and the BDOS stub.
void install_traps(void (*poke)(uint32_t, uint8_t))
{
	const uint8_t boot[] = { 0xd3, 0x01, 0x76 };                  // OUT (1),A; HALT
	const uint8_t bdos[] = { 0xc3, BDOS_ENTRY & 0xff, BDOS_ENTRY >> 8 };   // JP FE00h (the word at 6 tops the TPA)
	const uint8_t stub[] = { 0xd3, 0x00, 0xc9 };                  // OUT (0),A; RET
	for (uint32_t i = 0; i < sizeof(boot); i++)
		poke(0x0000 + i, boot[i]);
	for (uint32_t i = 0; i < sizeof(bdos); i++)
		poke(0x0005 + i, bdos[i]);
	for (uint32_t i = 0; i < sizeof(stub); i++)
		poke(BDOS_ENTRY + i, stub[i]);
}

// The console of the run: what decides a program's result.
romrun_cpm_console *console;

/* ----- the core on the test machine ----- */

// The CPU a run uses and the indexes of the registers the traps read.
struct cpu_choice
{
	const char *             name;
	const game_driver *      driver;
	const game_driver *      unhooked;   // the same machine, the core's hook compiled out
	int                      bc, de, sp, pc, halt;
};

const cpu_choice *chosen;
running_device *cpu;
address_space *program;
uint32_t base;        // physical address of logical 0000h

uint8_t machine_peek(uint32_t addr) { return memory_read_byte_8le(program, base + (addr & 0xffff)); }
void machine_poke(uint32_t addr, uint8_t value) { memory_write_byte_8le(program, base + (addr & 0xffff), value); }

void cpm_port_w(address_space *, offs_t offset, uint8_t)
{
	console->port_write(offset, cpu, chosen->bc, chosen->de, machine_peek);
}

ADDRESS_MAP_START(cpm_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(cpm_program_map_20, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(cpm_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_WRITE(cpm_port_w)
ADDRESS_MAP_END

#define CPM_IO MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cpm_io_map)
TEST_CPU_SYSTEM(cpm, "z80cpm", z80_get_info, CLOCK, cpm_program_map, CPM_IO)
TEST_CPU_SYSTEM(cpm_z180, "z180cpm", z180_get_info, CLOCK, cpm_program_map_20, CPM_IO)
TEST_CPU_SYSTEM(cpm_8080, "i8080cpm", i8080_get_info, CLOCK, cpm_program_map, CPM_IO)
TEST_CPU_SYSTEM(cpm_8080a, "i8080acpm", i8080a_get_info, CLOCK, cpm_program_map, CPM_IO)
TEST_CPU_SYSTEM(cpm_8085, "i8085cpm", i8085_get_info, CLOCK, cpm_program_map, CPM_IO)
#undef CPM_IO

// A core's answers with its execute routine swapped for the unhooked one.
template<cpu_get_info_func Info, int32_t (*Execute)(running_device *, int32_t)>
void unhooked_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	Info(device, running, state, info);
	if (state == CPUINFO_FCT_EXECUTE)
		info->f = reinterpret_cast<genf>(Execute);
}

// A configuration above with that core.
template<const machine_config_token *Config, cpu_get_info_func Info, int32_t (*Execute)(running_device *, int32_t)>
MCONFIG_START(unhooked_config)
	MCONFIG_INCLUDE(Config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info),
	                              static_cast<cpu_get_info_func>((unhooked_get_info<Info, Execute>)))
MCONFIG_END

constexpr game_driver cpm_driver_unhooked =
	make_test_driver("z80cpm", unhooked_config<cpm_config, z80_get_info, z80_execute_unhooked>);
constexpr game_driver cpm_z180_driver_unhooked =
	make_test_driver("z180cpm", unhooked_config<cpm_z180_config, z180_get_info, z180_execute_unhooked>);

const cpu_choice cpu_choices[] = {
	{ "Z80", &cpm_driver, &cpm_driver_unhooked, Z80_BC, Z80_DE, Z80_SP, Z80_PC, Z80_HALT },
	{ "Z180", &cpm_z180_driver, &cpm_z180_driver_unhooked, Z180_BC, Z180_DE, Z180_SP, Z180_PC, Z180_HALT },
	// the Intel parts have no hook-free seam: no -hookcheck
	{ "8080", &cpm_8080_driver, nullptr, I8085_BC, I8085_DE, I8085_SP, I8085_PC, -1 },
	{ "8080A", &cpm_8080a_driver, nullptr, I8085_BC, I8085_DE, I8085_SP, I8085_PC, -1 },
	{ "8085", &cpm_8085_driver, nullptr, I8085_BC, I8085_DE, I8085_SP, I8085_PC, -1 },
};

// With debug, the debugger starts as -debug starts it and its first stop
// answers "go" (set the debugger's hooks first: hookcheck_debugger_hooks).
romrun_outcome run_core(const std::vector<uint8_t> &image, uint64_t limit, const game_driver *driver = chosen->driver,
                        bool debug = false)
{
	// no log callback: the core formats no messages, as in a plain run
	test_machine harness(driver);
	harness.start_core();
	if (debug)
	{
		harness->debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
		debugger_init(harness.get());
	}
	emu_timer *slice_end = romrun_slice_timer(harness);
	harness.reset();

	cpu = harness.device("maincpu");
	program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	if (base != 0)
	{
		// pages 0-7 in the bank area, 8-15 in common area 1, both at base
		cpu_write_register(cpu, CPUINFO_REGISTER + Z180_BBR, base >> 12);
		cpu_write_register(cpu, CPUINFO_REGISTER + Z180_CBR, base >> 12);
		cpu_write_register(cpu, CPUINFO_REGISTER + Z180_CBAR, 0x80);
	}
	install_traps(machine_poke);
	for (size_t i = 0; i < image.size(); i++)
		machine_poke(uint32_t(LOAD_ADDRESS + i), image[i]);
	// the stack holds a return to the warm boot
	machine_poke(BDOS_ENTRY - 2, 0x00);
	machine_poke(BDOS_ENTRY - 1, 0x00);
	cpu_write_register(cpu, CPUINFO_REGISTER + chosen->sp, BDOS_ENTRY - 2);
	cpu_write_register(cpu, CPUINFO_REGISTER + chosen->pc, LOAD_ADDRESS);

	romrun_setup setup = { "z80cpm", &harness, slice_end, cpu, chosen->pc, limit };
	return romrun_run(setup, { console });
}

/* ----- the cost of the debugger hook ----- */

constexpr int HOOKCHECK_ROUNDS = 5;
constexpr uint64_t HOOKCHECK_LIMIT = 4000000000ull;

// The debugger without its windows: no redraw, no console text, and the
// first stop resumes as "go" does.
void hookcheck_debugger_hooks()
{
	debugger_redraw_hook = [](running_machine *) {};
	debug_cpu_console_hook = [](running_machine *, const char *) {};
	debug_cpu_wait_hook = [](running_device *device, int) { debug_cpu_run_to(device->machine, ~offs_t(0)); };
}

double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	const size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int hookcheck(const std::vector<uint8_t> &image, uint64_t limit)
{
	struct variant
	{
		const char *        label;
		const game_driver * driver;
		bool                debug;
		std::vector<double> mhz;
	};
	variant variants[] = {
		{ "debugger off", chosen->driver, false, {} },
		{ "hook compiled out", chosen->unhooked, false, {} },
		{ "debugger on, nothing set", chosen->driver, true, {} },
	};
	constexpr int count = sizeof(variants) / sizeof(variants[0]);
	hookcheck_debugger_hooks();
	for (int round = 0; round < HOOKCHECK_ROUNDS; round++)
	{
		std::string first_text;
		uint64_t first_cycles = 0;
		for (int i = 0; i < count; i++)
		{
			// each round starts with the next variant, so that none always runs first
			variant &v = variants[(round + i) % count];
			romrun_cpm_console cpm({}, { "ERROR", "FAILED" });
			console = &cpm;
			const romrun_outcome out = run_core(image, limit, v.driver, v.debug);
			if (cpm.partial_line())
				std::printf("\n");
			const double mhz = out.seconds > 0 ? double(out.cycles) / out.seconds / 1e6 : 0.0;
			std::printf("round %d, %s: %llu T-states in %.2f s: %.1f emulated MHz\n", round + 1, v.label,
			            static_cast<unsigned long long>(out.cycles), out.seconds, mhz);
			if (out.verdict == ROMRUN_FAILED)
			{
				std::printf("z80cpm: the program failed under the %s core\n", v.label);
				return 1;
			}
			if (i == 0)
			{
				first_text = cpm.text();
				first_cycles = out.cycles;
			}
			else if (cpm.text() != first_text || out.cycles != first_cycles)
			{
				std::printf("z80cpm: the %s run differs from the round's first run\n", v.label);
				return 1;
			}
			v.mhz.push_back(mhz);
		}
	}
	const double reference = median(variants[1].mhz);
	std::printf("\nmedians of %d rounds of %llu T-states on the %s:\n", HOOKCHECK_ROUNDS,
	            static_cast<unsigned long long>(limit), chosen->name);
	for (const variant &v : variants)
	{
		const double m = median(v.mhz);
		std::printf("  %-26s %8.1f emulated MHz, %.3f of the compiled-out core\n", v.label, m,
		            reference > 0 ? m / reference : 0.0);
	}
	return 0;
}

int usage(const char *program_name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu z80|z180|8080|8080a|8085] [-base address] [-hookcheck] [-limit T-states] <program.com>\n",
	             program_name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	bool check_hook = false;
	bool limit_given = false;
	uint64_t limit = romrun_default_limit(100000000000ull);   // zexall and 8080EXM take tens of billions
	uint64_t base_option = 0;
	const char *path = nullptr;
	chosen = &cpu_choices[0];
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-hookcheck") == 0)
			check_hook = true;
		else if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("z80cpm", "limit", argv[++i], limit))
				return 2;
			limit_given = true;
		}
		else if (std::strcmp(argv[i], "-cpu") == 0 && i + 1 < argc)
		{
			chosen = romrun_cpu_option("z80cpm", cpu_choices, argv[++i], "z80, z180, 8080, 8080a or 8085");
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-base") == 0 && i + 1 < argc)
		{
			if (!romrun_parse_number(argv[++i], base_option) || (base_option & 0xfff) != 0 || base_option > 0xf0000)
			{
				std::fprintf(stderr, "z80cpm: bad base %s (a multiple of 0x1000 up to 0xf0000)\n", argv[i]);
				return 2;
			}
		}
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	if (base_option != 0 && chosen != &cpu_choices[1])
	{
		std::fprintf(stderr, "z80cpm: -base needs the Z180\n");
		return 2;
	}
	base = uint32_t(base_option);
	if (check_hook && chosen->unhooked == nullptr)
	{
		std::fprintf(stderr, "z80cpm: -hookcheck needs the Z80 or the Z180\n");
		return 2;
	}

	std::vector<uint8_t> image;
	if (!romrun_read_image("z80cpm", path, BDOS_ENTRY - 2 - LOAD_ADDRESS, image))
		return 2;

	if (check_hook)
		return hookcheck(image, limit_given ? limit : HOOKCHECK_LIMIT);

	romrun_cpm_console cpm({}, { "ERROR", "FAILED" });
	console = &cpm;
	const romrun_outcome core = run_core(image, limit);
	return romrun_report("z80cpm", core, cpm.partial_line());
}
