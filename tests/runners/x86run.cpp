// x86run.cpp - runs a self-checking 16-bit x86 program.
//
//   x86run [-cpu 8086|8088|80186|80188|80286|i386|i486|pentium|mediagx] [-map FILE | -pass X] [-limit cycles]
//          [-baseline] [-compare [-flagmask M]] [-debug [-debugscript FILE]] <prog.bin>
//
// The machine: one CPU at 8 MHz under the scheduler, 1 MB of RAM through the
// memory system, the program at 1000:0100 with DS = ES = SS = 1000h and
// SP = FFFEh (the layout of a .COM file). Each byte written to I/O port E9h
// is printed; every port reads as all ones. The program passes when it sits in a jump to itself at its
// `pass` label (read from nasm's symbol map: -map, else prog.map beside the
// program) or at -pass (an offset in the program's segment); text with
// "FAIL" in it fails at once.
//
// With -baseline the same program then runs on libx86emu over a plain 1 MB
// array (when the runner was built with it) and both times are printed with
// their ratio. With -compare the library's run must end in the same
// registers and memory: flags are compared under -flagmask (default 0, not
// compared), since the 8086 leaves many of them undefined.
//
// The 80386 family runs the same layout with 4 MB of RAM on a 32-bit bus; a
// program may switch to protected mode itself. -compare then also compares
// the high halves of the general registers.
#include "emu/cpu/i386/i386.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#ifdef DRUX_HAVE_X86EMU
#include <x86emu.h>
#endif

namespace {

constexpr uint32_t CLOCK = 8000000;
constexpr uint32_t SEGMENT = 0x1000;
constexpr uint32_t ORIGIN = 0x0100;
constexpr uint32_t LOAD = (SEGMENT << 4) + ORIGIN;
constexpr uint32_t CONSOLE_PORT = 0xe9;
constexpr uint32_t STARTUP = 0x0500;   // the 80386 family's far jump to the program

romrun_text_monitor *console;

// Every other port reads as all ones.
uint8_t ports_r8(address_space *, offs_t) { return 0xff; }
uint16_t ports_r16(address_space *, offs_t, uint16_t) { return 0xffff; }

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

ADDRESS_MAP_START(ram8_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

void console_w32(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const unsigned lane = CONSOLE_PORT & 3;
	if (offset == CONSOLE_PORT / 4 && (mem_mask & (0xffu << (8 * lane))) != 0)
		console->put(char(data >> (8 * lane)));
}

uint32_t ports_r32(address_space *, offs_t, uint32_t) { return 0xffffffff; }

ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x3fffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io32_map, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r32, console_w32)
ADDRESS_MAP_END

ADDRESS_MAP_START(io8_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r8, console_w8)
ADDRESS_MAP_END

ADDRESS_MAP_START(io16_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ports_r16, console_w16)
ADDRESS_MAP_END

#define X86RUN_MACHINE(name, get_info, program, io) \
	MCONFIG_START(name##_config) \
		MCONFIG_CPU_ADD("maincpu", get_info, CLOCK) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_END \
	constexpr game_driver name##_driver = make_test_driver(#name, name##_config);

X86RUN_MACHINE(i8086, i8086_get_info, ram16_map, io16_map)
X86RUN_MACHINE(i8088, i8088_get_info, ram8_map, io8_map)
X86RUN_MACHINE(i80186, i80186_get_info, ram16_map, io16_map)
X86RUN_MACHINE(i80188, i80188_get_info, ram8_map, io8_map)
X86RUN_MACHINE(i80286, i80286_get_info, ram16_map, io16_map)
X86RUN_MACHINE(i386, i386_get_info, ram32_map, io32_map)
X86RUN_MACHINE(i486, i486_get_info, ram32_map, io32_map)
X86RUN_MACHINE(pentium, pentium_get_info, ram32_map, io32_map)
X86RUN_MACHINE(mediagx, mediagx_get_info, ram32_map, io32_map)

// How a core's registers are reached.
enum register_kind
{
	STATE_TABLE, CODES_286, CODES_386
};

struct cpu_choice
{
	const char *       name;
	const game_driver *driver;
	register_kind      kind;
};

const cpu_choice cpu_choices[] = {
	{ "8086", &i8086_driver, STATE_TABLE },   { "8088", &i8088_driver, STATE_TABLE },
	{ "80186", &i80186_driver, STATE_TABLE }, { "80188", &i80188_driver, STATE_TABLE },
	{ "80286", &i80286_driver, CODES_286 },   { "i386", &i386_driver, CODES_386 },
	{ "i486", &i486_driver, CODES_386 },      { "pentium", &pentium_driver, CODES_386 },
	{ "mediagx", &mediagx_driver, CODES_386 },
};

// The registers both runs are compared in; the high halves of the 32-bit
// registers after them (zero on the 16-bit cores).
struct x86_registers
{
	uint16_t ax, cx, dx, bx, sp, bp, si, di, cs, ds, es, ss, ip, flags;
	uint16_t high[8];
};

x86_registers read_registers(running_device *cpu, register_kind kind)
{
	const auto reg = [cpu](int index) { return uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); };
	x86_registers r{};
	if (kind == CODES_386)
	{
		const auto high = [cpu](int index) { return uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + index) >> 16); };
		r = { reg(I386_AX), reg(I386_CX), reg(I386_DX), reg(I386_BX), reg(I386_SP), reg(I386_BP), reg(I386_SI),
		      reg(I386_DI), reg(I386_CS), reg(I386_DS), reg(I386_ES), reg(I386_SS), reg(I386_IP),
		      uint16_t(std::strtoul(device_get_info_string(cpu, CPUINFO_STR_FLAGS), nullptr, 16)),
		      { high(I386_EAX), high(I386_ECX), high(I386_EDX), high(I386_EBX), high(I386_ESP), high(I386_EBP),
		        high(I386_ESI), high(I386_EDI) } };
	}
	else if (kind == STATE_TABLE)
		r = { reg(I86_AX), reg(I86_CX), reg(I86_DX), reg(I86_BX), reg(I86_SP), reg(I86_BP), reg(I86_SI),
		      reg(I86_DI), reg(I86_CS), reg(I86_DS), reg(I86_ES), reg(I86_SS), reg(I86_IP), reg(I86_FLAGS) };
	else
		r = { reg(I286_AX), reg(I286_CX), reg(I286_DX), reg(I286_BX), reg(I286_SP), reg(I286_BP), reg(I286_SI),
		      reg(I286_DI), reg(I286_CS), reg(I286_DS), reg(I286_ES), reg(I286_SS), reg(I286_IP), reg(I286_FLAGS) };
	return r;
}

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
	x86_registers regs{};
};

