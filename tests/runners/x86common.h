// x86common.h - what the x86 runners share: the machine's layout (1 MB of
// RAM, 4 MB on the 32-bit bus, the program at 1000:0100, the console port
// E9h), the `pass` label of nasm's symbol map, the options and the run, and
// the baseline on libx86emu over a plain 1 MB array (when the runner was
// built with it).
#pragma once

#include "emu/memory.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "romrun.h"
#include "testmachine.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef DRUX_HAVE_X86EMU
#include <x86emu.h>
#endif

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

// The registers both runs are compared in; the high halves of the 32-bit
// registers after them (zero on the 16-bit cores).
struct x86_registers
{
	uint16_t ax, cx, dx, bx, sp, bp, si, di, cs, ds, es, ss, ip, flags;
	uint16_t high[8];
};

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

#ifdef DRUX_HAVE_X86EMU
/* ----- the baseline: libx86emu over a plain array ----- */

uint8_t plain[0x100000];
std::string baseline_text;

unsigned x86emu_memio(x86emu_t *, u32 addr, u32 *val, unsigned type)
{
	const unsigned size = type & 0xff, kind = type & ~0xffu;
	const unsigned bytes = size == X86EMU_MEMIO_8 ? 1 : size == X86EMU_MEMIO_16 ? 2 : 4;
	if (kind == X86EMU_MEMIO_I)
	{
		*val = bytes == 1 ? 0xff : bytes == 2 ? 0xffff : 0xffffffff;
		return 0;
	}
	if (kind == X86EMU_MEMIO_O)
	{
		if (addr == CONSOLE_PORT)
			baseline_text.push_back(char(*val & 0xff));
		return 0;
	}
	if (kind == X86EMU_MEMIO_W)
	{
		for (unsigned i = 0; i < bytes; i++)
			plain[(addr + i) & 0xfffff] = uint8_t(*val >> (8 * i));
		return 0;
	}
	uint32_t v = 0;
	for (unsigned i = 0; i < bytes; i++)
		v |= uint32_t(plain[(addr + i) & 0xfffff]) << (8 * i);
	*val = v;
	return 0;
}

struct baseline_result
{
	double        seconds = 0;
	uint64_t      instructions = 0;
	bool          passed = false;
	bool          host_fault = false;   // the library's own division trapped on the host
	x86_registers regs{};
};

// The library divides on the host, so an overflowing guest IDIV raises
// SIGFPE in this process: the handler returns to the baseline's caller.
sigjmp_buf host_fault_return;

void host_fault_handler(int)
{
	siglongjmp(host_fault_return, 1);
}

// wide: the 80386 family's start-up jump is laid out too (the library does
// not run it).
baseline_result run_baseline(const std::vector<uint8_t> &image, uint64_t pass, uint64_t limit, bool wide)
{
	baseline_result result;
	std::memset(plain, 0, sizeof(plain));
	std::memcpy(plain + LOAD, image.data(), image.size());
	if (wide)
		std::memcpy(plain + STARTUP, startup_jump, sizeof(startup_jump));
	baseline_text.clear();
	x86emu_t *emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
	x86emu_set_memio_handler(emu, x86emu_memio);
	x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, SEGMENT);
	x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, SEGMENT);
	x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, SEGMENT);
	x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, SEGMENT);
	emu->x86.R_EIP = ORIGIN;
	emu->x86.R_ESP = 0xfffe;
	emu->max_instr = limit;
	struct sigaction fault = {}, previous = {};
	fault.sa_handler = host_fault_handler;
	sigemptyset(&fault.sa_mask);
	sigaction(SIGFPE, &fault, &previous);
	const auto start = std::chrono::steady_clock::now();
	if (sigsetjmp(host_fault_return, 1) == 0)
		x86emu_run(emu, X86EMU_RUN_LOOP | X86EMU_RUN_MAX_INSTR);
	else
		result.host_fault = true;
	sigaction(SIGFPE, &previous, nullptr);
	result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	result.instructions = emu->x86.R_TSC;
	result.passed = !result.host_fault && emu->x86.R_CS == SEGMENT && emu->x86.R_IP == pass;
	const auto &x = emu->x86;
	result.regs = { x.R_AX, x.R_CX, x.R_DX, x.R_BX, x.R_SP, x.R_BP, x.R_SI, x.R_DI,
		            x.R_CS, x.R_DS, x.R_ES, x.R_SS, x.R_IP, uint16_t(x.R_FLG),
		            { uint16_t(x.R_EAX >> 16), uint16_t(x.R_ECX >> 16), uint16_t(x.R_EDX >> 16), uint16_t(x.R_EBX >> 16),
		              uint16_t(x.R_ESP >> 16), uint16_t(x.R_EBP >> 16), uint16_t(x.R_ESI >> 16), uint16_t(x.R_EDI >> 16) } };
	x86emu_done(emu);
	return result;
}
#endif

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

