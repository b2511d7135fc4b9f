// m68krun.cpp - runs a 68000-family program image on a one-CPU test machine.
//
//   m68krun <image> [-cpu 68000|68008|68010|68ec020|68020|68020pmmu|68ec030|68030|68ec040|68lc040|68040|scc68070]
//           [-pass X] [-limit cycles] [-baseline] [-debug [-debugscript FILE]]
//
// The machine: the CPU at 8 MHz under the scheduler, 1 MB of RAM at 0 on the
// variant's bus width, the image loaded at 0 (raw binary, as `ld --oformat
// binary` writes it) and the CPU reset from its vectors (SSP at 0, PC at 4).
// Two monitors decide: the status byte at 0xFFF00 (0x01 passed, 0xFF failed)
// and, with -pass, a `bra.s *` at that address (the run passes once the branch
// has run, counting the cycles up to its arrival there; under -baseline at
// the end of the slice that finds the PC there).
//
// With -baseline the program runs a second time with every bus access
// counted (instruction words included), then a plain-array loop makes that
// many byte reads and writes; both figures are printed with their ratio.
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 8000000;
constexpr uint32_t RAM_SIZE = 0x100000;
constexpr offs_t STATUS = 0xfff00;
constexpr offs_t FAIL_RETURN = 0xfff04;

