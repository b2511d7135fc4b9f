// cpu6502run.cpp - runs a 6502 test program that ends in a jump to itself.
//
//   cpu6502run [-cpu m6502|m6510|m6510t|m7501|m8502|n2a03|m65c02|m65sc02|deco16|m6509|huc6280|m4510]
//              -load FILE@ADDR ... [-pc X] -success X [-limit cycles] [-baseline]
//              [-debug [-debugscript FILE]]
//
// The machine: one CPU at 1 MHz under the scheduler, RAM over its whole
// space (64 KB; the M6509's 1 MB) through the memory system, each -load
// image at its address (after the reset, so the CPU starts at -pc, else at
// the loaded reset vector; the M6509 in bank 15, its reset bank). -success
// is a 16-bit address, or on the M6509 a 20-bit one. The cores that map
// (HuC6280, M4510) load at physical addresses and are watched through their
// translation: see the setup functions at their machines. The program ends
// in a trap, a JMP to itself. The run passes as soon as the JMP at the
// success address has run once, and counts the cycles up to its first
// fetch there (with -baseline, which times the host, at the end of the
// slice that finds the PC there). After each slice the PC at any other
// JMP * fails, naming the trap.
//
// With -baseline a plain-array loop then makes as many byte reads and writes
// as the run's cycles (one bus access each) and both figures are printed
// with their ratio.
#include "emu/cpu/h6280/h6280.h"
#include "emu/cpu/m6502/m4510.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m6502/m6509.h"
#include "emu/debug/debugcpu.h"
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

// -cpu g65816 and -cpu 5a22, the 65C816s: RAM over all 16 MB, a 24-bit
// -success address
ADDRESS_MAP_START(ram24_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0xffffff) AM_RAM
ADDRESS_MAP_END

#define CPU6502RUN_MACHINE_MAP(name, get_info, map) TEST_CPU_SYSTEM(name, #name, get_info, CLOCK, map)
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
CPU6502RUN_MACHINE_MAP(g65816, g65816_get_info, ram24_map)
CPU6502RUN_MACHINE_MAP(g5a22, g5a22_get_info, ram24_map)

/* ----- the mapping cores: HuC6280 and M4510 ----- */

// The HuC6280's 2 MB, with a recording handler over the video window (whose
// accesses cost a cycle more); the bytes stay readable.
uint8_t video_window[0x800];
uint64_t video_reads = 0, video_writes = 0;

uint8_t video_r(address_space *, offs_t offset)
{
	video_reads++;
	return video_window[offset & 0x7ff];
}

void video_w(address_space *, offs_t offset, uint8_t data)
{
	video_writes++;
	video_window[offset & 0x7ff] = data;
}

ADDRESS_MAP_START(huc6280_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x1fe000, 0x1fe7ff) AM_READWRITE(video_r, video_w)   // earlier entries win
	AM_RANGE(0x000000, 0x1fffff) AM_RAM
ADDRESS_MAP_END