// After a passing run: the same program on libx86emu, its time and the
// ratio (-baseline), and its registers and memory against the run's
// (-compare; flags under flagmask). names are the runner's register names
// in the order of x86_registers: the first N registers are compared.
template<size_t N>
int against_library(const char *runner, const char *cpu, const romrun_outcome &outcome,
                    const std::vector<uint8_t> &image, uint64_t pass, uint64_t limit, bool wide, bool baseline,
                    bool compare, uint64_t flagmask, const x86_registers &mine, address_space *program,
                    const char *const (&names)[N])
{
	static_assert(N == 14 || N == 22, "the 16-bit registers, or those and the high halves");
#ifdef DRUX_HAVE_X86EMU
	// Every instruction costs at least a cycle, so a program that passed
	// reaches `pass` on the library within as many instructions as the run
	// took cycles.
	const baseline_result other = run_baseline(image, pass, std::min(limit, outcome.cycles), wide);
	if (other.host_fault)
	{
		std::printf("%s: libx86emu stopped on a host arithmetic fault (SIGFPE) at %04X:%04X after %llu instructions\n",
		            runner, other.regs.cs, other.regs.ip, static_cast<unsigned long long>(other.instructions));
		return 1;
	}
	if (!other.passed)
	{
		std::printf("%s: the program did not reach `pass` on libx86emu within %llu instructions: it stopped at "
		            "%04X:%04X (text: %s)\n",
		            runner, static_cast<unsigned long long>(std::min(limit, outcome.cycles)), other.regs.cs,
		            other.regs.ip, baseline_text.c_str());
		return 1;
	}
	if (baseline)
	{
		const double mhz = outcome.seconds > 0 ? double(outcome.cycles) / outcome.seconds / 1e6 : 0.0;
		std::printf("drux %s: %.3f s, %.1f emulated MHz\n", cpu, outcome.seconds, mhz);
		std::printf("libx86emu: %llu instructions in %.3f s\n", static_cast<unsigned long long>(other.instructions),
		            other.seconds);
		std::printf("ratio (libx86emu time / drux time): %.2f\n", outcome.seconds > 0 ? other.seconds / outcome.seconds : 0.0);
	}
	if (compare)
	{
		int differences = 0;
		const uint16_t *a = &mine.ax, *b = &other.regs.ax;
		for (size_t i = 0; i < N; i++)
		{
			const uint16_t m = i == 13 ? uint16_t(flagmask) : 0xffff;
			if ((a[i] & m) != (b[i] & m))
			{
				std::printf("%s: %s is %04X, libx86emu has %04X\n", runner, names[i], a[i] & m, b[i] & m);
				differences++;
			}
		}
		for (uint32_t addr = 0; addr < 0x100000; addr++)
		{
			const uint8_t v = (*program->accessors.read_byte)(program, addr);
			if (v != plain[addr] && differences++ < 16)
				std::printf("%s: byte %05X is %02X, libx86emu has %02X\n", runner, unsigned(addr), v, plain[addr]);
		}
		if (differences != 0)
		{
			std::printf("%s: %d differences from libx86emu\n", runner, differences);
			return 1;
		}
		std::printf("%s: registers and memory equal libx86emu's\n", runner);
	}
	return 0;
#else
	(void)runner; (void)cpu; (void)outcome; (void)image; (void)pass; (void)limit; (void)wide; (void)baseline;
	(void)flagmask; (void)mine; (void)program; (void)names;
	std::printf("no baseline: built without libx86emu (apt-get install libx86emu-dev)\n");
	return compare ? 2 : 0;
#endif
}