// clang-format off
ADDRESS_MAP_START(ram8_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
ADDRESS_MAP_END

#define M68KRUN_MACHINE(name, get_info, map) TEST_CPU_SYSTEM(name, #name, get_info, CLOCK, map)
M68KRUN_MACHINE(m68000, m68000_get_info, ram16_map)
M68KRUN_MACHINE(m68008, m68008_get_info, ram8_map)
M68KRUN_MACHINE(m68010, m68010_get_info, ram16_map)
M68KRUN_MACHINE(scc68070, scc68070_get_info, ram16_map)
M68KRUN_MACHINE(m68ec020, m68ec020_get_info, ram32_map)
M68KRUN_MACHINE(m68020, m68020_get_info, ram32_map)
M68KRUN_MACHINE(m68020pmmu, m68020pmmu_get_info, ram32_map)
M68KRUN_MACHINE(m68ec030, m68ec030_get_info, ram32_map)
M68KRUN_MACHINE(m68030, m68030_get_info, ram32_map)
M68KRUN_MACHINE(m68ec040, m68ec040_get_info, ram32_map)
M68KRUN_MACHINE(m68lc040, m68lc040_get_info, ram32_map)
M68KRUN_MACHINE(m68040, m68040_get_info, ram32_map)
#undef M68KRUN_MACHINE

struct variant_choice
{
	const char *       name;
	const game_driver *driver;
	cpu_get_info_func  get_info;
};

const variant_choice choices[] = {
	{ "68000", &m68000_driver, m68000_get_info },       { "68008", &m68008_driver, m68008_get_info },
	{ "68010", &m68010_driver, m68010_get_info },       { "scc68070", &scc68070_driver, scc68070_get_info },
	{ "68ec020", &m68ec020_driver, m68ec020_get_info }, { "68020", &m68020_driver, m68020_get_info },
	{ "68020pmmu", &m68020pmmu_driver, m68020pmmu_get_info },
	{ "68ec030", &m68ec030_driver, m68ec030_get_info }, { "68030", &m68030_driver, m68030_get_info },
	{ "68ec040", &m68ec040_driver, m68ec040_get_info }, { "68lc040", &m68lc040_driver, m68lc040_get_info },
	{ "68040", &m68040_driver, m68040_get_info },
};
// clang-format on

/* ----- the counting run of -baseline ----- */

uint64_t accesses = 0;
m68k_memory_accessors counted;

uint16_t count_imm16(address_space *s, offs_t a) { accesses++; return counted.read_imm16(s, a); }
uint8_t count_read8(address_space *s, offs_t a) { accesses++; return counted.read8(s, a); }
uint16_t count_read16(address_space *s, offs_t a) { accesses++; return counted.read16(s, a); }
uint32_t count_read32(address_space *s, offs_t a) { accesses++; return counted.read32(s, a); }
void count_write8(address_space *s, offs_t a, uint8_t v) { accesses++; counted.write8(s, a, v); }
void count_write16(address_space *s, offs_t a, uint16_t v) { accesses++; counted.write16(s, a, v); }
void count_write32(address_space *s, offs_t a, uint32_t v) { accesses++; counted.write32(s, a, v); }

// Every access of the core through the counters; instruction words too.
void count_accesses(running_device *cpu)
{
	m68k_state *m = static_cast<m68k_state *>(cpu_get_context(cpu));
	counted = m->memory;
	m->memory = { counted.opcode_xor, count_imm16, count_read8, count_read16, count_read32,
	              count_write8, count_write16, count_write32 };
	m->direct_words = 0;
}

struct run_options
{
	const variant_choice *variant;
	uint64_t              pass;   // ~0: no trap
	uint64_t              limit;
	bool                  counting;
	bool                  exact = true;   // the trap counts to the PC's arrival (not while timing the host)
};

romrun_outcome run_image(const std::vector<uint8_t> &image, const run_options &options, romrun_debugger &debugger)
{
	test_machine harness(options.variant->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		(*program->accessors.write_byte)(program, offs_t(i), image[i]);
	// the reset again, now that the vectors are there
	cpuinfo info;
	info.f = nullptr;
	(*options.variant->get_info)(nullptr, cpu, CPUINFO_FCT_RESET, &info);
	(*reinterpret_cast<cpu_reset_func>(info.f))(cpu);
	if (options.counting)
		count_accesses(cpu);

	romrun_status_byte status(STATUS, 0x01, 0xff);
	romrun_success_trap trap(options.pass, options.exact);
	std::vector<romrun_monitor *> monitors = { &status };
	if (options.pass != ~uint64_t(0))
		monitors.push_back(&trap);
	romrun_setup setup = { "m68krun", &harness, slice_end, cpu, REG_GENPC, options.limit };
	const romrun_outcome outcome = romrun_run(setup, monitors);
	// the programs' fail routine keeps the return address of the failed check
	if (outcome.verdict == ROMRUN_FAILED)
	{
		uint32_t address = 0;
		for (offs_t i = 0; i < 4; i++)
			address = (address << 8) | (*program->accessors.read_byte)(program, FAIL_RETURN + i);
		std::fprintf(stderr, "m68krun: the failed check returns to %06X\n", unsigned(address & 0xffffff));
	}
	return outcome;
}

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s <image> [-cpu 68000|68008|68010|68ec020|68020|68020pmmu|68ec030|68030|68ec040|68lc040|"
	             "68040|scc68070] [-pass X] [-limit cycles] [-baseline] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	run_options options{ &choices[0], ~uint64_t(0), romrun_default_limit(), false };
	const char *path = nullptr;
	bool baseline = false;
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			options.variant = romrun_cpu_option("m68krun", choices, argv[++i]);
			if (options.variant == nullptr)
				return 2;
		}
		else if ((std::strcmp(argv[i], "-pass") == 0 || std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			const bool is_pass = argv[i][1] == 'p';
			if (!romrun_number_option("m68krun", argv[i], argv[i + 1], is_pass ? options.pass : options.limit, 0,
			                          is_pass ? RAM_SIZE - 1 : ~uint64_t(0)))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> image;
	if (!romrun_read_image("m68krun", path, RAM_SIZE, image))
		return 2;
	if (image.size() < 8)
	{
		std::fprintf(stderr, "m68krun: %s has no reset vectors\n", path);
		return 2;
	}

	options.exact = !baseline;
	debugger.install();
	romrun_outcome outcome;
	try
	{
		outcome = run_image(image, options, debugger);
	}
	catch (const emu_fatalerror &err)
	{
		// the core ended the emulation (an instruction it does not implement)
		std::fprintf(stderr, "m68krun: %s", err.text());
		return 1;
	}
	const int code = romrun_report("m68krun", outcome, false);
	if (code != 0 || !baseline)
		return code;

	romrun_debugger quiet;
	run_options counting = options;
	counting.counting = true;
	counting.limit = outcome.cycles;
	accesses = 0;
	run_image(image, counting, quiet);
	uint32_t sink = 0;
	const double seconds = romrun_plain_array_baseline(accesses, sink);
	const double core_mhz = outcome.seconds > 0 ? double(outcome.cycles) / outcome.seconds / 1e6 : 0.0;
	const double core_rate = outcome.seconds > 0 ? double(accesses) / outcome.seconds / 1e6 : 0.0;
	const double plain_rate = seconds > 0 ? double(accesses) / seconds / 1e6 : 0.0;
	std::printf("baseline: %llu plain-array byte accesses (the run's bus accesses) in %.2f s: %.1f million a second (%u)\n",
	            static_cast<unsigned long long>(accesses), seconds, plain_rate, sink & 1);
	std::printf("drux %s: %.1f emulated MHz, %.1f million bus accesses a second; ratio (drux / plain array): %.2f\n",
	            options.variant->name, core_mhz, core_rate, plain_rate > 0 ? core_rate / plain_rate : 0.0);
	return code;
}