baseline_result run_baseline(const std::vector<uint8_t> &image, uint64_t pass, uint64_t limit, bool wide)
{
	baseline_result result;
	if (!wide)
		std::memset(result.regs.high, 0, sizeof(result.regs.high));
	std::memset(plain, 0, sizeof(plain));
	std::memcpy(plain + LOAD, image.data(), image.size());
	if (wide)
	{
		// the 80386 family's start-up jump, which the library does not run
		const uint8_t jump[] = { 0xea, uint8_t(ORIGIN), uint8_t(ORIGIN >> 8), uint8_t(SEGMENT), uint8_t(SEGMENT >> 8) };
		std::memcpy(plain + STARTUP, jump, sizeof(jump));
	}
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
	const auto start = std::chrono::steady_clock::now();
	x86emu_run(emu, X86EMU_RUN_LOOP | X86EMU_RUN_MAX_INSTR);
	result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	result.instructions = emu->x86.R_TSC;
	result.passed = emu->x86.R_CS == SEGMENT && emu->x86.R_IP == pass;
	const auto &x = emu->x86;
	result.regs = { x.R_AX, x.R_CX, x.R_DX, x.R_BX, x.R_SP, x.R_BP, x.R_SI, x.R_DI,
		            x.R_CS, x.R_DS, x.R_ES, x.R_SS, x.R_IP, uint16_t(x.R_FLG),
		            { uint16_t(x.R_EAX >> 16), uint16_t(x.R_ECX >> 16), uint16_t(x.R_EDX >> 16), uint16_t(x.R_EBX >> 16),
		              uint16_t(x.R_ESP >> 16), uint16_t(x.R_EBP >> 16), uint16_t(x.R_ESI >> 16), uint16_t(x.R_EDI >> 16) } };
	x86emu_done(emu);
	return result;
}
#endif

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu 8086|8088|80186|80188|80286|i386|i486|pentium|mediagx] [-map FILE | -pass X] [-limit cycles] [-baseline] "
	             "[-compare [-flagmask M]] [-debug [-debugscript FILE]] <prog.bin>\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpu_choice *chosen = &cpu_choices[0];
	const char *path = nullptr;
	std::string map;
	uint64_t pass = ~uint64_t(0), limit = 4000000000ull, flagmask = 0;
	bool baseline = false, compare = false;
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-compare") == 0)
			compare = true;
		else if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			const char *name = argv[++i];
			chosen = romrun_choice(cpu_choices, name);
			if (chosen == nullptr)
			{
				std::fprintf(stderr, "x86run: unknown CPU %s (8086, 8088, 80186, 80188, 80286, i386, i486, pentium or mediagx)\n", name);
				return 2;
			}
		}
		else if (std::strcmp(argv[i], "-map") == 0 && has_value)
			map = argv[++i];
		else if ((std::strcmp(argv[i], "-pass") == 0 || std::strcmp(argv[i], "-limit") == 0 ||
		          std::strcmp(argv[i], "-flagmask") == 0) && has_value)
		{
			uint64_t &value = argv[i][1] == 'p' ? pass : argv[i][1] == 'l' ? limit : flagmask;
			if (!romrun_parse_number(argv[i + 1], value) || (&value != &limit && value > 0xffff))
			{
				std::fprintf(stderr, "x86run: bad %s %s\n", argv[i], argv[i + 1]);
				return 2;
			}
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> image;
	if (!romrun_read_image("x86run", path, 0x10000 - ORIGIN, image))
		return 2;
	if (pass == ~uint64_t(0))
	{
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
			std::fprintf(stderr, "x86run: no `pass` label in %s (give -map FILE or -pass X)\n", map.c_str());
			return 2;
		}
	}

	debugger.install();
	test_machine harness(chosen->driver);
	harness.start_state().start_timers().start_memory().start_scheduler().start_devices();
	debugger.start(harness);
	emu_timer *slice_end = romrun_slice_timer(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < image.size(); i++)
		(*program->accessors.write_byte)(program, offs_t(LOAD + i), image[i]);
	const auto set = [cpu](int index, uint64_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); };
	if (chosen->kind == CODES_386)
	{
		for (int index : { I386_DS, I386_ES, I386_SS })
			set(index, SEGMENT);
		set(I386_ESP, 0xfffe);
		// the start-up's far jump: CS then lies below 1 MB
		const uint8_t jump[] = { 0xea, uint8_t(ORIGIN), uint8_t(ORIGIN >> 8), uint8_t(SEGMENT), uint8_t(SEGMENT >> 8) };
		for (size_t i = 0; i < sizeof(jump); i++)
			(*program->accessors.write_byte)(program, offs_t(STARTUP + i), jump[i]);
		set(I386_CS, 0);
		set(I386_CS_BASE, 0);
		set(I386_EIP, STARTUP);
	}
	else if (chosen->kind == STATE_TABLE)
	{
		for (int index : { I86_CS, I86_DS, I86_ES, I86_SS })
			set(index, SEGMENT);
		set(I86_IP, ORIGIN);
		set(I86_SP, 0xfffe);
	}
	else
	{
		for (int index : { I286_CS, I286_DS, I286_ES, I286_SS })
			set(index, SEGMENT);
		set(I286_IP, ORIGIN);
		set(I286_SP, 0xfffe);
	}

	romrun_text_monitor text({}, { "FAIL" });
	console = &text;
	romrun_success_trap trap((SEGMENT << 4) + pass);
	romrun_setup setup;
	setup.name = "x86run";
	setup.machine = &harness;
	setup.slice_end = slice_end;
	setup.cpu = cpu;
	setup.pc_index = REG_GENPC;
	setup.limit = limit;
	const romrun_outcome outcome = romrun_run(setup, { &text, &trap });
	const int code = romrun_report("x86run", outcome, !text.text().empty() && text.text().back() != '\n');
	if (code != 0 || (!baseline && !compare))
		return code;

