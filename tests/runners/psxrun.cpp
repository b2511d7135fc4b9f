// psxrun.cpp - runs a PS-X EXE or a static little-endian MIPS ELF32 program
// on the PSX CPU.
//
//   psxrun [-cxd8661r] [-limit cycles] <file>
//
// The machine: the CPU at 33.8688 MHz with 2 MB of RAM at 0 (and its kernel
// mirrors), 512 KB of boot memory at 1FC00000h and a host-call port at
// 1F000000h. A PS-X EXE (a 2 KB header: "PS-X EXE", pc0, gp0, t_addr,
// t_size, b_addr, b_size, s_addr, s_size) has its text copied to t_addr and
// starts at pc0 with gp0 and the stack s_addr + s_size (801FFFF0h when
// s_addr is 0); an ELF has its loadable segments at their addresses and
// starts at its entry with the stack at 801FFFF0h. Both run in kernel mode
// with the boot vectors off and the GTE usable.
//
// Stubs in low RAM hand calls to the port: the general exception vector
// (80000080h) passes v0 and a0-a3 of a SYSCALL and returns past it with v0
// and a3 (write 4004 and exit 4001/4246 in the o32 numbering); the BIOS
// entries at A0h, B0h and C0h pass the table, t1 and a0-a3 and return to ra
// with v0. The port knows putchar (B0h 3Dh) and printf (A0h 3Fh: %d %i %u %x
// %X %s %c %%, a width, the 0 and - flags; arguments from a1 on, then the
// stack). Any other exception ends the run as failed.
#include "emu/cpu/mips/psx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/memory.h"
#include "elfload.h"
#include "hostport.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RAM_SIZE = 0x00200000;
constexpr uint32_t LOW_LIMIT = 0x00010000;   // below: vectors and stubs
constexpr uint32_t DEFAULT_STACK = 0x801FFFF0;

struct psx_host_port : linux_host_port
{
	uint32_t table = 0, function = 0, a[4] = {}, sp = 0;
} host;

running_device *host_cpu;
psxcpu_state *host_state;

uint8_t ram_byte(address_space *space, uint32_t address)
{
	return memory_read_byte_32le(space, 0x80000000 | (address % RAM_SIZE));
}

void emit(const std::string &text)
{
	std::fwrite(text.data(), 1, text.size(), stdout);
	if (!text.empty())
		host.partial_line = text.back() != '\n';
	host.written += text.size();
}

// A guest string, at most limit bytes.
std::string guest_string(address_space *space, uint32_t address, size_t limit = 4096)
{
	std::string text;
	for (size_t i = 0; i < limit; i++)
	{
		const char c = char(ram_byte(space, address + uint32_t(i)));
		if (c == 0)
			break;
		text += c;
	}
	return text;
}

// printf(a0, a1, a2, a3, then the words at sp + 16 on).
std::string guest_printf(address_space *space)
{
	const std::string format = guest_string(space, host.a[0]);
	int next = 1;
	auto argument = [&]() -> uint32_t {
		const int n = next++;
		if (n < 4)
			return host.a[n];
		const uint32_t at = host.sp + 16 + uint32_t(4 * (n - 4));
		return uint32_t(ram_byte(space, at)) | uint32_t(ram_byte(space, at + 1)) << 8 |
		       uint32_t(ram_byte(space, at + 2)) << 16 | uint32_t(ram_byte(space, at + 3)) << 24;
	};
	std::string out;
	for (size_t i = 0; i < format.size(); i++)
	{
		if (format[i] != '%')
		{
			out += format[i];
			continue;
		}
		std::string spec = "%";
		while (i + 1 < format.size() && std::strchr("-0", format[i + 1]) != nullptr && spec.size() < 4)
			spec += format[++i];
		while (i + 1 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '9' && spec.size() < 6)
			spec += format[++i];
		if (i + 1 >= format.size())
			break;
		const char conversion = format[++i];
		char buffer[64];
		switch (conversion)
		{
			case 'd': case 'i':
				std::snprintf(buffer, sizeof(buffer), (spec + "d").c_str(), int(argument()));
				out += buffer;
				break;
			case 'u': case 'x': case 'X':
				std::snprintf(buffer, sizeof(buffer), (spec + conversion).c_str(), unsigned(argument()));
				out += buffer;
				break;
			case 'c': out += char(argument()); break;
			case 's':
			{
				const std::string text = guest_string(space, argument());
				const int width = spec.size() > 1 ? std::atoi(spec.c_str() + 1 + (spec[1] == '-' || spec[1] == '0')) : 0;
				const bool left = spec.find('-') != std::string::npos;
				std::string pad(text.size() < size_t(width) ? size_t(width) - text.size() : 0, ' ');
				out += left ? text + pad : pad + text;
				break;
			}
			case '%': out += '%'; break;
			default: out += spec + conversion; break;
		}
	}
	return out;
}