// The M4510's 1 MB; its port at 0 and 1 comes with the core.
ADDRESS_MAP_START(m4510_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

CPU6502RUN_MACHINE_MAP(huc6280, h6280_get_info, huc6280_map)
CPU6502RUN_MACHINE_MAP(m4510, m4510_get_info, m4510_map)

// After the loads. Reset leaves the M4510's logical E000-FFFF at physical
// 2E000: the images' bytes there are copied up.
void m4510_setup(address_space *program)
{
	for (offs_t a = 0xe000; a <= 0xffff; a++)
		memory_write_byte_8le(program, a + 0x20000, memory_read_byte_8le(program, a));
}

void huc6280_report()
{
	std::printf("video window: %llu reads, %llu writes\n", static_cast<unsigned long long>(video_reads),
	            static_cast<unsigned long long>(video_writes));
}

struct cpu_choice
{
	const char *       name;
	const game_driver *driver;
	uint32_t           mask = 0xffff;   // of the program space
	uint32_t           reset_bank = 0;
	void (*setup)(address_space *program) = nullptr;   // after the loads
	void (*report)() = nullptr;                        // after the run
	uint32_t           reset_vector = 0xfffc;
};

const cpu_choice cpu_choices[] = {
	{ "m6502", &m6502_driver },   { "m6510", &m6510_driver },     { "m6510t", &m6510t_driver },
	{ "m7501", &m7501_driver },   { "m8502", &m8502_driver },     { "n2a03", &n2a03_driver },
	{ "m65c02", &m65c02_driver }, { "m65sc02", &m65sc02_driver }, { "deco16", &deco16_driver },
	{ "m6509", &m6509_driver, 0xfffff, 0xf0000 },
	{ "huc6280", &huc6280_driver, 0x1fffff, 0, nullptr, huc6280_report, 0xfffe },
	{ "m4510", &m4510_driver, 0xfffff, 0, m4510_setup },
	{ "g65816", &g65816_driver, 0xffffff }, { "5a22", &g5a22_driver, 0xffffff },
};

// A logical address through the core's translation, where it has one.
uint32_t physical(running_device *cpu, uint32_t address)
{
	const auto translate = reinterpret_cast<cpu_translate_func>(
		device_config_get_info_fct(cpu->baseconfig, CPUINFO_FCT_TRANSLATE));
	offs_t a = address;
	if (translate != nullptr)
		translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &a);
	return a;
}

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
		const auto byte = [cpu, space, bank](uint32_t a) {
			return (*space->accessors.read_byte)(space, physical(cpu, bank | (a & 0xffff)));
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
	             "usage: %s [-cpu m6502|m6510|m6510t|m7501|m8502|n2a03|m65c02|m65sc02|deco16|m6509|huc6280|m4510] "
	             "-load FILE@ADDR ... "
	             "[-pc X] -success X [-limit cycles] [-baseline] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpu_choice *chosen = &cpu_choices[0];
	std::vector<load_item> loads;
	uint64_t pc = ~uint64_t(0), success = ~uint64_t(0), limit = romrun_default_limit(2000000000);
	bool baseline = false;
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("cpu6502run", cpu_choices, argv[++i]);
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-load") == 0 && has_value)
		{
			const std::string item = argv[++i];
			const size_t at = item.rfind('@');
			uint64_t address = 0;
			if (at == std::string::npos || !romrun_parse_number(item.c_str() + at + 1, address) || address > 0x1fffff)
			{
				std::fprintf(stderr, "cpu6502run: bad -load %s (FILE@ADDR)\n", item.c_str());
				return 2;
			}
			load_item load;
			load.address = uint32_t(address);
			if (!romrun_read_image("cpu6502run", item.substr(0, at).c_str(), 0x200000 - address, load.image))
				return 2;
			loads.push_back(std::move(load));
		}
		else if (debugger.parse(argc, argv, i))
			continue;
		else if ((std::strcmp(argv[i], "-pc") == 0 || std::strcmp(argv[i], "-success") == 0 ||
		          std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			uint64_t &value = argv[i][1] == 'p' ? pc : argv[i][1] == 's' ? success : limit;
			if (!romrun_number_option("cpu6502run", argv[i], argv[i + 1], value, 0, &value != &limit ? 0xffffff : ~uint64_t(0)))
				return 2;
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
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// the M6509's bank registers at 0000 and 0001 of every bank keep their reset banks
	for (const load_item &load : loads)
		for (size_t i = 0; i < load.image.size(); i++)
			if (chosen->reset_bank == 0 || ((load.address + i) & 0xfffe) != 0)
				memory_write_byte_8le(program, offs_t(load.address + i), load.image[i]);
	if (chosen->setup != nullptr)
		chosen->setup(program);
	if (pc > 0xffff)
		pc = memory_read_byte_8le(program, physical(cpu, chosen->reset_bank | chosen->reset_vector)) |
		     (memory_read_byte_8le(program, physical(cpu, chosen->reset_bank | (chosen->reset_vector + 1))) << 8);
	cpu_write_register(cpu, CPUINFO_REGISTER + M6502_PC, pc);

	jmp_trap_monitor monitor{ uint32_t(success), chosen->mask };
	romrun_success_trap passed(success, !baseline, chosen->mask);
	romrun_setup setup = { "cpu6502run", &harness, slice_end, cpu, REG_GENPC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &passed, &monitor });
	if (outcome.verdict == ROMRUN_FAILED)
		std::printf("cpu6502run: trapped at %04X (success is %04X)\n", monitor.trap(), unsigned(success));
	if (chosen->report != nullptr)
		chosen->report();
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