#ifdef DRUX_HAVE_X86EMU
	const baseline_result other = run_baseline(image, pass, limit, chosen->kind == CODES_386);
	if (!other.passed)
	{
		std::printf("x86run: the program did not reach `pass` on libx86emu: it stopped at %04X:%04X (text: %s)\n",
		            other.regs.cs, other.regs.ip, baseline_text.c_str());
		return 1;
	}
	if (baseline)
	{
		const double mhz = outcome.seconds > 0 ? double(outcome.cycles) / outcome.seconds / 1e6 : 0.0;
		std::printf("drux %s: %.3f s, %.1f emulated MHz\n", chosen->name, outcome.seconds, mhz);
		std::printf("libx86emu: %llu instructions in %.3f s\n", static_cast<unsigned long long>(other.instructions),
		            other.seconds);
		std::printf("ratio (libx86emu time / drux time): %.2f\n", outcome.seconds > 0 ? other.seconds / outcome.seconds : 0.0);
	}
	if (compare)
	{
		int differences = 0;
		const x86_registers mine = read_registers(cpu, chosen->kind);
		const uint16_t *a = &mine.ax, *b = &other.regs.ax;
		static const char *const names[] = { "AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI",
			                                 "CS", "DS", "ES", "SS", "IP", "FLAGS",
			                                 "EAX.high", "ECX.high", "EDX.high", "EBX.high",
			                                 "ESP.high", "EBP.high", "ESI.high", "EDI.high" };
		for (int i = 0; i < 22; i++)
		{
			const uint16_t m = i == 13 ? uint16_t(flagmask) : 0xffff;
			if ((a[i] & m) != (b[i] & m))
			{
				std::printf("x86run: %s is %04X, libx86emu has %04X\n", names[i], a[i] & m, b[i] & m);
				differences++;
			}
		}
		for (uint32_t addr = 0; addr < 0x100000; addr++)
		{
			const uint8_t v = (*program->accessors.read_byte)(program, addr);
			if (v != plain[addr] && differences++ < 16)
				std::printf("x86run: byte %05X is %02X, libx86emu has %02X\n", unsigned(addr), v, plain[addr]);
		}
		if (differences != 0)
		{
			std::printf("x86run: %d differences from libx86emu\n", differences);
			return 1;
		}
		std::printf("x86run: registers and memory equal libx86emu's\n");
	}
	return 0;
#else
	std::printf("no baseline: built without libx86emu (apt-get install libx86emu-dev)\n");
	return compare ? 2 : 0;
#endif
}
