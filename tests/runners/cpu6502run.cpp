// cpu6502run.cpp - runs a 6502 test program that ends in a jump to itself.
//
//   cpu6502run [-cpu m6502|m6510|m6510t|m7501|m8502|n2a03|m65c02|m65sc02|deco16|m6509]
//              -load FILE@ADDR ... [-pc X] -success X [-limit cycles] [-baseline]
//              [-debug [-debugscript FILE]]
//
// The machine: one CPU at 1 MHz under the scheduler, RAM over its whole
// space (64 KB; the M6509's 1 MB) through the memory system, each -load
// image at its address (after the reset, so the CPU starts at -pc, else at
// the loaded reset vector; the M6509 in bank 15, its reset bank). -success
// is a 16-bit address, or on the M6509 a 20-bit one. The program ends
// in a trap, a JMP to itself: that ends the CPU's slice at once, so a trap
// costs no host time. After each slice the monitor looks at the PC: at a
// JMP * it passes when that is the success address and fails naming the
// trap otherwise.
//
// With -baseline a plain-array loop then makes as many byte reads and writes
// as the run's cycles (one bus access each) and both figures are printed
// with their ratio.
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m6502/m6509.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 1000000;

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram20_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

#define CPU6502RUN_MACHINE_MAP(name, get_info, map) \
	MCONFIG_START(name##_config) \
		MCONFIG_CPU_ADD("maincpu", get_info, CLOCK) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_config);
#define CPU6502RUN_MACHINE(name, get_info) CPU6502RUN_MACHINE_MAP(name, get_info, ram_map)

CPU6502RUN_MACHINE(m6502, m6502_get_info)
CPU6502RUN_MACHINE(m6510, m6510_get_info)
CPU6502RUN_MACHINE(m6510t, m6510t_get_info)
CPU6502RUN_MACHINE(m7501, m7501_get_info)
CPU6502RUN_MACHINE(m8502, m8502_get_info)
CPU6502RUN_MACHINE(n2a03, n2a03_get_info)
CPU6502RUN_MACHINE(m65c02, m65c02_get_info)
CPU6502RUN_MACHINE(m65sc02, m65sc02_get_info)
CPU6502RUN_MACHINE(deco16, deco16_get_info)
CPU6502RUN_MACHINE_MAP(m6509, m6509_get_info, ram20_map)

struct cpu_choice
{
	const char *       name;
	const game_driver *driver;
	uint32_t           mask = 0xffff;   // of the program space
	uint32_t           reset_bank = 0;
};

const cpu_choice cpu_choices[] = {
	{ "m6502", &m6502_driver },   { "m6510", &m6510_driver },     { "m6510t", &m6510t_driver },
	{ "m7501", &m7501_driver },   { "m8502", &m8502_driver },     { "n2a03", &n2a03_driver },
	{ "m65c02", &m65c02_driver }, { "m65sc02", &m65sc02_driver }, { "deco16", &deco16_driver },
	{ "m6509", &m6509_driver, 0xfffff, 0xf0000 },
};

// A JMP to itself at the PC: the success trap passes, any other fails.
class jmp_trap_monitor : public romrun_monitor
{
public:
	jmp_trap_monitor(uint32_t success, uint32_t mask) : m_success(success), m_mask(mask) {}
	romrun_verdict check(running_device *cpu, uint64_t pc) override
	{
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		const uint32_t at = uint32_t(pc) & m_mask;
		const uint32_t bank = at & ~0xffffu;
		const auto byte = [space, bank](uint32_t a) {
			return (*space->accessors.read_byte)(space, bank | (a & 0xffff));
		};
		if (byte(at) != 0x4c || uint32_t(byte(at + 1) | (byte(at + 2) << 8)) != (at & 0xffff))
			return ROMRUN_GOING;
		m_trap = at;
		return at == m_success ? ROMRUN_PASSED : ROMRUN_FAILED;
	}
	uint32_t trap() const { return m_trap; }

private:
	uint32_t m_success;
	uint32_t m_mask;
	uint32_t m_trap = 0;
};