// The 80386 family's register indexes beyond the 16-bit ones: EAX ECX EDX
// EBX ESP EBP ESI EDI (the order of x86_registers' high halves), CS's base
// and EIP. Such a CPU starts at the far jump at 0000:STARTUP, and its flags
// are read from its flags text.
struct wide_registers
{
	int e[8];
	int cs_base, eip;
};

// One CPU a runner offers: its name, its machine, and the register indexes
// of AX CX DX BX SP BP SI DI, CS DS ES SS, IP and the flags (the order of
// x86_registers); wide for the 80386 family, else null.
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

inline x86_registers read_registers(running_device *cpu, const runner_cpu &c)
{
	x86_registers r{};
	uint16_t *out = &r.ax;
	for (int i = 0; i < 13; i++)
		out[i] = read_register(cpu, c.regs[i]);
	if (c.wide == nullptr)
		r.flags = read_register(cpu, c.regs[13]);
	else
	{
		r.flags = uint16_t(std::strtoul(device_get_info_string(cpu, CPUINFO_STR_FLAGS), nullptr, 16));
		for (int i = 0; i < 8; i++)
			r.high[i] = uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + uint32_t(c.wide->e[i])) >> 16);
	}
	return r;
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

// The whole runner: options, the machine, the run, and the library's run.
template<size_t N, size_t R>
int runner_main(int argc, char **argv, const char *runner, const runner_cpu (&cpu_choices)[N], const char *cpu_list,
                const char *const (&names)[R])
{
	const runner_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr;
	std::string map;
	uint64_t pass = ~uint64_t(0), limit = romrun_default_limit(), flagmask = 0;
	bool baseline = false, compare = false;
	romrun_debugger debugger;
	const auto usage = [&]() {
		std::string names;
		for (const runner_cpu &c : cpu_choices)
			names += (names.empty() ? "" : "|") + std::string(c.name);
		std::fprintf(stderr,
		             "usage: %s [-cpu %s] [-map FILE | -pass X] [-limit cycles] [-baseline] "
		             "[-compare [-flagmask M]] [-debug [-debugscript FILE]] <prog.bin>\n",
		             argv[0], names.c_str());
		return 2;
	};
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-compare") == 0)
			compare = true;
		else if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option(runner, cpu_choices, argv[++i], cpu_list);
			if (chosen == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-map") == 0 && has_value)
			map = argv[++i];
		else if ((std::strcmp(argv[i], "-pass") == 0 || std::strcmp(argv[i], "-limit") == 0 ||
		          std::strcmp(argv[i], "-flagmask") == 0) && has_value)
		{
			uint64_t &value = argv[i][1] == 'p' ? pass : argv[i][1] == 'l' ? limit : flagmask;
			if (!romrun_number_option(runner, argv[i], argv[i + 1], value, 0, &value != &limit ? 0xffff : ~uint64_t(0)))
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
	romrun_success_trap trap((SEGMENT << 4) + pass, !baseline && !compare);
	romrun_setup setup = { runner, &harness, slice_end, cpu, REG_GENPC, limit };
	shutdown_monitor shutdown(chosen->shutdown);
	const romrun_outcome outcome = romrun_run(setup, { &text, &trap, &shutdown });
	const int code = romrun_report(runner, outcome, text.partial_line());
	if (shutdown.down())
		std::printf("%s: the CPU shut down: a fault while entering the double fault\n", runner);
	if (code != 0 || (!baseline && !compare))
		return code;
	std::fflush(stdout);   // the run's own line stands before the library's run
	return against_library(runner, chosen->name, outcome, image, pass, limit, chosen->wide != nullptr, baseline, compare,
	                       flagmask, read_registers(cpu, *chosen), program, names);
}

} // anonymous namespace
} // namespace x86common
