// x86common.h - what the x86 runners share: the machine's layout (1 MB of
// RAM, 4 MB on the 32-bit bus, the program at 1000:0100, the console port
// E9h), the `pass` label of nasm's symbol map, the options and the run.
#pragma once

#include "emu/memory.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A runner's machine: the CPU at CLOCK on RAM and the console ports.
#define X86COMMON_MACHINE(name, get_info, program, io) \
	TEST_CPU_SYSTEM(name, #name, get_info, x86common::CLOCK, x86common::program, \
	                MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, x86common::io))

namespace x86common {
namespace {

constexpr uint32_t CLOCK = 8000000;
constexpr uint32_t SEGMENT = 0x1000;
constexpr uint32_t ORIGIN = 0x0100;
constexpr uint32_t LOAD = (SEGMENT << 4) + ORIGIN;
constexpr uint32_t CONSOLE_PORT = 0xe9;
constexpr uint32_t STARTUP = 0x0500;   // the 80386 family's far jump to the program

// JMP FAR SEGMENT:ORIGIN, which the 80386 family starts at: CS then lies below 1 MB.
constexpr uint8_t startup_jump[] = { 0xea, uint8_t(ORIGIN), uint8_t(ORIGIN >> 8), uint8_t(SEGMENT), uint8_t(SEGMENT >> 8) };

romrun_text_monitor *console;

// Every other port reads as all ones.
uint8_t ports_r8(address_space *, offs_t) { return 0xff; }
uint16_t ports_r16(address_space *, offs_t, uint16_t) { return 0xffff; }
uint32_t ports_r32(address_space *, offs_t, uint32_t) { return 0xffffffff; }

void console_w8(address_space *, offs_t offset, uint8_t data)
{
	if (offset == CONSOLE_PORT)
		console->put(char(data));
}

void console_w16(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (offset == CONSOLE_PORT / 2 && (mem_mask & 0xff00) != 0)
		console->put(char(data >> 8));
}

void console_w32(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const unsigned lane = CONSOLE_PORT & 3;
	if (offset == CONSOLE_PORT / 4 && (mem_mask & (0xffu << (8 * lane))) != 0)
		console->put(char(data >> (8 * lane)));
}

ADDRESS_MAP_START(ram8_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x3fffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io8_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r8, console_w8)
ADDRESS_MAP_END

ADDRESS_MAP_START(io16_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r16, console_w16)
ADDRESS_MAP_END

ADDRESS_MAP_START(io32_map, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r32, console_w32)
ADDRESS_MAP_END

// The `pass` label of nasm's symbol map ("Real Virtual Name" rows).
bool read_map(const std::string &path, uint64_t &pass)
{
	std::ifstream file(path);
	if (!file)
		return false;
	bool symbols = false;
	for (std::string line; std::getline(file, line);)
	{
		if (line.compare(0, 11, "-- Symbols ") == 0)
			symbols = true;
		std::istringstream fields(line);
		std::string real, virt, name;
		if (symbols && fields >> real >> virt >> name && name == "pass")
		{
			pass = std::strtoull(virt.c_str(), nullptr, 16);
			return true;
		}
	}
	return false;
}

// The pass offset: -pass, else the `pass` label of -map or of prog.map
// beside the program; false with a message when neither has it.
inline bool find_pass(const char *runner, const char *path, std::string map, uint64_t &pass)
{
	if (pass != ~uint64_t(0))
		return true;
	if (map.empty())
	{
		map = path;
		const size_t dot = map.rfind('.');
		const size_t slash = map.rfind('/');
		if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
			map.resize(dot);
		map += ".map";
	}
	if (!read_map(map, pass))
	{
		std::fprintf(stderr, "%s: no `pass` label in %s (give -map FILE or -pass X)\n", runner, map.c_str());
		return false;
	}
	return true;
}

// The 80386 family's register indexes beyond the 16-bit ones: EAX ECX EDX
// EBX ESP EBP ESI EDI, CS's base and EIP. Such a CPU starts at the far jump
// at 0000:STARTUP.
struct wide_registers
{
	int e[8];
	int cs_base, eip;
};

// One CPU a runner offers: its name, its machine, and the register indexes
// of AX CX DX BX SP BP SI DI, CS DS ES SS, IP and the flags; wide for the
// 80386 family, else null.
// Sets the routine a core calls when it shuts down (the 80386 family's).
typedef void (*shutdown_setter)(running_device *cpu, void (*routine)(running_device *));

struct runner_cpu
{
	const char *          name;
	const game_driver *   driver;
	int                   regs[14];
	const wide_registers *wide;
	shutdown_setter       shutdown = nullptr;
};

// A CPU that shut down (a fault while entering the double fault) runs no
// more until a reset: the run fails there.
class shutdown_monitor : public romrun_monitor
{
public:
	explicit shutdown_monitor(shutdown_setter set) : m_set(set) {}
	void start(running_device *cpu) override
	{
		s_down = false;
		if (m_set != nullptr)
			m_set(cpu, [](running_device *) { s_down = true; });
	}
	romrun_verdict check(running_device *, uint64_t) override { return s_down ? ROMRUN_FAILED : ROMRUN_GOING; }
	bool down() const { return s_down; }

private:
	shutdown_setter    m_set;
	static inline bool s_down = false;
};

inline uint16_t read_register(running_device *cpu, int index)
{
	return uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + uint32_t(index)));
}