void unexpected(const char *what)
{
	std::fflush(stdout);
	std::fprintf(stderr, "psxrun: %s\n", what);
	host.args[1] = 255;
	host.exit(cpu_cycles_total(host_cpu));
	host_state->icount = 0;
}

void host_call(address_space *space)
{
	host.error = 0;
	host.result = 0;
	if (host.table == 0)
	{
		const uint32_t code = (host_state->cp0r[PSX_CP0_CAUSE] >> 2) & 31;
		if (code != 8)
		{
			char text[96];
			std::snprintf(text, sizeof(text), "exception %u at %08x (BadA %08x)", unsigned(code),
			              unsigned(host_state->cp0r[PSX_CP0_EPC]), unsigned(host_state->cp0r[PSX_CP0_BADA]));
			unexpected(text);
			return;
		}
		host.args[0] = host.function;
		for (int i = 0; i < 3; i++)
			host.args[i + 1] = host.a[i];
		switch (host.function)
		{
			case 4004:   // write(fd, buffer, length)
				if (!host.write(RAM_SIZE, [space](uint32_t a) { return ram_byte(space, a); }))
				{
					host.result = 9;   // EBADF
					host.error = 1;
				}
				break;
			case 4001: case 4246:   // exit, exit_group
				host.exit(cpu_cycles_total(host_cpu));
				host_state->icount = 0;
				break;
			default:
				host.result = 89;   // ENOSYS
				host.error = 1;
				break;
		}
		return;
	}
	if (host.table == 0xB0 && host.function == 0x3D)
	{
		emit(std::string(1, char(host.a[0])));
		host.result = host.a[0] & 0xFF;
	}
	else if (host.table == 0xA0 && host.function == 0x3F)
	{
		const std::string text = guest_printf(space);
		emit(text);
		host.result = uint32_t(text.size());
	}
	else
	{
		char text[64];
		std::snprintf(text, sizeof(text), "BIOS call %02Xh %02Xh is not provided", unsigned(host.table),
		              unsigned(host.function & 0xFF));
		unexpected(text);
	}
}

uint32_t port_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 8 ? host.result : offset == 9 ? host.error : 0;
}

void port_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	switch (offset)
	{
		case 0: host.table = data; break;
		case 1: host.function = data; break;
		case 2: case 3: case 4: case 5: host.a[offset - 2] = data; break;
		case 6: host.sp = data; break;
		case 7: host_call(space); break;
		default: break;
	}
}