struct load_item
{
	std::vector<uint8_t> image;
	uint32_t             address;
};

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu m6502|m6510|m6510t|m7501|m8502|n2a03|m65c02|m65sc02|deco16|m6509] -load FILE@ADDR ... "
	             "[-pc X] -success X [-limit cycles] [-baseline] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpu_choice *chosen = &cpu_choices[0];
	std::vector<load_item> loads;
	uint64_t pc = ~uint64_t(0), success = ~uint64_t(0), limit = 2000000000;
	bool baseline = false;
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			const char *name = argv[++i];
			chosen = nullptr;
			for (const cpu_choice &choice : cpu_choices)
				if (strcasecmp(choice.name, name) == 0)
					chosen = &choice;
			if (chosen == nullptr)
			{
				std::fprintf(stderr, "cpu6502run: unknown CPU %s\n", name);
				return 2;
			}
		}
		else if (std::strcmp(argv[i], "-load") == 0 && has_value)
		{
			const std::string item = argv[++i];
			const size_t at = item.rfind('@');
			uint64_t address = 0;
			if (at == std::string::npos || !romrun_parse_number(item.c_str() + at + 1, address) || address > 0xfffff)
			{
				std::fprintf(stderr, "cpu6502run: bad -load %s (FILE@ADDR)\n", item.c_str());
				return 2;
			}
			load_item load;
			load.address = uint32_t(address);
			if (!romrun_read_image("cpu6502run", item.substr(0, at).c_str(), 0x100000 - address, load.image))
				return 2;
			loads.push_back(std::move(load));
		}
		else if (debugger.parse(argc, argv, i))
			continue;
		else if ((std::strcmp(argv[i], "-pc") == 0 || std::strcmp(argv[i], "-success") == 0 ||
		          std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			uint64_t &value = argv[i][1] == 'p' ? pc : argv[i][1] == 's' ? success : limit;
			if (!romrun_parse_number(argv[i + 1], value) || (&value != &limit && value > 0xfffff))
			{
				std::fprintf(stderr, "cpu6502run: bad %s %s\n", argv[i], argv[i + 1]);
				return 2;
			}
			i++;
		}
		else
			return usage(argv[0]);
	}
	if (loads.empty() || success > chosen->mask || (pc != ~uint64_t(0) && pc > 0xffff))
		return usage(argv[0]);
	for (const load_item &load : loads)
		if (load.address + load.image.size() > chosen->mask + 1ull)
		{
			std::fprintf(stderr, "cpu6502run: an image at %X passes the end of the space\n", load.address);
			return 2;
		}

	debugger.install();
	test_machine harness(chosen->driver);
	harness.start_state().start_timers().start_memory().start_scheduler().start_devices();
	debugger.start(harness);
	emu_timer *slice_end = romrun_slice_timer(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// the M6509's bank registers at 0000 and 0001 of every bank keep their reset banks
	for (const load_item &load : loads)
		for (size_t i = 0; i < load.image.size(); i++)
			if (chosen->reset_bank == 0 || ((load.address + i) & 0xfffe) != 0)
				memory_write_byte_8le(program, offs_t(load.address + i), load.image[i]);
	if (pc > 0xffff)
		pc = memory_read_byte_8le(program, chosen->reset_bank | 0xfffc) |
		     (memory_read_byte_8le(program, chosen->reset_bank | 0xfffd) << 8);
	cpu_write_register(cpu, CPUINFO_REGISTER + M6502_PC, pc);

	jmp_trap_monitor monitor{ uint32_t(success), chosen->mask };
	romrun_setup setup;
	setup.name = "cpu6502run";
	setup.machine = &harness;
	setup.slice_end = slice_end;
	setup.cpu = cpu;
	setup.pc_index = REG_GENPC;
	setup.limit = limit;
	const romrun_outcome outcome = romrun_run(setup, { &monitor });
	if (outcome.verdict == ROMRUN_FAILED)
		std::printf("cpu6502run: trapped at %04X (success is %04X)\n", monitor.trap(), unsigned(success));
	const int code = romrun_report("cpu6502run", outcome, false);
	if (code != 0 || !baseline)
		return code;

	uint32_t sink = 0;
	const double seconds = romrun_plain_array_baseline(outcome.cycles, sink);
	const double core_mhz = outcome.seconds > 0 ? double(outcome.cycles) / outcome.seconds / 1e6 : 0.0;
	const double plain_mhz = seconds > 0 ? double(outcome.cycles) / seconds / 1e6 : 0.0;
	std::printf("baseline: %llu plain-array byte accesses in %.2f s: %.1f million a second (%u)\n",
	            static_cast<unsigned long long>(outcome.cycles), seconds, plain_mhz, sink & 1);
	std::printf("drux %s: %.1f emulated MHz; ratio (drux / plain array): %.2f\n", chosen->name, core_mhz,
	            plain_mhz > 0 ? core_mhz / plain_mhz : 0.0);
	return 0;
}