// The program's start: DS ES SS at SEGMENT, SP FFFEh, and CS:IP at
// SEGMENT:ORIGIN, or on the 80386 family at the far jump there.
inline void start_registers(running_device *cpu, address_space *program, const runner_cpu &c)
{
	const auto set = [cpu](int index, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + uint32_t(index), value); };
	if (c.wide == nullptr)
	{
		for (int i = 8; i < 12; i++)
			set(c.regs[i], SEGMENT);
		set(c.regs[12], ORIGIN);
		set(c.regs[4], 0xfffe);
		return;
	}
	for (int i = 9; i < 12; i++)
		set(c.regs[i], SEGMENT);
	set(c.wide->e[4], 0xfffe);
	for (size_t i = 0; i < sizeof(startup_jump); i++)
		(*program->accessors.write_byte)(program, offs_t(STARTUP + i), startup_jump[i]);
	set(c.regs[8], 0);
	set(c.wide->cs_base, 0);
	set(c.wide->eip, STARTUP);
}

// The whole runner: options, the machine and the run.
template<size_t N>
int runner_main(int argc, char **argv, const char *runner, const runner_cpu (&cpu_choices)[N], const char *cpu_list)
{
	const runner_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr;
	std::string map;
	uint64_t pass = ~uint64_t(0), limit = romrun_default_limit();
	romrun_debugger debugger;
	const auto usage = [&]() {
		std::string names;
		for (const runner_cpu &c : cpu_choices)
			names += (names.empty() ? "" : "|") + std::string(c.name);
		std::fprintf(stderr,
		             "usage: %s [-cpu %s] [-map FILE | -pass X] [-limit cycles] "
		             "[-debug [-debugscript FILE]] <prog.bin>\n",
		             argv[0], names.c_str());
		return 2;
	};
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option(runner, cpu_choices, argv[++i], cpu_list);
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-map") == 0 && has_value)
			map = argv[++i];
		else if ((std::strcmp(argv[i], "-pass") == 0 || std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			uint64_t &value = argv[i][1] == 'p' ? pass : limit;
			if (!romrun_number_option(runner, argv[i], argv[i + 1], value, 0, &value == &pass ? 0xffff : ~uint64_t(0)))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage();
	}
	if (path == nullptr)
		return usage();

	std::vector<uint8_t> image;
	if (!romrun_read_image(runner, path, 0x10000 - ORIGIN, image))
		return 2;
	if (!find_pass(runner, path, map, pass))
		return 2;

	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		(*program->accessors.write_byte)(program, offs_t(LOAD + i), image[i]);
	start_registers(cpu, program, *chosen);

	romrun_text_monitor text({}, { "FAIL" });
	console = &text;
	romrun_success_trap trap((SEGMENT << 4) + pass);
	romrun_setup setup = { runner, &harness, slice_end, cpu, REG_GENPC, limit };
	shutdown_monitor shutdown(chosen->shutdown);
	const romrun_outcome outcome = romrun_run(setup, { &text, &trap, &shutdown });
	const int code = romrun_report(runner, outcome, text.partial_line());
	if (shutdown.down())
		std::printf("%s: the CPU shut down: a fault while entering the double fault\n", runner);
	return code;
}

} // anonymous namespace
} // namespace x86common