// clang-format off
ADDRESS_MAP_START(psxrun_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_MIRROR(0xa0000000) AM_RAM
	AM_RANGE(0x1f000000, 0x1f00003f) AM_MIRROR(0xa0000000) AM_READWRITE(port_r, port_w)
	AM_RANGE(0x1fc00000, 0x1fc7ffff) AM_MIRROR(0xa0000000) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(psxrun, "psxrun", psx_get_info, 33868800 * 4, psxrun_map)
TEST_CPU_SYSTEM(cxdrun, "cxdrun", cxd8661r_get_info, 33868800 * 4, psxrun_map)
// clang-format on

// The exception vector jumps to the system-call stub at 200h; the BIOS
// entries put their table in the port and go on at 300h.
const uint32_t vector_stub[] = { 0x08000080, 0x00000000 };
const uint32_t syscall_stub[] = {
	0x3c1abf00, 0xaf400000, 0xaf420004, 0xaf440008, 0xaf45000c, 0xaf460010, 0xaf470014, 0xaf5d0018,
	0xaf40001c, 0x8f420020, 0x8f470024, 0x401b7000, 0x00000000, 0x277b0004, 0x03600008, 0x42000010,
};
const uint32_t bios_stub[] = {
	0xaf490004, 0xaf440008, 0xaf45000c, 0xaf460010, 0xaf470014, 0xaf5d0018, 0xaf40001c, 0x8f420020,
	0x03e00008, 0x00000000,
};

void write_words(address_space *space, uint32_t address, const uint32_t *words, size_t count)
{
	for (size_t i = 0; i < count; i++)
		memory_write_dword_32le(space, address + uint32_t(4 * i), words[i]);
}

// A program address in kuseg, kseg0 or kseg1 whose bytes fit RAM above the stubs.
bool place(uint32_t address, uint32_t size, uint32_t &ram)
{
	const uint32_t segment = address >> 29;
	if (segment != 0 && segment != 4 && segment != 5)
		return false;
	ram = address & 0x1FFFFFFF;
	return ram >= LOW_LIMIT && uint64_t(ram) + size <= RAM_SIZE;
}

uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
	return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

struct start_state
{
	uint32_t pc = 0, gp = 0, sp = DEFAULT_STACK;
};

bool load_exe(const std::vector<uint8_t> &file, address_space *space, start_state &start)
{
	if (file.size() < 0x800)
	{
		std::fprintf(stderr, "psxrun: the PS-X EXE header is cut short\n");
		return false;
	}
	start.pc = le32(file, 0x10);
	start.gp = le32(file, 0x14);
	const uint32_t t_addr = le32(file, 0x18), t_size = le32(file, 0x1C);
	const uint32_t b_addr = le32(file, 0x28), b_size = le32(file, 0x2C);
	const uint32_t s_addr = le32(file, 0x30), s_size = le32(file, 0x34);
	uint32_t ram = 0;
	if (uint64_t(t_size) > file.size() - 0x800 || !place(t_addr, t_size, ram))
	{
		std::fprintf(stderr, "psxrun: the PS-X EXE's text (%u bytes at %08x) does not fit the file or the 2 MB RAM\n",
		             unsigned(t_size), unsigned(t_addr));
		return false;
	}
	for (uint32_t i = 0; i < t_size; i++)
		memory_write_byte_32le(space, 0x80000000 | (ram + i), file[0x800 + i]);
	if (b_size != 0)
	{
		if (!place(b_addr, b_size, ram))
		{
			std::fprintf(stderr, "psxrun: the PS-X EXE's bss (%u bytes at %08x) does not fit the 2 MB RAM\n",
			             unsigned(b_size), unsigned(b_addr));
			return false;
		}
		for (uint32_t i = 0; i < b_size; i++)
			memory_write_byte_32le(space, 0x80000000 | (ram + i), 0);
	}
	if (s_addr != 0)
		start.sp = s_addr + s_size;
	return true;
}

bool load_elf(const std::vector<uint8_t> &file, address_space *space, start_state &start)
{
	const elf32_want want = { "psxrun", "a PS-X EXE or a little-endian MIPS ELF32 file", false, 8 };
	elf32_program program;
	const bool ok = elf32_load(
		want, file, "the 2 MB RAM", [](uint32_t vaddr, uint32_t memsz, uint32_t &address) { return place(vaddr, memsz, address); },
		[space](uint32_t address, uint8_t byte) { memory_write_byte_32le(space, 0x80000000 | address, byte); }, program);
	start.pc = program.entry;
	return ok;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s [-cxd8661r] [-limit cycles] <file>\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit();
	const char *path = nullptr;
	const game_driver *driver = &psxrun_driver;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("psxrun", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (std::strcmp(argv[i], "-cxd8661r") == 0)
			driver = &cxdrun_driver;
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> file;
	if (!romrun_read_image("psxrun", path, RAM_SIZE * 2, file))
		return 2;

	romrun_outcome outcome;
	try
	{
		test_machine harness(driver);
		emu_timer *slice_end = romrun_start_machine(harness);
		harness.reset();
		running_device *cpu = harness.device("maincpu");
		host_cpu = cpu;
		host_state = static_cast<psxcpu_state *>(cpu_get_context(cpu));
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		start_state start;
		const bool exe = file.size() >= 8 && std::memcmp(file.data(), "PS-X EXE", 8) == 0;
		if (!(exe ? load_exe(file, space, start) : load_elf(file, space, start)))
			return 2;
		write_words(space, 0x80000080, vector_stub, 2);
		write_words(space, 0x80000200, syscall_stub, sizeof(syscall_stub) / 4);
		for (uint32_t table : { 0xA0u, 0xB0u, 0xC0u })
		{
			const uint32_t entry[] = { 0x3c1abf00, 0x241b0000 | table, 0x080000c0, 0xaf5b0000 };
			write_words(space, 0x80000000 | table, entry, 4);
		}
		write_words(space, 0x80000300, bios_stub, sizeof(bios_stub) / 4);
		cpu_write_register(cpu, CPUINFO_REGISTER + PSX_CP0R0 + PSX_CP0_SR, 0x40000000);
		cpu_write_register(cpu, CPUINFO_REGISTER + PSX_PC, start.pc);
		cpu_write_register(cpu, CPUINFO_REGISTER + PSX_R0 + 28, start.gp);
		cpu_write_register(cpu, CPUINFO_REGISTER + PSX_R0 + 29, start.sp);
		romrun_setup setup = { "psxrun", &harness, slice_end, cpu, PSX_PC, limit };
		host_exit_monitor monitor(host);
		outcome = romrun_run(setup, { &monitor });
	}
	catch (const emu_fatalerror &error)
	{
		std::fflush(stdout);
		std::fprintf(stderr, "psxrun: %s\n", error.text());
		return 2;
	}
	std::fflush(stdout);
	return romrun_report("psxrun", outcome, host.partial_line);
}
