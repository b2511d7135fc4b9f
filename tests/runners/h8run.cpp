// h8run.cpp - runs an H8/300H program that prints through serial channel 0
// and ends in a branch to itself.
//
//   h8run [-cpu h83002|h83007|h83044] <file> [-org A] [-limit cycles] [-debug [-debugscript FILE]]
//
// The machine: one CPU at 16 MHz under the scheduler, 1 MB of RAM at
// 000000h-0FFFFFh, the chip's own RAM and registers on top. The file is a
// COFF object of the H8/300 binutils (its loadable sections at their
// addresses) or a raw image at -org (0 by default). The CPU starts at the
// reset vector (the long word at 0). A byte written to channel 0's transmit
// data register is printed.
//
// The run ends when a slice leaves the PC on a branch to itself (40h FEh);
// it passes unless the output holds "FAILED", and then prints the cycles and
// emulated MHz.
#include "emu/cpu/h83002/h83002.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CLOCK = 16000000;
constexpr uint32_t RAM_END = 0x100000;

romrun_loop_console *console;

void serial_w(address_space *, offs_t offset, uint8_t data)
{
	if (offset == 32)
		console->put(char(data));
}

uint8_t serial_r(address_space *, offs_t)
{
	return 0;
}

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(serial_r, serial_w)
ADDRESS_MAP_END

#define H8IO MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io_map)

TEST_CPU_SYSTEM(h83002, "h83002", h8_3002_get_info, CLOCK, ram_map, H8IO)
TEST_CPU_SYSTEM(h83007, "h83007", h8_3007_get_info, CLOCK, ram_map, H8IO)
TEST_CPU_SYSTEM(h83044, "h83044", h8_3044_get_info, CLOCK, ram_map, H8IO)

const romrun_cpu cpu_choices[] = {
	{ "h83002", &h83002_driver }, { "h83007", &h83007_driver }, { "h83044", &h83044_driver },
};

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s [-cpu h83002|h83007|h83044] <file> [-org A] [-limit cycles] [-debug [-debugscript FILE]]\n",
	             name);
	return 2;
}

struct load_piece
{
	uint32_t             address;
	std::vector<uint8_t> bytes;
};

uint32_t be16(const std::vector<uint8_t> &f, size_t at) { return uint32_t(f[at] << 8 | f[at + 1]); }
uint32_t be32(const std::vector<uint8_t> &f, size_t at) { return be16(f, at) << 16 | be16(f, at + 2); }

// A COFF object of the H8/300 family (magic 8300h-8302h): its sections with
// contents, unless they are BSS. False (no message) when the file is no
// such object; an object that is broken gives a message and error.
bool read_coff(const std::vector<uint8_t> &f, std::vector<load_piece> &pieces, bool &error)
{
	error = false;
	if (f.size() < 20 || be16(f, 0) < 0x8300 || be16(f, 0) > 0x8302)
		return false;
	const uint32_t sections = be16(f, 2), opthdr = be16(f, 16);
	const size_t table = 20 + size_t(opthdr);
	if (table + size_t(sections) * 40 > f.size())
	{
		std::fprintf(stderr, "h8run: the COFF section table runs past the end of the file\n");
		error = true;
		return true;
	}
	for (uint32_t i = 0; i < sections; i++)
	{
		const size_t s = table + size_t(i) * 40;
		const uint32_t paddr = be32(f, s + 8), size = be32(f, s + 16), offset = be32(f, s + 20);
		const uint32_t flags = be32(f, s + 36);
		if (size == 0 || offset == 0 || (flags & 0x80) != 0)   // empty, no contents, or BSS
			continue;
		if (uint64_t(offset) + size > f.size())
		{
			std::fprintf(stderr, "h8run: a COFF section runs past the end of the file\n");
			error = true;
			return true;
		}
		pieces.push_back({ paddr, std::vector<uint8_t>(f.begin() + offset, f.begin() + offset + size) });
	}
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const romrun_cpu *chosen = &cpu_choices[0];
	const char *path = nullptr;
	uint64_t org = 0, limit = romrun_default_limit();
	romrun_debugger debugger;
	for (int i = 1; i < argc; i++)
	{
		const bool has_value = i + 1 < argc;
		if (std::strcmp(argv[i], "-cpu") == 0 && has_value)
		{
			chosen = romrun_cpu_option("h8run", cpu_choices, argv[++i], "h83002, h83007 or h83044");
			if (chosen == nullptr)
				return 2;
		}
		else if ((std::strcmp(argv[i], "-org") == 0 || std::strcmp(argv[i], "-limit") == 0) && has_value)
		{
			const bool is_org = argv[i][1] == 'o';
			if (!romrun_number_option("h8run", argv[i], argv[i + 1], is_org ? org : limit, 0,
			                          is_org ? RAM_END - 1 : ~uint64_t(0), is_org ? " (the RAM is 0-FFFFFh)" : ""))
				return 2;
			i++;
		}
		else if (!debugger.take_argument(argc, argv, i, path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);

	std::vector<uint8_t> file;
	if (!romrun_read_image("h8run", path, 16u << 20, file))
		return 2;
	std::vector<load_piece> pieces;
	bool error;
	if (!read_coff(file, pieces, error))
		pieces.push_back({ uint32_t(org), file });
	else if (error)
		return 2;
	for (const load_piece &p : pieces)
		if (!romrun_fits("h8run", path, p.bytes.size(), p.address, RAM_END))
			return 2;

	romrun_loop_console text({ 0x40, 0xfe }, { "FAILED" });
	console = &text;
	debugger.install();
	test_machine harness(chosen->driver);
	emu_timer *slice_end = romrun_start_machine(harness, &debugger);
	running_device *cpu = harness.device("maincpu");
	address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (const load_piece &p : pieces)
		for (size_t i = 0; i < p.bytes.size(); i++)
			memory_write_byte_16be(program, offs_t(p.address + i), p.bytes[i]);
	harness.reset();

	romrun_setup setup = { "h8run", &harness, slice_end, cpu, H8_PC, limit };
	const romrun_outcome outcome = romrun_run(setup, { &text });
	return romrun_report("h8run", outcome, text.partial_line());
}
